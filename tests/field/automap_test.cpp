/*
 * Checks the automap picture that is built around a cell from a map's cache file. Each test writes
 * cells with cacheFile, runs buildAutoMap or drawAutoMap, then reads one entry per cell from
 * autoMapBytes (colour table values) or, on cut maps, autoMapRgb (packed colours). Zoom, map kind
 * and dirty flag are globals, so a result depends on what is set before the build.
 */
#include <gtest/gtest.h>

#include "draw_fixture.h"

namespace {

class AutoMapTest : public DrawTest {
protected:
    // Objects are put into cells as 16-bit numbers, which cannot hold 220005, so HIGH is that
    // graphic's number less 200000.
    static constexpr uint16_t GRASS = 1500, HOUSE = 12001, BUSH = 12000, PLAIN = 12002, HIGH = 20005;
    // A cell without these two top bits counts as not received and stays black even if it has a
    // tile.
    static constexpr uint16_t RECEIVED = 0xC000;
    void SetUp() override
    {
        DrawTest::SetUp();
        graphic(HOUSE, 1040, 192, 150, -64, -120, 3, 2, 0);   // blocking (hit 0), 3 x 2
        graphic(BUSH, 1041, 40, 40, -20, -30, 3, 2, 1);       // hit 1: its own cell only
        graphic(PLAIN, 1042, 40, 40, -20, -30, 1, 1, 0);
        graphic(220005, 1043, 64, 96, -32, -80, 2, 1, 0);   // stored as 20005
        autoMapColorTbl[GRASS] = 40;
        autoMapColorTbl[HOUSE] = 41;
        autoMapColorTbl[BUSH] = 42;
        autoMapColorTbl[PLAIN] = 0;
        autoMapColorTbl[HIGH] = 43;
    }
    // Row-major index of a map cell, with (x0, y0) as the cell in the picture's top left corner.
    // The row length comes from the current zoom, so autoMapZoom must still be the one used for
    // the build.
    static int at(int x, int y, int x0, int y0) { return (y - y0) * autoMapSize() + (x - x0); }
};

TEST_F(AutoMapTest, TheSquareSizeFollowsTheZoomAndStartsHalfASideBeforeThePlayer)
{
    cacheFile(1, 100, 100, {{0, 0, GRASS, 0, RECEIVED}, {3, 2, GRASS, 0, RECEIVED}, {5, 5, GRASS, 0, 0}});
    mapGroup = 0;
    struct Case {
        int16_t zoom;
        int size;
    };
    for (Case c : {Case{0, 107}, Case{1, 54}, Case{2, 27}}) {
        autoMapZoom = c.zoom;
        ASSERT_EQ(autoMapSize(), c.size);
        ASSERT_EQ(buildAutoMap(1, 10, 10), 1);
        // Integer halves: 107 gives 10 - 53 = -43, 54 gives -17 and 27 gives -3. The square
        // reaches past the map's edge, and those cells must stay unlit too.
        int x0 = 10 - c.size / 2, y0 = x0;
        int lit = 0;
        for (int k = 0; k < c.size * c.size; k++)
            lit += autoMapBytes[k] != 0;
        // (0, 0) and (3, 2) received; (5, 5) never arrived and stays black.
        EXPECT_EQ(lit, 2) << c.size;
        EXPECT_EQ(autoMapBytes[at(0, 0, x0, y0)], 40) << c.size;
        EXPECT_EQ(autoMapBytes[at(3, 2, x0, y0)], 40) << c.size;
    }
}

TEST_F(AutoMapTest, BlockingObjectsColourTheirFootprintOthersTheirCell)
{
    std::vector<Cell> cells;
    for (int y = 10; y < 40; y++)
        for (int x = 10; x < 40; x++)
            cells.push_back({x, y, GRASS, 0, RECEIVED});
    // Changes only cells already in the list; a position outside 10..39 would be ignored without
    // an error.
    auto put = [&](int x, int y, uint16_t object) {
        for (Cell& c : cells)
            if (c.x == x && c.y == y)
                c.object = object;
    };
    put(20, 20, HOUSE);
    put(30, 30, BUSH);
    put(25, 25, PLAIN);
    put(15, 15, HIGH);
    cacheFile(2, 100, 100, cells);
    autoMapZoom = 1;
    ASSERT_EQ(buildAutoMap(2, 25, 25), 1);
    int x0 = 25 - 27, y0 = 25 - 27;
    struct Case {
        int x, y;
        uint8_t colour;
    };
    // A footprint grows to the right and upwards from the object's cell: 3 x 2 at (20, 20) covers
    // x 20 to 22 and y 19 to 20.
    const Case cases[] = {
        {20, 20, 41}, {21, 20, 41}, {22, 20, 41}, {20, 19, 41}, {22, 19, 41},   // the house's 3 x 2
        {23, 20, 40}, {20, 18, 40}, {20, 21, 40}, {19, 20, 40},                 // around it
        {30, 30, 42}, {31, 30, 40}, {30, 29, 40},                               // the bush: its cell only
        {25, 25, 40},                                                           // colour 0: tile shows
        {15, 15, 43}, {16, 15, 43}, {15, 14, 40},                               // stored 20005, 2 x 1
        {9, 9, 0},                                                              // never received
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoMapBytes[at(c.x, c.y, x0, y0)], c.colour) << c.x << "," << c.y;
}

TEST_F(AutoMapTest, CutMapsTakeTheColourFileAndAMissingCacheFileLeavesBlack)
{
    cacheFile(3, 50, 50, {{4, 6, 1000, 0, RECEIVED | 0x100}, {5, 6, 1000, 0, 0}});
    mapKind = MAP_KIND_CUT;
    mapWidth = 50;
    // Three bytes per cell, row by row: (6 * 50 + 4) * 3 = 912.
    size_t i = (6 * 50 + 4) * 3;
    cutMapColor[i] = 0x11;
    cutMapColor[i + 1] = 0x22;
    cutMapColor[i + 2] = 0x33;
    // This byte already belongs to (5, 6), which was not received, so it must not show.
    cutMapColor[i + 3] = 0x44;
    autoMapZoom = 2;
    ASSERT_EQ(buildAutoMap(3, 5, 5), 1);
    int x0 = 5 - 13, y0 = x0;
    EXPECT_EQ(autoMapRgb[at(4, 6, x0, y0)], 0x112233u);
    EXPECT_EQ(autoMapRgb[at(5, 6, x0, y0)], 0u);
    for (uint8_t b : autoMapBytes)
        ASSERT_EQ(b, 0);

    // A leftover value proves that a failed build still clears the picture.
    autoMapRgb[0] = 7;
    EXPECT_EQ(buildAutoMap(4, 5, 5), 0);
    EXPECT_EQ(autoMapRgb[0], 0u);
}

TEST_F(AutoMapTest, CacheFilesWithUnusableSizesOrCutShortAreReadSafely)
{
    // Builds the 20-byte file start: four bytes of mark, then four little-endian 32-bit numbers,
    // the last two being width and height. The cast makes -5 the bytes FB FF FF FF.
    auto header = [](int w, int h) {
        std::string b = "MAP";
        b += '\x01';
        for (int v : {0, 0, w, h})
            for (int k = 0; k < 4; k++)
                b += (char)((uint32_t)v >> (8 * k));
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    const Case cases[] = {
        {"header cut short", "MAP\x01\x00", 0},
        {"negative width", header(-5, 10), 0},
        {"width past the largest map", header(100000, 2), 0},
        {"layers missing", header(40, 40), 1},
        {"half a tile layer", header(40, 40) + std::string(1600, '\x01'), 1},
    };
    for (const Case& c : cases) {
        writeFile(std::string(mapFolder) + "/0/11.dat", c.bytes);
        // Filled with a non-zero value so that each row, failed or not, has to show the clearing.
        autoMapBytes.fill(9);
        EXPECT_EQ(buildAutoMap(11, 20, 20), c.result) << c.what;
        for (uint8_t b : autoMapBytes)
            ASSERT_EQ(b, 0) << c.what;
    }
}

TEST_F(AutoMapTest, NormalMapsRebuildOnlyWhenDirtyCutMapsAtEveryDraw)
{
    cacheFile(5, 60, 60, {{30, 30, GRASS, 0, RECEIVED}});
    setMap(0, 5, 60, 60, 0, 0, 0, 0);
    setPlayerGrid(30, 30);
    // The player's own cell, row 27 and column 27. This holds only for a side of 54, which is zoom
    // 1.
    int centre = 27 * 54 + 27;
    autoMapDirty = 1;
    drawAutoMap(500, 20);
    EXPECT_EQ(autoMapDirty, 0);
    EXPECT_EQ(autoMapBytes[centre], 40);
    // The file now has no cells, yet the next draw must keep the old picture because the flag is
    // down.
    cacheFile(5, 60, 60, {});
    drawAutoMap(500, 20);
    EXPECT_EQ(autoMapBytes[centre], 40);
    autoMapDirty = 1;
    drawAutoMap(500, 20);
    EXPECT_EQ(autoMapBytes[centre], 0);

    mapKind = MAP_KIND_CUT;
    // The dirty flag is not raised again from here on; the cut map has to pick up both file
    // changes without it.
    cacheFile(5, 60, 60, {{30, 30, 1000, 0, RECEIVED}});
    cutMapColor[(30 * 60 + 30) * 3] = 0x80;
    drawAutoMap(500, 20);
    EXPECT_EQ(autoMapRgb[centre], 0x800000u);
    cacheFile(5, 60, 60, {});
    drawAutoMap(500, 20);
    EXPECT_EQ(autoMapRgb[centre], 0u);
}

TEST_F(AutoMapTest, TheDisplayListsMinimapEntryDrawsTheAutomap)
{
    cacheFile(6, 60, 60, {{30, 30, GRASS, 0, RECEIVED}});
    setMap(0, 6, 60, 60, 0, 0, 0, 0);
    setPlayerGrid(30, 30);
    autoMapDirty = 1;
    // The entry is only queued here. The cleared flag and the coloured centre show that drawing
    // the list reached the automap.
    addDispAutoMap(500, 20, 200);
    sortDispList();
    drawDispList();
    EXPECT_EQ(autoMapDirty, 0);
    EXPECT_EQ(autoMapBytes[27 * 54 + 27], 40);
}

}   // namespace
