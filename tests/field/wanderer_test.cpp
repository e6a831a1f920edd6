/*
 * Tests the wanderer tasks, which play one pattern such as blinking, hopping, spiralling, puffs or
 * walking about, and then delete themselves. A wanderer given an object id leaves an ordinary
 * character task in that object's entry when it ends; with -1 it just disappears. Tests make one
 * with createWanderer or through recvPME, run frames and read its state through wanderWork. Some
 * patterns are counted in frames and others follow the host clock, which the tests advance by
 * hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "field/field.h"
#include "field/pass.h"
#include "life_fixture.h"
#include "field/handlers.h"

namespace {

class WandererTest : public LifeTest {
protected:
    static bool alive(ACTION* t)
    {
        // The pointer is only compared until it is found in the list, so t may already have been
        // removed. A task still linked but marked deleted counts as gone.
        for (ACTION* a = pActTop; a; a = a->next)
            if (a == t && !a->deleted)
                return true;
        return false;
    }
    // Frames run until the task is gone (at most limit), and the visible
    // flips seen on the way.
    static int runUntilGone(ACTION* t, int limit, int* flips = nullptr)
    {
        WANDER_WORK* w = wanderWork(t);
        // Counting assumes the task starts out visible, so the first change to hidden is flip one.
        int last = 1, n = 0, f = 0;
        while (alive(t) && n < limit) {
            frame();
            n++;
            // The work data is read only after the task is known to be alive. A toggle in the
            // frame that ends the task is therefore not counted: 40 toggles give 39 flips.
            if (alive(t) && w->visible != last) {
                f++;
                last = w->visible;
            }
        }
        if (flips)
            *flips = f;
        return n;
    }
    // The entry has no character task of its own yet; getObjectTask finds one only after the
    // wanderer has ended.
    static int addEntry(int id) { return addObjectEntry(id, 100000, 52, 52, 4, "Wan", "T1", 5, 0, 0, 0, 1); }
};

TEST_F(WandererTest, BlinkingTiming)
{
    struct Case {
        int pattern;
        int frames, flips;
        bool stays;
    } cases[] = {
        {WANDER_BLINK_OUT, 130, 39, false},   // the 40th toggle ends it
        {WANDER_BLINK_IN, 223, 40, true},     // the 41st toggle ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        int id = c.stays ? 31 : -1;
        if (c.stays) {
            ASSERT_EQ(addEntry(id), 1);
        }
        ACTION* t = createWanderer(100000, 52, 52, 4, c.pattern, 0, id);
        ASSERT_NE(t, nullptr);
        // Both cases start from the same parity, so the exact frame counts do not depend on how
        // many frames ran before.
        frameParity = 0;
        int flips = 0;
        EXPECT_EQ(runUntilGone(t, 1000, &flips), c.frames);
        EXPECT_EQ(flips, c.flips);
        // The case without an object has to run first: entry 31 is added only by the second case,
        // and would otherwise still be there.
        EXPECT_EQ(getObjectTask(31) != nullptr, c.stays);
    }
}

TEST_F(WandererTest, SpiralInBecomesAnOrdinaryCharacter)
{
    ASSERT_EQ(addEntry(32), 1);
    ACTION* t = createWanderer(100000, 52, 52, 4, WANDER_SPIRAL_IN, 0, 32);
    int frames = runUntilGone(t, 1000);
    EXPECT_EQ(frames, 201) << "800 map units at 4 a frame, then the closing frame";
    ACTION* c = getObjectTask(32);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gx, 52);
    EXPECT_TRUE(isObjectAt(52, 52, KIND_PLAYER));
}

TEST_F(WandererTest, HopLastsFortyFrames)
{
    ACTION* t = createWanderer(100000, 52, 52, 4, WANDER_HOP, 0, -1);
    // Heights are negative upwards, so the minimum is the top of the hop.
    int top = 0;
    for (int i = 0; i < 30; i++) {
        frame();
        top = std::min(top, wanderWork(t)->hopHeight);
    }
    EXPECT_EQ(top, -120);
    frame();
    EXPECT_EQ(wanderWork(t)->hopHeight, 0) << "down from frame 30 on";
    EXPECT_EQ(runUntilGone(t, 100), 10) << "40 frames of hop, gone on the next";
}

TEST_F(WandererTest, SpiralOutWaitsASecond)
{
    ACTION* t = createWanderer(100000, 52, 52, 4, WANDER_SPIRAL_OUT, 0, -1);
    for (int i = 0; i < 50; i++)
        frame();
    // Frames alone do not start the spiral; the radius stays 0 until the clock has moved on by a
    // second.
    EXPECT_EQ(wanderWork(t)->radius, 0);
    host->advance(1000);
    int n = runUntilGone(t, 1000);
    EXPECT_EQ(n, 202);   // radius 4 ... 804, ended at the start of the next frame
}

TEST_F(WandererTest, PuffsThenTheObject)
{
    ASSERT_EQ(addEntry(33), 1);
    ACTION* t = createWanderer(100000, 52, 52, 4, WANDER_PUFFS, 0, 33);
    // The clock sets the stages, so one frame after each advance is enough: the first puff at
    // once, the second after about half a second, the end after about 1.2 seconds.
    host->advance(1);
    frame();
    EXPECT_NE(wanderWork(t)->puff1, nullptr);
    EXPECT_EQ(wanderWork(t)->puff2, nullptr);
    host->advance(500);
    frame();
    EXPECT_NE(wanderWork(t)->puff2, nullptr);
    EXPECT_EQ(getObjectTask(33), nullptr);
    host->advance(700);
    frame();
    EXPECT_FALSE(alive(t));
    EXPECT_NE(getObjectTask(33), nullptr);
}

TEST_F(WandererTest, WanderingEndsFarAwayOrAfterEightSeconds)
{
    ACTION* t = createWanderer(100000, 52, 52, 3, WANDER_WALK, 2, -1);
    EXPECT_EQ(wanderWork(t)->heading, 3) << "made odd";
    frame();
    EXPECT_TRUE(alive(t));
    host->advance(8001);
    runUntilGone(t, 100);
    EXPECT_FALSE(alive(t));

    ACTION* far = createWanderer(100000, 52, 52, 3, WANDER_WALK, 1, -1);
    // The cell is x 63, 11 cells from where the wanderer started. The clock is not advanced by
    // hand, so the distance ends it, not the eight seconds.
    placeChara(far, 50 + 13, 52);
    frame();
    EXPECT_FALSE(alive(far));
}

TEST_F(WandererTest, DeadEndTurnsTheHeading)
{
    // Every neighbour outside the view: blocked.
    ACTION* t = createWanderer(100000, 52, 52, 3, WANDER_WALK, 1, -1);
    for (int d = 0; d < 8; d++)
        passGrid[viewIndex(52 + dirStepX[d], 52 + dirStepY[d])] = PASS_BLOCKED;
    struct {
        int heading;
    } steps[] = {{7}, {5}, {3}};
    // With no way open, each call only turns the heading, from 3 to 7, 5 and back to 3. No step is
    // queued and lastX stays unset.
    for (auto s : steps) {
        wanderStep(t);
        EXPECT_EQ(wanderWork(t)->heading, s.heading);
        EXPECT_EQ(wanderWork(t)->lastX, -1);
        EXPECT_EQ(t->stepCnt, 0);
    }
    // The heading is 3 again after the third turn, so the next call finds its way open and queues
    // the step to (53, 53).
    passGrid[viewIndex(53, 53)] = PASS_FREE;   // direction 3 opens
    wanderStep(t);
    EXPECT_EQ(t->stepCnt, 1);
    EXPECT_EQ(t->stepX[0], 53);
    EXPECT_EQ(t->stepY[0], 53);
}

TEST_F(WandererTest, PmeChoosesThePattern)
{
    struct Case {
        int type, withRecord;
        int pattern;   // -1: nothing made
    } cases[] = {
        {0, 0, WANDER_SPIRAL_OUT},
        {1, 0, WANDER_HOP},
        {2, 0, WANDER_BLINK_OUT},
        {3, 0, WANDER_WALK},
        {0, 1, WANDER_SPIRAL_IN},
        {1, 1, WANDER_HOP_IN},
        {2, 1, WANDER_BLINK_IN},
        {3, 1, WANDER_PUFFS},
        {4, 0, -1},
        {4, 1, -1},
        {-1, 0, -1},
    };
    int id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " record " << c.withRecord);
        // A fresh id for each case keeps findObject from seeing an entry made by an earlier one.
        id++;
        // Cell (53, 54) and direction 5 differ from the 52, 52 and 6 passed beside it, so the
        // checks below show which of the two was used.
        std::string record = "1|" + b62(id) + "|53|54|5|100000|3|0|Wan|T1|0|0";
        // A new task is expected directly before the bottom one, so comparing this neighbour
        // before and after the call shows whether one was made.
        ACTION* before = pActBtm ? pActBtm->prev : nullptr;
        recvPME(0, id, 100000, 52, 52, 6, c.withRecord, c.type, record.c_str());
        ACTION* made = pActBtm ? pActBtm->prev : nullptr;
        if (c.pattern < 0) {
            EXPECT_EQ(made, before);
            continue;
        }
        ASSERT_NE(made, before);
        // Checked before wanderWork is used, because the work data has that layout only if the
        // task is a wanderer.
        ASSERT_EQ(made->func, runWanderer);
        EXPECT_EQ(wanderWork(made)->pattern, c.pattern);
        EXPECT_EQ(wanderWork(made)->objectId, c.withRecord ? id : -1);
        EXPECT_EQ(made->gx, c.withRecord ? 53 : 52);
        EXPECT_EQ(made->dir, c.withRecord ? 5 : 6);
        EXPECT_EQ(findObject(id) >= 0, c.withRecord != 0);
        if (c.pattern == WANDER_WALK) {
            EXPECT_EQ(wanderWork(made)->heading, 7) << "the direction, made odd";
        }
    }
    // A direction outside 0-7 is dropped.
    ACTION* before = pActBtm->prev;
    recvPME(0, 99, 100000, 52, 52, 9, 0, 0, "");
    EXPECT_EQ(pActBtm->prev, before);
}

}   // namespace
