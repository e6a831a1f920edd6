// The field's map state: the current map, the player's cell and map
// position, the camera, the view window with its three layers, the
// isometric coordinates and the tile-number remap.
#pragma once

#include <array>
#include <cstdint>

#include "core/mapview.h"

constexpr int CELL_UNITS = 64;
constexpr int VIEW_SIZE = 51;
constexpr int VIEW_CELLS = VIEW_SIZE * VIEW_SIZE;
// The view window around the player's cell: 30 to the left, 20 to the right
// (exclusive end 21), 20 above, 30 below (exclusive end 31).
constexpr int VIEW_LEFT = 30, VIEW_RIGHT = 21, VIEW_TOP = 20, VIEW_BOTTOM = 31;
constexpr int TILE_REMAP_SIZE = 65536;
constexpr int TILE_REMAP_FIRST = 20001;
constexpr int TILE_REMAP_SHIFT = 200000;

// Low byte of a flag cell, and its marks.
enum FlagCell : uint16_t {
    FLAG_KIND_MASK = 0x00FF,
    FLAG_BLOCKED = 1,
    FLAG_STOP = 2,
    FLAG_CUT_BLOCK = 0x0100,
    FLAG_FROM_SERVER = 0x4000,
    FLAG_STORED = 0xC000,
};

enum MapKind { MAP_KIND_CUT = 1 };

struct DIR_OFFSET {
    int16_t dx, dy;
};
extern const std::array<DIR_OFFSET, 8> dirOffset;

extern int mapGroup, mapSubNo, mapWidth, mapHeight, mapHeaderA, mapHeaderB, mapKind;
extern float playerMapX, playerMapY;
extern int walkTargetX, walkTargetY;
extern float stepVX, stepVY;
extern float partySpeedFactor;
extern int posSum;
extern int lastDrawnCellX, lastDrawnCellY;
extern int16_t viewX1, viewY1, viewX2, viewY2, viewWidth, viewHeight;
extern std::array<uint16_t, VIEW_CELLS> viewTiles, viewObjects, viewFlags;
extern std::array<int32_t, TILE_REMAP_SIZE> tileRemap;
// 1 makes the next map draw reload the view though the player did not move.
extern int16_t viewReloadRequest;

// Stores the map and enters it (the cut-map code takes the kind).
void setMap(int group, int no, int width, int height, int headerA, int headerB, int kind, int cutNo);
// Places the player on a cell; does not recompute the view window.
void setPlayerGrid(int x, int y);
// Recomputes the view window around the player's cell.
void updateViewWindow();
// Clamps a rectangle (exclusive ends) to the map.
void clampViewWindow(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2);
// Index of map cell (x, y) in the view layers, or -1 outside the window.
int viewIndex(int x, int y);
void invalidateView();
void screenToMap(float screenX, float screenY, float* mapX, float* mapY);
int getDirection(float dx, float dy);
int remapTileNo(int n);
void initTileRemap();
// "CH" 0 when the player's cell changed outside the walk and placement.
void checkPosSum();
void storePosSum();
