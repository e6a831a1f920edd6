// The automap: the square of the current map around the player, one block
// per cell, coloured by the cache file's floor tiles and map objects (or by
// a cut map's colour file).
#pragma once

#include <array>
#include <cstdint>

constexpr int AUTO_MAP_SIDE = 108;   // room for the largest square
constexpr int AUTO_MAP_ZOOMS = 3;
// The square's side in cells for each zoom level.
constexpr std::array<int, AUTO_MAP_ZOOMS> autoMapSizes = {107, 54, 27};

extern int16_t autoMapZoom;
extern std::array<uint8_t, AUTO_MAP_SIDE * AUTO_MAP_SIDE> autoMapBytes;
extern std::array<uint32_t, AUTO_MAP_SIDE * AUTO_MAP_SIDE> autoMapRgb;

// The side of the square at the current zoom level.
int autoMapSize();
// 1 when built, 0 when the cache file is missing or unreadable.
int buildAutoMap(int no, int cx, int cy);
void drawAutoMap(int x, int y);
