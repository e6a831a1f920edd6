// The server's message boxes from their "WN" lines, run by the window
// manager: rows and buttons, the choosable rows, the inputs, the replies
// sent and walking away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service_fixture.h"
#include "ui/edit.h"
#include "windows/service/msgbox.h"
#include "windows/service/servicewin.h"

namespace {

// Drives the server's text boxes from request to reply: a line is dispatched, the window manager
// runs until the box stands, and clicks and typing produce a reply that is compared byte for byte.
// The layout is read back from the queued texts and from the shared dialogBoxWindow, while
// serverWindowState tells whether a request is still in use. An answer frees that request at once
// but the window goes only on a following tick, so the order of the checks after a press matters.
constexpr int NO = 70, OBJ = 900;

class MessageBoxTest : public ServiceTest {
protected:
    static WINDOW* box() { return findOpenWindow(WINDOW_SERVER_DIALOG_2); }

    static WINDOW* open(int type, int buttons, const char* text)
    {
        wn(type, buttons, NO, OBJ, text);
        return openAndRun(WINDOW_SERVER_DIALOG_2);
    }

    // The texts queued this frame at the rows' x inside the box, top down.
    static std::vector<std::string> rowsShown(const WINDOW* w)
    {
        // Rows are told from other texts by their x alone, so an input's text at the same x is
        // listed too.
        std::vector<std::string> out;
        for (int i = 0; i < textItemCount; i++)
            if (textQueue.items[i].x == w->x + 16)
                out.push_back(textQueue.items[i].text);
        return out;
    }

    static void press(const WINDOW* w, int control)
    {
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 5, w->y + c.y + 5, MOUSE_LEFT_DOWN);
    }

    // A press on row r (counted from the box's first row).
    static void pressRow(const WINDOW* w, int r, int lineHeight)
    {
        // The first row starts 18 pixels down and 8 more put the click inside the row: row 3 at
        // height 20 is clicked 86 pixels below the box's top.
        at(w->x + 40, w->y + 18 + r * lineHeight + 8, MOUSE_LEFT_DOWN);
    }

    static std::string lines(int n)
    {
        std::string s;
        for (int i = 0; i < n; i++)
            s += "row" + std::to_string(i) + "\n";
        return s;
    }
};

TEST_F(MessageBoxTest, RowsFillTheBoxAboveTheButtonRowAndItsInputs)
{
    // The row counts show what each part costs. In type 0 the buttons take two rows, 13 down to
    // 11, and the input of type 1 takes two more, 11 down to 9. In type 2 the buttons cost one
    // row, 10 down to 9. Types 10 and 11 have the larger box, with rows of 60 bytes instead of 46.
    struct Case {
        int type, buttons;
        int rows, rowBytes;
        int x, y, w, h;
    } cases[] = {
        {0, 1, 11, 46, 96, 108, 448, 240}, {0, 0, 13, 46, 96, 108, 448, 240},  {1, 1, 9, 46, 96, 108, 448, 240},
        {1, 0, 11, 46, 96, 108, 448, 240}, {35, 1, 11, 46, 96, 108, 448, 240}, {2, 1, 9, 46, 96, 108, 448, 240},
        {2, 0, 10, 46, 96, 108, 448, 240}, {10, 1, 23, 60, 32, 12, 576, 432},  {10, 0, 25, 60, 32, 12, 576, 432},
        {11, 1, 21, 60, 32, 12, 576, 432}, {11, 0, 23, 60, 32, 12, 576, 432},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " buttons " + std::to_string(c.buttons));
        closeAllWindows();
        ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
        resetServerWindow();
        // More rows than any box shows, the first one longer than a row.
        std::string text = (c.type == 2 ? "0\n" : "") + std::string(70, 'x') + "\n" + lines(30);
        WINDOW* w = open(c.type, c.buttons, text.c_str());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->x, c.x);
        EXPECT_EQ(w->y, c.y);
        EXPECT_EQ(w->w, c.w);
        EXPECT_EQ(w->h, c.h);
        std::vector<std::string> shown = rowsShown(w);
        // If too few rows were shown, this fills up with empty strings, so the comparisons below
        // fail instead of reading past the end.
        shown.resize((size_t)c.rows);   // the inputs' texts follow the rows
        EXPECT_EQ(dialogBoxWindow.dialogBox.lineCount, c.rows);
        EXPECT_EQ(shown[0], std::string((size_t)c.rowBytes, 'x'));
        EXPECT_EQ(shown[1], std::string((size_t)(70 - c.rowBytes), 'x'));
        // The 70 letters take indexes 0 and 1, so "row0" stands at index 2, and the last of 11
        // rows, index 10, shows "row8".
        EXPECT_EQ(shown[(size_t)c.rows - 1], "row" + std::to_string(c.rows - 3));
        int inputs = c.type == 1 || c.type == 11 ? 1 : c.type == 35 ? 2 : 0;
        EXPECT_EQ(dialogBoxWindow.dialogBox.inputCount, inputs);
        EXPECT_EQ(pFocusEdit == &dialogBoxWindow.dialogEdit, inputs > 0);
    }
}

TEST_F(MessageBoxTest, TheMasksButtonsStandEvenlyAlongTheBottomInBitOrder)
{
    // The positions fit a step of (width - 32) / (buttons + 1), rounded down, times the button's
    // place counted from 1, less 17: two buttons in a width of 448 give a step of 138, so 121 and
    // 259. Hidden buttons leave no gap, so bits 1 and 32 stand as neighbours.
    struct Case {
        int type, buttons;
        std::vector<int> xs;   // of the buttons shown, left to right
    } cases[] = {
        {0, 1 | 32, {121, 259}}, {0, 2, {191}}, {0, 63, {42, 101, 160, 219, 278, 337}},
        {10, 4 | 8, {164, 345}}, {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        closeAllWindows();
        resetServerWindow();
        WINDOW* w = open(c.type, c.buttons, "text");
        ASSERT_NE(w, nullptr);
        std::vector<int> xs;
        for (int i = 0; i < 6; i++) {
            if (!active(w, DB_BUTTON + i))
                continue;
            xs.push_back(w->controls[DB_BUTTON + i].x);
            EXPECT_EQ(w->controls[DB_BUTTON + i].y, w->h - 37);
            // Each control belongs to one bit, wherever it is drawn. Together with the comparison
            // of the positions this shows that the mask's buttons are up and no others.
            EXPECT_TRUE(c.buttons & (1 << i));
        }
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(MessageBoxTest, AChoiceSendsItsRowCountedFromOneAndAButtonTheNegatedNumberLine)
{
    // The first line, 2, is the number of header rows, which cannot be chosen. A choice answers
    // row - 2 + 1, so row 5 gives 4: the empty row 4 cannot be chosen but still counts.
    const char* text = "2\nhead one\nhead two\nfirst\nsecond\n\nafter the gap";
    struct Case {
        const char* what;
        int row;   // pressed, or -1 for Cancel
        bool sends;
        int button;
        const char* reply;
    } cases[] = {
        {"the second choice", 3, true, 0, "2"}, {"the first choice", 2, true, 0, "1"},
        {"a header row", 1, false, 0, ""},      {"an empty row", 4, false, 0, ""},
        {"the row after it", 5, true, 0, "4"},  {"Cancel", -1, true, 2, "-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        resetServerWindow();
        WINDOW* w = open(2, 1 | 2, text);
        ASSERT_NE(w, nullptr);
        sent();
        heardService();
        if (c.row >= 0)
            pressRow(w, c.row, 20);
        else
            press(w, DB_BUTTON + 1);
        std::vector<std::string> want;
        if (c.sends)
            want.push_back(reply(NO, OBJ, c.button, c.reply));
        EXPECT_EQ(sent(), want);
        // A refused press must leave the request in use, or another server window could take the
        // type while this box still waits for its answer.
        EXPECT_EQ(serverWindowState.serverWindowType, c.sends ? NO_SERVER_WINDOW : 2);
        std::vector<int> sounds;
        // A chosen row is heard as 79 alone, a button as 57 and then 79, and a refused press is
        // silent.
        if (c.sends)
            sounds = c.button ? std::vector<int>{57, 79} : std::vector<int>{79};
        EXPECT_EQ(heardService(), sounds);
        tick();
        EXPECT_EQ(box() == nullptr, c.sends);
    }
}

TEST_F(MessageBoxTest, AButtonSendsTheOneInputOrBothJoinedAndOkWantsTwoNames)
{
    // Two names are escaped one by one, joined with '|' and escaped again as a whole: "a|n" with
    // an empty second name becomes a\zn, then a\zn|, then a\yzn\z, and the line doubles each
    // backslash. A single input is escaped once, so "a|b c" is a\zb c before the line's own step.
    struct Case {
        const char* what;
        int type, button;     // the button's bit
        const char* first;    // typed into the first input
        const char* second;   // and into the second
        bool sends;
        // As the line carries it: the client's escapes ("\z" for '|', "\y"
        // for a backslash), then the line's own (backslash doubled, "\S" a blank).
        const char* reply;
    } cases[] = {
        {"no input", 0, 1, nullptr, nullptr, true, ""},
        {"one input", 1, 1, "a|b c", nullptr, true, "a\\\\zb\\Sc"},
        {"one input, Cancel", 11, 2, "typed", nullptr, true, "typed"},
        {"two names", 35, 1, "ann", "bob", true, "ann\\\\zbob"},
        {"two, a reserved character", 35, 1, "a\\n", "bob", false, ""},
        {"two, one empty", 35, 1, "ann", "", false, ""},
        {"two, only blanks", 35, 1, "  ", "bob", false, ""},
        {"two, Cancel with one empty", 35, 2, "a|n", "", true, "a\\\\yzn\\\\z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        resetServerWindow();
        WINDOW* w = open(c.type, 1 | 2, "question");
        ASSERT_NE(w, nullptr);
        if (c.first)
            typeString(c.first);
        if (c.second) {
            // The second input's strip takes the edit field.
            at(w->x + 100, w->y + dialogBoxWindow.dialogBox.inputY[1] + 8, MOUSE_LEFT_DOWN);
            // Both inputs share one edit field, so the click has to store the first text in its
            // slot before the field is used again. Typing while the index is still 0 would add to
            // the first name.
            ASSERT_EQ(dialogBoxWindow.dialogInputIndex, 1);
            EXPECT_STREQ(dialogBoxWindow.dialogInputs[0].data(), c.first);
            typeString(c.second);
        }
        sent();
        // OK refuses a pair in which a name is empty, all blanks or holds a backslash; Cancel
        // sends whatever was typed.
        press(w, DB_BUTTON + (c.button == 1 ? 0 : 1));
        std::vector<std::string> want;
        if (c.sends)
            want.push_back(reply(NO, OBJ, c.button, c.reply));
        EXPECT_EQ(sent(), want);
        tick();
        EXPECT_EQ(box() == nullptr, c.sends);
        // A refused OK must lose nothing, since the player goes on editing in the same box.
        if (!c.sends) {
            // Back on the first input, the typed text comes with it.
            at(w->x + 100, w->y + dialogBoxWindow.dialogBox.inputY[0] + 8, MOUSE_LEFT_DOWN);
            EXPECT_STREQ(dialogBoxWindow.dialogEdit.text, c.first);
        }
    }
}

TEST_F(MessageBoxTest, ABoxThatReplacesAnOpenOneKeepsItsRequestInUse)
{
    ASSERT_NE(open(0, 1, "first"), nullptr);
    // A request arriving while another is in use is dropped, so the type is freed by hand to let
    // the second one in.
    resetServerWindow();   // the field started afresh under the open box
    wn(1, 1, NO + 1, OBJ, "second");
    // Enough frames for the old box to close and the new one to open. The old box's closing comes
    // after the new request was taken, and must not free it.
    for (int f = 0; f < 15; f++)
        tick();
    WINDOW* w = box();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, 1) << "the first box's closing freed the second's type";
    EXPECT_EQ(dialogBoxWindow.dialogBox.inputCount, 1);
    sent();
    press(w, DB_BUTTON);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(NO + 1, OBJ, 1, "")});
}

TEST_F(MessageBoxTest, AChoiceNumberLineOfAnySizeAnswersWithinTheBox)
{
    // Both ends of int. The lowest has no positive counterpart in int, so its negation,
    // 2147483648, needs more room than an int; the highest, as a count of header rows, leaves no
    // row to choose.
    for (const char* text : {"-2147483648\nrow", "2147483647\nrow"}) {
        SCOPED_TRACE(text);
        closeAllWindows();
        resetServerWindow();
        WINDOW* w = open(2, 2, text);
        ASSERT_NE(w, nullptr);
        sent();
        pressRow(w, 0, 20);
        EXPECT_TRUE(sent().empty()) << "no row can be chosen";
        // The mask holds only bit 2, yet Cancel is still the second control, because controls go
        // by bit and not by place.
        press(w, DB_BUTTON + 1);
        std::string n = text[0] == '-' ? "2147483648" : "-2147483647";
        EXPECT_EQ(sent(), std::vector<std::string>{reply(NO, OBJ, 2, n.c_str())});
    }
}

TEST_F(MessageBoxTest, WalkingTwoWholeCellsAwayClosesTheBoxWithoutAnAnswer)
{
    WINDOW* w = open(0, 1, "hello");
    ASSERT_NE(w, nullptr);
    sent();
    heardService();
    struct Step {
        float mapX;   // the player's x in map units; the cell is x / 64 rounded
        int gridX;
        bool open;
    } steps[] = {
        {41 * 64, 41, true},      // one cell away
        {41.5f * 64, 42, true},   // stepping onto the second: between cells
        {42 * 64, 42, false},     // standing two away
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mapX);
        // Cell and map position are set apart because the cell runs ahead during a step: at 41.5
        // it is already 42, but the box may close only when the player has arrived.
        playerGridX = s.gridX;
        playerMapX = s.mapX;
        tick();
        tick();
        EXPECT_EQ(box() != nullptr, s.open);
    }
    EXPECT_TRUE(sent().empty());
    // The sounds of all three steps together: one 57 from the closing, and no 79, which the
    // answers above bring.
    EXPECT_EQ(heardService(), std::vector<int>{57});
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
}

}   // namespace
