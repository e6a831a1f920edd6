// The mouse state, fed by the window procedure and read by game code.
#pragma once

#include <cstdint>

struct MOUSE_STATE {
    int x, y;
    int leftPressX, leftPressY, leftReleaseX, leftReleaseY;
    int rightPressX, rightPressY, rightReleaseX, rightReleaseY;
    int held;      // 0x1 left, 0x2 right
    int events;    // 0x01 left down, 0x02 right down, 0x04 left up, 0x08 right up, 0x10/0x20 double clicks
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
