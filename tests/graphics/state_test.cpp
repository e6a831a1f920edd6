#include "gfx_fixture.h"
#include "graphics/font.h"

// A reset in the middle of a game: everything held goes, changed values
// come back, and the text queue feeds the display list again.
TEST_F(GfxTest, ResetReleasesAndRestores)
{
    dm::DataSet set;
    minimalSet(set);
    ASSERT_EQ(load(set), 0);
    startDisplay();
    ASSERT_NE(pDirectDraw, nullptr);
    ASSERT_NE(spritePalIndex[1], nullptr);
    changePalette(5, 10);
    selectDataCheckList(DATA_LIST_RELEASE);
    fontTbl[7].face = 3;
    queueTextChainEntry = nullptr;

    resetAllState();
    EXPECT_EQ(pDirectDraw, nullptr);
    EXPECT_EQ(backBufferPixels, nullptr);
    EXPECT_EQ(pBattleSurface, nullptr);
    EXPECT_EQ(pSpriteInfo, nullptr);
    EXPECT_EQ(spriteSurface, nullptr);
    EXPECT_EQ(pColorCache, nullptr);
    EXPECT_EQ(spritePalIndex[1], nullptr);
    EXPECT_EQ(graphicFileTbl[0], nullptr);
    EXPECT_EQ(piecePool[0].surface, nullptr);
    EXPECT_STREQ(dataFileName[DATA_CRD][0], "*3");   // load resolved it
    EXPECT_EQ(fontTbl[7].face, -1);
    EXPECT_EQ(palReqNo, 0);
    EXPECT_EQ(palFadeFrames, 1);
    EXPECT_EQ(palCurNo, -1);
    EXPECT_EQ(drawModeSetting, 1);
    EXPECT_EQ(maxGraphics, MAX_GRAPHICS);
    EXPECT_EQ(decodedNo, -1);
    EXPECT_EQ(baseColorTable.key, -1);

    addTextFont(0, 0, 2, 0, 0, "a", 0);
    ASSERT_EQ(dispCount, 1);
    EXPECT_EQ(dispList[0].kind, DISP_TEXT);
}
