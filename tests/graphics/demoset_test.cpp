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
    EXPECT_EQ(animeIndexCount, dm::demo::CHAR_ANIM_COUNT + 3);
    for (int n : {22025, 22027, 22028, 22029, 22211, 238558, 238564, 245158, 245159, 246687, 245151, 22311,
                  22212, 22002, 245310, 245318, dm::demo::FLOOR_FIRST, dm::demo::PAL_GRAPHIC})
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
