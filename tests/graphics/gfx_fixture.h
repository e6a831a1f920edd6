// A test world with graphic data files made by the data maker.
#pragma once

#include <cstring>
#include <filesystem>

#include "datamaker.h"
#include "game/mainloop.h"
#include "graphics/anim.h"
#include "graphics/colortable.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/palette.h"
#include "graphics/datafiles.h"
#include "graphics/sprmgr.h"
#include "graphics/spritesurf.h"
#include "test_env.h"

// Writes the set into the test folder and points the data-file paths at it,
// with the shell's "*N" templates: every edition shares edition 3's coordinates.
inline bool writeDataSet(const dm::DataSet& set)
{
    bool ok = set.write(".", nullptr);
    plat::forgetFolderCache();
    for (int k : {DATA_CRD, DATA_CRD_INFO})
        for (int e = 0; e < EDITION_COUNT; e++)
            if (dataFileName[k][e][0] == '*')
                std::memcpy(dataFileName[k][e], dataFileName[k][3], DATA_NAME_SIZE);
    initDataFilePath();
    return ok;
}

class GfxTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        std::filesystem::create_directories("data");
    }
    void TearDown() override
    {
        if (displayUp) {
            releaseSpritePalettes();
            releaseColorCache();
            releaseDirectDraw();
        }
        closeAnimeFiles();
        closeGraphicFiles();
        releaseSpriteTables();
        GameTest::TearDown();
    }
    // Writes the set into the test folder and loads its graphic tables.
    int load(const dm::DataSet& set)
    {
        EXPECT_TRUE(writeDataSet(set));
        EXPECT_EQ(initSpriteTables(), 1);
        return loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]);
    }
    int loadAnime()
    {
        int r = InitSprBinFileOpen(dataFilePath[DATA_ANIME], dataFilePath[DATA_ANIME_INFO]);
        openCoordinateInfo(dataFilePath[DATA_CRD], dataFilePath[DATA_CRD_INFO]);
        return r;
    }
    // The display, the pool and the palettes over a loaded set.
    void startDisplay()
    {
        displayUp = true;
        ASSERT_EQ(initDirectDraw(), 0);
        ASSERT_EQ(initWorkSurfaces(), 1);
        initColorCache();
        ASSERT_EQ(initPalette(), 1);
        resetSpriteSurfaces();
        ASSERT_EQ(initSpritePalettes(), SPRITE_PAL_COUNT);
        limitSpriteLoad(0);
        drawFrameCount = 3;
    }
    static uint16_t pixelAt(int x, int y)
    {
        return *reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(backBufferPixels) +
                                                  y * backBufferPitch + x * 2);
    }
    // One frame of the list: sort, clear, draw.
    static void drawFrame()
    {
        sortDispList();
        clearBackBuffer();
        drawDispList();
        drawFrameCount++;
        dispCount = 0;
    }
    bool displayUp = false;
    static int indexOf(int number)
    {
        int i = -1;
        getGraphicIndex(number, &i);
        return i;
    }
    // A set with one plain graphic per edition 0 and 3 (the required ones).
    static void minimalSet(dm::DataSet& set)
    {
        set.ed[0].addGraphic(graphic(1, 4, 4, 0x20));
        set.ed[3].addGraphic(graphic(2, 4, 4, 0x30));
    }
    static dm::GraphicDef graphic(int number, int w, int h, uint8_t c, bool rle = true)
    {
        dm::GraphicDef g;
        g.number = number;
        g.pic = dm::Picture(w, h, c);
        g.rle = rle;
        return g;
    }
};
