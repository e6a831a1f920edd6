// The guild detail window as the game installs it: read-only for a player
// who is not the master, the master's edits of names, title names and
// permission bits with the "GI" and "GT" lines they send, and its closing
// when the guild goes away.
#include <string>
#include <vector>

#include "core/addresssort.h"
#include "core/guild.h"
#include "core/proc.h"
#include "net/login.h"
#include "net/logproc.h"
#include "ui/edit.h"
#include "windows/social/addressbook.h"
#include "windows/social/guild_fixture.h"
#include "windows/social/guilddetail.h"

namespace {

// Graphics of a permission box whose bit is set and clear.
constexpr int kSet = 244214, kClear = 244221;

// A test builds the records with guild(), opens the window with openDetail() and works on it with
// press(), type() and scrollDown(). Edits go into the window's own copy, such as editGuildTitles,
// while guildTitles keeps the guild's data until the server answers. Tests therefore compare three
// things: what the window shows, the lines in sent() and the sounds in heardAll().
class GuildDetail : public GuildWindowTest {
protected:
    // Guild 7001 "Owls" of house "Nest"; title 0 the master's, 1 "Knight"
    // with the join right, 2 nameless, 8 "Page".
    static void guild(int own)
    {
        // Must come first: it wipes guildInfo and all titles, including the ones player() fills in
        // next.
        clearGuild();
        player(own);
        std::snprintf(guildInfo.guildName, sizeof guildInfo.guildName, "Owls");
        std::snprintf(guildInfo.guildHouseName, sizeof guildInfo.guildHouseName, "Nest");
        std::snprintf(guildInfo.guildTexts[2], sizeof guildInfo.guildTexts[2], "Third");
        title(1, GUILD_RIGHT_ADMIT, "Knight");
        title(8, 0, "Page");
    }

    static WINDOW* openDetail()
    {
        // A fixed place, set before opening, keeps the window from depending on a saved position.
        // What the opening itself played or sent is dropped at the end.
        windowSaveTbl[WINDOW_GUILD_DETAIL].x = 100;
        windowSaveTbl[WINDOW_GUILD_DETAIL].y = 60;
        WINDOW* w = openWindow(WINDOW_GUILD_DETAIL);
        tick();
        heardAll();
        sent();
        return w;
    }
    static WINDOW* win() { return findOpenWindow(WINDOW_GUILD_DETAIL); }
    // The extra frame lets the window show the result of the press before a test reads it.
    static void press(int i)
    {
        on(WINDOW_GUILD_DETAIL, i);
        tick();
    }
    static bool shown(int i) { return active(win(), i); }
    // All edit lines share this one field, so true says that some line is being edited, not which
    // one.
    static bool editing() { return pFocusEdit == &guildDetailWindow.guildEditField; }
    static int color(int i) { return static_cast<CTL_TEXT_DATA*>(win()->controls[i].data)->color; }
    // The edit line i pressed and text typed after what it holds.
    static void type(int i, const char* text)
    {
        press(i);
        // A failure here leaves only this helper; the test itself goes on.
        ASSERT_TRUE(editing());
        typeString(text);
        tick();
    }
    static void scrollDown(int steps)
    {
        for (int s = 0; s < steps; s++)
            pulseOn(WINDOW_GUILD_DETAIL, GDW_DOWN);
        tick();
        heardAll();
    }
};

TEST_F(GuildDetail, TheAddressBooksGuildDetailButtonOpensIt)
{
    // Title 1 isn't the master's, so the button has to work for an ordinary member too.
    guild(1);
    windowSaveTbl[WINDOW_ADDRESS_BOOK].x = 2;
    windowSaveTbl[WINDOW_ADDRESS_BOOK].y = 64;
    ASSERT_NE(openWindow(WINDOW_ADDRESS_BOOK), nullptr);
    tick();
    on(WINDOW_ADDRESS_BOOK, ABK_TAB + (int)ADDRESS_TAB_GUILD);
    tick();
    on(WINDOW_ADDRESS_BOOK, ABK_GUILD_DETAIL);
    ASSERT_NE(waitOpen(WINDOW_GUILD_DETAIL), nullptr);
    tick();
    EXPECT_STREQ(text(win(), GDW_NAME), "Owls");
    EXPECT_NE(findOpenWindow(WINDOW_ADDRESS_BOOK), nullptr);
}

TEST_F(GuildDetail, OnlyTheMasterEditsNamesAndBits)
{
    // Title 0 is the master's; -1 stands for a player who holds no title.
    struct Case {
        int own;
        bool master;
    } cases[] = {{0, true}, {1, false}, {-1, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        guild(c.own);
        ASSERT_NE(openDetail(), nullptr);
        EXPECT_STREQ(text(win(), GDW_NAME), "Owls");
        EXPECT_STREQ(text(win(), GDW_HOUSE), "Nest");
        EXPECT_STREQ(text(win(), GDW_TEXT + 2), "Third");
        EXPECT_STREQ(text(win(), GDW_TITLE + 1), "Knight");
        // The list is at its top, so row 1 is title 1. It has only the join right: column 0 is
        // set, column 1 clear.
        EXPECT_EQ(graphic(win(), guildBitControl(1, 0)), kSet);
        EXPECT_EQ(graphic(win(), guildBitControl(1, 1)), kClear);
        EXPECT_TRUE(shown(GDW_MASTER_MARK));
        EXPECT_EQ(win()->controls[GDW_MASTER_MARK].y, 164);
        // Even the master sees no change button until something differs from the guild's data.
        for (int b : {GDW_CHANGE_NAME, GDW_CHANGE_HOUSE, GDW_CHANGE_TITLES})
            EXPECT_FALSE(shown(b));

        press(guildBitControl(1, 1));
        EXPECT_EQ(graphic(win(), guildBitControl(1, 1)), c.master ? kSet : kClear);
        EXPECT_EQ(shown(GDW_CHANGE_TITLES), c.master);
        EXPECT_EQ(color(GDW_TITLE + 1), c.master ? 6 : 0);
        press(GDW_EDIT_NAME);
        EXPECT_EQ(editing(), c.master);
        on(WINDOW_GUILD_DETAIL, GDW_CLOSE);
        tick(2);
        EXPECT_EQ(win(), nullptr);
        EXPECT_FALSE(editing());
        // Closing drops the master's pending bit change without a sound or a line.
        EXPECT_EQ(heardAll(), std::vector<int>{});
        EXPECT_EQ(sent(), std::vector<std::string>{});
    }
}

TEST_F(GuildDetail, BitsFlipOnlyOnANamedTitleOtherThanTitleZero)
{
    // The title hit is down + row: 7 + 1 is title 8, 1 + 0 is title 1. A press flips one bit, so
    // column 0 takes the join right from title 1 and leaves 0, while column 2 adds to it.
    struct Case {
        int down, row, column;
        int title, bits;   // the title's bits after the press; -1 it takes none
    } cases[] = {
        {0, 0, 0, 0, -1},                                     // title 0 at the top
        {0, 1, 2, 1, GUILD_RIGHT_ADMIT | GUILD_RIGHT_FEED},   // a named title
        {0, 2, 0, 2, -1},                                     // a nameless title
        {1, 0, 0, 1, 0},                                      // title 1 scrolled to the first row
        {7, 1, 4, 8, GUILD_RIGHT_BOARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down * 100 + c.row * 10 + c.column);
        guild(0);
        openDetail();
        scrollDown(c.down);
        ASSERT_EQ(guildDetailWindow.guildDetailTop, c.down);
        int box = guildBitControl(c.row, c.column);
        // The starting graphic depends on the title and column, so a flip is judged against it
        // rather than a fixed number.
        int before = graphic(win(), box);
        press(box);
        if (c.bits < 0) {
            EXPECT_EQ(graphic(win(), box), before);
            EXPECT_FALSE(shown(GDW_CHANGE_TITLES));
        } else {
            EXPECT_NE(graphic(win(), box), before);
            ASSERT_TRUE(shown(GDW_CHANGE_TITLES));
            press(GDW_CHANGE_TITLES);
            // Taken from the guild's data, since a GT line carries the name even when only the
            // bits changed.
            std::string name = guildTitles[c.title].name;
            EXPECT_EQ(sent(), std::vector<std::string>{line("GT", {c.title, c.bits}, name.c_str())});
            EXPECT_EQ(heardAll(), std::vector<int>{kSent});
            // The server's answer makes the copy current again.
            serverText("GT", ("1|" + std::to_string(c.title) + "|" + std::to_string(c.bits) + "|" + name).c_str());
            // With copy and guild data equal again, the button hides and the title loses its
            // changed color.
            tick();
            EXPECT_FALSE(shown(GDW_CHANGE_TITLES));
            EXPECT_EQ(color(GDW_TITLE + c.row), 0);
        }
        EXPECT_EQ(sent(), std::vector<std::string>{});
        win()->flags |= WF_CLOSE;
        tick(2);
    }
}

TEST_F(GuildDetail, OneNameThatMayNotBeSentHoldsBackEveryTitleChange)
{
    struct Case {
        const char* name;
        bool sends;
    } cases[] = {{"Guard", true}, {"a|b", false}, {"a\\b", false}, {"a,b", false}, {"   ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guild(0);
        openDetail();
        // This change could be sent alone; it must still wait when title 2's name is refused.
        press(guildBitControl(1, 4));       // title 1: a valid change
        type(GDW_EDIT_TITLE + 2, c.name);   // the nameless title 2 named
        // The copy takes any typed name, even one that may not be sent. The check comes with the
        // change button.
        EXPECT_STREQ(guildDetailWindow.editGuildTitles[2].name, c.name);
        EXPECT_EQ(color(GDW_TITLE + 2), 6);
        press(GDW_CHANGE_TITLES);
        std::vector<std::string> expected;
        if (c.sends)
            expected = {line("GT", {1, GUILD_RIGHT_ADMIT | GUILD_RIGHT_BOARD}, "Knight"), line("GT", {2, 0}, "Guard")};
        EXPECT_EQ(sent(), expected);
        // heardAll() reports the sending sound once, however many lines went out.
        EXPECT_EQ(heardAll(), c.sends ? std::vector<int>{kSent} : std::vector<int>{});
        EXPECT_EQ(editing(), !c.sends);   // a send gives the keyboard back to the chat line
        win()->flags |= WF_CLOSE;
        tick(2);
    }
}

TEST_F(GuildDetail, NameChangesSendGIWhenTheNameChangedAndMayBeSent)
{
    struct Case {
        int line;
        const char* typed;
        const char* sentName;   // null: nothing sent
    } cases[] = {
        {GDW_EDIT_NAME, "X", "OwlsX"},
        {GDW_EDIT_HOUSE, "2", "Nest2"},
        {GDW_EDIT_NAME, "|", nullptr},
        {GDW_EDIT_HOUSE, "", nullptr},   // unchanged: the button stays hidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        guild(0);
        openDetail();
        type(c.line, c.typed);
        int button = c.line == GDW_EDIT_NAME ? GDW_CHANGE_NAME : GDW_CHANGE_HOUSE;
        // The button follows the text alone: "Owls|" differs from "Owls" and shows it, though
        // pressing it sends nothing.
        bool changed = c.typed[0] != 0;
        EXPECT_EQ(shown(button), changed);
        // The edit line's number serves as an offset from GDW_NAME here and, plus 2, as the first
        // number of the GI line, so renumbering the controls affects both.
        EXPECT_FALSE(shown(GDW_NAME + c.line));                            // the field shows the text being typed
        // Moving the shared field must keep the first line's text in the copy, or the change would
        // be lost before the button is pressed.
        press(c.line == GDW_EDIT_NAME ? GDW_EDIT_HOUSE : GDW_EDIT_NAME);   // the other line takes the field
        EXPECT_TRUE(shown(GDW_NAME + c.line));
        EXPECT_EQ(color(GDW_NAME + c.line), changed ? 6 : 0);
        press(button);
        std::vector<std::string> expected;
        if (c.sentName)
            expected.push_back(line("GI", {c.line + 2}, c.sentName));
        EXPECT_EQ(sent(), expected);
        EXPECT_EQ(heardAll(), c.sentName ? std::vector<int>{kSent} : std::vector<int>{});
        // When nothing is sent, the field stays on the other line pressed above.
        EXPECT_EQ(editing(), c.sentName == nullptr);   // a send gives the keyboard back to the chat line
        win()->flags |= WF_CLOSE;
        tick(2);
    }
}

TEST_F(GuildDetail, ScrollingGivesTheKeyboardBackToTheChatLine)
{
    guild(0);
    openDetail();
    // At top 0 this is title 1, so "Knight" becomes "Knights".
    type(GDW_EDIT_TITLE + 1, "s");
    EXPECT_EQ(guildDetailWindow.guildDetailEditing, 1);
    pulseOn(WINDOW_GUILD_DETAIL, GDW_DOWN);
    tick();
    EXPECT_EQ(heardAll(), std::vector<int>{51});
    EXPECT_FALSE(editing());
    EXPECT_EQ(guildDetailWindow.guildDetailEditing, GUILD_EDITING_NONE);
    EXPECT_STREQ(guildDetailWindow.editGuildTitles[1].name, "Knights");
    // One row down, title 1 stands in row 0 and still shows the unsent text.
    EXPECT_STREQ(text(win(), GDW_TITLE), "Knights");
    pulseOn(WINDOW_GUILD_DETAIL, GDW_UP);
    pulseOn(WINDOW_GUILD_DETAIL, GDW_UP);
    // The first pulse goes from 1 to 0 and plays 51; the second finds the top reached and plays
    // 55.
    EXPECT_EQ(heardAll(), (std::vector<int>{51, 55}));
    EXPECT_EQ(guildDetailWindow.guildDetailTop, 0);
    type(GDW_EDIT_TITLE + 3, "x");
    // 240 is two rows down, the opposite sign to scrolling up. The mouse is over a guild text,
    // without a press, and the wheel is zeroed so later frames don't scroll again.
    mouse.wheel = 240;
    on(WINDOW_GUILD_DETAIL, GDW_TEXT, 0);
    mouse.wheel = 0;
    tick();
    EXPECT_FALSE(editing());
    EXPECT_EQ(guildDetailWindow.guildDetailTop, 2);
    EXPECT_STREQ(text(win(), GDW_TITLE + 1), "x");   // title 3, named while it was edited
    type(GDW_EDIT_TITLE, "y");
    const CONTROL& track = win()->controls[GDW_TRACK];
    // The lowest pixel still inside the track, which must lead to the last top.
    at(win()->x + track.x + 5, win()->y + track.y + track.h - 1, MOUSE_LEFT_DOWN);
    tick();
    EXPECT_FALSE(editing());
    EXPECT_EQ(guildDetailWindow.guildDetailTop, GUILD_DETAIL_LAST_TOP);
    // Closed with the change unsent, it opens on the guild's own data.
    win()->flags |= WF_CLOSE;
    tick(2);
    openDetail();
    // Row 1 is title 1 again, so the list also opens at its top, and the unsent "Knights" is gone.
    EXPECT_STREQ(text(win(), GDW_TITLE + 1), "Knight");
    EXPECT_FALSE(shown(GDW_CHANGE_TITLES));
}

TEST_F(GuildDetail, TheGuildGoingAwayClosesTheWindow)
{
    enum How { DISSOLVED, OTHER_GUILD, LOG_IN };
    struct Case {
        How how;
        bool closes;
    } cases[] = {{DISSOLVED, true}, {OTHER_GUILD, false}, {LOG_IN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        guild(1);
        openDetail();
        if (c.how == LOG_IN) {
            // One run of the login step from its start stands for a new login; the field procedure
            // is then put back for the frames that follow.
            procNo = PROC_LOGIN;
            procSubNo = LOGIN_START;
            runLoginProc();
            procNo = PROC_FIELD;
        } else {
            // The player's guild is 7001, so the same line with 7002 concerns another guild and
            // must leave the window open and silent.
            serverNumber("GD", c.how == DISSOLVED ? 7001 : 7002);
        }
        tick(2);
        EXPECT_EQ(win() == nullptr, c.closes);
        // A window closed because the guild is gone plays 57, unlike one closed by its button.
        EXPECT_EQ(heardAll(), c.closes ? std::vector<int>{57} : std::vector<int>{});
        // Only the other guild's case still has a window here; the next case needs a fresh one.
        if (WINDOW* w = win())
            w->flags |= WF_CLOSE;
        tick(2);
    }
}

}   // namespace
