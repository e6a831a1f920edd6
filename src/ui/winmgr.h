// The window manager: the per-frame run of the open windows, their hit
// tests, title-bar drags and the default drawing of their controls.
#pragma once

// Mouse flags handed to a control handler.
enum ControlMouseFlag : int {
    MF_OVER = 0x001,
    MF_LEFT_DOWN = 0x002,
    MF_RIGHT_DOWN = 0x004,
    MF_LEFT_HELD = 0x008,
    MF_RIGHT_HELD = 0x010,
    MF_DRAG_OVER = 0x020,
    MF_PICKUP_INSIDE = 0x040,
    MF_LEFT_DOUBLE = 0x100,
    MF_RIGHT_DOUBLE = 0x200,
    MF_LEFT_PULSE = 0x400,
    MF_RIGHT_PULSE = 0x800,
};

// dragWindow's result bits.
enum DragWindowBit : int {
    DW_OVER = 1,
    DW_DRAGGING = 2,
};

// mouse.ownerLayer while a window holds the mouse, and while an object is
// dragged or carried.
constexpr int OWNER_LAYER_WINDOW = 212;
constexpr int OWNER_LAYER_DRAG = 5;

extern int openWindowCount;
extern int windowMouseTaken;
extern int mapClickEnable;
extern int mapCursorEnable;
// The chat-range marks are drawn while above 0 (the chat line: chatInputShown of ui/edit.h).
extern int chatRangeShowTime;

int runWindows();
int compactWindows();
int dragWindow();
int isPointInRect(int x, int y, int w, int h);
void runControl(int index);
int handleControlDefault(int index, int flags);
int handleTitleBar(int index, int flags);
void drawWindowControls();

// The button bits (MF_LEFT_DOWN ... MF_RIGHT_PULSE) of this frame's mouse.
int mouseButtonFlags();
// The mouse goes to the windows this frame.
void takeWindowMouse();
