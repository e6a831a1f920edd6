/*
 * Checks the field's map arithmetic and its state resets through shared globals. setMap gives the
 * size, setPlayerGrid places player and camera, and updateViewWindow then derives the window from
 * both, so a test of the window calls them in that order before it uses viewIndex.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/proc.h"
#include "field/field.h"
#include "field/map.h"
#include "test_env.h"

namespace {

class MapTest : public GameTest { };

TEST_F(MapTest, ViewWindowIsClampedAndUsesTheClampedStride)
{
    // The window spans x - 30 to x + 21 and y - 20 to y + 31, ends exclusive: from (5, 5), -25 ..
    // 26 becomes 0 .. 26 and -15 .. 36 becomes 0 .. 30.
    setMap(0, 1, 40, 30, 0, 0, 0, 0);
    setPlayerGrid(5, 5);
    updateViewWindow();
    EXPECT_EQ(viewX1, 0);
    EXPECT_EQ(viewX2, 26);
    EXPECT_EQ(viewWidth, 26);
    EXPECT_EQ(viewY1, 0);
    EXPECT_EQ(viewY2, 30);
    EXPECT_EQ(viewHeight, 30);
    EXPECT_EQ(viewIndex(3, 7), 7 * 26 + 3);
    // Unchecked, column 26 of row 0 would alias cell (0, 1), which also has index 26.
    EXPECT_EQ(viewIndex(26, 0), -1);
    EXPECT_EQ(viewIndex(-1, 0), -1);

    setMap(0, 1, 200, 200, 0, 0, 0, 0);
    setPlayerGrid(100, 100);
    updateViewWindow();
    EXPECT_EQ(viewX1, 70);
    EXPECT_EQ(viewY1, 80);
    EXPECT_EQ(viewWidth, VIEW_SIZE);
    EXPECT_EQ(viewHeight, VIEW_SIZE);
    EXPECT_EQ(viewIndex(120, 130), VIEW_CELLS - 1);
}

TEST_F(MapTest, ScreenAndMapCoordinatesAreInverse)
{
    setPlayerGrid(7, 9);
    float sx, sy, mx, my;
    mapToScreen(cameraX, cameraY, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 320);
    EXPECT_FLOAT_EQ(sy, 240);
    // One cell along +x moves (+32, -24), along +y (+32, +24).
    mapToScreen(cameraX + 64, cameraY, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 352);
    EXPECT_FLOAT_EQ(sy, 216);
    const float points[][2] = {{448, 576}, {0, 0}, {1000.5f, -37.25f}};
    for (auto& p : points) {
        mapToScreen(p[0], p[1], &sx, &sy);
        screenToMap(sx, sy, &mx, &my);
        EXPECT_NEAR(mx, p[0], 0.01f);
        EXPECT_NEAR(my, p[1], 0.01f);
    }
}

TEST_F(MapTest, DirectionsAgreeWithTheStepTable)
{
    // A zero offset shares its result with direction 2, so the result alone can't tell standing
    // still.
    EXPECT_EQ(getDirection(0, 0), 2);
    for (int d = 0; d < 8; d++)
        EXPECT_EQ(getDirection(dirOffset[d].dx, dirOffset[d].dy), d) << d;
}

TEST_F(MapTest, TileNumbersAboveTwentyThousandAreShifted)
{
    // 200000 is added from 20001 through at least 65535; negatives and 70000 pass unchanged.
    const int cases[][2] = {{0, 0}, {20000, 20000}, {20001, 220001}, {65535, 265535}, {-5, -5}, {70000, 70000}};
    for (auto& c : cases)
        EXPECT_EQ(remapTileNo(c[0]), c[1]) << c[0];
}

TEST_F(MapTest, PlacingThePlayerStopsTheWalkAndForcesAReload)
{
    setMap(0, 1, 100, 100, 0, 0, 0, 0);
    setPlayerGrid(12, 14);
    EXPECT_EQ(walkTargetX, 12);
    EXPECT_EQ(walkTargetY, 14);
    EXPECT_FLOAT_EQ(playerMapX, 768);
    EXPECT_FLOAT_EQ(cameraY, 896);
    EXPECT_EQ(posSum, 26);
    // Marks the cell as drawn, so placing the player on the same cell must still invalidate it.
    lastDrawnCellX = 12;
    setPlayerGrid(12, 14);
    EXPECT_EQ(lastDrawnCellX, -1);
    EXPECT_FLOAT_EQ(partySpeedFactor, 1.0f);
}

TEST_F(MapTest, ResetFieldEmptiesTheMapAndWaitsForEntry)
{
    setMap(3, 4, 50, 60, 1, 2, 1, 0);
    setPlayerGrid(9, 9);
    resetField();
    EXPECT_EQ(mapNo, 0);
    EXPECT_EQ(mapWidth, 0);
    EXPECT_EQ(mapKind, 0);
    EXPECT_EQ(playerGridX, 0);
    // Equal to playerGridX here, unlike the -1 that setPlayerGrid leaves.
    EXPECT_EQ(lastDrawnCellX, 0);
    EXPECT_EQ(fieldDataWait, 3);
    EXPECT_EQ(viewWidth, 0);
}

}   // namespace
