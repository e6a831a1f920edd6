/*
 * Runs the attack codes of the battle figures and of the objects they throw or shoot: strikeCode
 * picks a handler by code, and the handler does one frame's work. Attack motions raise a cue in
 * animEffect, and most handlers answer it with a hit or a launch and then clear it, so one cue
 * does not act twice. What a hit does comes from the flags and value of the current argument
 * entry; popActionArgs moves on to the following entry. Many of the handlers share resolveHit,
 * which shows the sparks, changes the gauges and moves the target's own queue on. Progress between
 * frames is kept in COMBATANT counters such as pauseCount, holdCount, frameCount and repeatHit,
 * whose meaning changes with the code that is running.
 */
#include <cmath>

#include "battle/combatant.h"
#include "battle/combatant_codes.h"
#include "battle/combatant_links.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "graphics/anim.h"
#include "sound/sound.h"

// combo picks the row by kindDigit and the column by comboStep, and plays each value as a motion
// on the target. The first row plays nine motions and the second plays motion 10 ten times.
// Columns not written here are filled with 0, which does not end a row, so a row shorter than
// COMBO_COLUMNS needs its -1.
const std::array<std::array<int8_t, COMBO_COLUMNS>, COMBO_ROWS> comboTable = {{
    {7, 8, 16, 15, 10, 11, 13, 12, 14, -1},
    {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, -1},
}};

namespace combat {
namespace {

constexpr int CUE_HIT = 10000;       // a hit frame: 10000 + its sound
constexpr int CUE_FINAL = 20000;     // a shudder-only frame: 20000 + its sound
constexpr int PUSHER_COMBINED = 8;   // the pusher's command: a combined attack

// The range is half open: 10255 is a hit with sound 255, while 20255 is refused. Handlers that use
// this test ignore final cues; strike compares with CUE_HIT itself because it has to see both
// kinds.
bool isHitMark(int mark) { return mark >= CUE_HIT && mark < CUE_FINAL; }

// A graphic of -1 means that no spark is shown. The same dir goes to both sparks.
struct Sparks {
    int first = -1;
    int second = -1;
    int dir = 0;
};

// The sparks of a hit by the striker's kind; projectiles count kind 110
// with 75-80 and know no kind 105.
Sparks sparksFor(int kind, uint32_t flags, bool projectile)
{
    // The kind picks the sparks first and the flags are applied afterwards, so the order of these
    // two parts matters. Kinds 257 and 258 fill only the second spark; a kind not named here falls
    // to the last branch and gets a random ordinary one.
    Sparks s;
    if (kind == 0)
        s.first = 110133;
    else if (kind == 1)
        s.first = 110134;
    else if (kind == 3 || (kind == 105 && !projectile))
        s.first = 110135;
    else if (kind == 5)
        s.first = 110139;
    else if (kind == 6)
        s.first = 110137;
    else if ((kind >= 75 && kind <= 80) || (projectile && kind == 110))
        s.first = 110074;
    else if (kind == 81)
        s.first = 110174;
    else if (kind == 84)
        s.first = 110175;
    else if (kind == 85)
        s.first = 110159;
    else if (kind == 87)
        s.first = 110160;
    else if (kind == 257)
        s.second = 110476;
    else if (kind == 258)
        s.second = 110477;
    else if (kind == 259) {
        s.first = 110001 + getRandom(0, 2);
        s.second = 110470;
    } else if (kind == 260)
        s.first = 110473;
    else if (kind == 262) {
        // Same graphic as kind 260, but shown with direction 1 in place of 0.
        s.first = 110473;
        s.dir = 1;
    } else
        s.first = 110001 + getRandom(0, 2);
    // The flags replace only the first spark and leave the second alone: kind 259 with the plain
    // flag shows 110000 together with 110470. When both flags are set the alternative wins,
    // because it is written last.
    if (flags & HIT_SPARK_PLAIN)
        s.first = 110000;
    if (flags & HIT_SPARK_ALT)
        s.first = 110098;
    return s;
}

void showSparks(ACTION* target, const Sparks& s)
{
    if (s.first >= 0)
        spawnHitSpark(target, s.first, s.dir);
    if (s.second >= 0)
        spawnHitSpark(target, s.second, s.dir);
}

// A spark that is one of plain / alternative / the code's own.
int pickSpark(uint32_t flags, int own)
{
    // Plain is tested first here and wins when both flags are set, the reverse of sparksFor.
    if (flags & HIT_SPARK_PLAIN)
        return 110000;
    if (flags & HIT_SPARK_ALT)
        return 110098;
    return own;
}

void removeStatusMark(COMBATANT* tc)
{
    // The pointer is cleared together with the task so that a later call does not delete the same
    // task again. The status bit goes even when there was no mark task.
    if (tc->statusMarkTask)
        deleteAction(tc->statusMarkTask);
    tc->statusMarkTask = nullptr;
    tc->statusFlags &= ~0x20u;
}

void loseLp(ACTION* t, int value)
{
    // Stops at zero: with 30 left, a value of 50 gives -20, which becomes 0.
    t->lp -= value;
    if (t->lp < 0)
        t->lp = 0;
}

void gainLp(ACTION* t, int value)
{
    // Stops at the figure's maximum: 90 of 100 plus 30 gives 120, which becomes 100.
    t->lp += value;
    if (t->lp > t->maxLp)
        t->lp = t->maxLp;
}

void loseFp(ACTION* t, int value)
{
    // The fp counterpart of loseLp. resolveHit uses it for kind 6, whose value comes off fp and
    // not lp.
    t->fp -= value;
    if (t->fp < 0)
        t->fp = 0;
}

// The number of a hit, or label 22459 for a value 0 marked so.
void showNumberOrZero(ACTION* at, ACTION* labelOn, const COMBATANT_ARG& e, int style)
{
    // The number and the label can belong to different figures: on a counter the number rises over
    // the striker who loses the points, the label over the target. A zero without the flag is
    // still shown as the number 0.
    if (e.value == 0 && ((uint32_t)e.flags & HIT_ZERO_LABEL))
        showPopLabel(labelOn, 22459, 0, 0);
    else
        showBattleNumber(at->x, at->y - 80, e.value, style, 2);
}

void heavyLabel(ACTION* on, uint32_t flags)
{
    if (flags & HIT_HEAVY)
        showPopLabel(on, 22454, 0, 0);
}

// The status mark a striker's kind leaves.
void kindMark(COMBATANT* c, ACTION* on, uint32_t flags)
{
    // c is the figure whose kind decides, and `on` is the one that receives the mark; on a counter
    // that is the striker itself. Kind 77 leaves mark 110077. Kind 94 does not look at HIT_MARK,
    // only at a nonzero markIndex: index 3 also gives 110077.
    int kind = c->actionKind;
    if (kind >= 75 && kind <= 80 && (flags & HIT_MARK))
        attachStatusMark(on, 110000 + kind);
    else if (kind == 259 && (flags & HIT_MARK))
        attachStatusMark(on, 110075);
    else if (kind == 94 && c->markIndex != 0)
        attachStatusMark(on, 110074 + c->markIndex);
}

bool pusherCombined(COMBATANT* c) { return c->pusher && c->pusher->state == PUSHER_COMBINED; }

// Ways the hit codes differ from the close-combat strike.
struct HitRules {
    // The defaults describe the close-combat strike, which passes an unchanged HitRules. Handlers
    // whose own animEffect carries no sound cue, such as projectiles, have to set a sound, because
    // resolveHit would otherwise work one out from that field.
    int sound = -1;              // -1: the sound the frame mark carries
    bool projectile = false;     // spark table of projectiles, kind 95 rules
    bool plainResults = false;   // only guard, heal and plain damage; no kind marks
    int ownSpark = -1;           // a fixed first spark (plain / alternative still apply)
    bool facePoint = false;      // the target turns toward this point in place of me
    float faceX = 0, faceY = 0;
    int pause = 14, pauseFallen = 28;
    bool pauseKind6 = true;   // kind 6 always pauses
};

// Steps 1-4 of a hit; returns true when the hit goes on to the damage.
bool hitStart(ACTION* me, COMBATANT* c, ACTION* target, const COMBATANT_ARG& e, const HitRules& r, bool marks)
{
    // Turns the target, records the result and deals with both kinds of dodge. A false result
    // means the target has already been sent its way, so the caller must not touch its gauges or
    // its queue for this entry.
    COMBATANT* tc = combatantOf(target);
    uint32_t f = (uint32_t)e.flags;
    target->animStop = 0;
    if (r.facePoint)
        turnToPoint(target, r.faceX, r.faceY, 1, 0);
    else
        turnToTask(target, me, 1, 0);
    tc->actionKind = -1;
    // The link goes to the figure standing at the striker's position and not to me, since me may
    // be a projectile or a lobbed object.
    target->link = combatantAt(c->position);
    tc->lastResult = e.flags;
    if (marks)
        showHitMarks(c->position, me);
    // For a projectile of kind 95 a dodge is not forced through the target's state; its own queue
    // is moved on instead.
    bool goOn95 = r.projectile && c->actionKind == 95;
    if (f & HIT_MISS) {
        if (goOn95)
            nextActionCode(target);
        else
            target->state = CODE_DODGE;
        return false;
    }
    // A trail already on keeps a later hit mark of the same blow from
    // starting the dodge again; a figure waiting in its queue (idle, or
    // shuddering from a blow between) dodges a new blow with the trail
    // still on, or nothing would move it on (a combined attack's second
    // such blow, a kind-105 attacker answered by its target).
    if (f & HIT_AFTERIMAGE_DODGE) {
        bool waiting = target->state == CODE_IDLE || target->state == CODE_SHUDDER || target->state == CODE_FALL_IDLE;
        if (goOn95) {
            nextActionCode(target);
        } else if (tc->trailOn == 0 || waiting) {
            playSe(210, target->x);
            tc->trailOn = 1;
            target->state = CODE_DODGE;
        }
        return false;
    }
    return true;
}

void hitStop(ACTION* me, COMBATANT* c, ACTION* target, const COMBATANT_ARG& e, const HitRules& r)
{
    (void)me;
    // The pause is stored in the hitting figure's own data, and that figure's handler counts it
    // down. A miss or a value of 0 gives none, except for kind 6 where the rules allow it.
    // resolveHit calls this last, after fellFigure, so the fallen test sees the target as the hit
    // left it.
    bool kind6 = r.pauseKind6 && c->actionKind == 6;
    if (kind6 || (!((uint32_t)e.flags & HIT_MISS) && e.value != 0))
        c->pauseCount = fallen(combatantOf(target)) ? r.pauseFallen : r.pause;
}

// The full hit of an entry on its target.
void resolveHit(ACTION* me, COMBATANT* c, ACTION* target, const HitRules& r)
{
    // The order is fixed: hitStart settles facing and dodges, then sparks and sound are shown,
    // then exactly one result is applied, with guard tested before heal, heal before counter, and
    // plain damage last. An entry carrying both the guard and heal flags is therefore a guard. The
    // pause at the end is worked out even when the target dodged.
    COMBATANT_ARG& e = entry(c);
    COMBATANT* tc = combatantOf(target);
    uint32_t f = (uint32_t)e.flags;
    ACTION* striker = combatantAt(c->position);
    // The place in the table can be empty by the time a hit lands, so the hitting object itself
    // stands in as striker.
    if (!striker)
        striker = me;
    int mark = me->animEffect;
    if (hitStart(me, c, target, e, r, true)) {
        Sparks s =
            r.ownSpark >= 0 ? Sparks{pickSpark(f, r.ownSpark), -1, 0} : sparksFor(c->actionKind, f, r.projectile);
        // Guards, heals and zero values show no sparks and play no hit sound. Kind 6 is let
        // through with a value of 0.
        if (!(f & (HIT_HEAL | HIT_GUARD)) && (e.value != 0 || c->actionKind == 6)) {
            // The target goes back to its saved position before any spark is spawned on it.
            posX(target) = (float)tc->savedX;
            posY(target) = (float)tc->savedY;
            int sound;
            // On a counter the ordinary sparks still appear on the target, but the heavy spark,
            // the fall and, further down, the lost points go to the striker. Under plainResults a
            // counter is shown like an ordinary hit and only moves the target's queue on.
            if ((f & HIT_COUNTER) && !r.plainResults) {
                if (f & HIT_HEAVY)
                    spawnHitSpark(striker, 110008, 0);
                showSparks(target, s);
                showAuraHitFlash(me, target);
                combatantOf(striker)->lastResult = HIT_COUNTER;
                if (f & HIT_FELLS)
                    fellFigure(striker);
                // A final cue can arrive here because strike sends countered hits to this function
                // whatever their cue. Both 10132 and 20132 give sound 132.
                sound = mark >= CUE_FINAL ? mark - CUE_FINAL : mark - CUE_HIT;
            } else {
                if (f & HIT_CLEAR_MARK)
                    removeStatusMark(tc);
                if (f & HIT_HEAVY)
                    spawnHitSpark(target, 110008, 0);
                showSparks(target, s);
                showAuraHitFlash(me, target);
                if (f & HIT_FELLS)
                    fellFigure(target);
                sound = mark - CUE_HIT;
            }
            // A sound set in the rules wins. For projectiles, whose animEffect is still 0 at this
            // point, the value worked out from the mark would be negative, and it is never played
            // because those callers set their own sound.
            playSe(r.sound >= 0 ? r.sound : sound, target->x);
        }
        // Kind 6 takes the value from fp in the guard, heal, counter and plain branches alike.
        // With plainResults it loses this special role and is treated like other kinds.
        bool kind6 = c->actionKind == 6 && !r.plainResults;
        bool marks = !r.plainResults;
        if (f & HIT_GUARD) {
            nextActionCode(target);
            if (!r.plainResults) {
                if (pusherCombined(c))
                    countPusherHit(me);
                kindMark(c, target, f);
            }
            if (kind6) {
                loseFp(target, e.value);
                showNumberOrZero(target, target, e, 3);
                heavyLabel(target, f);
                showElementLabels(me, target);
            }
        } else if (f & HIT_HEAL) {
            nextActionCode(target);
            if (kind6) {
                loseFp(target, e.value);
                showNumberOrZero(target, target, e, 3);
                heavyLabel(target, f);
                showElementLabels(me, target);
            } else {
                if (marks)
                    kindMark(c, target, f);
                gainLp(target, e.value);
                showNumberOrZero(target, target, e, 5);
                heavyLabel(target, f);
                showElementLabels(me, target);
                if (pusherCombined(c))
                    countPusherHit(me);
            }
        } else if (f & HIT_COUNTER) {
            if (r.plainResults) {
                nextActionCode(target);
            } else {
                // A counter ends the striker's code as well as the target's, so the striker's
                // queue moves here and its entry is popped below. The other branches leave that to
                // the handler that called.
                nextActionCode(me);
                nextActionCode(target);
                if (kind6) {
                    loseFp(striker, e.value);
                    showNumberOrZero(striker, target, e, 3);
                } else {
                    kindMark(c, striker, f);
                    loseLp(striker, e.value);
                    showNumberOrZero(striker, target, e, 6);
                }
                heavyLabel(striker, f);
                showElementLabels(me, target);
                if (!kind6 && pusherCombined(c))
                    countPusherHit(me);
                popActionArgs(me);
            }
        } else if (kind6) {
            loseFp(target, e.value);
            showNumberOrZero(target, target, e, 3);
            heavyLabel(target, f);
            showElementLabels(me, target);
            nextActionCode(target);
        } else {
            if (marks)
                kindMark(c, target, f);
            if (r.projectile && (c->actionKind == 110 || c->actionKind == 259) && (f & HIT_MARK))
                attachStatusMark(target, 110075);
            int kind = c->actionKind;
            // Three cases: a value of 0 shows a label and changes nothing, kinds 84, 85 and 87
            // skip the loss unless plainResults is set, and the rest lose lp. In all three the
            // target's queue is still moved on below, or the target would go on waiting for this
            // hit.
            if (e.value == 0) {
                showPopLabel(target, (f & HIT_ZERO_LABEL) ? 22459 : 22331, 0, 0);
            } else if (!r.plainResults && (kind == 84 || kind == 85 || kind == 87)) {
                // these kinds only move the target on
            } else {
                loseLp(target, e.value);
                showBattleNumber(target->x, target->y - 80, e.value, 6, 2);
                heavyLabel(target, f);
                showElementLabels(me, target);
            }
            if (r.projectile && kind == 95) {
                // knocked 8 pixels straight back
                float a = angleOf(target), sp = speedOf(target);
                // stepForward moves a figure by its own angle and speed. The target is lent the
                // shot's angle and a speed of 8 for a single step and then gets its own values
                // back, so its later movement is not affected.
                angleOf(target) = angleOf(me);
                speedOf(target) = 8.0f;
                stepForward(target);
                angleOf(target) = a;
                speedOf(target) = sp;
            }
            nextActionCode(target);
        }
    }
    hitStop(me, c, target, e, r);
}

// The first hit frames of a repeated strike only shudder the target.
void shudderHit(ACTION* me, COMBATANT* c, ACTION* target)
{
    // No gauge changes and no queue moves here; the damage is left to a later hit frame that goes
    // through resolveHit. The target is put into CODE_SHUDDER, a state that hitStart counts as
    // waiting, so it can still dodge a following blow.
    COMBATANT_ARG& e = entry(c);
    COMBATANT* tc = combatantOf(target);
    uint32_t f = (uint32_t)e.flags;
    int mark = me->animEffect;
    HitRules r;
    if (hitStart(me, c, target, e, r, false)) {
        if (!(f & (HIT_HEAL | HIT_GUARD)) && (e.value != 0 || c->actionKind == 6)) {
            posX(target) = (float)tc->savedX;
            posY(target) = (float)tc->savedY;
            if (f & HIT_CLEAR_MARK)
                removeStatusMark(tc);
            if (f & HIT_HEAVY)
                spawnHitSpark(target, 110008, 0);
            showSparks(target, sparksFor(c->actionKind, f, false));
            showAuraHitFlash(me, target);
            target->state = CODE_SHUDDER;
        }
    }
    // A mark below 20000 comes here only because repeatHit was 1. Clearing it makes the next such
    // mark count in full: with repeatHit 1, a first cue 10132 shudders the target and the
    // following 10132 goes to resolveHit.
    if (mark < CUE_FINAL) {
        playSe(mark - CUE_HIT, target->x);
        showHitMarks(c->position, me);
        countPusherHit(me);
        c->repeatHit = 0;
    } else {
        playSe(mark - CUE_FINAL, target->x);
    }
    hitStop(me, c, target, e, r);
}

// A strike of the same motion right after one that ran to its end starts
// the motion over: held on its last image it would show no hit frame.
void restartEndedMotion(ACTION* me, COMBATANT* c)
{
    // Both counters at 0 mean that the strike is neither pausing on a hit nor holding its last
    // image, so the restart cannot cut into a strike that is still being played out.
    if (c->holdCount == 0 && c->pauseCount == 0 && me->animLoop == 1 && me->animWait == 255) {
        me->animFrame = 0;
        me->animWait = 0;
        me->animLoop = 0;
    }
}

// Each call runs the same steps: answer a cue, sit out the hit pause, step the motion, hold the
// last image, and only then move the queue on and pop the entry. The cue has to be answered before
// the pause test so that the pause a hit sets begins on the same frame.
void strike(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_ATTACK;
    setTime(me, 100);
    restartEndedMotion(me, c);
    ACTION* target = entryTarget(c);
    if (me->animEffect >= CUE_HIT && target) {
        uint32_t f = (uint32_t)entry(c).flags;
        // Final cues and the first hit of a repeated strike only shudder the target. A countered
        // entry skips that and resolves at once, because the counter ends the strike.
        if ((me->animEffect >= CUE_FINAL || c->repeatHit == 1) && !(f & HIT_COUNTER))
            shudderHit(me, c, target);
        else
            resolveHit(me, c, target, HitRules{});
        me->animEffect = 0;
    }
    if (c->pauseCount > 0) {
        // The call that brings the pause to 0 goes on to step the motion. A pause of 14 therefore
        // freezes the figure for 13 calls, counting the one with the hit, and the 14th moves it
        // again.
        c->pauseCount--;
        if (c->pauseCount != 0)
            return;
    }
    // holdCount becomes 1 when the motion ends, ten more calls raise it to 11, and the call after
    // that leaves the code. Both counters are cleared on the way out because other codes use them
    // for their own purposes.
    if (c->holdCount == 0) {
        if (stepOnce(me))
            c->holdCount = 1;
    } else if (c->holdCount <= 10) {
        c->holdCount++;
    } else {
        nextActionCode(me);
        popActionArgs(me);
        c->pauseCount = 0;
        c->holdCount = 0;
    }
}

// Calls fn for the current entry and each following one until the list
// is used up.
template <typename Fn> void forEachEntry(ACTION* me, COMBATANT* c, Fn fn)
{
    // fn runs for the current entry before anything is popped, so it is called at least once and
    // has to cope with an entry that names nobody. A nonzero result of popActionArgs means the
    // list is used up; the guard bounds the loop by the queue's size.
    for (int guard = 0; guard < COMBATANT_QUEUE; guard++) {
        fn(entry(c));
        if (popActionArgs(me))
            break;
    }
}

void combo(ACTION* me, COMBATANT* c)
{
    // The motions are played on the target and not on me; my own code only waits for each of them
    // to end and then adds the effect and sound. comboStep is shared and not kept per figure,
    // which is why both ways out of the code set it back to 0.
    ACTION* target = entryTarget(c);
    int row = c->kindDigit;
    if (!target || row < 0 || row >= COMBO_ROWS) {
        comboStep = 0;
        c->holdCount = 0;
        nextActionCode(me);
        return;
    }
    // A row without an end mark ends at its last column.
    if (c->holdCount == 0 && (comboStep < 0 || comboStep >= COMBO_COLUMNS))
        comboStep = 0;
    // Each blow starts its motion once (holdCount marks it started): the
    // target runs its own code too and may step its animation first.
    if (c->holdCount == 0) {
        target->action = comboTable[row][comboStep];
        // The step is advanced as the motion starts, so by the time the motion ends it already
        // names the next blow. In the first row it stands at 9 after motion 14, finds the -1
        // there, and the combo is over.
        comboStep += 1;
        c->holdCount = 1;
        target->animFrame = 0;
        target->animWait = 0;
        target->animLoop = 0;
    }
    // The target's own step may be the one that reaches the motion's end.
    if (!stepOnce(target) && target->animLoop == 0)
        return;
    c->holdCount = 0;
    COMBATANT_ARG& e = entry(c);
    uint32_t f = (uint32_t)e.flags;
    combatantOf(target)->lastResult = e.flags;
    if (f & HIT_COUNTER)
        spawnBattleEffect(target, 0, 7, 0, 1);
    else if (f & HIT_GUARD)
        spawnBattleEffect(target, 0, 9, 0, 1);
    else if (f & HIT_HEAL)
        spawnBattleEffect(target, 0, 8, 0, 1);
    else {
        target->state = CODE_SHUDDER;
        spawnHitSpark(target, pickSpark(f, 110133), 0);
        showAuraHitFlash(me, target);
    }
    playSe(getRandom(0, 1) ? 132 : 131, target->x);
    target->animFrame = 0;
    target->animWait = 0;
    me->animEffect = 0;
    // the cues of the motions played on the target are the combo's: left
    // standing, the target's own next strike took one for its hit at once
    target->animEffect = 0;
    if (comboStep >= COMBO_COLUMNS || comboTable[row][comboStep] < 0) {
        comboStep = 0;
        nextActionCode(me);
    }
}

void sweep(ACTION* me, COMBATANT* c)
{
    // Every entry is handled within this one call, without waiting for targets to be ready. A
    // target still idle after startActionCodes gets an extra push so that it leaves the idle code
    // and shows the hit. The screen shake is set once for the whole list.
    forEachEntry(me, c, [&](COMBATANT_ARG& e) {
        ACTION* t = combatantAt(e.target);
        if (!t)
            return;
        uint32_t f = (uint32_t)e.flags;
        COMBATANT* tc = combatantOf(t);
        t->animStop = 0;
        turnToTask(t, me, 1, 0);
        tc->lastResult = e.flags;
        showHitMarks(c->position, me);
        if (f & HIT_FELLS)
            fellFigure(t);
        if (f & HIT_CLEAR_MARK)
            removeStatusMark(tc);
        showNumberOrZero(t, t, e, 6);
        heavyLabel(t, f);
        showElementLabels(me, t);
        loseLp(t, e.value);
        startActionCodes(t);
        if (t->state == CODE_IDLE)
            nextActionCode(t);
    });
    shakeMax = 6;
    shakeOn = 1;
    nextActionCode(me);
}

void recoil(ACTION* me, COMBATANT* c)
{
    // The entry's value falls on me. With the heal flag the figure named by the entry gains it,
    // and with the guard or counter flag nobody's gauge changes. The labels, the queue and the
    // entry are dealt with in each case.
    COMBATANT_ARG& e = entry(c);
    uint32_t f = (uint32_t)e.flags;
    showHitMarks(c->position, me);
    if (!(f & HIT_GUARD)) {
        if (f & HIT_HEAL) {
            if (ACTION* t = combatantAt(e.target))
                gainLp(t, e.value);
        } else if (!(f & HIT_COUNTER)) {
            loseLp(me, e.value);
            showBattleNumber(me->x, me->y - 80, e.value, 6, 2);
            if (f & HIT_FELLS)
                fellFigure(me);
        }
    }
    heavyLabel(me, f);
    showElementLabels(me, me);
    nextActionCode(me);
    popActionArgs(me);
}

// Codes 100, 106 and 112: a hit on every entry; spark(first, flags) picks
// each entry's first spark, onFirst(target) adds to the first entry's hit.
// Returns 0 when an entry's target still plays an earlier hit (one target
// named twice): the pass stops before it and goes on from there once the
// target waits again (holdCount: the first entry is behind).
template <typename Spark, typename First> int hitAll(ACTION* me, COMBATANT* c, HitRules r, Spark spark, First onFirst)
{
    bool first = c->holdCount == 0;
    for (int guard = 0; guard < COMBATANT_QUEUE; guard++) {
        if (ACTION* t = entryTarget(c)) {
            if (!awaitsHit(t)) {
                // Suppose the entries name A, B and A again. The first two are hit and popped, the
                // third finds A still busy, so holdCount becomes 1 and the pass stops. Later calls
                // start at the third entry with `first` false, and onFirst is not repeated. If the
                // very first entry is blocked, holdCount stays 0 and it still counts as first.
                c->holdCount = first ? 0 : 1;
                return 0;
            }
            // r is this function's own copy, so a spark chosen for one entry never reaches the
            // caller's rules.
            r.ownSpark = spark(first, (uint32_t)entry(c).flags);
            resolveHit(me, c, t, r);
            if (first)
                onFirst(t);
        }
        first = false;
        if (popActionArgs(me))
            break;
    }
    c->holdCount = 0;
    return 1;
}

void dashThrough(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_ATTACK;
    speedOf(me) = 32.0f;
    setTime(me, 25);
    // Eight frames at speed 32 come before the hits. frameCount then stays at 8 while hitAll is
    // waiting for a target, so the hits are tried again each frame without repeating the dash.
    if (c->frameCount < 8) {
        stepForward(me);
        c->frameCount++;
        return;
    }
    HitRules r;
    r.sound = 134;
    r.plainResults = true;
    r.facePoint = true;
    // Targets turn toward a fixed point chosen by the attacker's position: position 3 gives 278,
    // 278 and position 12 gives 356, 276. The attacker itself has already moved from its place by
    // now.
    bool low = c->position >= 0 && c->position <= 9;
    r.faceX = low ? 278.0f : 356.0f;
    r.faceY = low ? 278.0f : 276.0f;
    if (!hitAll(
            me, c, r, [](bool, uint32_t) { return 110133; }, [](ACTION*) {}))
        return;
    speedOf(me) = 8.0f;
    setTime(me, 100);
    c->frameCount = 0;
    nextActionCode(me);
}

void whirl(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_ATTACK;
    setTime(me, 200);
    // The cue is cleared only after hitAll has been through every entry. Until then the early
    // return skips stepOnce, so the same cue is found again on the next frame.
    if (isHitMark(me->animEffect)) {
        HitRules r;
        r.sound = 134;
        r.plainResults = true;
        if (!hitAll(
                me, c, r,
                [](bool first, uint32_t f) {
                    // The first entry gets the whirl's own spark even without the flag; later
                    // entries need the flag or get a random ordinary one.
                    return (f & HIT_SPARK_WHIRL) || first ? 110135 : 110001 + getRandom(0, 2);
                },
                [](ACTION* t) { spawnHitSpark(t, 110014, 0); }))
            return;   // the pose holds on its hit frame
        speedOf(me) = 8.0f;
        setTime(me, 100);
        c->frameCount = 0;
        me->animEffect = 0;
    }
    if (stepOnce(me))
        nextActionCode(me);
}

void throwAt(ACTION* me, COMBATANT* c)
{
    setTime(me, 100);
    // pauseCount is a "started" flag here and not a pause: the throw motion is chosen and wound
    // forward once. When skipToHitMark reports failure, the attack motion is used instead. It has
    // to go back to 0 when the code ends, or the next code would begin as if paused.
    if (c->pauseCount == 0) {
        c->pauseCount = 1;
        me->action = MOTION_THROW;
        if (!skipToHitMark(me))
            me->action = MOTION_ATTACK;
    }
    turnToTask(me, entryTarget(c), 1, 0);
    int mark = me->animEffect;
    if (isHitMark(mark)) {
        // Form 2 launches a single boomerang, keeps it in link and pops no entry here. The other
        // forms launch one missile for each entry and use up the list in this frame.
        if (c->attackForm == 2)
            me->link = launchBoomerang(me);
        else
            forEachEntry(me, c, [&](COMBATANT_ARG& e) { launchMissile(me, &e, 22090); });
        playSe(mark - CUE_HIT, me->x);
        me->animEffect = 0;
    }
    if (stepOnce(me)) {
        nextActionCode(me);
        c->pauseCount = 0;
    }
}

void shoot(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_ATTACK;
    setTime(me, c->actionKind == 95 ? 33 : 100);
    // While an entry is left the code cannot end, because this branch returns before stepOnce.
    // Each hit frame sends one missile and pops one entry; kind 95 then rewinds its motion, so the
    // same motion brings up a cue for the next shot.
    if (entry(c).target != -1) {
        turnToTask(me, entryTarget(c), 1, 0);
        step(me);
        if (isHitMark(me->animEffect)) {
            launchMissile(me, &entry(c), 22050);
            playSe(me->animEffect - CUE_HIT, me->x);
            popActionArgs(me);
            if (c->actionKind == 95) {
                me->animFrame = 0;
                me->animWait = 0;
            }
            me->animEffect = 0;
        }
        return;
    }
    // A hit frame with no one left to shoot at leaves no mark behind: a
    // later code that waits for its own mark (a charge) would take it.
    if (stepOnce(me)) {
        me->animEffect = 0;
        nextActionCode(me);
    }
}

void volley(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_ATTACK;
    setTime(me, 100);
    if (entry(c).target != -1)
        turnToTask(me, entryTarget(c), 1, 0);
    // The motion is stepped before the cue is looked at, so a cue raised by this very step
    // launches at once, even if the same step ended the motion. All entries are launched together.
    if (stepOnce(me))
        nextActionCode(me);
    if (isHitMark(me->animEffect)) {
        forEachEntry(me, c, [&](COMBATANT_ARG& e) { launchProjectile(me, &e, 110016); });
        playSe(254, me->x);
        me->animEffect = 0;
    }
}

void cast(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_MAGIC;
    if (isHitMark(me->animEffect)) {
        // No damage is dealt here. Each named target is set to play its own waiting codes, and the
        // loop ends at an entry with target -1 or when the list is used up.
        for (int guard = 0; guard < COMBATANT_QUEUE && entry(c).target != -1; guard++) {
            startActionCodes(entryTarget(c));
            if (popActionArgs(me))
                break;
        }
        popActionArgs(me);
        me->animEffect = 0;
    }
    if (stepOnce(me))
        nextActionCode(me);
}

// A spark at a point above a projectile.
void sparkAbove(ACTION* me, int dy, int graphic) { spawnOneShotAt(me->x, me->y - dy, graphic, 0); }

// A shot sent before me at the same target has not reached it yet: the
// target takes its entries in turn, and a miss flying straight may come
// later than a shot that homes in.
bool earlierShotInFlight(ACTION* me, ACTION* target)
{
    // Looks only backward from me in the task list. Shots that have already hit (animEffect not
    // 0), are marked deleted or have left the screen do not count, since none of them will still
    // reach the target and waiting for one would hold me for nothing.
    for (ACTION* o = me->prev; o && o != pActTop; o = o->prev) {
        if (!o->deleted && o->func == runCombatant && o->state == CODE_PROJECTILE && o->animEffect == 0 &&
            !offScreen(o) && entryTarget(combatantOf(o)) == target)
            return true;
    }
    return false;
}

void projectile(ACTION* me, COMBATANT* c)
{
    COMBATANT_ARG& e = entry(c);
    uint32_t f = (uint32_t)e.flags;
    ACTION* target = entryTarget(c);
    // A shot that will hit keeps turning toward its target; a miss keeps the angle it was launched
    // with.
    if (!(f & HIT_MISS))
        turnToTask(me, target, 0, 0);
    // animEffect is 0 while the shot is in flight and 1 once it has hit, so this whole block runs
    // only until the hit.
    if (target && me->animEffect == 0) {
        int d = distanceToTask(me, target);
        if ((f & HIT_CAUGHT) && d < 70) {
            deleteAction(me);
            me->state = CODE_FLY_OFF;
            if (c->attackForm == 1) {
                sparkAbove(me, 103, 110469);
            } else if (c->attackForm == 3) {
                float x = posX(me), y = posY(me), sp = speedOf(me);
                // For form 3 the spark belongs 20 pixels ahead of the shot. The shot is stepped
                // there, the point is read, and position and speed are put back.
                speedOf(me) = 20.0f;
                stepForward(me);
                spawnOneShotAt((int)posX(me), (int)posY(me) - 90, 110469, 0);
                posX(me) = x;
                posY(me) = y;
                speedOf(me) = sp;
            } else {
                sparkAbove(me, 68, 110473);
            }
            spawnHitSpark(target, 110474, 0);
            COMBATANT* tc = combatantOf(target);
            // A target busy with another code is moved on twice, first out of that code, with its
            // pause and effect state cleared, and then once more as an idle target would be.
            if (target->state != CODE_IDLE) {
                nextActionCode(target);
                tc->pauseCount = 0;
                tc->effectState = 0;
            }
            nextActionCode(target);
            return;
        }
        // A miss flies straight on: when its target was moved off that line
        // (knocked back by a shot before) it is dodged as it leaves the
        // field, unless the target is on its way out itself. Held there
        // once, it stays on its target however far a dodge takes it.
        bool reached = d < 20 || ((c->pauseCount > 0 || ((f & HIT_MISS) && offScreen(me))) && !dissolving(target));
        if (reached && (!awaitsHit(target) || earlierShotInFlight(me, target))) {
            c->pauseCount = 1;   // holds, its sprite with it
            return;
        }
        if (reached) {
            HitRules r;
            r.sound = c->attackForm == 1 ? 141 : c->attackForm == 3 ? 142 : 255;
            r.projectile = true;
            r.pauseKind6 = false;
            resolveHit(me, c, target, r);
            // Keeps the hit from being resolved again on the next call and lets the end of this
            // function retire the shot once its pause is over.
            me->animEffect = 1;
        }
    }
    if (c->pauseCount > 0) {
        // Unlike strike, this returns even on the call that reaches 0, so a pause of 14 holds the
        // shot for 14 calls. Only graphic 110016 goes on animating meanwhile.
        c->pauseCount--;
        if (me->animNo == 110016)
            step(me);
        return;
    }
    step(me);
    stepForward(me);
    if (me->animEffect != 0) {
        // A shot that hit is removed, while a dodged one flies on past the target until
        // CODE_FLY_OFF finds it off the screen.
        if (!(f & (HIT_MISS | HIT_AFTERIMAGE_DODGE)))
            deleteAction(me);
        me->state = CODE_FLY_OFF;
    }
}

void thrownObject(ACTION* me, COMBATANT* c)
{
    COMBATANT_ARG& e = entry(c);
    uint32_t f = (uint32_t)e.flags;
    ACTION* target = entryTarget(c);
    if (!(f & HIT_MISS))
        turnToTask(me, target, 1, 0);
    // The hit comes at less than 70 pixels and is worked out here without resolveHit, so there is
    // no guard, heal or counter. Each branch below leaves the state at CODE_FLY_OFF, which keeps
    // the object from hitting again on the next frame.
    if (target && distanceToTask(me, target) < 70) {
        COMBATANT* tc = combatantOf(target);
        int spark = pickSpark(f, 110001 + getRandom(0, 2));
        turnToTask(target, me, 1, 0);
        target->link = combatantAt(c->position);
        tc->lastResult = e.flags;
        showHitMarks(c->position, me);
        if (f & HIT_MISS) {
            target->state = CODE_DODGE;
            me->state = CODE_FLY_OFF;
        } else if (f & HIT_AFTERIMAGE_DODGE) {
            playSe(210, target->x);
            tc->trailOn = 1;
            target->state = CODE_DODGE;
            me->state = CODE_FLY_OFF;
        } else {
            if (e.value != 0) {
                if (f & HIT_HEAVY)
                    spawnHitSpark(target, 110008, 0);
                spawnHitSpark(target, spark, 0);
                showAuraHitFlash(combatantAt(c->position), target);
                loseLp(target, e.value);
                if (f & HIT_FELLS)
                    fellFigure(target);
            }
            nextActionCode(target);
            showNumberOrZero(target, target, e, 6);
            heavyLabel(target, f);
            showElementLabels(me, target);
            deleteAction(me);
            me->state = CODE_FLY_OFF;
        }
    }
    stepForward(me);
}

void boomerangThrough(ACTION* me, COMBATANT* c)
{
    ACTION* parent = me->link;
    // animEffect stays 0 as long as entries are left. Each hit pops one entry and the boomerang
    // then turns toward the next target; when the list is used up it becomes 1 and, after the
    // pause, the state changes to the way back.
    if (me->animEffect == 0) {
        ACTION* target = entryTarget(c);
        turnToTask(me, target, 0, 10);
        if (parent && parent->state != CODE_THROW)
            turnToTask(parent, me, 1, 0);
        if (target && !awaitsHit(target)) {
            step(me);   // hovers where it hit until the target waits again
            return;
        }
        if (target && distanceToTask(me, target) < 20) {
            HitRules r;
            r.sound = 143;
            r.projectile = true;
            // Much shorter pauses than the usual 14 and 28, so the boomerang is hardly slowed
            // between targets.
            r.pause = 3;
            r.pauseFallen = 7;
            r.pauseKind6 = false;
            resolveHit(me, c, target, r);
            if (popActionArgs(me))
                me->animEffect = 1;
        } else if (!target && popActionArgs(me)) {
            me->animEffect = 1;
        }
    }
    if (c->pauseCount > 0) {
        c->pauseCount--;
        return;
    }
    step(me);
    stepForward(me);
    if (me->animEffect == 1)
        me->state = CODE_BOOMERANG_BACK;
}

void boomerangBack(ACTION* me)
{
    // Without a thrower to return to there is nothing to steer at, so the boomerang goes at once.
    ACTION* parent = me->link;
    if (!parent) {
        deleteAction(me);
        return;
    }
    // Near the thrower the boomerang does not turn when the thrower lies well off its heading; it
    // flies straight on and turns back once it is 100 pixels or more away.
    if (distanceToTask(me, parent) < 100) {
        int d = (int)getAngle(posX(parent) - posX(me), posY(parent) - posY(me)) - (int)angleOf(me);
        if (d > 179)
            d = 360 - d;
        if (d < -179)
            d += 360;
        if (d < -69 || d > 70) {
            stepForward(me);
            step(me);
            return;
        }
    }
    turnToTask(me, parent, 0, 10);
    int dist = distanceToTask(me, parent);
    // The thrower's state is read again after the first nextActionCode, so one moved on from its
    // throw into code 41 can be released from that wait in the same frame.
    if (dist < 60) {
        if (parent->state == CODE_THROW)
            nextActionCode(parent);
        // The catch ends the thrower's wait for it (41) alone: a boomerang
        // circling near past the thrower's own short wait would move it on
        // through its next command's codes.
        if (parent->state == 41) {
            parent->action = MOTION_WAVE;
            step(parent);
            nextActionCode(parent);
        }
    }
    if (dist < 20) {
        deleteAction(me);
        playSe(216, me->x);
    }
    stepForward(me);
    step(me);
}

void charge(ACTION* me, COMBATANT* c)
{
    speedOf(me) = 10.0f;
    if (me->animEffect == 0 && entry(c).target != -1) {
        c->trailOn = 1;
        ACTION* target = entryTarget(c);
        turnToTask(me, target, 0, 20);
        // An entry without a figure counts as reached at once, so it is popped and cannot block
        // the ones after it.
        if (!target || distanceToTask(me, target) < 20) {
            startActionCodes(target);
            if (target && target->state == CODE_IDLE)
                nextActionCode(target);
            // Each target holds the charge for four calls, counting this one, because the
            // countdown below returns even when it reaches 0.
            c->pauseCount = 4;
            if (popActionArgs(me))
                me->animEffect = 1;
        }
    }
    if (c->pauseCount > 0) {
        c->pauseCount--;
        return;
    }
    // Spins the figure through its eight directions: after 7 comes 8, and the mask makes that 0.
    // The flight is steered by the angle, not by this value.
    me->dir = (me->dir + 1) & 7;
    step(me);
    stepForward(me);
    // The code ends only when the figure has left the screen. After the last entry it no longer
    // turns, so it flies out along its last angle.
    if (offScreen(me)) {
        popActionArgs(me);
        nextActionCode(me);
    }
}

// A double of me that plays the given codes on a copy of the entry.
void sendDouble(ACTION* me, COMBATANT* c, ACTION* d, std::initializer_list<int> codes)
{
    // The codes go in the order they are to be played, and the double gets its own copy of my
    // current entry. My entry is not popped here; that is left to the caller.
    for (int code : codes)
        pushActionCode(c->pusher, d, code);
    const COMBATANT_ARG& e = entry(c);
    pushActionArgs4(d, e.target, e.flags, e.value, e.value2);
    nextActionCode(d);
    (void)me;
}

// 0 while an entry's target still plays an earlier entry: the rest wait.
int lungeHit(ACTION* me, COMBATANT* c)
{
    // Stops without popping when a target is still busy, so the next call takes up the same entry
    // again.
    for (int guard = 0; guard < COMBATANT_QUEUE; guard++) {
        COMBATANT_ARG& e = entry(c);
        uint32_t f = (uint32_t)e.flags;
        if (ACTION* t = entryTarget(c)) {
            if (!awaitsHit(t))
                return 0;
            turnToTask(t, me, 1, 0);
            combatantOf(t)->lastResult = e.flags;
            showHitMarks(c->position, me);
            // A dodge moves the target on by itself when it ends.
            bool dodges = (f & HIT_MISS) != 0;
            if (dodges) {
                t->state = CODE_DODGE;
            } else if ((f & HIT_MARK) && !(f & (HIT_HEAL | HIT_GUARD))) {
                ACTION* victim = (f & HIT_COUNTER) ? me : t;
                if (ACTION* s = spawnHitSpark(victim, 110001 + getRandom(0, 2), 0))
                    s->scaleX = s->scaleY = 2.0f;
                showAuraHitFlash(me, victim);
                playSe(132, victim->x);
                // A marked hit empties the gauge outright, whatever the entry's value is.
                victim->lp = 0;
                if (f & HIT_FELLS)
                    fellFigure(victim);
                if (f & HIT_COUNTER)
                    nextActionCode(me);
            }
            if (!dodges)
                nextActionCode(t);
            // This pause is spent in the second phase of lunge, where the figure slides slowly
            // past its target.
            c->pauseCount = (f & HIT_MARK) ? 28 : 14;
        }
        if (popActionArgs(me))
            break;
    }
    return 1;
}

void lunge(ACTION* me, COMBATANT* c)
{
    // repeatHit marks the phase: 0 while running up, 1 after the hit. In the second phase the
    // figure drifts on at speed 2 until the pause is used up; speed, motion and counters are then
    // put back before the queue moves on.
    if (c->repeatHit == 1) {
        speedOf(me) = 2.0f;
        setTime(me, 100);
        stepForward(me);
        if (c->pauseCount > 0)
            c->pauseCount--;
        if (c->pauseCount == 0) {
            speedOf(me) = 8.0f;
            me->action = MOTION_RUN;
            c->frameCount = 0;
            c->repeatHit = 0;
            nextActionCode(me);
        }
        step(me);
        return;
    }
    ACTION* target = entryTarget(c);
    me->action = MOTION_RUN;
    speedOf(me) = 16.0f;
    turnToTask(me, target, 1, 0);
    c->frameCount += 1;
    if (c->frameCount < 60) {
        // The first 60 frames are run on the spot, since stepForward is not called in them. The
        // time value falls by 4 each frame, from 286 on frame 1 to 54 on frame 59, goes back to
        // 290 on frame 60 and is 50 from then on, when the figure begins to move.
        setTime(me, 290 - 4 * c->frameCount);
    } else if (c->frameCount == 60) {
        setTime(me, 290);
    } else {
        setTime(me, 50);
        // A missing target ends the run at once, just like one within 69 pixels.
        if (target && distanceToTask(me, target) > 69) {
            stepForward(me);
        } else {
            if (c->position >= 0 && lungeHit(me, c) == 0)   // a clone hits nothing
                return;                                     // holds until the target named again stands
            stepForward(me);
            c->frameCount = 0;
            c->repeatHit = 1;
            c->trailOn = 0;
            me->action = MOTION_ATTACK;
            me->animEffect = 0;
            skipToHitMark(me);
            return;
        }
    }
    step(me);
}

// An entry's three graphics go with the figure sent for it (none when it
// could not be made), so my next entry is the next one.
void sendGraphicsWith(ACTION* me, ACTION* to, COMBATANT_ARG e)
{
    if (!((uint32_t)e.flags & HIT_TRIPLE))
        return;
    // The triple is taken off my list whether or not there is a figure to pass it to. e is a copy,
    // so popping cannot change the target and flags handed on below.
    int g1 = 0, g2 = 0, g3 = 0;
    popGraphicTriple(me, nullptr, &g1, &g2, &g3);
    if (to)
        pushGraphicTriple(to, e.target, e.flags, g1, g2, g3);
}

void lob(ACTION* me, COMBATANT* c)
{
    int g = me->animNo;
    me->action = (g >= 100000 && g <= 100999) || (g >= 105000 && g <= 106800) ? MOTION_THROW : MOTION_ATTACK;
    ACTION* target = entryTarget(c);
    if (c->kindDigit < 9)
        turnToTask(me, target, 1, 0);
    if (isHitMark(me->animEffect)) {
        ACTION* shadow = spawnCombatantDouble(me);
        ACTION* obj = spawnCombatantDouble(me);
        COMBATANT* oc = combatantOf(obj);
        // Both doubles are needed: the object finds its shadow through link, and lobFlight moves
        // the two together.
        if (shadow && oc) {
            shadow->animNo = 22106;
            shadow->action = MOTION_STAND;
            shadow->dir = 0;
            obj->animNo = 26220;
            obj->link = shadow;
            oc->kindDigit = c->kindDigit;
            float dx, dy;
            // Digit 9 throws at a whole side, toward a fixed point chosen by the first entry:
            // targets from 10 up give 188, 203 and lower ones 449, 336. Smaller digits aim at one
            // figure, or at my own place when it is gone.
            if (c->kindDigit == 9) {
                bool upper = entry(c).target >= 10;
                dx = upper ? 188.0f : 449.0f;
                dy = upper ? 203.0f : 336.0f;
                turnToPoint(me, dx, dy, 1, 0);
            } else {
                dx = target ? posX(target) : posX(me);
                dy = target ? posY(target) : posY(me);
            }
            posY(obj) += (float)(me->offY / 2);
            turnToPoint(shadow, dx, dy, 1, 0);
            turnToPoint(obj, dx, dy, 1, 0);
            float a = angleOf(obj);
            // Gives the speed that covers the distance in the 60 frames of lobFlight. A point 180
            // across and 240 down is 300 away with cosine 0.6 and sine 0.8, so the sum is 0.6 * 3
            // + 0.8 * 4 = 5 pixels a frame.
            speedOf(obj) = std::fabs(getCos(a)) * std::fabs(dx - posX(obj)) / 60.0f +
                           std::fabs(getSin(a)) * std::fabs(dy - posY(obj)) / 60.0f;
            oc->destX = (int)dx;
            oc->destY = (int)dy;
            lobBaseY(obj) = posY(obj);
            oc->frameCount = 0;
            // The object's queue: fly, for digit 9 also code 83 and a wait, then land and hit,
            // then go. The order matters, because lobFlight and lobLanding each end by moving to
            // the code pushed after them.
            pushActionCode(c->pusher, obj, 111);
            if (c->kindDigit == 9) {
                pushActionCode(c->pusher, obj, 83);
                pushActionCode(c->pusher, obj, CODE_WAIT_30);
            }
            pushActionCode(c->pusher, obj, 112);
            pushActionCode(c->pusher, obj, CODE_DELETE);
            for (int i = c->argRead; i >= 0 && i < COMBATANT_QUEUE && c->args[i].target != -1; i++) {
                const COMBATANT_ARG& e = c->args[i];
                pushActionArgs4(obj, e.target, e.flags, e.value, e.value2);
                if (c->kindDigit < 9)
                    break;
            }
            // a thrower without entries throws at nobody
            if (oc->argWrite == 0)
                oc->args[0].target = oc->args[1].target = -1;
            if (c->kindDigit < 9)
                sendGraphicsWith(me, obj, entry(c));
            oc->argRead = 0;
            nextActionCode(obj);
        }
        me->animEffect = 0;
        // the next entry is the queue's to take (its code 72 pops)
        if (c->kindDigit < 9 && c->argRead + 1 < COMBATANT_QUEUE && c->args[c->argRead + 1].target != -1) {
            nextActionCode(me);
            return;
        }
    }
    if (stepOnce(me))
        nextActionCode(me);
}

void lobFlight(ACTION* me, COMBATANT* c)
{
    constexpr float curvature = 100.0f / (30.0f * 30.0f);
    // posY holds the drawn height between calls, so the ground value is put back before stepping;
    // otherwise the arc would be added to itself every frame. The shadow is placed before the arc
    // is added and so stays on the ground.
    posY(me) = lobBaseY(me);
    stepForward(me);
    ACTION* shadow = me->link;
    if (shadow) {
        posX(shadow) = posX(me);
        posY(shadow) = posY(me) - (float)me->offY;
    }
    lobBaseY(me) = posY(me);
    float k = (float)(c->frameCount - 30);
    // A parabola over 60 frames: at count 0 k is -30 and the offset 0, at 15 it is -75, at 30 it
    // reaches -100, and it climbs back toward 0 at 60.
    posY(me) = k * k * curvature - 100.0f + posY(me);
    c->frameCount += 1;
    if (c->frameCount >= 60) {
        // Sets the object exactly on its destination, so that small errors of the stepped flight
        // do not shift the landing.
        posX(me) = (float)c->destX;
        posY(me) = (float)c->destY;
        c->frameCount = 0;
        nextActionCode(me);
        if (shadow)
            deleteAction(shadow);
        me->link = nullptr;
    }
}

void lobLanding(ACTION* me, COMBATANT* c)
{
    // An object of one entry waits on the ground while its target still
    // plays an earlier hit.
    if (c->kindDigit < 9)
        if (ACTION* t = entryTarget(c); t && !awaitsHit(t))
            return;
    HitRules r;
    r.sound = 267;
    r.plainResults = true;
    if (c->kindDigit <= 8) {
        // The object lies where the target stands, so the target is turned toward the thrower's
        // place instead of toward the object.
        if (ACTION* from = combatantAt(c->position)) {
            r.facePoint = true;
            r.faceX = posX(from);
            r.faceY = posY(from);
        }
    }
    // Landing on a whole side it hits entry by entry.
    auto spark = [](bool, uint32_t f) { return pickSpark(f, 110001 + getRandom(0, 2)); };
    auto onFirst = [c](ACTION* t) {
        if (c->kindDigit < 9)
            if (ACTION* s = spawnHitSpark(t, 110158, 0))
                s->scaleX = s->scaleY = (float)c->kindDigit / 10.0f + 0.1f;
    };
    if (hitAll(me, c, r, spark, onFirst))
        nextActionCode(me);
}

void strikeMoreCode(ACTION* me, COMBATANT* c, int code)
{
    switch (code) {
    case 88: charge(me, c); break;
    case 101:
        forEachEntry(me, c, [&](COMBATANT_ARG& e) {
            ACTION* d = spawnCombatantDouble(me);
            if (d)
                sendDouble(me, c, d, {CODE_WAIT_TARGET, 75, 89, CODE_RUN, 90, CODE_STRIKE, CODE_DELETE});
            sendGraphicsWith(me, d, e);
        });
        nextActionCode(me);
        break;
    case 107:
        if (ACTION* d = spawnCombatantDouble(me)) {
            d->animNo = 101031;
            setHalfAlpha(d, true);
            combatantOf(d)->trailOn = 1;
            // With no position the double plays the whole lunge, but lunge does not call lungeHit
            // for it, so the real figure's hit is not dealt twice.
            combatantOf(d)->position = POS_NONE;
            sendDouble(me, c, d, {CODE_WAIT_TARGET, 108, CODE_DELETE});
        }
        nextActionCode(me);
        break;
    case 108: lunge(me, c); break;
    case 110: lob(me, c); break;
    case 111: lobFlight(me, c); break;
    case 112: lobLanding(me, c); break;
    default: break;
    }
}

}   // namespace

void strikeCode(ACTION* me, COMBATANT* c, int code)
{
    switch (code) {
    case CODE_STRIKE: strike(me, c); break;
    case CODE_THROW: throwAt(me, c); break;
    case CODE_SHOOT: shoot(me, c); break;
    case 68: volley(me, c); break;
    case 65: cast(me, c); break;
    case 64:
        me->action = MOTION_ATTACK;
        // The figure takes on the weapon graphic for this motion, and nothing in this code changes
        // it back.
        me->animNo = c->weaponGraphic;
        if (stepOnce(me)) {
            nextActionCode(me);
            me->animEffect = 0;
        }
        break;
    case CODE_PROJECTILE: projectile(me, c); break;
    case CODE_FLY_OFF:
        stepForward(me);
        if (offScreen(me))
            deleteAction(me);
        break;
    case CODE_THROWN_OBJECT: thrownObject(me, c); break;
    case CODE_BOOMERANG_OUT:
        turnToPoint(me, (float)c->homeX, (float)c->homeY, 0, 10);
        // The first leg goes to the home point; only from there does the boomerang start on its
        // targets.
        if (distanceToPoint(me, (float)c->homeX, (float)c->homeY) < 20)
            me->state = CODE_BOOMERANG_THROUGH;
        stepForward(me);
        step(me);
        break;
    case CODE_BOOMERANG_THROUGH: boomerangThrough(me, c); break;
    case CODE_BOOMERANG_BACK: boomerangBack(me); break;
    case 215: {
        turnToTask(me, me->link, 0, 10);
        ACTION* target = entryTarget(c);
        if (target && distanceToTask(me, target) < 20) {
            // Any kind but 266 ends at the target. Kind 266 goes on: the target's queue moves, the
            // entry is popped, and the object becomes a boomerang working through the remaining
            // entries at half speed.
            if (c->actionKind != 266) {
                deleteAction(me);
                playSe(216, me->x);
            } else {
                combatantOf(target)->frameCount = 0;
                nextActionCode(target);
                popActionArgs(me);
                me->state = CODE_BOOMERANG_THROUGH;
                if (me->link) {
                    // Points the object directly away from its link. The loop brings the sum back
                    // to 180 or less: 90 plus 180 is 270, which becomes -90.
                    float a = getAngle(posX(me->link) - posX(me), posY(me->link) - posY(me)) + 180.0f;
                    while (a > 180.0f)
                        a -= 360.0f;
                    angleOf(me) = a;
                }
                speedOf(me) *= 0.5f;
            }
        }
        stepForward(me);
        step(me);
        break;
    }
    case 84: sweep(me, c); break;
    case 100: dashThrough(me, c); break;
    case 106: whirl(me, c); break;
    case 214: recoil(me, c); break;
    case CODE_COMBO: combo(me, c); break;
    default:
        // 88 charge, 101/107 doubles, 108 lunge, 110-112 lobbed objects
        strikeMoreCode(me, c, code);
        break;
    }
}

}   // namespace combat
