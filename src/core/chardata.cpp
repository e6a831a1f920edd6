/*
 * Clears the item-slot locks and ends rebirth.
 */
#include "core/chardata.h"

#include <cstring>

void clearItemSlotLocks() { std::memset(itemSlotLock, 0, sizeof itemSlotLock); }

namespace {
constexpr int REBIRTH_LOCK_SLOT = 7;
}

void setRebirthOff()
{
    if (!rebirthOn)
        return;
    rebirthOn = 0;
    // The lock is a count: one release can leave the slot locked, and it stops at 0.
    if (itemSlotLock[REBIRTH_LOCK_SLOT] > 0)
        itemSlotLock[REBIRTH_LOCK_SLOT]--;
}
