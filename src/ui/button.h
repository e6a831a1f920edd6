// Image and text buttons of the screens outside the window system.
#pragma once

#include <cstdint>

struct BUTTON {
    int drawX, drawY;       // where the image or text is drawn
    int hitX, hitY, w, h;   // where the mouse counts as over it
    int normalImage;        // graphic numbers of an image button
    int litImage;
    const char* text;   // the text of a text button
};

// Answer of getButtonState (not the control mouse flags: other bit order).
enum ButtonStateBit : int {
    BUTTON_LEFT_DOWN = 0x01,
    BUTTON_LEFT_HELD = 0x02,
    BUTTON_RIGHT_DOWN = 0x04,
    BUTTON_RIGHT_HELD = 0x08,
    BUTTON_LEFT_PULSE = 0x10,
    BUTTON_RIGHT_PULSE = 0x20,
    BUTTON_OVER = 0x40,
    BUTTON_LEFT_DOUBLE = 0x80,
    BUTTON_RIGHT_DOUBLE = 0x100,
};

// drawButtonLit modes: 0 lit while hovered, 1 normal, 2 lit.
enum ButtonLitMode : int { BUTTON_LIT_HOVER = 0, BUTTON_LIT_NEVER = 1, BUTTON_LIT_ALWAYS = 2 };
// Hover boxes: 0 none, 1 a frame, 2 a filled box.
enum ButtonBoxStyle : int { BUTTON_BOX_NONE = 0, BUTTON_BOX_FRAME = 1, BUTTON_BOX_FILLED = 2 };

int getButtonState(const BUTTON* button);
void drawButtonLit(const BUTTON* button, int priority, int boxStyle, int boxColour, int mode);
void drawTextButton(const BUTTON* button, int layer, int colour, int boxStyle, int boxColour, int boxPriority);
