// The sprite manager: graphic-info tables, the graphic files, run-length
// decoding and the auto-map colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int MAX_GRAPHICS = 800000;
constexpr int GRAPHIC_EDITIONS = 7;
constexpr uint32_t GRAPHIC_BUF_SIZE = 1000000;
// The colour tables read 256 triples of an own palette: the decode buffer
// keeps room for them after the largest graphic, zero past a short palette.
constexpr uint32_t OWN_PALETTE_BYTES = 768;
constexpr int AUTO_MAP_COLORS = 65536;

// One record of a graphic-info file.
struct GRAPHIC_INFO {
    int32_t bmpNo;
    uint32_t offset;
    uint32_t size;
    int32_t offX, offY;
    int32_t width, height;
    uint8_t east, south;
    uint16_t attr;
    int32_t reserved;
    int32_t graphicNo;
};
static_assert(sizeof(GRAPHIC_INFO) == 40);
static_assert(offsetof(GRAPHIC_INFO, size) == 8 && offsetof(GRAPHIC_INFO, width) == 20 &&
              offsetof(GRAPHIC_INFO, east) == 28 && offsetof(GRAPHIC_INFO, attr) == 30 &&
              offsetof(GRAPHIC_INFO, graphicNo) == 36);

// One graphic in memory, by bitmap index.
struct SPRITE_INFO {
    int32_t bmpNo;
    int32_t offset;
    int32_t size;
    int16_t offX, offY;
    int16_t width, height;
    int16_t fileNo;
    uint8_t east, south;
    uint16_t attr;
    int32_t graphicNo;
};
static_assert(sizeof(SPRITE_INFO) == 32);

extern int maxGraphics;
extern SPRITE_INFO* pSpriteInfo;
extern int* graphicNoIndex;
extern FILE* graphicFileTbl[GRAPHIC_EDITIONS];
extern int graphicFileBase[GRAPHIC_EDITIONS];
extern uint8_t autoMapColorTbl[AUTO_MAP_COLORS];

int initSpriteTables();
// Frees the tables of initSpriteTables (shutdown and tests).
void releaseSpriteTables();
int loadGraphicInfo(char* const* graphicPaths, char* const* infoPaths);
void closeGraphicFiles();

int getGraphicOffset(int index, int16_t* x, int16_t* y);
int getGraphicSize(int index, int16_t* w, int16_t* h);
int getGraphicFootprint(int index, uint8_t* east, uint8_t* south);
int getGraphicHit(int index, int16_t* hit);
int getGraphicKind(int index, int16_t* kind);
int getGraphicIndex(int number, int* index);
int getGraphicNo(int index);

// Reads and decodes one graphic into the decode buffer (valid until the next
// call). pixels: width x height indexes bottom row first, then the own
// palette (paletteSize bytes, then zeros up to OWN_PALETTE_BYTES).
int readGraphic(int index, uint8_t** pixels, int* width, int* height, int* paletteSize);
// Decodes one "RD" record of recordLen bytes into dest (destCap bytes).
// Returns dest, or null when the record is not "RD", is cut short, or does
// not fit.
uint8_t* decodeGraphicRD(const uint8_t* record, uint32_t recordLen, uint8_t* dest, uint32_t destCap, int* width,
                         int* height, uint32_t* decodedSize, int* paletteSize);

void initAutoMapColor(char* const* infoPaths);
void makeAutoMapColor();
int readAutoMapColor(const char* path, char* const* infoPaths);
int writeAutoMapColor(const char* path, char* const* infoPaths);
