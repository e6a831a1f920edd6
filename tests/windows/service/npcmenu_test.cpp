// The NPC menus and the healer from their "WN" lines, run by the window
// manager: the labels by kind and flags and what each sends, hints, walking
// away, a group-closing number, and the healer's rows and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "service_fixture.h"
#include "windows/service/msgbox.h"
#include "windows/service/npcmenu.h"
#include "windows/service/servicewin.h"

namespace {

// Gives the NPC menus and the healer their lines and checks what is drawn and what a press
// answers. A menu answers with button 0 and the label's code as the text; the healer answers a row
// in the same way and Cancel with button 2. Both use the one request in serverWindowState, so
// while it is taken a second request is dropped, unless its number closes the group. An answer, or
// a label that sends nothing, frees the request again.
constexpr int NO = 71, OBJ = 901;

// Byte escapes keep the comparison with the queued texts independent of this source file's
// encoding. A hex escape takes in every hex digit that follows it, so a plain letter from a to f
// or a digit right behind one needs a split literal.
const std::string kBuy = "\xC2\xF2", kSell = "\xC2\xF4", kNoThanks = "\xB2\xBB\xD3\xC3\xC1\xCB";
const std::string kLearn = "\xCF\xEB\xD1\xA7\xCF\xB0\xBC\xBC\xC4\xDC";
const std::string kForget = "\xCF\xEB\xD2\xC5\xCD\xFC\xBC\xBC\xC4\xDC";
const std::string kTrade = "\xBD\xBB\xD2\xD7";
const std::string kHandOver = "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB0\xC7\xB3\xD7\xC1\xD8\xB4\xD9";
const std::string kReceive = "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB9\xDE\xB4\xC2\xB4\xD9";

class NpcMenuTest : public ServiceTest {
protected:
    static WINDOW* menu() { return findOpenWindow(WINDOW_NPC_MENU); }

    // The label texts queued this frame, top down.
    static std::vector<std::string> labelsShown(const WINDOW* w)
    {
        std::vector<std::string> out;
        // Labels are told from the menu's other texts by their x alone, 99 pixels in from the
        // window's edge.
        for (int i = 0; i < textItemCount; i++)
            if (textQueue.items[i].x == w->x + 99)
                out.push_back(textQueue.items[i].text);
        return out;
    }

    // Labels stand 14 pixels apart from 142 down, and 5 more put the mouse inside one: label 1 is
    // met 161 pixels below the window's top.
    static int labelY(const WINDOW* w, int i) { return w->y + 142 + 14 * i + 5; }
};

TEST_F(NpcMenuTest, EachKindShowsItsLabelsByItsFlagsAndEachLabelSendsItsCode)
{
    // In type 5 the last field is a mask, 1 for kBuy and 2 for kSell, and leaving it out counts as
    // both. The codes do not move up when a label is hidden: kSell sends 2 even as the first
    // label. kNoThanks sends nothing when both stand above it, but 3 when one is missing. In type
    // 30 the third field picks the label, 0 for kHandOver and 1 for kReceive.
    struct Case {
        const char* what;
        int type;
        const char* text;
        std::vector<std::string> labels;
        std::vector<const char*> replies;   // by label; null sends nothing
    } cases[] = {
        {"buy and sell", 5, "7|Shop|Welcome|3", {kBuy, kSell, kNoThanks}, {"1", "2", nullptr}},
        {"sell only", 5, "7|Shop|Welcome|2", {kSell, kNoThanks}, {"2", "3"}},
        {"buy only", 5, "7|Shop|Welcome|1", {kBuy, kNoThanks}, {"1", "3"}},
        {"neither", 5, "7|Shop|Welcome|0", {kNoThanks}, {"3"}},
        {"no flags field: both", 5, "7|Shop|Welcome", {kBuy, kSell, kNoThanks}, {"1", "2", nullptr}},
        {"skills", 16, "7|Master|Learn?", {kLearn, kForget, kNoThanks}, {"1", "2", nullptr}},
        {"exchange", 27, "7|Trader|Swap?", {kTrade, kNoThanks}, {"1", nullptr}},
        {"hand over", 30, "7|Clerk|0|Give?", {kHandOver, kNoThanks}, {"1", "2"}},
        {"receive", 30, "7|Clerk|1|Take?", {kReceive, kNoThanks}, {"1", "2"}},
    };
    // A press closes the menu, so each label is tried on a freshly opened one.
    for (const Case& c : cases)
        for (size_t row = 0; row < c.labels.size(); row++) {
            SCOPED_TRACE(std::string(c.what) + ", label " + std::to_string(row));
            closeAllWindows();
            resetServerWindow();
            wn(c.type, 0, NO, OBJ, c.text);
            WINDOW* w = openAndRun(WINDOW_NPC_MENU);
            ASSERT_NE(w, nullptr);
            // The control grows with the number of labels: three give 3 * 14 - 2 = 40 pixels, one
            // gives 12.
            EXPECT_EQ(w->controls[2].h, (int)c.labels.size() * 14 - 2);
            EXPECT_EQ(labelsShown(w), c.labels);
            sent();
            heardService();
            at(w->x + 110, labelY(w, (int)row), MOUSE_LEFT_DOWN);
            std::vector<std::string> want;
            // Without a reply the expected list stays empty, yet the menu must still close and
            // free its request as for the other labels.
            if (c.replies[row])
                want.push_back(reply(NO, OBJ, 0, c.replies[row]));
            EXPECT_EQ(sent(), want);
            EXPECT_EQ(heardService(), std::vector<int>{79});
            tick();
            EXPECT_EQ(menu(), nullptr);
            EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
        }
}

TEST_F(NpcMenuTest, ALabelShowsItsHintAndWalkingAwayClosesTheMenuWithoutAnAnswer)
{
    wn(5, 0, NO, OBJ, "7|Shop|Welcome to the shop of the town|3");
    WINDOW* w = openAndRun(WINDOW_NPC_MENU);
    ASSERT_NE(w, nullptr);
    // The first row takes 20 bytes of the text, and the blank at its end is kept.
    EXPECT_STREQ(serverMenu.rows[0].data(), "Welcome to the shop ");
    // No mouse event is passed: resting on a label is enough to show its hint.
    at(w->x + 110, labelY(w, 1));
    EXPECT_STREQ(hintText,
                 "\xC0\xCC \xB0\xA1\xB0\xD4\xBF\xA1 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xC6\xCB\xB4\xCF\xB4\xD9.");
    // Emptied by hand, so that the next check sees only a hint set by the move that follows.
    hintText[0] = '\0';
    at(w->x + 20, labelY(w, 1));
    EXPECT_STREQ(hintText, "") << "outside the labels";
    sent();
    heardService();
    // Two cells along y with x unchanged, so the distance has to count on this axis too.
    standOn(40, 32);
    tick();
    tick();
    EXPECT_EQ(menu(), nullptr);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(heardService(), std::vector<int>{57});
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
}

TEST_F(NpcMenuTest, AGroupClosingNumberClosesAShopAndOpensTheMenu)
{
    wn(6, 0, 60, OBJ, "");   // a shop: its window stands for it
    ASSERT_NE(openWindow(WINDOW_SHOP), nullptr);
    wn(5, 0, 369, OBJ, "7|Shop|Again?|3");
    // No tick has run since the request: the shop is closed while the line is being handled, and
    // the type and number are already the menu's.
    EXPECT_EQ(findOpenWindow(WINDOW_SHOP), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, 5);
    EXPECT_EQ(serverWindowState.serverWindowNo, 369);
    EXPECT_NE(openAndRun(WINDOW_NPC_MENU), nullptr);
    // Without such a number a second request is dropped.
    wn(16, 0, 61, OBJ, "7|Master|Learn?");
    // The menu's own data is checked beside the shared state, because a dropped request must not
    // overwrite what the open menu works with.
    EXPECT_EQ(serverMenu.type, 5);
    EXPECT_EQ(serverWindowState.serverWindowNo, 369);
}

TEST_F(NpcMenuTest, TheHealerListsItsEntriesWithTheirCostsAndSendsTheChosenOne)
{
    // Enough for either cost below, 100 or 150, so the presses here say nothing about a player
    // short of gold.
    playerStatus.gold = 1234;
    // Two entries, the second with level 0, then a negative level ends the list.
    const char* text = "12|30|Ann|100|0|0|Ghost|50|-1|0|x|7";
    // The entries begin at row 2, so a row answers row - 1: row 2 gives 1, and row 8, the whole
    // party, gives 7. A level-0 entry keeps its place in the list but its row is blank and cannot
    // be chosen.
    struct Case {
        const char* what;
        int row;   // pressed, -1 Cancel
        bool sends;
        int button;
        const char* reply;
    } cases[] = {
        {"the first entry", 2, true, 0, "1"}, {"a level-0 entry", 3, false, 0, ""}, {"an empty row", 4, false, 0, ""},
        {"the whole party", 8, true, 0, "7"}, {"Cancel", -1, true, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        resetServerWindow();
        // The mask is 1, yet Cancel below answers with button 2, so the healer's Cancel does not
        // depend on bit 2 being asked for.
        wn(19, 1, NO, OBJ, text);
        WINDOW* w = openAndRun(WINDOW_SERVER_DIALOG_2);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::string(dialogBoxWindow.rows[2].data()), "            12  Ann             ");
        EXPECT_EQ(dialogBoxWindow.rows[3][0], '\0');
        // Entry 6 stands for the whole party: 100 + 50 = 150. The 7 behind the negative level is
        // not added, as the list has ended there.
        EXPECT_EQ(healer.healerEntries[6].cost, 150) << "the level-0 entry's cost counts";
        EXPECT_EQ(healer.healerHealthSum, 30);
        std::vector<std::string> texts;
        for (int i = 0; i < textItemCount; i++)
            texts.push_back(textQueue.items[i].text);
        // The costs are looked for anywhere in the queue, since only their text matters here, with
        // the number padded to seven places.
        for (const char* t : {"    100 G", "    150 G"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
        EXPECT_EQ(queued(22522).size(), 1u) << "health 30: the second grade";
        sent();
        // Rows are 16 pixels high in this box, so row 2 is clicked 18 + 32 + 8 = 58 pixels below
        // its top.
        if (c.row >= 0)
            at(w->x + 40, w->y + 18 + 16 * c.row + 8, MOUSE_LEFT_DOWN);
        else
            at(w->x + w->controls[1].x + 5, w->y + w->controls[1].y + 5, MOUSE_LEFT_DOWN);
        std::vector<std::string> want;
        if (c.sends)
            want.push_back(reply(NO, OBJ, c.button, c.reply));
        EXPECT_EQ(sent(), want);
        // Checked without a tick in between: the reply itself frees the request, while a refused
        // press keeps 19 in use.
        EXPECT_EQ(serverWindowState.serverWindowType, c.sends ? NO_SERVER_WINDOW : 19);
    }
}

}   // namespace
