// The bottom bar's skill, item and pet buttons and their shortcut keys in a
// battle reach the battle's own choosers through the game's wiring.
#include <gtest/gtest.h>

#include "battle/combatant.h"
#include "battle/command.h"
#include "battle/commandmenu.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/keystate.h"
#include "core/proc.h"
#include "net/rpc.h"
#include "platform/keys.h"
#include "test_env.h"
#include "ui/hud.h"
#include "ui/mouse.h"
#include "ui/shortcuts.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

// A battle as the battle's own tests set it up: the player on position 0,
// a foe on 10, the command input of a turn with the menu shown.
class BattleCommandsFromTheHud : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        ASSERT_EQ(initRpc([](int, const char*, int) { return 0; }, RPC_WORK_SIZE, 0), 0);
        procNo = PROC_BATTLE;
        procSubNo = BATTLE_COMMAND_INPUT;
        ownBattlePosition = 0;
        for (int p : {0, 10})
            pCombatant[(size_t)p] = createCombatant(p);
        buildBattleHud();
        // The turn's input up to a shown menu for the character's command.
        turnFlags = TURN_ONE_COMMAND;
        startCommandInput();
        updateCommandInput();
        mouse.events = 0;
        for (int i = 0; i < 40 && battleMenuWindow.battleMenuSlide != SLIDE_SHOWN; i++)
            runWindowSystem();
        ASSERT_EQ(battleMenuWindow.battleMenuSlide, SLIDE_SHOWN);
    }

    void TearDown() override
    {
        releaseOpenWindows();
        freeRpcBuffers();
        endAction();
        pCombatant.fill(nullptr);
        GameTest::TearDown();
    }

    // Frames of the tasks and the windows until the window is open (bounded).
    static bool opens(int id)
    {
        for (int f = 0; f < 30 && !findOpenWindow(id); f++) {
            runAction();
            runWindowSystem();
        }
        return findOpenWindow(id) != nullptr;
    }
};

TEST_F(BattleCommandsFromTheHud, TheItemButtonOpensTheBattleItemWindow)
{
    WINDOW* bar = findOpenWindow(WINDOW_BOTTOM_BAR);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(canChooseBattleItem(), -1);
    const CONTROL& button = bar->controls[barButtonControl(BAR_ITEMS)];
    mouse.x = bar->x + button.x + 5;
    mouse.y = bar->y + button.y + 5;
    mouse.events = MOUSE_LEFT_DOWN;
    runWindowSystem();
    mouse.events = 0;
    EXPECT_EQ(canChooseBattleItem(), 0);   // chosen
    EXPECT_TRUE(opens(WINDOW_BATTLE_ITEMS));
}

TEST_F(BattleCommandsFromTheHud, ThePetKeyOpensTheBattlePetWindow)
{
    ASSERT_EQ(shortcutMode, SHORTCUTS_STD);
    ASSERT_EQ(canChooseBattlePet(), -1);
    keyState[plat::VKEY_CONTROL] = KEY_HOLD;
    keyState['R'] = KEY_TRIGGER | KEY_REPEAT;
    runWindowSystem();
    keyState[plat::VKEY_CONTROL] = 0;
    keyState['R'] = 0;
    EXPECT_EQ(canChooseBattlePet(), 0);
    EXPECT_TRUE(opens(WINDOW_BATTLE_PETS));
    EXPECT_FALSE(findOpenWindow(WINDOW_PET_LIST));   // never the field's pet list
}

}   // namespace
