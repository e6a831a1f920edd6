/*
 * Maps keyboard scancodes to virtual key codes through a list of pairs, then tries codes that must
 * give 0, the value for no key.
 */
#include <gtest/gtest.h>

#include "platform/keymap.h"
#include "platform/keys.h"

namespace {

// Scancode numbers are the USB keyboard usage ids.
TEST(Keymap, ScancodesToVirtualKeys)
{
    // The letter and digit rows are tested at their ends: 4 to 29 run from A to Z, and 30 to 38
    // from 1 to 9, with 0 after them at 39. Left and right modifiers share one key, so 225 and 229
    // both give Shift.
    const struct {
        int scancode;
        uint8_t vk;
    } cases[] = {
        {4, 'A'},
        {29, 'Z'},
        {30, '1'},
        {38, '9'},
        {39, '0'},
        {40, plat::VKEY_RETURN},
        {88, plat::VKEY_RETURN},   // Enter, keypad Enter
        {41, plat::VKEY_ESCAPE},
        {42, plat::VKEY_BACK},
        {43, plat::VKEY_TAB},
        {44, plat::VKEY_SPACE},
        {58, plat::VKEY_F1},
        {67, plat::VKEY_F10},
        {69, plat::VKEY_F12},
        {79, plat::VKEY_RIGHT},
        {82, plat::VKEY_UP},
        {75, plat::VKEY_PRIOR},
        {78, plat::VKEY_NEXT},
        {76, plat::VKEY_DELETE},
        {89, plat::VKEY_NUMPAD0 + 1},
        {98, plat::VKEY_NUMPAD0},
        {85, plat::VKEY_MULTIPLY},
        {99, plat::VKEY_DECIMAL},
        {84, plat::VKEY_DIVIDE},
        {45, plat::VKEY_OEM_MINUS},
        {49, plat::VKEY_OEM_5},
        {53, plat::VKEY_OEM_3},
        {225, plat::VKEY_SHIFT},
        {229, plat::VKEY_SHIFT},
        {224, plat::VKEY_CONTROL},
        {226, plat::VKEY_MENU},
        {230, plat::VKEY_MENU},
        {72, plat::VKEY_PAUSE},
        {57, plat::VKEY_CAPITAL},
        {83, plat::VKEY_NUMLOCK},
        {71, plat::VKEY_SCROLL},
        {70, plat::VKEY_SNAPSHOT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::virtualKeyFor(c.scancode), c.vk) << c.scancode;
}

TEST(Keymap, UnknownScancodesHaveNoKey)
{
    // Negative and very large codes must be answered with 0 as well, so a caller can pass a
    // scancode without checking its range first.
    for (int sc : {-1, 0, 227 /* left GUI */, 511, 512, 100000})
        EXPECT_EQ(plat::virtualKeyFor(sc), 0) << sc;
}

}   // namespace
