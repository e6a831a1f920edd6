#include "window_support.h"

#include <array>
#include <vector>

#include "ui/winctl.h"

namespace {

// Flags each window's one area control saw last frame (-1 = not run).
std::array<int, WINDOW_ID_COUNT> seen;

int recordFlags(int, int flags)
{
    seen[(size_t)curWindowId] = flags;
    return 0;
}

// One area control over the whole window, and the default hooks (the
// owner's hooks expect its own controls).
void giveAreaControl(int id)
{
    static std::array<CONTROL_DESC, WINDOW_ID_COUNT> area;
    const WINDOW_DESC& d = windowDescs[id];
    area[(size_t)id] = CONTROL_DESC{CTL_AREA, 0, 0, d.w, d.h, CTL_ACTIVE, nullptr, recordFlags};
    installWindowDesc(id, &area[(size_t)id], 1, nullptr, nullptr, nullptr);
}

class Manager : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        seen.fill(-1);
        for (int id : {WINDOW_CHAR_STATUS, WINDOW_ITEMS, WINDOW_BATTLE_RESULT, WINDOW_PLACE_NOTICE})
            giveAreaControl(id);
    }

    static void clickFrame(int x, int y)
    {
        seen.fill(-1);
        press(x, y);
        frame();
        mouse.held = 0;
    }
};

TEST_F(Manager, AClickReachesOnlyTheFrontWindow)
{
    openAt(WINDOW_CHAR_STATUS, 100, 100);   // 315 x 261
    openAt(WINDOW_ITEMS, 200, 150);         // opened last: in front
    clickFrame(250, 200);
    EXPECT_EQ(seen[WINDOW_ITEMS], MF_OVER | MF_LEFT_DOWN | MF_LEFT_HELD);
    EXPECT_EQ(seen[WINDOW_CHAR_STATUS], 0);
    EXPECT_EQ(windowMouseTaken, 1);
    EXPECT_EQ(mouse.ownerLayer, OWNER_LAYER_WINDOW);
    EXPECT_EQ(openWindowTbl[0]->id, WINDOW_ITEMS);

    // A press on the back window's uncovered part raises it for the next frame.
    clickFrame(110, 300);
    EXPECT_EQ(seen[WINDOW_CHAR_STATUS], MF_OVER | MF_LEFT_DOWN | MF_LEFT_HELD);
    EXPECT_EQ(seen[WINDOW_ITEMS], 0);
    clickFrame(250, 200);
    EXPECT_EQ(openWindowTbl[0]->id, WINDOW_CHAR_STATUS);
    EXPECT_EQ(seen[WINDOW_CHAR_STATUS], MF_OVER | MF_LEFT_DOWN | MF_LEFT_HELD);
    EXPECT_EQ(seen[WINDOW_ITEMS], 0);
}

TEST_F(Manager, LayerThreeStaysInFront)
{
    openAt(WINDOW_BATTLE_RESULT, 100, 100);
    openAt(WINDOW_CHAR_STATUS, 100, 100);
    frame();
    openWindow(WINDOW_CHAR_STATUS);   // raised, but only within layer 4
    clickFrame(150, 150);
    EXPECT_EQ(openWindowTbl[0]->id, WINDOW_BATTLE_RESULT);
    EXPECT_TRUE(seen[WINDOW_BATTLE_RESULT] & MF_OVER);
}

TEST_F(Manager, AWindowThatNeverTakesTheMouseLetsClicksThrough)
{
    openAt(WINDOW_CHAR_STATUS, 100, 100);
    openAt(WINDOW_PLACE_NOTICE, 100, 100);   // layer 3, flags 3
    clickFrame(150, 150);
    EXPECT_TRUE(seen[WINDOW_PLACE_NOTICE] & MF_OVER);
    EXPECT_TRUE(seen[WINDOW_CHAR_STATUS] & MF_OVER);
}

TEST_F(Manager, TheTitleBarDragsTheWindowWhileTheButtonIsHeld)
{
    WINDOW* w = openAt(WINDOW_CHAR_STATUS, 15, 97);
    WINDOW* bar = openWindow(WINDOW_BOTTOM_BAR);
    frame();
    press(20, 100);   // title-bar area (0, 0, 330, 25)
    frame();
    EXPECT_TRUE(w->flags & WF_DRAGGING);
    const int path[][2] = {{30, 110}, {60, 130}, {58, 131}};
    for (const auto& p : path) {
        mouse.x = p[0];
        mouse.y = p[1];
        frame();
    }
    EXPECT_EQ(w->x, 15 + 38);
    EXPECT_EQ(w->y, 97 + 31);
    mouse.held = 0;
    frame();
    mouse.x = 200;
    frame();
    EXPECT_FALSE(w->flags & WF_DRAGGING);
    EXPECT_EQ(w->x, 53);

    // The fixed bottom bar never moves.
    press(10, 460);
    frame();
    mouse.x = 100;
    frame();
    EXPECT_EQ(bar->x, 0);
    EXPECT_EQ(bar->y, 452);
}

TEST_F(Manager, EachWindowDrawnWithItsControlsCountsDownTheChatRangeMarks)
{
    openWindow(WINDOW_CHAR_STATUS);
    openWindow(WINDOW_ITEMS);
    openWindow(WINDOW_BOTTOM_BAR);
    chatRangeShowTime = 7;
    frame();
    EXPECT_EQ(chatRangeShowTime, 4);
    frame();
    frame();
    EXPECT_EQ(chatRangeShowTime, 0);
}

TEST_F(Manager, AClosedWindowIsDroppedFromTheTable)
{
    openWindow(WINDOW_CHAR_STATUS);
    openWindow(WINDOW_ITEMS);
    openWindow(WINDOW_BOTTOM_BAR);
    frame();
    findOpenWindow(WINDOW_ITEMS)->flags |= WF_CLOSE;
    EXPECT_EQ(compactWindows(), 2);
    EXPECT_EQ(openWindowTbl[2], nullptr);
    EXPECT_EQ(findOpenWindow(WINDOW_ITEMS), nullptr);
}

}   // namespace

namespace {

int closeDialogs(int, int)
{
    closeWindowGroup(WG_DIALOG);
    return 0;
}

TEST_F(Manager, AHandlerMayCloseItsOwnWindow)
{
    static const CONTROL_DESC closers[] = {
        {CTL_AREA, 0, 0, 10, 10, CTL_ACTIVE, nullptr, closeDialogs},
        {CTL_AREA, 0, 0, 10, 10, CTL_ACTIVE, nullptr, closeDialogs},
    };
    windowDescs[WINDOW_CONFIRM].controls = closers;
    windowDescs[WINDOW_CONFIRM].controlCount = 2;
    openWindow(WINDOW_CONFIRM);
    openWindow(WINDOW_BOTTOM_BAR);
    frame();
    EXPECT_FALSE(isOpen(WINDOW_CONFIRM));
    EXPECT_TRUE(isOpen(WINDOW_BOTTOM_BAR));
    frame();
    EXPECT_EQ(openWindowCount, 1);
}

}   // namespace

#include "demo_fixture.h"

namespace {

// Image controls carry their draw-attribute word into the display list: the
// tint and translucency of the whole graphic or of its part.
using WindowImages = DemoSetTest;

TEST_F(WindowImages, ImageControlsDrawWithTheirAttributeWord)
{
    static const CTL_IMAGE_DATA whole{243000, 0, 0, 0, 0, -1};
    static const CTL_IMAGE_DATA shade{243001, 0, 0, 0, 0, (int)0x80FFFFFF};
    static const CTL_IMAGE_DATA part{243002, 0, 0, 4, 4, (int)0x99102030};
    static const CONTROL_DESC table[] = {
        {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &whole, nullptr},
        {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &shade, nullptr},
        {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &part, nullptr},
    };
    windowDescs[WINDOW_CONFIRM].controls = table;
    windowDescs[WINDOW_CONFIRM].controlCount = 3;
    windowDescs[WINDOW_CONFIRM].update = nullptr;
    WINDOW* w = openWindow(WINDOW_CONFIRM);
    ASSERT_NE(w, nullptr);
    dispCount = 0;
    pCurWindow = w;
    drawWindowControls();
    pCurWindow = nullptr;
    struct Want {
        int graphic;
        uint8_t color[4];   // blue, green, red, alpha
        uint8_t kind;
    } wants[] = {
        {243000, {255, 255, 255, 255}, DISP_SPRITE},
        {243001, {255, 255, 255, 0x80}, DISP_SPRITE},
        {243002, {0x30, 0x20, 0x10, 0x99}, DISP_SPRITE_PART},
    };
    for (const Want& want : wants) {
        SCOPED_TRACE(want.graphic);
        const DISP_ENTRY* e = nullptr;
        for (int i = 0; i < dispCount; i++)
            if (dispList[i].bmpNo == indexOf(want.graphic))
                e = &dispList[i];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, want.kind);
        EXPECT_EQ(std::vector<uint8_t>(e->attr.color, e->attr.color + 4),
                  std::vector<uint8_t>(want.color, want.color + 4));
    }
}

}   // namespace
