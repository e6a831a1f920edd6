// The guild monster window as the game installs it, opened and refreshed by
// the server's "WN" through the dispatcher: the description cut into lines
// of 30 bytes, the name kept within its text control, the food dropped from
// the item window, the replies it sends and the ways it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/guild.h"
#include "core/serverwin.h"
#include "ui/edit.h"
#include "windows/character/itemslots.h"
#include "windows/service/service_fixture.h"
#include "windows/social/guildmonster.h"

namespace {

// Table-driven cases feed server lines and mouse events to the real window, then compare four
// results: the global guildMonsterWindow, the text in the controls, the sound numbers heard and
// the lines sent. Reading the sounds or the sent lines also empties them, so the helpers read them
// once after setup and a test then sees only what its own step caused. The window state, item
// table and player position are shared by the cases of a loop, so each round closes its windows
// and drains the sent lines before the next begins.
constexpr int NO = 61, OBJ = 930;
// The same number is given to the item and searched for among the queued pictures, which is how
// foodShown finds the food.
constexpr int FOOD = 26600;

class GuildMonsterTest : public ServiceTest {
protected:
    static WINDOW* monster() { return findOpenWindow(WINDOW_GUILD_MONSTER); }

    // The text needs a bar between name and description, otherwise no window opens and null comes
    // back, so callers assert the result. The opening's own lines and sounds are dropped here.
    static WINDOW* openMonster(const std::string& text, int no = NO, int obj = OBJ)
    {
        wn(GUILD_MONSTER_TYPE, 0, no, obj, text.c_str());
        WINDOW* w = openAndRun(WINDOW_GUILD_MONSTER);
        sent();
        heardService();
        return w;
    }

    // Control positions are relative to the window, so both offsets are added; 3 pixels inside the
    // corner is enough to hit the control.
    static void pressOn(const WINDOW* w, int control, int events = MOUSE_LEFT_DOWN)
    {
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 3, w->y + c.y + 3, events);
    }

    // The cast is unchecked: pass only controls whose data is a CTL_TEXT_DATA.
    static std::string shownText(const WINDOW* w, int control)
    {
        return static_cast<const CTL_TEXT_DATA*>(w->controls[control].data)->text;
    }

    // Reads the stored lines up to the stored count, which can be more than the rows on screen;
    // the shown rows are read with shownText.
    static std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < guildMonsterWindow.guildMonsterLineCount; i++)
            out.push_back(guildMonsterWindow.guildMonsterLines[(size_t)i].data());
        return out;
    }

    // A bag item carried from the item window onto the food slot.
    static void dropFood(const WINDOW* w, int bagCell)
    {
        WINDOW* items = findOpenWindow(WINDOW_ITEMS);
        // A failed ASSERT leaves only this helper, not the test, so callers check the lock or the
        // picture afterwards.
        ASSERT_NE(items, nullptr);
        // Cell numbers count within the bag: cell 1 is the item these tests put in table slot 9.
        at(bagPoint(items, bagCell), MOUSE_LEFT_DOWN);
        heardService();
        const CONTROL& c = w->controls[GMW_FOOD_SLOT];
        // The pointer first moves over the slot, then presses to put the item down, and one more
        // frame without the press lets the window settle.
        at(w->x + c.x + 24, w->y + c.y + 24);
        at(w->x + c.x + 24, w->y + c.y + 24, MOUSE_LEFT_DOWN);
        at(w->x + c.x + 24, w->y + c.y + 24);
    }

    // The food's picture at the slot's centre.
    static bool foodShown(const WINDOW* w)
    {
        const CONTROL& c = w->controls[GMW_FOOD_SLOT];
        // The place is compared as well as the picture number, because the same picture may be
        // queued elsewhere, such as in the item window.
        for (const DISP_ENTRY& e : queued(FOOD))
            if (e.x == w->x + c.x + 24 && e.y == w->y + c.y + 24)
                return true;
        return false;
    }

    // The reply as the line carries its text.
    // The window open with the meat of slot 9 lying in it as food.
    static WINDOW* openFed()
    {
        // The right must be there before the drop: without it the slot refuses a food of kind 10
        // and takes one of kind 53.
        guildInfo.ownGuildRights = GUILD_RIGHT_FEED;
        putItem(9, "Meat", FOOD);
        // The item window has to be open first, since dropFood picks the meat up from it.
        if (!openItems())
            return nullptr;
        WINDOW* w = openMonster("Pochi|Hungry");
        if (w)
            dropFood(w, 1);
        heardService();
        return w;
    }

    // Built on NO and OBJ whatever the window was last sent, which lets the refresh test prove
    // that the first pair is kept. The encoded argument's last character is cut off because reply
    // takes the bare text.
    static std::string monsterReply(const char* text)
    {
        std::string arg = encodeStrArg(text);
        return reply(NO, OBJ, 0, arg.substr(0, arg.size() - 1).c_str());
    }
};

const std::string kHan = "\xB0\xA1";   // one two-byte character

std::string times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

// A character that would cross the limit moves whole to the next line: 29 one-byte letters plus a
// two-byte character make 31 bytes, so the first line stops at 29. 31 two-byte characters are 62
// bytes and give 15, 15 and 1. An empty description still counts as one line.
TEST_F(GuildMonsterTest, TheDescriptionIsCutIntoLinesOf30BytesOnCharacterBoundaries)
{
    struct Case {
        const char* what;
        std::string description;
        std::vector<std::string> lines;
    } cases[] = {
        {"60 one-byte characters", times("a", 60), {times("a", 30), times("a", 30)}},
        {"60 bytes, two-byte characters from byte 30",
         times("a", 30) + times(kHan, 15),
         {times("a", 30), times(kHan, 15)}},
        {"a two-byte character over bytes 29 and 30",
         times("a", 29) + times(kHan, 2),
         {times("a", 29), times(kHan, 2)}},
        {"two-byte characters only", times(kHan, 31), {times(kHan, 15), times(kHan, 15), kHan}},
        {"newlines end lines, an empty one too", "Hungry.\n\nFeed me", {"Hungry.", "", "Feed me"}},
        {"an empty description", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WINDOW* w = openMonster("Pochi|" + c.description);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(lines(), c.lines);
        // Rows past the last line must be empty, so text left from a longer earlier case would
        // fail here.
        for (int i = 0; i < GUILD_MONSTER_LINES_SHOWN; i++)
            EXPECT_EQ(shownText(w, GMW_LINE + i), i < (int)c.lines.size() ? c.lines[(size_t)i] : "");
        closeAllWindows();
        tick();
        sent();
    }
}

// The name is cut to CTL_TEXT_SIZE - 1 bytes, but not through a character: after 254 letters a
// two-byte character no longer fits and is dropped whole. In a field \z stands for a bar, so
// Po\zchi is shown as Po|chi and does not end the name.
TEST_F(GuildMonsterTest, TheNameIsCutWithinItsTextControlAndATextWithoutSecondFieldOpensNothing)
{
    struct Case {
        const char* what;
        std::string text;
        bool opens;
        std::string name;
    } cases[] = {
        {"a plain name", "Pochi|Hungry", true, "Pochi"},
        {"an escaped bar", "Po\\zchi|Hungry", true, "Po|chi"},
        {"a name of 1023 bytes", times("n", 1023) + "|Hungry", true, times("n", CTL_TEXT_SIZE - 1)},
        {"a two-byte character over the control's end", times("n", 254) + kHan + "|Hungry", true, times("n", 254)},
        {"no second field", "Pochi", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wn(GUILD_MONSTER_TYPE, 0, NO, OBJ, c.text.c_str());
        WINDOW* w = openAndRun(WINDOW_GUILD_MONSTER);
        ASSERT_EQ(w != nullptr, c.opens);
        if (w) {
            EXPECT_EQ(std::string(guildMonsterWindow.guildMonsterName), c.name);
            EXPECT_EQ(shownText(w, GMW_NAME), c.name);
        }
        closeAllWindows();
        tick();
        sent();
        // The case that opens nothing has no window whose closing would reset the type, so it is
        // reset by hand for the next case.
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    }
}

TEST_F(GuildMonsterTest, FeedingRenamingAndClosingSendTheirReplies)
{
    enum Action { FEED, FEED_REFUSED, FEED_AFTER_SWAP, RENAME_BUTTON, RENAME_ENTER, CLOSE_BUTTON };
    struct Case {
        const char* what;
        int rights;
        int kind;
        Action action;
        // The last entry is the reply to the close button, the ones before it belong to the
        // action. For I|9 and C, the feed press must send I|9 alone and the close press C alone.
        std::vector<std::string> replies;
    } cases[] = {
        {"fed with the right", GUILD_RIGHT_FEED, 10, FEED, {"I|9", "C"}},
        {"fed kind 53 without the right", 0, 53, FEED, {"I|9", "C"}},
        {"another kind without the right", 0, 10, FEED_REFUSED, {"C"}},
        {"the food follows a swap", GUILD_RIGHT_FEED, 10, FEED_AFTER_SWAP, {"I|12", "C"}},
        {"renamed by the button", GUILD_RIGHT_MASTER, 10, RENAME_BUTTON, {"N\\zTa\\yyma\\yzma", "C"}},
        {"renamed with Enter", GUILD_RIGHT_MASTER, 10, RENAME_ENTER, {"N\\zTa\\yyma\\yzma", "C"}},
        {"the close button", 0, 10, CLOSE_BUTTON, {"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guildInfo.ownGuildRights = c.rights;
        // Put anew for each case, because the swap case leaves the meat in slot 12.
        putItem(9, "Meat", FOOD);
        itemTable[9].valueI12 = c.kind;
        // The chat bar is open so that the keyboard has somewhere to go when the renaming ends.
        ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
        ASSERT_NE(openItems(), nullptr);
        WINDOW* w = openMonster("Pochi|Hungry");
        ASSERT_NE(w, nullptr);
        switch (c.action) {
        case FEED:
        case FEED_AFTER_SWAP:
            dropFood(w, 1);
            EXPECT_EQ(itemSlotLock[9], 1);
            EXPECT_TRUE(foodShown(w));
            if (c.action == FEED_AFTER_SWAP) {
                // Both steps are needed: the first moves the item, the second tells the holders of
                // slot numbers, so the window answers with I|12 in place of I|9.
                std::swap(itemTable[9], itemTable[12]);
                swapItemSlotRefs(9, 12);
            }
            // A frame and a drain separate the drop's sounds from the single 51 expected of the
            // Feed press.
            tick();
            heardService();
            pressOn(w, GMW_FEED);
            EXPECT_EQ(heardService(), std::vector<int>{51});
            break;
        case FEED_REFUSED:
            // A refused food leaves no lock and no picture. The message box it raises also fixes
            // the window in place until OK is pressed.
            dropFood(w, 1);
            EXPECT_EQ(itemSlotLock[9], 0);
            EXPECT_FALSE(foodShown(w));
            EXPECT_EQ(w->controls[GMW_MESSAGE].active, CTL_ACTIVE) << "the message box";
            EXPECT_NE(w->flags & WDF_FIXED, 0u) << "the window cannot be dragged";
            EXPECT_EQ(heardService(), std::vector<int>{55});
            at(300, 225, MOUSE_LEFT_DOWN);   // the message box's OK
            EXPECT_NE(w->controls[GMW_MESSAGE].active, CTL_ACTIVE);
            EXPECT_EQ(w->flags & WDF_FIXED, 0u);
            break;
        case RENAME_BUTTON:
        case RENAME_ENTER:
            // Pressing the name gives its field the keyboard, filled with the present name. The
            // next steps edit through pFocusEdit, hence the ASSERT.
            pressOn(w, GMW_NAME_AREA);
            ASSERT_EQ(pFocusEdit, &guildMonsterWindow.guildMonsterNameField);
            EXPECT_STREQ(pFocusEdit->text, "Pochi");
            while (pFocusEdit->length > 0)
                deleteCharBack();
            // Typing past the limit is cut at GUILD_MONSTER_NAME_EDIT_BYTES; the field is then
            // emptied for the name really sent.
            typeString("Ta\\ma|and more than sixteen bytes");
            EXPECT_EQ(pFocusEdit->length, GUILD_MONSTER_NAME_EDIT_BYTES);
            while (pFocusEdit->length > 0)
                deleteCharBack();
            // This name holds both characters that need escaping. Escaped once it is Ta\yma\zma;
            // put behind "N|" and escaped again it is N\zTa\yyma\yzma, the reply in the table.
            typeString("Ta\\ma|ma");
            if (c.action == RENAME_ENTER) {
                setKey(plat::VKEY_RETURN, true);
                // Enter counts on the frame it goes down, so the trigger bit is set for one tick
                // and the key is then cleared.
                keyState[plat::VKEY_RETURN] |= KEY_TRIGGER;
                tick();
                keyState[plat::VKEY_RETURN] = 0;
            } else {
                pressOn(w, GMW_RENAME);
            }
            EXPECT_NE(pFocusEdit, &guildMonsterWindow.guildMonsterNameField) << "the chat line has the keyboard";
            EXPECT_EQ(shownText(w, GMW_NAME), "Ta\\ma|ma");
            break;
        case CLOSE_BUTTON: break;
        }
        // Everything but the last reply is due by now; a case with only C must have sent nothing
        // yet.
        std::vector<std::string> want;
        for (size_t i = 0; i + 1 < c.replies.size(); i++)
            want.push_back(monsterReply(c.replies[i].c_str()));
        EXPECT_EQ(sent(), want);
        pressOn(w, GMW_CLOSE);
        tick();
        EXPECT_EQ(monster(), nullptr);
        EXPECT_EQ(sent(), std::vector<std::string>{monsterReply(c.replies.back().c_str())});
        EXPECT_EQ(locksRaised(), 0) << "the food's lock is released as the window closes";
        EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
        closeAllWindows();
        tick();
        sent();
    }
}

// When the player leaves, the client has to tell the server; when the server closes the window
// with -1, no answer goes back. Both ways play 57 and free the food's lock.
TEST_F(GuildMonsterTest, WalkingAwaySendsTheCloseTheServersCloseDoesNot)
{
    struct Case {
        const char* what;
        bool walk;
        bool sendsClose;
    } cases[] = {{"one cell away", true, true}, {"closed by the server", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WINDOW* w = openFed();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(itemSlotLock[9], 1);
        if (c.walk)
            standOn(41, 30);
        else
            wn(GUILD_MONSTER_TYPE, -1, NO, OBJ);
        tick(2);
        EXPECT_EQ(monster(), nullptr);
        EXPECT_EQ(heardService(), std::vector<int>{57});
        std::vector<std::string> want;
        if (c.sendsClose)
            want.push_back(monsterReply("C"));
        EXPECT_EQ(sent(), want);
        EXPECT_EQ(locksRaised(), 0);
        EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
        // Back on the starting cell, or the next case's window would be opened by a player already
        // too far away.
        standOn(40, 30);
        closeAllWindows();
        tick();
        sent();
    }
}

// The second line carries NO + 1 and OBJ + 1, yet the feed reply must still name NO and OBJ. The
// window pointer and the food's lock stay the same, so a refresh is not a close and reopen.
TEST_F(GuildMonsterTest, ARefreshChangesTheTextButRepliesKeepTheFirstNumberAndObject)
{
    WINDOW* w = openFed();
    ASSERT_NE(w, nullptr);
    wn(GUILD_MONSTER_TYPE, 0, NO + 1, OBJ + 1, "Tama|Full\nSleepy");
    tick();
    EXPECT_EQ(monster(), w) << "refreshed in place";
    EXPECT_EQ(shownText(w, GMW_NAME), "Tama");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Full", "Sleepy"}));
    EXPECT_EQ(itemSlotLock[9], 1) << "the food stays";
    pressOn(w, GMW_FEED);
    EXPECT_EQ(sent(), std::vector<std::string>{monsterReply("I|9")});
}

}   // namespace

namespace {

class GuildMonsterScrollTest : public GuildMonsterTest {
protected:
    // A held left button's repeat pulse on the control.
    static void pulseOn(const WINDOW* w, int control)
    {
        const CONTROL& c = w->controls[control];
        newFrame();
        mouse.x = w->x + c.x + 3;
        mouse.y = w->y + c.y + 3;
        // The arrows act on the repeat pulse of a held button, so the mouse state is set directly
        // and one pass is run. It is cleared afterwards to keep the pulse out of later frames.
        mouse.held = mouse.pulses = MOUSE_HELD_LEFT;
        runWindows();
        mouse.held = mouse.pulses = 0;
    }
};

// Nine rows are shown, so twelve lines allow a top of 12 - 9 = 3. Page down from 1 stops at 3, and
// a further step is refused with 55 where a move plays 51. The steps of a case build on one
// another.
TEST_F(GuildMonsterScrollTest, ArrowsAndPagesStopAtTheEndsWithTheRefusal)
{
    struct Step {
        int control;
        int top;
        int sound;
    };
    struct Case {
        const char* what;
        int lines;
        bool thumb;
        std::vector<Step> steps;
    } cases[] = {
        {"nine lines do not scroll",
         9,
         false,
         {{GMW_LINE_DOWN, 0, 55}, {GMW_PAGE_DOWN, 0, 55}, {GMW_LINE_UP, 0, 55}, {GMW_PAGE_UP, 0, 55}}},
        {"twelve lines scroll by three at most",
         12,
         true,
         {{GMW_LINE_DOWN, 1, 51},
          {GMW_PAGE_DOWN, 3, 51},
          {GMW_PAGE_DOWN, 3, 55},
          {GMW_LINE_DOWN, 3, 55},
          {GMW_PAGE_UP, 0, 51},
          {GMW_LINE_UP, 0, 55}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each line's text is its own number, so the first shown row must read the same as the top
        // index. The line breaks are written here as a backslash and n.
        std::string text = "Pochi|0";
        for (int i = 1; i < c.lines; i++)
            text += "\\n" + std::to_string(i);
        WINDOW* w = openMonster(text);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->controls[GMW_THUMB].active == CTL_ACTIVE, c.thumb);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.control);
            if (s.control == GMW_LINE_UP || s.control == GMW_LINE_DOWN)
                pulseOn(w, s.control);
            else
                pressOn(w, s.control);
            tick();
            EXPECT_EQ(guildMonsterWindow.guildMonsterTop, s.top);
            EXPECT_EQ(shownText(w, GMW_LINE), std::to_string(s.top));
            EXPECT_EQ(heardService(), std::vector<int>{s.sound});
        }
        closeAllWindows();
        tick();
        sent();
    }
}

}   // namespace
