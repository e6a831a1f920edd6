// The sprite surface cache, the per-sprite palettes and the work surfaces.
#pragma once

#include <cstdint>

#include "graphics/colortable.h"
#include "platform/surface.h"

struct DISP_ENTRY;

constexpr int PIECE_POOL_SIZE = 4096;
constexpr int PIECE_W = 64;
constexpr int PIECE_H = 48;
constexpr int SPRITE_PAL_COUNT = 1462;

// One pool piece: a 64x48 surface holding part of a graphic.
struct SURFACE_PIECE {
    plat::Surface* surface;
    int32_t ownerNo;          // bitmap index, -1 free
    uint32_t lastUsed;        // drawFrameCount of its last drawing
    int16_t pieceX, pieceY;   // top-left within the graphic
    SURFACE_PIECE* next;
    int16_t palIdx;   // -1 never converted
    int16_t palVersion;
    int16_t palSlot;
};

// A per-sprite palette slot; the tables are colour tables so that the piece
// conversion takes them as they are.
struct SPRITE_PAL {
    int16_t palIdx;
    int16_t palVersion;
    COLOR_CACHE_ENTRY plainTable;
    COLOR_CACHE_ENTRY tintedTable;
    uint8_t rgbPalette[768];   // 256 triples blue, green, red
};

struct SPRITE_SURFACE {
    SURFACE_PIECE* firstPiece;
    int16_t width, height;
    COLOR_CACHE_ENTRY* colorTable;
    uint8_t ownPalette;
};

extern SPRITE_SURFACE* spriteSurface;
extern SURFACE_PIECE piecePool[PIECE_POOL_SIZE];
extern int pieceCursor, pieceCount, videoPieceCount, systemPieceCount;
extern SPRITE_PAL* spritePalIndex[SPRITE_PAL_COUNT];
extern int spritePalNo[SPRITE_PAL_COUNT];
extern int spriteLoadLimit;
extern int convertCount;

// The decode buffer state (one graphic at a time).
extern uint8_t* decodedPixels;
extern int decodedWidth, decodedHeight, decodedPalSize, decodedNo;

// The table of initSpriteTables.
int allocSpriteSurfaces();
void freeSpriteSurfaces();

void limitSpriteLoad(int on);
int initWorkSurfaces();
void resetPiecePool();
void resetSpriteSurfaces();
int loadSpriteSurface(int bmpNo);
void cutSpritePieces(int bmpNo);
int drawSpritePieces(DISP_ENTRY* entry, SURFACE_PIECE* piece);
int checkSpritePal(DISP_ENTRY* entry);
SPRITE_PAL* makeSpritePal(int slot);
int initSpritePalettes();
void releaseSpritePalettes();
// Copies the back buffer into the battle work surface (the transition picture).
void copyBackBufferToBattleSurface();
