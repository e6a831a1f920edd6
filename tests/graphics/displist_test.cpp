/*
 * Follows sprites from the draw list to the back buffer. The addDisp functions append to dispList
 * and return the entry's index, or -2 when they refuse; sortDispList then orders dispSortKeys and
 * appends the particles, and drawing walks that order. Task sprites enter the same list through
 * addTaskSprites, which depends on frameParity. The last test runs the whole chain with generated
 * data files and checks single pixels.
 */
#include <cstring>

#include "core/action.h"

#include "gfx_fixture.h"

namespace {

class DispTest : public GfxTest {
protected:
    // Sorting moves the keys, not the entries, so an index returned by an add call still finds its
    // entry afterwards.
    static int drawnOrder(int k) { return dispSortKeys[k].no; }
};

}   // namespace

TEST_F(DispTest, PriorityOrderAndOverflow)
{
    dm::DataSet set;
    minimalSet(set);
    ASSERT_EQ(load(set), 0);
    int a = addDispSprite(0, 0, 10, -5, 0, nullptr);
    int b = addDispSprite(0, 0, 10, -6, 0, nullptr);
    int c = addDispSprite(0, 0, 9, -7, 0, nullptr);
    // Lower priorities are drawn first, so c at 9 leads. At the shared 10, b comes before a
    // although it was added later.
    sortDispList();
    ASSERT_EQ(dispCount, 4);   // and the particles at 20
    EXPECT_EQ(drawnOrder(0), c);
    EXPECT_EQ(drawnOrder(1), b);
    EXPECT_EQ(drawnOrder(2), a);
    EXPECT_EQ(dispList[drawnOrder(3)].kind, DISP_PARTICLES);
    EXPECT_EQ(dispList[a].bmpNo, -5);
    EXPECT_EQ(dispList[a].kind, DISP_SPRITE);

    // The minimal set holds graphics 1 and 2 alone, so 500 and 999 are unknown. Of the negative
    // numbers -1 is refused, while -5 to -7 were accepted above.
    EXPECT_EQ(addDispSprite(0, 0, 1, 500, 0, nullptr), -2);
    EXPECT_EQ(addDispSprite(0, 0, 1, -1, 0, nullptr), -2);
    EXPECT_EQ(addDispBitmap(0, 0, 1, 999, 0, nullptr), -2);

    dispCount = 0;
    int box = addDispBox(10, 20, 110, 60, 5, 0x00FF00, 1);
    ASSERT_EQ(box, 0);
    EXPECT_EQ(dispList[0].kind, DISP_BOX);
    // A box packs its two corners: x holds left and right, y top and bottom, the first of each
    // pair in the upper 16 bits. The colour sits in the low 24 bits of bmpNo.
    EXPECT_EQ(dispList[0].x, 10 << 16 | 110);
    EXPECT_EQ(dispList[0].y, 20 << 16 | 60);
    EXPECT_EQ((uint32_t)dispList[0].bmpNo, 0x9000FF00u);

    dispCount = 0;
    for (int i = 0; i < MAX_DISP; i++)
        ASSERT_EQ(addDispSprite(0, 0, 1, -2, 0, nullptr), i);
    // A full list answers -2 too, the same value as for an unknown graphic.
    EXPECT_EQ(addDispSprite(0, 0, 1, -2, 0, nullptr), -2);
    EXPECT_EQ(addDispBox(0, 0, 1, 1, 1, 0, 0), -2);

    // 4094 entries with a water graphic among them: cut to 4092, then the
    // wave and the particles.
    dispCount = 0;
    for (int i = 0; i < 4093; i++)
        addDispSprite(0, 0, 1, -2, 0, nullptr);
    addDispBitmap(0, 0, 1, 3100, 0, nullptr);
    ASSERT_EQ(waveFlag, 1);
    sortDispList();
    EXPECT_EQ(dispCount, 4094);
    EXPECT_EQ(dispList[4092].kind, DISP_WAVE);
    waveFlag = 0;
}

TEST_F(DispTest, TaskSpritesOnTheirFrames)
{
    dm::DataSet set;
    minimalSet(set);
    ASSERT_EQ(load(set), 0);
    initAction();
    ACTION* t = GetAction(100, 0);
    ASSERT_NE(t, nullptr);
    t->graphicNo = 1;
    t->x = 100;
    t->y = 50;
    t->offX = -3;
    t->scaleX = t->scaleY = 1.0f;
    t->dispPrio = 30;
    t->flags = ACT_ODD_FRAMES | ACT_DISP_PARAM1 | ACT_HALF_ALPHA;
    t->attr = defaultDrawAttr();
    // On even parity a task flagged ACT_ODD_FRAMES adds no entry, and its dispNo becomes -2 so
    // that no old index lingers.
    frameParity = 0;
    addTaskSprites();
    EXPECT_EQ(t->dispNo, -2);
    EXPECT_EQ(dispCount, 0);
    frameParity = 1;
    addTaskSprites();
    ASSERT_GE(t->dispNo, 0);
    const DISP_ENTRY& e = dispList[t->dispNo];
    // The offset is added to the position: 100 - 3 = 97.
    EXPECT_EQ(e.x, 97);
    EXPECT_EQ(e.bmpNo, 1);
    EXPECT_EQ(e.pickNo, 1);
    EXPECT_EQ(e.attr.color[3], 128);
    EXPECT_EQ(e.owner, t);
    // Before sorting, key and entry share one index, so dispNo can be used for both.
    EXPECT_EQ(dispSortKeys[t->dispNo].prio, 30);
    frameParity = 0;
    endAction();
}

// Data files made by the maker -> sprite manager -> cache -> list -> back buffer.
TEST_F(DispTest, WholeRoadToTheBackBuffer)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    // Column 0 gets its own colour 41, which makes left and right distinguishable once the sprite
    // is mirrored. All changes to the set must come before load, which writes it to disk.
    dm::GraphicDef g = graphic(5000, 100, 50, 40);
    g.offX = -50;
    g.offY = -25;
    for (int y = 0; y < 50; y++)
        g.pic.at(0, y) = 41;
    g.pic.at(99, 49) = 0;   // transparent
    set.ed[6].addGraphic(g);
    ASSERT_EQ(load(set), 0);
    startDisplay();
    // With a clear colour of 0, a pixel that reads 0 was left unpainted.
    clearColor = 0;

    addDispSprite(200, 100, 50, 5000, 0, nullptr);   // top-left at (150, 75)
    DRAW_ATTR mirror = defaultDrawAttr();
    mirror.drawFlags = DRAW_MIRROR_X;
    addDispSprite(200, 300, 50, 5000, 0, &mirror);
    DRAW_ATTR part = defaultDrawAttr();
    part.partOnly = 1;
    part.srcX = -10;
    part.srcY = 0;
    part.srcW = 30;
    part.srcH = 10;
    addDispSpriteRec(400, 100, 50, 5000, 0, 1, &part);                // anchor-relative source
    addDispSprite(320, 240, 10, dm::demo::FLOOR_FIRST, 0, nullptr);   // under the rest
    drawFrame();

    EXPECT_EQ(pixelAt(150, 75), paletteTable16[41]);
    EXPECT_EQ(pixelAt(151, 75), paletteTable16[40]);
    EXPECT_EQ(pixelAt(248, 124), paletteTable16[40]);
    EXPECT_EQ(pixelAt(249, 124), 0);   // the transparent pixel
    EXPECT_EQ(pixelAt(250, 100), 0);
    // Mirrored: the first column lands on the right edge.
    EXPECT_EQ(pixelAt(249, 275), paletteTable16[41]);
    EXPECT_EQ(pixelAt(150, 275), paletteTable16[40]);
    // The part entry: source x from -10+50 = 40, 30 wide, at x 400.
    EXPECT_EQ(pixelAt(400, 100), paletteTable16[40]);
    // The part covers x 400 to 429 and y 100 to 109; the next column and row must stay clear.
    EXPECT_EQ(pixelAt(429, 109), paletteTable16[40]);
    EXPECT_EQ(pixelAt(430, 100), 0);
    EXPECT_EQ(pixelAt(400, 110), 0);
    // The floor diamond of the demo set: its centre row's edge colour.
    EXPECT_EQ(pixelAt(320 - 32, 240 - 24), 0);   // a transparent corner
    EXPECT_NE(pixelAt(320 - 30, 240), 0);
}
