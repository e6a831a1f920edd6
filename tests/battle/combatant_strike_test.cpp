/*
 * Plays strikes, projectiles, lunges and other attacks from one attacker at position 3 on targets
 * at 13 and 14, then checks life points, states and hit-stop. A test queues codes for both sides,
 * gives the attacker or its shot an entry of target position, result flags and value, and steps it
 * until the hit applies the entry and moves the target on to its reaction. Where the target is not
 * stepped itself, its state is just what the hit left. Tests that loop over cases on these same
 * figures have to reset queues, life points and flags in between.
 */
#include <algorithm>
#include <vector>

#include "combatant_fixture.h"

namespace {

class CombatantStrike : public CombatantTest {
protected:
    ACTION* action = nullptr;
    ACTION* attacker = nullptr;
    ACTION* target = nullptr;

    void SetUp() override
    {
        CombatantTest::SetUp();
        action = GetAction(1, 176);
        attacker = place(3);
        target = place(13);
        for (ACTION* t : {attacker, target}) {
            t->lp = t->maxLp = 100;
            t->fp = t->maxFp = 50;
            // The figures start already in position, so the spot a hit puts the target back on is
            // filled in by hand once the first frame has run.
            runCombatant(t);
            combatantOf(t)->savedX = t->x;   // where code 24 found it
            combatantOf(t)->savedY = t->y;
        }
    }

    // A projectile from the attacker on its way to the target.
    ACTION* shotAtTarget(int flags, int value)
    {
        ACTION* shot = createCombatant(3);
        posX(shot) = posX(attacker);
        posY(shot) = posY(attacker);
        // The heading is worked out from the shot's own position, so the shot is placed on the
        // attacker first.
        turnToTask(shot, target, 1, 0);
        speedOf(shot) = 10.0f;
        pushActionArgs(shot, 13, flags, value);
        shot->state = CODE_PROJECTILE;
        return shot;
    }

    // The action counts its hits in the first 32-bit integer of yobi.
    int hits() const { return static_cast<int32_t*>(action->yobi)[0]; }

    // The attacker strikes with one entry; the target stands waiting with
    // its reaction queued behind.
    void strikeWith(int flags, int value, int mark = 10005)
    {
        pushActionCode(action, attacker, CODE_STRIKE);
        pushActionCode(action, attacker, CODE_RUN);
        pushActionArgs(attacker, 13, flags, value);
        pushActionCode(action, target, CODE_STAND);
        pushActionCode(action, target, CODE_KNOCK_BACK);
        startActionCodes(attacker);
        startActionCodes(target);
        // The mark makes the next frame the hit frame. One attacker frame is run here, so on
        // return the hit is resolved and the target has not yet run a frame of its reaction.
        attacker->animEffect = mark;
        runCombatant(attacker);
    }
};

TEST_F(CombatantStrike, HitFrameResolvesTheTargetsReaction)
{
    struct Case {
        const char* name;
        int flags, value;
        int targetCode, targetLp, attackerLp, attackerCode, pause;
        bool targetFallen;
    };
    // Damage stops at 0: 150 against 100 leaves 0. A counter sends the 25 back, 100 to 75, and the
    // attacker goes straight on to its run. The pause is read after the hit frame has used up one,
    // so a hit-stop of 14 shows as 13 and the longer one of a felling hit as 27; a miss or a zero
    // value gives none.
    const Case cases[] = {
        {"damage", 0, 30, CODE_KNOCK_BACK, 70, 100, CODE_STRIKE, 13, false},
        {"heavy", HIT_HEAVY, 30, CODE_KNOCK_BACK, 70, 100, CODE_STRIKE, 13, false},
        {"fells", HIT_FELLS, 150, CODE_KNOCK_BACK, 0, 100, CODE_STRIKE, 27, true},
        {"miss", HIT_MISS, 30, CODE_DODGE, 100, 100, CODE_STRIKE, 0, false},
        {"afterimage dodge", HIT_AFTERIMAGE_DODGE, 30, CODE_DODGE, 100, 100, CODE_STRIKE, 13, false},
        {"guard", HIT_GUARD, 30, CODE_KNOCK_BACK, 100, 100, CODE_STRIKE, 13, false},
        {"heal", HIT_HEAL, 30, CODE_KNOCK_BACK, 100, 100, CODE_STRIKE, 13, false},
        {"counter", HIT_COUNTER, 25, CODE_KNOCK_BACK, 100, 75, CODE_RUN, 13, false},
        {"zero", 0, 0, CODE_KNOCK_BACK, 100, 100, CODE_STRIKE, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        resetCombatantQueues(3);
        combatantOf(target)->statusFlags = 0;
        resetCombatantQueues(13);
        target->lp = attacker->lp = 100;
        // A flag left on by the felling case would be taken for this case's result, and trailOn
        // left at 1 would make the after-image dodge be ignored.
        slowMotionFlag = 0;
        combatantOf(target)->trailOn = 0;
        strikeWith(k.flags, k.value);
        EXPECT_EQ(target->state, k.targetCode);
        EXPECT_EQ(target->lp, k.targetLp);
        EXPECT_EQ(attacker->lp, k.attackerLp);
        EXPECT_EQ(attacker->state, k.attackerCode);
        EXPECT_EQ(combatantOf(attacker)->pauseCount, k.pause);
        EXPECT_EQ((combatantOf(target)->statusFlags & CST_FALLEN) != 0, k.targetFallen);
        EXPECT_EQ(slowMotionFlag, k.targetFallen ? 1 : 0);
        EXPECT_EQ(combatantOf(target)->lastResult, k.flags);
        EXPECT_EQ(target->link, attacker);
        EXPECT_EQ(attacker->animEffect, 0);
    }
}

TEST_F(CombatantStrike, HealIsCappedAtMaximum)
{
    target->lp = 60;
    strikeWith(HIT_HEAL, 30);
    EXPECT_EQ(target->lp, 90);
    resetCombatantQueues(3);
    resetCombatantQueues(13);
    // The life points carry over from the first heal: 90 + 30 is 120, which is cut to 100.
    strikeWith(HIT_HEAL, 30);
    EXPECT_EQ(target->lp, 100);
}

TEST_F(CombatantStrike, AfterimageDodgeOnlyOnce)
{
    combatantOf(target)->trailOn = 1;   // already dodging with after-images
    strikeWith(HIT_AFTERIMAGE_DODGE, 30);
    EXPECT_EQ(target->state, CODE_STAND);
}

TEST_F(CombatantStrike, MissedStrikeHoldsItsLastFrameElevenFrames)
{
    strikeWith(HIT_MISS, 30);
    // strikeWith has already run the hit frame, so the count starts at 1; eleven held frames make
    // 12.
    int n = 1;
    while (attacker->state == CODE_STRIKE && n < 100) {
        runCombatant(attacker);
        n++;
    }
    EXPECT_EQ(n, 12);
    EXPECT_EQ(attacker->state, CODE_RUN);
    EXPECT_EQ(combatantOf(attacker)->argRead, 1);
}

TEST_F(CombatantStrike, HitStopFreezesTheStriker)
{
    strikeWith(0, 30);
    // 14 frames of hit-stop, then 11 of the held last frame.
    int n = 1;
    while (attacker->state == CODE_STRIKE && n < 100) {
        runCombatant(attacker);
        n++;
    }
    // The hit frame belongs both to the 14 frames of hit-stop and to the 12 of a missed strike, so
    // it is taken off once: 25.
    EXPECT_EQ(n, 14 + 12 - 1);
}

TEST_F(CombatantStrike, RepeatedStrikeShuddersFirst)
{
    // With repeatHit set, the strike makes the target shudder without taking life; it still counts
    // a hit and clears repeatHit.
    combatantOf(attacker)->repeatHit = 1;
    strikeWith(0, 30, 10005);
    EXPECT_EQ(target->state, CODE_SHUDDER);
    EXPECT_EQ(target->lp, 100);
    EXPECT_EQ(hits(), 1);
    EXPECT_EQ(combatantOf(attacker)->repeatHit, 0);
    // The final mark of a shudder-only frame counts no hit.
    resetCombatantQueues(3);
    resetCombatantQueues(13);
    // repeatHit is 0 by now, so it is the mark 20005 that brings the shudder.
    strikeWith(0, 30, 20005);
    EXPECT_EQ(target->state, CODE_SHUDDER);
    EXPECT_EQ(hits(), 1);
    // A counter is never shudder-only.
    resetCombatantQueues(3);
    resetCombatantQueues(13);
    strikeWith(HIT_COUNTER, 10, 20005);
    EXPECT_EQ(attacker->lp, 90);
}

TEST_F(CombatantStrike, NoTargetKeepsTheMark)
{
    // Nobody is placed at 11 in this test, and the other numbers lead to no figure either. The
    // mark stays because no hit used it up.
    for (int bad : {11, 22, 60, 255}) {
        resetCombatantQueues(3);
        pushActionCode(action, attacker, CODE_STRIKE);
        pushActionArgs(attacker, bad, 0, 30);
        startActionCodes(attacker);
        attacker->animEffect = 10005;
        runCombatant(attacker);
        EXPECT_EQ(attacker->animEffect, 10005) << bad;
    }
}

TEST_F(CombatantStrike, ComboPlaysItsRowAndStopsAtTheRowEnd)
{
    struct Case {
        int row;
        std::vector<int> motions;
    };
    // Round brackets build a vector of 10 equal motions; braces would make a list of the two
    // numbers. Row 5 has no end mark, so the combo must stop at COMBO_COLUMNS and not read on past
    // the row.
    const Case cases[] = {
        {0, {7, 8, 16, 15, 10, 11, 13, 12, 14}},
        {1, std::vector<int>(10, MOTION_FALLEN)},
        {5, std::vector<int>(COMBO_COLUMNS, MOTION_STAND)},   // no end mark: 20 bytes
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        resetCombatantQueues(3);
        combatantOf(attacker)->kindDigit = k.row;
        pushActionCode(action, attacker, CODE_COMBO);
        pushActionArgs(attacker, 13, 0, 10);
        startActionCodes(attacker);
        std::vector<int> seen;
        // Each frame shows one motion, and the frame that ends the combo shows the last: 9 motions
        // in row 0, 9 frames. The limit of 50 stops a combo that would never end.
        for (int i = 0; i < 50 && attacker->state == CODE_COMBO; i++) {
            runCombatant(attacker);
            seen.push_back(target->action);
        }
        EXPECT_EQ(seen, k.motions);
        EXPECT_EQ(attacker->state, CODE_FALL_IDLE);
        // comboStep is not part of a figure, so it has to be back at 0 or the next combo would
        // begin in the middle of its row.
        EXPECT_EQ(comboStep, 0);
        EXPECT_EQ(target->state, CODE_SHUDDER);
    }
    // A row number from outside the table ends the combo at once.
    resetCombatantQueues(3);
    combatantOf(attacker)->kindDigit = 12;
    pushActionCode(action, attacker, CODE_COMBO);
    pushActionArgs(attacker, 13, 0, 10);
    startActionCodes(attacker);
    runCombatant(attacker);
    EXPECT_EQ(attacker->state, CODE_FALL_IDLE);
}

TEST_F(CombatantStrike, SweepHitsEveryEntryAndShakes)
{
    ACTION* other = place(14);
    other->lp = 40;
    pushActionCode(action, attacker, 84);
    pushActionArgs(attacker, 13, 0, 30);
    pushActionArgs(attacker, 14, HIT_FELLS, 50);
    pushActionArgs(attacker, 99, 0, 50);   // no such position: passed over
    // The reactions are queued but not started: the sweep itself must start them.
    for (ACTION* t : {target, other}) {
        pushActionCode(action, t, CODE_KNOCK_BACK);
    }
    startActionCodes(attacker);
    // One frame works through the entries: 100 - 30 is 70, 40 - 50 stops at 0, and the entry for
    // 99 does not end the sweep.
    runCombatant(attacker);
    EXPECT_EQ(target->lp, 70);
    EXPECT_EQ(other->lp, 0);
    EXPECT_TRUE(combatantOf(other)->statusFlags & CST_FALLEN);
    EXPECT_EQ(target->state, CODE_KNOCK_BACK);
    EXPECT_EQ(other->state, CODE_KNOCK_BACK);
    EXPECT_EQ(shakeOn, 1);
    EXPECT_EQ(shakeMax, 6);
    EXPECT_EQ(attacker->state, CODE_FALL_IDLE);
}

TEST_F(CombatantStrike, RecoilHurtsTheUser)
{
    struct Case {
        int flags, value, userLp, targetLp;
    };
    // The plain case takes the 20 from the user, not the target. A heal gives it to the target, 50
    // to 70, while guard and counter change neither side.
    const Case cases[] = {
        {0, 20, 80, 50},
        {HIT_GUARD, 20, 100, 50},
        {HIT_HEAL, 20, 100, 70},
        {HIT_COUNTER, 20, 100, 50},
    };
    for (const Case& k : cases) {
        resetCombatantQueues(3);
        attacker->lp = 100;
        target->lp = 50;
        pushActionCode(action, attacker, 214);
        pushActionArgs(attacker, 13, k.flags, k.value);
        startActionCodes(attacker);
        runCombatant(attacker);
        EXPECT_EQ(attacker->lp, k.userLp) << k.flags;
        EXPECT_EQ(target->lp, k.targetLp) << k.flags;
        EXPECT_EQ(attacker->state, CODE_FALL_IDLE);
    }
}

TEST_F(CombatantStrike, MissedProjectileFliesOnUntilOffScreen)
{
    ACTION* shot = shotAtTarget(HIT_MISS, 30);
    pushActionCode(action, target, CODE_STAND);
    startActionCodes(target);
    int n = 0;
    while (!shot->deleted && n++ < 300)
        runCombatant(shot);
    EXPECT_TRUE(shot->deleted);
    EXPECT_TRUE(posX(shot) < -200 || posX(shot) > 840 || posY(shot) < -200 || posY(shot) > 680);
    // The target had just a stand queued, so the dodge comes from the miss itself.
    EXPECT_EQ(target->state, CODE_DODGE);
    EXPECT_EQ(target->lp, 100);
}

TEST_F(CombatantStrike, ProjectileHitIsRemovedAtTheTarget)
{
    ACTION* shot = shotAtTarget(0, 30);
    pushActionCode(action, target, CODE_STAND);
    pushActionCode(action, target, CODE_FLINCH);
    startActionCodes(target);
    int n = 0;
    while (!shot->deleted && n++ < 300)
        runCombatant(shot);
    EXPECT_TRUE(shot->deleted);
    EXPECT_LT(distanceToTask(shot, target), 40);
    EXPECT_EQ(target->lp, 70);
    EXPECT_EQ(target->state, CODE_FLINCH);
}

// A second shot at a target still reacting to the first waits at it and
// hits once the target stands on its next wait; a target dissolving away
// takes it at once.
TEST_F(CombatantStrike, ProjectileWaitsForATargetStillReacting)
{
    struct Case {
        int code;
        bool waits;
    };
    for (const Case& k : {Case{CODE_FLINCH, true}, Case{CODE_DISSOLVE, false}}) {
        SCOPED_TRACE(k.code);
        resetCombatantQueues(13);
        target->lp = 100;
        ACTION* shot = shotAtTarget(0, 30);
        // Three codes: the one being played, the wait at which the shot may hit, and the reaction
        // that hit must bring.
        pushActionCode(action, target, k.code);
        pushActionCode(action, target, CODE_IDLE);
        pushActionCode(action, target, CODE_STAGGER);
        startActionCodes(target);
        int n = 0;
        // The target has to run too, or its flinch would never end. The loop stops as soon as the
        // target reaches idle, before the shot can act on that.
        while (k.waits && target->state == k.code && n++ < 300) {
            runCombatant(shot);
            runCombatant(target);
        }
        if (k.waits) {
            EXPECT_FALSE(shot->deleted);   // it held at the target
            EXPECT_LT(distanceToTask(shot, target), 20);
            EXPECT_EQ(target->lp, 100);
            EXPECT_EQ(target->state, CODE_IDLE);
        }
        while (!shot->deleted && n++ < 300)
            runCombatant(shot);
        EXPECT_TRUE(shot->deleted);
        EXPECT_EQ(target->lp, 70);
        // A dissolving target loses the life points but keeps its code: the hit does not pull it
        // on to the queued idle.
        EXPECT_EQ(target->state, k.waits ? CODE_STAGGER : k.code);
    }
}

TEST_F(CombatantStrike, CastStartsEveryTarget)
{
    ACTION* other = place(14);
    pushActionCode(action, attacker, 65);
    pushActionArgs(attacker, 13, 0, 0);
    pushActionArgs(attacker, 14, 0, 0);
    for (ACTION* t : {target, other})
        pushActionCode(action, t, CODE_FLINCH);
    startActionCodes(attacker);
    // Both flinches are queued but not started; this single marked frame must start the two of
    // them.
    attacker->animEffect = 10001;
    runCombatant(attacker);
    EXPECT_EQ(target->state, CODE_FLINCH);
    EXPECT_EQ(other->state, CODE_FLINCH);
}

TEST_F(CombatantStrike, LungeWindsUpRunsAndKills)
{
    struct Case {
        int flags;
        int targetLp, attackerLp, pause, followThrough;
    };
    // The value is 0 throughout, so it is HIT_FELLS that takes the life: the target's, or with
    // HIT_COUNTER the lunger's. The hit-stop is 28 when somebody is felled and 14 otherwise.
    const Case cases[] = {
        {HIT_MARK | HIT_FELLS, 0, 100, 28, 28},
        {HIT_MARK | HIT_COUNTER | HIT_FELLS, 100, 0, 28, 0},   // the countered lunger moves on at once
        {HIT_MISS, 100, 100, 14, 14},
        {0, 100, 100, 14, 14},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flags);
        resetCombatantQueues(3);
        combatantOf(attacker)->statusFlags = 0;
        combatantOf(target)->statusFlags = 0;
        resetCombatantQueues(13);
        attacker->lp = target->lp = 100;
        // The loop further down takes a non-zero repeatHit as the moment of contact, so it must
        // start from 0. The lunger also goes back home, since the case before left it near the
        // target.
        combatantOf(attacker)->repeatHit = 0;
        combatantOf(attacker)->frameCount = 0;
        combatantOf(attacker)->pauseCount = 0;
        posX(attacker) = (float)combatantOf(attacker)->homeX;
        posY(attacker) = (float)combatantOf(attacker)->homeY;
        pushActionCode(action, attacker, 108);
        pushActionArgs(attacker, 13, k.flags, 0);
        pushActionCode(action, target, CODE_STAND);
        pushActionCode(action, target, CODE_FLINCH);
        startActionCodes(attacker);
        startActionCodes(target);
        float x = posX(attacker);
        frames(attacker, 60);
        EXPECT_EQ(posX(attacker), x);   // the wind-up stays on the spot
        EXPECT_EQ(attacker->animSpeed, 290);
        int n = 0;
        while (combatantOf(attacker)->repeatHit == 0 && n++ < 200)
            runCombatant(attacker);
        EXPECT_LE(distanceToTask(attacker, target), 69 + 16);
        EXPECT_EQ(target->lp, k.targetLp);
        EXPECT_EQ(attacker->lp, k.attackerLp);
        EXPECT_EQ(combatantOf(attacker)->pauseCount, k.pause);
        EXPECT_EQ(target->state, (k.flags & HIT_MISS) ? CODE_DODGE : CODE_FLINCH);
        n = 0;
        while (attacker->state == 108 && n++ < 100)
            runCombatant(attacker);
        EXPECT_EQ(n, k.followThrough);   // the follow-through lasts the hit-stop
    }
}

TEST_F(CombatantStrike, LobbedObjectLandsOnItsDestinationAndHits)
{
    ACTION* obj = createCombatant(3);
    COMBATANT* oc = combatantOf(obj);
    posX(obj) = posX(attacker);
    posY(obj) = posY(attacker) - 40;
    const float dx = posX(target), dy = posY(target);
    turnToPoint(obj, dx, dy, 1, 0);
    // At a sixtieth of the distance per frame the flight takes 60 frames; 300 pixels would mean 5
    // a frame.
    speedOf(obj) = (float)distanceToPoint(obj, dx, dy) / 60.0f;
    oc->destX = (int)dx;
    oc->destY = (int)dy;
    lobBaseY(obj) = posY(obj);
    oc->kindDigit = 2;
    pushActionCode(action, obj, 111);
    pushActionCode(action, obj, 112);
    pushActionCode(action, obj, CODE_DELETE);
    pushActionArgs(obj, 13, 0, 35);
    nextActionCode(obj);
    pushActionCode(action, target, CODE_STAND);
    pushActionCode(action, target, CODE_FLINCH);
    startActionCodes(target);
    const float startY = posY(obj);
    float highest = posY(obj);
    for (int i = 0; i < 59; i++) {
        runCombatant(obj);
        highest = std::min(highest, posY(obj));
    }
    EXPECT_EQ(obj->state, 111);
    // y grows downwards, so the highest point is the smallest y. A straight flight would have its
    // middle at the average of the two heights; an arc of 100 passes about 100 above that, and 90
    // leaves room for the frame steps.
    EXPECT_LT(highest, (startY + dy) / 2 - 90.0f);   // an arc 100 high, not a line
    // Frame 60 lands the object and sets it exactly on the whole-number destination, so rounding
    // during the flight does not matter.
    runCombatant(obj);
    EXPECT_EQ(obj->state, 112);
    EXPECT_EQ(posX(obj), (float)(int)dx);
    EXPECT_EQ(posY(obj), (float)(int)dy);
    runCombatant(obj);
    EXPECT_EQ(target->lp, 65);
    EXPECT_EQ(target->state, CODE_FLINCH);
    runCombatant(obj);
    EXPECT_TRUE(obj->deleted);
}

TEST_F(CombatantStrike, ChargeRunsThroughItsTargetsAndOffTheScreen)
{
    ACTION* other = place(14);
    pushActionCode(action, attacker, 88);
    pushActionArgs(attacker, 13, 0, 0);
    pushActionArgs(attacker, 14, 0, 0);
    for (ACTION* t : {target, other})
        pushActionCode(action, t, CODE_FLINCH);
    startActionCodes(attacker);
    int n = 0;
    // The charge ends off the screen and not at a target, so both are hit on the way; the 500
    // frames bound the loop if it never gets out.
    while (attacker->state == 88 && n++ < 500)
        runCombatant(attacker);
    EXPECT_EQ(target->state, CODE_FLINCH);
    EXPECT_EQ(other->state, CODE_FLINCH);
    EXPECT_EQ(attacker->state, CODE_FALL_IDLE);
    EXPECT_TRUE(posX(attacker) < -200 || posX(attacker) > 840 || posY(attacker) < -200 || posY(attacker) > 680);
}

// A later target of a volley was never reached by its attacker (code 24
// records only the first): the hit takes it back to its home, not to the
// screen's corner.
TEST_F(CombatantStrike, AHitOnAFigureNoAttackerReachedPutsItHome)
{
    ACTION* other = place(14);
    other->lp = other->maxLp = 100;
    runCombatant(other);
    const float homeX = posX(other), homeY = posY(other);
    ACTION* shot = createCombatant(4);
    posX(shot) = posX(attacker);
    posY(shot) = posY(attacker);
    turnToTask(shot, other, 1, 0);
    speedOf(shot) = 10.0f;
    pushActionArgs(shot, 14, 0, 30);
    shot->state = CODE_PROJECTILE;
    pushActionCode(action, other, CODE_STAND);
    pushActionCode(action, other, CODE_FLINCH);
    startActionCodes(other);
    for (int n = 0; !shot->deleted && n < 300; n++)
        runCombatant(shot);
    // Without a hit the figure might simply never have moved, and the position checks would pass
    // for nothing.
    ASSERT_EQ(other->lp, 70);
    EXPECT_NEAR(posX(other), homeX, 1.0f);
    EXPECT_NEAR(posY(other), homeY, 1.0f);
}

}   // namespace
