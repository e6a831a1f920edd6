// The state of this floor: one place that defines it and one reset.
#pragma once

#include "ui/clickcount.h"

// edit: the first byte of a two-byte character waiting for its second
extern int editLeadByte;

// clickcount: the built-in store, the heap store (null when unused) and
// the sentinels of the used and free lists
extern CLICK_NODE clickBuiltinNodes[CLICK_BUILTIN_NODES];
extern CLICK_NODE* clickHeapNodes;
extern CLICK_NODE clickUsedHead, clickUsedTail, clickFreeHead, clickFreeTail;

// Puts every variable of this floor back to its start value.
void resetUiState();
