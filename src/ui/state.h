// The state of this floor: one place that defines it and one reset.
#pragma once

#include <array>
#include <cstdint>

#include "ui/clickcount.h"
#include "ui/mouse.h"

// mouse
extern uint32_t leftPulseTime, rightPulseTime;   // hold time of the last pulse
extern int appliedCursor;                        // shape last given to the system, -1 none
extern int hoverBlinkPhase;
extern std::array<int, CURSOR_SHAPE_COUNT> classCursors;   // platform cursor handles by shape
extern int classCursorsMade;

// edit: the first byte of a two-byte character waiting for its second
extern int editLeadByte;

// clickcount: the built-in store, the heap store (null when unused) and
// the sentinels of the used and free lists
extern CLICK_NODE clickBuiltinNodes[CLICK_BUILTIN_NODES];
extern CLICK_NODE* clickHeapNodes;
extern CLICK_NODE clickUsedHead, clickUsedTail, clickFreeHead, clickFreeTail;

// Puts every variable of this floor back to its start value.
void resetUiState();
