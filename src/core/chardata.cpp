#include "core/chardata.h"

#include <cstring>

int8_t itemSlotLock[28];
uint8_t rebirthOn = 0;

void clearItemSlotLocks()
{
    std::memset(itemSlotLock, 0, sizeof itemSlotLock);
}

// Rebirth is started by the skill window, which comes later.
void setRebirthOff()
{
    rebirthOn = 0;
}

int itemMoveMode = 0;
