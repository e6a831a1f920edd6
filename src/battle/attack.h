// The attack command's plain attacks: ranged forms and close combat.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/action.h"

struct MovieReader;

// Stage 0 of an attack: reads its fields and queues the codes; 1 when the
// command goes on to its wait, 0 when it was a kind this client passes over.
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
// Blown away, then out of the battle (the player's own) or gone.
void knockOut(ACTION* task, ACTION* t, int position);
void pushCodes(ACTION* task, ACTION* t, std::initializer_list<int> list);

} // namespace attack
