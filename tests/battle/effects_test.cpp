/*
 * Spawns battle effects over a figure from the demo graphics, steps the task list pass by pass,
 * and checks where an effect stands, how it is drawn, how long it lasts and when it releases its
 * owner. A test puts a figure in pCombatant with place(), makes the effect with
 * spawnBattleEffect() and advances it with runAction(). The signal between the two is the owner's
 * effectState, which goes from EFFECT_RUNNING to EFFECT_ENDED when the owner was asked to wait.
 * Deletion first sets a flag on the task, so the tests read that flag before they run another
 * pass. The task list, pCombatant, pDirectDraw and getEffectTask are global, so what a test
 * changes there has to be put back.
 */
#include "battle/effects.h"

#include "combatant_fixture.h"
#include "graphics/display.h"
#include "ui/demo_fixture.h"

#include <vector>

namespace {

// Effects over the demo set's battle figures.
class BattleEffects : public DemoSetTest {
protected:
    // The animations are loaded before the task list is set up, and pDirectDraw is saved before a
    // test can replace it.
    void SetUp() override
    {
        DemoSetTest::SetUp();
        ASSERT_EQ(loadAnime(), 0);
        savedDirectDraw = pDirectDraw;
        initAction();
        procNo = PROC_BATTLE;
        procSubNo = 6;
        turnFlags = 0;
    }
    void TearDown() override
    {
        // Put back first: withDirect3D() leaves the global pointing at fakeDevice, a member that
        // goes away with the fixture.
        pDirectDraw = savedDirectDraw;
        endAction();
        DemoSetTest::TearDown();
    }
    // Stands a figure on its home position and enters it in pCombatant. The float position is set
    // first and the integer x and y are copied from it, because the tests compare effects with
    // both. The digit defaults to 9, which gives an effect its base graphic (step 0).
    static ACTION* place(int position, int digit = 9)
    {
        ACTION* t = createCombatant(position);
        pCombatant[position] = t;
        COMBATANT* c = combatantOf(t);
        posX(t) = (float)c->homeX;
        posY(t) = (float)c->homeY;
        faceFront(t);
        stepBattleAnimation(t, 0);
        t->x = (int)posX(t);
        t->y = (int)posY(t);
        resetCombatantQueues(position);
        c->kindDigit = digit;
        return t;
    }
    // The sparks not met before (a spark's memory is used again by later
    // ones, so they are marked, not remembered by address).
    static std::vector<ACTION*> newTasksOf(ActionFunc f)
    {
        // A work2 of 0 means not met yet, so this relies on new sparks starting with 0. A spark
        // that comes and goes between two calls is missed, which is why the callers ask after
        // every pass.
        std::vector<ACTION*> out;
        for (ACTION* a : tasksOf(f))
            if (a->work2 == 0) {
                a->work2 = 1;
                out.push_back(a);
            }
        return out;
    }
    // The live tasks of a procedure, in list order.
    static std::vector<ACTION*> tasksOf(ActionFunc f)
    {
        // pActTop and pActBtm are end markers, not tasks, so the walk starts after the one and
        // stops at the other. Tasks flagged as deleted may still be linked and are left out.
        std::vector<ACTION*> out;
        for (ACTION* a = pActTop->next; a != pActBtm; a = a->next)
            if (a->func == f && !a->deleted)
                out.push_back(a);
        return out;
    }
    static int imageWidthOf(ACTION* t)
    {
        int16_t w = 0, h = 0;
        getGraphicSize(t->graphicNo, &w, &h);
        return w;
    }
    // Passes of the task list until the owner's effect wait is over.
    static int passesUntilReleased(ACTION* owner, int limit)
    {
        // The pass runs before the state is read, so the result counts from 1 and an owner already
        // released also gives 1. Running out of passes gives -1. The owner must stay alive
        // throughout, since its record is read after each pass.
        for (int i = 1; i <= limit; i++) {
            runAction();
            if (combatantOf(owner)->effectState == EFFECT_ENDED)
                return i;
        }
        return -1;
    }
    void withDirect3D()
    {
        // The drawing mode is read when an effect or spark is made, so call this before spawning.
        fakeDevice.direct3D = 1;
        pDirectDraw = &fakeDevice;
    }

    DIRECT_DRAW fakeDevice{};
    DIRECT_DRAW* savedDirectDraw = nullptr;
};

// Takes the place of GetAction in getEffectTask to act out a task list with no room left.
ACTION* failTask(uint8_t, uint32_t) { return nullptr; }

// FEET is the owner's float position plus the y offset. MIDDLE is half of offY from the owner's
// position and ignores the y offset. CENTRE works from the integer position and the middle of the
// image, plus the y offset. AT_OWNER_Y ignores the offset altogether.
enum Where { FEET, MIDDLE, CENTRE, AT_OWNER_Y };

TEST_F(BattleEffects, EachKindPlacesItsGraphicWithItsPriorityAndTransparency)
{
    // One row per kind. Graphic 0 belongs to the rings and the fountain, which show themselves
    // through their sparks. Kind 35 is scattered and checked below the loop, and the kinds that
    // make no effect have their own test.
    struct Case {
        int kind;
        int graphic;   // with the owner's digit 9 (step 0)
        Where where;
        bool half;
        uint8_t dispPrio;
        ActionFunc func;
    };
    const Case cases[] = {
        {0, 110009, FEET, false, 204, runOneShotEffect},
        {1, 110063, FEET, false, 204, runOneShotEffect},
        {2, 110067, FEET, true, 204, runOneShotEffect},
        {3, 110153, FEET, false, 204, runOneShotEffect},
        {4, 110071, FEET, true, 204, runOneShotEffect},
        {5, 110105, FEET, false, 204, runOneShotEffect},
        {6, 110161, FEET, true, 204, runOneShotEffect},
        {7, 110109, MIDDLE, true, 204, runOneShotEffect},
        {8, 110117, MIDDLE, true, 204, runOneShotEffect},
        {9, 110125, MIDDLE, true, 204, runOneShotEffect},
        {10, 110113, MIDDLE, true, 204, runOneShotEffect},
        {11, 110121, MIDDLE, true, 204, runOneShotEffect},
        {12, 110129, MIDDLE, true, 204, runOneShotEffect},
        {13, 110176, MIDDLE, true, 204, runOneShotEffect},
        {14, 110165, FEET, true, 204, runOneShotEffect},
        {15, 110170, MIDDLE, true, 204, runOneShotEffect},
        {16, 110085, FEET, true, 204, runOneShotEffect},
        {18, 110104, FEET, false, 204, runOneShotEffect},
        {19, 110100, MIDDLE, false, 204, runOneShotEffect},
        {20, 110097, FEET, true, 204, runFollowEffect},
        {21, 110096, FEET, true, 204, runFollowEffect},
        {22, 110095, FEET, false, 8, runGrowingAura},
        {23, 0, CENTRE, false, 204, runRisingRing},
        {24, 110156, MIDDLE, false, 204, runOneShotEffect},
        {25, 110157, MIDDLE, true, 204, runOneShotEffect},
        {29, 0, CENTRE, false, 204, runFallingRing},
        {30, 110052, AT_OWNER_Y, false, 204, runFollowEffect},
        {32, 0, CENTRE, false, 204, runSparkFountain},
        {33, 110189, FEET, false, 204, runOneShotEffect},
        {34, 110012, MIDDLE, false, 204, runOneShotEffect},
    };
    ACTION* owner = place(3);
    // Kind 30 has no graphic of its own and takes this one from its owner.
    combatantOf(owner)->castGraphic = 110052;
    // Not zero, so that a kind which adds the offset can be told from one which ignores it.
    const int yOffset = -32;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        ACTION* t = spawnBattleEffect(owner, yOffset, k.kind, 0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->func, k.func);
        EXPECT_EQ(t->animNo, k.graphic);
        EXPECT_EQ(t->dispPrio, k.dispPrio);
        EXPECT_EQ((t->flags & ACT_ODD_FRAMES) != 0, k.half);
        EXPECT_TRUE(t->flags & ACT_SLOW);
        EXPECT_EQ(t->attrFlagMask, 4);
        EXPECT_EQ(t->attrFlagBits, 4);
        EXPECT_EQ(t->dir, 0);
        EXPECT_EQ(t->link, nullptr);   // no wait, no owner link
        float x = posX(owner), y = posY(owner) + yOffset;
        // With an offY of -80 the effect stands 40 above the owner's position, and the -32 plays
        // no part.
        if (k.where == MIDDLE)
            y = posY(owner) + owner->offY / 2;
        else if (k.where == CENTRE) {
            x = (float)(owner->x + owner->offX + imageWidthOf(owner) / 2);
            y = (float)(owner->y + yOffset);
        } else if (k.where == AT_OWNER_Y)
            y = posY(owner);
        EXPECT_FLOAT_EQ(posX(t), x);
        EXPECT_FLOAT_EQ(posY(t), y);
        EXPECT_EQ(t->x, (int)x);
        EXPECT_EQ(t->y, (int)y);
        deleteAction(t);
    }
    // None of the spawns asked for a wait, so the owner's state must be untouched.
    EXPECT_EQ(combatantOf(owner)->effectState, EFFECT_NONE);
    // The scattered flash lands on the upper body, within its bounds.
    int w = imageWidthOf(owner), oy = owner->offY;
    // The y bounds below count upwards from the feet and would be the wrong way round with a
    // positive offY.
    ASSERT_LT(oy, 0);
    // The place varies from one spawn to the next, so a single try would prove little. For an
    // image 64 wide with an offY of -96, x may lie from 16 left to 16 right of the owner and y
    // from 24 to 56 above it.
    for (int i = 0; i < 40; i++) {
        ACTION* t = spawnBattleEffect(owner, yOffset, 35, 0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->animNo, 110474);
        EXPECT_TRUE(t->flags & ACT_ODD_FRAMES);
        EXPECT_GE(t->x, owner->x - w / 4);
        EXPECT_LE(t->x, owner->x - w / 4 + w / 2);
        EXPECT_LE(t->y, owner->y + oy / 4);
        EXPECT_GE(t->y, owner->y + oy / 4 + oy / 3);
        deleteAction(t);
    }
}

// Looks up what the effects would play, so a number missing from the set shows here and not as an
// effect that ends at once. The last loop compares neighbouring keys, which finds every duplicate
// only while the index is ordered by key.
TEST_F(BattleEffects, EveryGraphicOfTheKindsIsInTheDemoSet)
{
    ACTION* owner = place(3);
    for (int kind = 0; kind < EFFECT_KINDS; kind++) {
        // One digit from each group of three that shares a graphic, plus 9, so all four steps are
        // covered.
        for (int digit : {0, 3, 6, 9}) {
            combatantOf(owner)->kindDigit = digit;
            ACTION* t = spawnBattleEffect(owner, 0, kind, 0, 0);
            // No task, or a task with animation 0, has nothing to look up.
            if (t && t->animNo != 0) {
                EXPECT_GE(findAnime(t->animNo - ANIME_FIRST), 0) << kind << " " << t->animNo;
            }
            deleteAction(t);
        }
    }
    // The loop above sees only the spawned task's own number. The sparks' graphics (110004,
    // 110011, 110060) and the follower's (110184) belong to other tasks and are looked up here,
    // along with casting graphics an owner can carry.
    for (int n : {110004, 110011, 110060, 110184, 110052, 110059, 110081, 110084, 110180, 110183})
        EXPECT_GE(findAnime(n - ANIME_FIRST), 0) << n;
    // No animation number is given twice.
    for (int r = 1; r < animeIndexCount; r++)
        EXPECT_NE(pAnimeIndex[r].key, pAnimeIndex[r - 1].key) << pAnimeIndex[r].key + ANIME_FIRST;
}

TEST_F(BattleEffects, TheLevelDigitStepsTheGraphic)
{
    // Three digits share a step, and the highest level has the base graphic to itself: digit 4
    // gives step 2, so 110069. Kind 2 thus covers 110067 to 110070, and 110071 is already the base
    // of kind 4.
    const int steps[10] = {3, 3, 3, 2, 2, 2, 1, 1, 1, 0};
    ACTION* owner = place(3);
    for (int digit = 0; digit <= 9; digit++) {
        combatantOf(owner)->kindDigit = digit;
        ACTION* t = spawnBattleEffect(owner, 0, 2, 0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->animNo, 110067 + steps[digit]) << digit;
        deleteAction(t);
    }
    // A digit that is not one gives the base graphic, not another kind's.
    for (int digit : {-1, 10, 25}) {
        combatantOf(owner)->kindDigit = digit;
        ACTION* t = spawnBattleEffect(owner, 0, 2, 0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->animNo, 110067) << digit;
        deleteAction(t);
    }
}

// Digit 8 gives the next graphic and no follower; digit 9 gives the base graphic and a second
// task. That follower is linked to the burst and not to the owner, so only the burst reports to
// the owner.
TEST_F(BattleEffects, TheHighestLevelOfKinds14And16BringsAFollower)
{
    for (int kind : {14, 16}) {
        SCOPED_TRACE(kind);
        int base = kind == 14 ? 110165 : 110085;
        ACTION* owner = place(3, 8);
        ACTION* t = spawnBattleEffect(owner, 0, kind, 0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->animNo, base + 1);
        EXPECT_TRUE(tasksOf(runFollowEffect).empty());
        deleteAction(t);

        combatantOf(owner)->kindDigit = 9;
        t = spawnBattleEffect(owner, 0, kind, 0, 1);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->animNo, base);
        std::vector<ACTION*> f = tasksOf(runFollowEffect);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0]->animNo, 110184);
        EXPECT_EQ(f[0]->link, t);
        // One below the burst's 204.
        EXPECT_EQ(f[0]->dispPrio, 203);
        EXPECT_TRUE(f[0]->flags & ACT_ODD_FRAMES);   // blend 1
        EXPECT_FLOAT_EQ(posX(f[0]), posX(t));
        EXPECT_FLOAT_EQ(posY(f[0]), posY(t));
        EXPECT_EQ(combatantOf(owner)->effectState, EFFECT_RUNNING);
        // The follower ends with the burst, which releases the owner.
        EXPECT_GT(passesUntilReleased(owner, 200), 1);
        // No pass runs between the release and these checks, so the follower has to notice the end
        // of the burst within the same pass.
        EXPECT_TRUE(tasksOf(runOneShotEffect).empty());
        EXPECT_TRUE(tasksOf(runFollowEffect).empty());
        runAction();
        // The table entry is cleared before the figure is deleted, so it does not point at a dead
        // task during the next pass. That pass clears the position for the next kind.
        pCombatant[3] = nullptr;
        deleteAction(owner);
        runAction();
    }
}

// The last argument of spawnBattleEffect() asks for the wait. It links the effect to its owner and
// sets EFFECT_RUNNING at once, so code that looks at the owner before the next pass already sees
// it waiting.
TEST_F(BattleEffects, TheOwnerWaitsOnlyWhenAskedAndOnlyForAnEffectThatEnds)
{
    ACTION* owner = place(3);
    COMBATANT* c = combatantOf(owner);
    // Without wait the flag is left alone, even when the effect ends.
    ACTION* t = spawnBattleEffect(owner, 0, 1, 0, 0);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 200 && !t->deleted; i++)
        runAction();
    EXPECT_TRUE(t->deleted);
    EXPECT_EQ(c->effectState, EFFECT_NONE);
    // With wait: running at once, over when the animation has played.
    t = spawnBattleEffect(owner, 0, 1, 0, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->link, owner);
    EXPECT_EQ(c->effectState, EFFECT_RUNNING);
    int n = passesUntilReleased(owner, 200);
    EXPECT_GT(n, 3);   // it played its frames
    EXPECT_TRUE(t->deleted);
    // A follower keeps the owner waiting until it is taken away.
    c->effectState = EFFECT_NONE;
    t = spawnBattleEffect(owner, 0, 20, 0, 1);
    ASSERT_NE(t, nullptr);
    // A follower has no end of its own: 300 passes go by and the helper gives up with -1.
    EXPECT_EQ(passesUntilReleased(owner, 300), -1);
    EXPECT_EQ(c->effectState, EFFECT_RUNNING);
    EXPECT_FALSE(t->deleted);
    // ... and goes when its owner goes.
    pCombatant[3] = nullptr;
    // The follower learns of this through its link on the next pass.
    deleteAction(owner);
    runAction();
    EXPECT_TRUE(t->deleted);
    runAction();
    EXPECT_TRUE(tasksOf(runFollowEffect).empty());
}

// A failed spawn with wait must leave EFFECT_ENDED. With EFFECT_RUNNING the owner would wait for a
// task that does not exist. Without wait the state stays as it was.
TEST_F(BattleEffects, AnEffectThatCannotBeMadeDoesNotKeepItsOwnerWaiting)
{
    ACTION* owner = place(3);
    COMBATANT* c = combatantOf(owner);
    struct Case {
        int kind;
        bool outOfTasks;
    };
    // The first six kinds give no effect although tasks can be had. The last four are real kinds
    // that fail because getEffectTask returns null.
    const Case cases[] = {{26, false}, {27, false}, {28, false}, {31, false}, {36, false},
                          {-1, false}, {0, true},   {17, true},  {22, true},  {32, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        getEffectTask = k.outOfTasks ? failTask : GetAction;
        // Reset for each case, or the EFFECT_ENDED of the case before would show up in the check
        // without wait.
        c->effectState = EFFECT_NONE;
        EXPECT_EQ(spawnBattleEffect(owner, 0, k.kind, 0, 0), nullptr);
        EXPECT_EQ(c->effectState, EFFECT_NONE);
        EXPECT_EQ(spawnBattleEffect(owner, 0, k.kind, 0, 1), nullptr);
        EXPECT_EQ(c->effectState, EFFECT_ENDED);
    }
    getEffectTask = GetAction;
    // Hiding and half transparency must not end up on the owner when there is no effect task to
    // carry them.
    EXPECT_EQ(owner->flags & (ACT_ODD_FRAMES | ACT_NO_SPRITE), 0u);
}

TEST_F(BattleEffects, AMissingAnimationEndsTheEffectAtOnce)
{
    ACTION* owner = place(3);
    ACTION* t = spawnBattleEffect(owner, 0, 0, 0, 1);
    ASSERT_NE(t, nullptr);
    // Changed after the spawn, so the task starts normally and fails when its first pass looks for
    // the animation.
    t->animNo = 119999;   // not in the set
    runAction();
    EXPECT_TRUE(t->deleted);
    EXPECT_EQ(combatantOf(owner)->effectState, EFFECT_ENDED);
}

TEST_F(BattleEffects, TheFountainHidesItsOwnerAtThe40thSparkAndReleasesItAfterThe50th)
{
    ACTION* owner = place(3);
    ACTION* f = spawnBattleEffect(owner, 0, 32, 0, 1);
    ASSERT_NE(f, nullptr);
    // Position 3 gives 31. The order matters because the fountain sets the owner's ACT_NO_SPRITE
    // flag.
    EXPECT_EQ(f->prio, 3 * 10 + 1);   // just before its owner
    int odd = 0, even = 0;
    // One spark starts per pass, so the pass number is also the number of sparks started.
    for (int pass = 1; pass <= 50; pass++) {
        runAction();
        EXPECT_EQ(sparksStarted(f), pass);
        EXPECT_EQ((owner->flags & ACT_NO_SPRITE) != 0, pass >= 40) << pass;
        // The early sparks finish while later ones still start, so the sparks are checked as they
        // appear.
        for (ACTION* s : newTasksOf(runRisingSpark)) {
            EXPECT_EQ(s->animNo, 110004);
            EXPECT_EQ(s->link, f);
            EXPECT_EQ(s->dispPrio, 204);
            // The ring point is not stored in the spark and has to be found again. The x must
            // match a point of the ring, and the limit, 100 above that point, must match the same
            // index.
            int point = -1;
            for (int i = 0; i < RING_POINTS; i++)
                if (s->x == f->x + sparkRingX[i] && (int)sparkLimit(s) + 100 == f->y + fountainRingY[i])
                    point = i;
            EXPECT_GE(point, 0) << s->x - f->x;
            odd += (s->flags & ACT_ODD_FRAMES) != 0;
            even += (s->flags & ACT_EVEN_FRAMES) != 0;
        }
    }
    EXPECT_GT(odd, 0);
    EXPECT_GT(even, 0);
    // Both kinds of frame must turn up, and together they account for one mark per spark.
    EXPECT_EQ(odd + even, 50);
    // The 50th spark rises 100 pixels in about 32 frames.
    int n = passesUntilReleased(owner, 100);
    // The fountain outlives its last start: it releases the owner when the last spark has arrived.
    // 100 pixels in about 32 passes is roughly 3 a pass.
    EXPECT_GE(n, 30);
    EXPECT_LE(n, 34);
    EXPECT_TRUE(f->deleted);
    EXPECT_TRUE(tasksOf(runRisingSpark).empty());
}

TEST_F(BattleEffects, AFountainWhoseOwnerGoesEndsWithItsSparks)
{
    for (int position : {0, 13}) {
        SCOPED_TRACE(position);
        ACTION* owner = place(position);
        ACTION* f = spawnBattleEffect(owner, 0, 32, 0, 1);
        ASSERT_NE(f, nullptr);
        // Ten passes are too few for a spark to reach its limit, so sparks are still in the air
        // when the owner goes.
        for (int i = 0; i < 10; i++)
            runAction();
        ASSERT_FALSE(tasksOf(runRisingSpark).empty());
        pCombatant[position] = nullptr;
        deleteAction(owner);
        runAction();
        EXPECT_TRUE(f->deleted);
        EXPECT_TRUE(tasksOf(runRisingSpark).empty());
        runAction();
    }
}

// A walk over the slots happens on every third pass, and a slot drops one spark per walk until it
// has dropped four. Slots join one walk after another, so slot 31 starts on walk 32 and ends on
// walk 35, which is pass 105. 32 slots of 4 make the 128 sparks.
TEST_F(BattleEffects, TheFallingRingDrops128SparksFourPerSlotEveryThirdFrame)
{
    ACTION* owner = place(3);
    ACTION* r = spawnBattleEffect(owner, 0, 29, 0, 1);
    ASSERT_NE(r, nullptr);
    // Kept from the start, because the slot counts are read after the ring has been flagged as
    // deleted and before another pass runs.
    auto* w = static_cast<FALLING_RING_WORK*>(r->yobi);
    ASSERT_NE(w, nullptr);
    int seen = 0;
    std::vector<int> dropPasses;
    int pass = 0;
    // The limit of 400 only keeps a ring that never ends from hanging the test.
    while (combatantOf(owner)->effectState != EFFECT_ENDED && pass < 400) {
        runAction();
        pass++;
        bool dropped = false;
        for (ACTION* s : newTasksOf(runFallingSpark)) {
            if (seen == 0) {   // slot 0 first: ring point 0, 100 above
                EXPECT_EQ(s->x, r->x + fallingRingX[0]);
                EXPECT_EQ(s->y, r->y + fallingRingY[0] - 100 + 3);   // it fell once
                EXPECT_EQ(s->animNo, 110060);
                EXPECT_EQ(s->link, r);
            }
            seen++;
            dropped = true;
        }
        if (dropped)
            dropPasses.push_back(pass);
    }
    EXPECT_EQ(seen, 128);
    for (int slot = 0; slot < FALLING_RING_SLOTS; slot++)
        EXPECT_EQ(w->slots[slot], 4) << slot;
    ASSERT_EQ(dropPasses.size(), 35u);   // slot 31 gets its 4th on the 35th walk
    for (size_t i = 0; i < dropPasses.size(); i++)
        EXPECT_EQ(dropPasses[i], 3 * (int)(i + 1));
    EXPECT_EQ(combatantOf(owner)->effectState, EFFECT_ENDED);
    EXPECT_TRUE(r->deleted);
    EXPECT_TRUE(tasksOf(runFallingSpark).empty());
}

// Spark n, counted from 0, appears on pass 2 * (n + 1): the first on pass 2, the 32nd on pass 64.
// The ring point is n modulo RING_POINTS, so the sparks go round again when the points run out.
TEST_F(BattleEffects, TheRisingRingStartsItsSparksRoundTheRingEverySecondFrame)
{
    ACTION* owner = place(3);
    ACTION* r = spawnBattleEffect(owner, 0, 23, 0, 1);
    ASSERT_NE(r, nullptr);
    int n = 0;
    int pass = 0;
    while (combatantOf(owner)->effectState != EFFECT_ENDED && pass < 400) {
        runAction();
        pass++;
        for (ACTION* s : newTasksOf(runRisingSpark)) {
            EXPECT_EQ(pass, 2 * (n + 1));
            EXPECT_EQ(s->animNo, 110011);
            EXPECT_EQ(s->x, r->x + sparkRingX[n % RING_POINTS]);
            EXPECT_FLOAT_EQ(sparkLimit(s), (float)(r->y + risingRingY[n % RING_POINTS] - 100));
            // Unlike the fountain's, these sparks are drawn solid.
            EXPECT_EQ(s->flags & (ACT_ODD_FRAMES | ACT_EVEN_FRAMES | ACT_HALF_ALPHA), 0u);
            n++;
        }
    }
    EXPECT_EQ(n, 32);
    EXPECT_EQ(combatantOf(owner)->effectState, EFFECT_ENDED);
    EXPECT_TRUE(r->deleted);
}

// The owner is released by counting finished sparks, so a spark that could not be made has to
// count as well. Otherwise the count would never be reached and the owner would wait for good.
TEST_F(BattleEffects, SparksThatCannotBeMadeCountAsFinished)
{
    struct Case {
        int kind;
        int limit;   // passes by which the owner must be released
    };
    // Each limit is a little above the last start: 32 sparks at 2 passes make 64, 35 walks at 3
    // passes make 105, and the fountain needs 50.
    for (const Case& k : {Case{23, 70}, Case{29, 110}, Case{32, 55}}) {
        SCOPED_TRACE(k.kind);
        // The round before left failTask in place, and the effect itself must still be made. Only
        // its sparks are to fail.
        getEffectTask = GetAction;
        ACTION* owner = place(3);
        ACTION* e = spawnBattleEffect(owner, 0, k.kind, 0, 1);
        ASSERT_NE(e, nullptr);
        getEffectTask = failTask;
        int n = passesUntilReleased(owner, 1000);
        // Catches the -1 of an owner that was not released, which would pass the upper limit.
        EXPECT_GT(n, 0);
        EXPECT_LE(n, k.limit);
        EXPECT_TRUE(e->deleted);
        EXPECT_TRUE(tasksOf(runRisingSpark).empty());
        EXPECT_TRUE(tasksOf(runFallingSpark).empty());
        pCombatant[3] = nullptr;
        deleteAction(owner);
        runAction();
    }
    getEffectTask = GetAction;
}

// The state runs from AURA_GROW to AURA_HOLD by itself and stays there. Shrinking starts when
// other code sets AURA_SHRINK, and it ends in AURA_GONE with the task still alive.
TEST_F(BattleEffects, TheAuraGrowsHoldsAndShrinksAway)
{
    ACTION* owner = place(3);
    ACTION* a = spawnBattleEffect(owner, 0, 22, 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->scaleX, 0.0f);
    int n = 0;
    while (a->state == AURA_GROW && n < 100) {
        runAction();
        n++;
    }
    // A change of about 0.02 a pass takes 50 passes. One more or less is allowed, since such steps
    // do not add up exactly in floating point.
    EXPECT_NEAR(n, 50, 1);
    EXPECT_EQ(a->state, AURA_HOLD);
    // Compared exactly: the scale must end on 1 itself, not a rounding error beside it.
    EXPECT_EQ(a->scaleX, 1.0f);
    EXPECT_EQ(a->scaleY, 1.0f);
    for (int i = 0; i < 30; i++)
        runAction();
    EXPECT_EQ(a->scaleX, 1.0f);
    // Plays the part of the code that ends the aura.
    a->state = AURA_SHRINK;
    n = 0;
    while (a->state == AURA_SHRINK && n < 100) {
        runAction();
        n++;
    }
    EXPECT_NEAR(n, 50, 1);
    EXPECT_EQ(a->state, AURA_GONE);
    EXPECT_EQ(a->scaleX, 0.0f);
    for (int i = 0; i < 10; i++)
        runAction();
    EXPECT_FALSE(a->deleted);   // the owner's code deletes it
    EXPECT_EQ(a->scaleY, 0.0f);
}

// Without a device, blend 1 draws on odd frames and blend 2 on even ones. With Direct3D both
// become ACT_HALF_ALPHA. Blend 0 and 3 add nothing, but kind 7 is half-transparent by itself and
// gets its flag even with blend 0.
TEST_F(BattleEffects, BlendAndHalfTransparencyByDrawingMode)
{
    ACTION* owner = place(3);
    struct Case {
        int kind, blend;
        bool direct3D;
        uint32_t flags;
    };
    const Case cases[] = {
        {1, 0, false, 0},
        {1, 1, false, ACT_ODD_FRAMES},
        {1, 2, false, ACT_EVEN_FRAMES},
        {1, 3, false, 0},
        {1, 1, true, ACT_HALF_ALPHA},
        {1, 2, true, ACT_HALF_ALPHA},
        {7, 0, false, ACT_ODD_FRAMES},
        {7, 0, true, ACT_HALF_ALPHA},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.kind << " " << k.blend << " " << k.direct3D);
        // Back to the saved device first, or a case without Direct3D would inherit the fake one
        // from the case before.
        pDirectDraw = savedDirectDraw;
        if (k.direct3D)
            withDirect3D();
        ACTION* t = spawnBattleEffect(owner, 0, k.kind, k.blend, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->flags & (ACT_ODD_FRAMES | ACT_EVEN_FRAMES | ACT_HALF_ALPHA), k.flags);
        deleteAction(t);
    }
    // The fountain's sparks are half-transparent by blending with a device.
    withDirect3D();
    ACTION* f = spawnBattleEffect(owner, 0, 32, 0, 1);
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 5; i++)
        runAction();
    for (ACTION* s : tasksOf(runRisingSpark))
        EXPECT_EQ(s->flags & (ACT_ODD_FRAMES | ACT_EVEN_FRAMES | ACT_HALF_ALPHA), ACT_HALF_ALPHA);
}

TEST_F(BattleEffects, TheCastingAuraTakesTheOwnersGraphicAndPosition)
{
    ACTION* owner = place(13);
    COMBATANT* c = combatantOf(owner);
    struct Case {
        int graphic;
        bool middle;
    };
    // Of these graphics 110183 stands at the middle of the figure and does add the y offset: with
    // an offY of -80 that is 50 above the owner's position. The other two stand at the owner's y
    // and ignore the -10.
    for (const Case& k : {Case{110052, false}, Case{110183, true}, Case{110081, false}}) {
        SCOPED_TRACE(k.graphic);
        c->castGraphic = k.graphic;
        ACTION* t = spawnBattleEffect(owner, -10, 30, 0, 1);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->animNo, k.graphic);
        EXPECT_EQ(t->func, runFollowEffect);
        // This effect carries a record of its own, which holds the owner's position number.
        ASSERT_NE(combatantOf(t), nullptr);
        EXPECT_EQ(combatantOf(t)->position, 13);
        EXPECT_FLOAT_EQ(posY(t), k.middle ? posY(owner) + owner->offY / 2 - 10 : posY(owner));
        EXPECT_EQ(c->effectState, EFFECT_RUNNING);
        deleteAction(t);
    }
}

// The shrinking figure asks for its follower once, while no effect runs,
// and takes it away when it has shrunk.
TEST_F(BattleEffects, AFigureThatShrinksSpawnsOneFollower)
{
    ACTION* owner = place(3);
    // Queued as an action code and then started, so the figure reaches state 51 the way it does in
    // battle.
    pushActionCode(nullptr, owner, 51);
    startActionCodes(owner);
    int n = 0;
    ACTION* follower = nullptr;
    while (owner->state == 51 && n < 200) {
        runAction();
        n++;
        std::vector<ACTION*> f = tasksOf(runFollowEffect);
        // Checked after every pass: a figure that asked again on a later pass would bring a second
        // follower.
        ASSERT_LE(f.size(), 1u);
        if (!f.empty()) {
            // The same task must stay for the whole shrinking, not be replaced by a new one.
            EXPECT_TRUE(follower == nullptr || follower == f[0]);
            follower = f[0];
            EXPECT_EQ(follower->animNo, 110097);
        }
    }
    ASSERT_NE(follower, nullptr);
    EXPECT_NE(owner->state, 51);
    // Read right after the pass in which the figure left state 51, so the removal has to happen in
    // that same pass.
    EXPECT_TRUE(follower->deleted);
}

}   // namespace
