// The message board from the server's type-21 "WN" lines, as the game
// installs it and run by the window manager: the page it shows, the replies
// it sends and how it closes, a page that replaces an open board, and the
// written text kept when the chat line had the keyboard in between.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ui/edit.h"
#include "ui/winsys.h"
#include "windows/service/service_fixture.h"
#include "windows/service/servicewin.h"
#include "windows/social/board.h"

namespace {

// Feeds server text to the board window, drives it with clicks, typing and steps of the player,
// then compares its controls, the client lines sent, the sounds and the shared window state with
// expected values. Each test builds messages, packs them into one request and opens the board
// through the fixture's helpers, which return the window whose controls are then read or pressed.
// Replies and sounds pile up in the fixture until they are fetched, so a test empties them before
// the action it measures. The cases of a loop share global window state, so each one closes the
// windows and resets the server window first.
constexpr int NO = 310, OBJ = 5501;
constexpr int BOARD_X = 5, BOARD_Y = 20;

// One message in the order the request carries it. Date and delete flag are strings so that a test
// can send an empty or negative number as the server's raw text.
struct Message {
    int graphic = 26001;
    std::string date = "1700000000";
    std::string deletable = "1";
    std::string author = "Ann";
    std::string text = "hello";
};

class BoardTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The dates are shown in local time: the tests' is UTC.
        const char* tz = std::getenv("TZ");
        // Copied before setenv, which may invalidate the pointer getenv returned. hadTz tells an
        // unset variable from an empty one, so TearDown can restore either.
        oldTz = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "UTC0", 1);
        // The C library takes over a changed TZ here; without the call, dates could still be
        // formatted in the machine's own zone.
        tzset();
    }
    void TearDown() override
    {
        if (hadTz)
            setenv("TZ", oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ServiceTest::TearDown();
    }

    static std::string escaped(const std::string& s)
    {
        // Four bytes per input byte leave room for escapes that lengthen the text, and the extra
        // one holds the terminator, so an empty string still gets a valid buffer.
        std::vector<char> out(4 * s.size() + 1);
        makeEscapeString(s.c_str(), out.data(), (int)out.size());
        return out.data();
    }

    // The request's text: the title and the messages, each text escaped,
    // then the whole escaped once more.
    static std::string pageText(const std::vector<Message>& messages)
    {
        // The separators are escaped once and a | inside an author or text twice, so undoing the
        // outer layer brings back the separators without splitting a field at its own |.
        std::string s = "Town board";
        for (const Message& m : messages)
            s += "|" + std::to_string(m.graphic) + "|" + m.date + "|" + m.deletable + "|" + escaped(m.author) + "|" +
                 escaped(m.text);
        return escaped(s);
    }

    static std::string times(const std::string& s, int n)
    {
        std::string out;
        for (int i = 0; i < n; i++)
            out += s;
        return out;
    }

    static WINDOW* board() { return findOpenWindow(WINDOW_MESSAGE_BOARD); }

    static WINDOW* openPage(const std::vector<Message>& messages, int mask = 0, int no = NO)
    {
        wn(BOARD_SERVER_TYPE, mask, no, OBJ, pageText(messages).c_str());
        return openAndRun(WINDOW_MESSAGE_BOARD);
    }

    static std::vector<std::string> linesOf(WINDOW* w, int k)
    {
        std::vector<std::string> out;
        // The controls of a message's lines follow one another from BWM_LINE, so the line number
        // is simply added.
        for (int l = 0; l < BOARD_LINES; l++)
            out.push_back(text(w, boardMessageControl(k, BWM_LINE + l)));
        return out;
    }

    static void press(const WINDOW* w, int control)
    {
        // Control positions are relative to the window, so the click still lands after the window
        // has been moved; three pixels in keeps it off the control's edge.
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 3, w->y + c.y + 3, MOUSE_LEFT_DOWN);
    }

    // A reply's text as the line carries it: escaped, then the line's escapes.
    static std::string onTheLine(const std::string& text)
    {
        std::string arg = encodeStrArg(escaped(text).c_str());
        // encodeStrArg ends its result with a separator, which is dropped here; a caller comparing
        // a whole line adds the space back.
        return arg.substr(0, arg.size() - 1);
    }

    std::string oldTz;
    bool hadTz = false;
};

// The limit is 140 bytes for the whole text, not three full lines: 141 bytes leave all lines
// empty. A two-byte character is never split, so 69 x's and 35 such characters give lines of 69
// and 70 bytes, and the z that makes 140 falls to the third.
TEST_F(BoardTest, MessageTextsAreCutIntoThreeLinesOfSeventyBytes)
{
    const std::string lead = "\xB0\xA1";   // a two-byte character
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"140 bytes", std::string(140, 'a'), {std::string(70, 'a'), std::string(70, 'a'), ""}},
        {"141 bytes", std::string(141, 'a'), {"", "", ""}},
        {"a carriage return", "first\rsecond", {"first", "second", ""}},
        {"75 bytes", std::string(75, 'x'), {std::string(70, 'x'), "xxxxx", ""}},
        {"a first byte at 70", std::string(69, 'x') + lead + "yyyy", {std::string(69, 'x'), lead + "yyyy", ""}},
        {"140 bytes of two-byte characters",
         std::string(69, 'x') + times(lead, 35) + "z",
         {std::string(69, 'x'), times(lead, 35), "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        resetServerWindow();
        Message m;
        m.text = c.text;
        WINDOW* w = openPage({m});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(linesOf(w, 0), c.lines);
    }
}

TEST_F(BoardTest, APageShowsItsAuthorsDatesDeleteAndPageButtons)
{
    Message longName, noDate, beforeEpoch, missing;
    longName.author = std::string(17, 'n');
    noDate.date = "0";
    noDate.deletable = "0";
    noDate.author = std::string(16, 'm');
    beforeEpoch.date = "-5";
    missing.date = "";
    // In the order of the messages passed to openPage; the loop below indexes it by message, so it
    // needs an entry for each of BOARD_MESSAGES.
    struct Expect {
        std::string author;
        bool dateShown;
        const char* date;
        bool deletable;
    } want[] = {
        {"???", true, "2023/11/14/22:13", true},
        {std::string(16, 'm'), false, "", false},
        {"Ann", false, "", true},
        {"Ann", false, "", true},
    };
    // Bit 16 turns on the previous button and bit 32 the next one. The last mask is 49, showing
    // that the extra low bit disturbs neither.
    struct Mask {
        int mask;
        bool prev, next;
    } masks[] = {{0, false, false}, {16, true, false}, {32, false, true}, {48 | 1, true, true}};
    for (const Mask& mk : masks) {
        SCOPED_TRACE(mk.mask);
        closeAllWindows();
        resetServerWindow();
        WINDOW* w = openPage({longName, noDate, beforeEpoch, missing}, mk.mask);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(active(w, BW_PREV), mk.prev);
        EXPECT_EQ(active(w, BW_NEXT), mk.next);
        for (int k = 0; k < BOARD_MESSAGES; k++) {
            SCOPED_TRACE(k);

            EXPECT_EQ(text(w, boardMessageControl(k, BWM_AUTHOR)), want[k].author);
            EXPECT_EQ(active(w, boardMessageControl(k, BWM_DATE)), want[k].dateShown);
            EXPECT_STREQ(text(w, boardMessageControl(k, BWM_DATE)), want[k].date);
            EXPECT_EQ(active(w, boardMessageControl(k, BWM_DELETE)), want[k].deletable);
            EXPECT_EQ(graphic(w, boardMessageControl(k, BWM_PICTURE)), 26001);
        }
    }
}

// The reply's number names the action: 1 write, 16 previous, 32 next, 64 delete with the message's
// index from zero, hence "2" for the third. Stopping, closing and walking away send nothing, and
// an empty text is refused with sound 55 and leaves the board open.
TEST_F(BoardTest, EveryActionIsOneReplyAfterWhichTheBoardCloses)
{
    enum Action { WRITE, DELETE_2, NEXT, PREV, STOP, CLOSE, WALK, WRITE_EMPTY };
    struct Case {
        const char* what;
        Action action;
        std::vector<std::string> sent;
        bool closes;
        std::vector<int> sounds;
    } cases[] = {
        {"write", WRITE, {reply(NO, OBJ, 1, "a\\\\zb\\Sc")}, true, {57}},
        {"delete the third", DELETE_2, {reply(NO, OBJ, 64, "2")}, true, {57}},
        {"next page", NEXT, {reply(NO, OBJ, 32, "")}, true, {57}},
        {"previous page", PREV, {reply(NO, OBJ, 16, "")}, true, {57}},
        {"stop", STOP, {}, true, {57}},
        {"close", CLOSE, {}, true, {57}},
        {"two cells away", WALK, {}, true, {57}},
        {"write nothing", WRITE_EMPTY, {}, false, {55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        resetServerWindow();
        // The player's cell must be set before the board opens, because the walking case is
        // measured from it: 40 to 42 is two cells.
        standOn(40, 30);
        WINDOW* w = openPage({Message{}, Message{}, Message{}, Message{}}, 16 | 32);
        ASSERT_NE(w, nullptr);
        // Both calls discard what opening the board produced, leaving the action's own reply and
        // sound to be compared.
        sent();
        heardService();
        switch (c.action) {
        case WRITE:
            typeString("a|b c");
            press(w, BW_WRITE);
            break;
        case DELETE_2: press(w, boardMessageControl(2, BWM_DELETE)); break;
        case NEXT: press(w, BW_NEXT); break;
        case PREV: press(w, BW_PREV); break;
        case STOP: press(w, BW_STOP); break;
        case CLOSE: press(w, BW_CLOSE); break;
        case WALK:
            standOn(42, 30);
            tick();
            break;
        case WRITE_EMPTY: press(w, BW_WRITE); break;
        }
        EXPECT_EQ(sent(), c.sent);
        // The reply is checked right after the action, but the closing is given two more ticks.
        tick(2);
        EXPECT_EQ(board() == nullptr, c.closes);
        EXPECT_EQ(serverWindowState.serverWindowType, c.closes ? NO_SERVER_WINDOW : BOARD_SERVER_TYPE);
        EXPECT_EQ(heardService(), c.sounds);
    }
}

// Escaping must not eat into the 140 bytes a writer may use. Each | becomes \z, and the line's own
// escape doubles the backslash, so 140 of them travel as 420 bytes.
TEST_F(BoardTest, AWrittenTextOfTwoLinesReachesTheServerWholeAndEscaped)
{
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;   // what the two lines of 70 take
    } cases[] = {
        {"140 bytes", std::string(140, 'w'), std::string(140, 'w')},
        {"141 bytes", std::string(141, 'w'), std::string(140, 'w')},
        {"140 bytes that each escape to two", std::string(140, '|'), std::string(140, '|')},
        {"backslashes and commas", std::string(70, '\\') + std::string(70, ','),
         std::string(70, '\\') + std::string(70, ',')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        resetServerWindow();
        WINDOW* w = openPage({Message{}});
        ASSERT_NE(w, nullptr);
        typeString(c.typed.c_str());
        EXPECT_EQ(std::string(boardWindow.boardEdit.text), c.kept);
        sent();
        press(w, BW_WRITE);
        std::string line = clientLine("WN", {playerGridX, playerGridY, NO, OBJ, 1}) + onTheLine(c.kept) + " ";
        EXPECT_EQ(sent(), std::vector<std::string>{line});
    }
}

TEST_F(BoardTest, AClickInTheTextAreaAfterTheChatLineTookTheKeyboardKeepsTheText)
{
    WINDOW* w = openPage({Message{}});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(pFocusEdit, &boardWindow.boardEdit);
    typeString("first words");
    // The chat bar's input line below the board, past its title-bar area.
    WINDOW* chat = findOpenWindow(WINDOW_CHAT_BAR);
    ASSERT_NE(chat, nullptr);
    // Guards the click below: if the board covered that point, it would receive the click and the
    // focus would not move to the chat line.
    ASSERT_GT(chat->y + chat->h - 4, w->y + w->h);
    at(chat->x + 120, chat->y + chat->h - 4, MOUSE_LEFT_DOWN);
    ASSERT_EQ(pFocusEdit, &chatInput);
    tick();   // the button let go
    press(w, BW_EDIT);
    EXPECT_EQ(pFocusEdit, &boardWindow.boardEdit);
    // The focused field and the control it belongs to are kept apart, so both must point back to
    // the board.
    EXPECT_EQ(pFocusEditCtl, w->controls[BW_EDIT].data);
    EXPECT_STREQ(boardWindow.boardEdit.text, "first words");
    typeString(" and more");
    sent();
    press(w, BW_WRITE);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(NO, OBJ, 1, "first\\Swords\\Sand\\Smore")});
}

// The second request has a different number and author, so the checks can tell the new page from
// the old one, and the moved position from the default.
TEST_F(BoardTest, ANewPageOfTheOpenBoardOpensAfreshWhereItStood)
{
    WINDOW* w = openPage({Message{}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, BOARD_X);
    EXPECT_EQ(w->y, BOARD_Y);
    w->x = 40;
    w->y = 12;
    Message second;
    second.author = "Bob";
    wn(BOARD_SERVER_TYPE, 32, NO + 1, OBJ, pageText({second}).c_str());
    tick(15);
    // Looked up again, since the earlier pointer belongs to the replaced window.
    w = board();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 40);
    EXPECT_EQ(w->y, 12);
    EXPECT_STREQ(text(w, boardMessageControl(0, BWM_AUTHOR)), "Bob");
    EXPECT_EQ(serverWindowState.serverWindowType, BOARD_SERVER_TYPE) << "the replaced board's close freed the type";
    sent();
    press(w, BW_NEXT);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(NO + 1, OBJ, 32, "")});
}

TEST_F(BoardTest, EnteringTheWorldForgetsTheLastPage)
{
    Message m;
    // Any non-zero date will do: with the default fields and mask 48, every value checked below
    // starts out different from its cleared state.
    m.date = "1";
    ASSERT_NE(openPage({m, m, m, m}, 48), nullptr);
    closeAllWindows();
    prepareFieldWindows();
    const BOARD_PAGE& page = boardWindow.boardPage;
    EXPECT_EQ(page.buttons, 0);
    for (const BOARD_MESSAGE& shown : page.messages) {
        EXPECT_EQ(shown.graphic, 0);
        EXPECT_EQ(shown.date, 0);
        EXPECT_EQ(shown.deletable, 0);
        EXPECT_STREQ(shown.author, "");
        EXPECT_STREQ(shown.lines[0].data(), "");
    }
}

}   // namespace
