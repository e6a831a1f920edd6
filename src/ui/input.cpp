#include "ui/input.h"

uint8_t keyState[256];

void clearKeyTriggers()
{
    for (auto& k : keyState)
        k &= 0xEA;
}

void clearKeyStates()
{
    for (auto& k : keyState)
        k &= 0xE8;
}

int getKeyTrigger(int key)
{
    return (keyState[key & 0xFF] & KEY_TRIGGER) ? 4 : 0;
}

int getKeyRepeat(int key)
{
    return (keyState[key & 0xFF] & KEY_REPEAT) ? 0x10 : 0;
}
