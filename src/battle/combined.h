// Commands of the action text that run over several stages of their task:
// the combined attack, the pet called out or back, and the figures that
// come onto (or leave) the two extra places.
#pragma once

#include <cstdint>

#include "core/action.h"

struct MovieReader;

// The stage step of each command, once a frame from the action task.
void runCombinedAttack(ACTION* task);
void runPetCommand(ACTION* task);
void runNewCombatant(ACTION* task);

// A figure as the action text describes it.
constexpr int TEXT_NAME_SIZE = 29;
struct TEXT_COMBATANT {
    char name[TEXT_NAME_SIZE];
    int graphic;
    int level;
    int lp, maxLp;
    int fp, maxFp;
    uint32_t flags;
};
// Name, graphic, level, LP, maxLP, FP, maxFP and status flags.
void readTextCombatant(MovieReader& r, TEXT_COMBATANT& out);
// Fills the figure of a position from the text: its values, an empty code
// queue, its home point, idle.
void fillTextCombatant(ACTION* t, int position, const TEXT_COMBATANT& f);
