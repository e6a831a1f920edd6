// The mouse state, fed by the window procedure and read by game code.
#pragma once

#include <cstdint>

// Bits of MOUSE_STATE::events: what happened this frame. A double click also
// sets its button's down bit.
enum MouseEventBit : int {
    MOUSE_LEFT_DOWN = 0x01,
    MOUSE_RIGHT_DOWN = 0x02,
    MOUSE_LEFT_UP = 0x04,
    MOUSE_RIGHT_UP = 0x08,
    MOUSE_LEFT_DOUBLE = 0x10,
    MOUSE_RIGHT_DOUBLE = 0x20,
    MOUSE_BUTTON_EVENTS = 0x3F,
};

// Bits of MOUSE_STATE::held and ::pulses: the buttons that are down.
enum MouseHeldBit : int {
    MOUSE_HELD_LEFT = 0x1,
    MOUSE_HELD_RIGHT = 0x2,
};

struct MOUSE_STATE {
    int x, y;
    int leftPressX, leftPressY, leftReleaseX, leftReleaseY;
    int rightPressX, rightPressY, rightReleaseX, rightReleaseY;
    int held;      // MouseHeldBit
    int events;    // MouseEventBit
    int pulses;
    uint32_t leftPressTime, leftHoldMs, rightPressTime, rightHoldMs;
    int ownerLayer;
    int sysCursorShown;
    int wheel;
    int cursorRequest;
};

extern MOUSE_STATE mouse;
extern int hoverDispNo;

void initMouse();
void updateMouse();
void pickHoverObject();
void setMousePos(int x, int y);
void handleLeftButtonDown(int x, int y);
void handleLeftButtonUp(int x, int y);
void handleLeftDoubleClick(int x, int y);
void handleRightButtonDown(int x, int y);
void handleRightButtonUp(int x, int y);
void handleRightDoubleClick(int x, int y);
void addMouseWheel(int delta);
void clearMouseWheel();
// Clears the held and event bits (the mouse left the client area).
void clearMouseHeldAndEvents();
// True when a left or right button event happened this frame.
bool mouseButtonEvent();
