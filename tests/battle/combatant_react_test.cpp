/*
 * Steps single combatants through their reaction codes frame by frame and checks how long a code
 * lasts, where the figure ends up and which flags it leaves. Tests place figures in the pCombatant
 * table, queue codes with play() and step with framesIn() or frames(); a code queued behind the
 * tested one shows that the figure moved on. With nothing queued the state becomes CODE_FALL_IDLE.
 * slowMotionFlag is shared between figures and stays on while one of them still has its
 * slowRequest, so those tests run two fallers side by side.
 */
#include "combatant_fixture.h"

namespace {

class CombatantReact : public CombatantTest {
protected:
    // The first code is the current state as soon as startActionCodes has run, so framesIn can be
    // called for it straight away; the rest wait in the queue.
    static void play(ACTION* t, std::initializer_list<int> codes)
    {
        for (int code : codes)
            pushActionCode(nullptr, t, code);
        startActionCodes(t);
    }

    // Frames until the figure leaves the code (or the limit).
    static int framesIn(ACTION* t, int code, int limit = 1000)
    {
        // The frame in which the state changes is counted too. A result of 0 means the figure was
        // not in the code to begin with, and a result equal to limit means it never left.
        int n = 0;
        while (t->state == code && n < limit) {
            runCombatant(t);
            n++;
        }
        return n;
    }
};

TEST_F(CombatantReact, ReactionsLastTheirFramesAndComeBack)
{
    struct Case {
        int code, frames;
        bool slides;   // more than the shiver's 5 pixels
    };
    const Case cases[] = {
        {CODE_KNOCK_BACK, 14 + 40, true},
        {CODE_KNOCK_BACK_SPIN, 14 + 40, true},
        {CODE_STAGGER, 54, true},
        {CODE_FLINCH, 44, false},
        {CODE_DODGE, 28, true},
        {30, 1, false},
        {31, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        ACTION* t = place(11);
        // Return-home is queued behind so that the end of the reaction shows as a known state and
        // the slide is undone before the home check below.
        play(t, {k.code, CODE_RETURN_HOME});
        float x = posX(t), y = posY(t);
        EXPECT_EQ(framesIn(t, k.code), k.frames);
        EXPECT_EQ(t->state, CODE_RETURN_HOME);
        EXPECT_EQ(combatantOf(t)->reactCount, 0);
        EXPECT_EQ(distanceToPoint(t, x, y) > 6, k.slides);
        ASSERT_GT(runUntilIdle(t), 0);
        EXPECT_EQ(posX(t), (float)combatantOf(t)->homeX);
        // The next case places its figure at 11 again, so the table entry is emptied before this
        // one is deleted.
        pCombatant[11] = nullptr;
        deleteAction(t);
    }
}

TEST_F(CombatantReact, KnockBackSlidesAwayFromTheStriker)
{
    ACTION* striker = place(1);
    ACTION* t = place(11);
    turnToTask(t, striker, 1, 0);   // the hit turns it toward the striker
    play(t, {CODE_KNOCK_BACK});
    float d0 = (float)distanceToTask(t, striker);
    framesIn(t, CODE_KNOCK_BACK);
    EXPECT_GT((float)distanceToTask(t, striker), d0 + 30.0f);
}

TEST_F(CombatantReact, DodgeStepsBackFourPixelsAFrameAndWaitsForTheStriker)
{
    ACTION* striker = place(1);
    ACTION* t = place(11);
    t->link = striker;
    striker->state = CODE_STRIKE;
    angleOf(t) = 0.0f;
    float x = posX(t);
    play(t, {CODE_DODGE});
    // At angle 0 a step back lowers x: 13 frames of 4 pixels make 52.
    frames(t, 13);
    EXPECT_FLOAT_EQ(posX(t), x - 52.0f);
    // That makes 53 frames in all, well past the 28 a dodge lasts with no striker linked, so it is
    // the striker's state that holds it.
    frames(t, 40);
    EXPECT_EQ(t->state, CODE_DODGE);   // the striker is still striking
    striker->state = CODE_IDLE;
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_FALL_IDLE);
}

TEST_F(CombatantReact, SlowMotionStaysOnUntilTheLastFallerSlides)
{
    ACTION* a = place(11);
    ACTION* b = place(12);
    for (ACTION* t : {a, b}) {
        // The fallen flag is set before the knock-back runs, since a fallen figure takes 28 frames
        // to reach its slide and holds the slow motion until then.
        combatantOf(t)->statusFlags |= CST_FALLEN;
        play(t, {CODE_KNOCK_BACK});
    }
    frames(a, 5);
    frames(b, 5);
    EXPECT_EQ(slowMotionFlag, 1);
    EXPECT_EQ(countSlowMotionFallers(), 2);
    frames(a, 23);   // a reaches its slide (28 frames when fallen)
    EXPECT_EQ(combatantOf(a)->slowRequest, 0);
    EXPECT_EQ(slowMotionFlag, 1);
    frames(b, 23);
    EXPECT_EQ(slowMotionFlag, 0);
    EXPECT_EQ(countSlowMotionFallers(), 0);
    // A fallen figure leaves its knock-back slowly.
    framesIn(a, CODE_KNOCK_BACK);
    EXPECT_EQ(a->animSpeed, 250);
    EXPECT_EQ(speedOf(a), 1.0f);
}

// A figure felled by a hit without a knock-back holds the slow motion on
// through its fall (44 or 207): another faller's slide leaves it on, and
// code 91 lets it go.
TEST_F(CombatantReact, AFallKeepsTheSlowMotionItsHitStarted)
{
    for (int code : {CODE_FALL, CODE_FALL_FOR_GOOD}) {
        SCOPED_TRACE(code);
        ACTION* a = place(11);
        ACTION* b = place(12);
        COMBATANT* c = combatantOf(a);
        // CST_STAYS_4 keeps the fall from turning into CODE_DISSOLVE, so the queued 91 can follow
        // it.
        c->statusFlags |= CST_FALLEN | CST_STAYS_4;
        // Set by hand what the felling hit leaves behind: the shared flag, and the figure's own
        // request that keeps it on.
        slowMotionFlag = 1;
        c->slowRequest = 1;
        play(a, {code, 91});
        framesIn(a, code);
        EXPECT_NE(a->state, code);
        EXPECT_EQ(slowMotionFlag, 1);
        EXPECT_EQ(c->slowRequest, 1);
        combatantOf(b)->statusFlags |= CST_FALLEN;
        play(b, {CODE_KNOCK_BACK});
        frames(b, 28);   // b reaches its slide
        EXPECT_EQ(combatantOf(b)->slowRequest, 0);
        EXPECT_EQ(slowMotionFlag, 1);
        if (code == CODE_FALL) {
            runCombatant(a);   // code 91
            EXPECT_EQ(c->slowRequest, 0);
            EXPECT_EQ(slowMotionFlag, 0);
        }
        for (ACTION* t : {a, b}) {
            pCombatant[combatantOf(t)->position] = nullptr;
            deleteAction(t);
        }
        // After CODE_FALL_FOR_GOOD the flag is still 1 here, so it is cleared by hand.
        slowMotionFlag = 0;
    }
}

TEST_F(CombatantReact, ShudderNeverEndsByItself)
{
    ACTION* t = place(11);
    play(t, {CODE_SHUDDER, CODE_FLINCH});
    // The queued flinch would take over if the shudder ended, so an unchanged state after 500
    // frames shows that it does not time out.
    frames(t, 500);
    EXPECT_EQ(t->state, CODE_SHUDDER);
    EXPECT_EQ(t->action, MOTION_DAMAGE);
    combatantOf(t)->lastResult = 0x400;
    runCombatant(t);
    EXPECT_EQ(t->action, MOTION_GUARD);   // the guard look
}

TEST_F(CombatantReact, FallenFigureDissolvesAndLeavesTheTable)
{
    ACTION* t = place(14);
    COMBATANT* c = combatantOf(t);
    // A bare task serves as the mark. The fall must delete it and clear the pointer, or the
    // combatant would keep pointing at a deleted task.
    ACTION* mark = GetAction(3, 0);
    c->statusMarkTask = mark;
    c->statusFlags |= CST_FALLEN;
    play(t, {CODE_FALL});
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_DISSOLVE);
    EXPECT_TRUE(c->sideFlags & SIDE_FALLEN);
    EXPECT_TRUE(mark->deleted);
    EXPECT_EQ(c->statusMarkTask, nullptr);
    // Without a Direct3D device: eight blinks five frames apart.
    int blinks = 0;
    // Each change of the flag counts as one blink, hiding and showing alike. Eight changes bring
    // it back to where it began, so the sprite is visible at the end; five frames apart, they fit
    // well within the 60 allowed.
    uint32_t was = t->flags & ACT_NO_SPRITE;
    for (int i = 0; i < 60 && t->state == CODE_DISSOLVE; i++) {
        runCombatant(t);
        if ((t->flags & ACT_NO_SPRITE) != was) {
            blinks++;
            was = t->flags & ACT_NO_SPRITE;
        }
    }
    EXPECT_EQ(blinks, 8);
    EXPECT_EQ(t->state, 47);
    EXPECT_FALSE(t->flags & ACT_NO_SPRITE);
    c->effectState = EFFECT_RUNNING;   // its spark fountain plays
    frames(t, 10);
    EXPECT_EQ(t->state, 47);   // waits for its spark fountain
    c->effectState = EFFECT_ENDED;
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_LEAVE);
    runCombatant(t);
    EXPECT_EQ(pCombatant[14], nullptr);
    EXPECT_TRUE(t->deleted);
}

TEST_F(CombatantReact, FigureThatStaysKeepsItsPlace)
{
    for (uint32_t stay : {CST_STAYS_4, CST_STAYS_8}) {
        ACTION* t = place(4);
        COMBATANT* c = combatantOf(t);
        c->statusFlags |= CST_FALLEN | stay;
        play(t, {CODE_FALL});
        // Nothing is queued behind the fall, so a figure that stays drops to CODE_FALL_IDLE
        // instead of dissolving; the lying motion is set a frame later.
        runCombatant(t);
        EXPECT_EQ(t->state, CODE_FALL_IDLE);
        EXPECT_TRUE(c->sideFlags & SIDE_FALLEN);
        EXPECT_EQ(pCombatant[4], t);
        runCombatant(t);
        EXPECT_EQ(t->action, MOTION_FALLEN);   // idles lying down
    }
}

TEST_F(CombatantReact, LeavingWithABadPositionDeletesOnlyItself)
{
    ACTION* real = place(6);
    ACTION* clone = createCombatant(6);
    // Leaving clears the table entry at the figure's position. With POS_NONE there is none to
    // clear, and the real figure at 6 must keep its own.
    combatantOf(clone)->position = POS_NONE;
    clone->state = CODE_LEAVE;
    runCombatant(clone);
    EXPECT_TRUE(clone->deleted);
    EXPECT_EQ(pCombatant[6], real);
}

TEST_F(CombatantReact, BlownAwayBouncesOffAtMostThreeWalls)
{
    ACTION* t = place(2);
    COMBATANT* c = combatantOf(t);
    angleOf(t) = 30.0f;
    play(t, {CODE_BLOWN_AWAY});
    int lastWall = 0, bounces = 0;
    for (int i = 0; i < 2000 && t->state == CODE_BLOWN_AWAY; i++) {
        runCombatant(t);
        // During this code pauseCount holds the last wall hit, 0 before the first, so a new
        // non-zero value is one bounce.
        if (c->pauseCount != lastWall && c->pauseCount != 0) {
            EXPECT_NE(c->pauseCount, lastWall);
            lastWall = c->pauseCount;
            bounces++;
        }
    }
    EXPECT_EQ(bounces, 3);
    EXPECT_EQ(t->state, CODE_FALL_IDLE);
    EXPECT_TRUE(posX(t) < -200 || posX(t) > 840 || posY(t) < -200 || posY(t) > 680);
}

TEST_F(CombatantReact, ReviveAndPartnerFlight)
{
    ACTION* t = place(3);
    ACTION* partner = place(8);
    COMBATANT* c = combatantOf(t);
    c->statusFlags |= CST_FALLEN | CST_STAYS_4;
    c->sideFlags |= SIDE_FALLEN;
    play(t, {77, 50});
    runCombatant(t);
    EXPECT_FALSE(c->statusFlags & CST_FALLEN);
    EXPECT_FALSE(c->sideFlags & SIDE_FALLEN);
    EXPECT_EQ(t->state, 50);
    // Code 77 was done in one frame, so this is the first frame of 50, which gives the partner a
    // new queue.
    runCombatant(t);
    EXPECT_EQ(partner->state, CODE_FLEE_OFF);   // the partner flees, falls and leaves
    EXPECT_EQ(combatantOf(partner)->codes[1], CODE_SET_FALLEN);
    EXPECT_EQ(combatantOf(partner)->codes[2], CODE_LEAVE);
}

TEST_F(CombatantReact, GrowAndShrinkBackToSize)
{
    ACTION* t = place(9);
    play(t, {81, 82});
    int n = framesIn(t, 81);
    EXPECT_GT(n, 50);
    EXPECT_TRUE(combatantOf(t)->statusFlags & CST_ENLARGED);
    framesIn(t, 82);
    EXPECT_EQ(t->scaleX, 1.0f);
    EXPECT_FALSE(combatantOf(t)->statusFlags & CST_ENLARGED);
}

TEST_F(CombatantReact, FadeOutHidesAndFadeInShows)
{
    ACTION* t = place(9);
    // Fading out goes first so that the fade in starts from 0 with the sprite hidden and has to
    // undo both.
    play(t, {167, 166});
    int n = framesIn(t, 167);
    EXPECT_EQ(n, 85);   // 255 in steps of 3
    EXPECT_EQ(t->colorOverride[3], 0);
    EXPECT_TRUE(t->flags & ACT_NO_SPRITE);
    framesIn(t, 166);
    EXPECT_EQ(t->colorOverride[3], 255);
    EXPECT_FALSE(t->flags & ACT_NO_SPRITE);
    EXPECT_FALSE(t->flags & ACT_ODD_FRAMES);
}

TEST_F(CombatantReact, KnockedIntoAnotherFigureHitsIt)
{
    struct Case {
        int flags, value;
        int otherCode, otherLp;
    };
    // A plain hit of 30 takes 100 to 70; a guarded one and one of value 0 still bring on the
    // queued flinch but cost nothing.
    const Case cases[] = {
        {0, 30, CODE_FLINCH, 70},
        {HIT_MISS, 30, CODE_DODGE, 100},   // the dodge plays and moves it on itself
        {HIT_GUARD, 30, CODE_FLINCH, 100},
        {0, 0, CODE_FLINCH, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flags);
        ACTION* t = place(11);
        ACTION* other = place(12);
        other->lp = other->maxLp = 100;
        play(t, {CODE_KNOCKED_INTO});
        pushActionArgs(t, 12, k.flags, k.value);
        play(other, {CODE_STAND, CODE_FLINCH});
        // The contact comes on frame 24 and not sooner: after 23 the other figure still stands.
        frames(t, 23);
        EXPECT_EQ(other->state, CODE_STAND);
        runCombatant(t);   // reactCount 24, in the slide
        EXPECT_EQ(other->state, k.otherCode);
        EXPECT_EQ(other->lp, k.otherLp);
        EXPECT_EQ(other->link, t);
        for (ACTION* a : {t, other})
            deleteAction(a);
    }
}

}   // namespace
