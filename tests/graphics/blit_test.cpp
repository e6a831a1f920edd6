/*
 * Checks the pixels that the drawing functions leave on the back buffer and on work surfaces.
 * Source pieces carry a value that encodes each pixel's position, so one comparison shows which
 * source pixel landed where after clipping, mirroring or scaling. A test starts a display mode
 * first, because surfaces are created and drawn under it, then clears, draws and reads back with
 * screen or at. The clear colour, the palette table and the rect limit are globals that persist
 * between draws, so tests set them just before use.
 */
#include <vector>

#include "display_fixture.h"
#include "platform/pixelrows.h"

namespace {

// Modes 1 and 2 draw opaque untinted pieces the same.
class BlitModes : public DisplayTest, public ::testing::WithParamInterface<int> { };

// Values run from 1 to 1 + 63 + 64 * 47 = 3072: each is unique within the 64 x 48 piece, and none
// is 0, the transparent key.
uint16_t piecePixel(int x, int y) { return static_cast<uint16_t>(1 + x + 64 * y); }

}   // namespace

TEST_P(BlitModes, ClipCases)
{
    startMode(GetParam());
    plat::Surface* p = numberedPiece();
    const BLT_RECT full{0, 0, 64, 48};
    const uint32_t white = 0xFFFFFFFF;

    // Left edge: the source is cut on the left, or on the right when mirrored.
    clearBackBuffer();
    // Ten columns fall off the screen, so source columns 10 to 63 land on screen columns 0 to 53.
    bltPiece(-10, 0, &full, p, 0, white);
    EXPECT_EQ(screen(0, 0), piecePixel(10, 0));
    EXPECT_EQ(screen(53, 47), piecePixel(63, 47));
    EXPECT_EQ(screen(54, 0), 0);
    EXPECT_EQ(screen(0, 48), 0);

    clearBackBuffer();
    // Mirrored, screen column s shows source column 63 - (s + 10). Column 0 shows 53 and column 53
    // shows 0, so the source loses its right side.
    bltPiece(-10, 0, &full, p, DRAW_MIRROR_X, white);
    EXPECT_EQ(screen(0, 5), piecePixel(53, 5));
    EXPECT_EQ(screen(53, 5), piecePixel(0, 5));
    EXPECT_EQ(screen(54, 5), 0);

    // Both mirrors at the bottom right corner.
    clearBackBuffer();
    // Only 40 x 20 pixels fit. The last one is 39 columns and 19 rows into the piece, which
    // mirrors to source (63 - 39, 47 - 19) = (24, 28).
    bltPiece(600, 460, &full, p, DRAW_MIRROR_X | DRAW_MIRROR_Y, white);
    EXPECT_EQ(screen(600, 460), piecePixel(63, 47));
    EXPECT_EQ(screen(639, 479), piecePixel(24, 28));

    clearBackBuffer();
    // Positions that only touch an edge count as outside: at x = -64 the exclusive right edge is
    // 0. Such a call returns 0 and draws nothing.
    EXPECT_EQ(bltPiece(640, 10, &full, p, 0, white), 0);
    EXPECT_EQ(bltPiece(-64, 10, &full, p, 0, white), 0);
    EXPECT_EQ(bltPiece(10, 480, &full, p, 0, white), 0);
    for (int x = 0; x < 640; x++)
        ASSERT_EQ(screen(x, 10), 0) << x;
    ::releaseSurface(p);
}

TEST_P(BlitModes, KeyedPixelsKeepTheBackground)
{
    startMode(GetParam());
    plat::Surface* p = numberedPiece();
    at(p, 3, 0) = 0;
    // A background other than 0 tells a skipped pixel from one drawn as black.
    clearColor = 0x4321;
    clearBackBuffer();
    clearColor = 0;
    BLT_RECT r{0, 0, 8, 1};
    bltPiece(100, 100, &r, p, 0, 0xFFFFFFFF);
    EXPECT_EQ(screen(102, 100), piecePixel(2, 0));
    EXPECT_EQ(screen(103, 100), 0x4321);
    EXPECT_EQ(screen(108, 100), 0x4321);
    // The rectangle is 8 wide, so the hole in column 3 mirrors to 200 + 7 - 3 = 204.
    bltPiece(200, 100, &r, p, DRAW_MIRROR_X, 0xFFFFFFFF);
    EXPECT_EQ(screen(204, 100), 0x4321);
    EXPECT_EQ(screen(205, 100), piecePixel(2, 0));

    // A write through the lock is seen by the next blits, mirrored or not.
    uint16_t* px;
    int pitch;
    ASSERT_EQ(plat::lockSurface(p, &px, &pitch), plat::SURF_OK);
    // The piece has been drawn in both directions by now, so anything remembered about its holes
    // would be out of date. Column 3 turns from hole to opaque and column 5 the other way.
    px[3] = 0x0F0F;
    px[5] = 0;
    plat::unlockSurface(p);
    bltPiece(100, 100, &r, p, 0, 0xFFFFFFFF);
    bltPiece(200, 100, &r, p, DRAW_MIRROR_X, 0xFFFFFFFF);
    EXPECT_EQ(screen(103, 100), 0x0F0F);
    EXPECT_EQ(screen(105, 100), piecePixel(5, 0));   // the key keeps what was there
    EXPECT_EQ(screen(204, 100), 0x0F0F);
    // The buffer was not cleared in between, so the new hole at 200 + 7 - 5 = 202 still shows the
    // earlier blit.
    EXPECT_EQ(screen(202, 100), piecePixel(5, 0));
    ::releaseSurface(p);
}

TEST_P(BlitModes, ScaledRectangleClosesTheGap)
{
    startMode(GetParam());
    plat::Surface* p = numberedPiece();
    BLT_RECT full{0, 0, 64, 48};
    clearBackBuffer();
    // Doubling gives 128 x 96, and one more pixel each way makes it 129 x 97. Column 3 then
    // samples 3 * 64 / 129 = 1.49, source column 1, while column 1 samples 0.496 and stays on
    // column 0.
    bltPieceScaled(100, 100, &full, 2.0f, 2.0f, p, 0, 0xFFFFFFFF);
    // Destination (100, 100, 229, 197).
    EXPECT_EQ(screen(100, 100), piecePixel(0, 0));
    EXPECT_EQ(screen(101, 101), piecePixel(0, 0));
    EXPECT_EQ(screen(103, 100), piecePixel(1, 0));
    EXPECT_NE(screen(228, 196), 0);
    EXPECT_EQ(screen(229, 150), 0);
    EXPECT_EQ(screen(150, 197), 0);
    EXPECT_EQ(screen(99, 150), 0);
    ::releaseSurface(p);
}

// Pieces with holes, mirrored, clipped, tinted, translucent and additive,
// drawn with the AVX-512 rects, the AVX2 rects and the run tables: the same
// pixels.
TEST_P(BlitModes, RectFormsDrawAsTheRuns)
{
    if (!plat::rows::haveAvx512() || !plat::rows::haveAvx2())
        GTEST_SKIP() << "no AVX-512BW";
    startMode(GetParam());
    plat::Surface* p = numberedPiece();
    // The formula scatters short holes over the piece, and the second condition adds a hole at the
    // left that widens downwards, up to 23 pixels in the last row.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++)
            if ((x * 7 + y * 3) % 11 < 3 || x < y / 2)
                at(p, x, y) = 0;
    auto drawAll = [&]() {
        clearColor = 0x2345;
        clearBackBuffer();
        clearColor = 0;
        const uint32_t colors[] = {0xFFFFFFFF, 0x80C0A0FF, 0xFF8040C0, 0x40FFFFFF};
        // The 64 draws vary the source rectangle and reach past all four screen edges, with x from
        // -50 to 669 and y from -40 to 499. The mask 11 keeps bits 0, 1 and 3 of i, which gives
        // eight flag combinations.
        for (int i = 0; i < 64; i++) {
            BLT_RECT r{i % 5, i % 3, 64 - i % 7, 48 - i % 4};
            int x = (i * 97) % 720 - 50, y = (i * 53) % 540 - 40;
            bltPiece(x, y, &r, p, i & 11, colors[i % 4]);
        }
        const BLT_RECT r0{0, 0, 64, 48};
        bltPieceScaled(300, 200, &r0, 1.5f, 0.75f, p, DRAW_MIRROR_X, 0x80FFFFFF);
        std::vector<uint16_t> out;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                out.push_back(screen(x, y));
        return out;
    };
    // The first pass runs before any limit is set, and each later pass takes away one more form.
    // The limit is global, so it is lifted again before the comparisons.
    std::vector<uint16_t> masked = drawAll();
    plat::rows::limitRectForms(plat::rows::RECTS_AVX2);
    std::vector<uint16_t> blended = drawAll();
    plat::rows::limitRectForms(plat::rows::RECTS_NONE);
    std::vector<uint16_t> runs = drawAll();
    plat::rows::limitRectForms(plat::rows::RECTS_ALL);
    EXPECT_TRUE(masked == runs);
    EXPECT_TRUE(blended == runs);
    ::releaseSurface(p);
}

INSTANTIATE_TEST_SUITE_P(Blit, BlitModes, ::testing::Values(1, 2));

TEST_F(DisplayTest, AdditiveAndTranslucentByMode)
{
    const uint16_t bg = rgb(20, 40, 30), src = rgb(20, 40, 10);
    // Makes a fresh piece for each call, so it belongs to the mode currently running, and returns
    // a pixel inside the 4 x 4 area drawn at (10, 10).
    auto drawOne = [&](int flags, uint32_t color) {
        plat::Surface* p = createSurface(64, 48, 0, DDSCAPS_SYSTEMMEMORY);
        plat::fillRect(p, nullptr, src);
        clearColor = bg;
        clearBackBuffer();
        clearColor = 0;
        BLT_RECT r{0, 0, 4, 4};
        bltPiece(10, 10, &r, p, flags, color);
        ::releaseSurface(p);
        return screen(11, 11);
    };

    startMode(1);
    EXPECT_EQ(drawOne(DRAW_ADDITIVE, 0xFFFFFFFF), bg);   // not drawn
    EXPECT_EQ(drawOne(0, 0x80FFFFFF), src);              // opaque
    releaseDirectDraw();

    startMode(2);
    // The sums 40, 80 and 40 exceed the channel limits and stop at 31, 63 and 31 instead of
    // wrapping into the next channel.
    EXPECT_EQ(drawOne(DRAW_ADDITIVE, 0xFFFFFFFF), rgb(31, 63, 31));
    uint16_t half = drawOne(0, 0x80FFFFFF);
    // Alpha 0x80 is about one half, so blue becomes (10 + 30) / 2 = 20 while red and green are
    // equal on both sides. A difference of 1 is allowed for rounding.
    EXPECT_NEAR(half >> 11, 20, 1);
    EXPECT_NEAR((half >> 5) & 63, 40, 1);
    EXPECT_NEAR(half & 31, 20, 1);
    // A tint of 0x80 per channel at full alpha halves the source, and the background plays no
    // part.
    uint16_t tinted = drawOne(0, 0xFF808080);
    EXPECT_EQ(tinted, rgb(10, 20, 5));
}

TEST_F(DisplayTest, PlainClippedBlit)
{
    startMode(1);
    plat::Surface* p = numberedPiece();
    BLT_RECT r{0, 0, 64, 48};
    clearBackBuffer();
    // The caller's rectangle is changed to the part drawn: 5 columns go at the left, and 480 - 470
    // = 10 rows remain.
    EXPECT_EQ(bltFastClip(-5, 470, &r, p), 0);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(screen(0, 470), piecePixel(5, 0));
    EXPECT_EQ(screen(0, 479), piecePixel(5, 9));
    ::releaseSurface(p);
}

TEST_F(DisplayTest, MinimapOfThreeByTwoCells)
{
    startMode(1);
    // Palette entry i becomes 0x100 + i, so a surface pixel names the cell index it came from.
    for (int i = 0; i < 256; i++)
        paletteTable16[i] = static_cast<uint16_t>(0x100 + i);
    // Cells row after row: (0,0) 10, (1,0) 11, (2,0) 12, (0,1) 13 ...
    const uint8_t cells[6] = {10, 11, 12, 13, 14, 0};
    // The filler shows how far drawIndexedMap clears and writes.
    plat::fillRect(pAutoMapSurface, nullptr, 0x7777);
    clearBackBuffer();
    drawIndexedMap(0, 0, cells, 3, 2, 0);
    plat::Surface* s = pAutoMapSurface;
    // The cleared area is 12 x 7; outside it the surface is untouched.
    EXPECT_EQ(at(s, 12, 0), 0x7777);
    EXPECT_EQ(at(s, 0, 7), 0x7777);
    EXPECT_EQ(at(s, 11, 6), 0);
    // Cell (0, 0) at (1, 4) with its neighbours and the pixel above.
    EXPECT_EQ(at(s, 1, 4), 0x100 + 10);
    EXPECT_EQ(at(s, 0, 4), 0x100 + 10);
    EXPECT_EQ(at(s, 1, 3), 0x100 + 10);
    // One cell along a row moves 2 right and 1 up, one row on moves 2 right and 1 down. Cell (cx,
    // cy) is at x = 1 + 2 * (cx + cy), y = 4 - cx + cy, so (2, 0) is at (5, 2).
    EXPECT_EQ(at(s, 5, 2), 0x100 + 12);
    EXPECT_EQ(at(s, 3, 5), 0x100 + 13);
    EXPECT_EQ(at(s, 5, 4), 0x100 + 14);
    // Index 0 is drawn as pixel 1, never transparent (cell (2, 1) at (7, 3)).
    EXPECT_EQ(at(s, 7, 3), 1);
    // On the back buffer at (17, 117 - 3).
    EXPECT_EQ(screen(17 + 1, 114 + 4), 0x100 + 10);
    EXPECT_EQ(screen(17, 114), 0);
}

TEST_F(DisplayTest, ColourTablesLiveWhileDrawn)
{
    startMode(1);
    initColorCache();
    std::vector<int> evicted;
    // The callback captures nothing, so it reaches the local vector through a static pointer.
    static std::vector<int>* sink;
    sink = &evicted;
    colorTableEvicted = [](int bmp) { sink->push_back(bmp); };
    uint8_t pal[768] = {};
    // An entry takes 3 bytes, with red in the third, so entry 5 has its red at byte 17.
    pal[3 * 5 + 2] = 255;   // entry 5 red
    COLOR_CACHE_ENTRY* a = getColorTable(100, 2, 0, pal);
    COLOR_CACHE_ENTRY* b = getColorTable(200, 2, 0, pal);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->pixels[5], 0xF800);
    EXPECT_EQ(a->pixels[0], 0);
    EXPECT_EQ(a->pixels[1], 1);   // black is stored as 1
    // Frame end: both were drawn. Next frame only 200 is drawn.
    ageColorCache();
    // Resetting the age stands in for drawing 200 in this frame. Table 100 is not reset, so the
    // second ageing frees it, sets its key to -1 and reports it to the callback.
    b->age = 0;
    ageColorCache();
    EXPECT_EQ(a->key, -1);
    EXPECT_EQ(b->key, 200);
    EXPECT_EQ(evicted, std::vector<int>{100});
    // The base table is built once.
    COLOR_CACHE_ENTRY* base = getColorTable(300, 0, 0, nullptr);
    EXPECT_EQ(base, &baseColorTable);
    EXPECT_EQ(base->palIdx, 0);
    // The sink points at a vector that dies with this test, so the callback must not outlive it.
    colorTableEvicted = nullptr;
}

TEST_F(DisplayTest, PieceConversionStaysInsideTheImage)
{
    startMode(1);
    plat::Surface* p = createSurface(64, 48, 0, DDSCAPS_SYSTEMMEMORY);
    plat::fillRect(p, nullptr, 0x5555);
    // The image is 10 x 4 and the copy starts at column 2, row 3, going up one image row per
    // surface row. Only 8 columns and 4 rows exist from there, so surface column 8 and row 4 keep
    // the filler although 64 x 48 was asked for.
    std::vector<uint8_t> image(10 * 4, 7);
    image[3 * 10 + 2] = 9;   // image row 3, column 2
    paletteTable16[7] = 0x0707;
    paletteTable16[9] = 0x0909;
    // Row 3 first; rows below 0 and columns past 10 are not read.
    copyPieceToSurface(p, image.data(), 10, 4, 2, 3, 64, 48, nullptr);
    EXPECT_EQ(at(p, 0, 0), 0x0909);
    EXPECT_EQ(at(p, 1, 0), 0x0707);
    EXPECT_EQ(at(p, 7, 3), 0x0707);
    EXPECT_EQ(at(p, 8, 0), 0x5555);
    EXPECT_EQ(at(p, 0, 4), 0x5555);
    ::releaseSurface(p);
}
