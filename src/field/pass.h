// Where the player may walk inside the view window, and the route of
// single-cell steps toward a clicked cell.
#pragma once

#include <array>
#include <cstdint>

#include "field/map.h"

constexpr int ROUTE_MAX = 100;

// Values of passGrid.
enum PassCell : uint16_t {
    PASS_FREE = 0,
    PASS_BLOCKED = 1,
    PASS_KEPT = 2,   // walkable; later block marks leave it alone
};

// Laid out like the view layers (row stride viewWidth).
extern std::array<uint16_t, VIEW_CELLS> passGrid;
// The queued steps: direction and the cell each reaches.
extern std::array<int16_t, ROUTE_MAX> routeDir, routeX, routeY;
extern int16_t routeNum;
extern int routeGoalX, routeGoalY;
// 1 asks for a new search at the next cell boundary with an empty batch.
extern int routeWanted;
// The direction to face once the route is walked; -1 none.
extern int16_t pendingFaceDir;

// Builds the grid of the window x1..x2-1, y1..y2-1 from its three layers
// (row stride x2 - x1); a cut map takes only the 0x100 bit of its flags.
void makePassGrid(int x1, int y1, int x2, int y2, const uint16_t* tiles, const uint16_t* objects, const uint16_t* flags,
                  uint16_t* grid);
void buildPassGrid(int x1, int y1, int x2, int y2, const uint16_t* tiles, const uint16_t* objects,
                   const uint16_t* flags, uint16_t* grid);
// makePassGrid of the view window and its layers into passGrid (after a
// view reload).
void rebuildPassGrid();
// 1 outside the view window or on a blocked cell.
int isBlockedCell(int x, int y);
// Queues the route from the player's cell to the goal.
void findRoute();
void popRouteStep();
int getCellDirection(int x1, int y1, int x2, int y2);
