#include <gtest/gtest.h>

#include <array>

#include "walk_fixture.h"

namespace {

using namespace walkworld;

class WalkFieldTest : public WalkTest {
protected:
    // Frames until the player stands on (x, y) at rest, at most limit; the
    // number of frames run.
    int framesUntilAt(int x, int y, int limit)
    {
        for (int i = 1; i <= limit; i++) {
            frame();
            if (playerGridX == x && playerGridY == y && stepVX == 0 && stepVY == 0)
                return i;
        }
        return -1;
    }
};

TEST_F(WalkFieldTest, ACellTakesSixteenFramesAtSpeedHundredAndBatchesReportTheirLetters)
{
    struct Case {
        int speed, framesPerCell;
    };
    const Case cases[] = {{100, 16}, {200, 8}, {50, 32}, {0, 16}};   // 0: not sent yet, 100
    for (const Case& c : cases) {
        placePlayer(50, 50);
        playerStatus.speedPercent = c.speed;
        walkTo(53, 50);
        std::vector<int> arrivals, sentAt;
        std::vector<std::string> lines;
        for (int f = 1; f <= 4 * c.framesPerCell; f++) {
            int x = playerGridX;
            frame();
            if (playerGridX != x)
                arrivals.push_back(f);
            for (auto& l : sent()) {
                sentAt.push_back(f);
                lines.push_back(l);
            }
            if (f == 1) {
                EXPECT_EQ(pPlayerChara->dir, 2);
                EXPECT_EQ(walkState.playerWalkDir, 2);
                EXPECT_EQ(pPlayerChara->action, ACTION_WALK);
                EXPECT_EQ(isPlayerMoving(), 1);
            }
        }
        const int n = c.framesPerCell;
        EXPECT_EQ(arrivals, (std::vector<int>{n, 2 * n, 3 * n})) << c.speed;
        EXPECT_EQ(sentAt, (std::vector<int>{1, 2 * n + 1})) << c.speed;
        EXPECT_EQ(lines, (std::vector<std::string>{line("W", {50, 50}, "cc"), line("W", {52, 50}, "c")})) << c.speed;
        EXPECT_FLOAT_EQ(playerMapX, 53 * 64);
        EXPECT_EQ(cameraX, playerMapX);
        EXPECT_EQ(posSum, 103);
        EXPECT_EQ(pPlayerChara->action, ACTION_STAND);
        EXPECT_EQ(isPlayerMoving(), 0);
        EXPECT_EQ(walkState.playerWalkDir, -1);
        // The task shows where the walk put the player.
        EXPECT_FLOAT_EQ(pPlayerChara->mx, playerMapX);
        EXPECT_EQ(pPlayerChara->gx, 53);
    }
}

TEST_F(WalkFieldTest, WaitsHoldTheWalk)
{
    struct Case {
        const char* name;
        int32_t* wait32;
        int16_t* wait16;
        bool finishesTheCell;
    };
    const Case cases[] = {
        {"mapWait", &mapWait, nullptr, false},
        {"eventWait", nullptr, &eventWait, true},
        {"eventWait2", nullptr, &eventWait2, true},
        {"encountWait", nullptr, &encountWait, true},
    };
    for (const Case& c : cases) {
        placePlayer(50, 50);
        auto set = [&](int v) {
            if (c.wait32)
                *c.wait32 = v;
            else
                *c.wait16 = (int16_t)v;
        };
        // Set before the walk: nothing moves, nothing is sent.
        set(1);
        walkTo(55, 50);
        frames(20);
        EXPECT_FLOAT_EQ(playerMapX, 50 * 64) << c.name;
        EXPECT_TRUE(sent().empty()) << c.name;
        set(0);
        frames(5);
        EXPECT_EQ(sent(), std::vector<std::string>{line("W", {50, 50}, "cc")}) << c.name;
        float at = playerMapX;
        EXPECT_GT(at, 50 * 64) << c.name;
        // Set during a step: the strips freeze it; the others let it end.
        set(1);
        frames(40);
        if (c.finishesTheCell) {
            EXPECT_FLOAT_EQ(playerMapX, 51 * 64) << c.name;
            EXPECT_EQ(playerGridX, 51) << c.name;
        } else {
            EXPECT_FLOAT_EQ(playerMapX, at) << c.name;
        }
        set(0);
        frames(80);
        EXPECT_EQ(playerGridX, 55) << c.name;
        sent();
    }
}

TEST_F(WalkFieldTest, WalkBlockLastsUntilNoWaitIsSet)
{
    walkState.walkBlocked = 1;
    eventWait2 = 1;
    updateFieldWalk();
    EXPECT_EQ(walkState.walkBlocked, 1);
    eventWait2 = 0;
    updateFieldWalk();
    EXPECT_EQ(walkState.walkBlocked, 0);
}

TEST_F(WalkFieldTest, ACarriedPlayerDoesNotWalk)
{
    playerStatus.stateFlags = STATUS_CARRIED;
    walkTo(53, 50);
    frames(20);
    EXPECT_EQ(playerGridX, 50);
    EXPECT_EQ(routeWanted, 1);
    EXPECT_TRUE(sent().empty());
}

TEST_F(WalkFieldTest, TheRouteEndsFacingAGoalItCouldNotReach)
{
    setTile(51, 51, WALL);
    setTile(50, 51, WALL);
    walkTo(51, 51);
    EXPECT_EQ(framesUntilAt(51, 50, 40), 16);
    EXPECT_EQ(sent(), std::vector<std::string>{line("W", {50, 50}, "c")});
    frame();
    EXPECT_EQ(sent(), std::vector<std::string>{line("W", {51, 50}, "E")});
    EXPECT_EQ(pPlayerChara->dir, 4);
    EXPECT_EQ(playerStatus.direction, 4);
    EXPECT_EQ(pendingFaceDir, -1);
}

TEST_F(WalkFieldTest, TurnsAreSentAtMostEveryHalfSecond)
{
    setPlayerDir(0);
    turnPlayer(2);
    EXPECT_EQ(sent(), std::vector<std::string>{line("W", {50, 50}, "C")});
    host->advance(300);
    turnPlayer(4);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(pPlayerChara->dir, 2);
    host->advance(201);
    turnPlayer(4);
    EXPECT_EQ(sent(), std::vector<std::string>{line("W", {50, 50}, "E")});
    // No turn to the direction in force, off the table, while blocked or
    // without a task.
    host->advance(1000);
    turnPlayer(4);
    turnPlayer(8);
    turnPlayer(-1);
    walkState.walkBlocked = 1;
    turnPlayer(6);
    walkState.walkBlocked = 0;
    deletePlayerChara();
    turnPlayer(6);
    EXPECT_TRUE(sent().empty());
}

TEST_F(WalkFieldTest, TheRideEndsOnTheCellWhereItsStepsRunOut)
{
    playerStatus.speedSteps = 3;
    walkTo(55, 50);
    EXPECT_GT(framesUntilAt(52, 50, 60), 0);
    EXPECT_EQ(charaSpecialMotion(pPlayerChara), MOTION_NONE);
    for (int i = 0; i < 16 && playerGridX != 53; i++)
        frame();
    // The task starts its dismount and "AC" 70 carries the cell.
    EXPECT_EQ(charaSpecialMotion(pPlayerChara), MOTION_DISMOUNT);
    EXPECT_EQ(charaWork(pPlayerChara)->motionCount, 0);
    EXPECT_EQ(playerStatus.speedSteps, 0);
    std::vector<std::string> lines = sent();
    EXPECT_EQ(lines.back(), line("AC", {53, 50, 70}));
    frames(40);
    for (const std::string& l : sent())
        EXPECT_EQ(l.rfind("AC ", 0), std::string::npos) << l;
}

TEST_F(WalkFieldTest, RestoringThePlayerSnapsItOntoItsTargetAndStopsAll)
{
    walkTo(55, 50);
    frames(5);
    ASSERT_GT(routeNum + walkState.walkStepNum, 0);
    cursorState.mapHoldMs = 700;
    cursorState.mapPressTime = 5;
    restorePlayerGrid();
    EXPECT_EQ(playerGridX, 51);
    EXPECT_FLOAT_EQ(playerMapX, 51 * 64);
    EXPECT_FLOAT_EQ(stepVX, 0);
    EXPECT_EQ(routeNum, 0);
    EXPECT_EQ(walkState.walkStepNum, 0);
    EXPECT_EQ(routeWanted, 0);
    EXPECT_EQ(cursorState.mapHoldMs, 0u);
    EXPECT_EQ(cursorState.mapPressTime, 0u);
    EXPECT_EQ(viewX1, 51 - VIEW_LEFT);
}

TEST_F(WalkFieldTest, FallingWeatherShiftsWithThePlayersStep)
{
    // Direction 3 (south-east): two pixels further left a frame; standing:
    // no shift.
    PARTICLE* p = takeParticle();
    p->kind = PARTICLE_STREAK;
    p->x = 300;
    p->y = 100;
    updateParticles();
    EXPECT_EQ(p->x, 300);
    walkTo(51, 51);
    frame();
    ASSERT_EQ(walkState.playerWalkDir, 3);
    updateParticles();
    EXPECT_EQ(p->x, 298);
    EXPECT_EQ(p->y, 100);
}

class PartyWalkTest : public WalkFieldTest {
protected:
    std::array<ACTION*, 4> others{};

    // Slots 0-3 hold members with tasks standing in a row west of (50, 50);
    // mine is the player's slot.
    void makeParty(int mine, bool lead)
    {
        partyFlag = 1;
        playerStatus.nameFlags = lead ? STATUS_PARTY_LEADER : 0;
        for (int s = 0; s < 4; s++) {
            if (others[s])
                deleteCharaTask(others[s]);
            others[s] = nullptr;
            partyTable[s].used = 1;
            if (s == mine) {
                partyTable[s].task = pPlayerChara;
            } else {
                others[s] = walkworld::standingChara(50 - s, 50);
                partyTable[s].task = others[s];
            }
        }
    }

    // Places a member's task on the cell, its queue empty.
    static void stand(ACTION* t, int x, int y)
    {
        clearCharaSteps(t);
        placeChara(t, x, y);
    }
};

TEST_F(PartyWalkTest, TheLeaderPassesItsCellsDownTheChain)
{
    makeParty(0, true);
    walkTo(53, 50);
    frame();
    EXPECT_EQ(sent(), std::vector<std::string>{line("W", {50, 50}, "cc")});
    // The first follower was given the cell the leader left and walks to it.
    EXPECT_EQ(others[1]->destGx, 50);
    EXPECT_EQ(others[1]->stepCnt, 0);
    EXPECT_EQ(others[1]->action, ACTION_WALK);
    // Its own cell went to the one behind it.
    EXPECT_EQ(others[2]->destGx, 49);
    frames(15);
    EXPECT_EQ(playerGridX, 51);
    EXPECT_FLOAT_EQ(others[1]->mx, 50 * 64);
    frame();
    EXPECT_EQ(others[1]->destGx, 51);
    EXPECT_EQ(others[2]->destGx, 50);
    EXPECT_EQ(others[3]->destGx, 49);
}

TEST_F(PartyWalkTest, AMemberReplaysTheLeadersStepsFasterTheFurtherBehind)
{
    struct Case {
        int queued;
        float factor;
    };
    const Case cases[] = {{1, 1.0f}, {2, 1.2f}, {3, 1.2f}, {4, 1.6f}, {5, 1.6f}, {6, 2.0f}, {9, 2.0f}};
    for (const Case& c : cases) {
        // The head on (50, 50), the player behind it on (49, 50).
        placePlayer(49, 50);
        makeParty(1, false);
        for (int i = 0; i < c.queued; i++)
            pushCharaStep(others[0], 51 + i, 50);
        walkTo(40, 40);   // a member chooses no route
        frame();
        EXPECT_FLOAT_EQ(partySpeedFactor, c.factor) << c.queued;
        EXPECT_EQ(others[0]->destGx, 51) << c.queued;
        // The head moves at its own speed times the chain's factor.
        EXPECT_FLOAT_EQ(others[0]->mx, 50 * 64 + 4 * c.factor) << c.queued;
        // The cell the head left is the player's step, and the player's
        // cell goes to the one behind.
        EXPECT_EQ(walkTargetX, 50) << c.queued;
        EXPECT_EQ(pPlayerChara->stepCnt, 0) << c.queued;
        EXPECT_EQ(others[2]->destGx, 49) << c.queued;
        EXPECT_FLOAT_EQ(playerMapX, 49 * 64 + 4 * c.factor) << c.queued;
        EXPECT_TRUE(sent().empty()) << c.queued;
        for (int s = 0; s < 4; s++)
            partyTable[s] = {};
    }
}

TEST_F(PartyWalkTest, AGapInAStandingChainIsClosed)
{
    // Slot 0 leads at (50, 50); slot 1 stood on (49, 50) and left; slots 2
    // and 3 stand on (48, 50) and (47, 50).
    makeParty(0, true);
    partyTable[1] = {};
    followPartyLeader(2, 49, 50);
    EXPECT_EQ(others[2]->stepCnt, 1);
    EXPECT_EQ(others[2]->stepX[0], 49);
    EXPECT_EQ(others[3]->stepCnt, 1);
    EXPECT_EQ(others[3]->stepX[0], 48);

    // Already next to the one in front: nothing.
    stand(others[3], 47, 50);
    stand(others[2], 49, 51);
    followPartyLeader(2, 49, 50);
    EXPECT_EQ(others[2]->stepCnt, 0);
    EXPECT_EQ(others[3]->stepCnt, 0);

    // A walking leader, a slot outside the table or no cell: nothing.
    stand(others[2], 48, 50);
    const int bad[][3] = {{-1, 49, 50}, {5, 49, 50}, {2, -1, -1}};
    for (auto& b : bad)
        followPartyLeader(b[0], b[1], b[2]);
    pushCharaStep(pPlayerChara, 51, 50);
    followPartyLeader(2, 49, 50);
    EXPECT_EQ(others[2]->stepCnt, 0);
    EXPECT_EQ(others[3]->stepCnt, 0);
}

}   // namespace
