// Battles against the test server's battle scripts, without a window: the
// encounter on the town map, the turns with the commands the server logs,
// the end with the result windows back on the field, and the countdown
// that gives the default commands on the fake clock.
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/command.h"
#include "battle/commandmenu.h"
#include "battle/process.h"
#include "battle/results.h"
#include "battle/resultwin.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/chardata.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "field/field.h"
#include "field/pass.h"
#include "field/player.h"
#include "game/process.h"
#include "game/startup.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/sprmgr.h"
#include "net/rpc.h"
#include "platform/platform.h"
#include "ui/hud.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winhooks.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

#include "../battle/hit_cues.h"
#include "field_world.h"
#include "ui/hooks.h"

namespace {

constexpr uint32_t SELECTABLE = 0x8;
constexpr int TARGET_DISP_NO = 4242;

class BattleRoad : public FieldWorld {
protected:
    void beforeFrame() override { giveStrikeHitCues(); }

    // The commands the server received, in order, one a line.
    std::string commandLines()
    {
        std::string all = log(), out;
        for (size_t at = 0; (at = all.find("RECV B ", at)) != std::string::npos;) {
            size_t end = all.find('\n', at);
            std::string line = all.substr(at + 7, end - at - 7);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out += line + "\n";
            at = end;
        }
        return out;
    }

    bool inFieldLoop() const { return procNo == PROC_FIELD && procSubNo == FIELD_LOOP; }

    // The character's command menu is open and takes clicks.
    bool awaitsCommand() const
    {
        return procNo == PROC_BATTLE && procSubNo == BATTLE_COMMAND_INPUT &&
               commandState.battleInputState == INPUT_CHAR_COMMAND && battleMenuWindow.battleMenuSlide == SLIDE_SHOWN;
    }

    void walkTo(int x, int y)
    {
        routeGoalX = x;
        routeGoalY = y;
        routeWanted = 1;
    }

    void enterTown(const char* script)
    {
        listDemoCharacters(script);
        setProc(PROC_ENTRY_RESET);
        ASSERT_TRUE(runUntil([&] { return inFieldLoop(); })) << procNo << " " << procSubNo << log();
        ASSERT_EQ(encountRate, 100);
    }

    // A step on the town map meets a battle; the process waits for the
    // character's command.
    void walkIntoBattle(int x)
    {
        walkTo(x, 15);
        ASSERT_TRUE(runUntil([&] { return procNo == PROC_BATTLE; })) << playerGridX << " " << log();
        ASSERT_TRUE(runUntil([&] { return awaitsCommand(); }))
            << procSubNo << " " << commandState.battleInputState << " " << battleMenuWindow.battleMenuSlide << log();
    }

    // A left click on the combatant of a position as the mouse's target.
    void clickOn(int position)
    {
        ACTION* t = pCombatant[position];
        ASSERT_NE(t, nullptr) << position;
        t->flags |= SELECTABLE;
        t->dispNo = TARGET_DISP_NO;
        hoverDispNo = TARGET_DISP_NO;
        mouse.events |= MOUSE_LEFT_DOWN;
        runProc();
        mouse.events &= ~MOUSE_LEFT_DOWN;
        hoverDispNo = -1;
        t->flags &= ~SELECTABLE;
    }

    // The next turn's menu after n commands in all; the process gets there
    // through the action text's playback, however long it takes.
    void nextTurn(int commands)
    {
        ASSERT_TRUE(runUntil([&] { return count("RECV B ") == commands && awaitsCommand(); }, 6000))
            << commandLines() << procSubNo << " " << commandState.battleInputState << log();
    }
};

TEST_F(BattleRoad, PlaysTheTurnsAndComesBackWithTheResults)
{
    enterTown("battle.script");

    int gridX = playerGridX;
    walkIntoBattle(24);
    EXPECT_EQ(pPlayerChara, nullptr);
    // The prompt: own position 0, one command, no pet.
    EXPECT_EQ(ownBattlePosition, 0);
    EXPECT_EQ(turnFlags, 0x10);
    EXPECT_EQ(battlePetSlot, -1);
    EXPECT_EQ(battleKind, 1);
    EXPECT_EQ(inBattle, 1);
    // The status list: the player and two monsters.
    ASSERT_NE(pCombatant[0], nullptr);
    ASSERT_NE(pCombatant[10], nullptr);
    ASSERT_NE(pCombatant[11], nullptr);
    EXPECT_STREQ(pCombatant[0]->charaText + CHARA_NAME, "Arin");
    EXPECT_STREQ(pCombatant[10]->charaText + CHARA_NAME, "Slime");
    EXPECT_EQ(pCombatant[10]->lp, 30);
    EXPECT_EQ(pCombatant[0]->maxLp, 100);
    EXPECT_EQ(pCombatant[1], nullptr);

    // Turn 1: an attack on Slime (position 10).
    clickOn(10);
    ASSERT_TRUE(runUntil([&] { return count("RECV B ") >= 1; })) << log();
    EXPECT_EQ(commandLines(), "H|A\n");
    EXPECT_EQ(count("RECV B H|A \n"), 1) << log();

    // Turn 2: the guard; the status list of this turn has Slime on 5 LP.
    nextTurn(1);
    EXPECT_EQ(pCombatant[10]->lp, 5);
    EXPECT_EQ(onBattleGuard(MC_GUARD, MF_LEFT_DOWN), 1);

    // Turns 3 and 4: attacks on Bat (position 11); Bat falls.
    nextTurn(2);
    clickOn(11);
    nextTurn(3);
    EXPECT_EQ(pCombatant[0]->lp, 0x5C);
    // The status panel shows the combatant's points, not the field's.
    playerStatus.lp = 300;
    playerStatus.maxLp = 400;
    drawCompactStatus();
    EXPECT_STREQ(lpText, "  92/ 100");
    EXPECT_STREQ(fpText, "  50/  50");
    // The bottom bar asks the command menu: the skill can be chosen now.
    ASSERT_NE(uiHooks.canChooseBattleCommand, nullptr);
    EXPECT_EQ(uiHooks.canChooseBattleCommand(0), -1);
    EXPECT_EQ(uiHooks.canChooseBattleCommand(3), 0);
    // The tooltip learns where a combatant stands and where the player does.
    ASSERT_NE(uiHooks.getCombatantHoverInfo, nullptr);
    int pos = -1, own = -1;
    uint32_t flagWord = 0;
    EXPECT_TRUE(uiHooks.getCombatantHoverInfo(pCombatant[11], &pos, &flagWord, &own));
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(flagWord, combatantOf(pCombatant[11])->statusFlags);
    ACTION other{};
    EXPECT_FALSE(uiHooks.getCombatantHoverInfo(&other, &pos, &flagWord, &own));
    EXPECT_FALSE(uiHooks.getCombatantHoverInfo(nullptr, &pos, &flagWord, &own));
    clickOn(11);
    nextTurn(4);
    ASSERT_NE(pCombatant[11], nullptr);
    EXPECT_EQ(pCombatant[11]->lp, 0);
    COMBATANT* bat = combatantOf(pCombatant[11]);
    ASSERT_NE(bat, nullptr);
    EXPECT_NE(bat->statusFlags & CST_FALLEN, 0u);

    // Turn 5: the escape; the end and the experience result.
    EXPECT_EQ(onBattleEscape(MC_ESCAPE, MF_LEFT_DOWN), 1);
    ASSERT_TRUE(runUntil([&] { return count("RECV B ") >= 5; })) << log();
    EXPECT_EQ(commandLines(), "H|A\nG\nH|B\nH|B\nE\n");

    ASSERT_TRUE(runUntil([&] { return inFieldLoop(); }, 6000)) << procNo << " " << procSubNo << log();
    EXPECT_EQ(inBattle, 0);
    EXPECT_EQ(count("RECV EO 0"), 1) << log();
    // The town again, the player where the battle met him.
    EXPECT_EQ(mapNo, 1);
    EXPECT_NE(pPlayerChara, nullptr);
    EXPECT_GT(playerGridX, gridX);
    EXPECT_EQ(playerGridY, 15);
    EXPECT_EQ(battleResult.members[0].gain, 36);
    EXPECT_STREQ(battleResult.items[0].data(), "Stone");
    EXPECT_TRUE(runUntil([&] { return findOpenWindow(WINDOW_BATTLE_RESULT) != nullptr; }, 300))
        << pendingResultKind << " " << backFromBattle;
    EXPECT_EQ(backFromBattle, 0);

    // The second battle: one attack, then the field with the DP result.
    int x = playerGridX;
    walkIntoBattle(x + 2);
    EXPECT_EQ(pCombatant[11], nullptr) << "the last battle's combatants stay";
    clickOn(10);
    ASSERT_TRUE(runUntil([&] { return inFieldLoop(); }, 6000)) << procNo << " " << procSubNo << log();
    EXPECT_EQ(commandLines(), "H|A\nG\nH|B\nH|B\nE\nH|A\n");
    EXPECT_EQ(count("RECV EO 0"), 2);
    EXPECT_EQ(battleResult.dpGained, 12);
    EXPECT_EQ(battleResult.dpTotal, 340);
    EXPECT_TRUE(runUntil([&] { return findOpenWindow(WINDOW_DP_RESULT) != nullptr; }, 300))
        << pendingResultKind << " " << backFromBattle;
}

TEST_F(BattleRoad, TheCountdownGivesTheDefaultCommandsAfterThirtySeconds)
{
    enterTown("battle_silent.script");
    walkIntoBattle(24);
    // Two commands this turn, no pet.
    EXPECT_EQ(turnFlags, 0);
    EXPECT_EQ(battlePetSlot, -1);
    EXPECT_EQ(commandState.countdownOn, 1);

    // Up to a second before the deadline, 30 s after the input began:
    // nothing sent yet.
    uint32_t deadline = commandState.commandDeadline;
    ASSERT_TRUE(runUntil([&] { return (int)(deadline - plat::getTickCount()) <= 1000; }, 3000));
    EXPECT_EQ(count("RECV B "), 0) << log();
    EXPECT_EQ(procSubNo, BATTLE_COMMAND_INPUT);

    // At 30 s: "N" for each of the two commands, and the wait for the
    // action text, which never comes.
    ASSERT_TRUE(runUntil([&] { return count("RECV B ") >= 2; }, 200)) << log();
    EXPECT_GE((int)(plat::getTickCount() - deadline), 0);
    EXPECT_EQ(commandLines(), "N\nN\n");
    EXPECT_EQ(commandState.countdownOn, 0);
    EXPECT_EQ(procSubNo, BATTLE_AWAIT_ACTION);
    for (int i = 0; i < 120; i++)
        gameFrame();
    EXPECT_EQ(procSubNo, BATTLE_AWAIT_ACTION);
    EXPECT_EQ(count("RECV B "), 2);
}

// The rebirth that runs out of time on the town map
// ends on the server too ("AC" with the player's cell and '>').
TEST_F(BattleRoad, TheRebirthThatRunsOutEndsOnTheServer)
{
    enterTown("battle_silent.script");
    rebirthOn = 1;
    playerStatus.rebirthTimeLeft = 0;
    runWindowSystem();
    EXPECT_EQ(rebirthOn, 0);
    std::string want = "RECV AC ";
    for (int v : {playerGridX, playerGridY, (int)'>'})
        want += encodeIntArg(v);
    ASSERT_TRUE(runUntil([&] { return count("RECV AC ") >= 1; }, 200)) << log();
    EXPECT_EQ(count(want + "\n"), 1) << want << log();
}

}   // namespace
