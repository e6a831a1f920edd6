/*
 * Runs the battle action codes that spawn effects, cast, mark, show numbers, pose, shake the field
 * and transform a figure. effectCode tries the effectKinds table first and then a switch. A
 * handler either returns and is called again next frame under the same code, parks the figure in a
 * waiting code by writing me->state, or moves on with nextActionCode. Progress between frames
 * lives in effectState, frameCount, linkTask and castReleased of the combatant and in me->link,
 * fields that many codes share, so a handler puts back what it used before it leaves. Arguments
 * are read through entry(c) before popActionArgs moves the queue on.
 */
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "battle/combatant.h"
#include "battle/combatant_codes.h"
#include "battle/combatant_links.h"
#include "battle/numbers.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "core/status.h"
#include "field/particles.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "sound/sound.h"
#include "ui/chatlog.h"

namespace combat {
namespace {

// Marks in me->animEffect. cast releases its targets on a mark from 10000 to 19999, while
// castSparks answers to anything from 10000 up.
constexpr int CUE_HIT = 10000;
constexpr int CUE_FINAL = 20000;
constexpr int ALPHA = 3;   // the alpha byte of the colour override
constexpr uint8_t ALPHA_OVERRIDE = 8;
constexpr uint8_t OWN_COLOURS = 4;   // draw flags mask and value
constexpr int SCREEN_MID_X = 320;
constexpr int NUMBER_RISE = 80;
constexpr int NUMBER_FONT = 2;
constexpr int ZERO_LABEL = 22459;
constexpr int CAST_SPARK = 110074;
constexpr int STATUS_MARK = 110075;
constexpr int STATUS_MARKS = 6;
constexpr int FLAT_MARK = 110152;
constexpr int SPELL_KIND = 31;
constexpr int CAST_AURA_KIND = 30;
constexpr int GROWING_AURA_KIND = 22;
constexpr int ROULETTE_KIND = 20;
constexpr int ROULETTE_SOUND = 213;
constexpr int AURA_SOUND = 212;
constexpr int WEATHER_LEVELS = 4;

// Entry flags the codes read.
constexpr uint32_t BURST_ALT = 0x1000;         // 113: the other burst
constexpr uint32_t EXAMINED = 0x80000;         // 102: the target could be examined
constexpr uint32_t TRANSFORM_INTO = 0x80000;   // 158: into a set, else back

// The style picks both how a number is drawn and which pool applyNumber changes. A label changes
// neither pool, and a negative style keeps fadeInAndCount from drawing a number.
enum NumberStyle : int {
    STYLE_LABEL = 0,
    STYLE_FP_LOST = 3,
    STYLE_FP_GAINED = 4,
    STYLE_LP_GAINED = 5,
    STYLE_LP_LOST = 6,
};

// The growing aura's state word.
enum AuraState : int {
    // Written to and read from the state of the aura in linkTask: growAura waits for GROWN,
    // sizeRoulette asks for SHRINK, endAura waits for SHRUNK. The three codes therefore belong
    // together in that order.
    AURA_GROWN = 1,
    AURA_SHRINK = 2,
    AURA_SHRUNK = 3,
};

enum FadeImageState : int {
    FADE_IN = 0,
    FADE_OUT = 2,
};

// Code 198's own steps after the effect ended.
enum FadeWait : int {
    // These continue effectState after EFFECT_ENDED, so their values must stay apart from the
    // EFFECT_ values kept in the same field.
    NUMBER_SHOWN = 3,
    NUMBER_HELD = 4,
};

// Zero cannot mean "no kind", because burstAndWait spawns kind 0.
constexpr int NO_KIND = -1;

// The effect kind each spawning code makes before it waits in 157 or 198.
constexpr std::array<int8_t, CODE_LAST + 1> makeEffectKinds()
{
    std::array<int8_t, CODE_LAST + 1> t{};
    for (auto& k : t)
        k = NO_KIND;
    // Codes 174 to 197 repeat kinds of the first group but wait in the fading code: 118 and 184
    // both make kind 5. Codes 116 and 182 are left out and keep NO_KIND. The table is built at
    // compile time, so a code above CODE_LAST here stops the build.
    constexpr int pairs[][2] = {
        {114, 1},  {115, 2},  {117, 4},  {118, 5},  {119, 7},  {120, 8},  {121, 9},  {122, 10}, {123, 11}, {124, 12},
        {128, 13}, {129, 14}, {130, 15}, {131, 23}, {132, 24}, {133, 25}, {134, 18}, {143, 6},  {145, 29}, {146, 16},
        {147, 19}, {148, 20}, {149, 21}, {153, 33}, {156, 34}, {211, 35}, {174, 13}, {175, 1},  {176, 2},  {177, 23},
        {178, 16}, {179, 19}, {180, 20}, {181, 21}, {183, 4},  {184, 5},  {185, 7},  {186, 8},  {187, 9},  {188, 10},
        {189, 11}, {190, 12}, {191, 24}, {192, 25}, {193, 14}, {194, 15}, {195, 6},  {196, 33}, {197, 34},
    };
    for (const auto& p : pairs)
        t[p[0]] = (int8_t)p[1];
    return t;
}
constexpr std::array<int8_t, CODE_LAST + 1> effectKinds = makeEffectKinds();

constexpr int FADE_WAIT = 198;
// Covers 182 as well, which has no kind but still needs the fade and the number that code 198
// gives.
constexpr bool fadesIn(int code) { return code >= 174 && code <= 197; }

// Freezing holds the animation alone; the code that calls this goes on counting and waiting.
void stepUnlessFrozen(ACTION* me, COMBATANT* c)
{
    if (!frozen(c))
        step(me);
}

// Rewinds to the first frame, so the next motion does not begin where the last one stood.
void restartAnimation(ACTION* me)
{
    me->animFrame = 0;
    me->animWait = 0;
}

// Takes the slot by reference and clears it with the delete, so no pointer to a deleted task stays
// behind. An empty slot is accepted.
void dropTask(ACTION*& t)
{
    if (t)
        deleteAction(t);
    t = nullptr;
}

// A one-shot held in a slot ends by itself: the slot lets go of it in the
// frame it is marked, before the task list frees it.
void releaseEnded(ACTION*& t)
{
    if (t && t->deleted)
        t = nullptr;
}

// Accepts null, so the result of a spawn can be passed on unchecked.
void setOwnColours(ACTION* t)
{
    if (t) {
        t->attrFlagMask = OWN_COLOURS;
        t->attrFlagBits = OWN_COLOURS;
    }
}

// The alpha is written even when the override goes off, which leaves a known value for the next
// fade to count from: transformInto starts at 255, startFadeBack at 0.
void setAlphaOverride(ACTION* me, bool on, int alpha)
{
    if (on)
        me->colorMask |= ALPHA_OVERRIDE;
    else
        me->colorMask &= (uint8_t)~ALPHA_OVERRIDE;
    me->colorOverride[ALPHA] = (uint8_t)alpha;
}

void playAtMe(ACTION* me, int sound) { playSe(sound, me->x); }

// A kind the figure waits for: when none could be made there is nothing to
// wait for.
ACTION* spawnAwaited(ACTION* me, COMBATANT* c, int yOffset, int kind)
{
    // On success effectState is not written here. Callers spawn while it is EFFECT_NONE, so they
    // rely on the running effect having moved it off that value.
    ACTION* e = spawnBattleEffect(me, yOffset, kind, 0, 1);
    if (!e)
        c->effectState = EFFECT_ENDED;
    return e;
}

// The parent link holds the figure's effect, or the figure that hit it
// last: that one is never taken for an effect.
ACTION* parentEffect(ACTION* me)
{
    for (ACTION* t : pCombatant)
        if (t && t == me->link)
            return nullptr;
    return me->link;
}

// If the link names another figure it is left as it is; deleting it would take a combatant out of
// the battle.
void dropParent(ACTION* me)
{
    if (parentEffect(me))
        dropTask(me->link);
}

// Walks the entries from the current one up to the one whose target is
// `end` (or the list's end), popping each.
template <class Fn> void walkEntries(ACTION* me, COMBATANT* c, int end, Fn fn)
{
    // The bound ends the walk even when the queue holds no end entry. The entry that stops the
    // walk stays current, so a caller that is done with the list pops once more.
    for (int i = 0; i < COMBATANT_QUEUE; i++) {
        // A copy, so the entry keeps its values whatever fn does to the queue.
        const COMBATANT_ARG e = entry(c);
        if (e.target == end || e.target == POS_NONE)
            return;
        // Runs before the pop: code called from fn still finds this entry as the current one.
        fn(e);
        if (popActionArgs(me) && entry(c).target != POS_NONE)
            return;   // the queue's last slot: nothing follows
    }
}

// Clamps only in the direction of the change. With 30 LP a loss of 50 gives 0, and at 90 of 100 a
// gain of 20 gives 100; LP already above the maximum is not cut down by a loss.
void changeLp(ACTION* t, int by)
{
    t->lp += by;
    if (by < 0 && t->lp < 0)
        t->lp = 0;
    if (by > 0 && t->lp > t->maxLp)
        t->lp = t->maxLp;
}

// Same rule as changeLp, for the FP pool.
void changeFp(ACTION* t, int by)
{
    t->fp += by;
    if (by < 0 && t->fp < 0)
        t->fp = 0;
    if (by > 0 && t->fp > t->maxFp)
        t->fp = t->maxFp;
}

// The value is an amount and the style supplies its sign. Styles without a case change nothing, so
// callers may pass a label or a negative style.
void applyNumber(ACTION* me, int style, int value)
{
    switch (style) {
    case STYLE_FP_LOST: changeFp(me, -value); break;
    case STYLE_FP_GAINED: changeFp(me, value); break;
    case STYLE_LP_GAINED: changeLp(me, value); break;
    case STYLE_LP_LOST: changeLp(me, -value); break;
    default: break;
    }
}

// Draws and nothing more; the pools move in applyNumber, which callers run after it.
void showNumber(ACTION* me, COMBATANT* c)
{
    showBattleNumber(me->x, me->y - NUMBER_RISE, c->numberValue, c->numberStyle, NUMBER_FONT);
}

// ---- effects and waiting ----

void spawnThenWait(ACTION* me, COMBATANT* c, int code)
{
    stepUnlessFrozen(me, c);
    // An effectState left over from an earlier code would skip the spawn, which is why the waiting
    // codes put it back to EFFECT_NONE when they finish.
    if (c->effectState == EFFECT_NONE) {
        int kind = effectKinds[code];
        if (kind == NO_KIND)
            c->effectState = EFFECT_ENDED;   // nothing was started to wait for
        else if (spawnAwaited(me, c, 0, kind) && (kind == 20 || kind == 21))
            c->effectState = EFFECT_ENDED;   // a follower never ends: it stays on the figure
    }
    // The spawn and the wait are separate codes: 118 goes on in 157, while 184 goes on in 198,
    // where the figure also fades in and shows its number.
    me->state = fadesIn(code) ? FADE_WAIT : CODE_EFFECT_WAIT;
}

void waitForEffect(ACTION* me, COMBATANT* c)
{
    stepUnlessFrozen(me, c);
    if (c->effectState != EFFECT_ENDED)
        return;
    // Resetting the state lets the next spawning code start its effect. Clearing animStop releases
    // the hold that burstAndWait puts on the figure.
    c->effectState = EFFECT_NONE;
    me->animStop = 0;
    me->work6 = 0;
    nextActionCode(me);
}

// The figure shows and fades in by 3 a frame; true once it is opaque.
bool fadeInStep(ACTION* me)
{
    me->flags &= ~(uint32_t)ACT_NO_SPRITE;
    setAttachedAlpha(me, -1, 0, 0, 0);
    uint8_t& a = me->colorOverride[ALPHA];
    // From alpha 0, 84 calls reach 252 and the 85th sets 255 and returns true. Stopping the
    // additions at 252 also keeps the byte from wrapping round to transparent.
    bool half = a < 252;
    if (half) {
        a = (uint8_t)(a + 3);
        setAttachedAlpha(me, -1, 3, 0, 0);
    } else {
        a = 255;
        setAttachedAlpha(me, 255, 0, 0, 0);
    }
    // Without Direct3D the figure carries ACT_ODD_FRAMES for as long as it is not opaque, and the
    // same bit is passed on for what is attached to it.
    if (!isDirect3DActive()) {
        uint32_t bit = ACT_ODD_FRAMES;
        me->flags = half ? (me->flags | bit) : (me->flags & ~bit);
        setAttachedAlpha(me, -1, 0, half ? 0 : bit, half ? bit : 0);
    }
    return !half;
}

// The fade and the effect run side by side. When the effect ends the number is shown and applied
// once, then held for 60 frames; the figure moves on after that as soon as it is also opaque, so
// the slower of the two decides.
void fadeInAndCount(ACTION* me, COMBATANT* c)
{
    stepUnlessFrozen(me, c);
    bool opaque = fadeInStep(me);
    switch (c->effectState) {
    case EFFECT_ENDED: {
        me->animStop = 0;
        // A zero result with HIT_ZERO_LABEL puts the label on the target, while a number appears
        // on this figure. The style is applied in both cases.
        const COMBATANT_ARG& e = entry(c);
        if (e.value == 0 && ((uint32_t)e.flags & HIT_ZERO_LABEL)) {
            if (ACTION* target = entryTarget(c))
                showPopLabel(target, ZERO_LABEL, 0, 0);
        } else if (c->numberStyle >= 0) {
            showNumber(me, c);
        }
        applyNumber(me, c->numberStyle, c->numberValue);
        c->effectState = NUMBER_SHOWN;
        break;
    }
    case NUMBER_SHOWN:
        // Counts from the zero that the previous user of frameCount left, and is put back to zero
        // below for the next one.
        if (++c->frameCount >= 60)
            c->effectState = NUMBER_HELD;
        break;
    case NUMBER_HELD:
        if (opaque) {
            c->effectState = EFFECT_NONE;
            c->frameCount = 0;
            nextActionCode(me);
        }
        break;
    default: break;
    }
}

// Kinds 0 and 3 are not in effectKinds, so this code picks between them by the entry's flag. It
// stops the animation of both figures during the burst; waitForEffect lets this one go again.
void burstAndWait(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_ATTACK;
    stepOnce(me);
    if (c->effectState == EFFECT_NONE) {
        int kind = ((uint32_t)entry(c).flags & BURST_ALT) ? 3 : 0;
        spawnAwaited(me, c, -32, kind);
        if (ACTION* target = entryTarget(c))
            target->animStop = 1;
        me->animStop = 1;
    }
    me->state = CODE_EFFECT_WAIT;
}

// effectGraphic is a label number for code 66 and a sprite for 67. Neither is waited for: the code
// is over in the same call.
void labelThenGoOn(ACTION* me, COMBATANT* c, int code)
{
    if (code == 66)
        showPopLabel(me, c->effectGraphic, 0, 0);
    else
        showTimedSprite(me, 0, 0, 30, c->effectGraphic);
    if (!frozen(c))
        stepOnce(me);
    nextActionCode(me);
}

// The entry is used in its own way here: target is the spark's graphic (negative for none), value
// and value2 are its offset, and flags is the length in frames. With flags 20 the spark appears on
// the first call and the code ends on the 20th; with 0 or 1 it ends at once.
void sparkOnMe(ACTION* me, COMBATANT* c)
{
    const COMBATANT_ARG& e = entry(c);
    if (c->frameCount == 0 && e.target >= 0) {
        if (ACTION* s = spawnHitSpark(me, e.target, 0)) {
            s->x += e.value;
            s->y += e.value2;
        }
    }
    step(me);
    if (++c->frameCount >= e.flags) {
        c->frameCount = 0;
        popActionArgs(me);
        nextActionCode(me);
    }
}

// The aura stays in linkTask after this code, because sizeRoulette and endAura go on using it.
void growAura(ACTION* me, COMBATANT* c)
{
    step(me);
    if (!c->linkTask) {
        c->linkTask = spawnBattleEffect(me, 0, GROWING_AURA_KIND, 0, 0);
        playAtMe(me, AURA_SOUND);
        if (!c->linkTask) {
            nextActionCode(me);   // no aura to wait for
            return;
        }
    }
    if (c->linkTask->state == AURA_GROWN)
        nextActionCode(me);
}

// With no aura in the slot it moves on at once. Otherwise it waits for the shrinking that
// sizeRoulette requested before it deletes the task.
void endAura(ACTION* me, COMBATANT* c)
{
    step(me);
    if (c->linkTask && c->linkTask->state != AURA_SHRUNK)
        return;
    dropTask(c->linkTask);
    nextActionCode(me);
}

// ---- size roulette (151) ----

int& goalTenths(ACTION* me) { return me->work[0]; }

// Clearing the wait lets each stepOnce advance without delay. The cap of 1000 keeps an animation
// that never reports its end from hanging the game.
void runToLastFrame(ACTION* me)
{
    for (int i = 0; i < 1000; i++) {
        me->animWait = 0;
        if (stepOnce(me))
            break;
    }
}

// Both draws come straight after seeding with the sum of the two positions, so they follow from
// the seed and not from earlier random use. goalTenths is the first size in tenths and attackForm,
// 5 to 9, the number of goals to reach. An extra draw in here would shift the goals that nextGoal
// draws later.
void rouletteStart(ACTION* me, COMBATANT* c)
{
    me->link = spawnAwaited(me, c, 0, ROULETTE_KIND);
    playAtMe(me, ROULETTE_SOUND);
    int factor = c->position + entry(c).target;
    seedBattleRandom(factor);
    goalTenths(me) = getRandom(1, 9);
    seedBattleRandom(factor);
    c->attackForm = getRandom(5, 9);
    me->action = MOTION_DAMAGE;
    setHalfAlpha(me, true);
    c->frameCount = 0;
}

// The direction alternates: after growing to g the next goal lies in 1 to g, after shrinking in g
// to 9.
void nextGoal(ACTION* me, COMBATANT* c, bool grew)
{
    int g = goalTenths(me);
    // frameCount has just been raised, so this is true until one goal is left. With attackForm 5,
    // goals two to four are random and the fifth is the final size.
    if (c->frameCount != c->attackForm - 1) {
        goalTenths(me) = grew ? getRandom(1, g) : getRandom(g, 9);
        playAtMe(me, ROULETTE_SOUND);
        return;
    }
    // The result was settled beforehand: a numberValue of 1 shrinks the figure to nothing,
    // otherwise it returns to full size, or to 1.3 if it is enlarged.
    int last = c->numberValue == 1 ? 0 : ((c->statusFlags & CST_ENLARGED) ? 13 : 10);
    goalTenths(me) = last;
    // The last run sounds only when it turns round; one that goes on in the same direction stays
    // silent.
    if ((last == 0 && grew) || (last != 0 && !grew))
        playAtMe(me, ROULETTE_SOUND);
}

// frameCount counts goals reached here, not frames. The scale moves by 0.01 a call, so going from
// 0.3 to 0.7 takes about 40 calls.
void sizeRoulette(ACTION* me, COMBATANT* c)
{
    if (!frozen(c))
        runToLastFrame(me);
    if (c->effectState == EFFECT_NONE)
        rouletteStart(me, c);
    float goal = (float)goalTenths(me) * 0.1f;
    bool grow = me->scaleX < goal;
    float by = grow ? 0.01f : -0.01f;
    me->scaleX += by;
    me->scaleY += by;
    if (grow ? me->scaleX >= goal : me->scaleX <= goal) {
        // Snapping to the goal removes the overshoot and the rounding error of the repeated 0.01
        // steps, so the next comparison starts from the exact value.
        me->scaleX = me->scaleY = goal;
        c->frameCount += 1;
        if (c->frameCount < c->attackForm)
            nextGoal(me, c, grow);
    }
    // After the last goal one more call is needed: the scale already equals the goal, snaps to it
    // again and lifts the count to attackForm + 1.
    if (c->frameCount < c->attackForm + 1)
        return;
    dropParent(me);
    c->effectState = EFFECT_NONE;
    // Only asks the aura to shrink; endAura waits for it and deletes it.
    if (c->linkTask)
        c->linkTask->state = AURA_SHRINK;
    c->frameCount = 0;
    setHalfAlpha(me, false);
    playAtMe(me, AURA_SOUND);
    me->action = MOTION_STAND;
    nextActionCode(me);
}

void fadeImageOn(ACTION* me, COMBATANT* c)
{
    if (!c->linkTask) {
        c->linkTask = fadeImage(entry(c).value2, 2);
        if (c->linkTask)
            c->linkTask->state = FADE_IN;
    }
    nextActionCode(me);
}

// The slot is cleared without deleting the task, which still has to run its fade-out. Clearing it
// also lets a later fadeImageOn make a new image.
void fadeImageOff(ACTION* me, COMBATANT* c)
{
    if (c->linkTask) {
        c->linkTask->state = FADE_OUT;
        c->linkTask = nullptr;
    }
    nextActionCode(me);
}

// ---- casting ----

constexpr int KIND_PARTNER_CAST = 98;
constexpr int KIND_QUAKE = 97;
constexpr int KIND_TARGETS_AT_END = 402;
constexpr int KIND_FIELD_SPELL = 400;
constexpr int KIND_FIELD_SPELL2 = 401;

bool spellKind(int kind) { return kind >= 19 && kind <= 31; }

// Returns -1 for no overlay. Kinds 19 to 30 repeat four rows, so kind 26 gives (26 - 19) % 4 = 3.
// Code 210 knows its own two kinds and nothing else.
int overlayRow(int code, int kind)
{
    if (code == 210)
        return kind == KIND_FIELD_SPELL ? 3 : kind == KIND_FIELD_SPELL2 ? 1 : -1;
    if (kind >= 19 && kind <= 30)
        return (kind - 19) % 4;
    if (kind == 31)
        return 4;
    if (kind == 86)
        return 5;
    return -1;
}

// The -1 also serves as the test in releaseCast for whether a kind is a field notice.
int fieldNoticeOf(int kind)
{
    switch (kind) {
    case 50: return 110092;
    case 51: return 110089;
    case 52: return 110090;
    case 53: return 110091;
    case 88: return 110155;
    default: return -1;
    }
}

// Called from cast at the release mark. Depending on the kind it starts the targets, makes one
// spell effect per entry, shows a notice or shakes the field. The partner and quake kinds return
// without touching the argument queue.
void releaseCast(ACTION* me, COMBATANT* c, int code)
{
    int kind = c->actionKind;
    int mine = c->position;
    if (code == 210) {
        PositionSet moved;   // a target named again waits for its own spell
        // With KIND_FIELD_SPELL and targets 12, 14, 12, three spells are made but 12 is moved on
        // once; a second nextActionCode would skip the code in which it waits for its other spell.
        walkEntries(me, c, POS_LIST_END, [&](const COMBATANT_ARG& e) {
            seedBattleRandom(e.target + mine);
            bool again = kind == KIND_FIELD_SPELL && moved.has(e.target);
            moved.add(e.target);
            if (kind == KIND_FIELD_SPELL)
                spawnBattleEffect(me, 0, SPELL_KIND, 0, 0);
            if (!again)
                nextActionCode(combatantAt(e.target));
        });
        // Removes the end entry at which the walk stopped.
        popActionArgs(me);
        return;
    }
    if (kind == KIND_PARTNER_CAST) {
        if (c->subKind == 12 || c->subKind == 13)
            startActionCodes(combatantAt(c->partner));
        return;
    }
    if (kind == KIND_QUAKE) {
        // Only switches the shaking on; code 87 clears shakeOn.
        shakeMax = 6;
        shakeOn = 1;
        playSe(5, SCREEN_MID_X);
        playSe(262, SCREEN_MID_X);
        return;
    }
    if (fieldNoticeOf(kind) >= 0) {
        if (entry(c).target != POS_NONE) {
            playAtMe(me, 275);
            showFieldNotice(fieldNoticeOf(kind));
        }
        // One pop for the entry here and another at the end of the function.
        popActionArgs(me);
    } else {
        // A spell entry makes an effect and does not start its target here; for the other kinds
        // the target's codes are started directly.
        bool spell = spellKind(kind);
        walkEntries(me, c, POS_NONE, [&](const COMBATANT_ARG& e) {
            seedBattleRandom(e.target + mine);
            if (spell)
                spawnBattleEffect(me, 0, SPELL_KIND, 0, 0);
            else
                startActionCodes(combatantAt(e.target));
            // A hit's graphics block belongs to its entry: one effect per target.
            if (spell && ((uint32_t)e.flags & HIT_TRIPLE))
                popGraphicTriple(me, nullptr, nullptr, nullptr, nullptr);
        });
    }
    popActionArgs(me);
}

// Runs over many frames: the first makes the aura, the mark in the animation releases the targets,
// and the end of the motion moves on. KIND_TARGETS_AT_END skips the release and starts its targets
// at that end.
void cast(ACTION* me, COMBATANT* c, int code)
{
    me->action = MOTION_MAGIC;
    if (c->effectState == EFFECT_NONE)
        me->link = spawnAwaited(me, c, 0, CAST_AURA_KIND);
    int mark = me->animEffect;
    // Released once, with or without its aura, it reaches the targets once.
    if (mark >= CUE_HIT && mark < CUE_FINAL && c->castReleased == 0 && c->actionKind != KIND_TARGETS_AT_END) {
        // The aura goes before the targets are released, which also stops the tile overlay drawn
        // below.
        dropParent(me);
        releaseCast(me, c, code);
        c->castReleased = 1;
        me->animEffect = 0;
    } else if (mark >= CUE_HIT && mark < CUE_FINAL && c->actionKind == KIND_TARGETS_AT_END) {
        me->animEffect = 0;   // its targets start at the end; a later code must not see the mark
    }
    // The overlay is drawn anew on each call for as long as the cast effect is held in me->link.
    if (parentEffect(me)) {
        int row = overlayRow(code, c->actionKind);
        if (row >= 0)
            drawTileOverlay(row);
    }
    if (!stepOnce(me))
        return;
    // Needed again for casts that did not pass through the release, KIND_TARGETS_AT_END among
    // them; after a release the link is already empty.
    dropParent(me);
    if (c->actionKind == KIND_TARGETS_AT_END)
        walkEntries(me, c, POS_NONE, [](const COMBATANT_ARG& e) { startActionCodes(combatantAt(e.target)); });
    // Both fields guard steps that run once per cast, so the next cast must find them cleared.
    c->effectState = EFFECT_NONE;
    c->castReleased = 0;
    nextActionCode(me);
}

// Finishes in a single call: it sets the motion without stepping it and waits for nothing. Kinds
// 61 to 63 make no effect but move the target on to its next code.
void castOn(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_MAGIC;
    if (spellKind(c->actionKind))
        spawnBattleEffect(me, 0, SPELL_KIND, 0, 0);
    else if (c->actionKind >= 61 && c->actionKind <= 63)
        nextActionCode(entryTarget(c));
    nextActionCode(me);
}

// Clearing the mark gives one spark per mark, and the end of the motion adds one more. The overlay
// uses the rows of code 135.
void castSparks(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_MAGIC;
    ACTION* target = entryTarget(c);
    if (me->animEffect >= CUE_HIT) {
        if (target)
            spawnHitSpark(target, CAST_SPARK, 0);
        me->animEffect = 0;
    }
    if (parentEffect(me)) {
        int row = overlayRow(135, c->actionKind);
        if (row >= 0)
            drawTileOverlay(row);
    }
    if (!stepOnce(me))
        return;
    if (target)
        spawnHitSpark(target, CAST_SPARK, 0);
    nextActionCode(me);
}

// ---- marks ----

void statusMark(ACTION* me, COMBATANT* c)
{
    int k = c->actionKind;
    // Adding STATUS_MARKS before the second remainder keeps kinds below 32 in range: 40 gives 2,
    // and 30 gives -2, then 4. A partner cast supplies the index in subKind unwrapped, which is
    // why the range is still checked.
    int m = k == KIND_PARTNER_CAST ? c->subKind : ((k - 32) % STATUS_MARKS + STATUS_MARKS) % STATUS_MARKS;
    if (m >= 0 && m < STATUS_MARKS) {
        // When nothing could be attached the slot keeps the mark it had.
        if (ACTION* t = attachStatusMark(me, STATUS_MARK + m))
            c->statusMarkTask = t;
    } else {
        logOnce("battle: status mark %d dropped", m);
    }
    step(me);
    nextActionCode(me);
}

// One code switches the mark both on and off; CST_FLAT_MARK decides which. The task is made only
// if the slot is empty, so a mark already there is not doubled.
void toggleFlatMark(ACTION* me, COMBATANT* c)
{
    if (c->statusFlags & CST_FLAT_MARK) {
        dropTask(c->flatMarkTask);
        c->statusFlags &= ~(uint32_t)CST_FLAT_MARK;
    } else {
        if (!c->flatMarkTask)
            c->flatMarkTask = attachFlatMark(me, FLAT_MARK);
        c->statusFlags |= CST_FLAT_MARK;
    }
    nextActionCode(me);
}

// ---- numbers ----

void numberCode(ACTION* me, COMBATANT* c, int code)
{
    step(me);
    if (c->numberStyle != STYLE_LABEL)
        showNumber(me, c);
    else
        showPopLabel(me, ZERO_LABEL, 0, 0);
    applyNumber(me, c->numberStyle, c->numberValue);
    // Code 155 gives the number time to be read by going through CODE_WAIT_60; 154 moves on in the
    // same call.
    if (code == 155)
        me->state = CODE_WAIT_60;
    else
        nextActionCode(me);
}

void rebirthTime(ACTION* me, COMBATANT* c)
{
    int i = c->valueRead;
    // A read index outside the queue counts as no value.
    int v = i >= 0 && i < COMBATANT_QUEUE ? c->values[i] : -1;
    if (v != -1) {   // -1 ends the queue: no value was given
        if (c->position == ownBattlePosition) {
            // The remaining time is kept in thousandths of the value's unit. Widening to 64 bits
            // keeps the product and the difference from overflowing before the clamp: 50000 left
            // with a value of 60 gives -10000, stored as 0. Other players' figures show the time
            // but leave this status alone.
            int64_t left = (int64_t)playerStatus.rebirthTimeLeft - (int64_t)v * 1000;
            playerStatus.rebirthTimeLeft = (int32_t)(left < 0 ? 0 : left > INT32_MAX ? INT32_MAX : left);
        }
        showBattleTime(me->x, me->y, -v);
    }
    popCombatantValue(me);
    nextActionCode(me);
}

// ---- gestures and poses ----

void gesture(ACTION* me, int motion, bool restart, bool clearMark)
{
    // Plays the motion once over several calls. Without restart, as for codes 59 and 60, the
    // figure stays on the last frame; clearMark stops a mark of the attack motion from being read
    // by a later code.
    me->action = motion;
    if (!stepOnce(me))
        return;
    if (restart)
        restartAnimation(me);
    if (clearMark)
        me->animEffect = 0;
    nextActionCode(me);
}

// Jumps round the target in four stages over 120 calls: 70 above it up to count 30, right up to
// 60, below up to 90, then left. The place is worked out from the target each time, so a moving
// target is followed. Without a target, or with itself as target, the figure nods for the same
// time where it stands.
void circle(ACTION* me, COMBATANT* c)
{
    me->action = MOTION_NOD;
    setTime(me, 50);
    ACTION* target = entryTarget(c);
    bool other = target && target != me;
    if (other) {
        constexpr int R = 70;
        int f = c->frameCount;
        float dx = f <= 30 ? 0.0f : f <= 60 ? (float)R : f <= 90 ? 0.0f : (float)-R;
        float dy = f <= 30 ? (float)-R : f <= 60 ? 0.0f : f <= 90 ? (float)R : 0.0f;
        posX(me) = posX(target) + dx;
        posY(me) = posY(target) + dy;
        turnToTask(me, target, 1, 0);
    }
    if (++c->frameCount >= 120) {
        c->frameCount = 0;
        // Puts back the normal speed that the halved one above replaced. The target is moved on as
        // well, since it has been waiting for the circle to end.
        setTime(me, 100);
        nextActionCode(me);
        if (other)
            nextActionCode(target);
    }
    step(me);
}

// ---- sounds, shake and battle-wide state ----

void dustStorm(ACTION* me, COMBATANT* c)
{
    // Dust falls on the ten home positions of the other side: for a figure at position 12,
    // positions 0 to 9. Each of them has about a one in three chance a frame, for 270 frames.
    bool lowerRight = c->position >= 10;   // the other side stands lower right
    int first = lowerRight ? 0 : 10;
    int rx = lowerRight ? 40 : 30;
    int ry = lowerRight ? 80 : 60;
    for (int p = first; p < first + 10; p++) {
        if (getRandom(0, 2) == 0) {
            const BATTLE_FORMATION& f = battleFormation[battleFormationMap[p]];
            int graphic = getRandom(0, 1) ? 110007 : 110006;
            int x = f.homeX + getRandom(-rx, rx);
            // The spread goes upward from the home point only, while x spreads to both sides.
            int y = f.homeY + getRandom(-ry, 0);
            spawnOneShotAt(x, y, graphic, 0);
        }
        if (getRandom(0, 30) == 0)
            playSe(263, SCREEN_MID_X);
    }
    if (++c->frameCount >= 270) {
        c->frameCount = 0;
        nextActionCode(me);
        playSe(263, SCREEN_MID_X);
    }
    step(me);
}

// flags is a bit mask of levels: 0x5 writes the value to levels 0 and 2 and leaves 1 and 3 as they
// were.
void setWeather(ACTION* me, COMBATANT* c)
{
    const COMBATANT_ARG& e = entry(c);
    for (int level = 0; level < WEATHER_LEVELS; level++)
        if ((uint32_t)e.flags & (1u << level))
            battleWeather[level] = (int16_t)e.value;
    popActionArgs(me);
    nextActionCode(me);
}

void setBattlePet(ACTION* me, COMBATANT* c)
{
    int t = entry(c).target;
    // The cast matters: compared with the unsigned size, -2 would turn into a huge number and be
    // dropped as a bad row instead of closing the gauge.
    if (t >= (int)petGaugeCopy.size()) {
        logOnce("battle: pet row %d dropped", t);
    } else if (t >= 0) {
        battlePetIndex = t;
    } else if (t == -2 && battlePetIndex >= 0) {
        // The gauge is updated while the index still names the pet; -1 then means that none is
        // shown.
        updateBattlePetGauge();
        battlePetIndex = -1;
    }
    popActionArgs(me);
    nextActionCode(me);
}

// "%s 의 LP는 %d/%d", "%s 의 FP는 %d/%d", "%s 의 정보를 조사할 수가 없었다"
constexpr const char* EXAMINE_LP = "%.*s \xc0\xc7 LP\xb4\xc2 %d/%d";
constexpr const char* EXAMINE_FP = "%.*s \xc0\xc7 FP\xb4\xc2 %d/%d";
constexpr const char* EXAMINE_FAILED = "%.*s \xc0\xc7 \xc1\xa4\xba\xb8\xb8\xa6 \xc1\xb6\xbb\xe7\xc7\xd2 "
                                       "\xbc\xf6\xb0\xa1 \xbe\xf8\xbe\xfa\xb4\xd9";
constexpr int EXAMINE_COLOUR = 4;
constexpr int EXAMINE_SIZE = 3;

void examineLine(const char* format, const ACTION* t, int a = 0, int b = 0)
{
    char line[256];
    // The length is bounded by the field, so a name that fills it without a terminator is not read
    // past its end. Formats without numbers ignore the two extra arguments.
    int n = (int)strnlen(t->name, sizeof t->name);
    std::snprintf(line, sizeof line, format, n, t->name, a, b);
    addChatLine(line, EXAMINE_COLOUR, EXAMINE_SIZE);
}

// The entries are walked for every figure so that the queue stays in step, but lines are printed
// only when the examining figure is the player's own. The return inside the lambda skips one
// entry, not the walk.
void examine(ACTION* me, COMBATANT* c)
{
    bool own = c->position == ownBattlePosition;
    walkEntries(me, c, POS_NONE, [&](const COMBATANT_ARG& e) {
        const ACTION* t = combatantAt(e.target);
        if (!own || !t)
            return;
        if ((uint32_t)e.flags & EXAMINED) {
            examineLine(EXAMINE_LP, t, t->lp, t->maxLp);
            examineLine(EXAMINE_FP, t, t->fp, t->maxFp);
        } else {
            examineLine(EXAMINE_FAILED, t);
        }
    });
    popActionArgs(me);
    nextActionCode(me);
}

// ---- transformation (158, 159) ----

// Each aura set's graphics are a block of 12 from 110420: start sprites
// +0/+1, end sprites +3/+4, aura pieces +6..+9; its sounds pair from 425.
constexpr int AURA_SETS = 4;
constexpr int AURA_PIECES = 4;
// Two pieces lie on either side of depth 0, so the aura surrounds the figure.
constexpr std::array<int, AURA_PIECES> auraDepth{2, 1, -1, -2};
// Sets count from 1: set 2 starts at 110432 and has the sounds 427 and 428.
constexpr int auraBase(int set) { return 110420 + 12 * (set - 1); }
constexpr int startSound(int set) { return 425 + 2 * (set - 1); }
constexpr int endSound(int set) { return 426 + 2 * (set - 1); }
static_assert(auraBase(4) + 9 == 110465 && endSound(4) == 432);

// Also turns away 0, which in auraSet means that the figure wears no aura.
bool validSet(int set) { return set >= 1 && set <= AURA_SETS; }
// Picks the second sprite of a start or end pair for directions 3 to 5.
int directionClass(const ACTION* me) { return me->dir >= 3 && me->dir <= 5 ? 1 : 0; }

// Returns the addresses of the slots, so that loops can fill and clear them and not just read
// them.
std::array<ACTION**, AURA_PIECES> auraPieces(COMBATANT* c)
{
    return {&c->auraTask0, &c->auraTask1, &c->auraTask2, &c->auraTask3};
}

// frameCount 1 marks the fade back while no end sprite holds linkTask.
bool fadingBack(const COMBATANT* c) { return c->linkTask || c->frameCount == 1; }

// Replaces whatever the slots hold. For set 2 the pieces are 110438 to 110441.
void attachAura(ACTION* me, COMBATANT* c, int set)
{
    c->auraSet = (uint8_t)set;
    auto pieces = auraPieces(c);
    for (int p = 0; p < AURA_PIECES; p++) {
        dropTask(*pieces[p]);
        *pieces[p] = attachFollower(me, 0, auraDepth[p], auraBase(set) + 6 + p);
        setOwnColours(*pieces[p]);
    }
}

// Changes the graphic and ends the fade in one step, so the new body appears opaque. Callers store
// the old graphic in savedGraphic first, because it is overwritten here.
void takeBody(ACTION* me, COMBATANT* c, int body)
{
    me->animNo = body;
    setOwnColours(me);
    setAlphaOverride(me, false, 255);
    c->statusFlags |= CST_AURA_SHOWN;
}

// Returns false while the change still runs.
bool transformInto(ACTION* me, COMBATANT* c, int set, int body)
{
    // auraTask0 serves two purposes: it holds the start sprite during the change and the first
    // aura piece afterwards. Empty means the change has not begun.
    if (!c->auraTask0) {
        playAtMe(me, startSound(set));
        setAlphaOverride(me, true, 255);
        if (!isDirect3DActive())
            me->flags |= ACT_ODD_FRAMES;
        c->auraTask0 = spawnOneShotOn(me, auraBase(set) + directionClass(me));
        setOwnColours(c->auraTask0);
        me->action = MOTION_MAGIC;
        stepOnce(me);
        if (c->auraTask0)
            return false;
        // no start sprite: the aura comes at once
    } else if (!c->auraTask0->deleted) {
        if (me->animNo != body) {
            // The old body loses 7 a call. From 255 it reaches 10 after 35 calls, and the 36th
            // swaps the body in place of fading further.
            int a = me->colorOverride[ALPHA] - 7;
            if (a > 7) {
                me->colorOverride[ALPHA] = (uint8_t)a;
                me->action = MOTION_MAGIC;
                stepOnce(me);
                return false;
            }
            c->savedGraphic = me->animNo;
            me->action = MOTION_STAND;
            takeBody(me, c, body);
            me->attr.color[ALPHA] = 255;
            step(me);
            return false;
        }
        if (c->auraSet != 0)
            return true;   // already in a set: a new body under the same aura
        step(me);          // the start sprite still plays
        return false;
    }
    releaseEnded(c->auraTask0);
    if (me->animNo != body)
        c->savedGraphic = me->animNo;   // the sprite ended before the body changed
    // Has to follow releaseEnded: attachAura deletes what is in the slots, and the ended start
    // sprite is already marked for deletion.
    attachAura(me, c, set);
    takeBody(me, c, body);
    setHalfAlpha(me, false);
    me->action = MOTION_STAND;
    step(me);
    return true;
}

// Starts the fade back: the pieces go, the old body comes back transparent
// under the set's end sprite.
void startFadeBack(ACTION* me, COMBATANT* c, int body)
{
    // Read from the combatant, not from the argument. With no valid set there is neither sound nor
    // end sprite, and the body simply fades in.
    int set = c->auraSet;
    if (validSet(set))
        playAtMe(me, endSound(set));
    for (ACTION** p : auraPieces(c))
        dropTask(*p);
    me->animNo = body;
    setAlphaOverride(me, true, 0);
    me->attrFlagBits = 0;
    if (!isDirect3DActive())
        me->flags |= ACT_EVEN_FRAMES;
    c->linkTask = validSet(set) ? spawnOneShotOn(me, auraBase(set) + 3 + directionClass(me)) : nullptr;
    setOwnColours(c->linkTask);
    // Marks the fade as running even if no end sprite was made or it ends early; otherwise the
    // next call would start the fade again.
    c->frameCount = 1;
}

// The alpha rises by 7 a frame; true once the figure is opaque again.
bool fadeBackStep(ACTION* me, COMBATANT* c)
{
    releaseEnded(c->linkTask);
    // Starting at 0, 35 calls reach 245 and the 36th finishes. An end sprite still playing at that
    // point is deleted.
    int a = me->colorOverride[ALPHA] + 7;
    if (a <= 248) {
        me->colorOverride[ALPHA] = (uint8_t)a;
        return false;
    }
    dropTask(c->linkTask);
    c->frameCount = 0;
    setAlphaOverride(me, false, 255);
    me->flags &= ~(uint32_t)ACT_EVEN_FRAMES;
    // Tells transformInto that the next change is a fresh one and needs its start sprite.
    c->auraSet = 0;
    return true;
}

// The entry holds the set counted from 0 in target and the body graphic in value2. A set out of
// range is logged and then treated as finished, so its entry is popped and the figure does not get
// stuck.
void transform(ACTION* me, COMBATANT* c)
{
    const COMBATANT_ARG e = entry(c);
    if ((uint32_t)e.flags & TRANSFORM_INTO) {
        int set = e.target + 1;
        if (!validSet(set))
            logOnce("battle: aura set %d dropped", set);
        else if (!transformInto(me, c, set, e.value2))
            return;
    } else {
        me->action = MOTION_MAGIC;
        stepOnce(me);
        if (!fadingBack(c)) {
            startFadeBack(me, c, e.value2);
            c->statusFlags &= ~(uint32_t)CST_AURA_SHOWN;
            stepOnce(me);
            return;
        }
        if (!fadeBackStep(me, c))
            return;
    }
    popActionArgs(me);
    nextActionCode(me);
    // A mark left by the magic motion would otherwise be taken by a later code for its own.
    me->animEffect = 0;
}

// The change back for a figure that falls while transformed. It has no entry to read or pop, takes
// the body from savedGraphic, and goes straight to CODE_FALL in place of the next queued code.
void transformedFalls(ACTION* me, COMBATANT* c)
{
    stepOnce(me);
    if (!fadingBack(c)) {
        // a figure shown transformed by the status list saved no body
        startFadeBack(me, c, c->savedGraphic > 0 ? c->savedGraphic : me->animNo);
        return;
    }
    if (!fadeBackStep(me, c))
        return;
    c->statusFlags &= ~(uint32_t)CST_AURA_SHOWN;
    me->animEffect = 0;
    me->state = CODE_FALL;
}

}   // namespace

void effectCode(ACTION* me, COMBATANT* c, int code)
{
    // The range check protects the table index. Codes with a kind are handled here and do not
    // reach the switch.
    if (code >= 0 && code <= CODE_LAST && effectKinds[code] != NO_KIND) {
        spawnThenWait(me, c, code);
        return;
    }
    switch (code) {
    // These have no kind, so the table passes them by. Left to the default they would skip their
    // waiting code, and 182 would lose its fade and number.
    case 116:
    case 182: spawnThenWait(me, c, code); break;
    case 125:
    case 126:
    case 127:
        stepUnlessFrozen(me, c);
        // Makes kinds 7 to 9, as codes 119 to 121 do, but without waiting for them to end.
        if (c->effectState == EFFECT_NONE)
            spawnBattleEffect(me, 0, code - 118, 0, 0);
        nextActionCode(me);
        break;
    case 157: waitForEffect(me, c); break;
    case 198: fadeInAndCount(me, c); break;
    case 113: burstAndWait(me, c); break;
    case 66:
    case 67: labelThenGoOn(me, c, code); break;
    case 206: sparkOnMe(me, c); break;
    case 150: growAura(me, c); break;
    case 151: sizeRoulette(me, c); break;
    case 152: endAura(me, c); break;
    case 170: fadeImageOn(me, c); break;
    case 171: fadeImageOff(me, c); break;
    case 135:
    case 210: cast(me, c, code); break;
    case 137: castOn(me, c); break;
    case 96: castSparks(me, c); break;
    case 173:
        me->action = MOTION_MAGIC;
        if (stepOnce(me))
            nextActionCode(me);
        break;
    case 138: statusMark(me, c); break;
    case 139:
        dropTask(c->statusMarkTask);
        c->statusFlags &= ~(uint32_t)CST_MARKS;
        step(me);
        nextActionCode(me);
        break;
    case 140:
        // The index counts from kind 99. If nothing could be attached, the earlier task stays in
        // the slot for code 141 to delete.
        if (ACTION* t = attachAuraMark(me, c->actionKind - 99, 1))
            c->effectTask = t;
        step(me);
        nextActionCode(me);
        break;
    case 141:
        dropTask(c->effectTask);
        c->statusFlags &= ~(uint32_t)CST_EFFECTS;
        step(me);
        nextActionCode(me);
        break;
    case 142:
        if (c->actionKind >= 50 && c->actionKind <= 53)
            showFieldNotice(fieldNoticeOf(c->actionKind));
        nextActionCode(me);
        break;
    case 144: toggleFlatMark(me, c); break;
    case 73:
    case 74:
        c->trailOn = code == 73 ? 1 : 0;
        nextActionCode(me);
        break;
    case 75:
    case 76:
        setHalfAlpha(me, code == 75);
        nextActionCode(me);
        break;
    case 154:
    case 155: numberCode(me, c, code); break;
    case 53:
        stepOnce(me);
        applyFpCost(me);
        nextActionCode(me);
        break;
    case 161: rebirthTime(me, c); break;
    case 54: gesture(me, MOTION_ATTACK, true, true); break;
    case 55: gesture(me, MOTION_REJOICE, true, false); break;
    case 56: gesture(me, MOTION_ANGER, true, false); break;
    case 57: gesture(me, MOTION_SORROW, true, false); break;
    case 199: gesture(me, MOTION_NOD, true, false); break;
    case 59: gesture(me, MOTION_WAVE, false, false); break;
    case 60: gesture(me, MOTION_SCISSORS, false, false); break;
    case 104:
        me->action = MOTION_REJOICE;
        nextActionCode(me);
        break;
    case 97:
        // The quarter speed stays on after this code until another one sets the speed again.
        setTime(me, 25);
        nextActionCode(me);
        restartAnimation(me);
        break;
    case 103: circle(me, c); break;
    case 78:
    case 79:
    case 80: {
        const int sounds[] = {c->sound1, c->sound2, c->sound3};
        playAtMe(me, sounds[code - 78]);
        nextActionCode(me);
        break;
    }
    case 86:
        shakeMax = 6;
        shakeOn = 1;
        nextActionCode(me);
        break;
    case 87:
        shakeOn = 0;
        nextActionCode(me);
        break;
    case 85: dustStorm(me, c); break;
    case 169:
        // Here target and value are arguments for the palette, not a battle position and an
        // amount; both are read before the pop.
        changePalette(entry(c).target, entry(c).value);
        popActionArgs(me);
        nextActionCode(me);
        break;
    case 205: setWeather(me, c); break;
    case 216: setBattlePet(me, c); break;
    case 102: examine(me, c); break;
    case 158: transform(me, c); break;
    case 159: transformedFalls(me, c); break;
    // A code without a case is passed over, so the figure does not stand still on it.
    default: nextActionCode(me); break;
    }
}

}   // namespace combat
