// The guild title window as the address book's roster opens it for a
// member: his current title chosen, the list of titles 1-31 paged ten at a
// time, and the one "BGT" line its Set button sends.
#include <string>
#include <vector>

#include "core/addresssort.h"
#include "core/guild.h"
#include "ui/layout.h"
#include "windows/social/addressbook.h"
#include "windows/social/guild_fixture.h"
#include "windows/social/guildtitle.h"

namespace {

class GuildTitle : public GuildWindowTest {
protected:
    void SetUp() override
    {
        GuildWindowTest::SetUp();
        guild();
        addressBookWindow = ADDRESS_BOOK_WINDOW{};
        addressBookView = ADDRESS_VIEW_DETAIL;
    }

    // The player the master; titles 1-31 named "T1" to "T31".
    static void guild()
    {
        clearGuild();
        player(0);
        for (int t = 1; t < GUILD_TITLE_COUNT; t++)
            title(t, 0, ("T" + std::to_string(t)).c_str());
    }

    // The roster tab of the address book, as the player opens it.
    static void openRoster()
    {
        windowSaveTbl[WINDOW_ADDRESS_BOOK].x = 2;
        windowSaveTbl[WINDOW_ADDRESS_BOOK].y = 64;
        ASSERT_NE(openWindow(WINDOW_ADDRESS_BOOK), nullptr);
        tick();
        on(WINDOW_ADDRESS_BOOK, ABK_TAB + (int)ADDRESS_TAB_GUILD);
        tick();
        heardAll();
    }

    // The title-change button of card k, pressed; the title window is then
    // open without an opening effect.
    static WINDOW* changeTitleOnCard(int k)
    {
        pulseOn(WINDOW_ADDRESS_BOOK, ABK_TITLE_CHANGE + 2 * k + 1);
        WINDOW* w = findOpenWindow(WINDOW_GUILD_TITLE_CHOICE);
        tick();
        return w;
    }

    static WINDOW* win() { return findOpenWindow(WINDOW_GUILD_TITLE_CHOICE); }

    // The shown row that has the chosen look, -1 none.
    static int chosenShownRow()
    {
        int found = -1;
        for (int i = 0; i < GUILD_TITLE_ROWS; i++)
            if (graphic(win(), GTW_ROW + i) == 243102)
                found = found == -1 ? i : -2;
        return found;
    }
};

TEST_F(GuildTitle, OpensForTheCardsMemberAndSetSendsTheChoice)
{
    enum Press { SET_AT_ONCE, ROW_THEN_SET, CANCEL };
    struct Case {
        int card, memberTitle;
        Press press;
        int row;         // shown row pressed before Set
        int sentTitle;   // -1: nothing sent
    } cases[] = {
        {0, 5, SET_AT_ONCE, 0, 5},   // the current title again
        {1, 5, ROW_THEN_SET, 9, 10},
        {2, 1, ROW_THEN_SET, 0, 1},
        {0, 31, CANCEL, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card * 100 + c.memberTitle);
        guild();
        const char* names[] = {"Ann", "Bob", "Cid"};
        for (int i = 0; i < 3; i++)
            member(i, 1001 + i, c.memberTitle, names[i]);
        openRoster();
        WINDOW* book = findOpenWindow(WINDOW_ADDRESS_BOOK);
        std::string cardName = text(book, addressCardControl(c.card, ABK_CARD_NAME));
        int key = 0;
        for (int i = 0; i < 3; i++)
            if (cardName == names[i])
                key = 1001 + i;
        ASSERT_NE(key, 0);

        ASSERT_NE(changeTitleOnCard(c.card), nullptr);
        EXPECT_EQ(heardAll(), std::vector<int>{51});
        EXPECT_EQ(guildTitleWindow.titleMemberKey, key);
        EXPECT_EQ(guildTitleWindow.titleListFirst, 0);
        EXPECT_STREQ(text(win(), GTW_MEMBER), cardName.c_str());
        EXPECT_STREQ(text(win(), GTW_NAME), "T1");
        EXPECT_STREQ(text(win(), GTW_NAME + 9), "T10");
        EXPECT_EQ(chosenShownRow(), c.memberTitle <= GUILD_TITLE_ROWS ? c.memberTitle - 1 : -1);

        if (c.press == ROW_THEN_SET) {
            on(WINDOW_GUILD_TITLE_CHOICE, GTW_ROW + c.row);
            tick();
            EXPECT_EQ(chosenShownRow(), c.row);
        }
        on(WINDOW_GUILD_TITLE_CHOICE, c.press == CANCEL ? GTW_CANCEL : GTW_SET);
        tick(2);
        EXPECT_EQ(win(), nullptr);
        EXPECT_EQ(heardAll(), std::vector<int>{57});
        std::vector<std::string> expected;
        if (c.sentTitle >= 0)
            expected.push_back(line("BGT", {key, c.sentTitle}));
        EXPECT_EQ(sent(), expected);
        EXPECT_NE(findOpenWindow(WINDOW_ADDRESS_BOOK), nullptr);
        on(WINDOW_ADDRESS_BOOK, ABK_CLOSE);
        tick(2);
        heardAll();
    }
}

TEST_F(GuildTitle, ListScrollsFromTitleOneToTheLastPageOfTwentyTwoToThirtyOne)
{
    member(0, 1001, 5, "Ann");
    openRoster();
    ASSERT_NE(changeTitleOnCard(0), nullptr);
    heardAll();
    pulseOn(WINDOW_GUILD_TITLE_CHOICE, GTW_UP);
    tick();
    EXPECT_EQ(guildTitleWindow.titleListFirst, 0);
    for (int step = 0; step < 3; step++)
        pulseOn(WINDOW_GUILD_TITLE_CHOICE, GTW_DOWN);
    tick();
    EXPECT_EQ(guildTitleWindow.titleListFirst, 3);
    EXPECT_EQ(chosenShownRow(), 1);   // title 5 stays chosen, now the second shown
    for (int step = 0; step < 25; step++)
        pulseOn(WINDOW_GUILD_TITLE_CHOICE, GTW_DOWN);
    tick();
    EXPECT_EQ(heardAll(), std::vector<int>{51});
    EXPECT_EQ(guildTitleWindow.titleListFirst, GUILD_TITLE_LAST_FIRST);
    EXPECT_STREQ(text(win(), GTW_NAME), "T22");
    EXPECT_STREQ(text(win(), GTW_NAME + 9), "T31");
    EXPECT_EQ(chosenShownRow(), -1);
    on(WINDOW_GUILD_TITLE_CHOICE, GTW_ROW + 9);
    on(WINDOW_GUILD_TITLE_CHOICE, GTW_SET);
    EXPECT_EQ(sent(), std::vector<std::string>{line("BGT", {1001, 31})});
}

TEST_F(GuildTitle, WheelAndThumbMoveTheListWithinItsPages)
{
    member(0, 1001, 5, "Ann");
    openRoster();
    ASSERT_NE(changeTitleOnCard(0), nullptr);
    struct Wheel {
        int delta, to;
    } wheels[] = {{120, 1}, {240, 3}, {-1200, 0}, {3600, GUILD_TITLE_LAST_FIRST}};
    for (const Wheel& c : wheels) {
        SCOPED_TRACE(c.delta);
        mouse.wheel = c.delta;
        on(WINDOW_GUILD_TITLE_CHOICE, GTW_MEMBER, 0);
        mouse.wheel = 0;
        tick();   // the thumb was placed, so the next frame keeps the position
        EXPECT_EQ(guildTitleWindow.titleListFirst, c.to);
        EXPECT_STREQ(text(win(), GTW_NAME), ("T" + std::to_string(c.to + 1)).c_str());
    }
    WINDOW* w = win();
    const CONTROL& track = w->controls[GTW_TRACK];
    at(w->x + track.x + 5, w->y + track.y + 2, MOUSE_LEFT_DOWN);
    tick();
    EXPECT_EQ(guildTitleWindow.titleListFirst, 0);
}

}   // namespace
