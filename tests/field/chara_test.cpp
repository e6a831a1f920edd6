/*
 * Checks how characters on the map move, face, ride and lead a companion. Steps go into a queue on
 * the character's task; walkChara takes the next one and advances the position, while runChara
 * runs the whole frame, with animation and pending facing. Tests either call these frame by frame
 * or feed records through parseCharaExtra, then read the task, its work area and its object table
 * entry. A cell is 64 units wide, and directions run from 0 (up, y falling) clockwise in eighths,
 * so 2 is x rising.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/status.h"
#include "draw_fixture.h"
#include "field/field.h"
#include "graphics/graphicnumber.h"

namespace {

class CharaTest : public DrawTest {
protected:
    static constexpr int STILL = 41000, STILL_BMP = 1050, PET = 41001, PET_BMP = 1051;
    void SetUp() override
    {
        DrawTest::SetUp();
        graphic(STILL, STILL_BMP, 48, 80, -24, -72);
        graphic(PET, PET_BMP, 32, 32, -16, -16);
        enter(1, 100, 100, 10, 10);
        // An id that the tests below do not give to their own objects, which are numbered from 1.
        playerStatus.objectId = 7000;
    }
    // Length of the velocity, so one expected value fits straight and diagonal steps alike.
    static float speedOf(const ACTION* t) { return std::sqrt(t->vx * t->vx + t->vy * t->vy); }
    // Frames of walkChara until the character stands on its target cell.
    static int framesToArrive(ACTION* t)
    {
        // Walks before it looks, so the result is at least 1; 100 means the character never
        // arrived. The exact float comparison needs walkChara to put the character right on the
        // cell: 14 frames at 4.8 would otherwise end at 67.2, not 64.
        int n = 0;
        while (n < 100) {
            walkChara(t);
            n++;
            if (t->mx == (float)(t->destGx * 64) && t->my == (float)(t->destGy * 64))
                break;
        }
        return n;
    }
    struct Cell {
        int x, y;
        bool operator==(const Cell&) const = default;
    };
    // The steps still waiting, oldest first. The step being walked has already left the queue.
    static std::vector<Cell> queue(const ACTION* t)
    {
        std::vector<Cell> q;
        for (int i = 0; i < t->stepCnt; i++)
            q.push_back({t->stepX[i], t->stepY[i]});
        return q;
    }
};

TEST_F(CharaTest, TheQueueLengthSetsTheSpeedOfTheNextStep)
{
    struct Case {
        int queued;
        float factor;
        int frames;
    };
    // The factor is chosen from the length before the step is taken out. Frames are 64 / (4 *
    // factor), rounded up: 64 / 4.8 = 13.3 gives 14, and 64 / 6.4 gives 10.
    const Case cases[] = {
        {1, 1.0f, 16}, {2, 1.2f, 14}, {3, 1.2f, 14}, {4, 1.6f, 10}, {5, 1.6f, 10}, {6, 2.0f, 8}, {10, 2.0f, 8},
    };
    for (const Case& c : cases) {
        ACTION* t = createChara(STILL, 10, 10, 0);
        for (int i = 1; i <= c.queued; i++)
            pushCharaStep(t, 10 + i, 10);
        walkChara(t);
        EXPECT_NEAR(speedOf(t), 4.0f * c.factor, 1e-4) << c.queued;
        EXPECT_EQ(t->dir, 2) << c.queued;
        EXPECT_EQ(t->stepCnt, c.queued - 1) << c.queued;
        EXPECT_EQ(t->action, 1) << c.queued;
        // The walkChara above already moved the character by one frame, hence the 1 added.
        EXPECT_EQ(1 + framesToArrive(t), c.frames) << c.queued;
        EXPECT_EQ(t->gx, 11) << c.queued;
        deleteCharaTask(t);
    }
}

TEST_F(CharaTest, TheSpeedPercentScalesTheStepAndStopsStanding)
{
    ACTION* t = createChara(STILL, 10, 10, 0);
    // 200 percent doubles the 4 units per frame, so a cell takes 8 frames instead of 16.
    t->speed = 200;
    pushCharaStep(t, 10, 11);
    EXPECT_EQ(framesToArrive(t), 8);
    EXPECT_EQ(t->gy, 11);
    // Arriving does not end the walk by itself; that takes one more frame with nothing queued, so
    // consecutive steps join without a stop.
    EXPECT_EQ(isCharaMoving(t), 1);
    walkChara(t);   // at rest: the walk ends
    EXPECT_EQ(isCharaMoving(t), 0);
    EXPECT_EQ(t->action, 0);
    // The percentage passed here counts alone: 50 percent of 4 is 2.0, although t->speed is still
    // 200.
    setCharaStepSpeed(t, 11, 11, 50);
    EXPECT_NEAR(speedOf(t), 2.0f, 1e-4);
}

TEST_F(CharaTest, AnimationCatchesUpByTheQueueAndThePartySpeed)
{
    // A still picture counts its wait down once per animation step.
    auto stepsPerFrame = [](ACTION* t) {
        // The first run takes a step from the queue, so the measured second run sees one step
        // fewer than was pushed.
        runChara(t);
        int before = t->animWait;
        runChara(t);
        return before - t->animWait;
    };
    struct QueueCase {
        int queued, steps;
    };
    // What is left decides: 0 or 1 gives one animation step a frame, 2 or 3 gives two, and 4 or
    // more gives three.
    for (QueueCase c :
         {QueueCase{1, 1}, QueueCase{2, 1}, QueueCase{3, 2}, QueueCase{4, 2}, QueueCase{5, 3}, QueueCase{8, 3}}) {
        ACTION* t = createChara(STILL, 10, 10, 0);
        for (int i = 1; i <= c.queued; i++)
            pushCharaStep(t, 10 + i, 10);
        EXPECT_EQ(stepsPerFrame(t), c.steps) << c.queued << " queued, " << c.queued - 1 << " left after the first";
        deleteCharaTask(t);
    }
    struct PartyCase {
        float factor;
        int steps;
    };
    int id = 1;
    // Five queued steps would give three animation steps by the queue rule. Getting 1 at factor
    // 1.0 shows that a party member goes by the party factor instead, with thresholds between 1.19
    // and 1.2 and at or below 1.6.
    for (PartyCase c : {PartyCase{1.0f, 1}, PartyCase{1.19f, 1}, PartyCase{1.2f, 2}, PartyCase{1.6f, 3}}) {
        setCharaObject(id, STILL, 10, 10, 0, "M", "", "", 1, 0, 0, 0, 1);
        ACTION* t = getObjectTask(id);
        fieldObject[findObject(id)].flags |= OBJFLAG_IN_PARTY;
        for (int i = 1; i <= 5; i++)
            pushCharaStep(t, 10 + i, 10);
        partySpeedFactor = c.factor;
        EXPECT_EQ(stepsPerFrame(t), c.steps) << c.factor;
        EXPECT_EQ(t->stepCnt, 5) << "a party member does not walk by itself";
        id++;
    }
}

TEST_F(CharaTest, TheEleventhCellPlacesTheCharacterAtOnce)
{
    ACTION* t = createChara(STILL, 10, 10, 0);
    for (int i = 1; i <= 10; i++)
        pushCharaStep(t, 10 + i, 10);
    EXPECT_EQ(t->stepCnt, 10);
    EXPECT_EQ(t->gx, 10);
    // The queue holds ten steps. One more empties it and sets position and target directly, with
    // no speed left over.
    pushCharaStep(t, 30, 31);
    EXPECT_EQ(t->stepCnt, 0);
    EXPECT_EQ(t->gx, 30);
    EXPECT_EQ(t->destGy, 31);
    EXPECT_FLOAT_EQ(t->mx, 30 * 64);
    EXPECT_FLOAT_EQ(t->vx, 0.0f);
}

TEST_F(CharaTest, AGapOfTwoCellsGetsItsMiddleCell)
{
    struct Case {
        const char* what;
        Cell to;
        std::vector<Cell> expect;
    };
    // An axis with a gap of two is halved and an axis with a gap of one is taken in full: from
    // (10, 10) to (9, 12) the middle cell is (9, 11). Gaps of one or three are queued unchanged.
    const Case cases[] = {
        {"diagonal", {12, 12}, {{11, 11}, {12, 12}}},
        {"diagonal back", {8, 8}, {{9, 9}, {8, 8}}},
        {"two along x, one along y", {12, 11}, {{11, 11}, {12, 11}}},
        {"one along x, two along y", {9, 12}, {{9, 11}, {9, 12}}},
        {"two along x only", {12, 10}, {{11, 10}, {12, 10}}},
        {"a neighbour", {11, 11}, {{11, 11}}},
        {"three away", {13, 10}, {{13, 10}}},
    };
    for (const Case& c : cases) {
        ACTION* t = createChara(STILL, 10, 10, 0);
        pushCharaStep2(t, c.to.x, c.to.y);
        EXPECT_EQ(queue(t), c.expect) << c.what;
        deleteCharaTask(t);
    }
    // The gap is measured from the last queued cell.
    ACTION* t = createChara(STILL, 10, 10, 0);
    // From the character's own cell (13, 12) would be three away and get no middle cell; from (11,
    // 10) it is two away and gets (12, 11).
    pushCharaStep(t, 11, 10);
    pushCharaStep2(t, 13, 12);
    EXPECT_EQ(queue(t), (std::vector<Cell>{{11, 10}, {12, 11}, {13, 12}}));
    // Nine queued and a gap: both do not fit, the character jumps.
    for (int i = 0; i < 6; i++)
        pushCharaStep(t, 13, 12);
    // Three steps plus six repeats of the same cell, as pushCharaStep does not drop duplicates.
    // The next gap needs two places, and 9 + 2 is over ten.
    ASSERT_EQ(t->stepCnt, 9);
    pushCharaStep2(t, 15, 12);
    EXPECT_EQ(t->stepCnt, 0);
    EXPECT_EQ(t->gx, 15);
}

TEST_F(CharaTest, TheCompanionTakesOnlyPlacementsOfEightDirections)
{
    struct Case {
        int code;
        bool made;
        int dir, x, y;
    };
    // The tens digit less one is the facing. The units digit less one is the direction of the
    // neighbouring cell, and 0 means the owner's own cell. 45 faces 3 and stands in direction 4,
    // at (10, 11); 78 faces 6 and stands in direction 7, at (9, 9). A tens digit of 0 or 9, a
    // units digit of 9 and negative codes make no companion.
    const Case cases[] = {
        {45, true, 3, 10, 11}, {10, true, 0, 10, 10}, {80, true, 7, 10, 10}, {78, true, 6, 9, 9},
        {11, true, 0, 10, 9},  {90, false, 0, 0, 0},  {49, false, 0, 0, 0},  {95, false, 0, 0, 0},
        {5, false, 0, 0, 0},   {-11, false, 0, 0, 0}, {0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ACTION* owner = createChara(STILL, 10, 10, 0);
        std::string rec = "4|" + std::to_string(PET) + "|" + std::to_string(c.code) + "|7|3|Pet";
        // The result is 7 even when the placement is refused, so a bad code does not change what
        // the caller gets back.
        EXPECT_EQ(parseCharaExtra(owner, rec.c_str(), 1), 7) << c.code;
        ACTION* comp = charaWork(owner)->companion;
        EXPECT_EQ(comp != nullptr, c.made) << c.code;
        if (comp) {
            EXPECT_EQ(comp->dir, c.dir) << c.code;
            EXPECT_EQ(comp->gx, c.x) << c.code;
            EXPECT_EQ(comp->gy, c.y) << c.code;
            EXPECT_EQ(comp->level, 7) << c.code;
            EXPECT_STREQ(comp->charaText, "Pet") << c.code;
            EXPECT_EQ(comp->flags & CHARA_NAMED_COMPANION, (uint32_t)CHARA_NAMED_COMPANION) << c.code;
        }
        deleteCharaTask(owner);
    }
}

TEST_F(CharaTest, TheCompanionWalksIntoTheCellItsOwnerLeft)
{
    ACTION* owner = createChara(STILL, 10, 10, 0);
    parseCharaExtra(owner, ("4|" + std::to_string(PET) + "|45|1|0|Pet").c_str(), 1);
    ACTION* comp = charaWork(owner)->companion;
    ASSERT_NE(comp, nullptr);
    pushCharaStep(owner, 10, 9);
    pushCharaStep(owner, 10, 8);
    pushCharaStep(owner, 10, 7);
    // Only the owner is walked; this call also gives the companion its target and speed. The
    // companion starts on (10, 11) and is sent to (10, 10).
    walkChara(owner);
    EXPECT_EQ(comp->destGx, 10);
    EXPECT_EQ(comp->destGy, 10);
    EXPECT_FLOAT_EQ(speedOf(comp), speedOf(owner)) << "at its owner's pace";
    // Without the extra field the companion goes.
    parseCharaExtra(owner, "0", 1);
    EXPECT_EQ(charaWork(owner)->companion, nullptr);
}

TEST_F(CharaTest, AMountGoneFromTheRecordMakesTheRiderJumpOff)
{
    constexpr int BODY = 100000;
    setCharaObject(1, BODY, 10, 10, 0, "R", "", "", 1, 0, 0, 0, 1);
    ACTION* t = getObjectTask(1);
    parseCharaExtra(t, ("2|" + std::to_string(PET)).c_str(), 1);
    CHARA_WORK* w = charaWork(t);
    ASSERT_NE(w->mount, nullptr);
    EXPECT_EQ(t->animNo, getRidingSpriteNo(BODY));
    // A record without the mount part starts the jump off rather than ending the ride at once, so
    // the body graphic is checked only after the motion has run out.
    parseCharaExtra(t, "0", 1);
    EXPECT_EQ(charaSpecialMotion(t), MOTION_DISMOUNT);
    int frames = 0;
    while (charaSpecialMotion(t) != MOTION_NONE && frames < 100) {
        runChara(t);
        frames++;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(w->mount, nullptr);
    EXPECT_EQ(w->dustSprite, nullptr);
    EXPECT_EQ(t->animNo, BODY);
    EXPECT_EQ(t->action, 0);
}

TEST_F(CharaTest, TheRiderFollowsItsMountsAction)
{
    struct Case {
        int graphic, action, rider, mount;
    };
    // The character's graphic decides how the rider's action is translated: action 1 becomes 1 for
    // 114000, 11 for 100500 and 0 for 106801. The mount keeps the requested action, except that 7
    // and 12 become 0.
    const Case cases[] = {
        {114000, 0, 0, 0},   {114000, 1, 1, 1},  {114000, 4, 3, 4},  {114000, 6, 5, 6},  {114000, 7, 0, 0},
        {114000, 10, 8, 10}, {114169, 12, 0, 0}, {100500, 1, 11, 1}, {105000, 5, 11, 5}, {106801, 1, 0, 1},
    };
    for (const Case& c : cases) {
        ACTION* t = createChara(c.graphic, 10, 10, 0);
        // Attached directly, so no jump-on motion gets in the way of the action under test.
        charaWork(t)->mount = createAttachedSprite(PET);
        setCharaMotion(t, c.action, 1);
        EXPECT_EQ(t->action, c.rider) << c.graphic << " " << c.action;
        EXPECT_EQ(charaWork(t)->mount->action, c.mount) << c.graphic << " " << c.action;
        EXPECT_EQ(t->actionLast, -1);
        deleteCharaTask(t);
    }
}

TEST_F(CharaTest, APendingFacingIsTakenOnArrivalAtItsCell)
{
    setCharaObject(1, STILL, 10, 10, 0, "W", "", "", 1, 0, 0, 0, 1);
    ACTION* t = getObjectTask(1);
    parseCharaExtra(t, ("4|" + std::to_string(PET) + "|45|1|0|Pet").c_str(), 1);
    ACTION* comp = charaWork(t)->companion;
    FIELD_OBJECT& o = fieldObject[findObject(1)];
    o.pendingDir = 6;
    o.pendingX = 11;
    o.pendingY = 10;
    pushCharaStep(t, 11, 10);
    // One step at 4 units a frame takes 16 frames: after 10 the character is still 24 units short,
    // after 20 it has arrived.
    for (int i = 0; i < 10; i++) {
        runChara(t);
        runChara(comp);
    }
    EXPECT_EQ(o.pendingDir, 6) << "still walking";
    EXPECT_EQ(t->dir, 2);
    for (int i = 0; i < 10; i++) {
        runChara(t);
        runChara(comp);
    }
    EXPECT_EQ(t->gx, 11);
    EXPECT_EQ(t->dir, 6);
    EXPECT_EQ(o.pendingDir, -1);
    EXPECT_EQ(comp->gx, 10);
    EXPECT_EQ(comp->gy, 10) << "the companion took the cell its owner left";
    // The companion faces the way it walked, up from (10, 11); the pending direction is for the
    // owner alone.
    EXPECT_EQ(comp->dir, 0);
}

TEST_F(CharaTest, OnACutMapAPlainCharacterTurnsToThePlayer)
{
    setPlayerChara(STILL, 10, 10, 0);
    struct Case {
        int x, y, dir;
    };
    // The direction leads from the character to the player on (10, 10): from (11, 11) that is up
    // and left, 7. On the player's own cell there is none, so the starting direction 1 stays.
    const Case cases[] = {
        {11, 11, 7}, {11, 10, 6}, {11, 9, 5}, {10, 11, 0}, {10, 9, 4}, {9, 11, 1}, {9, 10, 2}, {9, 9, 3}, {10, 10, 1},
    };
    int id = 1;
    for (int kindMap : {0, 1})
        for (const Case& c : cases) {
            enter(1, 100, 100, 10, 10, kindMap, kindMap ? 9001 : 0);
            setCharaObject(id, STILL, c.x, c.y, 1, "N", "", "", 1, 0, 0, 0, 3);
            ACTION* t = getObjectTask(id++);
            turnCharaToPlayer(t);
            EXPECT_EQ(t->dir, kindMap ? c.dir : 1) << c.x << "," << c.y << " map kind " << kindMap;
        }
    // Other kinds keep their direction.
    setCharaObject(id, STILL, 11, 10, 1, "P", "", "", 1, 0, 0, 0, 1);
    // The map is still the cut map of the last round, so it is the kind, 1 instead of 3, that
    // keeps the direction.
    turnCharaToPlayer(getObjectTask(id));
    EXPECT_EQ(getObjectTask(id)->dir, 1);
}

TEST_F(CharaTest, AFarItemLeavesTheTableWhenItsTaskRuns)
{
    // The limit lies between 16 and 17 cells, here tried on x in one direction and on y in the
    // other.
    setItemObject(1, STILL, 10 + 16, 10, 0, 0, "near", 0);
    setItemObject(2, STILL, 10, 10 - 17, 0, 0, "far", 0);
    runChara(getObjectTask(1));
    runChara(getObjectTask(2));
    EXPECT_NE(findObject(1), -1);
    EXPECT_EQ(findObject(2), -1);
}

}   // namespace
