#include "graphics/sprmgr.h"

// The graphic files are read by the sprite manager, which comes later; until
// then no graphic can be loaded and every number maps to no bitmap.

int initSpriteTables()
{
    return 1;
}

int loadGraphicInfo(char* const*, char* const*)
{
    return 1;
}

int getGraphicIndex(int, int* index)
{
    if (index)
        *index = 0;
    return 1;
}

void closeGraphicFiles() {}

void initAutoMapColor(char* const*) {}
