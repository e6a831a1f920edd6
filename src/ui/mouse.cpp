#include "ui/mouse.h"

#include "platform/platform.h"
#include "ui/clickcount.h"

void initMouse()
{
    mouse = MOUSE_STATE{};
}

void updateMouse()
{
    mouse.events = 0;
}

void pickHoverObject()
{
    hoverDispNo = -1;
}

void setMousePos(int x, int y)
{
    mouse.x = x;
    mouse.y = y;
}

namespace {

// Per button: its bit in held and pulses, its event bits, where it went
// down and up, and its press time.
struct Button {
    int bit;
    int downEvent, upEvent, doubleEvent;
    int *pressX, *pressY, *releaseX, *releaseY;
    uint32_t *pressTime, *holdMs;
};

const Button leftButton = {MOUSE_HELD_LEFT, MOUSE_LEFT_DOWN, MOUSE_LEFT_UP, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE,
                           &mouse.leftPressX, &mouse.leftPressY,
                           &mouse.leftReleaseX, &mouse.leftReleaseY, &mouse.leftPressTime, &mouse.leftHoldMs};
const Button rightButton = {MOUSE_HELD_RIGHT, MOUSE_RIGHT_DOWN, MOUSE_RIGHT_UP, MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE,
                            &mouse.rightPressX, &mouse.rightPressY,
                            &mouse.rightReleaseX, &mouse.rightReleaseY, &mouse.rightPressTime, &mouse.rightHoldMs};

void press(const Button& b, int events, int x, int y)
{
    mouse.held |= b.bit;
    mouse.events |= events;
    mouse.pulses |= b.bit;
    *b.pressX = x;
    *b.pressY = y;
    *b.pressTime = plat::getTickCount();
    *b.holdMs = 0;
}

void release(const Button& b, int x, int y)
{
    mouse.held &= ~b.bit;
    mouse.events |= b.upEvent;
    mouse.pulses &= ~b.bit;
    *b.releaseX = x;
    *b.releaseY = y;
    *b.pressTime = *b.holdMs = 0;
}

} // namespace

void handleLeftButtonDown(int x, int y)
{
    press(leftButton, leftButton.downEvent, x, y);
    countClick(x, y, 0);
}

void handleLeftButtonUp(int x, int y)
{
    release(leftButton, x, y);
}

void handleLeftDoubleClick(int x, int y)
{
    press(leftButton, leftButton.doubleEvent, x, y);
}

void handleRightButtonDown(int x, int y)
{
    press(rightButton, rightButton.downEvent, x, y);
    countClick(x, y, 1);
}

void handleRightButtonUp(int x, int y)
{
    release(rightButton, x, y);
}

void handleRightDoubleClick(int x, int y)
{
    press(rightButton, rightButton.doubleEvent, x, y);
}

void addMouseWheel(int delta)
{
    mouse.wheel += delta;
}

void clearMouseWheel()
{
    mouse.wheel = 0;
}

void clearMouseHeldAndEvents()
{
    mouse.held = 0;
    mouse.events = 0;
}

bool mouseButtonEvent()
{
    return (mouse.events & MOUSE_BUTTON_EVENTS) != 0;
}
