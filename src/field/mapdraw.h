// The map draw: floor tiles straight into the display list, and everything
// standing on the map through draw lists merged into depth order and handed
// to the display list at one priority.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_attr.h"

constexpr int MAP_DRAW_MAX = 1024;
constexpr int MAP_MERGED_MAX = 3072;
// Display priorities of the map.
constexpr int MAP_PRIO_LOW_TILE = 1;   // tiles 5000-5009, under all others
constexpr int MAP_PRIO_TILE = 5;
constexpr int MAP_PRIO_STANDING = 10;
// The graphic number of the marker cells: ordered, never drawn.
constexpr int MAP_ORDER_MARKER = 1;

struct MAP_DRAW {
    int32_t bitmap;
    int32_t index;      // position when added; an extra: its parent's
    float mapX, mapY;   // depth ordering; an extra copies its parent's
    int16_t screenX, screenY;
    uint8_t front;
    DRAW_ATTR attr;
    MAP_DRAW* frontExtras;   // drawn in front; extras chain through this field
    MAP_DRAW* backExtras;    // drawn behind; extras chain through this field
};

extern std::array<MAP_DRAW, MAP_DRAW_MAX> mapDrawList, mapObjectList, mapKind3List, mapExtraList;
extern int mapDrawCount, mapObjectCount, mapKind3Count, mapExtraCount;
extern std::array<MAP_DRAW*, MAP_MERGED_MAX> mapMergedList;
extern int mapMergedCount;
// Screen position of map point (0, 0), and its value at the last drawn frame.
extern int mapOriginX, mapOriginY, lastMapOriginX, lastMapOriginY;
// 1: the automap is rebuilt at its next draw.
extern int autoMapDirty;

void resetDrawLists();
// Index of the new record, or -1 when the list is full.
int addMapDraw(int bitmap, float mapX, float mapY, int screenX, int screenY, int front, const DRAW_ATTR* attr);
void addMapObjectDraw(int bitmap, float mapX, float mapY, int screenX, int screenY, const DRAW_ATTR* attr);
void addMapDrawExtra(int parent, int front, int bitmap, int screenX, int screenY, const DRAW_ATTR* attr);
// 1 when the object is drawn in front of the sorted record.
int isObjectBefore(const MAP_DRAW& sorted, const MAP_DRAW& object);
void mergeMapDraw();
void flushMapDraw();
void updateMapOrigin();
void saveMapOrigin();
// sounds 0: no ambient sound, music or marker cell comes from the map.
void drawFieldMap(int sounds);
void redrawFieldMap();
void drawMapFloor();
