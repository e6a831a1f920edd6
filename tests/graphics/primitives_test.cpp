/*
 * Checks boxes, particle dots, nearest colours and the bitmap writer against exact pixels and
 * bytes. The drawing tests paint into the 16-bit back buffer of mode 1, with palette entries
 * replaced by recognisable values, and count what is no longer 0. The screenshot tests read the
 * saved files back and catch the report text through graphicsHooks, which must be reset to null
 * afterwards because it is global.
 */
#include <cstring>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "graphics/hooks.h"
#include "graphics/primitives.h"

namespace {

class PrimTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        startMode(1);
        // Entry i becomes 0x1000 + i, so each index can be read off the screen and none looks like
        // the cleared 0.
        for (int i = 0; i < 256; i++)
            paletteTable16[i] = static_cast<uint16_t>(0x1000 + i);
        clearBackBuffer();
    }
    static int painted()
    {
        int n = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                n += screen(x, y) != 0;
        return n;
    }
};

// The report hooks capture nothing and append here instead, so a test clears it before it starts.
std::vector<std::string> reported;

}   // namespace

TEST_F(PrimTest, SmallBoxes)
{
    // The right and bottom edges are exclusive: 3 by 3 pixels less the four corners leaves 5.
    drawBox(10, 10, 13, 13, 5, 1);
    EXPECT_EQ(painted(), 5);
    EXPECT_EQ(screen(11, 10), 0x1005);
    EXPECT_EQ(screen(10, 10), 0);
    clearBackBuffer();
    // A box two pixels wide paints nothing in modes 0 and 1, whatever its height.
    drawBox(10, 10, 12, 20, 5, 0);
    drawBox(10, 10, 12, 20, 5, 1);
    EXPECT_EQ(painted(), 0);
    drawBox(10, 10, 11, 10, 5, 2);
    EXPECT_EQ(painted(), 1);
    EXPECT_EQ(screen(11, 10), 0x1005);
}

TEST_F(PrimTest, ClippedOutlineAndItsColour)
{
    // Clipping happens before the outline is drawn, so the frame runs along the screen's edge with
    // its corners left out. Colour 256 lies beyond the palette and gives a fixed light blue.
    drawBox(-5, -5, 700, 500, 256, 0);
    EXPECT_EQ(screen(0, 0), 0);
    EXPECT_EQ(screen(639, 0), 0);
    EXPECT_EQ(screen(0, 479), 0);
    EXPECT_EQ(screen(639, 479), 0);
    uint16_t lightBlue = static_cast<uint16_t>((162 >> 3) << 11 | (232 >> 2) << 5 | (255 >> 3));
    EXPECT_EQ(screen(1, 0), lightBlue);
    EXPECT_EQ(screen(638, 1), lightBlue);
    EXPECT_EQ(screen(0, 240), lightBlue);
    EXPECT_EQ(screen(2, 2), lightBlue);
    // The outline reaches (2, 2) but not further in, since mode 0 does not fill.
    EXPECT_EQ(screen(3, 3), 0);
}

TEST_F(PrimTest, ParticlesAtTheEdge)
{
    // x 635 is still drawn, while 636 drops the whole dot. The last dot is 3 wide and 2 high,
    // which gives the 6 in the total.
    PARTICLE_DOT dots[] = {
        {635, 467, 0, 0, 1, 0, 0},
        {636, 10, 0, 0, 1, 0, 0},
        {100, 100, 0, 0, 2, 0, 1},
        {200, 100, 3, 2, 4, 1, 2},
    };
    plotParticleDots(dots, 4);
    EXPECT_EQ(screen(635, 467), 0x1000 + 143);
    EXPECT_EQ(screen(636, 470), 0x1000 + 143);
    EXPECT_EQ(screen(636, 10), 0);
    EXPECT_EQ(screen(100, 100), 0x1000 + 162);
    EXPECT_EQ(screen(101, 100), 0x1000 + 159);
    EXPECT_EQ(screen(202, 101), 0x1000 + 147);
    EXPECT_EQ(screen(203, 101), 0);
    EXPECT_EQ(painted(), 4 + 16 + 6);
}

TEST_F(PrimTest, NearestColourSkipsTheFixedEntries)
{
    uint8_t pal[256 * 4] = {};
    for (int i = 1; i < 256; i++)
        pal[i * 4 + 1] = 255;   // green everywhere else
    // Entry 9 matches red exactly, yet 200 with its 250 must win because 9 is passed over. Entry 0
    // can still be chosen, as black shows.
    pal[9 * 4] = 255;           // byte 0 is red here
    pal[9 * 4 + 1] = 0;
    pal[200 * 4] = 250;
    pal[200 * 4 + 1] = 0;
    EXPECT_EQ(getNearestColor(0x0000FF, pal, 256), 200);
    EXPECT_EQ(getNearestColor(0x000000, pal, 256), 0);
}

TEST_F(PrimTest, ScreenshotBytesAndCounter)
{
    reported.clear();
    graphicsHooks.screenShotReport = [](const char* text, int color, int size) {
        EXPECT_EQ(color, 4);
        EXPECT_EQ(size, 3);
        reported.emplace_back(text);
    };
    // Five bits of red, 31, become 31 << 3 = 0xF8 and six of green 63 << 2 = 0xFC; the low bits
    // stay 0. The file stores blue, green, red.
    screen(0, 0) = 0xF800;       // red, top left
    screen(639, 479) = 0x001F;   // blue, bottom right
    screen(1, 0) = 0x07E0;
    saveScreenShot();
    saveScreenShot();
    graphicsHooks.screenShotReport = nullptr;

    char host0[256], own0[256], host1[256];
    screenShotName(0, host0, sizeof host0, own0, sizeof own0);
    screenShotName(1, host1, sizeof host1, nullptr, 0);
    EXPECT_EQ(std::string(host0).substr(0, 15), "VellVM载图/VM");
    std::string bmp = readFile(host0);
    ASSERT_EQ(bmp.size(), 921654u);
    EXPECT_EQ(readFile(host1).size(), 921654u);
    // Reads four bytes, lowest first. The casts to uint8_t keep a signed char from spreading its
    // sign bit.
    auto u32 = [&](int at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at])) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
               static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 921654u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 640u);
    EXPECT_EQ(u32(22), 480u);
    // Two 16-bit fields share this word: one plane, then 24 bits a pixel.
    EXPECT_EQ(u32(26) & 0xFFFF, 1u);
    EXPECT_EQ(u32(26) >> 16, 24u);
    // Bottom row first: the last row on file is the top of the screen.
    size_t top = 54 + 479 * 1920;
    // The length is given because the bytes contain zeros, at which a plain literal would end.
    EXPECT_EQ(bmp.substr(top, 6), std::string("\x00\x00\xf8\x00\xfc\x00", 6));
    EXPECT_EQ(bmp.substr(54 + 639 * 3, 3), std::string("\xf8\x00\x00", 3));

    ASSERT_EQ(reported.size(), 2u);
    // 画面撷取成功。(name)
    EXPECT_EQ(reported[0], std::string("\xbb\xad\xc3\xe6\xdf\xa2\xc8\xa1\xb3\xc9\xb9\xa6\xa1\xa3(") + own0 + ")");
}

TEST_F(PrimTest, ThousandShotsADayIsTheLimit)
{
    reported.clear();
    graphicsHooks.screenShotReport = [](const char* text, int, int) { reported.emplace_back(text); };
    // Occupies all the names 0 to 999, so saveScreenShot finds no free one and reports the limit
    // instead.
    for (int n = 0; n < 1000; n++) {
        char name[256];
        screenShotName(n, name, sizeof name, nullptr, 0);
        writeFile(name, "x");
    }
    saveScreenShot();
    graphicsHooks.screenShotReport = nullptr;
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(plat::toUtf8(reported[0].c_str(), plat::Codepage::CP949), "오늘은 더 이상 화상을 보존할 수 없습니다. ");
}

TEST_F(PrimTest, BmpRowsArePaddedAndMayRunTopDown)
{
    const uint8_t px[2 * 12] = {1, 2, 3};
    // A negative height marks rows stored top first: it goes into the header as it is, FE FF FF
    // FF, and the first input row comes first on file. The size is 54 + 24 = 78, or 0x4E.
    ASSERT_EQ(writeBmp(px, 3, -2, "small.bmp"), 1);
    std::string bmp = readFile("small.bmp");
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);   // 9 bytes a row padded to 12
    EXPECT_EQ(bmp.substr(2, 4), std::string("\x4e\x00\x00\x00", 4));
    EXPECT_EQ(bmp.substr(22, 4), std::string("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(bmp.substr(54, 3), std::string("\x01\x02\x03", 3));
    // A width of zero is refused with 0.
    EXPECT_EQ(writeBmp(px, 0, 2, "none.bmp"), 0);
}
