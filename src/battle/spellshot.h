// The spell effect: one per target, shown on, flying to or falling onto
// it, that applies the target's result of the action text at its hit.
// spawnBattleEffect makes it for its kind 31.
#pragma once

#include "core/action.h"

// Hold countdowns after a hit, frames.
constexpr int SPELL_HOLD = 14;
constexpr int SPELL_HOLD_FALLEN = 28;
constexpr int SPELL_START_SPREAD = 30;   // start delays of the later targets
constexpr int SPELL_CAST_FADE = 19;

// Task fields of a spell effect.
inline int32_t& spellStartDelay(ACTION* t) { return t->work[0]; }
inline int32_t& spellHitMark(ACTION* t) { return t->work[1]; }
inline int32_t& spellTrailCount(ACTION* t) { return t->work2; }
inline int32_t& spellFadeCount(ACTION* t) { return t->work3; }
inline float& spellTurnStep(ACTION* t) { return t->fwork2[0]; }

// The effect for the caster's current argument entry; null when it cannot
// be made or the entry names no present target.
ACTION* makeSpellShot(ACTION* caster);

void runSeizingSpell(ACTION* t);
void runSpellBurst(ACTION* t);
void runFallingSpell(ACTION* t);
void runHomingSpell(ACTION* t);
void runSpellCast(ACTION* t);
