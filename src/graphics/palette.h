// The working palette and palette fades.
#pragma once

#include <cstdint>

extern int palReqNo, palFadeFrames, palCurNo;
extern int palFading;
extern int palFadeStep;
extern int palVersionCount;
extern uint16_t paletteTable16[256];

int initPalette();
int changePalette(int palette, int frames);
void updatePalette();
// One more frame of the palette version's rate counter (scenes drawn
// without a Direct3D device).
void advancePaletteStepCounter();
