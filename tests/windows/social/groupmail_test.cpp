// The group-mail addressees beside the mail window in group mode, run by
// the window manager: the three groups' lists, choosing by hand and all
// online ones at once, paging and scrolling, and the two windows closing
// together.
#include <cstdio>
#include <string>
#include <vector>

#include "core/addresssort.h"
#include "core/guild.h"
#include "core/records.h"
#include "windows/character/item_fixture.h"
#include "windows/social/groupmail.h"
#include "windows/social/mailread.h"
#include "windows/social/mailwrite.h"

namespace {

// Tests write card and member records straight into the game's tables, then call open() and drive
// the window through its controls. What the window holds is read back from groupMailWindow as
// record indices, so the i given to card() or member() is the number expected in listed(). heard()
// hands over the sounds since its last call, and a call with its result unused drops those that
// don't matter.
class GroupMail : public ItemTest {
protected:
    static GROUP_MAIL_WINDOW& g() { return groupMailWindow; }

    // Server 0 makes the card an offline one, any other number online. The record is emptied
    // first, so nothing of an earlier test's card stays behind.
    static void card(int i, int server, const char* name)
    {
        ADDRESS_DATA& a = addressBook[i];
        a = ADDRESS_DATA{};
        a.used = 1;
        a.online = (int16_t)server;
        a.regNo = i;
        std::snprintf(a.name, sizeof a.name, "%s", name);
    }
    // The key is 500 + i so that it differs from the slot: a list holding keys would read {502,
    // 509} where {2, 9} is expected.
    static void member(int i, int server, const char* name)
    {
        GUILD_MEMBER& m = guildMembers[i];
        m = GUILD_MEMBER{};
        m.used = 1;
        m.memberKey = 500 + i;
        m.memberValueC = (int16_t)server;
        std::snprintf(m.memberName, sizeof m.memberName, "%s", name);
    }

    // Opening the mail window in group mode must bring up the addressees by itself, so nothing
    // here opens the second window. A null result goes back to the caller to check.
    static WINDOW* open()
    {
        openMailWriteWindow(MAIL_KIND_CARD, 0, 1);
        EXPECT_NE(waitOpen(WINDOW_MAIL_WRITE), nullptr);
        WINDOW* w = waitOpen(WINDOW_GROUP_MAIL);
        tick();
        heard();
        return w;
    }
    static void on(int i, int events = MOUSE_LEFT_DOWN, int pulses = 0)
    {
        onControl(WINDOW_GROUP_MAIL, i, events, pulses);
    }
    // No press event, only the held button's pulse, which is what moves the arrows.
    static void pulseOn(int i) { on(i, 0, MOUSE_HELD_LEFT); }
    static bool isOpen(int id) { return findOpenWindow(id) != nullptr; }
    static const char* label(const WINDOW* w, int i) { return static_cast<CTL_TEXT_DATA*>(w->controls[i].data)->text; }
    static std::vector<int> listed()
    {
        return std::vector<int>(g().groupMailList.begin(), g().groupMailList.begin() + g().groupMailCount);
    }
    // Choices run parallel to groupMailList: entry n belongs to the address at list position n,
    // not to record n.
    static std::vector<int> chosen()
    {
        return std::vector<int>(g().groupMailChosen.begin(), g().groupMailChosen.begin() + g().groupMailCount);
    }
};

TEST_F(GroupMail, ChooseAllPicksOnlyOnlineOnesAndNeverClears)
{
    // By name the cards come out as Anna 7, Bert 1, Dora 4, whatever their servers.
    addressSortKey = ADDRESS_SORT_NAME;
    card(4, 0, "Dora");   // offline
    card(1, 3, "Bert");
    card(7, 2, "Anna");
    member(9, 1, "Zed");
    member(2, 0, "Yan");   // offline
    struct Case {
        int group;
        std::vector<int> list;
        int byHand;   // position chosen by hand first, -1 none
        std::vector<int> after;
    } cases[] = {
        {GROUP_MAIL_CARDS, {7, 1, 4}, -1, {1, 1, 0}},
        {GROUP_MAIL_CARDS, {7, 1, 4}, 2, {1, 1, 1}},   // a hand-chosen offline card stays
        {GROUP_MAIL_MEMBERS, {2, 9}, -1, {0, 1}},
        {GROUP_MAIL_MEMBERS, {2, 9}, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group * 10 + c.byHand);
        WINDOW* w = open();
        ASSERT_NE(w, nullptr);
        // The window opens on the cards, and stepping wraps around, so the loop reaches either
        // group.
        while (g().groupMailGroup != c.group)
            on(GPM_GROUP_NEXT);
        EXPECT_EQ(listed(), c.list);
        heard();
        if (c.byHand >= 0) {
            // With so few addresses the top stays 0 and the row equals the list position: row 2 is
            // card 4, the offline Dora.
            on(GPM_ROW_CHECK + c.byHand);
            EXPECT_EQ(heard(), std::vector<int>{51});
        }
        on(GPM_CHOOSE_ALL);
        EXPECT_EQ(heard(), std::vector<int>{51});
        // A second press must change nothing; if the button toggled, the choices would come back
        // empty.
        on(GPM_CHOOSE_ALL);
        EXPECT_EQ(chosen(), c.after);
        tick();
        EXPECT_EQ(graphic(w, GPM_CHOOSE_ALL), 244255);
        EXPECT_EQ(graphic(w, GPM_ROW_CHECK), c.after[0] ? 244257 : 244258);
        // Clearing by hand plays 55.
        heard();
        // Position 1 is chosen in all four cases by now, so this press always clears.
        on(GPM_ROW_CHECK + 1);
        EXPECT_EQ(heard(), std::vector<int>{55});
        EXPECT_EQ(g().groupMailChosen[1], 0);
        closeAllWindows();
    }
}

TEST_F(GroupMail, TitlesInUseInOrderAndGroupStepsEmptyTheChoices)
{
    // Set out of order on purpose: the list must follow the title index. Titles 0 and 7 have
    // rights but are given no name here, and are still listed.
    for (int t : {7, 0, 3})
        guildTitles[t].permissionBits = GUILD_RIGHT_ADMIT;
    std::snprintf(guildTitles[3].name, sizeof guildTitles[3].name, "Elders");
    card(0, 1, "Anna");
    WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g().groupMailGroup, GROUP_MAIL_CARDS);
    on(GPM_CHOOSE_ALL);
    EXPECT_EQ(chosen(), std::vector<int>{1});
    on(GPM_GROUP_PREV);   // left from the cards: the titles
    EXPECT_EQ(g().groupMailGroup, GROUP_MAIL_TITLES);
    EXPECT_EQ(listed(), (std::vector<int>{0, 3, 7}));
    // The card chosen at position 0 must not turn into a choice of title 0.
    EXPECT_EQ(chosen(), (std::vector<int>{0, 0, 0}));
    tick();
    EXPECT_STREQ(label(w, GPM_ROW_NAME + 1), "Elders");
    EXPECT_TRUE(active(w, GPM_ROW_CHECK + 2));
    // Three titles fill rows 0 to 2; the rows below them are inactive.
    EXPECT_FALSE(active(w, GPM_ROW_CHECK + 3));
    EXPECT_FALSE(active(w, GPM_ROW_NAME + 3));
    on(GPM_CHOOSE_ALL);
    EXPECT_EQ(chosen(), (std::vector<int>{1, 1, 1}));
    on(GPM_GROUP_NEXT);   // right from the titles: the cards
    EXPECT_EQ(g().groupMailGroup, GROUP_MAIL_CARDS);
    EXPECT_EQ(chosen(), std::vector<int>{0});
}

// Seven rows are visible, so the last top is the count less 7, but not below 0: 20 cards give 13,
// 5 cards give 0.
TEST_F(GroupMail, FewRowsKeepTheTopAndManyRowsPageAndScroll)
{
    struct Case {
        int cards;
        int lastTop;
    } cases[] = {{5, 0}, {7, 0}, {20, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        for (ADDRESS_DATA& a : addressBook)
            a = ADDRESS_DATA{};
        for (int i = 0; i < c.cards; i++)
            card(i, 1, "Card");
        open();
        // An arrow that can't move plays 55 and one that moves plays 51; the page button plays 51
        // even at the top.
        pulseOn(GPM_UP);
        EXPECT_EQ(g().groupMailTop, 0);
        EXPECT_EQ(heard(), std::vector<int>{55});
        on(GPM_PAGE_UP);
        EXPECT_EQ(g().groupMailTop, 0);
        EXPECT_EQ(heard(), std::vector<int>{51});
        for (int i = 0; i < 3; i++)
            on(GPM_PAGE_DOWN);
        EXPECT_EQ(g().groupMailTop, c.lastTop);
        heard();
        pulseOn(GPM_DOWN);
        EXPECT_EQ(g().groupMailTop, c.lastTop);
        EXPECT_EQ(heard(), std::vector<int>{55});
        if (c.lastTop > 0) {
            pulseOn(GPM_UP);
            EXPECT_EQ(g().groupMailTop, c.lastTop - 1);
            EXPECT_EQ(heard(), std::vector<int>{51});
            WINDOW* w = findOpenWindow(WINDOW_GROUP_MAIL);
            // The first frame only brings the mouse over the window. The second carries the wheel,
            // where -240 goes two rows up: 13 - 1 - 2 = 10.
            at(w->x + 100, w->y + 100);
            mouse.wheel = -240;
            at(w->x + 100, w->y + 100);
            mouse.wheel = 0;
            EXPECT_EQ(g().groupMailTop, c.lastTop - 3);
        }
        closeAllWindows();
    }
}

TEST_F(GroupMail, TheTwoWindowsCloseTogether)
{
    for (int first : {WINDOW_GROUP_MAIL, WINDOW_MAIL_WRITE}) {
        SCOPED_TRACE(first);
        open();
        ASSERT_TRUE(isOpen(WINDOW_GROUP_MAIL));
        // Only one window is told to close; the other has to follow within the next three frames,
        // whichever went first.
        findOpenWindow(first)->flags |= WF_CLOSE;
        tick(3);
        EXPECT_FALSE(isOpen(WINDOW_GROUP_MAIL));
        EXPECT_FALSE(isOpen(WINDOW_MAIL_WRITE));
    }
    // Without a writing window the addressees do not stay.
    openWindow(WINDOW_GROUP_MAIL);
    tick(2);
    EXPECT_FALSE(isOpen(WINDOW_GROUP_MAIL));
}

}   // namespace
