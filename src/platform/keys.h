// Virtual-key codes of the game's key table (keyState is indexed by them).
#pragma once

#include <cstdint>

namespace plat {

enum VirtualKey : uint8_t {
    VKEY_BACK = 0x08,
    VKEY_TAB = 0x09,
    VKEY_RETURN = 0x0D,
    VKEY_SHIFT = 0x10,
    VKEY_CONTROL = 0x11,
    VKEY_MENU = 0x12,   // Alt
    VKEY_PAUSE = 0x13,
    VKEY_CAPITAL = 0x14,
    VKEY_ESCAPE = 0x1B,
    VKEY_SPACE = 0x20,
    VKEY_PRIOR = 0x21,   // Page Up
    VKEY_NEXT = 0x22,    // Page Down
    VKEY_END = 0x23,
    VKEY_HOME = 0x24,
    VKEY_LEFT = 0x25,
    VKEY_UP = 0x26,
    VKEY_RIGHT = 0x27,
    VKEY_DOWN = 0x28,
    VKEY_SNAPSHOT = 0x2C,
    VKEY_INSERT = 0x2D,
    VKEY_DELETE = 0x2E,
    VKEY_0 = 0x30,         // '0'..'9' are 0x30..0x39
    VKEY_A = 0x41,         // 'A'..'Z' are 0x41..0x5A
    VKEY_NUMPAD0 = 0x60,   // numpad 0..9 are 0x60..0x69
    VKEY_MULTIPLY = 0x6A,
    VKEY_ADD = 0x6B,
    VKEY_SUBTRACT = 0x6D,
    VKEY_DECIMAL = 0x6E,
    VKEY_DIVIDE = 0x6F,
    VKEY_F1 = 0x70,   // F1..F12 are 0x70..0x7B
    VKEY_F10 = 0x79,
    VKEY_F12 = 0x7B,
    VKEY_NUMLOCK = 0x90,
    VKEY_SCROLL = 0x91,
    VKEY_OEM_1 = 0xBA,        // ;:
    VKEY_OEM_PLUS = 0xBB,     // =+
    VKEY_OEM_COMMA = 0xBC,    // ,<
    VKEY_OEM_MINUS = 0xBD,    // -_
    VKEY_OEM_PERIOD = 0xBE,   // .>
    VKEY_OEM_2 = 0xBF,        // /?
    VKEY_OEM_3 = 0xC0,        // `~
    VKEY_OEM_4 = 0xDB,        // [{
    VKEY_OEM_5 = 0xDC,        // \|
    VKEY_OEM_6 = 0xDD,        // ]}
    VKEY_OEM_7 = 0xDE,        // '"
};

}   // namespace plat
