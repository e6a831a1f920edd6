// Cut maps: pre-made scenes whose cells name pieces of large pictures and
// animated objects listed in a cut file, with a colour file for the automap.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_attr.h"

struct ACTION;

constexpr int CUT_OBJECT_MAX = 50000;
constexpr int CUT_MAP_SIZE = 399;   // cells on each side at most
constexpr int CUT_CELLS = CUT_MAP_SIZE * CUT_MAP_SIZE;
constexpr int CUT_COLOR_BYTES = CUT_CELLS * 3;   // R, G, B per cell
constexpr int CUT_CELL_FIRST = 1000;             // cell c names record c - 1000

enum CutKind : int16_t { CUT_EMPTY = -1, CUT_STATIC = 0, CUT_ANIMATED = 1 };

// The file's header: the last three values add up to the record count.
#pragma pack(push, 1)
struct CUT_HEADER {
    int16_t value[6];
};
struct CUT_OBJECT_RECORD {
    int32_t graphic;
    int16_t kind;
    int16_t srcX, srcY;   // plus 320 and 240
    int16_t width, height;
    int16_t offsetX, offsetY;
};
#pragma pack(pop)
static_assert(sizeof(CUT_HEADER) == 12);
static_assert(sizeof(CUT_OBJECT_RECORD) == 18);

using CUT_OBJECT = CUT_OBJECT_RECORD;

extern CUT_HEADER cutHeader;
extern std::array<CUT_OBJECT, CUT_OBJECT_MAX> cutObjects;
extern std::array<uint8_t, CUT_COLOR_BYTES> cutMapColor;
// Animated objects by cell, indexed x * 399 + y.
extern std::array<uint8_t, CUT_CELLS> cutTaskMade;
extern std::array<ACTION*, CUT_CELLS> cutTasks;

void enterMap(int group, int no, int cutNo, int kind);
// 1 when read; 0 after the file error sequence or a refused file.
int readCutFile(int n);
int readCutColors(int n);
void clearCutObjects();
void freeCutObjectTasks();
ACTION* createCutObjectTask(int graphic, int x, int y);
void drawCutObjectTask(ACTION* task);
void addCutObjectDraw(int bitmap, float mapX, float mapY, int screenX, int screenY, const DRAW_ATTR* attr);
// The map draw's handling of one cell of a cut map.
void drawCutTile(int cell, int sx, int sy);
void drawCutObject(int x, int y, int cell, int sx, int sy);
