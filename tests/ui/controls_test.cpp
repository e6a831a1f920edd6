/*
 * Drives the scroll bar and the number pad on a small window installed in place of the items
 * window's own description. The scroll tests convert between a list position and the thumb's pixel
 * offset, which lives in the track control's data. The pad tests press points relative to the
 * pad's control and read the typed number from that control's state. Expected pixels all follow
 * from the window at (100, 50) and the sizes given in SetUp.
 */
#include "window_support.h"

#include "core/keystate.h"
#include "platform/keys.h"
#include "ui/controls.h"
#include "ui/winctl.h"

namespace {

// The fixture's own window: a scroll bar (thumb, track); the number pad
// lies on the thumb's control.
enum FixtureControl : int {
    FX_THUMB = 0,
    FX_TRACK = 1,
    FX_PAD = FX_THUMB,
    FX_COUNT = 2,
};

class Controls : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The thumb is 14 high and the track 140, which leaves 126 pixels of travel. With a
        // maximum of 9, one position is 14 pixels.
        descs[FX_THUMB] = CONTROL_DESC{CTL_IMAGE, 300, 20, 0, 14, CTL_ACTIVE, nullptr, nullptr};
        descs[FX_TRACK] = CONTROL_DESC{CTL_TRACKER, 300, 20, 12, 140, CTL_ACTIVE, nullptr, trackScrollThumb};
        installWindowDesc(WINDOW_ITEMS, descs, FX_COUNT, nullptr, nullptr, nullptr);
        w = openAt(WINDOW_ITEMS, 100, 50);
        ASSERT_NE(w, nullptr);
    }

    CONTROL* track() { return &w->controls[FX_TRACK]; }
    int offset() { return static_cast<CTL_TRACK_DATA*>(track()->data)->y; }

    // The pad lies on its control of the window, at (x0, y0).
    int padKey(int x, int y, int maximum, int options = 0)
    {
        mouse.x = x0() + x;
        mouse.y = y0() + y;
        return runNumberPad(w, FX_PAD, MF_OVER | MF_LEFT_DOWN, maximum, 200, nullptr, options, -1);
    }
    int x0() { return w->x + w->controls[FX_PAD].x; }
    int y0() { return w->y + w->controls[FX_PAD].y; }

    CONTROL_DESC descs[FX_COUNT];
    WINDOW* w = nullptr;
};

TEST_F(Controls, ScrollBarMapsPositionsToTheThumb)
{
    // Positions and offsets convert both ways: 9 is 126 pixels, and 63 pixels is 4.5 positions,
    // which rounds up to 5. A maximum of 0 gives position 0.
    setScrollPos(track(), 9, 9);
    EXPECT_EQ(offset(), 126);
    EXPECT_EQ(getScrollPos(track(), 9), 9);
    setScrollPos(track(), 9, 0);
    EXPECT_EQ(offset(), 0);
    static_cast<CTL_TRACK_DATA*>(track()->data)->y = 63;
    EXPECT_EQ(getScrollPos(track(), 9), 5);
    EXPECT_EQ(getScrollPos(track(), 0), 0);

    struct WheelCase {
        int pos, delta, next, offset;
    };
    // A delta of 120 is one position. A delta of 60 moves the thumb 7 pixels, from 42 to 49, yet
    // the returned position stays 3. The last two cases would pass an end and are clamped.
    const WheelCase cases[] = {
        {3, 120, 4, 56}, {3, -120, 2, 28}, {3, 60, 3, 49}, {0, -240, 0, 0}, {9, 360, 9, 126},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.delta);
        setScrollPos(track(), 9, c.pos);
        EXPECT_EQ(scrollByWheel(track(), c.pos, 9, c.delta), c.next);
        EXPECT_EQ(offset(), c.offset);
        EXPECT_TRUE(static_cast<CTL_TRACK_DATA*>(track()->data)->value & SCROLL_MOVED);
    }
}

TEST_F(Controls, DraggingTheTrackMovesTheThumbInsideIt)
{
    mouse.x = 100 + 305;
    mouse.y = 50 + 20 + 70;
    mouse.held = MOUSE_HELD_LEFT;
    frame();
    // The thumb centres on the mouse: 70 pixels into the track less half its height of 14.
    EXPECT_EQ(offset(), 70 - 7);
    // Unclamped, these would be 72 - 50 - 20 - 7 = -5 and 205 - 77 = 128.
    const int ends[][2] = {{72, 0}, {205, 126}};   // past either end: clamped
    for (const auto& e : ends) {
        mouse.y = e[0];
        frame();
        EXPECT_EQ(offset(), e[1]);
    }
    // The release frame still moves it; then it stays.
    mouse.held = 0;
    mouse.y = 100;
    frame();
    EXPECT_EQ(offset(), 100 - 57 - 20);
    mouse.y = 150;
    frame();
    EXPECT_EQ(offset(), 100 - 57 - 20);
}

TEST_F(Controls, NumberPadKeys)
{
    // Hit points inside each key (digit d at row (d-1)/3, column (d-1)%3).
    auto digit = [](int d) {
        // Keys are 24 apart across and 20 apart down, with 1 to 3 in the lowest of the three rows.
        // Digit 7 has r = 2 and c = 0, so its point is (5, 3).
        int r = (d - 1) / 3, c = (d - 1) % 3;
        return std::pair<int, int>{24 * c + 5, 38 - 20 * r + 5};
    };
    struct PadCase {
        int x, y, result, value;
    };
    // The cases run in order on one number, so none can be moved alone. Digit 3 after 12 would
    // make 123, which is capped at the maximum of 50; back then leaves 5.
    const PadCase cases[] = {
        {digit(1).first, digit(1).second, PAD_CHANGED, 1},
        {digit(2).first, digit(2).second, PAD_CHANGED, 12},
        {digit(3).first, digit(3).second, PAD_CHANGED, 50},
        {80, 20, PAD_CHANGED, 5},    // back one digit
        {80, 40, PAD_CHANGED, 50},   // maximum
        {80, 60, PAD_CHANGED, 0},    // clear
        {50, 60, PAD_NOTHING, 0},    // OK refused at 0
        {5, 60, PAD_CHANGED, 0},     // digit 0
        {digit(7).first, digit(7).second, PAD_CHANGED, 7},
        {50, 60, PAD_OK, 7},
        {22, 40, PAD_NOTHING, 7},   // the gap between two keys
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(padKey(c.x, c.y, 50), c.result);
        EXPECT_EQ(w->controls[FX_PAD].state, c.value);
    }

    w->controls[FX_PAD].state = 0;
    // PAD_OK_ALWAYS lets OK through at 0, which the table above shows refused without it.
    EXPECT_EQ(padKey(50, 60, 50, PAD_OK_ALWAYS), PAD_OK);

    // Typed keys, Backspace and the digits, count only with option bit 1
    // (the pad's field has the keyboard).
    struct KeyCase {
        int key, options, result, value;
    };
    const KeyCase keys[] = {
        {plat::VKEY_BACK, 0, PAD_NOTHING, 42},
        {plat::VKEY_NUMPAD0 + 3, 0, PAD_NOTHING, 42},
        {plat::VKEY_BACK, PAD_KEYBOARD, PAD_CHANGED, 4},
        {plat::VKEY_NUMPAD0 + 3, PAD_KEYBOARD, PAD_CHANGED, 423},
    };
    // With the mouse off the pad, any change must come from the keyboard.
    mouse.x = mouse.y = -100;
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.options);
        // Each case starts from 42: Backspace leaves 4, and a 3 makes 423, which is below the
        // maximum of 500.
        w->controls[FX_PAD].state = 42;
        keyState[c.key] = KEY_TRIGGER;
        EXPECT_EQ(runNumberPad(w, FX_PAD, 0, 500, 200, nullptr, c.options, -1), c.result);
        keyState[c.key] = 0;
        EXPECT_EQ(w->controls[FX_PAD].state, c.value);
    }
}

TEST_F(Controls, NameTexts)
{
    struct NameCase {
        const char* text;
        int valid;
    };
    // A name needs something besides blanks, must not contain a comma, bar or backslash, and must
    // not end in a lead byte without its trail byte. A leading blank is accepted, and so is the
    // pair 81 40 once other text follows it.
    const NameCase cases[] = {
        {"", 0},     {"  ", 0}, {"\x81\x40", 0}, {"a,b", 0},        {"a|b", 0},
        {"a\\b", 0}, {" a", 1}, {"\xb0\xa1", 1}, {"\x81\x40 x", 1}, {"\xb0", 0},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(isValidNameText(c.text), c.valid) << c.text;
}

TEST_F(Controls, DigitTextWidths)
{
    EXPECT_EQ(getFixedTextWidth("", 0), 0);
    // Every character advances by a fixed step and the gap after the last is taken off: 7 less 2
    // for the first style, 8 less 1 for style 3. The colon and the letter count like digits.
    EXPECT_EQ(getFixedTextWidth("123", 0), 3 * 7 - 2);
    EXPECT_EQ(getFixedTextWidth("1:2x", 3), 4 * 8 - 1);
}

}   // namespace
