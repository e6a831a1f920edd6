// Pixel primitives: surface clears, boxes, weather particles, colour
// look-ups and screenshots.
#pragma once

#include <cstdint>

#include "platform/surface.h"

// A live particle as plotParticles reads it.
struct PARTICLE_DOT {
    int x, y;
    int blockWidth, blockHeight;   // kind 4: 0 to 8
    int16_t kind, subKind, variant;
};

constexpr int MAX_PARTICLE_DOTS = 500;

int clearSurface(plat::Surface* surface);
void drawBox(int x1, int y1, int x2, int y2, uint32_t color, int mode);
void plotParticles();
void plotParticleDots(const PARTICLE_DOT* dots, int count);
// colour: byte 0 in bits 0-7, byte 1 in 8-15, byte 2 in 16-23; the palette
// has 4-byte entries compared on bytes 0 to 2.
int getNearestColor(uint32_t color, const uint8_t* palette4, int count);
int getAverageColor(int bitmapIndex, const uint8_t* palette4);
void saveScreenShot();
// 24-bit BMP; pixels are |height| rows of width blue-green-red triples,
// padded to 4 bytes, bottom row first (top row first when height is
// negative). 1 written, 0 failed.
int writeBmp(const uint8_t* pixels, int width, int height, const char* path);
// The game path of screenshot n of today ("VellVM载图\VM%02d%02d%02d_%03d.bmp",
// the folder as a host name in UTF-8), and the same in its own bytes.
void screenShotName(int n, char* hostName, int hostSize, char* ownName, int ownSize);
