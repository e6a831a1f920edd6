/*
 * Tests how sprite graphics become 16-bit surface pieces and how those pieces are shared. Loading
 * a graphic chains pieces from piecePool to its spriteSurface entry, and drawing converts their
 * pixels through a palette. Each piece records the frame it was last used in and the palette
 * version it was converted with, which decide when it may be taken over or must be converted
 * again. The tests set the global frame, fade and cursor counters directly to reach the cases they
 * need, after the fixture has loaded the data and started the display.
 */
#include <cstring>

#include "gfx_fixture.h"

namespace {

class SurfTest : public GfxTest {
protected:
    // A 100x50 graphic (pixel value 40, the first column 41), a 64x48 one, a
    // 256x144 one with its own palette, and the palette graphic of slot 1.
    void SetUp() override
    {
        GfxTest::SetUp();
        dm::DataSet set;
        dm::GraphicDef g = graphic(5000, 100, 50, 40);
        // The different first column tells pieces at the graphic's left edge from those starting
        // at x 64.
        for (int y = 0; y < 50; y++)
            g.pic.at(0, y) = 41;
        set.ed[0].addGraphic(g);
        set.ed[0].addGraphic(graphic(5001, 64, 48, 42));
        dm::GraphicDef own = graphic(5002, 256, 144, 43);
        own.ownPalette = true;
        set.ed[0].addGraphic(own);
        dm::GraphicDef pal = graphic(110300, 2, 2, 1);
        pal.ownPalette = true;
        set.ed[3].addGraphic(pal);
        // A failed load leaves SetUp here, before the display starts, and the test body is not
        // run.
        ASSERT_EQ(load(set), 0);
        startDisplay();
    }
    static DISP_ENTRY entryFor(int bmp)
    {
        DISP_ENTRY e{};
        e.bmpNo = bmp;
        e.attr = defaultDrawAttr();
        return e;
    }
    // Counts the graphic's pieces converted with the given palette version; pieces still holding
    // another version are left out.
    static int converted(int bmp, int version)
    {
        int n = 0;
        for (SURFACE_PIECE* p = spriteSurface[bmp].firstPiece; p; p = p->next)
            n += p->palVersion == version;
        return n;
    }
};

}   // namespace

// Pieces hold at most 64x48 pixels, so 100x50 splits into columns of 64 and 36 and rows of 48 and
// 2, chained left to right, then down.
TEST_F(SurfTest, GraphicCutIntoPieces)
{
    int bmp = indexOf(5000);
    ASSERT_EQ(loadSpriteSurface(bmp), 1);
    EXPECT_EQ(spriteSurface[bmp].width, 100);
    EXPECT_EQ(spriteSurface[bmp].height, 50);
    const int want[4][2] = {{0, 0}, {64, 0}, {0, 48}, {64, 48}};
    int k = 0;
    DISP_ENTRY e = entryFor(bmp);
    for (SURFACE_PIECE* p = spriteSurface[bmp].firstPiece; p; p = p->next, k++) {
        ASSERT_LT(k, 4);
        EXPECT_EQ(p->pieceX, want[k][0]);
        EXPECT_EQ(p->pieceY, want[k][1]);
        // Filling the memory with a nonzero pattern first makes the later zero checks prove that
        // the unused part was cleared.
        std::memset(p->surface->mem.data(), 0xAB, p->surface->mem.size() * 2);
        ASSERT_EQ(drawSpritePieces(&e, p), 1);
        int cols = p->pieceX ? 36 : 64, rows = p->pieceY ? 2 : 48;
        const uint8_t* base = reinterpret_cast<const uint8_t*>(p->surface->pixels);
        // The pitch counts bytes, so the offset is added to a byte pointer and x is doubled.
        auto px = [&](int x, int y) {
            return *reinterpret_cast<const uint16_t*>(base + y * p->surface->pitch + x * 2);
        };
        EXPECT_EQ(px(cols - 1, rows - 1), paletteTable16[40]);
        EXPECT_EQ(px(0, 0), p->pieceX ? paletteTable16[40] : paletteTable16[41]);
        if (cols < 64) {
            EXPECT_EQ(px(cols, 0), 0);
        }
        if (rows < 48) {
            EXPECT_EQ(px(0, rows), 0);
        }
    }
    // The check inside the loop catches extra pieces; this one catches missing ones.
    EXPECT_EQ(k, 4);

    // Exactly 64x48: one piece, not cleared before conversion.
    int one = indexOf(5001);
    ASSERT_EQ(loadSpriteSurface(one), 1);
    SURFACE_PIECE* p = spriteSurface[one].firstPiece;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->next, nullptr);
}

// A piece last used in frame 10 is still held in frame 12 and can be taken in frame 13. Loading
// returns 1 even when no piece was available, so the chain itself has to be checked.
TEST_F(SurfTest, PiecesReusedFromThirdFrameOn)
{
    int a = indexOf(5000), b = indexOf(5001);
    drawFrameCount = 10;
    ASSERT_EQ(loadSpriteSurface(a), 1);
    // Every piece was drawn in frame 10.
    for (auto& p : piecePool)
        p.lastUsed = 10;
    drawFrameCount = 12;
    ASSERT_EQ(loadSpriteSurface(b), 1);
    EXPECT_EQ(spriteSurface[b].firstPiece, nullptr);   // the ring is exhausted
    EXPECT_NE(spriteSurface[a].firstPiece, nullptr);
    // At frame 13 only a's second piece is free (the others were drawn in
    // frame 13): taking it drops a's whole chain.
    drawFrameCount = 13;
    for (SURFACE_PIECE* p = spriteSurface[a].firstPiece; p; p = p->next)
        p->lastUsed = 13;
    spriteSurface[a].firstPiece->next->lastUsed = 10;
    // The cursor is an index into piecePool; placing it on this piece makes the search meet it
    // first.
    pieceCursor = (int)(spriteSurface[a].firstPiece->next - piecePool);
    ASSERT_EQ(loadSpriteSurface(b), 1);
    ASSERT_NE(spriteSurface[b].firstPiece, nullptr);
    EXPECT_EQ(spriteSurface[a].firstPiece, nullptr);
    // Pieces of the dropped chain that were not taken must lose their owner too.
    int owned = 0;
    for (auto& p : piecePool)
        owned += p.ownerNo == a;
    EXPECT_EQ(owned, 0);
}

// The 256x144 graphic makes 4 x 3 = 12 pieces. Unlimited, one frame converts them all; with the
// limit on, a new fade step gets 10 in the first frame and the remaining 2 in the next.
TEST_F(SurfTest, ConversionLimitDuringFade)
{
    int bmp = indexOf(5002);
    dispCount = 0;
    addDispSprite(0, 0, 10, 5002, 0, nullptr);
    drawFrame();
    EXPECT_EQ(converted(bmp, palFadeStep), 12);
    EXPECT_EQ(spriteSurface[bmp].ownPalette, 1);

    limitSpriteLoad(1);
    // Stepping the fade makes every converted piece out of date, so converted() counts from zero
    // again.
    palFadeStep += 1;
    addDispSprite(0, 0, 10, 5002, 0, nullptr);
    drawFrame();
    EXPECT_EQ(converted(bmp, palFadeStep), 10);
    addDispSprite(0, 0, 10, 5002, 0, nullptr);
    drawFrame();
    EXPECT_EQ(converted(bmp, palFadeStep), 12);

    // The base-palette bit keeps its key through palette changes.
    DRAW_ATTR attr = defaultDrawAttr();
    attr.drawFlags = DRAW_BASE_PALETTE;
    limitSpriteLoad(0);
    int plain = indexOf(5000);
    addDispSprite(0, 0, 10, 5000, 0, &attr);
    drawFrame();
    // Without the base-palette flag this step would call for a new version; with it, index and
    // version both stay 0.
    palFadeStep += 5;
    addDispSprite(0, 0, 10, 5000, 0, &attr);
    drawFrame();
    for (SURFACE_PIECE* p = spriteSurface[plain].firstPiece; p; p = p->next) {
        EXPECT_EQ(p->palIdx, 0);
        EXPECT_EQ(p->palVersion, 0);
    }
}

TEST_F(SurfTest, SpritePalettesKeepTheDecodeConsistent)
{
    DISP_ENTRY e = entryFor(indexOf(5000));
    // Slot 2000 is refused: the call returns 2 and puts the entry back on slot 0.
    e.attr.palSlot = 2000;
    EXPECT_EQ(checkSpritePal(&e), 2);
    EXPECT_EQ(e.attr.palSlot, 0);

    e.attr.palSlot = 1;
    EXPECT_EQ(checkSpritePal(&e), 1);
    // Repeating the call with nothing changed returns 0. The decode state must now describe the
    // palette graphic, 2 pixels wide with 256 x 3 = 768 palette bytes.
    EXPECT_EQ(checkSpritePal(&e), 0);
    EXPECT_EQ(decodedNo, indexOf(110300));
    EXPECT_EQ(decodedWidth, 2);
    EXPECT_EQ(decodedPalSize, 768);
    // The maker's own palette: entry i is (blue i, green 255 - i, red ...).
    EXPECT_EQ(spritePalIndex[1]->rgbPalette[3 * 5], 5);
    EXPECT_EQ(spritePalIndex[1]->plainTable.pixels[0], 0);
    EXPECT_NE(spritePalIndex[1]->plainTable.pixels[5], 0);

    // A slot whose palette graphic is missing: all black, nothing left decoded.
    ASSERT_EQ(makeSpritePal(2), spritePalIndex[2]);
    EXPECT_EQ(decodedNo == -1 || decodedPalSize == 0, true);
    // Black is stored as 1, not 0, because keyed drawing skips zero pixels.
    EXPECT_EQ(spritePalIndex[2]->plainTable.pixels[7], 1);
    EXPECT_EQ(makeSpritePal(1462), nullptr);
}
