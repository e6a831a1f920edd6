#include <gtest/gtest.h>

#include "graphics/displist.h"
#include "ui/mouse.h"
#include "ui/winmgr.h"
#include "walk_fixture.h"
#include "windows/service/servicewin.h"

namespace {

using namespace walkworld;

class CursorTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        mouse.ownerLayer = OWNER_NONE;
        // The walk waits for map strips, so the camera stays on (50, 50).
        mapWait = 1;
    }

    // One frame of the mouse over the map: the cursor, then the walk.
    void mouseFrame(int x, int y, int events, int held)
    {
        mouse.x = x;
        mouse.y = y;
        mouse.events = events;
        mouse.held = held;
        dispCount = 0;
        updateMapCursor();
        frame();
        mouse.events = 0;
    }

    void leftClick(int x, int y) { mouseFrame(x, y, MOUSE_LEFT_DOWN, MOUSE_HELD_LEFT); }

    // The screen point of a cell's centre.
    static void cellOnScreen(int cx, int cy, int* x, int* y)
    {
        float sx, sy;
        mapToScreen((float)(cx * 64), (float)(cy * 64), &sx, &sy);
        *x = (int)(sx + 0.5f);
        *y = (int)(sy + 0.5f);
    }
};

TEST_F(CursorTest, AClickSetsTheCellUnderTheMouseAsTheGoal)
{
    struct Case {
        int x, y;
        int cx, cy;
    };
    // One cell along +x is (+32, -24) on screen, along +y (+32, +24); a
    // cell is the diamond around its centre.
    const Case cases[] = {
        {320, 240, 50, 50}, {352, 216, 51, 50}, {352, 264, 50, 51}, {384, 240, 51, 51}, {256, 240, 49, 49},
        {340, 240, 50, 50}, {350, 240, 50, 50}, {354, 240, 51, 51}, {320, 100, 53, 47},
    };
    for (const Case& c : cases) {
        routeWanted = 0;
        host->advance(1000);
        leftClick(c.x, c.y);
        EXPECT_EQ(cursorState.cursorCellX, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(cursorState.cursorCellY, c.cy) << c.x << "," << c.y;
        EXPECT_EQ(routeGoalX, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(routeGoalY, c.cy) << c.x << "," << c.y;
        EXPECT_EQ(routeWanted, 1);
    }
}

TEST_F(CursorTest, TheMarkerStandsOnTheCellUnderTheMouse)
{
    mouseFrame(354, 214, 0, 0);
    ASSERT_EQ(dispCount, 1);
    int x, y;
    cellOnScreen(51, 50, &x, &y);
    EXPECT_EQ(dispList[0].x, x);
    EXPECT_EQ(dispList[0].y, y);
    EXPECT_EQ(dispList[0].attr.drawFlags, DRAW_BASE_PALETTE);

    // Over a window: neither marker nor click, unless the window lets them.
    mouse.ownerLayer = OWNER_WINDOW;
    leftClick(354, 214);
    EXPECT_EQ(dispCount, 0);
    EXPECT_EQ(cursorState.mapLeftClick, 0);
    EXPECT_EQ(routeWanted, 0);
    mapCursorEnable = 1;
    mapClickEnable = 1;
    leftClick(354, 214);
    EXPECT_EQ(dispCount, 1);
    EXPECT_EQ(routeWanted, 1);
}

TEST_F(CursorTest, ClicksCloserThanAQuarterSecondSetOneGoal)
{
    leftClick(352, 216);
    EXPECT_EQ(routeGoalX, 51);
    host->advance(100);
    mouseFrame(352, 216, 0, 0);
    leftClick(384, 240);
    EXPECT_EQ(routeGoalY, 50);
    host->advance(250);
    leftClick(384, 240);
    EXPECT_EQ(routeGoalY, 51);
}

TEST_F(CursorTest, TheBottomLinesAreNotTheMap)
{
    cursorState.mapHoldMs = 300;
    cursorState.mapPressTime = 5;
    leftClick(320, 460);
    EXPECT_EQ(cursorState.mapLeftClick, 0);
    EXPECT_EQ(routeWanted, 0);
    EXPECT_EQ(cursorState.mapHoldMs, 0u);
    EXPECT_EQ(cursorState.mapPressTime, 0u);
    EXPECT_EQ(dispCount, 0);
}

TEST_F(CursorTest, HoldingTheButtonWalksTowardTheMouseUntilTheNextPress)
{
    leftClick(320, 100);
    // Held for half a second: hold-to-walk.
    for (int i = 0; i < 31; i++)
        mouseFrame(320, 100, 0, MOUSE_HELD_LEFT);
    EXPECT_EQ(cursorState.holdWalk, 0);
    mouseFrame(320, 100, 0, MOUSE_HELD_LEFT);
    EXPECT_EQ(cursorState.holdWalk, 1);
    mouseFrame(320, 100, 0, MOUSE_HELD_LEFT);
    EXPECT_EQ(cursorState.holdWalk, 1);
    EXPECT_EQ(dispCount, 0);   // no marker
    EXPECT_EQ(mouse.cursorRequest, CURSOR_WALK_0 + getCellDirection(playerGridX, playerGridY, 53, 47));
    // Released, the goal still follows the mouse every 250 ms.
    for (int i = 0; i < 20; i++)
        mouseFrame(480, 240, 0, 0);
    EXPECT_EQ(cursorState.holdWalk, 1);
    EXPECT_EQ(routeGoalX, cursorState.cursorCellX);
    EXPECT_EQ(routeGoalY, cursorState.cursorCellY);
    // The next press ends it and sets no goal.
    int gx = routeGoalX, gy = routeGoalY;
    host->advance(300);
    leftClick(200, 240);
    EXPECT_EQ(cursorState.holdWalk, 0);
    EXPECT_EQ(routeGoalX, gx);
    EXPECT_EQ(routeGoalY, gy);
}

TEST_F(CursorTest, ARightClickTurnsTowardTheCellAndAsksAboutIt)
{
    // Another player's character three cells away.
    setCharaObject(1234, OWN_GRAPHIC, 53, 47, 0, "Bo", "", "", 1, 0, 0, 0, OBJTYPE_PLAYER);
    int x, y;
    cellOnScreen(53, 47, &x, &y);
    setPlayerDir(0);
    mouseFrame(x, y, MOUSE_RIGHT_DOWN, 0);
    int dir = getCellDirection(50, 50, 53, 47);
    EXPECT_EQ(pPlayerChara->dir, dir);
    char letter[2] = {(char)('A' + dir), 0};
    EXPECT_EQ(sent(), (std::vector<std::string>{line("W", {50, 50}, letter), line("PRD", {3, 1234})}));
    EXPECT_EQ(routeWanted, 0);
    // 300 ms later: no turn, the question still goes out.
    host->advance(300);
    mouseFrame(x, y, MOUSE_RIGHT_DOWN, 0);
    EXPECT_EQ(sent(), std::vector<std::string>{line("PRD", {3, 1234})});
    // On the player's own cell: no turn.
    host->advance(600);
    mouseFrame(320, 240, MOUSE_RIGHT_DOWN, 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(CursorTest, ARightClickOnAThingNextToThePlayerFacesItWhileNoServerWindowIsOpen)
{
    // A character of the world (no player) on the next cell east.
    setCharaObject(77, OWN_GRAPHIC, 51, 50, 0, "Npc", "", "", 1, 0, 0, 0, OBJTYPE_3);
    int x, y;
    cellOnScreen(51, 50, &x, &y);
    struct Case {
        int serverWindowType;
        bool faces;
    };
    const Case cases[] = {{-1, true}, {5, false}, {-2, false}, {-1, true}};
    for (const Case& c : cases) {
        serverWindowState.serverWindowType = c.serverWindowType;
        host->advance(600);
        setPlayerDir(0);
        mouseFrame(x, y, MOUSE_RIGHT_DOWN, 0);
        std::vector<std::string> want{line("W", {50, 50}, "C")};
        if (c.faces)
            want.push_back(line("PI", {50, 50, 2}));
        EXPECT_EQ(sent(), want) << c.serverWindowType;
    }
}

TEST_F(CursorTest, APartyMemberTurnsButSetsNoGoal)
{
    partyFlag = 1;
    playerStatus.nameFlags = 0;
    leftClick(352, 216);
    EXPECT_EQ(cursorState.mapLeftClick, 1);
    EXPECT_EQ(routeWanted, 0);
    setPlayerDir(0);
    mouseFrame(352, 216, MOUSE_RIGHT_DOWN, 0);
    EXPECT_EQ(sent(), std::vector<std::string>{line("W", {50, 50}, "C")});
}

TEST_F(CursorTest, ClicksWaitWhileTheWalkIsBlocked)
{
    encountWait = 1;
    walkState.walkBlocked = 1;
    leftClick(352, 216);
    EXPECT_EQ(routeWanted, 0);
    setPlayerDir(0);
    mouseFrame(352, 216, MOUSE_RIGHT_DOWN, 0);
    EXPECT_TRUE(sent().empty());
}

}   // namespace
