#include "battle/spellshot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/attached.h"
#include "battle/combatant.h"
#include "battle/combatant_codes.h"
#include "battle/combatant_links.h"
#include "battle/effects.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "graphics/sprmgr.h"
#include "sound/sound.h"

namespace {

constexpr uint32_t F_SPARK_PLAIN = 0x4;
constexpr uint32_t F_STRONG = 0x2;
constexpr uint32_t F_MISS = 0x8;
constexpr uint32_t F_FALL = 0x20;
constexpr uint32_t F_BURST_SLOW = 0x40;
constexpr uint32_t F_SPARK_ALT = 0x400;
constexpr uint32_t F_SPARK_WIDE = 0x800;
constexpr uint32_t F_REFLECT = 0x10000;
constexpr uint32_t F_GAIN = 0x20000;
constexpr uint32_t F_ABSORB = 0x40000;
constexpr uint32_t F_NO_LOSS = F_REFLECT | F_GAIN | F_ABSORB;
constexpr uint32_t F_CLEAR_MARK = 0x100000;
constexpr uint32_t F_TRIPLE = 0x800000;
constexpr uint32_t F_ZERO_LABEL = 0x10000000;
constexpr uint32_t F_BLOCKED = 0x20000000;

constexpr int CUE_HIT = 10000;
constexpr int CUE_FINAL = 20000;
constexpr int FLASH_STRONG = 110008;
constexpr int SPARK_BLOCKED = 110474;
constexpr int LABEL_ZERO = 22459;
constexpr int LABEL_STRONG = 22454;
constexpr int NUMBER_FONT = 2;
constexpr int NUMBER_RISE = 80;
constexpr int CODE_SHUDDER_HIT = 25;
constexpr int SE_FALLING_LAUNCH = 262;
constexpr int MID_X = 320, MID_Y = 260;
constexpr uint8_t PRIO_FLIGHT = 201;
constexpr uint8_t PRIO_TRAIL_FALLING = 200;
constexpr uint8_t PRIO_TRAIL_HOMING = 202;
constexpr uint8_t AURA_FLASH_ALPHA = 150;
constexpr int ALPHA = 3;
constexpr int LABEL_STEP = 22;

enum class Form : uint8_t { Burst, Cast, Falling, Homing };

bool within(int g, int lo, int hi) { return g >= lo && g <= hi; }

COMBATANT_ARG& shotEntry(ACTION* t) { return combat::entry(combatantOf(t)); }

// The target of the effect; a missing one ends the effect.
ACTION* shotTarget(ACTION* t)
{
    ACTION* target = combatantAt(shotEntry(t).target);
    if (!target || target->deleted) {
        logOnce("battle: spell effect on position %d without a combatant", shotEntry(t).target);
        deleteAction(t);
        return nullptr;
    }
    return target;
}

ACTION* shotAttacker(ACTION* t) { return combatantAt(combatantOf(t)->position); }

void setScreen(ACTION* t)
{
    t->x = (int)posX(t) + shakeX;
    t->y = (int)posY(t) + shakeY;
}

float imageMiddleY(ACTION* t) { return posY(t) + (float)(t->offY + combat::imageHeight(t) / 2); }

int sparkOf(uint32_t f)
{
    if (f & F_SPARK_PLAIN)
        return 110000;
    if (f & F_SPARK_WIDE)
        return 110099;
    if (f & F_SPARK_ALT)
        return 110098;
    return 110001 + getRandom(0, 2);
}

// The common start: nothing happens while the target is still busy.
bool started(ACTION* t, ACTION* target)
{
    if (t->state == 0 && target->state != CODE_IDLE)
        return false;
    t->state = 1;
    return true;
}

// The start delay: true while it runs; launched on the frame it runs out.
bool delaying(ACTION* t, bool* launched)
{
    *launched = false;
    if (spellStartDelay(t) < 0)
        return false;
    if (spellStartDelay(t)-- > 0)
        return true;
    *launched = true;
    return false;
}

void showSparks(ACTION* target, ACTION* attacker, uint32_t f, int spark, bool strongFlash)
{
    if (strongFlash && (f & F_STRONG))
        spawnHitSpark(target, FLASH_STRONG, 0);
    spawnHitSpark(target, spark, 0);
    showAuraHitFlash(attacker, target);
}

void showNumber(ACTION* target, uint32_t f, int v, bool gain)
{
    if (v == 0 && (f & F_ZERO_LABEL))
        showPopLabel(target, LABEL_ZERO, 0, 0);
    else
        showBattleNumber(target->x, target->y - NUMBER_RISE, v, gain ? 5 : 6, NUMBER_FONT);
    if (f & F_STRONG)
        showPopLabel(target, LABEL_STRONG, 0, 0);
}

void takeLp(ACTION* target, COMBATANT* tc, uint32_t f, int v, bool slow)
{
    target->lp -= v;
    if (target->lp < 0)
        target->lp = 0;
    if (!(f & F_FALL))
        return;
    tc->statusFlags |= CST_FALLEN;
    if (slow) {
        slowMotionFlag = 1;
        tc->slowRequest = 1;
    }
}

void hitStart(ACTION* t, ACTION* target, ACTION* attacker, uint32_t f, Form form, bool marks)
{
    if (form != Form::Homing)
        faceFront(target);
    target->link = attacker;
    combatantOf(target)->lastResult = (int)f;
    if (marks)
        showHitMarks(combatantOf(t)->position, t);
}

void holdAfterHit(ACTION* t, ACTION* target, uint32_t f, int v)
{
    if ((f & F_MISS) || v == 0)
        return;
    bool fallen = (combatantOf(target)->statusFlags & CST_FALLEN) != 0;
    combatantOf(t)->pauseCount = fallen ? SPELL_HOLD_FALLEN : SPELL_HOLD;
}

// The hit rules shared by the burst, the cast's intermediate hits, the
// falling and the homing forms; cue is the cast's frame cue.
void spellHit(ACTION* t, ACTION* target, Form form, int cue)
{
    const COMBATANT_ARG& e = shotEntry(t);
    auto f = (uint32_t)e.flags;
    int v = e.value;
    ACTION* attacker = shotAttacker(t);
    COMBATANT* tc = combatantOf(target);
    int spark = sparkOf(f);
    hitStart(t, target, attacker, f, form, true);
    if (f & F_MISS) {
        target->state = CODE_DODGE;
        return;
    }
    if (!(f & F_NO_LOSS) && v != 0) {
        if (form == Form::Burst || form == Form::Cast)
            showSparks(target, attacker, f, spark, form == Form::Cast);
        takeLp(target, tc, f, v, form != Form::Burst || (f & F_BURST_SLOW));
        if (form == Form::Cast)
            playSe(cue - CUE_HIT, MID_X);
    }
    if (f & (F_REFLECT | F_ABSORB)) {
        nextActionCode(target);
    } else if (f & F_GAIN) {
        nextActionCode(target);
        target->lp += v;
        if (target->lp > target->maxLp)
            target->lp = target->maxLp;
        showNumber(target, f, v, true);
        showElementLabels(attacker, target);
    } else if (form == Form::Cast && (f & F_BLOCKED)) {
        nextActionCode(target);
        spawnHitSpark(target, SPARK_BLOCKED, 0);
    } else {
        if (form == Form::Falling || form == Form::Homing)
            showSparks(target, attacker, f, spark, true);
        if (form == Form::Homing)
            turnToTask(target, t, 1, 0);
        if ((f & F_CLEAR_MARK) && tc->statusMarkTask) {
            deleteAction(tc->statusMarkTask);
            tc->statusMarkTask = nullptr;
            tc->statusFlags &= ~0x20u;
        }
        nextActionCode(target);
        showNumber(target, f, v, false);
        showElementLabels(attacker, target);
    }
    holdAfterHit(t, target, f, v);
}

// The cast's final hit: the blow itself is the target's code 25.
void finalHit(ACTION* t, ACTION* target, int cue)
{
    const COMBATANT_ARG& e = shotEntry(t);
    auto f = (uint32_t)e.flags;
    ACTION* attacker = shotAttacker(t);
    int spark = sparkOf(f);
    hitStart(t, target, attacker, f, Form::Cast, false);
    if (f & F_MISS) {
        target->state = CODE_DODGE;
        return;
    }
    if ((f & F_NO_LOSS) || e.value == 0)
        return;
    showSparks(target, attacker, f, spark, true);
    target->state = CODE_SHUDDER_HIT;
    playSe(cue < CUE_FINAL ? cue - CUE_HIT : cue - CUE_FINAL, t->x);
    holdAfterHit(t, target, f, e.value);
}

void trailStep(ACTION* t, int flash, int spread, bool sorted, uint8_t prio, bool often)
{
    int& n = spellTrailCount(t);
    if (n == 0 && flash > 0) {
        float dx = spread ? (float)getRandom(-spread, spread) : 0.0f;
        float dy = spread ? (float)getRandom(-spread, spread) : 0.0f;
        spawnFlashSprite(posX(t) + dx, posY(t) + dy, flash, sorted ? 1 : 0, prio);
        if (often)
            n++;
    }
    n = (n + 1) % 3;
}

void fallingTrail(ACTION* t)
{
    int g = t->animNo;
    if (within(g, 110032, 110037))
        trailStep(t, 110007, 0, false, PRIO_TRAIL_FALLING, false);
    else if (within(g, 110038, 110040))
        trailStep(t, 110006, 0, false, PRIO_TRAIL_FALLING, true);
    else
        spellTrailCount(t) = (spellTrailCount(t) + 1) % 3;
}

void homingTrail(ACTION* t)
{
    struct Row {
        int graphic, flash, spread;
    };
    constexpr std::array<Row, 4> rows = {
        {{110044, 110007, 10}, {110045, 110007, 6}, {110046, 110006, 4}, {110047, 110006, 2}}};
    for (const Row& r : rows)
        if (t->animNo == r.graphic) {
            trailStep(t, r.flash, r.spread, true, PRIO_TRAIL_HOMING, r.graphic == 110046);
            return;
        }
    spellTrailCount(t) = (spellTrailCount(t) + 1) % 3;
}

int homingHitSound(int g)
{
    if (g == 110044 || g == 110045)
        return 269;
    return within(g, 110046, 110047) ? 268 : 0;
}

int fallingHitSound(int g, int* second)
{
    *second = 0;
    if (within(g, 110032, 110034)) {
        *second = 132;
        return 263;
    }
    if (within(g, 110035, 110037))
        return 263;
    return within(g, 110038, 110040) ? 132 : 131;
}

// A blocked spell stops short of its target.
void blocked(ACTION* t, ACTION* target, float share, int graphic)
{
    posX(t) += (float)shakeX * share;
    posY(t) += (float)shakeY * share;
    setScreen(t);
    deleteAction(t);
    spawnHitSpark(t, graphic, 0);
    spawnHitSpark(target, SPARK_BLOCKED, 0);
    nextActionCode(target);
}

// Turns toward a point by at most step degrees.
void turnBy(ACTION* t, float x, float y, float step)
{
    float a = getAngle(x - posX(t), y - posY(t));
    float d = a - angleOf(t);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d <= -180.0f)
        d += 360.0f;
    angleOf(t) += std::fabs(d) <= step ? d : (d > 0.0f ? step : -step);
    normalizeTaskAngle(t);
}

float floatDistance(ACTION* a, ACTION* b)
{
    float dx = posX(b) - posX(a), dy = posY(b) - posY(a);
    return std::sqrt(dx * dx + dy * dy);
}

// The homing and the seizing forms' flight; true when it left the screen.
bool homingFlight(ACTION* t, ACTION* target, bool launched)
{
    if (launched && homingHitSound(t->animNo))
        playSe(t->animNo == 110044 ? 269 : 268, t->x);
    COMBATANT* ec = combatantOf(t);
    if (ec->pauseCount > 0) {
        ec->pauseCount--;
        return false;
    }
    stepBattleAnimation(t, 0);
    if (!spellHitMark(t)) {
        spellTurnStep(t) += 0.1f;
        turnBy(t, posX(target), posY(target), spellTurnStep(t));
    }
    stepForward(t);
    homingTrail(t);
    return spellHitMark(t) && combat::offScreen(t);
}

void seizeHit(ACTION* t, ACTION* target)
{
    const COMBATANT_ARG& e = shotEntry(t);
    auto f = (uint32_t)e.flags;
    hitStart(t, target, shotAttacker(t), f, Form::Homing, true);
    if (f & F_MISS) {
        target->state = CODE_DODGE;
        return;
    }
    if (f & F_ZERO_LABEL)
        showPopLabel(target, LABEL_ZERO, 0, 0);
    if (int se = homingHitSound(t->animNo))
        playSe(se, t->x);
    if (f & F_ZERO_LABEL)
        nextActionCode(target);
}

// The carried target hops with a period of 32 frames and spins.
void carry(ACTION* t, ACTION* target)
{
    int l = spellStartDelay(t) & 31;
    int hop = l < 16 ? (l - 8) * (l - 8) / 2 : 64 - (l - 24) * (l - 24) / 2;
    target->action = MOTION_DAMAGE;
    posX(target) = posX(t) + (float)shakeX;
    posY(target) = posY(t) - 35.0f - (float)hop + (float)shakeY;
    target->dir = (target->dir + 1) % 8;
}

void setUpShot(ACTION* t, ACTION* caster, ActionFunc func, int graphic, float x, float y, uint8_t prio)
{
    t->func = func;
    t->animNo = graphic;
    t->dispPrio = prio;
    t->animSpeed = 100;
    t->attrFlagMask = t->attrFlagBits = EFFECT_DRAW_FLAGS;
    t->flags |= ACT_SLOW;
    depthTie(t) = 0;
    posX(t) = x;
    posY(t) = y;
    setScreen(t);
    COMBATANT* cc = combatantOf(caster);
    spellStartDelay(t) = cc->argRead != 0 ? getRandom(0, SPELL_START_SPREAD) : 0;
}

void aimFromMiddle(ACTION* t, ACTION* target)
{
    speedOf(t) = (float)getRandom(4, 8);
    turnToTask(t, target, 0, 0);
    angleOf(t) += (float)getRandom(-90, 90);
    normalizeTaskAngle(t);
    t->flags |= ACT_DEPTH_SORT;
}

void halfAlpha(ACTION* t) { t->flags |= isDirect3DActive() ? ACT_HALF_ALPHA : ACT_ODD_FRAMES; }

}   // namespace

ACTION* makeSpellShot(ACTION* caster)
{
    COMBATANT* cc = combatantOf(caster);
    if (!cc)
        return nullptr;
    COMBATANT_ARG e = combat::entry(cc);
    ACTION* target = combatantAt(e.target);
    if (!target) {
        logOnce("battle: spell on position %d without a combatant", e.target);
        return nullptr;
    }
    ACTION* t = getEffectTask(EFFECT_PRIO, sizeof(COMBATANT));
    if (!t)
        return nullptr;
    COMBATANT* ec = combatantOf(t);
    pushActionArgs4(t, e.target, e.flags, e.value, e.value2);
    if (((uint32_t)e.flags & F_TRIPLE) && cc->argRead + 2 < COMBATANT_QUEUE) {
        const COMBATANT_ARG& g12 = cc->args[cc->argRead + 1];
        const COMBATANT_ARG& g3 = cc->args[cc->argRead + 2];
        pushGraphicTriple(t, e.target, e.flags, g12.value, g12.value2, g3.value);
    }
    ec->position = cc->position;
    ec->actionKind = cc->actionKind;
    ec->kindDigit = cc->kindDigit;
    int kind = cc->actionKind;
    int g = cc->spellGraphic;
    float tx = posX(target), ty = posY(target);
    if (kind == 400) {
        setUpShot(t, caster, runSeizingSpell, g, MID_X, MID_Y, PRIO_FLIGHT);
        aimFromMiddle(t, target);
    } else if (kind == 31) {
        setUpShot(t, caster, runSpellBurst, g, tx, ty, PRIO_FLIGHT);
        halfAlpha(t);
    } else if (kind == 19 || kind == 23 || kind == 27) {
        stepBattleAnimation(target, 0);
        float x = combatantOf(target)->position < 10 ? tx - 100.0f : tx + 100.0f;
        float y = ty - 200.0f - (float)(combat::imageHeight(target) / 2);
        setUpShot(t, caster, runFallingSpell, g + getRandom(0, 2), x, y, 0);
    } else if (kind == 22 || kind == 26 || kind == 30) {
        setUpShot(t, caster, runHomingSpell, g, MID_X, MID_Y, PRIO_FLIGHT);
        aimFromMiddle(t, target);
    } else if (kind == 21 || kind == 25 || kind == 29) {
        setUpShot(t, caster, runSpellCast, g + getRandom(0, 2), tx, ty + (float)(target->offY / 2), PRIO_FLIGHT);
        halfAlpha(t);
    } else {
        setUpShot(t, caster, runSpellCast, g + getRandom(0, 2), tx, (float)(target->y + 1), EFFECT_DISP_PRIO);
        t->flags |= ACT_DEPTH_SORT;
    }
    return t;
}

void runSpellBurst(ACTION* t)
{
    ACTION* target = shotTarget(t);
    bool launched = false;
    if (!target || !started(t, target) || delaying(t, &launched)) {
        setScreen(t);
        return;
    }
    // Played through, it hits once the target is done with an earlier hit.
    if (spellHitMark(t) || stepBattleAnimation(t, 1) != 0) {
        spellHitMark(t) = 1;
        if (combat::awaitsHit(target)) {
            deleteAction(t);
            spellHit(t, target, Form::Burst, 0);
        }
    }
    setScreen(t);
}

void runSpellCast(ACTION* t)
{
    ACTION* target = shotTarget(t);
    bool launched = false;
    COMBATANT* ec = combatantOf(t);
    if (!target || !started(t, target) || delaying(t, &launched)) {
        setScreen(t);
        return;
    }
    if (ec->pauseCount > 0) {
        ec->pauseCount--;
        setScreen(t);
        return;
    }
    if (spellFadeCount(t) > 0) {
        if (--spellFadeCount(t) == 0)
            deleteAction(t);
        setScreen(t);
        return;
    }
    // The first hit waits on its frame while the target still plays an
    // earlier hit (a target named twice).
    int ended = t->animEffect >= CUE_HIT ? 0 : stepBattleAnimation(t, 1);
    int cue = t->animEffect;
    if (cue >= CUE_HIT && spellHitMark(t) == 0 && !combat::awaitsHit(target)) {
        setScreen(t);
        return;
    }
    if (cue >= CUE_HIT) {
        spellHitMark(t) = cue;
        if (cue < CUE_FINAL && ec->repeatHit != 1)
            spellHit(t, target, Form::Cast, cue);
        else
            finalHit(t, target, cue);
        t->animEffect = 0;
    }
    if (ended != 0) {
        if (within(t->animNo, 110140, 110151)) {
            deleteAction(t);
        } else {
            halfAlpha(t);
            spellFadeCount(t) = SPELL_CAST_FADE;
        }
    }
    setScreen(t);
}

void runFallingSpell(ACTION* t)
{
    ACTION* target = shotTarget(t);
    if (!target)
        return;
    t->dispPrio = (uint8_t)std::min(target->dispPrio + 20, 255);
    bool launched = false;
    if (!started(t, target) || delaying(t, &launched)) {
        setScreen(t);
        return;
    }
    auto f = (uint32_t)shotEntry(t).flags;
    COMBATANT* ec = combatantOf(t);
    if (launched) {
        playSe(SE_FALLING_LAUNCH, t->x);
        for (int i = getRandom(0, 32); i > 0; i--)
            stepBattleAnimation(t, 0);
    }
    float middle = imageMiddleY(target);
    if (!spellHitMark(t) && (f & F_BLOCKED) && posY(t) > middle - 50.0f) {
        blocked(t, target, 0.5f, 110469);
        return;
    }
    if (!spellHitMark(t) && posY(t) > middle) {
        // The target still plays an earlier hit: this one waits where it is.
        if (!combat::awaitsHit(target)) {
            setScreen(t);
            return;
        }
        spellHitMark(t) = 1;
        spellHit(t, target, Form::Falling, 0);
        int second = 0;
        playSe(fallingHitSound(t->animNo, &second), t->x);
        if (second)
            playSe(second, t->x);
    }
    if (ec->pauseCount > 0) {
        ec->pauseCount--;
        if (!(f & F_NO_LOSS)) {
            shakeOn = 1;
            shakeMax = ec->kindDigit / 2 + 1;
        }
    } else if (spellHitMark(t)) {
        shakeOn = 0;
        deleteAction(t);
    } else {
        stepBattleAnimation(t, 0);
        turnToPoint(t, posX(target), middle, 0, 0);
        stepForward(t);
        speedOf(t) += 0.5f;
        fallingTrail(t);
    }
    setScreen(t);
}

void runHomingSpell(ACTION* t)
{
    ACTION* target = shotTarget(t);
    bool launched = false;
    if (!target || !started(t, target) || delaying(t, &launched)) {
        setScreen(t);
        return;
    }
    auto f = (uint32_t)shotEntry(t).flags;
    if (!spellHitMark(t) && (f & F_BLOCKED) && floatDistance(t, target) < 70.0f) {
        blocked(t, target, 1.0f, 110475);
        return;
    }
    // At a target still playing an earlier hit it circles on.
    if (!spellHitMark(t) && floatDistance(t, target) < 8.0f && combat::awaitsHit(target)) {
        spellHitMark(t) = 1;
        spellHit(t, target, Form::Homing, 0);
        if (int se = homingHitSound(t->animNo))
            playSe(se, t->x);
    }
    if (homingFlight(t, target, launched))
        deleteAction(t);
    setScreen(t);
}

// Another seizing spell holds the target: it stays in its wait code meanwhile.
static bool carriedByAnother(ACTION* t, ACTION* target)
{
    for (ACTION* o = pActTop; o; o = o->next) {
        if (o == t || o->deleted || o->func != runSeizingSpell || !spellHitMark(o) ||
            combatantAt(shotEntry(o).target) != target)
            continue;
        if (!((uint32_t)shotEntry(o).flags & (F_MISS | F_ZERO_LABEL)))
            return true;
    }
    return false;
}

void runSeizingSpell(ACTION* t)
{
    ACTION* target = shotTarget(t);
    bool launched = false;
    if (!target || !started(t, target)) {
        setScreen(t);
        return;
    }
    if (delaying(t, &launched)) {
        setScreen(t);
        return;
    }
    spellStartDelay(t)--;   // the hop's clock
    auto f = (uint32_t)shotEntry(t).flags;
    if (!spellHitMark(t) && (f & F_BLOCKED) && floatDistance(t, target) < 70.0f) {
        blocked(t, target, 1.0f, 110475);
        return;
    }
    // At a target still playing an earlier hit, or carried by another
    // spell, it circles on, as a homing one.
    if (!spellHitMark(t) && floatDistance(t, target) < 8.0f && combat::awaitsHit(target) &&
        !carriedByAnother(t, target)) {
        spellHitMark(t) = 1;
        seizeHit(t, target);
    }
    bool carried = spellHitMark(t) && !(f & (F_MISS | F_ZERO_LABEL));
    if (homingFlight(t, target, launched)) {
        deleteAction(t);
        if (carried)
            nextActionCode(target);
    } else if (carried) {
        carry(t, target);
    }
    setScreen(t);
}

void showAuraHitFlash(ACTION* attacker, ACTION* target)
{
    constexpr std::array<int, 4> attackerFlash = {110431, 110443, 110455, 110467};
    constexpr std::array<int, 4> targetFlash = {110430, 110442, 110454, 110466};
    auto flash = [target](ACTION* owner, const std::array<int, 4>& graphics) {
        COMBATANT* c = combatantOf(owner);
        if (!c || c->auraSet == 0)
            return;
        if (c->auraSet > graphics.size()) {
            logOnce("battle: aura set %d", c->auraSet);
            return;
        }
        if (ACTION* s = spawnHitSpark(target, graphics[c->auraSet - 1], 0)) {
            s->colorOverride[ALPHA] = AURA_FLASH_ALPHA;
            s->attrFlagMask = s->attrFlagBits = EFFECT_DRAW_FLAGS;
        }
    };
    if (!target)
        return;
    flash(attacker, attackerFlash);
    flash(target, targetFlash);
}

namespace {

// Marks 1-4 as bits 0-3, 1 with 3 and 2 with 4 exchanged on a flat mark.
int elementMarks(ACTION* t, int kind, bool useKind)
{
    int m = useKind ? 1 << ((kind - 19) % 4) : (getVariantMarks(t) & 0xf);
    if (combatantOf(t)->statusFlags & CST_FLAT_MARK)
        m = ((m & 0x3) << 2) | ((m >> 2) & 0x3);
    return m;
}

bool labelsAllowed()
{
    bool fight = battleKind == 5 || battleKind == 6;
    if (!(battleTitleBits & 0x1) && !fight)
        return false;
    if (!(battleTitleBits & 0x2) && turnCounterOn == 1)
        return false;
    return (battleTitleBits & 0x4) || !fight;
}

}   // namespace

int showElementLabels(ACTION* attacker, ACTION* target)
{
    COMBATANT* ac = combatantOf(attacker);
    COMBATANT* tc = combatantOf(target);
    if (!ac || !tc || !(ac->sideFlags & SIDE_KNOWN) || !(tc->sideFlags & SIDE_KNOWN) || !labelsAllowed())
        return 0;
    struct Pair {
        int a, t, graphic;   // mark numbers 0-3
    };
    constexpr std::array<Pair, 8> pairs = {{{0, 1, 22455},
                                            {1, 2, 22456},
                                            {2, 3, 22457},
                                            {3, 0, 22458},
                                            {0, 3, 22450},
                                            {1, 0, 22451},
                                            {2, 1, 22452},
                                            {3, 2, 22453}}};
    int kind = ac->actionKind;
    int a = elementMarks(attacker, kind, kind >= 19 && kind <= 30);
    int t = elementMarks(target, 0, false);
    int shown = 0, count = 0;
    for (size_t i = 0; i < pairs.size(); i++) {
        if (!(a & (1 << pairs[i].a)) || !(t & (1 << pairs[i].t)))
            continue;
        showPopLabel(target, pairs[i].graphic, 0, -20 - LABEL_STEP * count);
        count++;
        shown |= 1 << i;
    }
    return shown;
}
