// The display list: sprites, boxes and texts queued during a frame, sorted
// by priority and drawn once at its end.
#pragma once

#include <cstdint>

#include "core/draw_attr.h"

constexpr int MAX_DISP = 4096;

enum DispKind : uint8_t {
    DISP_SPRITE = 0,
    DISP_SPRITE_PART = 1,
    DISP_BOX = 2,
    DISP_TEXT = 4,
    DISP_AUTOMAP = 5,
    DISP_WAVE = 8,
    DISP_PARTICLES = 9,
    DISP_PICK_ONLY = 255,
};

struct DISP_ENTRY {
    int32_t x, y;
    int32_t bmpNo;
    void* owner;   // ACTION of a task sprite, first TEXT_ITEM of a text chain
    int32_t pickNo;
    DRAW_ATTR attr;
    uint8_t kind;
};

struct DISP_SORT_KEY {
    int16_t no;
    uint8_t prio;
};

extern DISP_ENTRY dispList[MAX_DISP];
extern DISP_SORT_KEY dispSortKeys[MAX_DISP];
extern int16_t dispCount;
extern uint8_t waveFlag;
extern int surfaceBusy;
extern int inBattle;

extern float wavePhaseFloat;
extern int wavePhase, waveAmp, waveMapNo;
extern int wavePrevX, wavePrevY;
extern const int waveTbl[64];

int addDispSprite(int x, int y, int prio, int number, int pickNo, const DRAW_ATTR* attr);
int addDispSpriteRaw(int x, int y, int prio, int number, int pickNo, const DRAW_ATTR* attr);
int addDispBitmap(int x, int y, int prio, int bmpNo, int pickNo, const DRAW_ATTR* attr);
int addDispSpriteRec(int x, int y, int prio, int number, int pickNo, int mapFlag, const DRAW_ATTR* attr);
int addDispBox(int x1, int y1, int x2, int y2, int prio, int color, int type);
struct TEXT_ITEM;
int addDispCallback(TEXT_ITEM* first, int prio);
int addDispAutoMap(int x, int y, int prio);
void addTaskSprites();
void sortDispList();
void drawDispList();
void storeWavePosition();
void advanceWavePhase();
void wrapWavePhase(float* phase);
void getWaveDrift(float* dx, float* dy);
