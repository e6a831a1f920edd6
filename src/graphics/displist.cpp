#include "graphics/displist.h"

// Drawing comes with the sprite cache; entries are counted but not drawn.

int16_t dispCount = 0;
int surfaceBusy = 0;
int inBattle = 0;

int addDispSprite(int, int, int, int number, int, const DRAW_ATTR*)
{
    if (number >= -1 && number <= 999)
        return -2;
    if (dispCount >= MAX_DISP)
        return -2;
    return dispCount++;
}

void sortDispList() {}
void drawDispList() {}
void addTaskSprites() {}
void storeWavePosition() {}
