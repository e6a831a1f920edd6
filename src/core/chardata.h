// The character windows' state that records and settings share: item-slot
// locks, rebirth and how items are moved.
#pragma once

#include <cstdint>

extern int8_t itemSlotLock[28];
extern uint8_t rebirthOn;

void clearItemSlotLocks();
// Ends rebirth when it is on, with its lock on equipment slot 7.
void setRebirthOff();

// A bag item chosen for use on a target: the slot (-1 none), the target's
// kind and two values, the phase, and the flag the hover pick reads.
struct ITEM_CHOICE {
    int itemChoiceSlot = -1;
    int targetKind = 0;
    int targetValueA = 0, targetValueB = 0;
    int phase = 0;
    int pickFlag = 1;
};
extern ITEM_CHOICE itemChoice;

// How items are moved: 0 count popup unless Ctrl, 1 the reverse.
extern int itemMoveMode;

// The equipment panel of the item window, which the battle's item window
// shares: -1 closed, 0 open (kept in the window-layout file); its slide
// offset (0 closed, -213 open) and step.
extern int8_t equipPanelState;
extern int equipPanelOffset;
extern int equipPanelStep;
