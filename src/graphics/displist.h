// The display list: sprites, boxes and texts queued during a frame.
#pragma once

#include <cstdint>

#include "graphics/draw_attr.h"

constexpr int MAX_DISP = 4096;

extern int16_t dispCount;
extern int surfaceBusy;
extern int inBattle;

int addDispSprite(int x, int y, int prio, int number, int pickNo, const DRAW_ATTR* attr);
void sortDispList();
void drawDispList();
void addTaskSprites();
void storeWavePosition();
