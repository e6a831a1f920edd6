// The display: back buffer, drawing modes and presentation.
#pragma once

#include <cstdint>

#include "platform/raster.h"
#include "platform/surface.h"

// 16-bit pixel parts of each 8-bit channel value.
struct PALDATA {
    uint16_t blue, green, red;
};
static_assert(sizeof(PALDATA) == 6);

// DDSCAPS bits the callers of createSurface pass.
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
// Texture cap bits of a device.
constexpr uint32_t TEXCAPS_POW2 = 0x2;
constexpr uint32_t TEXCAPS_SQUAREONLY = 0x20;

struct DIRECT_DRAW {
    plat::Surface* backBuffer;
    plat::Device* device;   // null in drawing mode 1
    int direct3D;           // 1 while a device interface is held
    int width;
    int height;
    int deviceKind;   // 2 RGB, 3 HAL, 4 T&L HAL
    uint32_t textureCaps;
    int16_t textureWidth;
    int16_t textureHeight;
    int colorKeyEnabled;
    PALDATA* palData;   // 256 entries
};

extern DIRECT_DRAW* pDirectDraw;

extern uint8_t drawMode;          // mode in effect, 1-4 (0 before the first set-up)
extern uint8_t drawModeSetting;   // requested mode
extern int frameParity;
extern uint16_t clearColor;
extern int displayBitDepth;
extern int pieceWidth, pieceHeight;
extern int textureStage;
extern int16_t skipVBlankWait;

extern uint32_t redMask, greenMask, blueMask;
extern int redLoss, greenLoss, blueLoss;
extern int redShift, greenShift, blueShift;

// The back buffer the frame is drawn into (640x480 RGB565).
extern uint16_t* backBufferPixels;
extern int backBufferPitch;   // in bytes

// The 640x480 work surfaces: battle (the transition picture, a copy of the
// back buffer) and auto-map. Made by the work-surface set-up, released with
// the display.
extern plat::Surface* pBattleSurface;
extern plat::Surface* pAutoMapSurface;
// Set by the sprite cache: releases the pool's piece surfaces (called by
// releaseDirectDraw before the work surfaces go).
extern void (*releasePoolSurfaces)();

int initDirectDraw();
void releaseDirectDraw();
void flipScreen();
int clearBackBuffer();
int isSurfaceLost();
int getDrawMode();
int isDirect3DActive();
// True when a Direct3D-style device draws (modes 2 to 4).
bool hasD3DDevice();
// True while the display exists.
bool displayExists();

// A surface (a texture in modes 2 to 4, grown by 2 and to the texture caps).
plat::Surface* createSurface(int16_t width, int16_t height, uint16_t colorKey, uint32_t caps);
void releaseSurface(plat::Surface* s);

// Makes both work surfaces when missing; 1 when both exist.
int createDisplayWorkSurfaces();
// Copies the back buffer into the battle work surface.
void copyBackBufferToWorkSurface();

// The nine pixel-format globals from the back buffer's channel masks.
void setPixelFormat(uint32_t red, uint32_t green, uint32_t blue);
int countBits(uint32_t mask);
// Fills PALDATA from the pixel-format globals.
void fillPalData(PALDATA* pd);
// A 16-bit pixel of (r, g, b) through PALDATA (0 without a display).
uint16_t makePixel(int r, int g, int b);
