/*
 * Checks the HUD in the field and in battle: which windows are built, how the status panels
 * replace each other, and what icons, hints, bar buttons and shortcut keys do. Most tests set the
 * global game state, run a window's update or a control's handler, then read back graphics, texts,
 * sounds and recorded requests. Update works out what is shown and uses up the pending hint, while
 * handlers answer the mouse, so the order of the two matters. A second fixture runs with real
 * graphics loaded, to check the digits drawn and that the graphics exist.
 */
#include <cstring>
#include <string>

#include "core/gameclock.h"
#include "core/keystate.h"
#include "core/mail.h"
#include "core/records.h"
#include "demo_fixture.h"
#include "hud_support.h"
#include "platform/keys.h"
#include "ui/actionmenu.h"
#include "ui/hooks.h"
#include "ui/hud.h"
#include "ui/layout.h"
#include "ui/locbar.h"
#include "ui/mouse.h"
#include "ui/shortcuts.h"
#include "ui/winsys.h"

namespace {

// The order matters: openHud() reports open windows in this order, and the expected lists are
// compared element by element.
constexpr int kHudWindows[] = {WINDOW_STATUS_LARGE, WINDOW_STATUS_COMPACT,        WINDOW_STATUS_MINIMAL,
                               WINDOW_ACTION_MENU,  WINDOW_ACTION_MENU_COLLAPSED, WINDOW_BOTTOM_BAR,
                               WINDOW_CHAT_BAR,     WINDOW_CHAT_BAR_COLLAPSED,    WINDOW_LOCATION_BAR,
                               WINDOW_GESTURE_BAR};

class Hud : public HudTest {
protected:
    static std::vector<int> openHud()
    {
        std::vector<int> out;
        for (int id : kHudWindows)
            if (isOpen(id))
                out.push_back(id);
        return out;
    }

    // Opening runs an update already, so counters such as the blink counter have moved before a
    // test does its first own update. The sounds of the opening are thrown away.
    static WINDOW* large()
    {
        WINDOW* w = openWindow(WINDOW_STATUS_LARGE);
        played();
        return w;
    }
};

TEST_F(Hud, FieldHudOpensTheWindowsItsSettingsName)
{
    struct Case {
        int panelSize, menuForm, chatMode;
        std::vector<int> open;
    } cases[] = {
        {0, 0, 0, {WINDOW_STATUS_LARGE, WINDOW_ACTION_MENU, WINDOW_BOTTOM_BAR, WINDOW_CHAT_BAR}},
        {1, 1, 1, {WINDOW_STATUS_COMPACT, WINDOW_ACTION_MENU_COLLAPSED, WINDOW_BOTTOM_BAR, WINDOW_CHAT_BAR_COLLAPSED}},
        {2, 0, 0, {WINDOW_STATUS_MINIMAL, WINDOW_ACTION_MENU, WINDOW_BOTTOM_BAR, WINDOW_CHAT_BAR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panelSize);
        // Both builders must give the same HUD from the same settings, so each case runs through
        // both, starting with no windows open.
        for (auto builder : {buildFieldHud, rebuildFieldHud}) {
            closeAllWindows();
            statusPanelSize = c.panelSize;
            actionMenuForm = c.menuForm;
            chatBarMode = c.chatMode;
            // SetUp clears these counters once per test; they are cleared again here so that each
            // builder is seen to make exactly one call of its own.
            focusCalls = resetCalls = 0;
            builder();
            EXPECT_EQ(openHud(), c.open);
            EXPECT_EQ(focusCalls, 1);
            EXPECT_EQ(resetCalls, 1);
            EXPECT_EQ(lastResetBattle, 0);
            EXPECT_EQ(chatInputShown, 1);
        }
    }
}

TEST_F(Hud, MarkedBarsReopenWithTheHudAndOtherMarksDoNot)
{
    windowSaveTbl[WINDOW_LOCATION_BAR].reopen = 1;
    windowSaveTbl[WINDOW_GESTURE_BAR].reopen = 1;
    // The item window is no part of the HUD, so building the HUD must not open it in spite of its
    // mark.
    windowSaveTbl[WINDOW_ITEMS].reopen = 1;
    buildFieldHud();
    EXPECT_TRUE(isOpen(WINDOW_LOCATION_BAR));
    EXPECT_TRUE(isOpen(WINDOW_GESTURE_BAR));
    EXPECT_FALSE(isOpen(WINDOW_ITEMS));
    // The mark is used up by the reopening; otherwise the bar would return at each rebuild even
    // after the player closed it.
    EXPECT_EQ(windowSaveTbl[WINDOW_LOCATION_BAR].reopen, 0);

    // A battle opens no bars and no menu, whatever the marks.
    windowSaveTbl[WINDOW_LOCATION_BAR].reopen = 1;
    closeAllWindows();
    buildBattleHud();
    EXPECT_EQ(openHud(), (std::vector<int>{WINDOW_STATUS_COMPACT, WINDOW_BOTTOM_BAR, WINDOW_CHAT_BAR}));
    EXPECT_EQ(lastResetBattle, 1);
}

TEST_F(Hud, LargePanelInBattleGivesWayToTheCompactOneAndComesBackAfter)
{
    statusPanelSize = 0;
    buildFieldHud();
    procNo = PROC_BATTLE;
    // The exchange of panels is allowed two frames, as windows are opened and closed by the
    // running frame and not by the change of procNo.
    frame();
    frame();
    EXPECT_FALSE(isOpen(WINDOW_STATUS_LARGE));
    EXPECT_TRUE(isOpen(WINDOW_STATUS_COMPACT));
    EXPECT_FALSE(isOpen(WINDOW_ACTION_MENU));   // the menu closes itself in battle
    // The compact panel is only a substitute in battle. The chosen size stays 0, and that is what
    // brings the large panel back in the rebuild below.
    EXPECT_EQ(statusPanelSize, 0);

    closeAllWindows();
    procNo = PROC_FIELD;
    rebuildFieldHud();
    EXPECT_TRUE(isOpen(WINDOW_STATUS_LARGE));
    EXPECT_FALSE(isOpen(WINDOW_STATUS_COMPACT));
}

TEST_F(Hud, PanelSwitchesOpenTheNextPanelAndKeepTheSize)
{
    // In the field the switches go round: large, compact, minimal, large. In battle, restoring the
    // minimal panel leads to the compact one instead, with size 1, since the large panel is not
    // kept open there.
    struct Case {
        int from, control;
        bool battle;
        int to, size;
    } cases[] = {
        {WINDOW_STATUS_LARGE, SP_SHRINK, false, WINDOW_STATUS_COMPACT, 1},
        {WINDOW_STATUS_COMPACT, CP_MINIMISE, false, WINDOW_STATUS_MINIMAL, 2},
        {WINDOW_STATUS_MINIMAL, MP_RESTORE, false, WINDOW_STATUS_LARGE, 0},
        {WINDOW_STATUS_MINIMAL, MP_RESTORE, true, WINDOW_STATUS_COMPACT, 1},
    };
    for (const Case& c : cases) {
        // The battle flag is part of the number because two cases start from the minimal panel.
        SCOPED_TRACE(c.from * 10 + c.battle);
        closeAllWindows();
        // None of the panels has size -1, so the hover check below can tell an untouched setting
        // from one that was written.
        statusPanelSize = -1;
        procNo = c.battle ? PROC_BATTLE : PROC_FIELD;
        WINDOW* w = openWindow(c.from);
        ASSERT_NE(w, nullptr);
        played();
        EXPECT_EQ(handle(w, c.control, MF_OVER), 0);
        EXPECT_EQ(statusPanelSize, -1);
        EXPECT_EQ(handle(w, c.control, MF_OVER | MF_LEFT_DOWN), 1);
        EXPECT_EQ(played(), std::vector<int>{51});
        EXPECT_EQ(statusPanelSize, c.size);
        // The old panel is only marked for closing at this point, while the new one is already
        // open.
        EXPECT_TRUE(w->flags & WF_CLOSE);
        EXPECT_TRUE(isOpen(c.to));
    }
}

TEST_F(Hud, BattlePointsComeFromTheOwnCombatant)
{
    // Differs from the combatant's 20, so the text shows which of the two sources was used.
    playerStatus.lp = 1;
    uiHooks.getOwnCombatantPoints = [](int* lp, int* maxLp, int* fp, int* maxFp) {
        *lp = 20, *maxLp = 30, *fp = 4, *maxFp = 5;
        return 1;
    };
    WINDOW* w = openWindow(WINDOW_STATUS_COMPACT);
    procNo = PROC_BATTLE;
    update(w);
    // Each number is right-aligned in four places, so the text keeps its width as points change.
    EXPECT_STREQ(lpText, "  20/  30");
    EXPECT_STREQ(fpText, "   4/   5");
    // No own combatant: the status record.
    uiHooks.getOwnCombatantPoints = [](int*, int*, int*, int*) { return 0; };
    update(w);
    EXPECT_STREQ(lpText, "   1/   0");
}

TEST_F(Hud, DayClockSlidesOnePixelEverySixMinutes)
{
    WINDOW* w = large();
    // Each pair is a time and the expected left and top of the cut-out. A day has 1440 minutes, so
    // left runs from 0 to 239: 0:11 gives 11 / 6 = 1, 0:12 gives 2, and 23:59 gives 1439 / 6 =
    // 239. The size of the cut-out stays the same.
    const std::pair<int, int> cases[][2] = {
        {{0, 0}, {0, 0}}, {{0, 11}, {1, 0}}, {{0, 12}, {2, 0}}, {{23, 59}, {239, 0}}};
    for (const auto& c : cases) {
        gameTime.hour = c[0].first;
        gameTime.minute = c[0].second;
        update(w);
        auto* d = static_cast<CTL_IMAGE_DATA*>(w->controls[SP_CLOCK].data);
        EXPECT_EQ(d->left, c[1].first) << c[0].first << ":" << c[0].second;
        EXPECT_EQ(d->top, 0);
        EXPECT_EQ(d->width, 100);
        EXPECT_EQ(d->height, 9);
    }
}

TEST_F(Hud, InjuredPetBlinksTheIconAndNamesThePetInTheHint)
{
    petTable[2].used = 1;
    petTable[2].health = 40;
    std::strcpy(petTable[2].name, "Pochi");
    // The second value is the index into petTable, so pet 2 stands in row 0. The pet window is
    // later asked for that row, not for the index.
    petOrder[0] = {1, 2, 0};
    // With the player unhurt, the icon can only come from the pet.
    playerStatus.injuryLevel = 0;
    WINDOW* w = large();
    std::vector<int> seen;
    // The counter runs from 0 to 60 and then wraps, so 61 updates cover a whole cycle. Below 30
    // the icon shows 244033, from 30 on 244032.
    for (int f = 0; f < 61; f++) {
        update(w);
        seen.push_back(graphic(w, SP_INJURY));
    }
    EXPECT_EQ(hudWindows.injuryIconOn, 1);
    // The opening ran the counter to 1; frame f leaves it at f + 2.
    EXPECT_EQ(seen[27], 244033);   // 29
    EXPECT_EQ(seen[28], 244032);   // 30
    EXPECT_EQ(seen[58], 244032);   // 60
    EXPECT_EQ(seen[59], 244033);   // back to 0

    hintText[0] = 0;
    EXPECT_EQ(handle(w, SP_INJURY, MF_OVER), 1);
    EXPECT_EQ(std::string(hintText), "Pochi\xB4\xC2 \xB0\xE6\xBB\xF3 \xC0\xD4\xB4\xCF\xB4\xD9.");
    EXPECT_EQ(graphic(w, SP_INJURY), 244034);
    // A nickname wins over the name.
    std::strcpy(petTable[2].nickname, "Nick");
    handle(w, SP_INJURY, MF_OVER);
    EXPECT_EQ(std::string(hintText).rfind("Nick", 0), 0u);

    // Pressed: the pet window opens on the pet's row in mode 5.
    static int row = -2, mode = -2;
    uiHooks.setPetWindowRow = [](int r, int m) { row = r, mode = m; };
    EXPECT_EQ(handle(w, SP_INJURY, MF_OVER | MF_LEFT_DOWN), 1);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(mode, 5);
    EXPECT_TRUE(waitOpen(WINDOW_PET_STATUS));
}

TEST_F(Hud, InjuryStepsAndHintsOfThePlayer)
{
    // A higher value is a worse injury: 75 still gives step 3, while 76 gives step 4.
    struct Case {
        int health, step;
        const char* hint;
    } cases[] = {
        {0, 0, "\xCF\xD6\xD4\xDA\xCA\xAE\xB7\xD6\xBD\xA1\xBF\xB5"},
        {25, 1, "\xCF\xD6\xD4\xDA\xD3\xD0\xB5\xE3\xB2\xC1\xC9\xCB"},
        {50, 2, "\xCF\xD6\xD4\xDA\xCA\xDC\xC1\xCB\xC7\xE1\xC9\xCB"},
        {75, 3, "\xCF\xD6\xD4\xDA\xCA\xDC\xC1\xCB\xD6\xD8\xC9\xCB"},
        {76, 4, "\xCF\xD6\xD4\xDA\xB2\xD0\xB7\xCF\xC1\xCB"},
    };
    WINDOW* w = large();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        playerStatus.injuryLevel = c.health;
        // Keeps the icon in the first half of its blink; in the second half it would show another
        // graphic than the one expected.
        hudWindows.hudBlinkCounter = 0;
        update(w);
        // Each step has three graphics, so step 2 is expected at 244033 + 6 = 244039.
        EXPECT_EQ(graphic(w, SP_INJURY), 244033 + 3 * c.step);
        // Without an injury the handler still sets a hint but returns 0, so the hint is checked in
        // all cases.
        EXPECT_EQ(handle(w, SP_INJURY, MF_OVER), c.health ? 1 : 0);
        EXPECT_STREQ(hintText, c.hint);
    }
    // Injured player pressed: the character window instead of the others.
    openWindow(WINDOW_CHAR_DETAILS);
    handle(w, SP_INJURY, MF_OVER | MF_LEFT_DOWN);
    EXPECT_TRUE(findOpenWindow(WINDOW_CHAR_DETAILS)->flags & WF_CLOSE);
    EXPECT_TRUE(waitOpen(WINDOW_CHAR_STATUS));
}

TEST_F(Hud, BonusPointsGoToThePlayerFirstThenToPetsInOrder)
{
    EXPECT_EQ(findBonusPointHolder(), BONUS_HOLDER_NONE);
    petTable[4].used = 1;
    petTable[4].points = 3;
    std::strcpy(petTable[4].name, "Tama");
    petOrder[0] = {1, 1, 0};
    petOrder[1] = {1, 4, 0};
    petOrder[2] = {1, 77, 0};   // a bad pet index is skipped
    // The result is a row of petOrder and not a pet index: row 0 holds pet 1, which has no points,
    // so pet 4 in row 1 is found. findHudPetRow makes the same step from index to row and gives -1
    // for a pet in no row.
    EXPECT_EQ(findBonusPointHolder(), 1);
    EXPECT_EQ(findHudPetRow(4), 1);
    EXPECT_EQ(findHudPetRow(3), -1);
    WINDOW* w = large();
    update(w);
    EXPECT_EQ(hudWindows.bonusIconOn, 1);
    EXPECT_EQ(handle(w, SP_BONUS, MF_OVER), 1);
    EXPECT_EQ(
        std::string(hintText),
        "Tama\xC0\xC7 \xBA\xB8\xB3\xCA\xBD\xBA \xC6\xF7\xC0\xCE\xC6\xAE\xB0\xA1 3 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9.");
    EXPECT_EQ(graphic(w, SP_BONUS), 244053);

    // The player's points go before those of the pet, which still has its 3. No update runs before
    // the hover, so the handler has to look up the holder again instead of using what the last
    // update found.
    unspentBonusPoints = 4;
    EXPECT_EQ(findBonusPointHolder(), BONUS_HOLDER_PLAYER);
    handle(w, SP_BONUS, MF_OVER);
    EXPECT_STREQ(hintText, "\xCF\xD6\xD4\xDA\xD3\xB5\xD3\xD0 4 \xB5\xE3\xBF\xC9\xB7\xD6\xC5\xE4");
    handle(w, SP_BONUS, MF_OVER | MF_LEFT_DOWN);
    EXPECT_TRUE(waitOpen(WINDOW_CHAR_DETAILS));

    // With neither holder left, the icon goes off at the next update, and the hover returns 0
    // though it still sets a hint.
    unspentBonusPoints = 0;
    petTable[4].points = 0;
    update(w);
    EXPECT_EQ(hudWindows.bonusIconOn, 0);
    EXPECT_EQ(handle(w, SP_BONUS, MF_OVER), 0);
    EXPECT_STREQ(hintText, "\xCF\xD6\xD4\xDA\xC3\xBB\xD3\xD0\xBF\xC9\xB7\xD6\xC5\xE4\xB5\xC4\xB5\xE3\xCA\xFD");
}

TEST_F(Hud, HintLineTagsAndTheBarUnderTheMouse)
{
    WINDOW* bar = openWindow(WINDOW_BOTTOM_BAR);
    ASSERT_NE(bar, nullptr);
    // A tag at the end of the hint is cut off and decides the colour, overriding the 2 set here:
    // [kok] gives 5 and [han] gives 1. A hint without a tag keeps the colour it was given.
    struct Case {
        const char* hint;
        int color;
        const char* shown;
        int expectedColor;
    } cases[] = {
        {"move here[kok]", 2, "move here", 5},
        {"move here[han]", 2, "move here", 1},
        {"plain", 3, "plain", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        // The hint is shown only while the mouse is off the bar, so each case starts with the
        // hover state cleared.
        hudWindows.bottomBarHovered = 0;
        setHintText(c.hint);
        hintColor = c.color;
        update(bar);
        EXPECT_TRUE(active(bar, BB_HINT));
        EXPECT_FALSE(active(bar, BB_HINT2));
        EXPECT_FALSE(active(bar, barButtonControl(BAR_CHARACTER)));
        EXPECT_FALSE(active(bar, BB_BUTTON_BACK));
        EXPECT_STREQ(text(bar, BB_HINT), c.shown);
        EXPECT_EQ(static_cast<CTL_TEXT_DATA*>(bar->controls[BB_HINT].data)->color, c.expectedColor);
        EXPECT_EQ(hintText[0], 0);   // cleared for the next frame
        EXPECT_EQ(hintColor, 0);
    }
    // A GBK hint is drawn as GBK, the next plain one as cp949.
    for (bool gbk : {true, false}) {
        if (gbk)
            setHintTextGbk("\xCF\xD6\xD4\xDA");
        else
            setHintText("plain");
        update(bar);
        EXPECT_EQ(static_cast<CTL_TEXT_DATA*>(bar->controls[BB_HINT].data)->gbk, gbk ? 1 : 0);
        EXPECT_EQ(hintTextGbk, 0);
    }
    // The second line.
    setHintText("one");
    std::strcpy(hintText2, "two");
    hintText2Color = 7;
    update(bar);
    EXPECT_TRUE(active(bar, BB_HINT2));
    EXPECT_STREQ(text(bar, BB_HINT2), "two");
    EXPECT_EQ(hintText2[0], 0);

    // With the mouse over the bar the buttons replace the hint.
    handle(bar, BB_AREA, MF_OVER);
    setHintText("move here[kok]");
    update(bar);
    EXPECT_TRUE(active(bar, barButtonControl(BAR_CHARACTER)));
    EXPECT_TRUE(active(bar, BB_BUTTON_BACK));
    EXPECT_FALSE(active(bar, BB_HINT));
}

TEST_F(Hud, InputModeIcon)
{
    // A first argument of 0 gives 245367 whatever the mode is, and so do the modes 28 and -1,
    // which lie outside the known range.
    EXPECT_EQ(getInputModeGraphic(0, 0, 1), 245367);
    EXPECT_EQ(getInputModeGraphic(1, 0, 28), 245367);
    EXPECT_EQ(getInputModeGraphic(1, 0, -1), 245367);
    // Pairs of mode and expected graphic, with the second argument 0 in this table and 1 in the
    // next. Modes 9, 25 and 27 look the same in both; mode 0 changes from 245357 to 245356. Modes
    // 2 and 5 give 0, no graphic.
    const int off[][2] = {{0, 245357},  {8, 245357},  {1, 245353},  {3, 245353},  {11, 245353}, {9, 245359},
                          {16, 245363}, {24, 245363}, {19, 245361}, {27, 245361}, {25, 245366}, {2, 0}};
    const int on[][2] = {{0, 245356},  {11, 245354}, {9, 245359},  {24, 245362},
                         {19, 245360}, {27, 245361}, {25, 245366}, {5, 0}};
    for (const auto& c : off)
        EXPECT_EQ(getInputModeGraphic(1, 0, c[0]), c[1]) << c[0];
    for (const auto& c : on)
        EXPECT_EQ(getInputModeGraphic(1, 1, c[0]), c[1]) << c[0];
}

TEST_F(Hud, BottomBarButtonsShowTheirWindowsAndToggleThem)
{
    WINDOW* bar = openWindow(WINDOW_BOTTOM_BAR);
    EXPECT_EQ(handle(bar, barButtonControl(BAR_ITEMS), 0), 0);
    // The item button has three graphics: 244069 at rest, 244070 under the mouse and 244068 while
    // its window is open.
    EXPECT_EQ(graphic(bar, barButtonControl(BAR_ITEMS)), 244069);
    EXPECT_EQ(handle(bar, barButtonControl(BAR_ITEMS), MF_OVER), 1);
    EXPECT_EQ(graphic(bar, barButtonControl(BAR_ITEMS)), 244070);
    EXPECT_EQ(handle(bar, barButtonControl(BAR_ITEMS), MF_OVER | MF_LEFT_DOWN), 1);
    WINDOW* items = waitOpen(WINDOW_ITEMS);
    ASSERT_NE(items, nullptr);
    handle(bar, barButtonControl(BAR_ITEMS), MF_OVER);
    EXPECT_EQ(graphic(bar, barButtonControl(BAR_ITEMS)), 244068);   // lit wins over hover
    played();
    handle(bar, barButtonControl(BAR_ITEMS), MF_OVER | MF_LEFT_DOWN);
    EXPECT_TRUE(items->flags & WF_CLOSE);
    EXPECT_EQ(played(), std::vector<int>{57});

    // In battle the skill, item and pet buttons show whether the command is open.
    procNo = PROC_BATTLE;
    // Answers 0 for command 1 and -1 for the others, so one button is seen lit and another at
    // rest.
    uiHooks.canChooseBattleCommand = [](int which) { return which == 1 ? 0 : -1; };
    handle(bar, barButtonControl(BAR_ITEMS), 0);
    EXPECT_EQ(graphic(bar, barButtonControl(BAR_ITEMS)), 244068);
    handle(bar, barButtonControl(BAR_PETS), 0);
    EXPECT_EQ(graphic(bar, barButtonControl(BAR_PETS)), 244072);
}

TEST_F(Hud, CharacterButtonClosesTheGroupWhereTheLastOneStood)
{
    WINDOW* bar = openWindow(WINDOW_BOTTOM_BAR);
    // Two windows of the group at different places, so it shows which position is handed on.
    openAt(WINDOW_CHAR_DETAILS, 50, 60);
    openAt(WINDOW_OWN_PROFILE, 200, 120);
    played();
    EXPECT_EQ(handle(bar, barButtonControl(BAR_CHARACTER), MF_OVER | MF_LEFT_DOWN), 1);
    // One closing sound for the whole group, though two windows close.
    EXPECT_EQ(played(), std::vector<int>{57});
    frame();
    EXPECT_FALSE(isOpen(WINDOW_CHAR_DETAILS));
    EXPECT_FALSE(isOpen(WINDOW_OWN_PROFILE));
    // The position goes to the save entries of the entire group, including the two that were not
    // open, so whichever is opened next appears at (200, 120).
    for (int id : {WINDOW_CHAR_STATUS, WINDOW_CHAR_DETAILS, WINDOW_TITLES, WINDOW_OWN_PROFILE}) {
        EXPECT_EQ(windowSaveTbl[id].x, 200) << id;
        EXPECT_EQ(windowSaveTbl[id].y, 120) << id;
    }
    // None open: the character window opens.
    handle(bar, barButtonControl(BAR_CHARACTER), MF_OVER | MF_LEFT_DOWN);
    EXPECT_NE(waitOpen(WINDOW_CHAR_STATUS), nullptr);
}

TEST_F(Hud, PermissionTogglesByNumber)
{
    placePlayer();
    playerStatus.permissionFlags = 0;
    runPermissionToggle(5);
    EXPECT_EQ(playerStatus.permissionFlags, PERMIT_GUILD);
    runPermissionToggle(6);   // no such toggle: nothing
    runPermissionToggle(-1);
    EXPECT_EQ(playerStatus.permissionFlags, PERMIT_GUILD);
    // Exactly one request: the numbers 6 and -1 must not send the unchanged flags again. The
    // request carries the resulting flags and not the toggle number.
    EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_PERMISSIONS, PERMIT_GUILD, 0, 0}}));
}

TEST_F(Hud, ShortcutKeysReachTheHud)
{
    // Plays one key stroke with control held. Both keys are released afterwards, or the next call
    // would find the earlier key still triggered and run its shortcut again.
    auto hit = [](int vk) {
        keyState[plat::VKEY_CONTROL] = KEY_HOLD;
        keyState[vk] = KEY_TRIGGER | KEY_REPEAT;
        handleShortcutKeys();
        keyState[plat::VKEY_CONTROL] = 0;
        keyState[vk] = 0;
    };
    // The letters depend on the layout, so it is fixed before any key is pressed.
    shortcutMode = SHORTCUTS_STD;
    placePlayer();
    // Another player on the cell in front of the own one, which is at (10, 10) facing up, gives
    // the duel request someone to address.
    objects.push_back({10, 9, OBJ_KIND_PLAYER, 0});
    playerStatus.permissionFlags = 0;
    playerStatus.graphicNo = 100000;
    hit('U');   // duel permission
    EXPECT_EQ(playerStatus.permissionFlags, PERMIT_DUEL);
    EXPECT_EQ(played(), std::vector<int>{51});
    // Moves the test clock on by a second, so that the requests do not all fall on the same
    // moment.
    later(1000);
    hit('J');   // duel request
    later(1000);
    hit('2');   // wave
    // The requests carry the player's own cell (10, 10), not the cell in front.
    EXPECT_EQ(sent, (std::vector<SentRequest>{
                        {HREQ_PERMISSIONS, PERMIT_DUEL, 0, 0}, {HREQ_DUEL, 10, 10, 0}, {HREQ_GESTURE, 10, 10, 12}}));
    EXPECT_EQ(gestureSelected[1], 1);   // the key marks the bar's button too
}

// The HUD with the demo set's graphics loaded.
class HudGraphics : public DemoSetTest {
protected:
    // Searches by bitmap index, since with graphics loaded a display entry holds the index and not
    // the graphic number. Callers convert with indexOf() first.
    static std::vector<DISP_ENTRY> queuedBitmap(int bmp)
    {
        std::vector<DISP_ENTRY> out;
        for (int i = 0; i < dispCount; i++)
            if (dispList[i].bmpNo == bmp && dispList[i].kind == DISP_SPRITE)
                out.push_back(dispList[i]);
        return out;
    }

    static WINDOW* openAt(int id, int x, int y)
    {
        // openWindow takes the position from the save table, so it has to be written before the
        // call.
        windowSaveTbl[id].x = x;
        windowSaveTbl[id].y = y;
        return openWindow(id);
    }

    static bool active(WINDOW* w, int i) { return w->controls[i].active == CTL_ACTIVE; }
};

TEST_F(HudGraphics, PointTextsAndTimeDigits)
{
    playerStatus.lp = 7;
    playerStatus.maxLp = 1234;
    playerStatus.fp = 56;
    playerStatus.maxFp = 80;
    // The time left is in milliseconds and shown as one digit of hours and two of minutes, with
    // the seconds cut off: 3 h 7 min 59.999 s still shows 3, 0, 7. Running time uses the digits
    // from 243360, stopped time those from 243300. The digits within a case must differ, because
    // the check below takes the first entry found for a digit.
    struct Case {
        int left, running;
        int digits[3];
        int base;
    } cases[] = {
        {3 * 3600000 + 7 * 60000 + 59999, 1, {3, 0, 7}, 243360},
        {3 * 3600000 + 7 * 60000, 0, {3, 0, 7}, 243300},
        {59 * 60000, 0, {0, 5, 9}, 243300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        for (int id : {WINDOW_STATUS_LARGE, WINDOW_STATUS_COMPACT}) {
            closeAllWindows();
            playerStatus.rebirthTimeLeft = c.left;
            playerStatus.rebirthTimeRunning = c.running;
            WINDOW* w = openAt(id, 30, 40);
            ASSERT_NE(w, nullptr);
            // Drops what the opening queued, so that the entries found come from the update below.
            dispCount = 0;
            WINDOW* prev = pCurWindow;
            // The update works on the current window, so it is set for the call and put back
            // afterwards.
            pCurWindow = w;
            w->update(1);
            pCurWindow = prev;
            EXPECT_STREQ(lpText, "   7/1234");
            EXPECT_STREQ(fpText, "  56/  80");
            int first = id == WINDOW_STATUS_LARGE ? (int)SP_TIME : (int)CP_TIME;
            for (int i = 0; i < 3; i++) {
                // The digit controls are inactive and serve only as positions: update queues the
                // sprites itself, one pixel right of and three below the control.
                EXPECT_FALSE(active(w, first + i));
                auto e = queuedBitmap(indexOf(c.base + c.digits[i]));
                ASSERT_FALSE(e.empty()) << i;
                EXPECT_EQ(e[0].x, 30 + w->controls[first + i].x + 1);
                EXPECT_EQ(e[0].y, 40 + w->controls[first + i].y + 3);
            }
        }
    }
}

TEST_F(HudGraphics, EveryGraphicTheHudDrawsIsInTheDemoSet)
{
    // Each window's graphics as their controls start, and the ranges of the
    // graphics their handlers switch to.
    for (int id : kHudWindows) {
        WINDOW* w = openWindow(id);
        ASSERT_NE(w, nullptr) << id;
        for (int j = 0; j < w->controlCount; j++) {
            const CONTROL& c = w->controls[j];
            // The cast below is valid for image controls only, so others are skipped first.
            if (c.type != CTL_IMAGE)
                continue;
            int g = static_cast<const CTL_IMAGE_DATA*>(c.data)->graphicNo;
            // Graphic 0 means that the control starts without a picture and has nothing to look
            // up.
            if (g != 0) {
                EXPECT_GE(indexOf(g), 1) << "window " << id << " control " << j << " graphic " << g;
            }
        }
    }
    // Both ends are included. Graphics set by a handler do not show in the controls' starting
    // data, so a new one is covered only if it lies in one of these ranges.
    const std::pair<int, int> ranges[] = {
        {243000, 243002}, {243300, 243309}, {243360, 243369}, {243970, 243979}, {243980, 244005},
        {244010, 244046}, {244047, 244049}, {244051, 244053}, {244060, 244082}, {244090, 244091},
        {244100, 244154}, {245344, 245346}, {245353, 245367}, {243090, 243102}, {243030, 243035},
    };
    for (auto [first, last] : ranges)
        for (int g = first; g <= last; g++)
            EXPECT_GE(indexOf(g), 1) << g;
}

}   // namespace
