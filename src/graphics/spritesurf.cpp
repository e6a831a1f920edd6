/*
 * Keeps graphics ready for drawing as chains of 64x48 surfaces taken from one shared pool.
 * loadSpriteSurface decodes a graphic and cutSpritePieces gives it a chain, taking pieces that
 * have not been drawn lately from other graphics; drawSpritePieces fills a piece later, when its
 * palette state no longer matches. checkSpritePal brings a palette slot up to date through
 * makeSpritePal before its tables are used. One decoded graphic is held at a time, named by
 * decodedNo. allocSpriteSurfaces and initWorkSurfaces have to succeed before graphics can be cut.
 */
#include "graphics/spritesurf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/frame.h"
#include "core/log.h"
#include "core/text.h"
#include "graphics/blit.h"
#include "graphics/colortable.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/palette.h"
#include "graphics/primitives.h"
#include "graphics/sprmgr.h"
#include "graphics/state.h"
#include "platform/platform.h"

namespace {

void errorBox(const char* text)
{
    plat::messageBox(text, plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK,
                     plat::MB_OK_ONLY | plat::MB_ICON_STOP);
}

// Installed as colorTableEvicted; the graphic loses its pointer, so its next conversion asks
// getColorTable again.
void forgetColorTable(int bmp)
{
    if (spriteSurface && bmp >= 0 && bmp < maxGraphics)
        spriteSurface[bmp].colorTable = nullptr;
}

// The palette graphic of each slot, by runs of slots and numbers.
void fillSpritePalNo()
{
    // First slot, last slot, first graphic number: slot 100 lies in the run from 91 and gets
    // 110400 + 9 = 110409. The runs cover 1 to 1461 without a gap, and the last must stay below
    // SPRITE_PAL_COUNT.
    static const int runs[][3] = {
        {1, 74, 110300},      {75, 90, 110380},     {91, 105, 110400},    {106, 154, 110420},   {155, 156, 110500},
        {157, 192, 110600},   {193, 228, 110650},   {229, 244, 110700},   {245, 261, 110750},   {262, 1261, 113000},
        {1262, 1273, 110401}, {1274, 1274, 110414}, {1275, 1275, 110504}, {1276, 1279, 110376}, {1280, 1288, 110469},
        {1289, 1354, 110520}, {1355, 1389, 114165}, {1390, 1392, 110767}, {1393, 1396, 110505}, {1397, 1400, 110396},
        {1401, 1406, 110509}, {1407, 1420, 110586}, {1421, 1450, 110770}, {1451, 1461, 114200},
    };
    spritePalNo[0] = 0;
    for (const auto& r : runs)
        for (int s = r[0]; s <= r[1]; s++)
            spritePalNo[s] = r[2] + (s - r[0]);
}

// Pixel 0 is left to entry 0 of the tables, so a colour that packs to 0 is stored as 1.
uint16_t palPixel(int r, int g, int b)
{
    uint16_t v = makePixel(r, g, b);
    return v ? v : 1;
}

int decodeInto(int n)
{
    uint8_t* px = nullptr;
    int w = 0, h = 0, pal = 0;
    if (!readGraphic(n, &px, &w, &h, &pal)) {
        // A failed read may have spoiled the shared buffer, so the old graphic is forgotten too.
        decodedNo = -1;
        decodedPixels = nullptr;
        decodedWidth = decodedHeight = decodedPalSize = 0;
        return 0;
    }
    decodedNo = n;
    decodedPixels = px;
    decodedWidth = w;
    decodedHeight = h;
    decodedPalSize = pal;
    return 1;
}

void dropChain(int owner)
{
    if (!spriteSurface || owner < 0 || owner >= maxGraphics)
        return;
    for (SURFACE_PIECE* p = spriteSurface[owner].firstPiece; p;) {
        // next is read before the piece is cleared. The surface stays with the pool, and lastUsed
        // stays too, so a freed piece is still not taken until it is old enough.
        SURFACE_PIECE* next = p->next;
        p->ownerNo = -1;
        p->next = nullptr;
        p = next;
    }
    spriteSurface[owner].firstPiece = nullptr;
}

}   // namespace

int allocSpriteSurfaces()
{
    freeSpriteSurfaces();
    spriteSurface = static_cast<SPRITE_SURFACE*>(std::calloc(MAX_GRAPHICS, sizeof(SPRITE_SURFACE)));
    colorTableEvicted = forgetColorTable;
    return spriteSurface ? 1 : 0;
}

void freeSpriteSurfaces()
{
    std::free(spriteSurface);
    spriteSurface = nullptr;
    decodedNo = -1;
    decodedPixels = nullptr;
    for (auto& p : piecePool) {
        p.ownerNo = -1;
        p.next = nullptr;
    }
}

void limitSpriteLoad(int on) { spriteLoadLimit = on; }

// The pool's surfaces go with the display.
static void releasePieces()
{
    for (auto& p : piecePool) {
        if (p.surface)
            ::releaseSurface(p.surface);
        p.surface = nullptr;
        p.ownerNo = -1;
        p.next = nullptr;
    }
    // With pieceCount 0 cutSpritePieces does nothing. The chains are dropped as well, since the
    // graphics would otherwise still point at pieces without surfaces.
    pieceCount = videoPieceCount = systemPieceCount = 0;
    if (spriteSurface)
        resetSpriteSurfaces();
}

int initWorkSurfaces()
{
    releasePoolSurfaces = releasePieces;
    releasePieces();
    if (!createDisplayWorkSurfaces()) {
        // 오토 맵 작업용 표면의 작성에 실패했습니다. / 배틀 표면의 작성에 실패했습니다.
        errorBox(pAutoMapSurface ? "\xb9\xe8\xc6\xb2 \xc7\xa5\xb8\xe9\xc0\xc7 \xc0\xdb\xbc\xba\xbf\xa1 "
                                   "\xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. "
                                 : "\xbf\xc0\xc5\xe4 \xb8\xca \xc0\xdb\xbe\xf7\xbf\xeb \xc7\xa5\xb8\xe9\xc0\xc7 "
                                   "\xc0\xdb\xbc\xba\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ");
        return 0;
    }
    // Video memory is used until the first failure; that piece and the rest then go to system
    // memory. pieceCount is set after the loop, so a failure here leaves it at 0.
    bool video = true;
    for (auto& p : piecePool) {
        if (video) {
            p.surface = createSurface((int16_t)pieceWidth, (int16_t)pieceHeight, 0, DDSCAPS_VIDEOMEMORY);
            if (p.surface) {
                videoPieceCount++;
                continue;
            }
            video = false;
        }
        p.surface = createSurface((int16_t)pieceWidth, (int16_t)pieceHeight, 0, DDSCAPS_SYSTEMMEMORY);
        if (!p.surface) {
            // SYSRAM 표면의 작성에 실패했습니다.
            errorBox(
                "SYSRAM \xc7\xa5\xb8\xe9\xc0\xc7 \xc0\xdb\xbc\xba\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ");
            return 0;
        }
        systemPieceCount++;
    }
    pieceCount = PIECE_POOL_SIZE;
    resetPiecePool();
    resetSpriteSurfaces();
    return 1;
}

// Does not touch the chains in spriteSurface, which would keep pointing at freed pieces, so
// resetSpriteSurfaces belongs with it.
void resetPiecePool()
{
    pieceCursor = 0;
    for (auto& p : piecePool) {
        p.ownerNo = -1;
        p.lastUsed = 0;
        p.next = nullptr;
    }
}

void resetSpriteSurfaces()
{
    if (!spriteSurface)
        return;
    // Only entries in use are written, so that untouched pages stay unmapped.
    for (int i = 0; i < MAX_GRAPHICS; i++) {
        SPRITE_SURFACE& s = spriteSurface[i];
        if (s.firstPiece || s.colorTable) {
            s.firstPiece = nullptr;
            s.colorTable = nullptr;
        }
    }
}

// Returns 1 at once when a chain exists. Otherwise it decodes and cuts; the surfaces get their
// pixels later in drawSpritePieces. After a 1 the chain can still be short or empty if the pool
// had too few old pieces.
int loadSpriteSurface(int n)
{
    if (!spriteSurface || n < 0 || n >= maxGraphics)
        return 0;
    if (spriteSurface[n].firstPiece)
        return 1;
    if (!decodeInto(n))
        return 0;
    // Sizes are kept as 16 bits.
    if (decodedWidth > 0x7FFF || decodedHeight > 0x7FFF)
        return 0;
    spriteSurface[n].width = (int16_t)decodedWidth;
    spriteSurface[n].height = (int16_t)decodedHeight;
    cutSpritePieces(n);
    return 1;
}

void cutSpritePieces(int n)
{
    if (!spriteSurface || n < 0 || n >= maxGraphics || pieceCount <= 0)
        return;
    SPRITE_SURFACE& s = spriteSurface[n];
    int w = s.width, h = s.height;
    if (w <= 0 || h <= 0)
        return;
    // Rounded up both ways: 100x50 needs 2 columns and 2 rows, 4 pieces.
    int needed = ((w + PIECE_W - 1) / PIECE_W) * ((h + PIECE_H - 1) / PIECE_H);
    // Dropped first, or the search could meet an old piece of n and drop the chain being built.
    if (s.firstPiece)
        dropChain(n);
    int start = pieceCursor;
    int px = 0, py = 0, got = 0;
    SURFACE_PIECE* last = nullptr;
    uint32_t now = (uint32_t)drawFrameCount;
    for (;;) {
        SURFACE_PIECE& p = piecePool[pieceCursor];
        // Pieces drawn in the last frames are left alone: at frame 100 lastUsed must be below 98.
        if (p.lastUsed < now - 2) {
            // The other graphic loses its whole chain, not just this piece, so it is cut anew when
            // loaded again and is not left with a hole.
            if (p.ownerNo != -1)
                dropChain(p.ownerNo);
            if (last)
                last->next = &p;
            else
                s.firstPiece = &p;
            last = &p;
            p.next = nullptr;
            // Marks the piece as unconverted, which also exempts it from the conversion limit in
            // drawSpritePieces.
            p.palIdx = -1;
            p.palVersion = -1;
            p.palSlot = 0;
            p.ownerNo = n;
            p.pieceX = (int16_t)px;
            p.pieceY = (int16_t)py;
            if (++got == needed) {
                pieceCursor = (pieceCursor + 1) % PIECE_POOL_SIZE;
                return;
            }
            // Goes row by row: at width 100 px is 0, then 64, and 64 >= 36 starts the next row at
            // py 48.
            if (px >= w - PIECE_W) {
                px = 0;
                py += PIECE_H;
            } else {
                px += PIECE_W;
            }
        }
        pieceCursor = (pieceCursor + 1) % PIECE_POOL_SIZE;
        // A full turn found too few old pieces; what was collected stays as the chain.
        if (pieceCursor == start) {
            logError("\xc7\xa5\xb8\xe9 \xba\xce\xc1\xb7\xc7\xd5\xb4\xcf\xb4\xd9. %d", pieceCursor);
            return;
        }
    }
}

// Returns 1 when the piece can be shown and 0 when it could not be filled. The palette number,
// fade step and slot say what the piece holds; if they match, nothing is converted.
int drawSpritePieces(DISP_ENTRY* e, SURFACE_PIECE* p)
{
    int n = e->bmpNo;
    if (!spriteSurface || n < 0 || n >= maxGraphics)
        return 0;
    SPRITE_SURFACE& s = spriteSurface[n];
    bool base = (e->attr.drawFlags & DRAW_BASE_PALETTE) != 0;
    int keyIdx = base ? 0 : palReqNo, keyVer = base ? 0 : palFadeStep;
    if (p->palIdx == keyIdx && p->palVersion == keyVer && p->palSlot == e->attr.palSlot)
        return 1;
    // With the limit on, a graphic with its own palette keeps its old colours once 10 conversions
    // are counted. A piece not filled yet has palIdx -1 and is converted regardless, as it may
    // hold another graphic's pixels.
    if (spriteLoadLimit && s.ownPalette == 1 && p->palIdx >= 0) {
        if (convertCount >= 10)
            return 1;
        convertCount++;
    }
    if (decodedNo != n && !decodeInto(n))
        return 0;
    // The decoded graphic must still be the size the pieces were cut for.
    if (decodedWidth != s.width || decodedHeight != s.height)
        return 0;

    int w = s.width - p->pieceX < PIECE_W ? s.width - p->pieceX : PIECE_W;
    int h = s.height - p->pieceY < PIECE_H ? s.height - p->pieceY : PIECE_H;
    if (w <= 0 || h <= 0)
        return 0;
    // An edge piece is filled in part, 36 by 2 for the last one of 100x50, and the rest may hold
    // pixels of an earlier owner.
    if (w < PIECE_W || h < PIECE_H)
        clearSurface(p->surface);

    const COLOR_CACHE_ENTRY* table = nullptr;
    int slot = e->attr.palSlot;
    // The slot's tables are taken as they are; checkSpritePal must have refreshed them.
    if (slot > 0 && slot < SPRITE_PAL_COUNT && spritePalIndex[slot]) {
        table = base ? &spritePalIndex[slot]->plainTable : &spritePalIndex[slot]->tintedTable;
    } else {
        slot = 0;
        // A table made for another palette state is given up; key -1 keeps it from passing as n's.
        if (s.colorTable && (s.colorTable->palIdx != keyIdx || s.colorTable->palVersion != keyVer)) {
            if (s.colorTable->key == n)
                s.colorTable->key = -1;
            s.colorTable = nullptr;
        }
        if (!s.colorTable) {
            if (decodedPalSize > 0)
                s.colorTable = getColorTable(n, 2, base ? 0 : 1, decodedPixels + decodedWidth * decodedHeight);
            else if (base)
                s.colorTable = getColorTable(n, 0, 0, nullptr);
        }
        table = s.colorTable;
    }
    // The source row counts from the other end: at height 50, pieceY 0 gives row 49 and 48 gives
    // row 1.
    copyPieceToSurface(p->surface, decodedPixels, decodedWidth, decodedHeight, p->pieceX, s.height - p->pieceY - 1, w,
                       h, table);
    if (!slot)
        s.ownPalette = decodedPalSize > 0 ? 1 : 0;
    // Noted last, so that a failed attempt is tried again at the next drawing.
    p->palIdx = (int16_t)keyIdx;
    p->palVersion = (int16_t)keyVer;
    p->palSlot = e->attr.palSlot;
    return 1;
}

SPRITE_PAL* makeSpritePal(int slot)
{
    if (slot < 0 || slot >= SPRITE_PAL_COUNT || !spritePalIndex[slot])
        return nullptr;
    SPRITE_PAL* sp = spritePalIndex[slot];
    int bmp = 0;
    getGraphicIndex(spritePalNo[slot], &bmp);
    std::memset(sp->rgbPalette, 0, sizeof sp->rgbPalette);
    // This replaces the graphic in the decode buffer; decodedNo follows, so drawSpritePieces
    // notices and decodes its own again. Without a palette the zeros stay.
    if (decodeInto(bmp) && decodedPalSize > 0) {
        int size = decodedPalSize < 768 ? decodedPalSize : 768;
        std::memcpy(sp->rgbPalette, decodedPixels + decodedWidth * decodedHeight, (size_t)size);
    }
    std::memset(sp->plainTable.raw, 0, sizeof sp->plainTable.raw);
    std::memset(sp->tintedTable.raw, 0, sizeof sp->tintedTable.raw);
    for (int i = 1; i < 256; i++) {
        const uint8_t* c = &sp->rgbPalette[i * 3];   // blue, green, red
        sp->plainTable.pixels[i] = palPixel(c[2], c[1], c[0]);
        sp->tintedTable.pixels[i] = palPixel(tintMap[2][c[2]], tintMap[1][c[1]], tintMap[0][c[0]]);
    }
    sp->plainTable.palIdx = sp->tintedTable.palIdx = palReqNo;
    sp->plainTable.palVersion = sp->tintedTable.palVersion = palFadeStep;
    sp->palIdx = (int16_t)palReqNo;
    sp->palVersion = (int16_t)palFadeStep;
    return sp;
}

// 0 means up to date, 1 rebuilt, and 2 no usable slot. In the last case the entry's slot is set to
// 0, so drawSpritePieces falls back to the graphic's own table.
int checkSpritePal(DISP_ENTRY* e)
{
    int s = e->attr.palSlot;
    if (s <= 0 || s >= SPRITE_PAL_COUNT || !spritePalIndex[s]) {
        e->attr.palSlot = 0;
        return 2;
    }
    if (spritePalIndex[s]->palIdx == palReqNo && spritePalIndex[s]->palVersion == palFadeStep)
        return 0;
    makeSpritePal(s);
    return 1;
}

int initSpritePalettes()
{
    releaseSpritePalettes();
    fillSpritePalNo();
    spritePalBlock = static_cast<SPRITE_PAL*>(std::calloc(SPRITE_PAL_COUNT, sizeof(SPRITE_PAL)));
    if (!spritePalBlock)
        return 0;
    for (int i = 0; i < SPRITE_PAL_COUNT; i++) {
        spritePalIndex[i] = &spritePalBlock[i];
        // Never built: the first check builds it.
        spritePalBlock[i].palIdx = -1;
        spritePalBlock[i].palVersion = -1;
    }
    return SPRITE_PAL_COUNT;
}

void releaseSpritePalettes()
{
    std::free(spritePalBlock);
    spritePalBlock = nullptr;
    for (auto& p : spritePalIndex)
        p = nullptr;
}

void copyBackBufferToBattleSurface() { copyBackBufferToWorkSurface(); }
