/*
 * Checks how battle figures turn, walk, wait and are ordered for drawing. Most tests place a
 * figure, queue movement codes with their arguments and step runCombatant until the state changes,
 * then compare position, direction and state with what the code should reach. Others call the
 * helpers for direction, turning, the hit mark, seeding and depth order directly. Loops that wait
 * for a state carry a step limit, so a code that does not end fails a check and cannot hang the
 * run.
 */
#include <cmath>
#include <cstring>

#include "combatant_fixture.h"
#include "core/mathutil.h"
#include "field/map.h"

namespace {

using CombatantMove = CombatantTest;

TEST_F(CombatantMove, DirectionSectorsAreUneven)
{
    // The sectors of directions 3 and 7 are 30 degrees wide, those of 1 and 5 are 60 and the rest
    // 45. A border belongs to the sector that begins there: 14.9 is still 3 and 15.0 is 4. The
    // last two angles lie outside the circle and count as 270 and 90.
    const std::pair<float, int> cases[] = {
        {0.0f, 3},   {14.9f, 3},  {15.0f, 4},  {59.9f, 4},  {60.0f, 5},  {119.9f, 5},
        {120.0f, 6}, {165.0f, 7}, {194.9f, 7}, {195.0f, 0}, {240.0f, 1}, {299.9f, 1},
        {300.0f, 2}, {344.9f, 2}, {345.0f, 3}, {359.9f, 3}, {-90.0f, 1}, {450.0f, 5},
    };
    ACTION* t = place(0);
    for (auto [angle, dir] : cases) {
        angleOf(t) = angle;
        // -1 is no direction, so an angle that matched no sector would show up in the check.
        t->dir = -1;
        updateDirection(t);
        EXPECT_EQ(t->dir, dir) << angle;
    }
    // One step of 360 only: far outside the circle the direction stays.
    angleOf(t) = 800.0f;
    // 800 - 360 is 440, still outside the circle, so no sector matches and the 6 set here is kept.
    t->dir = 6;
    updateDirection(t);
    EXPECT_EQ(t->dir, 6);
}

TEST_F(CombatantMove, LimitedTurnTakesTheShortWay)
{
    ACTION* t = place(0);
    posX(t) = 0;
    posY(t) = 0;
    const float tx = 100.0f * getCos(10.0f), ty = 100.0f * getSin(10.0f);
    angleOf(t) = 350.0f;
    // The target lies at 10 degrees, 20 ahead of 350 across zero, so the short way is upward and
    // the limit allows half of it. With 0 as the fourth argument the angle stays at 360; with 1 it
    // comes out as 0.
    turnToPoint(t, tx, ty, 0, 10);
    EXPECT_FLOAT_EQ(angleOf(t), 360.0f);
    angleOf(t) = 350.0f;
    turnToPoint(t, tx, ty, 1, 10);
    EXPECT_FLOAT_EQ(angleOf(t), 0.0f);
    EXPECT_EQ(t->dir, 3);
    // A remaining difference below the limit lands on the target angle.
    angleOf(t) = 5.0f;
    // From 5 to 10 is less than the limit of 10, so the turn must stop at the target and not run
    // on to 15.
    turnToPoint(t, tx, ty, 0, 10);
    EXPECT_NEAR(angleOf(t), getAngle(tx, ty), 1e-4);
    // Without a limit the angle is set at once.
    angleOf(t) = 123.0f;
    turnToPoint(t, 0.0f, 50.0f, 0, 0);
    EXPECT_FLOAT_EQ(angleOf(t), 90.0f);
}

TEST_F(CombatantMove, FaceFrontLooksAtTheOtherSide)
{
    for (int p = 0; p < BATTLE_POSITIONS; p++) {
        ACTION* t = createCombatant(p);
        faceFront(t);
        // Positions 0 to 9 and the extra place 20 make up one side, and the remaining positions
        // the other, which looks the opposite way.
        bool lower = p < 10 || p == 20;
        EXPECT_NEAR(angleOf(t), lower ? 225.0f : 45.0f, 0.5f) << p;
        EXPECT_EQ(t->dir, lower ? 0 : 4) << p;
    }
}

TEST_F(CombatantMove, WalkInReachesHomeAndIdlesPlaced)
{
    for (int p : {0, 9, 14, 20, 21}) {
        SCOPED_TRACE(p);
        // Passing false leaves the figure where createCombatant put it, so it still has a way to
        // walk.
        ACTION* t = place(p, false);
        COMBATANT* c = combatantOf(t);
        pushActionCode(nullptr, t, CODE_WALK_IN);
        pushActionCode(nullptr, t, CODE_WAIT_21);   // not played: code 2 ends in idle
        startActionCodes(t);
        runCombatant(t);
        EXPECT_EQ(t->action, MOTION_WALK);
        EXPECT_EQ(t->dir, p < 10 || p == 20 ? 0 : 4);   // walking toward the field
        int n = 0;
        while (t->state == CODE_WALK_IN && n++ < 500)
            runCombatant(t);
        EXPECT_EQ(t->state, CODE_IDLE);
        EXPECT_EQ(posX(t), (float)c->homeX);
        EXPECT_EQ(posY(t), (float)c->homeY);
        EXPECT_TRUE(c->statusFlags & CST_PLACED);
        // The extra frames show that idle lasts and that the wait queued behind the walk is not
        // picked up later.
        frames(t, 30);
        EXPECT_EQ(t->state, CODE_IDLE);
        runCombatant(t);
        EXPECT_EQ(t->x, c->homeX);
    }
}

TEST_F(CombatantMove, ReturnHomeThenFaceTheField)
{
    struct Case {
        int position;
        float dx, dy;
        int dirHome;   // direction while walking back
    };
    // Each row moves the figure off its home by dx and dy, and the direction is that of the way
    // back. Moved by -120 in x, it walks at angle 0, which is direction 3.
    const Case cases[] = {
        {2, -120, 0, 3}, {2, 0, -100, 5}, {12, 90, 0, 7}, {12, 0, 80, 1}, {7, 60, 60, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.position);
        ACTION* t = place(k.position);
        COMBATANT* c = combatantOf(t);
        posX(t) += k.dx;
        posY(t) += k.dy;
        pushActionCode(nullptr, t, CODE_RETURN_HOME);
        pushActionCode(nullptr, t, CODE_FACE_FRONT);
        startActionCodes(t);
        runCombatant(t);
        EXPECT_EQ(t->dir, k.dirHome);
        EXPECT_EQ(t->action, MOTION_WALK);
        ASSERT_GT(runUntilIdle(t), 0);
        EXPECT_EQ(posX(t), (float)c->homeX);
        EXPECT_EQ(posY(t), (float)c->homeY);
        EXPECT_EQ(t->dir, k.position < 10 ? 0 : 4);
        resetCombatantQueues(k.position);
    }
}

TEST_F(CombatantMove, FallenFigureWithoutStayBitsFallsInsteadOfWalking)
{
    ACTION* t = place(4);
    combatantOf(t)->statusFlags |= CST_FALLEN;
    // Off its home by 30, the figure would have a way to walk, so the fall in the first frame is
    // due to CST_FALLEN and not to an empty path.
    posX(t) += 30;
    pushActionCode(nullptr, t, CODE_RETURN_HOME);
    startActionCodes(t);
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_FALL);
}

TEST_F(CombatantMove, WalkToTargetStopsShortAndRunStopsClose)
{
    // The second number is the distance below which the code stops. One step may carry the figure
    // past it, so the walk may end anywhere from 61 up to just under 70.
    const std::pair<int, int> cases[] = {{CODE_WALK_TO_TARGET, 70}, {CODE_RUN_TO_TARGET, 8}};
    for (auto [code, stop] : cases) {
        SCOPED_TRACE(code);
        endAction();
        // Both cases use positions 3 and 13, so the scene is rebuilt and the second run does not
        // start from the first one's end.
        resetAllState();
        initAction();
        ACTION* a = place(3);
        ACTION* b = place(13);
        pushActionCode(nullptr, a, code);
        pushActionArgs(a, 13, 0, 0);
        startActionCodes(a);
        int n = 0;
        while (a->state == code && n++ < 500)
            runCombatant(a);
        EXPECT_LT(distanceToTask(a, b), stop);
        EXPECT_GE(distanceToTask(a, b), stop - 9);
        EXPECT_EQ(a->state, CODE_FALL_IDLE);
    }
}

TEST_F(CombatantMove, EmptyQueuePlays220OnceThenIdles)
{
    ACTION* t = place(5);
    COMBATANT* c = combatantOf(t);
    startActionCodes(t);   // codes[0] is 0 after a reset
    // Stepping past an empty queue gives CODE_FALL_IDLE first; the next frame turns that into
    // CODE_IDLE.
    nextActionCode(t);
    EXPECT_EQ(t->state, CODE_FALL_IDLE);
    // Set by hand to show that the frame which enters idle also clears busy.
    c->busy = 1;
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_IDLE);
    EXPECT_EQ(c->busy, 0);
}

TEST_F(CombatantMove, EndSubStateFreezesEveryFigure)
{
    ACTION* t = place(1, false);
    pushActionCode(nullptr, t, CODE_WALK_IN);
    startActionCodes(t);
    shakeX = 3;
    // In this sub-state runCombatant neither moves the figure nor writes its screen position, so
    // even the new shake offset must not show until it is 6 again.
    procSubNo = 7;
    float x = posX(t);
    int sx = t->x;
    frames(t, 10);
    EXPECT_EQ(posX(t), x);
    EXPECT_EQ(t->x, sx);
    procSubNo = 6;
    runCombatant(t);
    EXPECT_NE(posX(t), x);
    EXPECT_EQ(t->x, (int)posX(t) + 3);   // the shake offset is added
}

TEST_F(CombatantMove, WaitForTarget)
{
    ACTION* a = place(0);
    ACTION* b = place(10);
    // Empty or out-of-range target: passes on at once.
    for (int target : {11, 22, 255, 1000}) {
        // Position 11 is valid but holds no figure, as only 0 and 10 are placed.
        resetCombatantQueues(0);
        pushActionCode(nullptr, a, CODE_WAIT_TARGET);
        pushActionArgs(a, target, 0, 0);
        startActionCodes(a);
        runCombatant(a);
        EXPECT_EQ(a->state, CODE_FALL_IDLE) << target;
    }
    resetCombatantQueues(0);
    pushActionCode(nullptr, a, CODE_WAIT_TARGET);
    pushActionArgs(a, 10, 0, 0);
    startActionCodes(a);
    // b is not run during the next five frames, so it stays in this code and a has to keep
    // waiting.
    b->state = CODE_STAND;
    frames(a, 5);
    EXPECT_EQ(a->state, CODE_WAIT_TARGET);
    b->state = CODE_IDLE;
    runCombatant(b);
    runCombatant(a);
    EXPECT_EQ(a->state, CODE_FALL_IDLE);
    EXPECT_EQ(combatantOf(b)->savedX, b->x);
    EXPECT_EQ(combatantOf(b)->savedY, b->y);
}

TEST_F(CombatantMove, WaitsLastTheirFrames)
{
    const std::pair<int, int> cases[] = {
        {CODE_WAIT_21, 21}, {CODE_WAIT_30, 30}, {CODE_WAIT_60, 60}, {CODE_WAIT_120, 120}};
    ACTION* t = place(6);
    for (auto [code, n] : cases) {
        resetCombatantQueues(6);
        pushActionCode(nullptr, t, code);
        startActionCodes(t);
        // One frame short of its count the code must still be on, and the next call must end it:
        // for 21, still waiting after 20.
        frames(t, n - 1);
        EXPECT_EQ(t->state, code);
        runCombatant(t);
        EXPECT_EQ(t->state, CODE_FALL_IDLE) << code;
    }
}

TEST_F(CombatantMove, FleeAttemptRunsOnTheSpotAndFleeOffLeaves)
{
    ACTION* t = place(2);
    COMBATANT* c = combatantOf(t);
    pushActionCode(nullptr, t, CODE_FLEE_TRY);
    pushActionCode(nullptr, t, CODE_FLEE_OFF);
    startActionCodes(t);
    float x = posX(t), y = posY(t);
    // The attempt lasts 120 frames. After 119 the figure is still in it and has not moved, and the
    // next call goes on to the real flight.
    frames(t, 119);
    EXPECT_EQ(t->state, CODE_FLEE_TRY);
    EXPECT_EQ(posX(t), x);
    EXPECT_EQ(posY(t), y);
    EXPECT_EQ(t->animSpeed, 30);
    EXPECT_EQ(t->dir, 4);   // turned toward its entry point
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_FLEE_OFF);
    int n = 0;
    while (t->state == CODE_FLEE_OFF && n++ < 500)
        runCombatant(t);
    EXPECT_EQ(posX(t), (float)c->entryX);
    EXPECT_EQ(posY(t), (float)c->entryY);
    // A fleeing figure's queues survive the end of the action.
    t->state = CODE_FLEE_OFF;
    resetCombatantQueues(2);
    // The 1 is what the two pushes at the start left, so the reset has passed over this figure.
    EXPECT_EQ(c->codeWrite, 1);
}

TEST_F(CombatantMove, LookAroundComesBackTurned)
{
    // The second number is how many of the eight directions the figure ends up turned by: 61
    // leaves it at 0 + 2, and 63 brings it back to 0.
    const std::pair<int, int> cases[] = {{61, 2}, {63, 0}};
    ACTION* t = place(8);
    for (auto [code, turn] : cases) {
        resetCombatantQueues(8);
        // The case before may have left the figure turned, and the check below counts from
        // direction 0.
        faceFront(t);
        pushActionCode(nullptr, t, code);
        startActionCodes(t);
        frames(t, 70);
        EXPECT_EQ(t->state, code);
        runCombatant(t);
        EXPECT_EQ(t->state, CODE_FALL_IDLE);
        EXPECT_EQ(t->dir, (0 + turn) & 7) << code;
    }
}

TEST_F(CombatantMove, RunToAPointCarriedByTheEntry)
{
    ACTION* t = place(1);
    pushActionCode(nullptr, t, 201);
    // An attack has its target and flags in these two places. Code 201 reads them as a point and
    // hands over to CODE_RUN_TO_DEST in its first frame.
    pushActionArgs(t, 300, 200, 0);   // the entry carries x, y
    startActionCodes(t);
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_RUN_TO_DEST);
    int n = 0;
    while (t->state == CODE_RUN_TO_DEST && n++ < 500)
        runCombatant(t);
    EXPECT_EQ(posX(t), 300.0f);
    EXPECT_EQ(posY(t), 200.0f);
}

TEST_F(CombatantMove, SeedDependsOnFiguresAndTextLength)
{
    EXPECT_EQ(seedBattleRandom(7), 0);   // empty text
    place(0);
    place(5);
    place(12);
    place(20);   // the extra places do not count
    std::strcpy(battleMovieText, "M|abcdefgh");
    // The seed is figures times text length times the argument. Positions 0, 5 and 12 count and
    // the text has 10 characters, so it is 3 * 10 * 7 = 210; with an empty text the product was 0.
    EXPECT_EQ(seedBattleRandom(7), 3 * 10 * 7);
    int a = getRandom(0, 999), b = getRandom(0, 999);
    // Seeding again in an unchanged scene must replay the same two numbers.
    seedBattleRandom(7);
    EXPECT_EQ(getRandom(0, 999), a);
    EXPECT_EQ(getRandom(0, 999), b);
}

TEST_F(CombatantMove, SkipToHitMarkWithoutHitFrame)
{
    ACTION* t = place(3);
    t->animEffect = 0;
    EXPECT_EQ(skipToHitMark(t), 0);
    EXPECT_EQ(t->actionLast, -1);
    // A still image never ends: the run ahead still returns.
    t->animNo = 5000;
    EXPECT_EQ(skipToHitMark(t), 0);
    // A stopped animation does not advance either, so the run ahead has to give up here as well.
    t->animStop = 1;
    EXPECT_EQ(skipToHitMark(t), 0);
}

TEST_F(CombatantMove, DepthOrderIsBoundedAndSortedByFeet)
{
    for (int i = 0; i < 300; i++) {
        ACTION* a = GetAction(5, 0);
        a->flags |= ACT_DEPTH_SORT;
        // The y values fall as tasks are made, so the list has to be reordered and not just
        // filled. There are enough tasks to fill it to BATTLE_DEPTH_MAX, where it must stop.
        a->y = 1000 - i;
    }
    ACTION* plain = GetAction(5, 0);
    plain->dispPrio = 200;
    sortBattleTasksByDepth();
    EXPECT_EQ(battleDepthCount, BATTLE_DEPTH_MAX);
    for (int i = 1; i < battleDepthCount; i++)
        EXPECT_LE(battleDepthList[i - 1]->y, battleDepthList[i]->y);
    // Priorities start at 9 and rise by one per place, so index 10 gets 19. The task without
    // ACT_DEPTH_SORT keeps its 200.
    EXPECT_EQ(battleDepthList[0]->dispPrio, 9);
    EXPECT_EQ(battleDepthList[10]->dispPrio, 19);
    EXPECT_EQ(plain->dispPrio, 200);
}

TEST_F(CombatantMove, DepthTiesAndGroundY)
{
    ACTION* body = GetAction(5, 0);
    ACTION* rider = GetAction(5, 0);
    ACTION* jumper = GetAction(5, 0);
    for (ACTION* a : {body, rider, jumper})
        a->flags |= ACT_DEPTH_SORT;
    body->y = rider->y = 300;
    // Body and rider share y 300, so the tie value decides: the higher one comes later and gets
    // the higher priority.
    depthTie(rider) = 1;
    jumper->y = 100;   // drawn high, stands at 350
    jumper->flags |= ACT_DEPTH_GROUND_Y;
    // With ACT_DEPTH_GROUND_Y this value replaces y in the sorting, so the jumper comes last at
    // 350 and not first at 100.
    groundY(jumper) = 350;
    sortBattleTasksByDepth();
    ASSERT_EQ(battleDepthCount, 3);
    EXPECT_EQ(battleDepthList[0], body);
    EXPECT_EQ(battleDepthList[1], rider);
    EXPECT_EQ(battleDepthList[2], jumper);
    EXPECT_LT(body->dispPrio, rider->dispPrio);
}

TEST_F(CombatantMove, BattleDirectionsAgreeWithTheFieldsOnTheScreen)
{
    // A screen vector turned back into map units gives the field's
    // direction; the battle's uneven sectors are the same eight ways.
    const float borders[] = {15, 60, 120, 165, 195, 240, 300, 345};
    ACTION* t = place(0);
    int checked = 0;
    for (int a = 0; a < 360; a++) {
        bool nearBorder = false;
        for (float b : borders)
            nearBorder |= std::abs((float)a - b) < 4.0f;
        // Within 4 degrees of a border, rounding could put the two calculations on different
        // sides, so those angles are left out.
        if (nearBorder)
            continue;
        float sx = 100.0f * getCos((float)a), sy = 100.0f * getSin((float)a);
        // This undoes the map's slanted projection. At angle 0 sx is 100 and sy 0, so both map
        // steps are 100 / 64, about 1.56: moving right on the screen goes equally far along both
        // map axes.
        float mapDx = (sx / 32.0f - sy / 24.0f) / 2.0f, mapDy = (sx / 32.0f + sy / 24.0f) / 2.0f;
        angleOf(t) = (float)a;
        updateDirection(t);
        EXPECT_EQ(t->dir, getDirection(mapDx, mapDy)) << a;
        checked++;
    }
    // Each of the 8 borders takes out 7 whole degrees, which leaves 360 - 56 = 304 angles; the
    // check makes sure that the loop did not skip nearly everything.
    EXPECT_GT(checked, 280);
}

}   // namespace
