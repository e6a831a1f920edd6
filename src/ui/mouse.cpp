#include "ui/mouse.h"

#include "platform/platform.h"
#include "ui/clickcount.h"

MOUSE_STATE mouse;
int hoverDispNo = -1;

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

void handleLeftButtonDown(int x, int y)
{
    mouse.held |= 1;
    mouse.events |= 0x01;
    mouse.pulses |= 1;
    mouse.leftPressX = x;
    mouse.leftPressY = y;
    mouse.leftPressTime = plat::getTickCount();
    mouse.leftHoldMs = 0;
    countClick(x, y, 0);
}

void handleLeftButtonUp(int x, int y)
{
    mouse.held &= ~1;
    mouse.events |= 0x04;
    mouse.pulses &= ~1;
    mouse.leftReleaseX = x;
    mouse.leftReleaseY = y;
    mouse.leftPressTime = mouse.leftHoldMs = 0;
}

void handleLeftDoubleClick(int x, int y)
{
    mouse.held |= 1;
    mouse.events |= 0x11;
    mouse.pulses |= 1;
    mouse.leftPressX = x;
    mouse.leftPressY = y;
    mouse.leftPressTime = plat::getTickCount();
    mouse.leftHoldMs = 0;
}

void handleRightButtonDown(int x, int y)
{
    mouse.held |= 2;
    mouse.events |= 0x02;
    mouse.pulses |= 2;
    mouse.rightPressX = x;
    mouse.rightPressY = y;
    mouse.rightPressTime = plat::getTickCount();
    mouse.rightHoldMs = 0;
    countClick(x, y, 1);
}

void handleRightButtonUp(int x, int y)
{
    mouse.held &= ~2;
    mouse.events |= 0x08;
    mouse.pulses &= ~2;
    mouse.rightReleaseX = x;
    mouse.rightReleaseY = y;
    mouse.rightPressTime = mouse.rightHoldMs = 0;
}

void handleRightDoubleClick(int x, int y)
{
    mouse.held |= 2;
    mouse.events |= 0x22;
    mouse.pulses |= 2;
    mouse.rightPressX = x;
    mouse.rightPressY = y;
    mouse.rightPressTime = plat::getTickCount();
    mouse.rightHoldMs = 0;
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
    return (mouse.events & 0x3F) != 0;
}
