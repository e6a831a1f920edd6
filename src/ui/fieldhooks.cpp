/*
 * Holds the function pointers through which the HUD queries the field; they start null, and
 * resetFieldHooks returns them to that state, dropping whatever had been installed.
 */
#include "ui/fieldhooks.h"

int (*fieldObjectAt)(int cellX, int cellY, int kindMask);
int (*fieldObjectAtWith)(int cellX, int cellY, int kindMask, int flagBits, int stateBits);
int (*fieldObjectAtWithout)(int cellX, int cellY, int kindMask, int flagBits, int stateBits);
int (*playerRidesMount)();
int (*playerModelGraphic)();
void (*showPlayerMotion)(int motion);

void resetFieldHooks()
{
    fieldObjectAt = nullptr;
    fieldObjectAtWith = nullptr;
    fieldObjectAtWithout = nullptr;
    playerRidesMount = nullptr;
    playerModelGraphic = nullptr;
    showPlayerMotion = nullptr;
}
