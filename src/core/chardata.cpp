#include "core/chardata.h"

#include <cstring>

void clearItemSlotLocks() { std::memset(itemSlotLock, 0, sizeof itemSlotLock); }

// Rebirth is started by the skill window, which comes later.
void setRebirthOff() { rebirthOn = 0; }
