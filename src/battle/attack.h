// The attack command's plain attacks: ranged forms and close combat, and
// the pieces the other families of the command share.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/action.h"

struct MovieReader;

// Stage 0 of an attack: reads its fields and queues the codes; the stage
// the command goes on to, 0 when there is nothing to wait for (a kind this
// client passes over, an empty actor).
int queueAttack(ACTION* task, MovieReader& r);
// 1 for the kinds of plain attacks.
bool isPlainAttackKind(int kind);

// The three graphics of a target entry, kept from entry to entry.
struct ATTACK_GRAPHICS {
    int g[3];
};
void readAttackGraphics(MovieReader& r, uint32_t flags, ATTACK_GRAPHICS& gr);

// Flags that keep a target of the standard reaction from going home.
constexpr uint32_t RETURN_BAR_STANDARD = 0x2000 | 0x4000 | 0x8000 | 0x20000000;
constexpr uint32_t RETURN_BAR_GUARDS = 0x2000 | 0x4000 | 0x8000;

int hitReactionCode(uint32_t flags);
// The figure leaves the battle: 221 for the player's own, else 50, 49.
void queueLeave(ACTION* task, ACTION* t, int position);
// The argument entry on the actor and the target's codes of a ranged hit.
void queueStandardReaction(ACTION* task, ACTION* actor, int kind, int target, uint32_t f, int v,
                           const ATTACK_GRAPHICS& gr, uint32_t returnBar = RETURN_BAR_STANDARD);
void setUpActor(ACTION* actor, int kind, int digit, int fp);
void pushActionCodes(ACTION* task, ACTION* t, std::initializer_list<int> codes);
// Close combat from the attacker field on; starts the main actor.
void queueCloseAttack(ACTION* task, MovieReader& r, int kind, int digit, int fp);
