// The demo world of ./run without a window: the town meets no battle, its
// gate leads to the fields where steps meet the battles of battle.script in
// turn, and the fields' gate leads back to the town.
#include <algorithm>
#include <string>

#include "battle/command.h"
#include "battle/commandmenu.h"
#include "battle/process.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "field/field.h"
#include "field/pass.h"
#include "field/player.h"
#include "game/process.h"
#include "game/startup.h"
#include "ui/winmgr.h"

#include "field_world.h"
#include "../battle/hit_cues.h"

namespace {

class DemoFields : public FieldWorld {
protected:
    void beforeFrame() override { giveStrikeHitCues(); }

    bool inFieldLoop() const { return procNo == PROC_FIELD && procSubNo == FIELD_LOOP; }

    void walkTo(int x, int y)
    {
        routeGoalX = x;
        routeGoalY = y;
        routeWanted = 1;
    }

    // Guards every turn until the battle is over and the field is back.
    bool guardToTheEnd()
    {
        for (int i = 0; i < 20000 && procNo == PROC_BATTLE; i++) {
            if (procSubNo == BATTLE_COMMAND_INPUT && commandState.battleInputState == INPUT_CHAR_COMMAND &&
                battleMenuWindow.battleMenuSlide == SLIDE_SHOWN)
                onBattleGuard(MC_GUARD, MF_LEFT_DOWN);
            gameFrame();
        }
        return runUntil([&] { return inFieldLoop(); });
    }

    // Walks towards a cell until done(), fighting the battles on the way.
    template <class Done> bool walkFighting(int x, int y, Done done)
    {
        for (int tries = 0; tries < 12 && !done(); tries++) {
            walkTo(x, y);
            runUntil([&] { return done() || procNo == PROC_BATTLE; }, 600);
            if (procNo == PROC_BATTLE && !guardToTheEnd())
                return false;
        }
        return done();
    }
};

TEST_F(DemoFields, TheGateLeadsToTheBattlesAndBack)
{
    // Every roll of the table is 0: a step meets a battle wherever the
    // encounter chance is above 0.
    std::fill(randomTbl, randomTbl + 101, 0);
    listDemoCharacters("demo.script");
    setProc(PROC_ENTRY_RESET);
    ASSERT_TRUE(runUntil([&] { return inFieldLoop(); })) << log();
    EXPECT_EQ(mapNo, 1);
    EXPECT_EQ(encountRate, 0);

    // Four steps to the gate on (12, 16): no battle in the town.
    walkTo(12, 16);
    ASSERT_TRUE(runUntil([&] { return mapNo == 2 && inFieldLoop(); })) << playerGridX << " " << playerGridY << log();
    EXPECT_EQ(count("RECV EN "), 0) << log();
    EXPECT_EQ(count("SEND CC 0 2 40 30 20 15 "), 1) << log();
    EXPECT_EQ(encountRate, 15);

    // The first step meets the five turns of the first battle, the next one
    // the one turn of the second, then the first again.
    const int turns[] = {5, 1, 5};
    int commands = 0;
    for (int b = 0; b < 3; b++) {
        SCOPED_TRACE(b);
        walkTo(playerGridX + 3, 15);
        ASSERT_TRUE(runUntil([&] { return procNo == PROC_BATTLE; })) << log();
        ASSERT_TRUE(guardToTheEnd()) << procNo << " " << procSubNo << log();
        commands += turns[b];
        EXPECT_EQ(count("RECV B G \n"), commands) << log();
        EXPECT_EQ(count("RECV EO 0"), b + 1) << log();
        EXPECT_EQ(mapNo, 2);
    }

    // The gate on (20, 17) leads back; the town's chance is 0 again.
    ASSERT_TRUE(walkFighting(20, 17, [&] { return mapNo == 1 && inFieldLoop(); })) << log();
    EXPECT_EQ(playerGridX, 12);
    EXPECT_EQ(playerGridY, 15);
    EXPECT_EQ(encountRate, 0);
    int encounters = count("RECV EN ");
    walkTo(16, 15);
    ASSERT_TRUE(runUntil([&] { return playerGridX == 16; })) << log();
    EXPECT_EQ(count("RECV EN "), encounters);
}

}   // namespace
