#include "gfx_fixture.h"

// The demo set as the client reads it: every graphic decodes, every
// animation loads, and the pictures of the built scenes exist.
TEST_F(GfxTest, DemoSetReadsWhole)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    int records = graphicFileBase[6] + set.ed[6].records;
    uint8_t* px;
    int w, h;
    for (int i = 0; i < records; i++)
        ASSERT_EQ(readGraphic(i, &px, &w, &h, nullptr), 1) << i;
    for (int r = 0; r < animeIndexCount; r++)
        ASSERT_EQ(loadAnimation(r), 1) << r;
    // The characters, the effects and the figures of the character screens.
    for (int base : {100000, 105000, 106000})
        for (int offset : dm::demo::LOOK_ANIM_OFFSETS)
            for (int colour = 0; colour < 4; colour++)
                EXPECT_GE(findAnime(base + offset + 6 * colour - ANIME_FIRST), 0) << base + offset + 6 * colour;
    EXPECT_GE(findAnime(dm::demo::DEFAULT_FIGURE_ANIM - ANIME_FIRST), 0);
    for (int n : {22025, 22027, 22028, 22029, 22211, 238558, 238564, 245158, 245159, 246687, 245151, 22311, 22212,
                  22002, 245310, 245318, dm::demo::FLOOR_FIRST, dm::demo::PAL_GRAPHIC})
        EXPECT_GE(indexOf(n), 1) << n;
    EXPECT_EQ(indexOf(12345), 0);
    int16_t sw, sh;
    ASSERT_EQ(getGraphicSize(indexOf(22025), &sw, &sh), 1);
    EXPECT_EQ(sw, 640);
    EXPECT_EQ(sh, 480);
    ASSERT_EQ(getGraphicSize(indexOf(245310), &sw, &sh), 1);
    EXPECT_EQ(sw, 74);
    EXPECT_EQ(sh, 54);
    // Edition 3's animation has its coordinates.
    int row = findAnime(dm::demo::EFFECT_ANIM - ANIME_FIRST);
    ASSERT_GE(row, 0);
    EXPECT_EQ(pAnimeIndex[row].coordCount, 2);
    EXPECT_NE(pAnimeIndex[row].coords, nullptr);
}

// The pieces of the input and window parts, each at its size.
TEST_F(GfxTest, DemoSetHoldsTheWindowAndCursorPieces)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    struct Piece {
        int first, count, w, h;
    } pieces[] = {
        {243000, 3, 11, 11},                            // close button
        {243030, 6, 18, 18},                            // page arrows
        {243042, 3, 49, 17},                            // cancel
        {243090, 6, 11, 11},                            // row arrows
        {243096, 1, 11, 14},                            // scroll thumb
        {243100, 1, 216, 16},  {243170, 42, 22, 19},    // number pad
        {243300, 100, 5, 8},                            // digits and symbols of size 0, colours 0-9
        {243490, 4, 5, 8},     {245500, 14, 5, 8},      // colours 10-12
        {243500, 100, 10, 14},                          // size 1
        {243690, 4, 10, 14},   {243700, 100, 11, 15},   // size 2
        {243890, 4, 11, 15},   {245520, 14, 7, 9},      // size 3
        {245580, 10, 7, 9},    {22620, 19, 64, 48},     // frame tiles
        {245300, 9, 74, 54},   {245380, 9, 74, 54},   {245400, 5, 40, 40},   // cursors
        {246689, 8, 32, 32},
    };
    for (const Piece& p : pieces)
        for (int n = p.first; n < p.first + p.count; n++) {
            int i = indexOf(n);
            int16_t w = 0, h = 0;
            ASSERT_GE(i, 1) << n;
            ASSERT_EQ(getGraphicSize(i, &w, &h), 1);
            EXPECT_EQ(w, p.w) << n;
            EXPECT_EQ(h, p.h) << n;
        }
    for (int n = 243000; n <= 243211; n++)
        EXPECT_GE(indexOf(n), 1) << n;
    for (int n = 245300; n <= 245389; n++)
        EXPECT_GE(indexOf(n), 1) << n;
    // The chat-range mark is drawn by its bitmap number.
    EXPECT_EQ(indexOf(dm::demo::RANGE_MARK_NO), dm::demo::RANGE_MARK_BMP);
    // Cursors are drawn 16 up and left of their table place.
    int16_t ox, oy;
    ASSERT_EQ(getGraphicOffset(indexOf(245403), &ox, &oy), 1);
    EXPECT_EQ(ox, -16);
    EXPECT_EQ(oy, -16);
}

// The test server's town walks on the demo floors: tiles 1001-1009 are
// walkable (a hit other than 0) and its wall 1010 blocks.
TEST_F(GfxTest, DemoSetFloorsWalkAndEveryTenthBlocks)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    for (int n = dm::demo::FLOOR_FIRST; n < dm::demo::FLOOR_FIRST + 20; n++) {
        int16_t hit = -1;
        ASSERT_EQ(getGraphicHit(indexOf(n), &hit), 1) << n;
        if (n % 10 == 0)
            EXPECT_EQ(hit % 100, 0) << n;
        else
            EXPECT_NE(hit % 100, 0) << n;
    }
}

// Every frame of the characters' animations is a bitmap that the display
// list takes (it refuses the indexes below 1000), so the figures show.
TEST_F(GfxTest, DemoSetFigureFramesAreDrawableBitmaps)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    for (int n = dm::demo::CHAR_ANIM; n < dm::demo::CHAR_ANIM + dm::demo::CHAR_ANIM_COUNT; n++) {
        int row = findAnime(n - ANIME_FIRST);
        ASSERT_GE(row, 0) << n;
        ASSERT_EQ(loadAnimation(row), 1) << n;
        const ANIME_INDEX& a = pAnimeIndex[row];
        ASSERT_GT(a.actionCount, 0) << n;
        for (int k = 0; k < a.actionCount; k++)
            for (int f = 0; f < a.actions[k].frameCount; f++) {
                int bmp = a.actions[k].frames[f].bmpNo;
                EXPECT_GE(bmp, 1000) << n << " action " << k << " frame " << f;
                EXPECT_GE(addDispBitmap(320, 240, 10, bmp, 0, nullptr), 0) << n << " action " << k;
            }
    }
    // The reserved records before them decode like any other.
    uint8_t* px;
    int w, h;
    EXPECT_EQ(readGraphic(indexOf(dm::demo::PAD_FIRST + 1), &px, &w, &h, nullptr), 1);
}
