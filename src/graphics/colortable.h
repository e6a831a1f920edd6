// Colour tables: palette index -> display pixel, one base table and a cache
// of tables for graphics that bring their own palette.
#pragma once

#include <cstdint>

constexpr int COLOR_CACHE_SIZE = 104;

struct COLOR_CACHE_ENTRY {
    int32_t key;   // bitmap index; -1 free
    int32_t palIdx;
    int32_t palVersion;
    int32_t age;   // 0 drawn this frame
    union {
        uint32_t raw[256];
        uint16_t pixels[256];   // 16-bit display: the first 512 bytes
    };
};
static_assert(sizeof(COLOR_CACHE_ENTRY) == 16 + 1024);

extern COLOR_CACHE_ENTRY* pColorCache;
extern COLOR_CACHE_ENTRY baseColorTable;

// Called when an entry is taken from a graphic: the graphic's link to its
// table must go (the sprite cache sets this).
extern void (*colorTableEvicted)(int bitmapIndex);

void initColorCache();
void releaseColorCache();
COLOR_CACHE_ENTRY* allocColorTable(int bitmapIndex);
void ageColorCache();
// mode 0 (or no palette): the base table; mode 2 with a palette of 256
// {blue, green, red} triples: a cached table, tinted when tinted is set.
COLOR_CACHE_ENTRY* getColorTable(int bitmapIndex, int mode, int tinted, const uint8_t* ownPalette);
