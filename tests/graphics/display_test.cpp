/*
 * Starts the display under varied capabilities of the headless backend and checks what it settles
 * on. Each test changes host->caps or the mode settings first, since initDirectDraw picks the mode
 * from them, and then reads the globals it leaves: drawMode, textureStage, the message boxes and
 * data/update.dat. Further tests cover the colour shift tables, one presented frame and the
 * release of the surfaces. These globals outlive a test, so values such as clearColor and the
 * pixel format are put back by hand.
 */
#include "display_fixture.h"

#include "game/startup.h"

namespace {

const char* const M1 = "설정한 묘화 기능으로 기동할 수 없었습니다. \n묘화 기능\u30001으로 기동합니다. ";
const char* const M2 = "설정한 묘화 기능으로 기동할 수 없었습니다. \n묘화 기능\u30002로 기동합니다. ";
const char* const M3 = "설정한 묘화 기능으로 기동할 수 없었습니다. \n묘화 기능\u30003으로 기동합니다. ";
const char* const NO_D3D = "Direct3D 오브젝트의 작성에 실패. ";

// One start-up: mode is the value expected in both drawMode and drawModeSetting afterwards, and
// updateFile is the exact text of data/update.dat.
struct ModeCase {
    const char* name;
    int setting;
    void (*caps)(plat::DisplayCaps&);
    int mode;
    const char* firstBox;   // null: none
    const char* secondBox;
    const char* updateFile;   // null: not written
};

// Clearing device flags from the top steps setting 4 down: without device[2] it ends in 3, without
// [1] and [2] in 2, and setting 3 with none left ends in 1.
void noTnl(plat::DisplayCaps& c) { c.device[2] = false; }
void rgbOnly(plat::DisplayCaps& c) { c.device[1] = c.device[2] = false; }
void noDevice(plat::DisplayCaps& c) { c.device[0] = c.device[1] = c.device[2] = false; }
void noObject(plat::DisplayCaps& c) { c.deviceObject = false; }
void stateRefused(plat::DisplayCaps& c) { c.deviceStateFails = true; }
void probeNeverReads(plat::DisplayCaps& c) { c.textureProbeMisses = 8; }
void keep(plat::DisplayCaps&) { }

// Settings 0 and 255 (the byte of -1) fall back to 1 with a message but write no file, while 5
// drops to 4 silently and does write one.
const ModeCase MODE_CASES[] = {
    {"setting1", 1, keep, 1, nullptr, nullptr, nullptr},
    {"setting0", 0, keep, 1, M1, nullptr, nullptr},
    {"negative", 255, keep, 1, M1, nullptr, nullptr},
    {"tnl", 4, keep, 4, nullptr, nullptr, nullptr},
    {"fourWithoutTnl", 4, noTnl, 3, M3, nullptr, "3"},
    {"fiveOnTnl", 5, keep, 4, nullptr, nullptr, "4"},
    {"fourRgbOnly", 4, rgbOnly, 2, M2, nullptr, "2"},
    {"noDevice", 3, noDevice, 1, M1, nullptr, "1"},
    {"noDeviceObject", 2, noObject, 1, NO_D3D, M1, "1"},
    {"stateRefused", 2, stateRefused, 1, M1, nullptr, "1"},
    {"probeNeverReads", 2, probeNeverReads, 1, M1, nullptr, "1"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ModeCase's namespace;
// failures then print the row's name.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeFallback : public DisplayTest, public ::testing::WithParamInterface<ModeCase> { };

}   // namespace

TEST_P(ModeFallback, EndsInTheModeWithMessageAndFile)
{
    const ModeCase& c = GetParam();
    // startMode would not do here: it asserts that the requested mode is the one reached.
    c.caps(host->caps);
    drawModeSetting = static_cast<uint8_t>(c.setting);
    ASSERT_EQ(initDirectDraw(), 0);
    EXPECT_EQ(drawMode, c.mode);
    EXPECT_EQ(drawModeSetting, c.mode);
    EXPECT_EQ(isDirect3DActive(), c.mode > 1 ? 1 : 0);
    // box() gives an empty string past the last box, so the size check below is what tells an
    // empty message from none.
    EXPECT_EQ(box(*host, 0), c.firstBox ? c.firstBox : "");
    EXPECT_EQ(box(*host, 1), c.secondBox ? c.secondBox : "");
    EXPECT_EQ(host->boxes().size(), (c.firstBox ? 1u : 0u) + (c.secondBox ? 1u : 0u));
    if (c.updateFile)
        EXPECT_EQ(readFile("data/update.dat"), c.updateFile);
    else
        EXPECT_FALSE(plat::fileExists("data\\update.dat"));
}

INSTANTIATE_TEST_SUITE_P(Display, ModeFallback, ::testing::ValuesIn(MODE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, WindowOnDeepDesktopIsRefusedAndRetriedFullScreen)
{
    host->caps.desktopDepth = 32;
    windowMode = 1;
    EXPECT_EQ(initDirectDraw(), 2);
    EXPECT_EQ(box(*host, 0), "이 게임은 16 비트색이 아니면 움직이지 않습니다. ");
    EXPECT_FALSE(displayExists());

    // Emptied so that the count at the end covers the retry alone, whose first attempt still has
    // windowMode 1.
    host->clearBoxes();
    EXPECT_EQ(createDisplayWithRetry(), 1);
    EXPECT_EQ(windowMode, 0);
    EXPECT_EQ(displayBitDepth, 16);
    EXPECT_TRUE(displayExists());
    EXPECT_EQ(host->boxes().size(), 1u);   // the refusal, then full screen quietly
}

TEST_F(DisplayTest, ProbeMissesGiveTheTextureStage)
{
    host->caps.textureProbeMisses = 3;
    startMode(2);
    EXPECT_EQ(textureStage, 3);
}

TEST_F(DisplayTest, TextureSizesFollowTheCaps)
{
    // A 64x48 piece needs 66x50, two more each way. Powers of two raise that to 128x64, and a
    // square takes the longer side, 128x128; likewise 256 becomes 258, then 512.
    struct {
        uint32_t caps;
        int pieceW, pieceH, probeW, probeH;
    } cases[] = {
        {0, 66, 50, 258, 258},
        {TEXCAPS_POW2, 128, 64, 512, 512},
        {TEXCAPS_POW2 | TEXCAPS_SQUAREONLY, 128, 128, 512, 512},
    };
    for (const auto& c : cases) {
        host->caps.textureCaps = c.caps;
        startMode(2);
        EXPECT_EQ(pDirectDraw->textureWidth, c.pieceW);
        EXPECT_EQ(pDirectDraw->textureHeight, c.pieceH);
        plat::Surface* piece = createSurface(64, 48, 0, DDSCAPS_VIDEOMEMORY);
        plat::Surface* probe = createSurface(256, 256, 0, DDSCAPS_SYSTEMMEMORY);
        ASSERT_TRUE(piece && probe);
        EXPECT_EQ(piece->width, c.pieceW);
        EXPECT_EQ(piece->height, c.pieceH);
        EXPECT_EQ(probe->width, c.probeW);
        EXPECT_EQ(probe->height, c.probeH);
        ::releaseSurface(piece);
        ::releaseSurface(probe);
        releaseDirectDraw();
    }
}

TEST_F(DisplayTest, PixelFormatTables)
{
    // A loss is 8 minus the channel's bits, so 200 in five bits is 200 >> 3 = 25, and green 3
    // vanishes in either format.
    struct {
        uint32_t r, g, b;
        int losses[3], shifts[3];
        uint16_t white, red200;
    } cases[] = {
        {0xF800, 0x07E0, 0x001F, {3, 2, 3}, {11, 5, 0}, 0xFFFF, 25 << 11},
        {0x7C00, 0x03E0, 0x001F, {3, 3, 3}, {10, 5, 0}, 0x7FFF, 25 << 10},
    };
    for (const auto& c : cases) {
        setPixelFormat(c.r, c.g, c.b);
        EXPECT_EQ(redLoss, c.losses[0]);
        EXPECT_EQ(greenLoss, c.losses[1]);
        EXPECT_EQ(blueLoss, c.losses[2]);
        EXPECT_EQ(redShift, c.shifts[0]);
        EXPECT_EQ(greenShift, c.shifts[1]);
        EXPECT_EQ(blueShift, c.shifts[2]);
        PALDATA pd[256];
        fillPalData(pd);
        EXPECT_EQ(pd[255].red | pd[255].green | pd[255].blue, c.white);
        EXPECT_EQ(pd[200].red, c.red200);
        EXPECT_EQ(pd[3].green, 0);
    }
    // The tables are global, so 5-6-5 is restored for whatever runs next.
    setPixelFormat(0xF800, 0x07E0, 0x001F);
}

TEST_F(DisplayTest, PresentsTheBackBufferAndToggles)
{
    startMode(1);
    clearColor = rgb(3, 4, 5);
    clearBackBuffer();
    // The last pixel shows that the whole frame is copied, into rows of exactly 640 pixels.
    screen(639, 479) = 0x1234;
    int parity = frameParity;
    flipScreen();
    clearColor = 0;
    EXPECT_EQ(host->presentCount(), 1);
    EXPECT_EQ(host->lastFrame()[0], rgb(3, 4, 5));
    EXPECT_EQ(host->lastFrame()[639 + 479 * 640], 0x1234);
    EXPECT_EQ(frameParity, 1 - parity);
}

TEST_F(DisplayTest, ReleaseTwiceAndLostSurfaces)
{
    startMode(3);
    EXPECT_EQ(isSurfaceLost(), 0);
    host->caps.surfacesLost = true;
    EXPECT_EQ(isSurfaceLost(), 1);
    releaseDirectDraw();
    // A second release must find nothing left to free; TearDown calls it once more.
    releaseDirectDraw();
    EXPECT_FALSE(displayExists());
    EXPECT_EQ(backBufferPixels, nullptr);
    EXPECT_EQ(pBattleSurface, nullptr);
}
