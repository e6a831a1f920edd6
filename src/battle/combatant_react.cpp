/*
 * Plays what a blow or an ending does to a figure: shivering, sliding, dodging, flying off,
 * falling, fading, changing size and finally leaving the battle. reactCode picks the handler for
 * the code, and the longer reactions run in phases counted in reactCount, with frameCount and
 * pauseCount serving smaller counts inside a phase. lastResult, stored when the hit lands, decides
 * the pose and the variants, and link names the figure that struck. Slow motion is one global
 * switch shared by the falling figures, so it is let go through slowOff and not cleared directly.
 */
#include "battle/combatant.h"
#include "battle/combatant_codes.h"
#include "battle/combatant_links.h"
#include "core/mathutil.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "sound/sound.h"

namespace combat {
namespace {

constexpr int ALPHA = 3;   // the alpha byte of the colour override
// Bit 3, matching index ALPHA of colorOverride (1 << 3 is 8).
constexpr uint8_t ALPHA_OVERRIDE = 8;

// spinTurns and blinkCount share the word work[0], so a leftover from one would spoil the other;
// spin clears it when it ends.
int& spinTurns(ACTION* t) { return t->work[0]; }
int& spinFrames(ACTION* t) { return t->work[1]; }
int& blinkCount(ACTION* t) { return t->work[0]; }

// Motion 9 (guard) in place of 8 when the last hit was guarded so.
int hurtMotion(const COMBATANT* c) { return (c->lastResult & (0x4 | 0x400 | 0x800)) ? MOTION_GUARD : MOTION_DAMAGE; }

// Length of the opening phase, doubled for a fallen figure because it plays in slow motion.
int reactLength(const COMBATANT* c) { return fallen(c) ? 28 : 14; }

// Turning round before each step of 5 pixels makes the figure jerk to and fro on the spot. The
// opening phases call this 13 or 27 times, an odd number, so the angle ends up reversed and the
// movement that follows goes away from where the figure was heading. The picture's direction is
// not changed.
void shiver(ACTION* me)
{
    speedOf(me) = 5.0f;
    angleOf(me) += 180.0f;
    normalizeTaskAngle(me);
    stepForward(me);
}

void slide(ACTION* me, COMBATANT* c)
{
    // Braking by 0.3 a frame from speed 5 gives steps of 4.7, 4.4 and so on, about 39 pixels in 17
    // frames. Without the floor at 0 the figure would start to slide back.
    speedOf(me) -= 0.3f;
    if (speedOf(me) < 0.0f)
        speedOf(me) = 0.0f;
    stepForward(me);
    // Dust on every third frame; the callers set frameCount to 0 when the slide begins.
    if (c->frameCount % 3 == 0)
        spawnSpriteAt(me, 110006);
    c->frameCount++;
}

void slowOn(COMBATANT* c)
{
    slowMotionFlag = 1;
    c->slowRequest = 1;
}

void slowOff(COMBATANT* c)
{
    // The figure's own request is still counted here, so 1 means that no other one is left. With
    // two falling, the first to finish leaves slow motion on and the second ends it. Clearing the
    // request before the count would break this test.
    if (countSlowMotionFallers() <= 1)
        slowMotionFlag = 0;
    c->slowRequest = 0;
}

void turnOneStep(ACTION* me) { me->dir = (me->dir + 1) & 7; }

// Takes the pointer by reference and clears it, so a second call on the same field does nothing.
void dropTask(ACTION*& t)
{
    if (t)
        deleteAction(t);
    t = nullptr;
}

void runToLastFrame(ACTION* me)
{
    // The bound ends the loop for a motion that does not report an end, such as a frozen one.
    for (int i = 0; i < 1000; i++) {
        me->animWait = 0;
        if (stepOnce(me))
            break;
    }
}

void loseLp(ACTION* t, int value)
{
    t->lp -= value;
    if (t->lp < 0)
        t->lp = 0;
}

// Code 203: the knocked figure hits the entry's target on its way.
void knockInto(ACTION* me, COMBATANT* c)
{
    // The reference points into the queue, so the entry is popped only at the very end, after its
    // last use.
    COMBATANT_ARG& e = entry(c);
    ACTION* target = entryTarget(c);
    if (!target)
        return;
    COMBATANT* tc = combatantOf(target);
    uint32_t f = (uint32_t)e.flags;
    // Read before the target is linked to this figure. The aura flash and the element labels
    // belong to the original striker, while the target reacts to the figure that flew into it.
    ACTION* striker = me->link;
    target->link = me;
    // The target's own reaction reads this result later to choose its pose and variant, so it is
    // stored before the target is moved on.
    tc->lastResult = e.flags;
    tc->pauseCount = 0;
    tc->effectState = 0;
    showHitMarks(c->position, me);
    // A dodge moves the target on by itself when it ends.
    bool dodges = false;
    if (f & HIT_MISS) {
        target->state = CODE_DODGE;
        dodges = true;
    } else if (f & HIT_AFTERIMAGE_DODGE) {
        // The trail is started once. If it is already on, nothing is shown here and the target is
        // simply moved on below.
        if (tc->trailOn == 0) {
            playSe(210, target->x);
            tc->trailOn = 1;
            target->state = CODE_DODGE;
            dodges = true;
        }
    } else if (!(f & (HIT_HEAL | HIT_GUARD))) {
        // A healed or guarded hit skips the whole block: no spark, no fall and no loss of points.
        if (!(f & HIT_COUNTER) && (f & HIT_CLEAR_MARK)) {
            dropTask(tc->statusMarkTask);
            tc->statusFlags &= ~0x20u;
        }
        if (f & HIT_HEAVY)
            spawnHitSpark(target, 110008, 0);
        int spark = (f & HIT_SPARK_PLAIN) ? 110000 : (f & HIT_SPARK_ALT) ? 110098 : 110001 + getRandom(0, 2);
        spawnHitSpark(target, spark, 0);
        showAuraHitFlash(striker, target);
        if (f & HIT_FELLS)
            fellFigure(target);
        // A countered hit shows its spark but takes no points from the target here.
        if (!(f & HIT_COUNTER)) {
            int kind = c->actionKind;
            if (e.value != 0) {
                // These kinds of action show the number without taking the points here.
                if (kind != 84 && kind != 85 && kind != 87)
                    loseLp(target, e.value);
                showBattleNumber(target->x, target->y - 80, e.value, 6, 2);
                if (f & HIT_HEAVY)
                    showPopLabel(target, 22454, 0, 0);
                showElementLabels(striker, target);
            } else {
                showPopLabel(target, (f & HIT_ZERO_LABEL) ? 22459 : 22331, 0, 0);
            }
        }
    }
    if (!dodges)
        nextActionCode(target);
    turnToTask(target, me, 1, 0);
    popActionArgs(me);
}

// With m at 14 the figure shivers in frames 1 to 13, slides in 14 to 33, stands still until 53 and
// moves on at 54. A fallen one has m at 28 and moves on at 68.
void knockBack(ACTION* me, COMBATANT* c, int code)
{
    me->action = hurtMotion(c);
    setTime(me, 50);
    int n = ++c->reactCount;
    int m = reactLength(c);
    if (n < m) {
        shiver(me);
        if (fallen(c))
            slowOn(c);
    } else if (n < m + 20) {
        if (code == CODE_KNOCK_BACK_SPIN || (c->lastResult & HIT_HEAVY))
            turnOneStep(me);
        // The start of the slide sets up what slide needs, speed and dust count, and lets go of
        // slow motion.
        if (n == m) {
            speedOf(me) = 5.0f;
            if (fallen(c))
                slowOff(c);
            c->frameCount = 0;
        }
        slide(me, c);
        // Both numbers are ten frames after the slide begins (28 + 10 and 14 + 10), so the
        // collision comes in the middle of it.
        if (code == CODE_KNOCKED_INTO && n == (fallen(c) ? 38 : 24))
            knockInto(me, c);
    } else if (n >= m + 40) {
        c->reactCount = 0;
        nextActionCode(me);
        if (fallen(c) && !(c->lastResult & (0x10 | 0x3000))) {
            speedOf(me) = 1.0f;
            setTime(me, 250);
        } else {
            speedOf(me) = 6.0f;
            setTime(me, 100);
        }
        // The state read here is already the next code. returnHome sets no speed of its own, so
        // its walking speed has to be given now.
        if (me->state == CODE_RETURN_HOME)
            speedOf(me) = 4.0f;
    }
    stepOnce(me);
}

// Thirteen steps of 4 pixels backwards, 52 in total, then standing until frame 27. From 28 on the
// figure waits until its striker is gone or has left CODE_STRIKE, so that it does not walk back
// into the blow.
void dodge(ACTION* me, COMBATANT* c)
{
    setTime(me, 100);
    int n = ++c->reactCount;
    bool spin = (c->lastResult & 0x8000000) != 0;
    if (spin && n % 2 == 0)
        turnOneStep(me);
    if (n <= 13) {
        me->action = MOTION_WALK;
        speedOf(me) = -4.0f;
        stepForward(me);
    } else if (n <= 27) {
        me->action = MOTION_STAND;
    } else {
        ACTION* striker = me->link;
        if (!striker || striker->deleted || striker->state != CODE_STRIKE) {
            // The turning changed only the picture's direction; this takes it back from the angle,
            // which stayed as it was.
            if (spin)
                updateDirection(me);
            me->action = MOTION_STAND;
            speedOf(me) = (c->lastResult & (0x10 | 0x1000)) ? 6.0f : 4.0f;
            c->reactCount = 0;
            nextActionCode(me);
        }
    }
    stepOnce(me);
}

// Reached m in codes 32, 33 and 109: the figure is sent flying.
void launchStart(ACTION* me, COMBATANT* c, bool sound)
{
    if (sound)
        playSe(207, me->x);
    // Slow motion ends as the flight starts, so it covers only the shivering before it.
    if (fallen(c)) {
        slowOff(c);
        c->sideFlags |= SIDE_FALLEN;
    }
    for (int i = 0; i < 40; i++)
        spawnBurstParticle(me, 110004);
    // blownAway counts its bounces in frameCount and keeps the last wall in pauseCount, so both
    // must start at 0.
    c->frameCount = 0;
    c->pauseCount = 0;
}

// After shivering, the figure flies at 15 pixels a frame, bounces off the screen edges three times
// and then leaves through whichever side it reaches.
void blownAway(ACTION* me, COMBATANT* c)
{
    me->action = hurtMotion(c);
    setTime(me, 100);
    int n = ++c->reactCount;
    int m = reactLength(c);
    if (n < m) {
        shiver(me);
        if (fallen(c))
            slowOn(c);
    }
    if (n == m) {
        launchStart(me, c, true);
        speedOf(me) = 15.0f;
    }
    if (n >= m) {
        stepForward(me);
        turnOneStep(me);
        if (c->frameCount < 3) {
            int w = imageWidth(me);
            // The top edge is tested with the picture's upper offset, the bottom edge with the
            // figure's own point.
            int h0 = -me->offY;
            float x = posX(me), y = posY(me);
            float& a = angleOf(me);
            int wall = 0;
            // The wall hit last is left out of the test. The figure may still be beyond that edge
            // in the next frame and would otherwise be turned back into it.
            if (x < (float)(w / 2) && c->pauseCount != 1) {
                a = 180.0f - a;
                wall = 1;
            } else if (x > (float)(640 - w / 2) && c->pauseCount != 2) {
                // Mirrors the horizontal part of the course: 30 becomes 510, the same direction as
                // 150. At the top and bottom the vertical part is mirrored instead, 300 becoming
                // 60.
                a = 540.0f - a;
                wall = 2;
            } else if (y < (float)h0 && c->pauseCount != 3) {
                a = 360.0f - a;
                wall = 3;
            } else if (y > 480.0f && c->pauseCount != 4) {
                a = -a;
                wall = 4;
            }
            if (wall) {
                c->frameCount++;
                playSe(208, me->x);
                c->pauseCount = wall;
            }
        } else if (offScreen(me)) {
            nextActionCode(me);
            c->pauseCount = 0;
        }
    }
    // Run through to the end on each frame, so the flying figure shows the final picture of its
    // motion.
    runToLastFrame(me);
}

void flungOff(ACTION* me, COMBATANT* c)
{
    me->action = hurtMotion(c);
    setTime(me, 100);
    int n = ++c->reactCount;
    int m = reactLength(c);
    if (n < m) {
        shiver(me);
        if (fallen(c))
            slowOn(c);
    } else {
        // launchStart must run once, on the first frame of the flight; unlike blownAway there are
        // no bounces, and the figure leaves in a straight line.
        if (n == m)
            launchStart(me, c, false);
        spawnSpriteAt(me, 110005);
        speedOf(me) = 15.0f;
        stepForward(me);
        if (offScreen(me))
            nextActionCode(me);
    }
    stepOnce(me);
}

void launched(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_DAMAGE;
    setTime(me, 100);
    int n = ++c->reactCount;
    int m = reactLength(c);
    if (n < m) {
        // Backs away at 2 pixels a frame. Turning the angle by 180 and using a positive speed
        // later continues the same way, only much faster.
        speedOf(me) = -2.0f;
        if (fallen(c))
            slowOn(c);
    } else if (n == m) {
        launchStart(me, c, true);
        speedOf(me) = 32.0f;
        angleOf(me) += 180.0f;
    } else if (offScreen(me)) {
        nextActionCode(me);
        c->pauseCount = 0;
        // The screen shakes at the moment the figure is gone from it.
        shakeMax = 6;
        shakeOn = 1;
    }
    stepForward(me);
    step(me);
}

void spin(ACTION* me, COMBATANT*)
{
    int& frames = spinFrames(me);
    int& turns = spinTurns(me);
    if (frames == 0) {
        me->action = MOTION_DAMAGE;
        playSe(163, me->x);
        playSe(171, me->x);
    }
    frames += 1;
    // The gap between changes shrinks as the turns add up: they fall on frames 36, 70, 102, 132
    // and so on, the tenth on frame 270, which ends the spin.
    int every = 36 - turns;
    if (turns == 36 || (every > 0 && frames % every == 0)) {
        if (me->action == MOTION_GUARD) {
            me->action = MOTION_DAMAGE;
            playSe(163, me->x);
            playSe(171, me->x);
            // The picture turns by a quarter only when guard changes back to damage, so on every
            // second change.
            me->dir = (me->dir + 2) & 7;
        } else if (me->action == MOTION_DAMAGE) {
            me->action = MOTION_GUARD;
            playSe(163, me->x);
            playSe(174, me->x);
        }
        turns += 1;
        if (turns >= 10) {
            frames = turns = 0;
            me->work2 = 0;
            me->action = MOTION_GUARD;
            faceFront(me);
            nextActionCode(me);
        }
    }
    // Three steps a frame make the motion run at triple pace.
    for (int i = 0; i < 3; i++)
        stepOnce(me);
}

void unEnlarge(ACTION* me, COMBATANT* c)
{
    if (c->statusFlags & CST_ENLARGED) {
        me->scaleX = me->scaleY = 1.0f;
        c->statusFlags &= ~CST_ENLARGED;
    }
}

// Lets the figure fall and, once the motion has ended, sorts out what becomes of it: gone for good
// through 208, left lying on the field, or dissolved.
void fall(ACTION* me, COMBATANT* c, int code)
{
    if (c->auraTask0) {
        me->state = 159;   // the transformation is undone first
        return;
    }
    // As on the way home, a rider pair with a fallen member skips this fall and one more queued
    // directly behind it.
    if (code == CODE_FALL && c->riderSprite && isRidingPairFallen(me)) {
        nextActionCode(me);
        if (me->state == CODE_FALL)
            nextActionCode(me);
        return;
    }
    me->action = MOTION_FALLEN;
    setTime(me, 100);
    // Everything below runs once, in the frame in which the motion ends; the attached sprites stay
    // with the figure until then.
    if (!stepOnce(me))
        return;
    unEnlarge(me, c);
    dropTask(c->flatMarkTask);
    dropTask(c->statusMarkTask);
    dropTask(c->effectTask);
    if (code == CODE_FALL_FOR_GOOD) {
        dropTask(c->companionTask);
        me->state = 208;
    } else if (c->statusFlags & (CST_STAYS_4 | CST_STAYS_8)) {
        // A figure that stays keeps a mark in extraTask, which code 77 removes again. An existing
        // pointer is replaced only when a new mark was made.
        if (ACTION* f = attachCentreFollower(me, 110169))
            c->extraTask = f;
        playSe(215, me->x);
        c->sideFlags |= SIDE_FALLEN;
        nextActionCode(me);
    } else {
        dropTask(c->companionTask);
        c->sideFlags |= SIDE_FALLEN;
        me->state = CODE_DISSOLVE;
    }
}

void dissolve(ACTION* me, COMBATANT* c, int code)
{
    // With Direct3D the figure fades by alpha; without it the picture blinks and a battle effect
    // finishes the job.
    if (isDirect3DActive()) {
        // 255 serves as a mark that the sound was played, so it is heard once and not on each
        // frame.
        if (c->frameCount != 255) {
            c->frameCount = 255;
            playSe(218, me->x);
        }
        me->colorMask = ALPHA_OVERRIDE;
        uint8_t& a = me->colorOverride[ALPHA];
        if (a != 0) {
            spawnRisingSpark(me);
            // The alpha is a byte, so 3 - 4 would wrap to 255 and bring the figure back; below 4
            // it goes straight to 0. From 255 the fade takes 64 frames.
            a = a < 4 ? 0 : (uint8_t)(a - 4);
            return;
        }
        blinkCount(me) = 0;
        c->frameCount = 0;
        if (code == CODE_DISSOLVE)
            me->state = CODE_LEAVE;
        else
            nextActionCode(me);
        return;
    }
    c->frameCount += 1;
    // Starting from 0, the picture is switched on every fifth frame, eight times over 40 frames.
    // An even number of switches leaves it as visible as it was before.
    if (c->frameCount % 5 == 0 && blinkCount(me) < 8) {
        me->flags ^= ACT_NO_SPRITE;
        blinkCount(me) += 1;
        return;
    }
    if (blinkCount(me) >= 8) {
        me->flags |= ACT_ODD_FRAMES;
        playSe(218, me->x);
        spawnBattleEffect(me, 0, 32, 0, 1);
        // Codes 47 and 209 wait for the effect just spawned to report its end.
        me->state = code == CODE_DISSOLVE ? 47 : 209;
    }
}

void setAlphaHalf(ACTION* me, bool on)
{
    // With Direct3D the alpha value does the work alone; otherwise drawing on alternate frames
    // stands for it, for the figure and its attached sprites together.
    if (isDirect3DActive())
        return;
    if (on) {
        me->flags |= ACT_ODD_FRAMES;
        setAttachedAlpha(me, -1, 0, 0, ACT_ODD_FRAMES);
    } else {
        me->flags &= ~(uint32_t)ACT_ODD_FRAMES;
        setAttachedAlpha(me, -1, 0, ACT_ODD_FRAMES, 0);
    }
}

// Raises the alpha by 3 a frame: from 0 it reaches 252 after 84 frames, and the next one sets 255.
// The limit of 252 keeps the byte from wrapping.
void fadeIn(ACTION* me)
{
    me->flags &= ~(uint32_t)ACT_NO_SPRITE;
    setAttachedAlpha(me, -1, 0, 0, 2);
    uint8_t& a = me->colorOverride[ALPHA];
    if (a < 252) {
        a = (uint8_t)(a + 3);
        setAttachedAlpha(me, -1, 3, 0, 0);
        setAlphaHalf(me, true);
        return;
    }
    a = 255;
    setAttachedAlpha(me, 255, 0, 0, 0);
    setAlphaHalf(me, false);
    nextActionCode(me);
}

void fadeOut(ACTION* me, int by)
{
    uint8_t& a = me->colorOverride[ALPHA];
    // Only a value above the step is reduced, so the byte cannot wrap. From 255, a step of 3 takes
    // 85 frames and a step of 2 takes 128.
    if (a > by) {
        a = (uint8_t)(a - by);
        setAttachedAlpha(me, -1, -by, 0, 0);
        setAlphaHalf(me, true);
        return;
    }
    a = 0;
    setAttachedAlpha(me, 0, 0, 0, 0);
    setAlphaHalf(me, false);
    // The figure is hidden at the end, and fadeIn takes this flag off first.
    me->flags |= ACT_NO_SPRITE;
    nextActionCode(me);
}

// Shrinking away (51) and growing in (52) behind a battle effect.
void resize(ACTION* me, COMBATANT* c, bool grow)
{
    setHalfAlpha(me, true);
    if (grow) {
        faceFront(me);
        // The cap gives exactly 1.0, which the equality test below depends on; sums of 0.02 alone
        // might miss it. The floor at 0 does the same for shrinking.
        me->scaleX = std::min(me->scaleX + 0.02f, 1.0f);
        me->scaleY = std::min(me->scaleY + 0.02f, 1.0f);
    } else {
        me->scaleX -= 0.02f;
        me->scaleY -= 0.02f;
        if (me->scaleX < 0.0f)
            me->scaleX = me->scaleY = 0.0f;
    }
    // Spawns only while effectState is EFFECT_NONE, so the state has to leave that value for the
    // effect to be made just once. The effect takes the place of the figure in link.
    if (c->effectState == EFFECT_NONE)
        me->link = spawnBattleEffect(me, 0, grow ? 21 : 20, 0, 1);
    if (grow) {
        if (me->scaleX == 1.0f) {
            dropTask(me->link);
            // Shrinking leaves half transparency on; it is taken off here, once the figure is back
            // to full size.
            setHalfAlpha(me, false);
            c->effectState = EFFECT_NONE;
            nextActionCode(me);
        }
        stepOnce(me);
    } else if (me->scaleX != 0.0f) {
        stepOnce(me);
    } else {
        dropTask(me->link);
        nextActionCode(me);
    }
}

}   // namespace

// Runs one frame of a reaction code. Handlers that set the state directly bypass the queue; the
// others go on through nextActionCode.
void reactCode(ACTION* me, COMBATANT* c, int code)
{
    switch (code) {
    case CODE_SHUDDER:
        // In a combo the figure only jerks to and fro; its pose and time are left alone. Neither
        // branch advances the queue, so the shudder lasts until something else moves the figure
        // on.
        if (comboTarget(me)) {
            shiver(me);
            break;
        }
        me->action = hurtMotion(c);
        setTime(me, 50);
        shiver(me);
        stepOnce(me);
        break;
    case CODE_KNOCK_BACK:
    case CODE_KNOCK_BACK_SPIN:
    case CODE_KNOCKED_INTO: knockBack(me, c, code); break;
    // Follows the timing of knockBack for a figure that is up, with the same 14, 34 and 54 frames,
    // but fallen figures get no longer version.
    case CODE_STAGGER: {
        me->action = MOTION_DAMAGE;
        setTime(me, 50);
        if (c->reactCount == 0)
            playSe(132, me->x);
        int n = ++c->reactCount;
        if (n < 14)
            shiver(me);
        if (n == 14) {
            speedOf(me) = 5.0f;
            c->frameCount = 0;
        }
        if (n >= 14 && n < 34)
            slide(me, c);
        if (n >= 54) {
            c->reactCount = 0;
            speedOf(me) = 4.0f;
            setTime(me, 100);
            nextActionCode(me);
        }
        stepOnce(me);
        break;
    }
    case CODE_FLINCH: {
        me->action = hurtMotion(c);
        setTime(me, 50);
        int n = ++c->reactCount;
        // Shivers like the stagger but does not slide; the figure stands still until frame 44.
        if (n < 14)
            shiver(me);
        if (n >= 44) {
            c->reactCount = 0;
            setTime(me, 100);
            speedOf(me) = 4.0f;
            nextActionCode(me);
        }
        stepOnce(me);
        break;
    }
    case CODE_DODGE: dodge(me, c); break;
    case 30:
    case 31:
    case 48:
        me->action = code == 30 ? MOTION_DAMAGE : code == 31 ? MOTION_GUARD : MOTION_FALLEN;
        if (code != 48)
            setTime(me, 100);
        if (stepOnce(me))
            nextActionCode(me);
        break;
    case CODE_BLOWN_AWAY: blownAway(me, c); break;
    case CODE_FLUNG_OFF: flungOff(me, c); break;
    case CODE_LAUNCHED: launched(me, c); break;
    case CODE_SPIN: spin(me, c); break;
    case CODE_FALL:
    case CODE_FALL_FOR_GOOD: fall(me, c, code); break;
    case CODE_DISSOLVE:
    case 208: dissolve(me, c, code); break;
    case 47:
    case 209:
        if (c->effectState == EFFECT_ENDED) {
            // Put back so that a later effect starts from a clean state.
            c->effectState = EFFECT_NONE;
            if (code == 47)
                me->state = CODE_LEAVE;
            else
                nextActionCode(me);
        }
        break;
    case CODE_LEAVE:
        // The slot is emptied before the task is deleted, so loops over pCombatant do not meet a
        // deleted task. CODE_DELETE leaves the slot alone and therefore does not suit a figure
        // that holds one.
        if (int p = toCombatantIndex(c->position); p >= 0)
            pCombatant[p] = nullptr;
        deleteAction(me);
        break;
    case CODE_DELETE: deleteAction(me); break;
    case CODE_SET_FALLEN:
        c->statusFlags |= CST_FALLEN;
        nextActionCode(me);
        break;
    case 43:
        me->lp = 0;
        nextActionCode(me);
        break;
    case 50:
        if (c->statusFlags & CST_STAYS_4) {
            if (ACTION* partner = combatantAt(getFrontBackPosition(c->position))) {
                // Queued in this order so that the partner first runs off, is then marked as
                // fallen, and last gives up its slot.
                pushActionCode(c->pusher, partner, CODE_FLEE_OFF);
                pushActionCode(c->pusher, partner, CODE_SET_FALLEN);
                pushActionCode(c->pusher, partner, CODE_LEAVE);
                startActionCodes(partner);
            }
        }
        nextActionCode(me);
        break;
    case 91:
        slowOff(c);
        nextActionCode(me);
        break;
    case 77:
        // Brings a figure back up: the mark left by the fall and the auras go, and both records of
        // the fall, in statusFlags and sideFlags, are cleared together.
        dropTask(c->extraTask);
        dropTask(c->auraTask0);
        dropTask(c->auraTask1);
        dropTask(c->auraTask2);
        dropTask(c->auraTask3);
        me->action = MOTION_STAND;
        c->statusFlags &= ~CST_FALLEN;
        c->sideFlags &= ~SIDE_FALLEN;
        nextActionCode(me);
        break;
    case 81:
        me->action = MOTION_GUARD;
        me->scaleX += 0.005f;
        me->scaleY += 0.005f;
        // Growing from 1.0 by 0.005 takes about 60 frames. The flag set here is what lets
        // unEnlarge restore the size when the figure falls.
        if (me->scaleX >= 1.3f) {
            nextActionCode(me);
            c->statusFlags |= CST_ENLARGED;
        }
        step(me);
        break;
    case 82:
        me->scaleX -= 0.01f;
        me->scaleY -= 0.01f;
        // Sets the scale to exactly 1.0, since repeated steps of 0.01 need not land on it.
        if (me->scaleX <= 1.0f) {
            me->scaleX = me->scaleY = 1.0f;
            nextActionCode(me);
            c->statusFlags &= ~CST_ENLARGED;
        }
        if (!frozen(c))
            step(me);
        break;
    case 83:
        me->action = MOTION_GUARD;
        me->scaleX += 0.01f;
        me->scaleY += 0.01f;
        turnOneStep(me);
        // From normal size this takes about 100 frames, the figure turning one direction in each
        // of them.
        if (me->scaleX >= 2.0f) {
            spawnHitSpark(me, 110154, 0);
            nextActionCode(me);
        }
        if (!frozen(c))
            step(me);
        break;
    case 51:
    case 52: resize(me, c, code == 52); break;
    case 89:
    case 90:
        if (code == 89)
            me->flags |= ACT_NO_SPRITE;
        else
            me->flags &= ~(uint32_t)ACT_NO_SPRITE;
        nextActionCode(me);
        step(me);
        break;
    case 94:
    case 95:
        // Stops or releases the animation of the entry's target, not of this figure.
        if (ACTION* target = entryTarget(c))
            target->animStop = code == 95 ? 1 : 0;
        nextActionCode(me);
        break;
    case 162:
    case 163:
        // Switches the use of the alpha byte on or off; the byte itself keeps its value.
        me->colorMask = code == 162 ? ALPHA_OVERRIDE : 0;
        nextActionCode(me);
        break;
    case 164:
    case 165:
        me->attrFlagBits = code == 164 ? 255 : 0;
        nextActionCode(me);
        break;
    case 166: fadeIn(me); break;
    case 167: fadeOut(me, 3); break;
    case 168: fadeOut(me, 2); break;
    default: break;
    }
}

}   // namespace combat
