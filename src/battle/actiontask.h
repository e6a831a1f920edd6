// The action task: one command of the action text (or a run of merged
// commands) turned into codes queued on the combatants, then the wait until
// each combatant it involves is idle and home.
#pragma once

#include <cstdint>

#include "core/action.h"

// The work area, word by word.
enum MovieWord : int {
    MW_PROGRESS = 0,
    MW_LIST_COUNT = 1,
    MW_LIST = 2,   // 20 positions
    MW_STAGE = 22,
    MW_COMMANDS_LEFT = 23,
    MW_SLOT = 24,
    MW_READ = 25,
    MW_START_DELAY = 26,
    MW_ACTOR = 27,
    MW_MAIN_ACTOR = 28,
    MW_PARTNER = 29,
    MW_TARGET = 30,
    MW_KIND = 31,
    MW_KIND_DIGIT = 32,
    MW_ITEM_KIND = 33,
    MW_SUB_KIND = 34,
    MW_REFLECTOR = 35,
    MW_TARGET_FLAGS = 36,
    MW_REFLECTOR_FLAGS = 37,
    MW_REFLECTOR_GRAPHIC = 38,
    MW_COMMAND_END = 39,   // behind the command's last field
    MW_PAIRS_FROM = 40,    // where riding pairs behind it would start (0 unknown)
    MW_RUNNING = 41,
    MW_POSITION_MASK = 42,
    MW_RELEASED = 43,   // a combined attack's attackers let go so far
    MW_COUNT = 44,
};

struct MOVIE_ACTION {
    int32_t w[MW_COUNT];
};
static_assert(sizeof(MOVIE_ACTION) == 176);

// Waits of the commands.
enum ActionStage : int {
    STAGE_READ = 0,
    STAGE_WAIT = 1,
};

inline MOVIE_ACTION* movieOf(ACTION* t) { return t ? static_cast<MOVIE_ACTION*>(t->yobi) : nullptr; }

int remapBattlePosition(int value);
// The task of one command; state = command index.
ACTION* createActionTask(int command, int slot, uint32_t mask, int fieldsStart, int commandEnd, int delay);
void runBattleAction(ACTION* task);
// Ends the task's command: the next merged one, or the task is gone.
void endActionCommand(ACTION* task);
