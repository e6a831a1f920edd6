/*
 * Presses the action menu's buttons and checks what a player would notice: the request sent, the
 * sound, the chat line, the button graphic and the windows opened. The helpers place the player on
 * cell (10, 10), put objects in front and feed mouse flags to one button at a time. Requests
 * collect in sent until a test clears them, whereas played() hands over the effects since its last
 * call and empties the list. A stray played() is therefore often a reset and not a check.
 */
#include <cstring>
#include <string>

#include "core/records.h"
#include "hud_support.h"
#include "ui/actionmenu.h"
#include "ui/chatlog.h"
#include "ui/hooks.h"
#include "ui/hud.h"
#include "ui/layout.h"
#include "ui/mouse.h"

namespace {

// A click needs both flags: the pointer over the button and the left button going down.
constexpr int PRESS = MF_OVER | MF_LEFT_DOWN;

class ActionMenu : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        placePlayer();
        menu = openWindow(WINDOW_ACTION_MENU);
        // Drops the sounds of opening the window, so that each test starts with an empty list.
        played();
    }

    // A player on the cell steps in front.
    static void playerAhead(int steps = 1, int flags = 0, int kind = OBJ_KIND_PLAYER)
    {
        // Ahead means towards smaller y, which fits direction 0 only: one step is cell (10, 9),
        // two steps (10, 8).
        objects.push_back({10, 10 - steps, kind, flags});
    }

    int press(int request) { return handle(menu, AM_BUTTON + request, PRESS); }

    static std::string lastChatLine()
    {
        // chatLogPos is the slot after the newest line. Adding CHAT_LOG_LINES before the modulo
        // keeps the index valid when chatLogPos is 0, where it gives the last slot.
        return chatLineCount ? chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES].text : "";
    }

    WINDOW* menu = nullptr;
};

TEST_F(ActionMenu, FrontCellFollowsTheFacing)
{
    // Directions turn in eighths from smaller y towards larger x, starting at (10, 9) and ending
    // on the diagonal (9, 9).
    const int expect[8][2] = {{10, 9}, {11, 9}, {11, 10}, {11, 11}, {10, 11}, {9, 11}, {9, 10}, {9, 9}};
    for (int d = 0; d < 8; d++) {
        playerStatus.direction = d;
        int x = 0, y = 0;
        ASSERT_EQ(getFrontCell(1, &x, &y), 1);
        EXPECT_EQ(x, expect[d][0]) << d;
        EXPECT_EQ(y, expect[d][1]) << d;
    }
    playerStatus.direction = 5;
    int x = 0, y = 0;
    // The distance scales both axes: direction 5 is (-1, +1), so two steps from (10, 10) reach (8,
    // 12).
    getFrontCell(2, &x, &y);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 12);
    // A direction from outside the table finds nobody.
    playerStatus.direction = 8;
    EXPECT_EQ(getFrontCell(1, &x, &y), 0);
    playerAhead();
    press(AREQ_CARD);
    EXPECT_TRUE(sent.empty());
    // Effect 55 is the refusal sound in these tests, and 51 the accepted one.
    EXPECT_EQ(played(), std::vector<int>{55});
}

TEST_F(ActionMenu, TwoClicksWithin500MsSendOneRequestAndBothSoundAccepted)
{
    playerAhead();
    EXPECT_EQ(press(AREQ_DUEL), 1);
    later(300);
    // The second click is accepted and sounds, but sends nothing because only 300 ms have passed.
    EXPECT_EQ(press(AREQ_DUEL), 1);
    EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_DUEL, 10, 10, 0}}));
    EXPECT_EQ(played(), std::vector<int>{51});   // both presses, one effect slot
    later(200);
    press(AREQ_CARD);   // the limit is shared by all requests; 500 ms is not yet past
    EXPECT_EQ(sent.size(), 1u);
    // The limit is exclusive: at exactly 500 ms the card request is still held back, at 501 ms it
    // goes out.
    later(1);
    press(AREQ_CARD);
    EXPECT_EQ(sent.back(), (SentRequest{HREQ_CARD, 10, 10, 0}));
}

// Each row sets up who stands ahead, the party, the map and a pending wait, then presses one
// button. A kind of 0 puts nobody ahead. A wait of 1 sets eventWait and 3 sets encountWait. The
// expected request carries the player's own cell (10, 10), not the target's, even when the target
// is two cells away. For the party button the last value tells joining (1) from leaving (0).
TEST_F(ActionMenu, RequestsAllowedOrRefused)
{
    struct Case {
        const char* name;
        int request;
        int aheadKind, aheadFlags, aheadSteps;
        int party, leader, map, wait;
        bool sends;
        SentRequest what;
    } cases[] = {
        {"duel", AREQ_DUEL, OBJ_KIND_PLAYER, 0, 1, 0, 0, 1, 0, true, {HREQ_DUEL, 10, 10, 0}},
        {"duel, nobody", AREQ_DUEL, 0, 0, 0, 0, 0, 1, 0, false, {}},
        {"duel, led party", AREQ_DUEL, OBJ_KIND_PLAYER, 0, 1, 1, 1, 1, 0, true, {HREQ_DUEL, 10, 10, 0}},
        {"duel, other's party", AREQ_DUEL, OBJ_KIND_PLAYER, 0, 1, 1, 0, 1, 0, false, {}},
        {"duel, event wait", AREQ_DUEL, OBJ_KIND_PLAYER, 0, 1, 0, 0, 1, 1, false, {}},
        {"duel, other kind", AREQ_DUEL, OBJ_KIND_PARTY_OK, 0, 1, 0, 0, 1, 0, false, {}},
        {"watch", AREQ_WATCH, OBJ_KIND_PLAYER, 0x4000, 1, 0, 0, 33221, 0, true, {HREQ_WATCH, 10, 10, 0}},
        {"watch, not fighting", AREQ_WATCH, OBJ_KIND_PLAYER, 0x200, 1, 0, 0, 1401, 0, false, {}},
        {"watch, other map", AREQ_WATCH, OBJ_KIND_PLAYER, 0x8000, 1, 0, 0, 1402, 0, false, {}},
        {"join", AREQ_PARTY, OBJ_KIND_PARTY_OK, 0, 1, 0, 0, 1, 0, true, {HREQ_PARTY, 10, 10, 1}},
        {"join, refuses parties", AREQ_PARTY, OBJ_KIND_PLAYER, 0x400, 1, 0, 0, 1, 0, false, {}},
        {"leave, nobody ahead", AREQ_PARTY, 0, 0, 0, 2, 0, 1, 0, true, {HREQ_PARTY, 10, 10, 0}},
        {"leave, someone ahead", AREQ_PARTY, OBJ_KIND_PLAYER, 0, 1, 1, 1, 1, 0, true, {HREQ_PARTY, 10, 10, 0}},
        {"card", AREQ_CARD, OBJ_KIND_PLAYER, 0, 1, 1, 0, 1, 0, true, {HREQ_CARD, 10, 10, 0}},
        {"card, encounter wait", AREQ_CARD, OBJ_KIND_PLAYER, 0, 1, 0, 0, 1, 3, false, {}},
        {"trade, two cells ahead", AREQ_TRADE, OBJ_KIND_PLAYER, 0, 2, 0, 0, 1, 0, true, {HREQ_TRADE, 10, 10, 0}},
        {"trade, in a party", AREQ_TRADE, 0, 0, 0, 1, 0, 1, 0, true, {HREQ_TRADE, 10, 10, 0}},
        {"trade, three cells ahead", AREQ_TRADE, OBJ_KIND_PLAYER, 0, 3, 0, 0, 1, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so objects, requests and sounds left by the row before must
        // go first.
        objects.clear();
        sent.clear();
        played();
        if (c.aheadKind)
            playerAhead(c.aheadSteps, c.aheadFlags, c.aheadKind);
        partyFlag = (int16_t)c.party;
        playerStatus.nameFlags = (int16_t)(c.leader ? NAME_FLAG_LEADER : 0);
        mapNo = c.map;
        eventWait = (int16_t)(c.wait == 1);
        encountWait = (int16_t)(c.wait == 3);
        // Moves past the 500 ms limit, or a request sent by the row before would block this one.
        later(1000);
        // A refused press is still handled and returns 1, so only the request and the sound tell
        // the outcomes apart.
        EXPECT_EQ(press(c.request), 1);
        if (c.sends) {
            EXPECT_EQ(sent, std::vector<SentRequest>{c.what});
            EXPECT_EQ(played(), std::vector<int>{51});
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(played(), std::vector<int>{55});
        }
    }
}

TEST_F(ActionMenu, TradeAndGuildRefusalsSayWhyInTheChat)
{
    press(AREQ_TRADE);
    EXPECT_EQ(played(), std::vector<int>{55});
    EXPECT_EQ(lastChatLine(), "\xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5 \xB0\xA1\xB4\xC9\xC7\xD1 \xB4\xEB\xBB\xF3\xC0\xCC "
                              "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9! ");
    // A target while a request waits: accepted sound, nothing sent.
    playerAhead();
    // This wait differs from eventWait in the table above: the press gets the accepted sound, yet
    // no request leaves.
    eventWait2 = 1;
    press(AREQ_TRADE);
    EXPECT_EQ(played(), std::vector<int>{51});
    EXPECT_TRUE(sent.empty());
    eventWait2 = 0;

    int lines = chatLineCount;
    press(AREQ_GUILD);
    EXPECT_EQ(played(), std::vector<int>{55});
    EXPECT_EQ(chatLineCount, lines + 1);
    EXPECT_EQ(lastChatLine(), "\xB1\xC7\xC0\xAF \xC7\xE3\xB0\xA1\xB0\xA1 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9! ");
    EXPECT_TRUE(sent.empty());
    // The hook decides whether the player may invite. With it answering 1, the same target that
    // was just refused gets the request.
    uiHooks.canInviteToGuild = [] { return 1; };
    press(AREQ_GUILD);
    EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_GUILD_INVITE, 10, 10, 0}}));
    EXPECT_EQ(played(), std::vector<int>{51});
    // Nobody ahead: refused without a line.
    objects.clear();
    lines = chatLineCount;
    // No time has passed since the invitation was sent, yet the press is refused aloud: a missing
    // target is not hidden by the 500 ms limit.
    press(AREQ_GUILD);
    EXPECT_EQ(played(), std::vector<int>{55});
    EXPECT_EQ(chatLineCount, lines);
}

TEST_F(ActionMenu, ButtonsGraphicsHintsAndTheBars)
{
    const int party = AM_BUTTON + (int)AREQ_PARTY;
    // Without the pointer over it the button reports 0 and shows its plain graphic. Hovering shows
    // 243990 and holding 243989.
    EXPECT_EQ(handle(menu, party, 0), 0);
    EXPECT_EQ(graphic(menu, party), 243988);
    EXPECT_EQ(handle(menu, party, MF_OVER), 1);
    EXPECT_EQ(graphic(menu, party), 243990);
    EXPECT_STREQ(hintText, "\xD2\xAA\xC7\xF3\xBC\xD3\xC8\xEB\xC3\xB0\xCF\xD5\xB6\xD3\xCE\xE9");
    handle(menu, party, MF_OVER | MF_LEFT_HELD);
    EXPECT_EQ(graphic(menu, party), 243989);

    // The gesture bar's button toggles it and is lit while it is open.
    EXPECT_EQ(handle(menu, AM_GESTURES, PRESS), 1);
    ASSERT_NE(waitOpen(WINDOW_GESTURE_BAR), nullptr);
    handle(menu, AM_GESTURES, MF_OVER);
    // The pointer is over the button, but the open bar's lit graphic takes precedence over the
    // hover one.
    EXPECT_EQ(graphic(menu, AM_GESTURES), 244001);
    played();
    handle(menu, AM_GESTURES, PRESS);
    // Closing only marks the window here; it can still be found until a later frame removes it.
    EXPECT_TRUE(findOpenWindow(WINDOW_GESTURE_BAR)->flags & WF_CLOSE);
    EXPECT_EQ(played(), std::vector<int>{57});

    // The map button opens the location bar with the large opening effect.
    EXPECT_EQ(handle(menu, AM_MAP, PRESS), 1);
    ASSERT_NE(waitOpen(WINDOW_LOCATION_BAR), nullptr);
    // No mouse flags are passed, so the graphic checked next comes from the open location bar
    // alone.
    handle(menu, AM_MAP, 0);
    EXPECT_EQ(graphic(menu, AM_MAP), 244004);
}

TEST_F(ActionMenu, CollapseAndExpandSwitchTheFormAndItsSetting)
{
    // Unlike the request buttons, hovering here returns 0; only the press is reported as handled.
    EXPECT_EQ(handle(menu, AM_COLLAPSE, MF_OVER), 0);
    EXPECT_EQ(handle(menu, AM_COLLAPSE, PRESS), 1);
    EXPECT_EQ(actionMenuForm, 1);
    EXPECT_TRUE(menu->flags & WF_CLOSE);
    // The collapsed window exists at once, while the full one is still waiting to be closed.
    WINDOW* small = findOpenWindow(WINDOW_ACTION_MENU_COLLAPSED);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(played(), std::vector<int>{51});
    frame();
    EXPECT_EQ(handle(small, AC_EXPAND, PRESS), 1);
    EXPECT_EQ(actionMenuForm, 0);
    EXPECT_NE(findOpenWindow(WINDOW_ACTION_MENU), nullptr);
    // Battle: the menu closes itself.
    frame();
    procNo = PROC_BATTLE;
    frame();
    frame();
    EXPECT_EQ(findOpenWindow(WINDOW_ACTION_MENU), nullptr);
}

// Each permission button flips one bit, and the request carries all the flags, not just the
// changed one. The bits do not follow the button order: button 2 holds 0x01, while button 0 holds
// 0x04.
TEST_F(ActionMenu, PermissionButtonsToggleTheirBitAndSendTheWholeWord)
{
    WINDOW* panel = openWindow(WINDOW_STATUS_LARGE);
    ASSERT_NE(panel, nullptr);
    struct Case {
        int k, bit;
    } cases[] = {{0, 0x04}, {1, 0x08}, {2, 0x01}, {3, 0x10}, {4, 0x20}, {5, 0x40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        int tracker = SP_PERMISSION + c.k, icon = SP_PERMISSION_ICON + c.k;
        playerStatus.permissionFlags = 0;
        sent.clear();
        played();
        EXPECT_EQ(handle(panel, tracker, 0), 0);
        // Each button owns three graphics in a row: set, unset and hovered. For button 2 these are
        // 244020, 244021 and 244022.
        EXPECT_EQ(graphic(panel, icon), 244015 + 3 * c.k);
        EXPECT_EQ(handle(panel, tracker, MF_OVER), 1);
        EXPECT_EQ(graphic(panel, icon), 244016 + 3 * c.k);
        // Copied into a string because the next hover rewrites hintText, and the two hints are
        // compared below.
        std::string offHint = hintText;
        EXPECT_EQ(handle(panel, tracker, PRESS), 1);
        EXPECT_EQ(playerStatus.permissionFlags, c.bit);
        EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_PERMISSIONS, c.bit, 0, 0}}));
        EXPECT_EQ(played(), std::vector<int>{51});
        handle(panel, tracker, MF_OVER);
        EXPECT_EQ(graphic(panel, icon), 244014 + 3 * c.k);   // set wins over hover
        EXPECT_NE(offHint, hintText);
    }
    // The guild button on 0x35 sends 0x75.
    playerStatus.permissionFlags = 0x35;
    sent.clear();
    handle(panel, SP_PERMISSION + 5, PRESS);
    // 0x35 lacks bit 0x40, so the press adds it: 0x35 + 0x40 = 0x75, with the other bits kept.
    EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_PERMISSIONS, 0x75, 0, 0}}));
    // The toggles alone play nothing; the whole word goes out, its low 16 bits.
    playerStatus.permissionFlags = (int16_t)0x8001;
    sent.clear();
    played();
    toggleDuelPermit();
    EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_PERMISSIONS, 0x8005, 0, 0}}));
    EXPECT_TRUE(played().empty());
}

}   // namespace
