/*
 * Makes battle effects as tasks and runs them until they end. spawnBattleEffect picks a table row
 * by kind, makeEffect places the task at its owner, and the task's own run function then moves and
 * ends it. Fountains and rings only start spark tasks linked to them; a spark that finishes adds
 * to its parent's count, and the full count ends the parent. With wait 1 the owner is linked and
 * marked as waiting until releaseOwner marks the effect ended. Links can outlive their tasks, so
 * they are followed through liveEffectLink.
 */
#include "battle/effects.h"

#include "battle/combatant.h"
#include "battle/combatant_codes.h"
#include "battle/combatant_links.h"
#include "battle/spellshot.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "sound/sound.h"

// Pairs by index with fountainRingY or risingRingY: point 0 is (48, 0), right of the centre, and
// point 4 is (0, 47), below it, since y grows downwards.
const std::array<int16_t, RING_POINTS> sparkRingX = {48,  44,  34,  18,  0, -18, -34, -44,
                                                     -48, -44, -34, -18, 0, 18,  34,  44};
const std::array<int16_t, RING_POINTS> fountainRingY = {0, 14,  26,  44,  47,  33,  26,  14,
                                                        0, -14, -26, -44, -47, -33, -26, -14};
const std::array<int16_t, RING_POINTS> risingRingY = {0, 14,  26,  44,  47,  44,  26,  14,
                                                      0, -14, -26, -44, -47, -44, -26, -14};
// This pair goes round the other way: point 0 is (44, -14), point 3 is (0, -47) at the top, and
// point 15 closes the ring at (48, 0).
const std::array<int16_t, RING_POINTS> fallingRingX = {44,  34,  18,  0, -18, -34, -44, -48,
                                                       -44, -34, -18, 0, 18,  34,  44,  48};
const std::array<int16_t, RING_POINTS> fallingRingY = {-14, -26, -44, -47, -44, -26, -14, 0,
                                                       14,  26,  44,  47,  44,  26,  14,  0};

namespace {

constexpr int FOUNTAIN_SPARK = 110004;
constexpr int RISING_RING_SPARK = 110011;
constexpr int FALLING_RING_SPARK = 110060;
constexpr float FOUNTAIN_ACCEL = 0.2f;
constexpr float RISING_RING_ACCEL = 0.1f;
constexpr float SPARK_RISE = 100.0f;
constexpr float SPARK_DROP = 100.0f;
constexpr float SPARK_LANDING = 40.0f;
constexpr float FALL_SPEED = 3.0f;
constexpr float AURA_STEP = 0.02f;
constexpr int RISING_RING_SOUND = 281;
constexpr int FALLING_RING_SOUND = 280;

// Where a kind puts its effect.
enum Placement : uint8_t {
    AT_FEET,      // owner x, owner y + yOffset
    AT_MIDDLE,    // owner x, middle of the owner's image (yOffset ignored)
    AT_CENTRE,    // centre of the owner's image, owner screen y + yOffset
    AT_SCATTER,   // a random point of the owner's upper body
    AT_OWNER,     // owner x and y
};

// What a kind makes.
enum EffectForm : uint8_t {
    FORM_NONE,
    FORM_ONE_SHOT,
    FORM_FOLLOW,
    FORM_SHADOW,
    FORM_CAST,
    FORM_AURA,
    FORM_RISING_RING,
    FORM_FALLING_RING,
    FORM_FOUNTAIN,
};

struct EffectKindRow {
    int32_t graphic;   // base graphic (0: none or the owner's)
    Placement place;
    bool stepped;   // + the level step
    bool half;      // half-transparent
    bool shadow;    // a kind-17 follower on top at step 0
    EffectForm form;
};

constexpr EffectKindRow NO_KIND = {0, AT_FEET, false, false, false, FORM_NONE};

// The kind is the index, so rows must keep their places. The rings and the fountain have graphic 0
// because only their sparks carry one; kind 30 takes the owner's castGraphic instead.
constexpr std::array<EffectKindRow, EFFECT_KINDS> effectKinds = {{
    {110009, AT_FEET, false, false, false, FORM_ONE_SHOT},     // 0
    {110063, AT_FEET, false, false, false, FORM_ONE_SHOT},     // 1
    {110067, AT_FEET, true, true, false, FORM_ONE_SHOT},       // 2
    {110153, AT_FEET, false, false, false, FORM_ONE_SHOT},     // 3
    {110071, AT_FEET, true, true, false, FORM_ONE_SHOT},       // 4
    {110105, AT_FEET, true, false, false, FORM_ONE_SHOT},      // 5
    {110161, AT_FEET, true, true, false, FORM_ONE_SHOT},       // 6
    {110109, AT_MIDDLE, false, true, false, FORM_ONE_SHOT},    // 7
    {110117, AT_MIDDLE, false, true, false, FORM_ONE_SHOT},    // 8
    {110125, AT_MIDDLE, false, true, false, FORM_ONE_SHOT},    // 9
    {110113, AT_MIDDLE, false, true, false, FORM_ONE_SHOT},    // 10
    {110121, AT_MIDDLE, false, true, false, FORM_ONE_SHOT},    // 11
    {110129, AT_MIDDLE, false, true, false, FORM_ONE_SHOT},    // 12
    {110176, AT_MIDDLE, true, true, false, FORM_ONE_SHOT},     // 13
    {110165, AT_FEET, true, true, true, FORM_ONE_SHOT},        // 14
    {110170, AT_MIDDLE, true, true, false, FORM_ONE_SHOT},     // 15
    {110085, AT_FEET, true, true, true, FORM_ONE_SHOT},        // 16
    {110184, AT_OWNER, false, false, false, FORM_SHADOW},      // 17
    {110104, AT_FEET, false, false, false, FORM_ONE_SHOT},     // 18
    {110100, AT_MIDDLE, true, false, false, FORM_ONE_SHOT},    // 19
    {110097, AT_FEET, false, true, false, FORM_FOLLOW},        // 20
    {110096, AT_FEET, false, true, false, FORM_FOLLOW},        // 21
    {110095, AT_FEET, false, false, false, FORM_AURA},         // 22
    {0, AT_CENTRE, false, false, false, FORM_RISING_RING},     // 23
    {110156, AT_MIDDLE, false, false, false, FORM_ONE_SHOT},   // 24
    {110157, AT_MIDDLE, false, true, false, FORM_ONE_SHOT},    // 25
    NO_KIND,                                                   // 26
    NO_KIND,                                                   // 27
    NO_KIND,                                                   // 28
    {0, AT_CENTRE, false, false, false, FORM_FALLING_RING},    // 29
    {0, AT_OWNER, false, false, false, FORM_CAST},             // 30
    NO_KIND,                                                   // 31: the spell (spellshot.cpp)
    {0, AT_CENTRE, false, false, false, FORM_FOUNTAIN},        // 32
    {110189, AT_FEET, false, false, false, FORM_ONE_SHOT},     // 33
    {110012, AT_MIDDLE, false, false, false, FORM_ONE_SHOT},   // 34
    {110474, AT_SCATTER, false, true, false, FORM_ONE_SHOT},   // 35
}};

// The casting aura's sound by its graphic; 0 none.
struct CastSoundRow {
    int first, last;
    int sound;
};
constexpr std::array<CastSoundRow, 4> castSounds = {{
    {110052, 110055, 259},
    {110056, 110059, 260},
    {110081, 110084, 261},
    {110180, 110183, 261},
}};
constexpr int CAST_MIDDLE_FIRST = 110180, CAST_MIDDLE_LAST = 110183;

int castSound(int graphic)
{
    for (const CastSoundRow& r : castSounds)
        if (graphic >= r.first && graphic <= r.last)
            return r.sound;
    return 0;
}

// The float position keeps the fractions, so a spark's small steps add up; x and y get it cut to
// whole numbers.
void setScreenPosition(ACTION* t)
{
    t->x = (int)posX(t);
    t->y = (int)posY(t);
}

uint32_t halfFlag() { return isDirect3DActive() ? ACT_HALF_ALPHA : ACT_ODD_FRAMES; }

// A task with the settings every effect shares.
ACTION* newEffectTask(int prio, uint32_t workSize, ActionFunc func, int graphic, float x, float y)
{
    ACTION* t = getEffectTask((uint8_t)prio, workSize);
    if (!t)
        return nullptr;
    t->func = func;
    t->dispPrio = EFFECT_DISP_PRIO;
    t->flags |= ACT_SLOW;
    t->animSpeed = 100;
    t->animNo = graphic;
    t->attrFlagMask = EFFECT_DRAW_FLAGS;
    t->attrFlagBits = EFFECT_DRAW_FLAGS;
    depthTie(t) = 0;
    t->dir = 0;
    posX(t) = x;
    posY(t) = y;
    setScreenPosition(t);
    return t;
}

// The effect and the effects that hang on it (followers, sparks) go: none
// of them is left with a link to a task the list frees.
void endEffect(ACTION* t)
{
    deleteAction(t);
    if (!pActTop)
        return;
    // Reads a->next after deleteAction, so it relies on deleted tasks staying in the list until
    // the list frees them. The test on func spares other tasks that link to t.
    for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
        if (a->link == t && (a->func == runFollowEffect || a->func == runRisingSpark || a->func == runFallingSpark))
            deleteAction(a);
}

// An effect without a link has no owner to lose; only a link that is no longer live counts as
// gone.
bool ownerGone(const ACTION* t) { return t->link && !liveEffectLink(t); }

// The owner waiting for the effect may go on.
void releaseOwner(const ACTION* t)
{
    if (COMBATANT* c = combatantOf(liveEffectLink(t)); c && c->effectState != EFFECT_NONE)
        c->effectState = EFFECT_ENDED;
}

// A spark that could not be made counts as risen or landed at once, so
// that its fountain or ring still comes to its end.
void countStart(ACTION* parent, ACTION* spark)
{
    if (!spark)
        sparksFinished(parent)++;
}

// Starts a spark at a ring point of the parent, with its limit 100 higher. With the parent at y
// 300, point 4 starts at 347 and the limit is 247. The link is needed, as runRisingSpark deletes a
// spark without a live parent.
ACTION* startRisingSpark(ACTION* parent, int graphic, float accel, const std::array<int16_t, RING_POINTS>& ringY,
                         int point)
{
    float y = (float)(parent->y + ringY[point]);
    ACTION* s = newEffectTask(EFFECT_PRIO, 0, runRisingSpark, graphic, (float)(parent->x + sparkRingX[point]), y);
    if (!s)
        return nullptr;
    s->link = parent;
    sparkAccel(s) = accel;
    sparkLimit(s) = y - SPARK_RISE;
    return s;
}

struct Placed {
    float x, y;
};

Placed placeEffect(ACTION* owner, const EffectKindRow& row, int yOffset)
{
    int w = combat::imageWidth(owner);
    switch (row.place) {
    case AT_MIDDLE: return {posX(owner), posY(owner) + (float)(owner->offY / 2)};
    // Goes from the image's left edge by half its width: x 200, offX -30 and width 60 give 200.
    case AT_CENTRE: return {(float)(owner->x + owner->offX + w / 2), (float)(owner->y + yOffset)};
    case AT_SCATTER: {
        // Spreads x over half the image's width around the owner: with w 80, from 20 left of it to
        // 20 right.
        int x = owner->x - w / 4 + getRandom(0, w / 2);
        int y = owner->y + owner->offY / 4 - getRandom(0, owner->offY / 3);
        return {(float)x, (float)y};
    }
    case AT_OWNER: return {posX(owner), posY(owner)};
    case AT_FEET: break;
    }
    return {posX(owner), posY(owner) + (float)yOffset};
}

ACTION* makeEffect(ACTION* owner, int yOffset, int kind)
{
    if (kind < 0 || kind >= EFFECT_KINDS)
        return nullptr;
    if (kind == EFFECT_KIND_SPELL)
        return makeSpellShot(owner);
    const EffectKindRow& row = effectKinds[kind];
    COMBATANT* c = combatantOf(owner);
    // A stepped kind shifts its graphic by the owner's level digit: kind 2 with digit 4 has step 2
    // and graphic 110069. Without a combatant the step is 0.
    int step = row.stepped && c ? effectLevelStep(c->kindDigit) : 0;
    Placed at = placeEffect(owner, row, yOffset);
    int graphic = row.graphic + step;
    ACTION* t = nullptr;
    switch (row.form) {
    case FORM_NONE: return nullptr;
    case FORM_ONE_SHOT: t = newEffectTask(EFFECT_PRIO, 0, runOneShotEffect, graphic, at.x, at.y); break;
    case FORM_FOLLOW: t = newEffectTask(EFFECT_PRIO, 0, runFollowEffect, graphic, at.x, at.y); break;
    case FORM_SHADOW:
        // The COMBATANT work area lets spawnBattleEffect store the owner's position in the
        // follower.
        t = newEffectTask(EFFECT_PRIO, sizeof(COMBATANT), runFollowEffect, graphic, at.x, at.y);
        if (t) {
            t->dispPrio = SHADOW_DISP_PRIO;
            // Linked whatever wait says, because the follower ends only with the task it links to.
            t->link = owner;
        }
        break;
    case FORM_CAST: {
        // Replaces the row's 0. Graphics 110180 to 110183 are also moved to the middle of the
        // owner's image plus yOffset, which AT_OWNER leaves out.
        graphic = c ? c->castGraphic : 0;
        if (graphic >= CAST_MIDDLE_FIRST && graphic <= CAST_MIDDLE_LAST)
            at.y += (float)(owner->offY / 2 + yOffset);
        // It gets a link only with wait 1. Without one nothing here ends it, and that is left to
        // whoever keeps the task.
        t = newEffectTask(EFFECT_PRIO, sizeof(COMBATANT), runFollowEffect, graphic, at.x, at.y);
        if (t && castSound(graphic))
            playSe(castSound(graphic), owner->x);
        break;
    }
    case FORM_AURA:
        t = newEffectTask(EFFECT_PRIO, 0, runGrowingAura, graphic, at.x, at.y);
        if (t) {
            t->dispPrio = AURA_DISP_PRIO;
            t->scaleX = t->scaleY = 0.0f;
        }
        break;
    case FORM_RISING_RING:
        t = newEffectTask(EFFECT_PRIO, 0, runRisingRing, 0, at.x, at.y);
        if (t)
            playSe(RISING_RING_SOUND, owner->x);
        break;
    case FORM_FALLING_RING:
        t = newEffectTask(EFFECT_PRIO, sizeof(FALLING_RING_WORK), runFallingRing, 0, at.x, at.y);
        if (t)
            playSe(FALLING_RING_SOUND, owner->x);
        break;
    case FORM_FOUNTAIN: {
        // It runs just before its owner, so it sees the owner go before the
        // list frees it.
        int pos = c ? c->position : -1;
        int prio = pos >= 0 && pos < BATTLE_POSITIONS ? pos * 10 + 1 : 1;
        t = newEffectTask(prio, 0, runSparkFountain, 0, at.x, at.y);
        break;
    }
    }
    if (!t)
        return nullptr;
    if (row.half)
        t->flags |= halfFlag();
    // The follower's owner is the new effect, not the combatant, so endEffect removes both
    // together. Row 17 has no shadow of its own, so this nests only once.
    if (row.shadow && step == 0)
        spawnBattleEffect(t, 0, EFFECT_KIND_SHADOW, 1, 0);
    return t;
}

}   // namespace

int effectLevelStep(int kindDigit)
{
    // Outside 0 to 9 the formula would leave the kind's graphics: 12 would give -1, the graphic
    // before the base.
    if (kindDigit < 0 || kindDigit > 9) {
        logOnce("battle: level digit %d", kindDigit);
        return 0;
    }
    return 3 - kindDigit / 3;
}

ACTION* liveEffectLink(const ACTION* effect)
{
    if (!effect || !effect->link || !pActTop)
        return nullptr;
    // The link may point to a freed task, so it is only compared with the tasks in the list and
    // read once found there.
    for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
        if (a == effect->link)
            return a->deleted ? nullptr : a;
    return nullptr;
}

// Returns the effect's task, or null when none was made. With wait 1 the owner stays in
// EFFECT_RUNNING until the run function releases it, which runFollowEffect and runGrowingAura
// never do. Without Direct3D, blend 1 and 2 use opposite frames.
ACTION* spawnBattleEffect(ACTION* owner, int yOffset, int kind, int blend, int wait)
{
    COMBATANT* c = combatantOf(owner);
    ACTION* t = owner ? makeEffect(owner, yOffset, kind) : nullptr;
    if (!t) {
        // Nothing to wait for: the owner goes on.
        if (c && wait == 1)
            c->effectState = EFFECT_ENDED;
        return nullptr;
    }
    if (blend == 1 || blend == 2) {
        if (isDirect3DActive())
            t->flags |= ACT_HALF_ALPHA;
        else
            t->flags |= blend == 1 ? ACT_ODD_FRAMES : ACT_EVEN_FRAMES;
    }
    if (wait == 1) {
        t->link = owner;
        if (c)
            c->effectState = EFFECT_RUNNING;
    }
    setScreenPosition(t);
    if ((kind == EFFECT_KIND_SHADOW || kind == EFFECT_KIND_CAST || kind == EFFECT_KIND_SPELL) && t->yobi && c)
        combatantOf(t)->position = c->position;
    return t;
}

void runOneShotEffect(ACTION* t)
{
    // A missing animation (1) or one that cannot be loaded (-1) ends it too.
    if (stepBattleAnimation(t, 1) != 0) {
        releaseOwner(t);
        endEffect(t);
    }
    // Also runs on a task just ended, which relies on deleteAction leaving the memory until the
    // list frees it.
    setScreenPosition(t);
}

// Follows the owner's life, not its movement: the position is never taken from the owner again,
// and the animation's result is ignored.
void runFollowEffect(ACTION* t)
{
    if (ownerGone(t)) {
        endEffect(t);
        return;
    }
    stepBattleAnimation(t, 0);
    setScreenPosition(t);
}

// Grows by 0.02 a call, reaches full size in about 50 calls and holds there until the state is set
// to AURA_SHRINK from outside. In AURA_GONE the task still exists, as nothing here deletes it.
// Testing scaleX is enough because both scales change together.
void runGrowingAura(ACTION* t)
{
    switch (t->state) {
    case AURA_GROW:
        t->scaleX += AURA_STEP;
        t->scaleY += AURA_STEP;
        if (t->scaleX > 1.0f) {
            t->scaleX = t->scaleY = 1.0f;
            t->state = AURA_HOLD;
        }
        break;
    case AURA_SHRINK:
        t->scaleX -= AURA_STEP;
        t->scaleY -= AURA_STEP;
        if (t->scaleX < 0.0f) {
            t->scaleX = t->scaleY = 0.0f;
            t->state = AURA_GONE;
        }
        break;
    default: break;
    }
    stepBattleAnimation(t, 0);
    setScreenPosition(t);
}

// Starts one spark a call at a random ring point. From rest, a spark passes its limit on its 32nd
// call, so the fountain lives on for a while after its fiftieth start.
void runSparkFountain(ACTION* t)
{
    if (ownerGone(t)) {
        endEffect(t);
        return;
    }
    if (sparksStarted(t) < FOUNTAIN_SPARKS) {
        int point = getRandom(0, RING_POINTS - 1);
        ACTION* s = startRisingSpark(t, FOUNTAIN_SPARK, FOUNTAIN_ACCEL, fountainRingY, point);
        if (s) {
            if (isDirect3DActive())
                s->flags |= ACT_HALF_ALPHA;
            else
                s->flags |= getRandom(0, 1) == 1 ? ACT_ODD_FRAMES : ACT_EVEN_FRAMES;
        }
        countStart(t, s);
        // The count is 40 exactly once, so the owner's sprite is hidden once, with 10 sparks still
        // to start.
        if (++sparksStarted(t) == FOUNTAIN_HIDE_AT)
            if (ACTION* owner = liveEffectLink(t))
                owner->flags |= ACT_NO_SPRITE;
    }
    if (sparksFinished(t) >= FOUNTAIN_SPARKS) {
        releaseOwner(t);
        endEffect(t);
    }
    setScreenPosition(t);
}

void runRisingRing(ACTION* t)
{
    // The count is tested before it is raised, so every second call starts a spark: 0 fails, 1
    // passes and is reset.
    if (ringFrameCount(t)++ > 0) {
        ringFrameCount(t) = 0;
        if (sparksStarted(t) < RISING_RING_SPARKS) {
            int point = sparksStarted(t) % RING_POINTS;
            countStart(t, startRisingSpark(t, RISING_RING_SPARK, RISING_RING_ACCEL, risingRingY, point));
            sparksStarted(t)++;
        }
    }
    if (sparksFinished(t) >= RISING_RING_SPARKS) {
        releaseOwner(t);
        endEffect(t);
    }
    setScreenPosition(t);
}

// Slots join one by one and drop four sparks each, so the drops run round the ring as a wave. The
// owner is released only when all 128 sparks are counted.
void runFallingRing(ACTION* t)
{
    auto* w = static_cast<FALLING_RING_WORK*>(t->yobi);
    if (!w)
        return;
    if (ringFrameCount(t)++ > 1) {
        ringFrameCount(t) = 0;
        // The first pass drops from slot 0, the second from 0 and 1. By the fifth, slot 0 has had
        // its four and slots 1 to 4 drop.
        for (int slot = 0; slot <= w->active && slot < FALLING_RING_SLOTS; slot++) {
            if (w->slots[slot] >= FALLING_SLOT_SPARKS)
                continue;
            int point = slot % RING_POINTS;
            float ringY = (float)(t->y + fallingRingY[point]);
            ACTION* s = newEffectTask(EFFECT_PRIO, 0, runFallingSpark, FALLING_RING_SPARK,
                                      (float)(t->x + fallingRingX[point]), ringY - SPARK_DROP);
            if (s) {
                s->link = t;
                // The spark starts 100 above its ring point and lands 40 above it: a fall of 60 at
                // 3 a call, passed on the 21st.
                sparkLimit(s) = ringY - SPARK_LANDING;
            }
            countStart(t, s);
            w->slots[slot]++;
        }
        if (w->active < FALLING_RING_SLOTS - 1)
            w->active++;
    }
    if (sparksFinished(t) >= FALLING_RING_SPARKS) {
        releaseOwner(t);
        endEffect(t);
    }
    setScreenPosition(t);
}

// Speeds up by sparkAccel each call: from rest at 0.1 it passes its limit on call 45.
void runRisingSpark(ACTION* t)
{
    ACTION* parent = liveEffectLink(t);
    if (!parent) {
        deleteAction(t);
        return;
    }
    sparkVelocity(t) -= sparkAccel(t);
    posY(t) += sparkVelocity(t);
    stepBattleAnimation(t, 0);
    if (posY(t) < sparkLimit(t)) {
        sparksFinished(parent)++;
        deleteAction(t);
    }
    setScreenPosition(t);
}

// Unlike a rising spark, it falls on without a live parent and then goes uncounted.
void runFallingSpark(ACTION* t)
{
    posY(t) += FALL_SPEED;
    stepBattleAnimation(t, 0);
    if (posY(t) > sparkLimit(t)) {
        if (ACTION* parent = liveEffectLink(t))
            sparksFinished(parent)++;
        deleteAction(t);
    }
    setScreenPosition(t);
}
