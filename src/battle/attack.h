// The attack command's plain attacks: ranged forms and close combat.
#pragma once

#include "core/action.h"

struct MovieReader;

// Stage 0 of an attack: reads its fields and queues the codes; 1 when the
// command goes on to its wait, 0 when it was a kind this client passes over.
int queueAttack(ACTION* task, MovieReader& r);
// 1 for the kinds of plain attacks.
bool isPlainAttackKind(int kind);
