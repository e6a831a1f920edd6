// Riding pairs: a rider and its mount shown as one body. The body keeps a
// link task naming two hidden data figures (rider and mount) while it
// mounts, re-seats or gets down (codes 217-219).
#pragma once

#include <cstdint>

#include "core/action.h"

// The work area of a pair's link task. The task itself carries the meeting
// point (its float position), the rider's seat offset, and the name,
// graphic and gauges the body takes when it lands.
struct RIDING_PAIR {
    ACTION* rider;   // hidden figures, not in the combatant table
    ACTION* mount;
    uint32_t flags;   // status flags the body takes
    int32_t secondGraphic;
};

// The codes of a body that mounts, jumps onto a point or gets down.
enum RidingCode : int {
    CODE_MOUNT = 217,
    CODE_JUMP_TO = 218,
    CODE_DISMOUNT = 219,
};

// The four variant marks of status bits 0x1000000-0x8000000.
inline int variantMarksOf(uint32_t statusFlags) { return (int)((statusFlags >> 24) & 0xf); }

// The riding pair the figure holds as its link, or null.
ACTION* ridingPairOf(ACTION* combatant);
inline RIDING_PAIR* pairData(ACTION* pair) { return pair ? static_cast<RIDING_PAIR*>(pair->yobi) : nullptr; }
inline int32_t& pairSeatX(ACTION* pair) { return pair->work[0]; }
// Frames the riding code on the pair has played (0 before its first).
inline int32_t& pairFrames(ACTION* pair) { return pair->work[1]; }
// Deletes the figure's pair task and those of its hidden figures that never
// entered the table.
void releaseRidingPair(ACTION* combatant);
// Name, level and gauges.
void copyGauges(ACTION* to, const ACTION* from);

// "RID" in its own action task, stage by stage.
void runRidingCommand(ACTION* task);
// The pairs with a fallen rider or mount that follow the task's command;
// fieldsStart is where that command's fields begin.
void takeRidingPairs(ACTION* task, int fieldsStart);
// From pos, the run of full "RID" commands with a fallen rider or mount:
// the position behind the last one (pos when there is none); their
// positions are added to *mask.
int skipFallenPairs(const char* text, int pos, uint32_t* mask);
