/*
 * Checks palette changes frame by frame. changePalette records a wish, and each updatePalette call
 * advances one frame: it reads the palette file, blends the colours and moves palFadeStep. The
 * tests write their own files under Bin/pal, so a file can also be absent or turn up late.
 */
#include <string>

#include "display_fixture.h"

namespace {

class PaletteTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        startMode(1);
    }
    // A palette file whose 224 colours are all (r, g, b).
    void writePalette(const char* name, int r, int g, int b)
    {
        // The file is 224 triples in the order blue, green, red, 672 bytes in all, and fills
        // entries 16 to 239.
        std::string bytes;
        for (int i = 0; i < 224; i++) {
            bytes += static_cast<char>(b);
            bytes += static_cast<char>(g);
            bytes += static_cast<char>(r);
        }
        writeFile(std::string("Bin/pal/") + name, bytes);
    }
    // Palette 0 (grey 100) loaded and settled.
    void settle()
    {
        // initPalette fails without this file, so it is written first. The second update is the
        // one that ends the fade state.
        writePalette("palet_00.vmp", 100, 100, 100);
        ASSERT_EQ(initPalette(), 1);
        updatePalette();
        updatePalette();
        ASSERT_EQ(palFadeActive, 0);
    }
};

}   // namespace

TEST_F(PaletteTest, FadeToBlackCounters)
{
    settle();
    writePalette("palet_black.vmp", 0, 0, 0);
    changePalette(19, 30);
    updatePalette();
    EXPECT_EQ(palFadeStep, 1);
    EXPECT_EQ(palFading, 1);
    // Over 30 frames the step rises by one every second frame or so, to 16 after the 30th. The
    // update after that ends the fade and jumps it by 10.
    for (int i = 2; i <= 30; i++)
        updatePalette();
    EXPECT_EQ(palFadeStep, 16);
    updatePalette();
    EXPECT_EQ(palFadeStep, 26);
    EXPECT_EQ(palFading, 0);
    for (int i = 16; i < 240; i++)
        ASSERT_TRUE(palette[i].red == 0 && palette[i].green == 0 && palette[i].blue == 0) << i;
    EXPECT_EQ(tint[0] | tint[1] | tint[2], 0);
    EXPECT_EQ(paletteTable16[16], 1);   // black is stored as 1
    EXPECT_EQ(paletteTable16[0], 0);
    EXPECT_EQ(paletteTable16[255], 0xFFFF);
}

TEST_F(PaletteTest, HalfwayColoursAndZeroFrames)
{
    settle();
    writePalette("palet_05.vmp", 200, 0, 50);
    // With zero frames the first update already shows the target colours, but palFadeActive drops
    // only on the next.
    changePalette(5, 0);
    updatePalette();
    EXPECT_EQ(palette[20].red, 200);
    EXPECT_EQ(palette[20].blue, 50);
    EXPECT_EQ(palFadeActive, 1);
    updatePalette();
    EXPECT_EQ(palFadeActive, 0);

    writePalette("palet_06.vmp", 0, 0, 0);
    changePalette(6, 4);
    updatePalette();
    updatePalette();
    EXPECT_EQ(palette[20].red, 100);   // 200 - 2 x 50
    // Half of 50 exactly: subtracting a truncated 50 / 4 = 12 twice would have given 26.
    EXPECT_EQ(palette[20].blue, 25);
}

TEST_F(PaletteTest, LongFadeMovesTheVersionEvery12Frames)
{
    settle();
    writePalette("palet_01.vmp", 0, 0, 0);
    changePalette(1, 240);
    updatePalette();
    // The step next moves on the 12th and the 24th update, counted from the start of the fade.
    int first = palFadeStep;
    for (int i = 0; i < 10; i++)
        updatePalette();
    EXPECT_EQ(palFadeStep, first);
    updatePalette();
    EXPECT_EQ(palFadeStep, first + 1);
    for (int i = 0; i < 12; i++)
        updatePalette();
    EXPECT_EQ(palFadeStep, first + 2);
}

TEST_F(PaletteTest, RefusedIndexesAndRepeats)
{
    settle();
    int step = palFadeStep;
    // A refused index is returned as it came and leaves the request alone, whereas an accepted
    // call returns the frame count. Asking for the current palette starts no fade.
    EXPECT_EQ(changePalette(39, 10), 39);
    EXPECT_EQ(changePalette(-1, 10), -1);
    EXPECT_EQ(palReqNo, 0);
    EXPECT_EQ(changePalette(0, 10), 10);
    updatePalette();
    EXPECT_EQ(palFadeStep, step);
    EXPECT_EQ(palFadeActive, 0);
}

TEST_F(PaletteTest, Entry168StaysBlackAndMissingFilesWait)
{
    settle();
    EXPECT_EQ(palette[168].red | palette[168].green | palette[168].blue, 0);
    EXPECT_EQ(palette[167].red, 100);
    changePalette(7, 1);
    updatePalette();   // palet_07 is missing: nothing changes, it is asked again
    EXPECT_EQ(palCurNo, 0);
    writePalette("palet_07.vmp", 10, 20, 30);
    // The request is still pending, so the new file is picked up without another changePalette.
    updatePalette();
    EXPECT_EQ(palCurNo, 7);
    EXPECT_EQ(palette[17].green, 20);
    EXPECT_EQ(palette[168].green, 0);
}

TEST_F(PaletteTest, MissingFirstPaletteStopsStartUp)
{
    // settle() was not called, so palet_00.vmp does not exist.
    EXPECT_EQ(initPalette(), 0);
    ASSERT_EQ(host->boxes().size(), 1u);
    EXPECT_EQ(host->boxes()[0].text, "请使用Vellorin最新登陆器登陆!");
}

TEST_F(PaletteTest, TintMaps)
{
    tint[0] = 255;
    tint[1] = 64;
    tint[2] = 128;
    buildTintMaps();
    // A tint of 128 is neutral: the map gives value * tint / 128, capped at 255. For 200 that is
    // 398, cut to 255, then 100 and 200.
    EXPECT_EQ(tintMap[0][200], 255);
    EXPECT_EQ(tintMap[1][200], 100);
    EXPECT_EQ(tintMap[2][200], 200);
}
