// Graphic-info records and "RD" graphics of a damaged install: the input is
// edition 0's graphic-info file and graphic file. Every record's graphic is
// looked up, decoded, cut into pool pieces and drawn, palette slots are
// built from it, and the auto-map colours are made.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/frame.h"
#include "fuzz_files.h"
#include "graphics/colortable.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"

namespace {

plat::HeadlessBackend* host = nullptr;
constexpr size_t MAX_RECORDS_USED = 64;
// The tables keep their size; the loops over them (auto-map colours) run
// over this many entries only, which keeps an input fast.
constexpr int FUZZ_GRAPHICS = 1 << 14;

uint32_t rd32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void setUp()
{
    host = fz::startWorld();
    dm::DataSet set;   // the palettes, and edition 3
    fz::writeGraphicSet(set);
    if (!initSpriteTables() || initDirectDraw() != 0 || !initWorkSurfaces())
        std::abort();
    maxGraphics = FUZZ_GRAPHICS;
    initColorCache();
    if (!initPalette())
        std::abort();
    resetSpriteSurfaces();
    initSpritePalettes();
    limitSpriteLoad(0);
    drawFrameCount = 3;
}

// Clears what an input left in the per-graphic tables.
void clearEntry(int64_t index)
{
    if (index < 0 || index >= maxGraphics)
        return;
    pSpriteInfo[index] = SPRITE_INFO{};
    spriteSurface[index] = SPRITE_SURFACE{};
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!host)
        setUp();
    const char* const files[] = {dataFilePath[DATA_GRAPHIC_INFO][0], dataFilePath[DATA_GRAPHIC][0]};
    fz::Pieces p = fz::writePieces(data, size, files);
    decodedNo = -1;
    resetPiecePool();
    host->clearBoxes();

    size_t records = p.size[0] / sizeof(GRAPHIC_INFO);
    if (loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]) == 0) {
        for (size_t k = 0; k < records && k < MAX_RECORDS_USED; k++) {
            const uint8_t* r = p.data[0] + k * sizeof(GRAPHIC_INFO);
            int index = (int)rd32(r);
            int16_t a, b;
            uint8_t e, s;
            getGraphicOffset(index, &a, &b);
            getGraphicSize(index, &a, &b);
            getGraphicFootprint(index, &e, &s);
            getGraphicHit(index, &a);
            getGraphicKind(index, &a);
            int found = 0;
            getGraphicIndex(getGraphicNo(index), &found);
            uint8_t* px;
            int w, h, pal;
            readGraphic(index, &px, &w, &h, &pal);
            if (loadSpriteSurface(index)) {
                DRAW_ATTR attr = defaultDrawAttr();
                attr.palSlot = (int16_t)(r[28] % SPRITE_PAL_COUNT);
                attr.drawFlags = r[29];
                makeSpritePal(attr.palSlot);
                addDispBitmap((int8_t)r[12], (int8_t)r[16], 0, index, 0, &attr);
            }
        }
        sortDispList();
        clearBackBuffer();
        drawDispList();
        dispCount = 0;
        drawFrameCount++;
        makeAutoMapColor();
    }
    for (size_t k = 0; k < records; k++)
        clearEntry(rd32(p.data[0] + k * sizeof(GRAPHIC_INFO)));
    clearEntry((int64_t)records);   // edition 3's one record
    return 0;
}
