// The box that grows before a window opens, the free-standing frame tasks
// and the nine-slice frame.
#pragma once

#include <cstdint>

struct ACTION;

constexpr int OPEN_FX_STEPS = 10;

enum OpenFxMode : int {
    OPEN_FX_BAR = 0,     // full width, opens up and down
    OPEN_FX_POINT = 1,   // grows from the centre point
};

struct OPEN_FX_WORK {
    int16_t id, step;
    int fullW, fullH;
    int cx, cy;
    int halfW, halfH;
    int stepX, stepY;
    int flags;
    ACTION** handle;
};

enum FrameStyle : int {
    FRAME_STYLE_POINT = -1,   // no tiles, grows from the centre
    FRAME_STYLE_BAR = -2,     // no tiles, opens up and down
    FRAME_STYLE_COUNT = 10,   // 0-9: tiled
};

enum FrameTaskState : int {
    FRAME_OPENING = 0,
    FRAME_OPEN_PLAIN = 1,
    FRAME_OPEN_TILED = 2,
};

struct FRAME_TASK_WORK {
    int16_t style, step;
    int x, y, w, h;
    int cx, cy;
    int halfW, halfH;
    int tileBase, spriteParam;
    int tileW, tileH;
    int stepX, stepY;
    int snap;
    int ready;   // 1 once the opening has finished
};

ACTION* startWindowOpenEffect(int x, int y, int w, int h, int id, int flags, int mode, ACTION** handle);
void runWindowOpenEffect(ACTION* task);
ACTION* createFrameTask(int x, int y, int w, int h, int style, int snap);
void runFrameTask(ACTION* task);
void drawWindowFrame(int tileBase, int x, int y, int w, int h, int prio, int edgeColor, int centreColor, int tileW,
                     int tileH);
int isMouseInRect(int x0, int y0, int x1, int y1, int prio);
