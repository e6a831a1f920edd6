#include "window_support.h"

#include "graphics/displist.h"
#include "ui/winfx.h"

namespace {

using OpenEffect = WindowTest;

// Half height of the box the effect queued this frame.
int boxHalfHeight(int centreY)
{
    for (int i = 0; i < dispCount; i++)
        if (dispSortKeys[i].prio == 212)
            return centreY - (int)((uint32_t)dispList[i].y >> 16);
    return -1;
}

TEST_F(OpenEffect, TheBoxGrowsOnElevenFramesThenTheWindowOpens)
{
    // The place-name notice: 256 x 96 at (196, 180).
    ACTION* handle = openWindowAnim(WINDOW_PLACE_NOTICE, 1, OPEN_FX_BAR, &handle);
    ASSERT_NE(handle, nullptr);
    for (int f = 0; f < 11; f++) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(isOpen(WINDOW_PLACE_NOTICE));
        dispCount = 0;
        runAction();
        EXPECT_EQ(boxHalfHeight(180 + 48), 4 * f);
    }
    EXPECT_TRUE(isOpen(WINDOW_PLACE_NOTICE));
    EXPECT_EQ(handle, nullptr);
}

TEST_F(OpenEffect, OpeningAnOpenWindowClosesItAndStartsWhereItIs)
{
    WINDOW* w = openAt(WINDOW_ITEMS, 10, 20);
    w->x = 50;
    ACTION* fx = openWindowAnim(WINDOW_ITEMS, 1, OPEN_FX_BAR, nullptr);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(w->flags & WF_CLOSE);
    const auto* work = static_cast<const OPEN_FX_WORK*>(fx->yobi);
    EXPECT_EQ(work->cx, 50 + 278 / 2);
    frame();
    EXPECT_FALSE(isOpen(WINDOW_ITEMS));
    for (int f = 0; f < 11; f++)
        runAction();
    ASSERT_TRUE(isOpen(WINDOW_ITEMS));
    EXPECT_EQ(findOpenWindow(WINDOW_ITEMS)->x, 50);
}

TEST_F(OpenEffect, SnappedFrameTasksRoundUpToWholeTiles)
{
    ACTION* t = createFrameTask(10, 10, 200, 100, 0, 1);
    ASSERT_NE(t, nullptr);
    const auto* f = static_cast<const FRAME_TASK_WORK*>(t->yobi);
    EXPECT_EQ(f->w, 256);
    EXPECT_EQ(f->h, 144);
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(f->ready, 0);
        runAction();
    }
    dispCount = 0;
    runAction();
    EXPECT_EQ(f->ready, 1);
    EXPECT_EQ(dispCount, 4 * 3);
    EXPECT_EQ(createFrameTask(0, 0, 10, 10, 10, 0), nullptr);
}

TEST_F(OpenEffect, NarrowFramesHaveNoTopEdgePieces)
{
    // 100 wide with 64-pixel tiles: corners of 50 and 50, nothing between;
    // 96 high: corners of 48, no side pieces. Four corners and the centre.
    drawWindowFrame(22620, 0, 0, 100, 96, 100, -1, -1, 64, 48);
    EXPECT_EQ(dispCount, 4 + 4);
}

TEST_F(OpenEffect, MouseInRectExcludesTheFarEdges)
{
    mouse.x = 50;
    mouse.y = 10;
    EXPECT_EQ(isMouseInRect(10, 0, 50, 20, -1), 0);
    EXPECT_EQ(isMouseInRect(10, 0, 51, 20, -1), 1);
    EXPECT_EQ(dispCount, 0);
    EXPECT_EQ(isMouseInRect(10, 0, 51, 20, 5), 1);
    EXPECT_EQ(dispCount, 1);
}

}   // namespace
