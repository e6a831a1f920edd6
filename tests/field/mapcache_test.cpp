#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/mapview.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field_fixture.h"

namespace {

class MapCacheTest : public FieldTest {
protected:
    // A 10 x 8 map 5 of group 0, entered and with its blank file.
    void smallMap()
    {
        ASSERT_EQ(openMapFile(0, 0, 5, 10, 8, 0, 0), 1);
        setMap(0, 5, 10, 8, 0, 0, 0, 0);
    }

    static std::vector<uint16_t> bytesOf(const std::vector<uint16_t>& cells, uint16_t mask = 0xFFFF)
    {
        std::vector<uint16_t> out(cells);
        for (auto& c : out)
            c &= mask;
        return out;
    }

    // The sums checkMapArea computes: the first 729 cells, low byte first.
    static int sumOf(const std::vector<uint16_t>& cells)
    {
        std::vector<uint8_t> b(MAP_CRC_BYTES, 0);
        for (size_t i = 0; i < cells.size() && i < MAP_CRC_BYTES / 2; i++) {
            b[2 * i] = (uint8_t)(cells[i] & 0xFF);
            b[2 * i + 1] = (uint8_t)(cells[i] >> 8);
        }
        return calcMapCrc(b.data(), (int)b.size());
    }
};

TEST_F(MapCacheTest, ChecksumFeedsBitReversedBytesWithoutTrailingZeros)
{
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t crc;
    };
    // 0x01 enters reversed as 0x80; a further two zero bytes shift it out
    // through the table (T[0x80] = 0x9188).
    const Case cases[] = {
        {std::vector<uint8_t>(MAP_CRC_BYTES, 0), 0},
        {{}, 0},
        {{0x01}, 0x0080},
        {{0x02}, 0x0040},
        {{0x01, 0x02}, 0x8040},
        {{0x01, 0x00}, 0x8000},
        {{0x01, 0x00, 0x00}, 0x9188},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calcMapCrc(c.bytes.data(), (int)c.bytes.size()), c.crc) << c.bytes.size();
}

TEST_F(MapCacheTest, PathsByGroup)
{
    char path[MAP_PATH_SIZE];
    ASSERT_EQ(makeMapPath(0, 7, 12, path, sizeof path), 1);
    EXPECT_STREQ(path, "map\\0\\12.dat");
    ASSERT_EQ(makeMapPath(3, 2, 12, path, sizeof path), 1);
    EXPECT_STREQ(path, "map\\3\\2\\12.dat");
    std::strcpy(mapFolder, "cache");
    ASSERT_EQ(makeMapPath(1, 0, 4, path, sizeof path), 1);
    EXPECT_STREQ(path, "cache\\1\\0\\4.dat");
    // No folder or file named by a negative number; a path that does not fit.
    const int bad[][3] = {{-1, 0, 4}, {0, 0, -4}, {1, -2, 4}};
    for (auto& b : bad)
        EXPECT_EQ(makeMapPath(b[0], b[1], b[2], path, sizeof path), 0) << b[0] << " " << b[1] << " " << b[2];
    EXPECT_EQ(makeMapPath(1, 0, 4, path, 8), 0);
    EXPECT_STREQ(path, "");
}

TEST_F(MapCacheTest, OpenMapFileCreatesKeepsAndReplaces)
{
    EXPECT_EQ(openMapFile(0, 0, 0, 10, 10, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists("map"));

    ASSERT_EQ(openMapFile(0, 0, 7, 4, 3, 11, -22), 1);
    std::string f = readFile(path0(7));
    ASSERT_EQ(f.size(), 20u + 6 * 4 * 3);
    const uint8_t head[20] = {'M', 'A', 'P', 1, 11, 0, 0, 0, 0xEA, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(f.substr(0, 20), std::string((const char*)head, 20));
    EXPECT_EQ(f.substr(20), std::string(72, '\0'));

    // A received cell stays while the header matches.
    setMap(0, 7, 4, 3, 11, -22, 0, 0);
    uint16_t t = 9, o = 8, g = 1;
    ASSERT_EQ(writeMapArea(0, 7, 1, 1, 2, 2, &t, &o, &g), 0);
    EXPECT_EQ(openMapFile(0, 0, 7, 4, 3, 11, -22), 0);
    EXPECT_EQ(fileCell(readFile(path0(7)), 4, 3, 0, 1, 1), 9);

    // Any other header value empties it.
    const int changed[][4] = {{5, 3, 11, -22}, {4, 4, 11, -22}, {4, 3, 12, -22}, {4, 3, 11, 0}};
    for (auto& c : changed) {
        ASSERT_EQ(writeMapArea(0, 7, 1, 1, 2, 2, &t, &o, &g), 0);
        EXPECT_EQ(openMapFile(0, 0, 7, c[0], c[1], c[2], c[3]), 0);
        std::string r = readFile(path0(7));
        EXPECT_EQ(r.size(), 20u + 6u * c[0] * c[1]);
        EXPECT_EQ(r.substr(20), std::string(r.size() - 20, '\0')) << c[0] << " " << c[1];
        ASSERT_EQ(openMapFile(0, 0, 7, 4, 3, 11, -22), 0);
    }

    // A wrong magic or format is replaced as well.
    std::string bad = readFile(path0(7));
    bad[3] = 2;
    bad[20] = 5;
    writeFile(path0(7), bad);
    EXPECT_EQ(openMapFile(0, 0, 7, 4, 3, 11, -22), 0);
    EXPECT_EQ(readFile(path0(7))[3], 1);
    EXPECT_EQ(readFile(path0(7))[20], 0);
}

TEST_F(MapCacheTest, GroupTwoStartsEmptyAtEveryChange)
{
    mapSubNo = 4;
    ASSERT_EQ(openMapFile(4, 2, 9, 3, 3, 0, 0), 1);
    EXPECT_TRUE(std::filesystem::exists("map/2/4/9.dat"));
    setMap(2, 9, 3, 3, 0, 0, 0, 0);
    uint16_t t = 6, o = 6, g = 6;
    ASSERT_EQ(writeMapArea(2, 9, 0, 0, 1, 1, &t, &o, &g), 0);
    EXPECT_EQ(fileCell(readFile("map/2/4/9.dat"), 3, 3, 0, 0, 0), 6);
    EXPECT_EQ(openMapFile(4, 2, 9, 3, 3, 0, 0), 0);
    EXPECT_EQ(fileCell(readFile("map/2/4/9.dat"), 3, 3, 0, 0, 0), 0);

    // Another group keeps its cells.
    ASSERT_EQ(openMapFile(4, 3, 9, 3, 3, 0, 0), 1);
    setMap(3, 9, 3, 3, 0, 0, 0, 0);
    ASSERT_EQ(writeMapArea(3, 9, 0, 0, 1, 1, &t, &o, &g), 0);
    EXPECT_EQ(openMapFile(4, 3, 9, 3, 3, 0, 0), 0);
    EXPECT_EQ(fileCell(readFile("map/3/4/9.dat"), 3, 3, 0, 0, 0), 6);
}

TEST_F(MapCacheTest, OpenMapFileReportsWhatCannotBeWritten)
{
    // A folder where the file should be: it is neither read nor replaced.
    std::filesystem::create_directories("map/0/8.dat");
    plat::forgetFolderCache();
    EXPECT_EQ(openMapFile(0, 0, 8, 4, 4, 0, 0), -1);
    // Sizes and numbers no file is made for.
    EXPECT_EQ(openMapFile(0, 0, 9, MAP_SIZE_MAX + 1, 4, 0, 0), -1);
    EXPECT_EQ(openMapFile(0, 0, 9, 4, -1, 0, 0), -1);
    EXPECT_EQ(openMapFile(-1, 1, 9, 4, 4, 0, 0), -1);
    EXPECT_EQ(openMapFile(0, -1, 9, 4, 4, 0, 0), -1);
    EXPECT_FALSE(std::filesystem::exists("map/0/9.dat"));
}

TEST_F(MapCacheTest, WriteClipsToTheMapAndMarksFlags)
{
    smallMap();
    // Columns -3 .. 1 and rows 6 .. 9 of a 10 x 8 map: columns 3 and 4 of the
    // area land at map columns 0 and 1, rows 8 and 9 are cut.
    const int w = 5, h = 4;
    std::vector<uint16_t> tiles(w * h), objects(w * h), flags(w * h);
    for (int i = 0; i < w * h; i++) {
        tiles[i] = (uint16_t)(1000 + i);
        objects[i] = (uint16_t)(2000 + i);
        flags[i] = (uint16_t)(i % 3);
    }
    ASSERT_EQ(writeMapArea(0, 5, -3, 6, 2, 10, tiles.data(), objects.data(), flags.data()), 0);
    std::string f = readFile(path0(5));
    ASSERT_EQ(f.size(), 20u + 6 * 80);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 10; x++) {
            bool in = x < 2 && y >= 6;
            int i = (y - 6) * w + (x + 3);
            EXPECT_EQ(fileCell(f, 10, 8, 0, x, y), in ? 1000 + i : 0) << x << "," << y;
            EXPECT_EQ(fileCell(f, 10, 8, 1, x, y), in ? 2000 + i : 0) << x << "," << y;
            // A received flag is never 0: 0 comes back as 0xC000.
            EXPECT_EQ(fileCell(f, 10, 8, 2, x, y), in ? 0xC000 | (i % 3) : 0) << x << "," << y;
        }
    // The caller's flags of the written cells carry the marks.
    EXPECT_EQ(flags[3], 0xC000);
    EXPECT_EQ(flags[0], 0);

    // Past the right edge: cut at the edge; nothing left: nothing written.
    std::vector<uint16_t> one(4, 7), oneF(4, 1);
    ASSERT_EQ(writeMapArea(0, 5, 8, 0, 12, 1, one.data(), one.data(), oneF.data()), 0);
    f = readFile(path0(5));
    EXPECT_EQ(f.size(), 20u + 6 * 80);
    EXPECT_EQ(fileCell(f, 10, 8, 0, 8, 0), 7);
    EXPECT_EQ(fileCell(f, 10, 8, 0, 9, 0), 7);
    EXPECT_EQ(fileCell(f, 10, 8, 0, 0, 1), 0);
    ASSERT_EQ(writeMapArea(0, 5, 10, 0, 14, 1, one.data(), one.data(), oneF.data()), 0);
    EXPECT_EQ(readFile(path0(5)), f);

    // The file is never created here.
    EXPECT_EQ(writeMapArea(0, 6, 0, 0, 1, 1, one.data(), one.data(), oneF.data()), -1);
    EXPECT_FALSE(std::filesystem::exists(path0(6)));
}

TEST_F(MapCacheTest, WrittenFlagsReachTheViewOfTheCurrentMapOnly)
{
    ASSERT_EQ(openMapFile(0, 0, 5, 100, 100, 0, 0), 1);
    ASSERT_EQ(openMapFile(0, 0, 6, 100, 100, 0, 0), 1);
    setMap(0, 5, 100, 100, 0, 0, 0, 0);
    setPlayerGrid(50, 50);
    updateViewWindow();
    // Column 70 lies past the window's right end (50 + 21 = 71 exclusive:
    // 70 is inside, 71 is not).
    std::vector<uint16_t> t(3, 1), o(3, 1), g = {3, 0, 5};
    ASSERT_EQ(writeMapArea(0, 5, 69, 60, 72, 61, t.data(), o.data(), g.data()), 0);
    EXPECT_EQ(viewFlags[(size_t)viewIndex(69, 60)], 0xC003);
    EXPECT_EQ(viewFlags[(size_t)viewIndex(70, 60)], 0xC000);
    EXPECT_EQ(viewIndex(71, 60), -1);
    // The view's tiles wait for the next reload.
    EXPECT_EQ(viewTiles[(size_t)viewIndex(69, 60)], 0);

    std::vector<uint16_t> g2 = {7};
    ASSERT_EQ(writeMapArea(0, 6, 60, 60, 61, 61, t.data(), o.data(), g2.data()), 0);
    EXPECT_EQ(viewFlags[(size_t)viewIndex(60, 60)], 0);
}

TEST_F(MapCacheTest, ReadZeroesClipsAndUsesTheRectangleStride)
{
    smallMap();
    std::vector<uint16_t> t(80), o(80), g(80);
    for (int i = 0; i < 80; i++) {
        t[i] = (uint16_t)(i + 1);
        o[i] = (uint16_t)(100 + i);
        g[i] = (uint16_t)(i & 7);
    }
    ASSERT_EQ(writeMapArea(0, 5, 0, 0, 10, 8, t.data(), o.data(), g.data()), 0);

    std::array<uint16_t, MAP_READ_CELLS> rt, ro, rg;
    rt.fill(0xAAAA);
    ro.fill(0xAAAA);
    rg.fill(0xAAAA);
    // Columns -2 .. 3, rows 5 .. 9: stride 6; outside the map stays 0.
    ASSERT_EQ(readMapArea(0, 5, -2, 5, 4, 10, rt.data(), ro.data(), rg.data()), 0);
    for (int y = 5; y < 10; y++)
        for (int x = -2; x < 4; x++) {
            size_t i = (size_t)((y - 5) * 6 + (x + 2));
            bool in = x >= 0 && y < 8;
            EXPECT_EQ(rt[i], in ? y * 10 + x + 1 : 0) << x << "," << y;
            EXPECT_EQ(ro[i], in ? 100 + y * 10 + x : 0) << x << "," << y;
            EXPECT_EQ(rg[i], in ? (0xC000 | ((y * 10 + x) & 7)) : 0) << x << "," << y;
        }
    for (size_t i = 30; i < MAP_READ_CELLS; i++)
        ASSERT_EQ(rt[i], 0) << i;

    // A missing file leaves the arrays alone; a rectangle over 2601 cells is
    // refused.
    rt.fill(0xAAAA);
    EXPECT_EQ(readMapArea(0, 6, 0, 0, 4, 4, rt.data(), ro.data(), rg.data()), -1);
    EXPECT_EQ(rt[0], 0xAAAA);
    EXPECT_EQ(readMapArea(0, 5, 0, 0, 52, 51, rt.data(), ro.data(), rg.data()), -1);
    EXPECT_EQ(rt[0], 0xAAAA);
    EXPECT_EQ(readMapArea(0, 5, 0, 0, 2601, 1, rt.data(), ro.data(), rg.data()), 0);
    EXPECT_EQ(rt[9], 10);
    EXPECT_EQ(rt[10], 0);
}

TEST_F(MapCacheTest, AreasOfAWideMapKeepTheCellsAroundThem)
{
    const int W = 2048, H = 60;
    ASSERT_EQ(openMapFile(0, 0, 7, W, H, 0, 0), 1);
    setMap(0, 7, W, H, 0, 0, 0, 0);
    // Area a: columns 1990 .. 2047 of every row; then area b over part of
    // it and past the right edge: columns 2000 .. 2059, rows 3 .. 53.
    auto value = [](int area, int layer, int x, int y) { return (uint16_t)(area * 20000 + layer * 7000 + x * 3 + y); };
    auto write = [&](int area, int x1, int y1, int x2, int y2) {
        std::vector<uint16_t> l[3];
        for (int layer = 0; layer < 3; layer++)
            for (int y = y1; y < y2; y++)
                for (int x = x1; x < x2; x++)
                    l[layer].push_back(layer == 2 ? (uint16_t)(value(area, 2, x, y) & 0x3FFF)
                                                  : value(area, layer, x, y));
        return writeMapArea(0, 7, x1, y1, x2, y2, l[0].data(), l[1].data(), l[2].data());
    };
    ASSERT_EQ(write(1, 1990, 0, 2048, 60), 0);
    ASSERT_EQ(write(2, 2000, 3, 2060, 54), 0);
    auto expected = [&](int layer, int x, int y) -> int {
        int area = x >= 2000 && y >= 3 && y < 54 ? 2 : x >= 1990 ? 1 : 0;
        if (area == 0)
            return 0;
        return layer == 2 ? 0xC000 | (value(area, 2, x, y) & 0x3FFF) : value(area, layer, x, y);
    };
    std::string f = readFile("map/0/7.dat");
    ASSERT_EQ(f.size(), 20u + 6u * W * H);
    for (int layer = 0; layer < 3; layer++)
        for (int y = 0; y < H; y++)
            for (int x = 1980; x < W; x++)
                ASSERT_EQ(fileCell(f, W, H, layer, x, y), expected(layer, x, y)) << layer << " " << x << "," << y;
    EXPECT_EQ(f.find_first_not_of('\0', 20), 20u + 2u * 1990);

    std::array<uint16_t, MAP_READ_CELLS> l[3];
    ASSERT_EQ(readMapArea(0, 7, 1998, 2, 2049, 53, l[0].data(), l[1].data(), l[2].data()), 0);
    for (int layer = 0; layer < 3; layer++)
        for (int y = 2; y < 53; y++)
            for (int x = 1998; x < 2049; x++)
                ASSERT_EQ(l[layer][(size_t)((y - 2) * 51 + (x - 1998))], x < W ? expected(layer, x, y) : 0)
                    << layer << " " << x << "," << y;
}

TEST_F(MapCacheTest, AShortFileIsWrittenRowByRowAndReadAsFarAsItGoes)
{
    smallMap();
    std::string blank = readFile(path0(5));
    // The file ends in the middle of the object layer's row 2, cell 3.
    const size_t cut = 20 + 2 * (80 + 2 * 10 + 3) + 1;
    std::string f = blank.substr(0, cut);
    for (size_t i = 20; i < cut; i++)
        f[i] = (char)(i * 7);
    writeFile(path0(5), f);

    // The area's rows land at their places; what lies between them is kept
    // where the file holds it and zero past its old end.
    std::vector<uint16_t> t(12), o(12), g(12);
    for (int i = 0; i < 12; i++) {
        t[i] = (uint16_t)(0x1100 + i);
        o[i] = (uint16_t)(0x2200 + i);
        g[i] = (uint16_t)(0x0300 + i);
    }
    ASSERT_EQ(writeMapArea(0, 5, 4, 1, 7, 5, t.data(), o.data(), g.data()), 0);
    std::string want = f;
    auto put = [&want](size_t at, uint16_t v) {
        if (want.size() < at + 2)
            want.resize(at + 2, '\0');
        want[at] = (char)(v & 0xFF);
        want[at + 1] = (char)(v >> 8);
    };
    for (int layer = 0; layer < 3; layer++)
        for (int i = 0; i < 12; i++) {
            int x = 4 + i % 3, y = 1 + i / 3;
            uint16_t v = layer == 0 ? t[i] : layer == 1 ? o[i] : (uint16_t)(0xC000 | (0x0300 + i));
            put(20 + 2 * ((size_t)layer * 80 + (size_t)y * 10 + x), v);
        }
    EXPECT_EQ(readFile(path0(5)), want);

    // Read back from a file cut in the middle of the flag layer's row 3.
    writeFile(path0(5), want.substr(0, 20 + 2 * (160 + 3 * 10 + 5) + 1));
    std::array<uint16_t, MAP_READ_CELLS> rt, ro, rg;
    ASSERT_EQ(readMapArea(0, 5, 4, 1, 7, 5, rt.data(), ro.data(), rg.data()), 0);
    for (int i = 0; i < 12; i++) {
        int x = 4 + i % 3, y = 1 + i / 3;
        EXPECT_EQ(rt[(size_t)i], t[(size_t)i]) << i;
        EXPECT_EQ(ro[(size_t)i], o[(size_t)i]) << i;
        bool held = y < 3 || (y == 3 && x < 5);
        EXPECT_EQ(rg[(size_t)i], held ? 0xC000 | (0x0300 + i) : 0) << i;
    }
}

TEST_F(MapCacheTest, ReadRefusesAFileHeaderOfNoUsableSize)
{
    smallMap();
    std::string f = readFile(path0(5));
    // A width of 0x7F0000FF cells.
    f[12] = (char)0xFF;
    f[15] = 0x7F;
    writeFile(path0(5), f);
    std::array<uint16_t, MAP_READ_CELLS> t, o, g;
    t.fill(3);
    EXPECT_EQ(readMapArea(0, 5, 0, 0, 2, 2, t.data(), o.data(), g.data()), -1);
    EXPECT_EQ(t[0], 3);
    uint16_t c = 1;
    EXPECT_EQ(writeMapArea(0, 5, 0, 0, 1, 1, &c, &c, &c), -1);
    EXPECT_EQ(readFile(path0(5)), f);
}

TEST_F(MapCacheTest, CheckMatchesTheCachedAreaOrRequestsIt)
{
    ASSERT_EQ(openMapFile(0, 0, 5, 60, 60, 0, 0), 1);
    setMap(0, 5, 60, 60, 0, 0, 0, 0);
    // A 27 x 27 area at (10, 20) with tiles, objects and flags, flag 0 among them.
    const int n = 27 * 27;
    std::vector<uint16_t> t(n), o(n), g(n);
    for (int i = 0; i < n; i++) {
        t[i] = (uint16_t)(1000 + i % 50);
        o[i] = (uint16_t)(i % 7 == 0 ? 20001 + i : 0);
        g[i] = (uint16_t)(i % 5 == 0 ? 1 : (i % 11 == 0 ? 0x1FF : 0));
    }
    std::vector<uint16_t> gWritten = g;
    ASSERT_EQ(writeMapArea(0, 5, 10, 20, 37, 47, t.data(), o.data(), gWritten.data()), 0);
    int st = sumOf(t), so = sumOf(o), sg = sumOf(g);
    sent();
    EXPECT_EQ(checkMapArea(0, 5, 10, 20, 37, 47, st, so, sg), 1);
    EXPECT_TRUE(sent().empty());

    // One sum off: the area is asked for with the group given.
    EXPECT_EQ(checkMapArea(4, 5, 10, 20, 37, 47, st, so, sg ^ 1), 0);
    EXPECT_EQ(sent(), std::vector<std::string>{mRequest(4, 5, 10, 20, 37, 47)});
    // The cache of the current group is the one compared.
    EXPECT_EQ(checkMapArea(4, 5, 10, 20, 37, 47, st, so, sg), 1);
    // A missing file is a mismatch.
    EXPECT_EQ(checkMapArea(0, 6, 10, 20, 37, 47, 0, 0, 0), 0);
    EXPECT_EQ(sent(), std::vector<std::string>{mRequest(0, 6, 10, 20, 37, 47)});

    // The flag mask: 12 bits on a normal map, 9 on a cut map.
    std::vector<uint16_t> high(1, 0x0F3F), hi2 = high;
    ASSERT_EQ(writeMapArea(0, 5, 10, 20, 11, 21, t.data(), o.data(), hi2.data()), 0);
    std::vector<uint16_t> g12 = g, g9 = g;
    g12[0] = 0x0F3F;
    g9[0] = 0x013F;
    EXPECT_EQ(checkMapArea(0, 5, 10, 20, 37, 47, st, so, sumOf(g12)), 1);
    mapKind = MAP_KIND_CUT;
    EXPECT_EQ(checkMapArea(0, 5, 10, 20, 37, 47, st, so, sumOf(g9)), 1);
    sent();
}

TEST_F(MapCacheTest, CheckSumsCoverTheFirst729CellsOfTheRectangle)
{
    ASSERT_EQ(openMapFile(0, 0, 5, 60, 60, 0, 0), 1);
    setMap(0, 5, 60, 60, 0, 0, 0, 0);
    // A 3 x 2 area: its six cells, then zeros, enter the sums.
    std::vector<uint16_t> t = {1, 2, 3, 4, 5, 6}, o(6, 0), g(6, 2), gw = g;
    ASSERT_EQ(writeMapArea(0, 5, 0, 0, 3, 2, t.data(), o.data(), gw.data()), 0);
    EXPECT_EQ(checkMapArea(0, 5, 0, 0, 3, 2, sumOf(t), 0, sumOf(g)), 1);
    // 60 x 50 cells would not fit the arrays: refused, not asked for.
    EXPECT_EQ(checkMapArea(0, 5, 0, 0, 60, 50, 0, 0, 0), 0);
    const int refused[][4] = {{5, 0, 5, 3}, {0, 5, 3, 5}, {5, 0, 3, 2}, {0, 5, 3, 2}, {-0x7FFFFFFF, 0, 0x7FFFFFFF, 1}};
    for (auto& r : refused)
        EXPECT_EQ(checkMapArea(0, 5, r[0], r[1], r[2], r[3], 0, 0, 0), 0);
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

// The request strips of a step from (40, 40) on a 100 x 100 map of which
// nothing was received: each direction's checks and rectangles.
TEST_F(MapCacheTest, PlanningLooksElevenCellsAheadInEachDirection)
{
    struct Rect {
        int x1, y1, x2, y2;
    };
    struct Case {
        int dir;
        std::vector<Rect> rects;
    };
    const Rect A = {28, 28, 30, 52}, B = {28, 28, 52, 30}, C = {51, 28, 53, 52}, D = {28, 51, 52, 53};
    const Case cases[] = {
        {0, {B}}, {1, {B, C}}, {2, {C}}, {3, {C, D}}, {4, {D}}, {5, {A, D}}, {6, {A}}, {7, {A, B}},
    };
    setMap(0, 5, 100, 100, 0, 0, 0, 0);
    setPlayerGrid(40, 40);
    updateViewWindow();
    for (const auto& c : cases) {
        ASSERT_EQ(planAreaRequests(c.dir), 1) << c.dir;
        ASSERT_EQ(areaReqNum, (int)c.rects.size()) << c.dir;
        for (size_t i = 0; i < c.rects.size(); i++) {
            EXPECT_EQ(areaReqX1[i], c.rects[i].x1) << c.dir << " " << i;
            EXPECT_EQ(areaReqY1[i], c.rects[i].y1) << c.dir << " " << i;
            EXPECT_EQ(areaReqX2[i], c.rects[i].x2) << c.dir << " " << i;
            EXPECT_EQ(areaReqY2[i], c.rects[i].y2) << c.dir << " " << i;
        }
    }
}

TEST_F(MapCacheTest, PlanningStartsAtTheFirstMissingCellAndNeedsTheWholeWindow)
{
    setMap(0, 5, 100, 100, 0, 0, 0, 0);
    setPlayerGrid(40, 40);
    updateViewWindow();
    // Column 51 received down to row 40: the strip starts one row above 41.
    for (int y = 29; y <= 40; y++)
        viewFlags[(size_t)viewIndex(51, y)] = 0xC000;
    ASSERT_EQ(planAreaRequests(2), 1);
    EXPECT_EQ(areaReqY1[0], 40);
    EXPECT_EQ(areaReqY2[0], 52);
    // The whole line received: nothing to ask for.
    for (int y = 29; y <= 51; y++)
        viewFlags[(size_t)viewIndex(51, y)] = 0xC000;
    EXPECT_EQ(planAreaRequests(2), 0);
    // Diagonal 3 still finds the bottom line.
    ASSERT_EQ(planAreaRequests(3), 1);
    EXPECT_EQ(areaReqNum, 1);
    EXPECT_EQ(areaReqY1[0], 51);

    // (35, 19): the window is cut by the top edge (height 50).
    setPlayerGrid(35, 19);
    updateViewWindow();
    ASSERT_EQ(viewHeight, 50);
    for (int d = 0; d < 8; d++)
        EXPECT_EQ(planAreaRequests(d), 0) << d;
}

TEST_F(MapCacheTest, RequestAreasSendsThePlannedStripsAndWaits)
{
    setMap(3, 5, 100, 100, 0, 0, 0, 0);
    setPlayerGrid(40, 40);
    updateViewWindow();
    sent();
    requestAreas(3);
    EXPECT_EQ(sent(), (std::vector<std::string>{mRequest(3, 5, 51, 28, 53, 52), mRequest(3, 5, 28, 51, 52, 53)}));
    EXPECT_EQ(mapWait, 1);
    EXPECT_EQ(areaReqDir, 3);

    // Nothing missing: nothing sent, the wait left as it is.
    mapWait = 0;
    viewFlags.fill(0xC000);
    requestAreas(6);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(mapWait, 0);
    EXPECT_EQ(areaReqDir, 3);
}

}   // namespace
