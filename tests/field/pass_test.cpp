/*
 * Checks which cells can be walked on and the routes found across them. Tests write tiles, objects
 * and flags into the map arrays, reloadView turns the part inside the view window into passGrid,
 * and findRoute reads that grid together with routeGoalX and routeGoalY. Its results are the first
 * routeNum entries of the route arrays and pendingFaceDir. A change to the map therefore has no
 * effect on the grid or a route until reloadView has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/sprmgr.h"
#include "walk_fixture.h"

namespace {

using namespace walkworld;

class PassTest : public WalkTest {
protected:
    // passGrid covers the view window only, so map coordinates go through viewIndex first. The
    // cell asked for must lie inside the window.
    static uint16_t grid(int x, int y) { return passGrid[viewIndex(x, y)]; }

    static void put(int x, int y, uint16_t tile, uint16_t object, uint16_t flag)
    {
        tiles[cell(x, y)] = tile;
        objects[cell(x, y)] = object;
        flags[cell(x, y)] = flag;
    }

    // Cells of the queued route, as "x,y" texts.
    static std::vector<std::string> routeCells()
    {
        std::vector<std::string> cells;
        for (int i = 0; i < routeNum; i++)
            cells.push_back(std::to_string(routeX[i]) + "," + std::to_string(routeY[i]));
        return cells;
    }

    static std::vector<int> routeDirs() { return std::vector<int>(routeDir.begin(), routeDir.begin() + routeNum); }
};

TEST_F(PassTest, CellNumbersWithoutGraphicsDecideTheCell)
{
    struct Case {
        uint16_t tile, object, flag;
        uint16_t expected;
    };
    const Case cases[] = {
        {1, 0, RECEIVED, PASS_FREE},
        {80, 0, RECEIVED, PASS_FREE},
        {2, 0, RECEIVED, PASS_BLOCKED},
        {10, 0, RECEIVED, PASS_BLOCKED},
        {4, 0, RECEIVED, PASS_KEPT},
        {4, 5, RECEIVED, PASS_KEPT},   // kept free: a later block leaves it
        {2, 4, RECEIVED, PASS_KEPT},   // an object may keep a blocked floor free
        {1, 9, RECEIVED, PASS_BLOCKED},
        {4, 0, RECEIVED | 1, PASS_BLOCKED},   // the blocked kind wins over kept free
        {1, 0, RECEIVED | 2, PASS_FREE},      // a stop tile is walkable
        {0, 0, RECEIVED, PASS_BLOCKED},       // tile 0 received
        {0, 0, 0, PASS_BLOCKED},              // nothing at all, never received
        {0, 3, 0, PASS_FREE},                 // tile 0 not received, with an object
    };
    // All cases use the same cell and put overwrites its three layers, so nothing is left over
    // from the case before. The message switches to hex for the flag because the flag is a set of
    // bits.
    for (const Case& c : cases) {
        put(52, 50, c.tile, c.object, c.flag);
        reloadView();
        EXPECT_EQ(grid(52, 50), c.expected) << c.tile << " " << c.object << " " << std::hex << c.flag;
    }
}

TEST_F(PassTest, GraphicAttributesAndFootprints)
{
    // Graphic 5000 blocks (attribute 0) with a 3 x 2 footprint, 5001 keeps
    // free (attribute 2) on 2 x 1 cells, 5002 has attribute 1 and does
    // nothing; graphic 70 (a low number with a graphic) keeps free.
    std::vector<SPRITE_INFO> infos(4);
    std::vector<int> index(MAX_GRAPHICS, 0);
    // Hundreds in attr do not count towards the attribute: 100 and 300 both give 0, and 101 gives
    // 1. Numbers without an index entry of their own fall to this first record and so block.
    infos[0].attr = 100;   // every other number: attribute 0, footprint 0
    infos[1].attr = 300;
    infos[1].east = 3;
    infos[1].south = 2;
    infos[2].attr = 2;
    infos[2].east = 2;
    infos[2].south = 1;
    infos[3].attr = 101;
    index[5000] = 1;
    index[5001] = 2;
    index[5002] = 3;
    index[70] = 2;
    pSpriteInfo = infos.data();
    graphicNoIndex = index.data();

    put(60, 60, FLOOR, 5000, RECEIVED);
    put(40, 40, FLOOR, 5001, RECEIVED);
    put(41, 40, WALL, 0, RECEIVED);
    put(45, 45, 5002, 5002, RECEIVED);
    put(46, 45, 70, 0, RECEIVED);
    put(47, 45, 6000, 0, RECEIVED);
    reloadView();
    // The footprint grows to the east and towards smaller y from its cell: 3 by 2 at 60,60 covers
    // x 60 to 62 and y 59 to 60. The loop also visits a ring of one cell around it, which must
    // stay free.
    for (int y = 58; y <= 61; y++)
        for (int x = 59; x <= 63; x++)
            EXPECT_EQ(grid(x, y), (x >= 60 && x <= 62 && y >= 59 && y <= 60) ? PASS_BLOCKED : PASS_FREE)
                << x << "," << y;
    EXPECT_EQ(grid(40, 40), PASS_KEPT);
    EXPECT_EQ(grid(41, 40), PASS_KEPT);   // over the wall beside it
    EXPECT_EQ(grid(45, 45), PASS_FREE);
    EXPECT_EQ(grid(46, 45), PASS_KEPT);
    // Graphic 6000 has index 0 and so takes the first record, with attribute 0 and a footprint of
    // 0. A footprint of 0 still blocks the cell the graphic stands on.
    EXPECT_EQ(grid(47, 45), PASS_BLOCKED);

    // A footprint is cut at the window's top and right edges.
    placePlayer(50, 20);   // window rows 0-50, columns 20-70
    // From 69,0 the footprint would reach column 71 and row -1. Only columns 69 and 70 of row 0
    // may be written; without the cut, the rest would land on other cells of the grid.
    put(69, 0, FLOOR, 5000, RECEIVED);
    reloadView();
    EXPECT_EQ(grid(69, 0), PASS_BLOCKED);
    EXPECT_EQ(grid(70, 0), PASS_BLOCKED);
    EXPECT_EQ(grid(69, 1), PASS_FREE);
    // Both globals point into vectors local to this test, so they are reset before the vectors go
    // away. Later tests also count on null here to have low cell numbers decide without graphics.
    pSpriteInfo = nullptr;
    graphicNoIndex = nullptr;
}

TEST_F(PassTest, CutMapsTakeOnlyTheirBlockBit)
{
    mapKind = MAP_KIND_CUT;
    put(51, 50, WALL, 5, RECEIVED);
    put(52, 50, FLOOR, 0, RECEIVED | FLAG_CUT_BLOCK);
    // The wall and the object 5 would block on an ordinary map, and so would the empty cell that
    // was not received. On a cut map all of that is ignored and FLAG_CUT_BLOCK alone decides.
    put(53, 50, 0, 0, 0);
    reloadView();
    EXPECT_EQ(grid(51, 50), PASS_FREE);
    EXPECT_EQ(grid(52, 50), PASS_BLOCKED);
    EXPECT_EQ(grid(53, 50), PASS_FREE);
}

TEST_F(PassTest, EmptyWindowBuildsNothing)
{
    // The output starts as 7 and the layers as walls. The first call must therefore clear the grid
    // to PASS_FREE even though there is nothing to build, and must not let any wall through.
    std::vector<uint16_t> layer(VIEW_CELLS, WALL), out(VIEW_CELLS, 7);
    buildPassGrid(10, 10, 10, 20, layer.data(), layer.data(), layer.data(), out.data());
    EXPECT_EQ(out, std::vector<uint16_t>(VIEW_CELLS, PASS_FREE));
    makePassGrid(0, 0, 60, 10, layer.data(), layer.data(), layer.data(), out.data());
    EXPECT_EQ(out, std::vector<uint16_t>(VIEW_CELLS, PASS_FREE));
}

TEST_F(PassTest, OutsideTheWindowIsBlocked)
{
    EXPECT_EQ(isBlockedCell(50, 50), 0);
    // The window takes in viewX1 but not viewY2, so these two cells are the nearest ones outside
    // on their sides. Counting them as blocked keeps a route within the known grid.
    EXPECT_EQ(isBlockedCell(viewX1 - 1, 50), 1);
    EXPECT_EQ(isBlockedCell(50, viewY2), 1);
}

TEST_F(PassTest, Routes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> walls;
        int gx, gy;
        std::vector<std::string> cells;
        int face;
    };
    // The player stands at 50,50 and -1 means that no turn is left to make. In the merged L the
    // step from 51,50 to 52,51 is diagonal because 51,51 and 52,50 are both free; a wall on 52,50
    // forces the extra step through 51,51. Direction 2 is +x and 4 is +y, so stopping at 51,50
    // before a blocked 51,51 leaves a turn to 4.
    const Case cases[] = {
        {"straight", {}, 53, 50, {"51,50", "52,50", "53,50"}, -1},
        {"diagonal", {}, 52, 48, {"51,49", "52,48"}, -1},
        {"around a post", {{52, 50}}, 55, 50, {"51,51", "52,51", "53,51", "54,50", "55,50"}, -1},
        {"L merged where the corner is free", {{50, 51}}, 52, 51, {"51,50", "52,51"}, -1},
        {"L kept where the corner is blocked", {{50, 51}, {52, 50}}, 52, 51, {"51,50", "51,51", "52,51"}, -1},
        {"blocked goal straight ahead", {{51, 50}}, 51, 50, {}, -1},
        {"blocked goal diagonal, one side free", {{51, 51}, {50, 51}}, 51, 51, {"51,50"}, 4},
        {"no squeezing between diagonal neighbours", {{51, 50}, {50, 51}}, 51, 51, {}, -1},
        {"no way through a wall", {{51, 49}, {51, 50}, {51, 51}}, 55, 50, {}, -1},
        {"wall ahead: stops short and faces the goal",
         {{53, 48}, {53, 49}, {53, 50}, {53, 51}, {53, 52}},
         56,
         50,
         {"51,50", "52,50"},
         2},
    };
    for (const Case& c : cases) {
        // The floor is laid afresh for each case, because walls from the case before would bend
        // the next route.
        tiles.assign(MAP_W * MAP_H, FLOOR);
        for (auto [x, y] : c.walls)
            tiles[cell(x, y)] = WALL;
        reloadView();
        routeGoalX = c.gx;
        routeGoalY = c.gy;
        findRoute();
        EXPECT_EQ(routeCells(), c.cells) << c.name;
        EXPECT_EQ(pendingFaceDir, c.face) << c.name;
        // Every step goes to a neighbour in its own direction.
        int x = playerGridX, y = playerGridY;
        for (int i = 0; i < routeNum; i++) {
            EXPECT_EQ(routeX[i], x + dirOffset[routeDir[i]].dx) << c.name << " " << i;
            EXPECT_EQ(routeY[i], y + dirOffset[routeDir[i]].dy) << c.name << " " << i;
            x = routeX[i];
            y = routeY[i];
        }
    }
}

TEST_F(PassTest, AGoalOutsideTheWindowIsWalkedToTheEdge)
{
    routeGoalX = 50;
    routeGoalY = 95;
    findRoute();
    // The goal is 45 cells away but the window's last row is 80, so the route has 80 - 50 = 30
    // steps. The turn towards the goal stays pending for when the walk ends.
    ASSERT_EQ(routeNum, 30);
    EXPECT_EQ(routeY[29], viewY2 - 1);
    EXPECT_EQ(routeDirs(), std::vector<int>(30, 4));
    EXPECT_EQ(pendingFaceDir, 4);
}

TEST_F(PassTest, TheGoalUnderThePlayerLeavesTheQueue)
{
    routeGoalX = 53;
    routeGoalY = 50;
    findRoute();
    ASSERT_EQ(routeNum, 3);
    routeGoalX = 50;
    routeGoalY = 50;
    // A goal on the player's own cell clears a pending turn but keeps the steps already queued.
    // The 5 is there so that the reset to -1 can be seen.
    pendingFaceDir = 5;
    findRoute();
    EXPECT_EQ(routeNum, 3);
    EXPECT_EQ(pendingFaceDir, -1);
    popRouteStep();
    EXPECT_EQ(routeCells(), (std::vector<std::string>{"52,50", "53,50"}));
}

}   // namespace
