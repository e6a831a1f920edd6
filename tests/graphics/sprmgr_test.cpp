#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gfx_fixture.h"
#include "graphics/palette.h"

namespace {

std::vector<uint8_t> rdRecord(uint8_t flags, uint32_t w, uint32_t h, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> r = {'R', 'D', flags, 0};
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; i++)
            r.push_back((uint8_t)(v >> (8 * i)));
    };
    put(w);
    put(h);
    put((uint32_t)(16 + data.size()));
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// Replaces a file by a copy with the same modification time, until the
// copy's inode change time differs from the file's (the clock may be coarse).
void replaceByCopy(const std::filesystem::path& p)
{
    plat::FileTimes before, after;
    ASSERT_TRUE(plat::fileTimes(p.c_str(), &before));
    auto modified = std::filesystem::last_write_time(p);
    for (int i = 0; i < 2000; i++) {
        std::filesystem::copy_file(p, "copy.tmp", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::last_write_time("copy.tmp", modified);
        std::filesystem::rename("copy.tmp", p);
        ASSERT_TRUE(plat::fileTimes(p.c_str(), &after));
        ASSERT_EQ(after.modifiedSec, before.modifiedSec);
        ASSERT_EQ(after.modifiedNsec, before.modifiedNsec);
        if (after.changedSec != before.changedSec || after.changedNsec != before.changedNsec)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the inode change time of " << p << " stays the same";
}

struct RleCase {
    std::vector<uint8_t> stream;
    uint32_t count;
    int value;   // -1: the bytes after the control bytes
};

}   // namespace

TEST(DecodeRD, RunLengthExamples)
{
    std::vector<uint8_t> lit304(0x304);
    for (size_t i = 0; i < lit304.size(); i++)
        lit304[i] = (uint8_t)(i * 7);
    std::vector<uint8_t> s304 = {0x13, 0x04};
    s304.insert(s304.end(), lit304.begin(), lit304.end());
    const RleCase cases[] = {
        {{0xC5}, 5, 0},
        {{0x85, 0x07}, 5, 7},
        {{0x91, 0x33, 0x02}, 0x102, 0x33},
        {{0xA1, 0x09, 0x00, 0x10}, 0x10010, 9},
        {{0xE1, 0x00, 0x10}, 0x10010, 0},
        {s304, 0x304, -1},
        {{0x03, 1, 2, 3}, 3, -1},
    };
    static uint8_t out[GRAPHIC_BUF_SIZE];
    for (const RleCase& c : cases) {
        std::vector<uint8_t> rec = rdRecord(1, c.count, 1, c.stream);
        std::memset(out, 0xEE, sizeof out);
        int w = 0, h = 0, pal = -1;
        uint32_t size = 0;
        ASSERT_EQ(decodeGraphicRD(rec.data(), (uint32_t)rec.size(), out, sizeof out, &w, &h, &size, &pal), out);
        EXPECT_EQ(size, c.count);
        EXPECT_EQ(pal, 0);
        for (uint32_t i = 0; i < c.count; i++) {
            int want = c.value >= 0 ? c.value : c.stream[c.stream.size() - c.count + i];
            ASSERT_EQ(out[i], want) << "case of " << c.count << " at " << i;
        }
        EXPECT_EQ(out[c.count], 0xEE);
    }
}

TEST(DecodeRD, RawWithPaletteAndRefusals)
{
    static uint8_t out[GRAPHIC_BUF_SIZE];
    int w, h, pal;
    uint32_t size;
    // Raw with its own palette: 2x2 pixels then 4 palette bytes.
    std::vector<uint8_t> rec = {'R', 'D', 2, 0, 2, 0, 0, 0, 2, 0, 0, 0, 28, 0,
                                0,   0,   4, 0, 0, 0, 1, 2, 3, 4, 9, 9, 9,  9};
    ASSERT_NE(decodeGraphicRD(rec.data(), (uint32_t)rec.size(), out, sizeof out, &w, &h, &size, &pal), nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pal, 4);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(out[7], 9);

    std::vector<uint8_t> notRD = rec;
    notRD[0] = 'X';
    EXPECT_EQ(decodeGraphicRD(notRD.data(), (uint32_t)notRD.size(), out, sizeof out, &w, &h, &size, &pal), nullptr);
    // A raw record shorter than its pixels.
    EXPECT_EQ(decodeGraphicRD(rec.data(), 22, out, sizeof out, &w, &h, &size, &pal), nullptr);
    // Larger than the decode buffer.
    std::vector<uint8_t> big = rdRecord(1, 1001, 1000, {0xC1});
    EXPECT_EQ(decodeGraphicRD(big.data(), (uint32_t)big.size(), out, sizeof out, &w, &h, &size, &pal), nullptr);
    // A small graphic whose stream runs past the buffer.
    std::vector<uint8_t> over = rdRecord(1, 4, 4, {0xEF, 0xFF, 0xFF, 0xEF, 0xFF, 0xFF});
    EXPECT_EQ(decodeGraphicRD(over.data(), (uint32_t)over.size(), out, sizeof out, &w, &h, &size, &pal), nullptr);
    // A stream cut inside a run stays within the record.
    std::vector<uint8_t> cut = rdRecord(1, 4, 4, {0x1F});
    EXPECT_NE(decodeGraphicRD(cut.data(), (uint32_t)cut.size(), out, sizeof out, &w, &h, &size, &pal), nullptr);
    EXPECT_EQ(decodeGraphicRD(rec.data(), (uint32_t)rec.size(), nullptr, 0, &w, &h, &size, &pal), nullptr);
}

TEST_F(GfxTest, EditionBasesAndLookups)
{
    dm::DataSet set;
    for (int i = 0; i < 5; i++)
        set.ed[0].addGraphic(graphic(1000 + i, 8, 6, (uint8_t)(20 + i)));
    for (int i = 0; i < 3; i++)
        set.ed[1].addGraphic(graphic(2000 + i, 8, 6, 30));
    for (int i = 0; i < 2; i++) {
        dm::GraphicDef g = graphic(3000 + i, 10, 12, 40, false);
        g.offX = -5;
        g.offY = -12;
        g.east = 2;
        g.south = 3;
        g.attr = 1203;
        set.ed[3].addGraphic(g);
    }
    ASSERT_EQ(load(set), 0);
    EXPECT_EQ(graphicFileBase[0], 0);
    EXPECT_EQ(graphicFileBase[1], 5);
    EXPECT_EQ(graphicFileBase[2], 8);   // a missing edition keeps the base
    EXPECT_EQ(graphicFileBase[3], 8);
    EXPECT_EQ(graphicFileBase[4], 10);
    EXPECT_EQ(indexOf(1004), 4);
    EXPECT_EQ(indexOf(2000), 5);
    EXPECT_EQ(indexOf(3001), 9);
    EXPECT_EQ(indexOf(4242), 0);
    EXPECT_EQ(indexOf(-1), 0);
    EXPECT_EQ(indexOf(MAX_GRAPHICS), 0);
    EXPECT_EQ(getGraphicNo(9), 3001);
    EXPECT_EQ(getGraphicNo(-1), -1);
    EXPECT_EQ(getGraphicNo(MAX_GRAPHICS), -1);

    int16_t a = 7, b = 7;
    uint8_t e = 7, s = 7;
    EXPECT_EQ(getGraphicOffset(9, &a, &b), 1);
    EXPECT_EQ(a, -5);
    EXPECT_EQ(b, -12);
    EXPECT_EQ(getGraphicFootprint(9, &e, &s), 1);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(getGraphicHit(9, &a), 1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(getGraphicKind(9, &a), 1);
    EXPECT_EQ(a, 12);
    for (int bad : {-1, -100000, MAX_GRAPHICS}) {
        a = b = 7;
        EXPECT_EQ(getGraphicSize(bad, &a, &b), 0);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(getGraphicOffset(bad, &a, &b), 0);
        EXPECT_EQ(getGraphicHit(bad, &a), 0);
    }

    uint8_t* px;
    int w, h, pal;
    ASSERT_EQ(readGraphic(9, &px, &w, &h, &pal), 1);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(px[0], 40);
    ASSERT_EQ(readGraphic(2, &px, &w, &h, nullptr), 1);
    EXPECT_EQ(px[w * h - 1], 22);
    EXPECT_EQ(readGraphic(-3, &px, &w, &h, nullptr), 0);
}

TEST_F(GfxTest, MissingRequiredEditionsAndBrokenRecords)
{
    dm::DataSet only0;
    only0.ed[0].addGraphic(graphic(1000, 4, 4, 20));
    EXPECT_EQ(load(only0), 2);

    std::filesystem::remove_all("Bin");
    dm::DataSet set;
    minimalSet(set);
    // A record pointing past the table, one with an oversized record, one
    // that is not "RD", and one past the end of the file.
    set.ed[0].addInfo(1500, 0, 10, 0, 0, 4, 4, 0, 0, 0);
    set.ed[0].info[40] = 0x80;   // bitmap number of record 1: 0x...80 -> far away
    set.ed[0].info[43] = 0x00;
    set.ed[0].info[42] = 0x0F;
    set.ed[0].addInfo(1501, 0, 2000000, 0, 0, 4, 4, 0, 0, 0);
    set.ed[0].addInfo(1502, 2, 20, 0, 0, 4, 4, 0, 0, 0);
    set.ed[0].addInfo(1503, 100000, 20, 0, 0, 4, 4, 0, 0, 0);
    ASSERT_EQ(load(set), 0);
    EXPECT_EQ(graphicNoIndex[1500], 0);
    uint8_t* px;
    int w, h;
    for (int n : {1501, 1502, 1503})
        EXPECT_EQ(readGraphic(indexOf(n), &px, &w, &h, nullptr), 0) << n;
    EXPECT_EQ(readGraphic(indexOf(1), &px, &w, &h, nullptr), 1);
}

TEST_F(GfxTest, ShortOwnPaletteAtTheEndOfTheBuffer)
{
    // 1250x799 pixels and a 12-byte palette: the colour tables read 768
    // palette bytes, past the 1,000,000 bytes of pixels and palette.
    dm::DataSet set;
    minimalSet(set);
    std::vector<uint8_t> stream = {0xEF, 0x3D, 0x5E};   // 0xF3D5E = 998750 zeros
    stream.push_back(12);
    for (int i = 0; i < 12; i++)
        stream.push_back((uint8_t)(0xA0 + i));
    std::vector<uint8_t> rec = {'R', 'D', 3, 0, 0xE2, 0x04, 0, 0, 0x1F, 0x03, 0, 0};
    uint32_t total = (uint32_t)(20 + stream.size());
    for (uint32_t v : {total, 12u})
        for (int i = 0; i < 4; i++)
            rec.push_back((uint8_t)(v >> (8 * i)));
    rec.insert(rec.end(), stream.begin(), stream.end());
    // Stale bytes of an earlier graphic must not show through the palette.
    set.ed[0].addGraphic(graphic(1600, 1000, 999, 0x77));
    uint32_t at = (uint32_t)set.ed[0].graphic.size();
    set.ed[0].graphic.insert(set.ed[0].graphic.end(), rec.begin(), rec.end());
    set.ed[0].addInfo(1601, at, (uint32_t)rec.size(), 0, 0, 1250, 799, 0, 0, 0);
    ASSERT_EQ(load(set), 0);

    uint8_t* px;
    int w, h, pal;
    ASSERT_EQ(readGraphic(indexOf(1600), &px, &w, &h, &pal), 1);
    ASSERT_EQ(readGraphic(indexOf(1601), &px, &w, &h, &pal), 1);
    ASSERT_EQ(w * h, 998750);
    EXPECT_EQ(pal, 12);
    EXPECT_EQ(px[w * h + 11], 0xAB);
    for (int i = 12; i < 768; i++)
        ASSERT_EQ(px[w * h + i], 0) << i;
}

TEST_F(GfxTest, AutoMapColoursCachedAndRebuilt)
{
    dm::DataSet set;
    set.ed[0].addGraphic(graphic(1000, 8, 8, 40));
    set.ed[0].addGraphic(graphic(30000, 8, 8, 50));   // not a map number
    set.ed[2].addGraphic(graphic(220005, 8, 8, 60));
    set.ed[3].addGraphic(graphic(1001, 8, 8, 70));   // edition 3 is not a map edition
    ASSERT_EQ(load(set), 0);
    initAutoMapColor(dataFilePath[DATA_GRAPHIC_INFO]);
    EXPECT_EQ(autoMapColorTbl[1000], 40);
    EXPECT_EQ(autoMapColorTbl[20005], 60);
    EXPECT_EQ(autoMapColorTbl[1001], 0);
    ASSERT_EQ(std::filesystem::file_size("data/auto.dat"), 65550u);

    // Each change of graphic-info file 2 rebuilds it: a new modification
    // time, and a copy that keeps the modification time (as archives and
    // "cp -p" make) but has a new inode change time.
    auto p = std::filesystem::path("Bin/GraphicInfoV2.bin");
    const std::function<void()> changes[] = {
        [&] { std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(5)); },
        [&] { replaceByCopy(p); },
    };
    for (const auto& change : changes) {
        // A valid file is read, not rebuilt.
        std::string file = readFile("data/auto.dat");
        file[14 + 1000] = 99;
        writeFile("data/auto.dat", file);
        initAutoMapColor(dataFilePath[DATA_GRAPHIC_INFO]);
        EXPECT_EQ(autoMapColorTbl[1000], 99);

        change();
        initAutoMapColor(dataFilePath[DATA_GRAPHIC_INFO]);
        EXPECT_EQ(autoMapColorTbl[1000], 40);
        EXPECT_EQ((uint8_t)readFile("data/auto.dat")[14 + 1000], 40);
    }
}
