// The command menu's buttons, the command driver, the texts sent with "B"
// and the 30-second countdown on the headless clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/targets.h"
#include "core/records.h"
#include "flow_support.h"
#include "ui/hooks.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

using Strings = std::vector<std::string>;

class BattleCommands : public BattleFlowTest {
protected:
    void SetUp() override
    {
        BattleFlowTest::SetUp();
        for (int p : {0, 5, 10, 12, 15, 19})
            place(p);
    }

    static void press(ControlHandler handler, int index, int flags = MF_OVER | MF_LEFT_DOWN)
    {
        WINDOW* prev = pCurWindow;
        pCurWindow = findOpenWindow(WINDOW_BATTLE_COMMANDS);
        ASSERT_NE(pCurWindow, nullptr);
        handler(index, flags);
        pCurWindow = prev;
    }

    // Frames of the window system until the menu reaches the slide state.
    static void slideUntil(int state)
    {
        noClick();
        for (int i = 0; i < 40 && battleMenuWindow.battleMenuSlide != state; i++)
            runWindowSystem();
        ASSERT_EQ(battleMenuWindow.battleMenuSlide, state);
    }

    static void drive(int frames = 1)
    {
        for (int i = 0; i < frames; i++)
            updateCommandInput();
    }

    // The turn's input up to a shown menu for the character's command.
    void openTurn(int flags)
    {
        turnFlags = flags;
        startCommandInput();
        drive();
        ASSERT_EQ(commandState.battleInputState, INPUT_CHAR_COMMAND);
        slideUntil(SLIDE_SHOWN);
    }

    // The marks of the last case's target choice are cleared per case.
    static void clearMarks()
    {
        for (ACTION* t : pCombatant)
            if (t)
                t->flags &= ~0x8u;
    }

    static bool active(int index)
    {
        WINDOW* w = findOpenWindow(WINDOW_BATTLE_COMMANDS);
        return w && index < w->controlCount && w->controls[index].active == CTL_ACTIVE;
    }
};

TEST_F(BattleCommands, ButtonsSendTheirTexts)
{
    struct Case {
        ControlHandler handler;
        int index;
        const char* text;
    } cases[] = {{onBattleGuard, MC_GUARD, "G"}, {onBattleFormation, MC_ROW, "P"}, {onBattleEscape, MC_ESCAPE, "E"}};
    for (const Case& c : cases) {
        sentLines().clear();
        openTurn(TURN_ONE_COMMAND);
        press(c.handler, c.index);
        drive();
        EXPECT_EQ(sentTexts(), Strings{c.text});
        EXPECT_EQ(commandState.battleInputState, INPUT_CHAR_DONE);
        EXPECT_EQ(commandState.charCommandCount, 1);
        EXPECT_EQ(battleMenuWindow.battleMenuSlide, SLIDE_OUT);
        slideUntil(SLIDE_HIDDEN);
        procSubNo = BATTLE_COMMAND_INPUT;
        drive();
        EXPECT_EQ(commandState.battleInputState, INPUT_PET_TURN) << c.text;
        drive();
        EXPECT_EQ(procSubNo, BATTLE_AWAIT_ACTION) << c.text;   // no pet in the battle
    }
}

// Buttons take no click while the menu slides.
TEST_F(BattleCommands, NoClicksWhileSliding)
{
    turnFlags = TURN_ONE_COMMAND;
    startCommandInput();
    drive();
    ASSERT_EQ(battleMenuWindow.battleMenuSlide, SLIDE_IN);
    press(onBattleGuard, MC_GUARD);
    EXPECT_TRUE(sentTexts().empty());
    EXPECT_EQ(commandState.commandSent, 0);
}

TEST_F(BattleCommands, AttackOnThePickedTarget)
{
    struct Case {
        int position;
        const char* text;
    } cases[] = {{12, "H|C"}, {5, "H|5"}, {19, "H|13"}};
    for (const Case& c : cases) {
        sentLines().clear();
        clearMarks();
        openTurn(TURN_ONE_COMMAND);
        press(onBattleAttack, MC_ATTACK);
        EXPECT_EQ(commandState.chosenCommand[BTN_ATTACK], 1);
        pointAt(c.position);
        leftClick();
        drive();   // the click of the choosing frame is not a target
        EXPECT_TRUE(sentTexts().empty());
        drive();
        EXPECT_EQ(sentTexts(), Strings{c.text});
        EXPECT_EQ(commandState.battleInputState, INPUT_CHAR_DONE);
        noClick();
        slideUntil(SLIDE_HIDDEN);
    }
}

// A skill level or an item that asks for a target goes out with the target
// picked afterwards.
TEST_F(BattleCommands, SkillAndItemOnThePickedTarget)
{
    struct Case {
        int kind, slot, level, position;
        const char* text;
    } cases[] = {{CMD_SKILL, 3, 2, 12, "S|3|2|C"}, {CMD_ITEM, 9, 0, 5, "I|9|5"}, {CMD_ITEM, 27, 0, 19, "I|1B|13"}};
    for (const Case& c : cases) {
        sentLines().clear();
        clearMarks();
        openTurn(TURN_ONE_COMMAND);
        commandState.commandKind = c.kind;
        commandState.chosenSkillSlot = c.slot;
        commandState.chosenSkillLevel = c.level;
        commandState.chosenItemSlot = c.slot;
        drive();
        pointAt(c.position);
        leftClick();
        drive();
        EXPECT_EQ(sentTexts(), Strings{c.text});
        noClick();
        slideUntil(SLIDE_HIDDEN);
    }
}

TEST_F(BattleCommands, RightClickCancelsTheAttack)
{
    openTurn(TURN_ONE_COMMAND);
    press(onBattleAttack, MC_ATTACK);
    drive();
    mouse.events = MOUSE_RIGHT_DOWN;
    drive();
    EXPECT_EQ(commandState.chosenCommand[BTN_ATTACK], 0);
    EXPECT_EQ(commandState.battleInputState, INPUT_CHAR_COMMAND);
    EXPECT_TRUE(sentTexts().empty());
}

TEST_F(BattleCommands, SkillWithoutTargetGoesAtOnce)
{
    ownBattlePosition = 5;
    openTurn(TURN_ONE_COMMAND);
    onBattleSkillChosen(2, 1);
    EXPECT_EQ(sentTexts(), Strings{"S|2|1|5"});
    EXPECT_EQ(commandState.battleInputState, INPUT_CHAR_DONE);
    EXPECT_EQ(commandState.charCommandCount, 1);
}

// The pet's and the mount's techs; with no pet set for battle the pet's
// index goes out as it stands, FFFFFFFF.
TEST_F(BattleCommands, TechTexts)
{
    onPetTechChosen(3);
    EXPECT_EQ(sentTexts(), Strings{"W|3|FFFFFFFF"});
    EXPECT_EQ(commandState.battleInputState, INPUT_PET_DONE);

    sentLines().clear();
    petTable[1].used = 1;
    petTable[1].state = 2;
    onPetTechChosen(3);
    EXPECT_EQ(sentTexts(), Strings{"W|3|1"});
    EXPECT_EQ(commandState.rememberedBattlePet, 1);

    sentLines().clear();
    onPetTechChosen(-1);
    EXPECT_EQ(sentTexts(), Strings{"W|FF"});

    sentLines().clear();
    battlePetSlot = 2;
    onMountTechChosen(4);
    EXPECT_EQ(sentTexts(), Strings{"W|4|2"});
    EXPECT_EQ(commandState.rememberedBattlePet, 2);

    sentLines().clear();
    commandState.battleInputState = INPUT_PET_COMMAND;
    commandState.petMenuState = PETMENU_PICK_TARGET;
    commandState.rememberedPetTech = 3;
    targetFlags = 0x61;   // the tech's choice: one enemy
    pointAt(15);
    leftClick();
    drive();
    EXPECT_EQ(sentTexts(), Strings{"W|3|F"});
    EXPECT_EQ(commandState.battleInputState, INPUT_PET_DONE);
}

// A first command of kind 2-6 locks the skill, item, pet and row buttons for
// the second; a row change is remembered as an attack.
TEST_F(BattleCommands, RowChangeLocksTheSecondCommand)
{
    openTurn(0);
    EXPECT_EQ(battleMenuWindow.battleMenuMode, MENU_FIRST_COMMAND);
    press(onBattleFormation, MC_ROW);
    drive();
    slideUntil(SLIDE_HIDDEN);
    drive();
    EXPECT_EQ(commandState.secondCommandLock, 1);
    EXPECT_EQ(commandState.rememberedFirstKind, CMD_ATTACK);
    EXPECT_EQ(commandState.rememberedSecondKind, CMD_ATTACK);
    EXPECT_EQ(commandState.battleInputState, INPUT_OPEN_NEXT);
    drive();
    EXPECT_EQ(battleMenuWindow.battleMenuMode, MENU_SECOND_COMMAND);
    slideUntil(SLIDE_SHOWN);
    for (int i : {MC_SKILL, MC_ITEM, MC_PET, MC_ROW})
        EXPECT_FALSE(active(i)) << i;
    for (int i : {MC_ATTACK, MC_GUARD, MC_ESCAPE})
        EXPECT_TRUE(active(i)) << i;
    EXPECT_EQ(canChooseBattleSkill(), 0);
    EXPECT_EQ(canChooseBattlePet(), 0);
}

TEST_F(BattleCommands, LastTurnsKindsAreTheDefaults)
{
    openTurn(TURN_ONE_COMMAND);
    press(onBattleSkillButton, MC_SKILL);
    onBattleSkillChosen(1, 0);
    EXPECT_EQ(sentTexts(), Strings{"S|1|0|0"});
    slideUntil(SLIDE_HIDDEN);
    drive();
    EXPECT_EQ(commandState.rememberedFirstKind, CMD_SKILL);
    startCommandInput();
    drive();
    EXPECT_EQ(commandState.chosenCommand[BTN_SKILL], 1);
    EXPECT_EQ(commandState.commandKind, CMD_SKILL);
    resetBattleCommandMemory();
    startCommandInput();
    drive();
    EXPECT_EQ(commandState.chosenCommand[BTN_ATTACK], 1);
}

TEST_F(BattleCommands, ChoosersOfTheBottomBar)
{
    EXPECT_EQ(canChooseBattleItem(), 0);   // no menu
    openTurn(TURN_ONE_COMMAND);
    EXPECT_EQ(canChooseBattleSkill(), -1);
    EXPECT_EQ(canChooseBattleItem(), -1);
    EXPECT_EQ(canChooseBattlePet(), -1);
    chooseBattlePet();
    EXPECT_EQ(commandState.chosenCommand[BTN_PET], 1);
    EXPECT_EQ(canChooseBattlePet(), 0);   // chosen already
    ownBattlePosition = 20;
    EXPECT_EQ(canChooseBattleSkill(), 0);   // only watching
    ownBattlePosition = 0;
    commandState.secondCommandLock = 1;
    EXPECT_EQ(canChooseBattleItem(), 0);
}

// The choosers as the game installs them for the bottom bar and the
// shortcut keys: in the character's command they choose as the buttons do,
// the item and pet windows open after their effect with the command chosen
// meanwhile, and a chooser called outside that moment changes nothing.
TEST_F(BattleCommands, ChoosersThroughTheGamesHooks)
{
    ASSERT_EQ(uiHooks.chooseBattleSkill, &chooseBattleSkill);
    ASSERT_EQ(uiHooks.chooseBattleItem, &chooseBattleItem);
    ASSERT_EQ(uiHooks.chooseBattlePet, &chooseBattlePet);
    auto chooseAll = [] {
        uiHooks.chooseBattleSkill();
        uiHooks.chooseBattleItem();
        uiHooks.chooseBattlePet();
    };
    auto noneChosen = [] {
        const auto& c = commandState.chosenCommand;
        return !c[BTN_SKILL] && !c[BTN_ITEM] && !c[BTN_PET] && !commandState.itemWindowOpening &&
               !commandState.petWindowOpening;
    };
    auto frames = [](int n, bool (*until)()) {
        for (int i = 0; i < n && !until(); i++) {
            runAction();
            runWindowSystem();
        }
    };
    chooseAll();   // no battle menu yet
    EXPECT_TRUE(noneChosen());
    turnFlags = TURN_ONE_COMMAND;
    startCommandInput();
    drive();
    ASSERT_EQ(battleMenuWindow.battleMenuSlide, SLIDE_IN);
    chooseAll();   // the menu still slides in
    EXPECT_TRUE(noneChosen());
    slideUntil(SLIDE_SHOWN);

    uiHooks.chooseBattleItem();
    EXPECT_EQ(commandState.chosenCommand[BTN_ITEM], 1);
    EXPECT_EQ(commandState.chosenCommand[BTN_ATTACK], 0);
    ASSERT_NE(commandState.itemWindowOpening, nullptr);
    frames(60, [] { return findOpenWindow(WINDOW_BATTLE_ITEMS) != nullptr || !commandState.chosenCommand[BTN_ITEM]; });
    ASSERT_NE(findOpenWindow(WINDOW_BATTLE_ITEMS), nullptr);
    EXPECT_EQ(commandState.chosenCommand[BTN_ITEM], 1);
    EXPECT_EQ(commandState.itemWindowOpening, nullptr);

    // The pet closes the item window; a menu closed while the pet window
    // still opens cancels its effect.
    uiHooks.chooseBattlePet();
    EXPECT_EQ(commandState.chosenCommand[BTN_PET], 1);
    EXPECT_EQ(commandState.chosenCommand[BTN_ITEM], 0);
    ASSERT_NE(commandState.petWindowOpening, nullptr);
    closeBattleMenu();
    EXPECT_EQ(commandState.petWindowOpening, nullptr);
    frames(60, [] { return false; });
    EXPECT_EQ(findOpenWindow(WINDOW_BATTLE_PETS), nullptr);
    EXPECT_EQ(findOpenWindow(WINDOW_BATTLE_ITEMS), nullptr);

    // The skill stays chosen while the skill window opens, and is given up
    // on the menu's next frame once that window is closed outright.
    openTurn(TURN_ONE_COMMAND);
    uiHooks.chooseBattleSkill();
    EXPECT_EQ(commandState.chosenCommand[BTN_SKILL], 1);
    runWindowSystem();
    EXPECT_EQ(commandState.chosenCommand[BTN_SKILL], 1);
    closeBattleSkillWindow();
    runWindowSystem();
    EXPECT_EQ(commandState.chosenCommand[BTN_SKILL], 0);

    // Neither a watcher nor anyone once the battle's windows are gone.
    ownBattlePosition = 20;
    chooseAll();
    EXPECT_TRUE(noneChosen());
    ownBattlePosition = 0;
    closeAllWindows();
    chooseAll();
    EXPECT_TRUE(noneChosen());
}

// The buttons' hints are drawn in the code page they are written in: the
// commands' Chinese hints in GBK, the tech button's Korean ones in cp949.
TEST_F(BattleCommands, HintsInTheirCodePages)
{
    openTurn(TURN_ONE_COMMAND);
    struct Case {
        ControlHandler handler;
        int index;
        uint8_t gbk;
    } cases[] = {
        {onBattleAttack, MC_ATTACK, 1},   {onBattleGuard, MC_GUARD, 1},     {onBattleSkillButton, MC_SKILL, 1},
        {onBattleItemButton, MC_ITEM, 1}, {onBattlePetButton, MC_PET, 1},   {onBattleFormation, MC_ROW, 1},
        {onBattleEscape, MC_ESCAPE, 1},   {onBattleTechButton, MC_TECH, 0},
    };
    for (const Case& c : cases) {
        hintText[0] = 0;
        hintTextGbk = 2;
        press(c.handler, c.index, MF_OVER);
        EXPECT_NE(hintText[0], 0) << c.index;
        EXPECT_EQ(hintTextGbk, c.gbk) << c.index;
    }
    press(onBattleAttack, MC_ATTACK, MF_OVER);
    EXPECT_STREQ(hintText, "\xC6\xD5\xCD\xA8\xCE\xEF\xC0\xED\xB9\xA5\xBB\xF7\xA1\xA3     ");   // 普通物理攻击。
}

TEST_F(BattleCommands, TimeOutSendsTheMissingCommands)
{
    struct Case {
        int flags, charCount, petCount;
        Strings texts;
        bool finished;
    } cases[] = {
        {0, 0, 0, {"N", "N"}, true},
        {0, 1, 0, {"N"}, true},
        {0, 2, 0, {}, false},
        {TURN_PET_IN_BATTLE, 0, 0, {"N", "W|FF"}, true},
        {TURN_PET_IN_BATTLE, 1, 0, {"W|FF"}, true},
        {TURN_PET_IN_BATTLE, 1, 1, {}, false},
        {TURN_PET_IN_BATTLE, 0, 1, {"N"}, true},
        {TURN_NO_CHAR_COMMAND, 0, 0, {}, false},
    };
    for (const Case& c : cases) {
        sentLines().clear();
        procSubNo = BATTLE_COMMAND_INPUT;
        turnFlags = c.flags;
        startCommandInput();
        commandState.charCommandCount = c.charCount;
        commandState.petCommandCount = c.petCount;
        host->advance(COMMAND_TIME_MS - 1);
        updateCommandCountdown();
        EXPECT_TRUE(sentTexts().empty());
        host->advance(1);
        updateCommandCountdown();
        EXPECT_EQ(sentTexts(), c.texts) << c.flags << " " << c.charCount << " " << c.petCount;
        EXPECT_EQ(procSubNo == BATTLE_AWAIT_ACTION, c.finished) << c.flags << " " << c.charCount;
        EXPECT_EQ(commandState.countdownOn, 0);
        updateCommandCountdown();
        EXPECT_EQ(sentTexts(), c.texts);   // once only
    }
}

TEST_F(BattleCommands, RidingTimeOutSendsTheMountsNoCommand)
{
    combatantOf(pCombatant[0])->riderSprite = pCombatant[5];
    startCommandInput();
    host->advance(COMMAND_TIME_MS);
    updateCommandCountdown();
    EXPECT_EQ(sentTexts(), Strings{"W|FF"});
    combatantOf(pCombatant[0])->riderSprite = nullptr;
}

// The countdown runs in the driver unless the turn has no command at all.
TEST_F(BattleCommands, NoCountdownWithoutCommands)
{
    turnFlags = TURN_NO_CHAR_COMMAND | TURN_NO_PET_COMMAND | TURN_ONE_COMMAND;
    startCommandInput();
    commandState.battleInputState = INPUT_PET_DONE;
    battleMenuWindow.battleMenuSlide = SLIDE_IN;
    host->advance(COMMAND_TIME_MS + 5);
    drive();
    EXPECT_EQ(commandState.countdownOn, 1);
    EXPECT_TRUE(sentTexts().empty());
}

TEST_F(BattleCommands, WatcherSendsNoAutomaticTexts)
{
    ownBattlePosition = 20;
    turnFlags = TURN_NO_CHAR_COMMAND | TURN_ONE_COMMAND;
    startCommandInput();
    drive();
    EXPECT_EQ(procSubNo, BATTLE_AWAIT_ACTION);
    host->advance(COMMAND_TIME_MS);
    updateCommandCountdown();
    EXPECT_TRUE(sentTexts().empty());
}

}   // namespace
