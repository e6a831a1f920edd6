/*
 * Translates SDL scancodes to the game's virtual keys through a table that is filled once and then
 * only read. Runs of neighbouring keys are filled by loops and the rest from a list of pairs, so a
 * lookup is one bounds check and one array read.
 */
#include "keymap.h"

#include <SDL_scancode.h>

#include <array>
#include <utility>

#include "keys.h"

namespace plat {

namespace {

struct KeyTable {
    // Starts as all zeros, so a scancode that the constructor does not set reads as "no key".
    std::array<uint8_t, SDL_NUM_SCANCODES> vk{};

    KeyTable()
    {
        // Works because letters are consecutive in both numberings: C is two past A, giving 0x43.
        for (int i = 0; i < 26; ++i)
            vk[SDL_SCANCODE_A + i] = static_cast<uint8_t>(VKEY_A + i);
        // SDL counts 1..9 then 0.
        for (int i = 0; i < 9; ++i)
            vk[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(VKEY_0 + 1 + i);
        // Zero follows 9 in SDL's order but precedes 1 in the virtual keys, so it cannot join the
        // loop. The numpad zero below is set apart for the same reason.
        vk[SDL_SCANCODE_0] = VKEY_0;
        for (int i = 0; i < 12; ++i)
            vk[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(VKEY_F1 + i);
        for (int i = 0; i < 9; ++i)
            vk[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(VKEY_NUMPAD0 + 1 + i);
        vk[SDL_SCANCODE_KP_0] = VKEY_NUMPAD0;

        // Several scancodes may share one key: left and right Shift, Control and Alt, and both
        // Enter keys, cannot be told apart after translation.
        const std::pair<int, uint8_t> named[] = {
            {SDL_SCANCODE_RETURN, VKEY_RETURN},
            {SDL_SCANCODE_KP_ENTER, VKEY_RETURN},
            {SDL_SCANCODE_ESCAPE, VKEY_ESCAPE},
            {SDL_SCANCODE_SPACE, VKEY_SPACE},
            {SDL_SCANCODE_BACKSPACE, VKEY_BACK},
            {SDL_SCANCODE_TAB, VKEY_TAB},
            {SDL_SCANCODE_LEFT, VKEY_LEFT},
            {SDL_SCANCODE_UP, VKEY_UP},
            {SDL_SCANCODE_RIGHT, VKEY_RIGHT},
            {SDL_SCANCODE_DOWN, VKEY_DOWN},
            {SDL_SCANCODE_INSERT, VKEY_INSERT},
            {SDL_SCANCODE_DELETE, VKEY_DELETE},
            {SDL_SCANCODE_HOME, VKEY_HOME},
            {SDL_SCANCODE_END, VKEY_END},
            {SDL_SCANCODE_PAGEUP, VKEY_PRIOR},
            {SDL_SCANCODE_PAGEDOWN, VKEY_NEXT},
            {SDL_SCANCODE_KP_MULTIPLY, VKEY_MULTIPLY},
            {SDL_SCANCODE_KP_PLUS, VKEY_ADD},
            {SDL_SCANCODE_KP_MINUS, VKEY_SUBTRACT},
            {SDL_SCANCODE_KP_PERIOD, VKEY_DECIMAL},
            {SDL_SCANCODE_KP_DIVIDE, VKEY_DIVIDE},
            {SDL_SCANCODE_SEMICOLON, VKEY_OEM_1},
            {SDL_SCANCODE_EQUALS, VKEY_OEM_PLUS},
            {SDL_SCANCODE_COMMA, VKEY_OEM_COMMA},
            {SDL_SCANCODE_MINUS, VKEY_OEM_MINUS},
            {SDL_SCANCODE_PERIOD, VKEY_OEM_PERIOD},
            {SDL_SCANCODE_SLASH, VKEY_OEM_2},
            {SDL_SCANCODE_GRAVE, VKEY_OEM_3},
            {SDL_SCANCODE_LEFTBRACKET, VKEY_OEM_4},
            {SDL_SCANCODE_BACKSLASH, VKEY_OEM_5},
            {SDL_SCANCODE_RIGHTBRACKET, VKEY_OEM_6},
            {SDL_SCANCODE_APOSTROPHE, VKEY_OEM_7},
            {SDL_SCANCODE_LSHIFT, VKEY_SHIFT},
            {SDL_SCANCODE_RSHIFT, VKEY_SHIFT},
            {SDL_SCANCODE_LCTRL, VKEY_CONTROL},
            {SDL_SCANCODE_RCTRL, VKEY_CONTROL},
            {SDL_SCANCODE_LALT, VKEY_MENU},
            {SDL_SCANCODE_RALT, VKEY_MENU},
            {SDL_SCANCODE_PAUSE, VKEY_PAUSE},
            {SDL_SCANCODE_CAPSLOCK, VKEY_CAPITAL},
            {SDL_SCANCODE_NUMLOCKCLEAR, VKEY_NUMLOCK},
            {SDL_SCANCODE_SCROLLLOCK, VKEY_SCROLL},
            {SDL_SCANCODE_PRINTSCREEN, VKEY_SNAPSHOT},
        };
        // Runs after the loops, so a pair added for a scancode they already set would replace
        // their value.
        for (const auto& [sc, key] : named)
            vk[sc] = key;
    }
};

}   // namespace

uint8_t virtualKeyFor(int scancode)
{
    // Built on the first call; C++ guarantees that this happens once even if threads race to it.
    static const KeyTable table;
    // The number comes from outside as a plain int, so it is checked before it indexes the array.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return table.vk[scancode];
}

}   // namespace plat
