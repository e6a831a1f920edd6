// The character windows' state that records and settings share: item-slot
// locks, rebirth and how items are moved.
#pragma once

#include <cstdint>

extern int8_t itemSlotLock[28];
extern uint8_t rebirthOn;

void clearItemSlotLocks();
// Ends rebirth when it is on.
void setRebirthOff();

// How items are moved: 0 count popup unless Ctrl, 1 the reverse.
extern int itemMoveMode;
