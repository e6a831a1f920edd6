/*
 * Clears keyState's momentary bits, sparing KEY_HOLD in clearKeyTriggers alone, and tests single
 * keys by code, masked to 0-255.
 */
#include "ui/input.h"

void clearKeyTriggers()
{
    for (auto& k : keyState)
        k &= (uint8_t) ~(KEY_RELEASE | KEY_TRIGGER | KEY_REPEAT);
}

void clearKeyStates()
{
    for (auto& k : keyState)
        k &= (uint8_t) ~(KEY_RELEASE | KEY_HOLD | KEY_TRIGGER | KEY_REPEAT);
}

int getKeyTrigger(int key) { return (keyState[key & 0xFF] & KEY_TRIGGER) ? 4 : 0; }

int getKeyRepeat(int key) { return (keyState[key & 0xFF] & KEY_REPEAT) ? 0x10 : 0; }
