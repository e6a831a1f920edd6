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

// The equipment panel of the item window, which the battle's item window
// shares: -1 closed, 0 open (kept in the window-layout file); its slide
// offset (0 closed, -213 open) and step.
extern int8_t equipPanelState;
extern int equipPanelOffset;
extern int equipPanelStep;
