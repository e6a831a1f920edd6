/*
 * Turns palette indexes into 16-bit display pixels, through one shared base table or a small cache
 * of tables for graphics with their own palette. getColorTable picks the path, and allocColorTable
 * supplies a cache slot and tells its previous owner through colorTableEvicted. A table lives only
 * while it is drawn: drawing sets its age to 0, and ageColorCache frees it once a whole pass has
 * gone by without use.
 */
#include "graphics/colortable.h"

#include <cstdlib>

#include "graphics/display.h"
#include "graphics/palette.h"

static void forgetOwner(COLOR_CACHE_ENTRY& e)
{
    if (e.key != -1 && colorTableEvicted)
        colorTableEvicted(e.key);
    e.key = -1;
}

void initColorCache()
{
    releaseColorCache();
    pColorCache = static_cast<COLOR_CACHE_ENTRY*>(std::calloc(COLOR_CACHE_SIZE, sizeof(COLOR_CACHE_ENTRY)));
    if (pColorCache)
        for (int i = 0; i < COLOR_CACHE_SIZE; i++)
            pColorCache[i].key = -1;
    baseColorTable.palIdx = -1;
}

void releaseColorCache()
{
    std::free(pColorCache);
    pColorCache = nullptr;
}

COLOR_CACHE_ENTRY* allocColorTable(int bitmapIndex)
{
    if (!pColorCache)
        return nullptr;
    COLOR_CACHE_ENTRY* e = nullptr;
    for (int i = 0; i < COLOR_CACHE_SIZE && !e; i++)
        if (pColorCache[i].key == -1)
            e = &pColorCache[i];
    // With no slot free, one not drawn since the last ageing pass is taken. If there is none, slot
    // 0 goes although its table is in use.
    for (int i = 0; i < COLOR_CACHE_SIZE && !e; i++)
        if (pColorCache[i].age > 0)
            e = &pColorCache[i];
    if (!e)
        e = &pColorCache[0];
    forgetOwner(*e);
    e->key = bitmapIndex;
    e->age = 0;
    return e;
}

void ageColorCache()
{
    if (!pColorCache)
        return;
    for (int i = 0; i < COLOR_CACHE_SIZE; i++) {
        COLOR_CACHE_ENTRY& e = pColorCache[i];
        if (e.key == -1)
            continue;
        if (e.age > 0)
            forgetOwner(e);
        e.age++;
    }
}

static inline uint16_t pixelOf(const PALDATA* pd, int r, int g, int b)
{
    uint16_t v = static_cast<uint16_t>(pd[r].red | pd[g].green | pd[b].blue);
    // Pixel 0 is reserved for palette index 0, so a colour that comes out as 0 is raised to 1.
    return v ? v : 1;
}

COLOR_CACHE_ENTRY* getColorTable(int bitmapIndex, int mode, int tinted, const uint8_t* ownPalette)
{
    const PALDATA* pd = pDirectDraw ? pDirectDraw->palData : nullptr;
    if (mode != 2 || !ownPalette) {
        // initColorCache sets palIdx to -1, so the first request with a display fills the base
        // table; later ones reuse it while palIdx stays 0.
        if (baseColorTable.palIdx != 0 && pd) {
            for (int i = 0; i < 256; i++)
                baseColorTable.pixels[i] = pixelOf(pd, basePalette[i].red, basePalette[i].green, basePalette[i].blue);
            baseColorTable.pixels[0] = 0;
            baseColorTable.palIdx = 0;
            baseColorTable.palVersion = palFadeStep;
        }
        return &baseColorTable;
    }
    COLOR_CACHE_ENTRY* e = allocColorTable(bitmapIndex);
    if (!e)
        return nullptr;
    e->palIdx = tinted ? palReqNo : 0;
    e->palVersion = tinted ? palFadeStep : 0;
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = ownPalette + i * 3;   // blue, green, red
        if (!pd)
            e->pixels[i] = 1;
        else if (tinted)
            e->pixels[i] = pixelOf(pd, tintMap[2][c[2]], tintMap[1][c[1]], tintMap[0][c[0]]);
        else
            e->pixels[i] = pixelOf(pd, c[2], c[1], c[0]);
    }
    e->pixels[0] = 0;
    return e;
}
