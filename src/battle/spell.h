// The attack command's other families: thrown spells and their reflection,
// marks, healing, attached effects, self-destruction, summons, examining,
// drain and the two-part field skills.
#pragma once

#include "core/action.h"

struct MovieReader;

// The wait that releases a reflecting target before the plain wait.
constexpr int STAGE_RELEASE = 2;

// 1 for the kinds queueSpell plays.
bool isSpellKind(int kind);
// Stage 0 behind the number and the FP cost: the stage the command goes on
// to, 0 when it has nothing to wait for and ends.
int queueSpell(ACTION* task, MovieReader& r, int kind, int digit, int fp);
// The waiting stages; 1 when the command is over.
int waitSpell(ACTION* task);
