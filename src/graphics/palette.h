// The working palette and palette fades.
#pragma once

#include <cstdint>

constexpr int PAL_FILES = 39;

struct PALETTEENTRY {
    uint8_t red, green, blue, flags;
};
static_assert(sizeof(PALETTEENTRY) == 4);

struct PAL_FILE_ENTRY {
    char name[128];
};

extern PALETTEENTRY palette[256];
extern PALETTEENTRY basePalette[256];
extern uint16_t paletteTable16[256];
extern const PAL_FILE_ENTRY palFileTbl[PAL_FILES];
extern const uint8_t palTintTbl[PAL_FILES][3];   // blue, green, red

extern int palReqNo, palFadeFrames, palCurNo;
extern int palFadeActive, palFadeCount;
extern int palFading;
extern int palFadeStep;
extern int palVersionCount;
extern int palInitDone;
extern uint8_t tint[3];   // blue, green, red; 128 = unchanged
extern int tintIdx;
extern uint8_t tintMap[3][256];   // blue, green, red

int initPalette();
int loadPaletteFile(int index, PALETTEENTRY* out);
int changePalette(int palette, int frames);
void updatePalette();
// paletteTable16 from the working palette (entry 0 stays 0).
void buildPaletteTable16();
void buildTintMaps();
// One more frame of the palette version's rate counter (scenes drawn
// without a Direct3D device).
void advancePaletteStepCounter();
