/*
 * Plays action codes on battle figures whose animations come from the demo set, so the tests can
 * rely on loaded motions and their cue frames. The fixture loads the animation data before it
 * starts the task list and enters the battle state, and it tears down in the reverse order. The
 * tests then step animations directly, or run an attacker and its target side by side, one frame
 * at a time.
 */
#include "combatant_fixture.h"
#include "ui/demo_fixture.h"

namespace {

// The demo set's battle figures played by the combatant codes.
class CombatantData : public DemoSetTest {
protected:
    void SetUp() override
    {
        DemoSetTest::SetUp();
        ASSERT_EQ(loadAnime(), 0);
        initAction();
        procNo = PROC_BATTLE;
        procSubNo = 6;
        turnFlags = 0;
    }
    void TearDown() override
    {
        endAction();
        DemoSetTest::TearDown();
    }
    static ACTION* place(int position)
    {
        ACTION* t = createCombatant(position);
        pCombatant[position] = t;
        COMBATANT* c = combatantOf(t);
        posX(t) = (float)c->homeX;
        posY(t) = (float)c->homeY;
        faceFront(t);
        resetCombatantQueues(position);
        t->lp = t->maxLp = 100;
        return t;
    }
};

TEST_F(CombatantData, FiguresHaveEveryBattleMotionInEveryDirection)
{
    for (int anim : {100500, 100501, 100502, 101031}) {
        ACTION* t = createCombatant(0);
        t->animNo = anim;
        for (int dir = 0; dir < 8; dir++)
            for (int motion = MOTION_STAND; motion <= MOTION_PAPER; motion++) {
                t->dir = dir;
                t->action = motion;
                // -1 equals no motion number, so no motion counts as already playing when the step
                // begins.
                t->actionLast = -1;
                EXPECT_EQ(stepBattleAnimation(t, 1), 0) << anim << " " << dir << " " << motion;
                EXPECT_GE(t->graphicNo, 0);
            }
        deleteAction(t);
    }
    for (int n : {22050, 22081, 22090, 22121, 22106, 26220})
        EXPECT_GE(indexOf(n), 1) << n;
    for (int n : {110001, 110004, 110007, 110008, 110016, 110133, 110169, 103000})
        EXPECT_GE(findAnime(n - ANIME_FIRST), 0) << n;
}

TEST_F(CombatantData, StrikeShuddersOnItsFirstCueAndHitsOnTheLast)
{
    ACTION* a = place(3);
    ACTION* b = place(13);
    runCombatant(b);
    combatantOf(b)->savedX = b->x;
    combatantOf(b)->savedY = b->y;
    pushActionCode(nullptr, a, CODE_STRIKE);
    // Position 13 is the target and 40 the damage: 100 - 40 leaves the 60 LP checked at the end.
    pushActionArgs(a, 13, 0, 40);
    pushActionCode(nullptr, b, CODE_STAND);
    // The flinch waits behind the stand, so finding b in it at the end shows that the strike moved
    // its target on.
    pushActionCode(nullptr, b, CODE_FLINCH);
    startActionCodes(a);
    startActionCodes(b);
    bool shuddered = false;
    for (int i = 0; i < 400 && a->state == CODE_STRIKE; i++) {
        runCombatant(a);
        runCombatant(b);
        if (b->state == CODE_SHUDDER)
            shuddered = true;
        // Until the shudder has been seen, the target must still have its full LP.
        if (!shuddered) {
            EXPECT_EQ(b->lp, 100);
        }
    }
    EXPECT_TRUE(shuddered);
    EXPECT_EQ(b->lp, 60);
    EXPECT_EQ(b->state, CODE_FLINCH);
    EXPECT_EQ(a->state, CODE_FALL_IDLE);
}

TEST_F(CombatantData, ThrowFindsItsHitFrame)
{
    ACTION* a = place(3);
    place(13);
    pushActionCode(nullptr, a, CODE_THROW);
    pushActionArgs(a, 13, 0, 10);
    startActionCodes(a);
    runCombatant(a);
    EXPECT_EQ(a->action, MOTION_THROW);   // the throw has a hit frame
    a->action = MOTION_STAND;             // a stand never reaches one
    EXPECT_EQ(skipToHitMark(a), 0);
}

}   // namespace
