// Battle effects over a combatant: one-shot flashes and bursts, followers,
// the growing aura, and the spark fountains and rings with their sparks.
// spawnBattleEffect (declared in combatant_links.h) makes them by kind.
#pragma once

#include <array>
#include <cstdint>

#include "core/action.h"

// Effect kinds of spawnBattleEffect that code names.
enum EffectKind : int {
    EFFECT_KIND_SHADOW = 17,   // the half-transparent follower of 14 and 16
    EFFECT_KIND_AURA = 22,     // kept by its owner, which makes it shrink
    EFFECT_KIND_CAST = 30,
    EFFECT_KIND_SPELL = 31,
    EFFECT_KINDS = 36,
};

// The state word of the growing aura; runCombatant sets AURA_SHRINK.
enum AuraState : int {
    AURA_GROW = 0,
    AURA_HOLD = 1,
    AURA_SHRINK = 2,
    AURA_GONE = 3,
};

constexpr int EFFECT_PRIO = 2;
constexpr uint8_t EFFECT_DISP_PRIO = 204;
constexpr uint8_t SHADOW_DISP_PRIO = 203;
constexpr uint8_t AURA_DISP_PRIO = 8;
constexpr uint8_t EFFECT_DRAW_FLAGS = 4;   // base palette forced on

constexpr int FOUNTAIN_SPARKS = 50;
constexpr int FOUNTAIN_HIDE_AT = 40;
constexpr int RISING_RING_SPARKS = 32;
constexpr int FALLING_RING_SLOTS = 32;
constexpr int FALLING_SLOT_SPARKS = 4;
constexpr int FALLING_RING_SPARKS = FALLING_RING_SLOTS * FALLING_SLOT_SPARKS;
constexpr int RING_POINTS = 16;

// The work area of the falling ring.
struct FALLING_RING_WORK {
    std::array<int32_t, FALLING_RING_SLOTS> slots;   // sparks started per slot
    int32_t active;                                  // last slot walked
};
static_assert(sizeof(FALLING_RING_WORK) == 132);

// Ring points around a fountain's centre: x of kinds 23 and 32 (and of the
// dissolve's rising sparks), y of kind 32 (and the dissolve), y of kind 23,
// x and y of kind 29.
extern const std::array<int16_t, RING_POINTS> sparkRingX;
extern const std::array<int16_t, RING_POINTS> fountainRingY;
extern const std::array<int16_t, RING_POINTS> risingRingY;
extern const std::array<int16_t, RING_POINTS> fallingRingX;
extern const std::array<int16_t, RING_POINTS> fallingRingY;

// Where the effects and their sparks get their tasks: GetAction (a test
// puts a failing one here).
extern ACTION* (*getEffectTask)(uint8_t prio, uint32_t workSize);

// Task fields of an effect (x and y are posX and posY of combatant.h).
inline float& sparkVelocity(ACTION* t) { return t->vy; }
inline float& sparkAccel(ACTION* t) { return t->fwork2[0]; }
inline float& sparkLimit(ACTION* t) { return t->fwork2[1]; }
inline int32_t& sparksStarted(ACTION* t) { return t->work[0]; }
inline int32_t& sparksFinished(ACTION* t) { return t->work[1]; }
inline int32_t& ringFrameCount(ACTION* t) { return t->work3; }

// The graphic step of the owner's level digit: 0-2 give 3, 3-5 give 2,
// 6-8 give 1, 9 gives 0.
int effectLevelStep(int kindDigit);

// The task the effect links to while it is in the list and not deleted.
ACTION* liveEffectLink(const ACTION* effect);

void runOneShotEffect(ACTION* t);
void runFollowEffect(ACTION* t);
void runGrowingAura(ACTION* t);
void runSparkFountain(ACTION* t);
void runRisingRing(ACTION* t);
void runFallingRing(ACTION* t);
void runRisingSpark(ACTION* t);
void runFallingSpark(ACTION* t);
