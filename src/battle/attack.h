// The attack command's plain attacks: ranged forms and close combat, and
// the pieces the other families of the command share.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "battle/combatant.h"
#include "core/action.h"

struct MovieReader;

// Stage 0 of an attack: reads its fields and queues the codes; the stage
// the command goes on to, 0 when there is nothing to wait for (a kind this
// client passes over, an empty actor).
int queueAttack(ACTION* task, MovieReader& r);
// 1 for the kinds of plain attacks.
bool isPlainAttackKind(int kind);

// Pieces of the attack that other strike commands share.
namespace attack {

// The three graphics a hit entry may carry; an entry without them keeps
// the last ones read.
struct Graphics {
    int g[3];
};
void readGraphics(MovieReader& r, uint32_t flags, Graphics& gr);
// The hit reaction code: strong (flag 0x2) or normal.
int hitReaction(uint32_t flags);
// Out of the battle: 221 for the player's own, else 50, 49.
void leave(ACTION* task, ACTION* t, int position);
// Blown away, then out of the battle.
void knockOut(ACTION* task, ACTION* t, int position);
void pushCodes(ACTION* task, ACTION* t, std::initializer_list<int> list);
// Targets an earlier entry of a command sent away for good (blown off, or
// felled without a status that keeps it on the field): later entries for
// them are passed over.
struct GoneTargets : PositionSet {
    void note(int position, uint32_t flags);
};

// Flags that keep a target of the standard reaction from going home.
constexpr uint32_t RETURN_BAR_STANDARD = 0x2000 | 0x4000 | 0x8000 | 0x20000000;
constexpr uint32_t RETURN_BAR_GUARDS = 0x2000 | 0x4000 | 0x8000;
// The argument entry on the actor and the target's codes of a ranged hit.
void standardReaction(ACTION* task, ACTION* actor, int kind, int target, uint32_t f, int v, const Graphics& gr,
                      uint32_t returnBar);
// Action kind, kind digit and FP cost of the actor.
void setUpActor(ACTION* actor, int kind, int digit, int fp);
// Close combat from the attacker field on; starts the main actor.
void closeCombat(ACTION* task, MovieReader& r, int kind, int digit, int fp);

}   // namespace attack
