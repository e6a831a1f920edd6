/*
 * Walks the player across a test map frame by frame and checks what interrupts the walk: event
 * tiles, stop tiles and random encounters. A test marks cells or sets globals, starts a route with
 * walkTo, runs frames until a line goes out, and then calls the recv handlers directly in the
 * server's place. Requests carry a number that the answer must repeat, and wait flags hold the
 * walk until it comes. All this state is global, so loops over several cases must undo or
 * overwrite what the case before left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle.h"
#include "core/gameclock.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "game/process.h"
#include "graphics/displist.h"
#include "field/handlers.h"
#include "ui/winsys.h"
#include "walk_fixture.h"

namespace {

using namespace walkworld;

class StopsTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        procNo = PROC_FIELD;
        procSubNo = FIELD_LOOP;
        // At ten a GATE_DAY tile stops the player and a GATE_MORNING tile does not, as the table
        // further down shows. Tests that depend on the hour set their own.
        gameTime.hour = 10;
    }

    // Frames until something is sent (at most limit); the lines.
    std::vector<std::string> walkUntilSent(int limit)
    {
        // sent() hands over the lines and forgets them, so a frame's lines are returned whole or
        // lost. An empty result means the limit ran out.
        for (int i = 0; i < limit; i++) {
            frame();
            auto lines = sent();
            if (!lines.empty())
                return lines;
        }
        return {};
    }

    // Frames of walking until a request other than "W" goes out.
    std::vector<std::string> walkUntilRequest(int limit)
    {
        for (int i = 0; i < limit; i++) {
            frame();
            auto lines = sent();
            // rfind with position 0 tests only the start of the line. Frames with nothing but "W"
            // lines are used up here, but a "W" sent in the same frame as the request is returned
            // with it.
            for (auto& l : lines)
                if (l.rfind("W ", 0) != 0)
                    return lines;
        }
        return {};
    }
};

TEST_F(StopsTest, AnEventTileIsEnteredThenAskedAboutAndTheWalkWaits)
{
    // The goal lies three cells beyond the tile. The first batch "cc" covers 51 and 52 and so ends
    // exactly on the tile.
    setFlag(52, 50, GATE_ALWAYS_1);
    walkTo(55, 50);
    EXPECT_EQ(walkUntilSent(5), std::vector<std::string>{line("W", {50, 50}, "cc")});
    EXPECT_EQ(routeNum, 0);   // the rest of the route is dropped
    // The numbers are the tile's kind, the request number, the player's cell and -1, where a stop
    // tile's request has the walking direction.
    EXPECT_EQ(walkUntilRequest(40), std::vector<std::string>{line("EV", {3, 0, 52, 50, -1})});
    EXPECT_EQ(playerGridX, 52);
    EXPECT_EQ(eventWait, 1);
    EXPECT_EQ(walkState.walkBlocked, 1);
    // The number in use is kept apart from the counter, which already stands on the next one.
    EXPECT_EQ(eventSeqPending, 0);
    EXPECT_EQ(eventSeqNo, 1);
    // Sending the request is enough to switch to the map change and set the warp flags; no answer
    // has come yet.
    EXPECT_EQ(procSubNo, FIELD_MAP_CHANGE);
    EXPECT_EQ(warpByEvent, 1);
    EXPECT_EQ(warpAreaWait, 1);
    EXPECT_EQ(eventAnswerWait, 1);

    // Clicks and walking wait for the answer.
    procSubNo = FIELD_LOOP;
    walkTo(50, 50);
    frames(30);
    EXPECT_EQ(playerGridX, 52);
    EXPECT_TRUE(sent().empty());

    recvEV(0, 7, 0);   // another number: nothing
    EXPECT_EQ(eventWait, 1);
    // Flag 1 ends the wait for the answer but leaves warpAreaWait set. The walk block is not
    // lifted here but by the next walk update, once no wait is left.
    recvEV(0, 0, 1);
    EXPECT_EQ(eventWait, 0);
    EXPECT_EQ(eventAnswerWait, 0);
    EXPECT_EQ(warpAreaWait, 1);
    frame();
    EXPECT_EQ(walkState.walkBlocked, 0);

    // The next request takes the next number.
    placePlayer(51, 50);
    // Clears the route and any step left from the walk to (50, 50) above, which would otherwise
    // mix with the new one.
    restorePlayerGrid();
    walkTo(53, 50);
    auto lines = walkUntilRequest(40);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), line("EV", {3, 1, 52, 50, -1}));
    EXPECT_EQ(eventSeqPending, 1);
}

TEST_F(StopsTest, EventTilesByTheTimeOfDay)
{
    struct Case {
        uint16_t kind;
        int hour;
        bool stops;
    };
    // The hours probe both sides of the ranges: 17 still counts as day, and night holds at 22 as
    // well as at 2, across midnight.
    const Case cases[] = {
        {GATE_DAY, 20, false},     {GATE_DAY, 10, true},   {GATE_DAY, 17, true},  {GATE_MORNING, 5, true},
        {GATE_MORNING, 10, false}, {GATE_NIGHT, 22, true}, {GATE_NIGHT, 2, true}, {GATE_NIGHT, 12, false},
        {GATE_ALWAYS_5, 12, true}, {4, 12, false},
    };
    for (const Case& c : cases) {
        flags.assign(MAP_W * MAP_H, RECEIVED);
        placePlayer(50, 50);
        gameTime.hour = c.hour;
        setFlag(51, 50, c.kind);
        walkTo(53, 50);
        // An event tile cuts the batch after itself.
        EXPECT_EQ(walkUntilSent(2), std::vector<std::string>{line("W", {50, 50}, c.stops ? "c" : "cc")})
            << c.kind << " at " << c.hour;
        auto lines = walkUntilRequest(60);
        if (c.stops) {
            // The counter has moved past the number just sent, hence the minus one. It runs on
            // from case to case, so no fixed number would fit.
            EXPECT_EQ(lines, std::vector<std::string>{line("EV", {c.kind, eventSeqNo - 1, 51, 50, -1})})
                << c.kind << " at " << c.hour;
        } else {
            // Two cells take 32 frames at speed 100, so 60 frames are enough to arrive and show
            // that no request followed.
            EXPECT_TRUE(lines.empty()) << c.kind << " at " << c.hour;
            EXPECT_EQ(playerGridX, 53) << c.kind << " at " << c.hour;
        }
        // No answer is delivered in this loop. The wait, the block and the changed sub-step are
        // undone by hand, or the next case could not walk.
        eventWait = 0;
        walkState.walkBlocked = 0;
        procSubNo = FIELD_LOOP;
    }
}

TEST_F(StopsTest, AStopTileIsNeverEntered)
{
    setFlag(52, 50, FLAG_STOP);
    walkTo(55, 50);
    auto lines = walkUntilRequest(60);
    // The request names the cell the player halted on, 51, not the stop tile at 52. The last
    // number, 2, is the direction east towards the tile.
    EXPECT_EQ(lines, std::vector<std::string>{line("EV", {2, 0, 51, 50, 2})});
    EXPECT_EQ(playerGridX, 51);
    EXPECT_EQ(eventWait2, 1);
    EXPECT_EQ(event2SeqPending, 0);
    EXPECT_EQ(procSubNo, FIELD_LOOP);   // no warp

    // Only a flag of 0 for that number lets the player go on.
    recvEV(0, 0, 1);
    EXPECT_EQ(eventWait2, 1);
    recvEV(0, 0, 0);
    EXPECT_EQ(eventWait2, 0);

    // Right in front: sent the next frame without a step.
    placePlayer(51, 50);
    walkTo(55, 50);
    frame();
    EXPECT_TRUE(sent().empty());
    EXPECT_FLOAT_EQ(playerMapX, 51 * 64);
    frame();
    EXPECT_EQ(sent(), std::vector<std::string>{line("EV", {2, 1, 51, 50, 2})});
}

TEST_F(StopsTest, EncountersFollowTheChance)
{
    struct Case {
        int start, max;
        bool encounters;
    };
    // Chances of 0 and 100 make the outcome certain whatever the random table holds. Eight cells
    // take 128 frames, inside the limit of 200.
    const Case cases[] = {{0, 0, false}, {100, 100, true}};
    for (const Case& c : cases) {
        placePlayer(50, 50);
        recvEP(0, c.start, c.max);
        walkTo(58, 50);
        auto lines = walkUntilRequest(200);
        if (c.encounters) {
            // Rolled for the first step: one cell, then "EN".
            EXPECT_EQ(lines, std::vector<std::string>{line("EN", {51, 50})});
            EXPECT_EQ(encountWait, 1);
            EXPECT_EQ(walkState.walkBlocked, 1);
            recvEN(0, 0, 0);
            EXPECT_EQ(encountWait, 0);
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(playerGridX, 58);
        }
    }
}

TEST_F(StopsTest, TheChanceRisesAfterSixRolls)
{
    // Every roll draws 99: no rate below 100 hits.
    std::fill(randomTbl, randomTbl + 100, 99);
    randomTbl[100] = 0;
    encountRate = encountRateBase = 0;
    encountRateMax = 5;
    // Six rolls leave the rate alone, then each miss adds one: the 7th gives 1, the 11th gives 5,
    // and there the maximum holds it.
    const int rateAfter[] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5};
    for (int roll = 0; roll < (int)std::size(rateAfter); roll++) {
        EXPECT_EQ(checkEncount(), 0) << roll;
        EXPECT_EQ(encountRate, rateAfter[roll]) << roll;
    }
    resetEncounterChance();
    EXPECT_EQ(encountRate, 0);
    resetEncounterSteps();
    EXPECT_EQ(encountSteps, 0);
}

TEST_F(StopsTest, PartyMembersNeverRoll)
{
    partyFlag = 1;
    playerStatus.nameFlags = 0;
    // A rate of 100 would surely hit, so a result of 0 with no step counted shows that the member
    // did not roll at all. The leader hits with the same rate.
    encountRate = 100;
    EXPECT_EQ(checkEncount(), 0);
    EXPECT_EQ(encountSteps, 0);
    playerStatus.nameFlags = STATUS_PARTY_LEADER;
    EXPECT_EQ(checkEncount(), 1);
}

TEST_F(StopsTest, EventAnswers)
{
    struct Case {
        const char* name;
        int seq, flag;
        int eventWaitAfter, eventWait2After, warpAreaWaitAfter, reloaded;
    };
    // Number 4 is the event tile's request and 5 the stop tile's. Flag 0 on an event tile also
    // ends the warp wait and forces a reload, while a stop tile is released by flag 0 alone.
    const Case cases[] = {
        {"event tile, flag 0", 4, 0, 0, 1, 0, 1}, {"event tile, flag 1", 4, 1, 0, 1, 1, 0},
        {"stop tile, flag 0", 5, 0, 1, 0, 1, 0},  {"stop tile, flag 1", 5, 1, 1, 1, 1, 0},
        {"other number", 6, 0, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        eventSeqPending = 4;
        event2SeqPending = 5;
        eventWait = eventWait2 = 1;
        warpAreaWait = eventAnswerWait = 1;
        // Any value but -1 will do: the handler writes -1 to make the view count as out of date,
        // and the last check looks for that.
        lastDrawnCellX = 50;
        recvEV(0, c.seq, c.flag);
        EXPECT_EQ(eventWait, c.eventWaitAfter) << c.name;
        EXPECT_EQ(eventAnswerWait, c.eventWaitAfter) << c.name;
        EXPECT_EQ(eventWait2, c.eventWait2After) << c.name;
        EXPECT_EQ(warpAreaWait, c.warpAreaWaitAfter) << c.name;
        EXPECT_EQ(lastDrawnCellX == -1, c.reloaded == 1) << c.name;
    }
    // No request out: -1 from the server matches nothing.
    resetField();
    eventWait = 1;
    warpAreaWait = 1;
    recvEV(0, -1, 0);
    EXPECT_EQ(eventWait, 1);
    EXPECT_EQ(warpAreaWait, 1);
    // While logging out nothing is taken.
    eventSeqPending = 3;
    loggingOut = 1;
    recvEV(0, 3, 0);
    EXPECT_EQ(eventWait, 1);
}

TEST_F(StopsTest, EncounterAnswers)
{
    struct Case {
        int kind;
        int encountWaitAfter, battleStartAfter;
    };
    // Kinds 1 and 6 start a battle and keep encountWait set; 0, a negative kind and 7 just release
    // the player.
    const Case cases[] = {{0, 0, 0}, {-3, 0, 0}, {1, 1, 1}, {6, 1, 1}, {7, 0, 0}};
    for (const Case& c : cases) {
        encountWait = 1;
        battleStart = 0;
        recvEN(0, c.kind, 77);
        EXPECT_EQ(encountWait, c.encountWaitAfter) << c.kind;
        EXPECT_EQ(battleStart, c.battleStartAfter) << c.kind;
        if (c.battleStartAfter) {
            EXPECT_EQ(battleFieldGraphic, 77);
        }
    }
    EXPECT_TRUE(sent().empty());
}

TEST_F(StopsTest, AReturnToTownTakesThePlaceOfTheBattle)
{
    returnTownFlag = 1;
    encountWait = eventWait2 = 1;
    encountRateBase = 4;
    encountRate = 9;
    walkTo(55, 50);
    frames(3);
    recvEN(0, 2, 77);
    EXPECT_EQ(battleStart, 0);
    EXPECT_EQ(sent(), std::vector<std::string>{line("EO", {0})});
    EXPECT_EQ(procNo, PROC_FIELD);
    EXPECT_EQ(procSubNo, FIELD_BACK_FROM_BATTLE);
    EXPECT_EQ(encountWait, 0);
    EXPECT_EQ(eventWait2, 0);
    // The rate falls back from 9 to its base of 4, not to zero.
    EXPECT_EQ(encountRate, 4);
    EXPECT_EQ(inBattle, 0);
    EXPECT_FLOAT_EQ(stepVX, 0);   // snapped onto its cell
    EXPECT_EQ(walkState.walkStepNum, 0);
}

TEST_F(StopsTest, EncounterChanceFromTheServer)
{
    struct Case {
        int start, max;
        bool taken;
    };
    // Both values must lie in 0 to 100 before either is stored: with {5, 101} the start is valid,
    // yet all three globals keep their 42.
    const Case cases[] = {{3, 20, true},  {0, 0, true},    {100, 100, true},
                          {-1, 5, false}, {5, 101, false}, {70000, 5, false}};
    for (const Case& c : cases) {
        encountRate = encountRateBase = encountRateMax = 42;
        recvEP(0, c.start, c.max);
        EXPECT_EQ(encountRate, c.taken ? c.start : 42) << c.start;
        EXPECT_EQ(encountRateBase, c.taken ? c.start : 42) << c.start;
        EXPECT_EQ(encountRateMax, c.taken ? c.max : 42) << c.start;
    }
}

TEST_F(StopsTest, TheFieldResetForgetsTheRequests)
{
    eventSeqPending = 3;
    event2SeqPending = 4;
    encountRate = 9;
    encountSteps = 5;
    cursorState.holdWalk = 1;
    walkState.walkBlocked = 1;
    pendingFaceDir = 3;
    routeNum = 2;
    walkState.walkStepNum = 1;
    routeWanted = 1;
    cursorState.mapHoldMs = 9;
    resetField();
    // Cleared means -1 here and for pendingFaceDir, since 0 is a real request number and a real
    // direction.
    EXPECT_EQ(eventSeqPending, -1);
    EXPECT_EQ(event2SeqPending, -1);
    EXPECT_EQ(encountRate, 0);
    EXPECT_EQ(encountSteps, 0);
    EXPECT_EQ(cursorState.holdWalk, 0);
    EXPECT_EQ(walkState.walkBlocked, 0);
    EXPECT_EQ(pendingFaceDir, -1);
    EXPECT_EQ(routeNum, 0);
    EXPECT_EQ(walkState.walkStepNum, 0);
    EXPECT_EQ(routeWanted, 0);
    EXPECT_EQ(cursorState.mapHoldMs, 0u);
}

}   // namespace
