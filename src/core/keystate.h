// The key-state table, indexed by virtual key: input fills it from the
// window's messages, every floor may read it.
#pragma once

#include <cstdint>

enum KeyBit : uint8_t {
    KEY_RELEASE = 0x01,
    KEY_HOLD = 0x02,
    KEY_TRIGGER = 0x04,
    KEY_DOWN = 0x08,
    KEY_REPEAT = 0x10,
};

extern uint8_t keyState[256];
