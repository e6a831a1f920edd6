// The cell marker under the mouse and walking by mouse: a left click sets
// the route goal, a held button walks toward the mouse, a right click turns
// toward the cell and asks about what stands there.
#pragma once

#include <cstdint>

constexpr int MAP_MARKER_GRAPHIC = 245401;
constexpr int MAP_MARKER_PRIO = 100;
// The bottom lines of the screen that never reach the map.
constexpr int MAP_BOTTOM_LINE = 456;
constexpr uint32_t HOLD_WALK_MS = 500;
constexpr uint32_t ROUTE_GOAL_INTERVAL_MS = 250;
// Kind mask of the player characters of the object table.
constexpr int OBJECT_KIND_PLAYER = 8;
// "PRD" kind of a field character at a chosen cell.
constexpr int PROFILE_OF_CELL = 3;

// The cell under the mouse this frame.
extern int cursorCellX, cursorCellY;
// 1 in the frame of a left or right press over the map.
extern int mapLeftClick, mapRightClick;
// How long the left button has been held over the map, and since when.
extern uint32_t mapHoldMs, mapPressTime;
// 1 while the route goal follows the mouse.
extern int16_t holdWalk;
// When the route goal was last set; all bits at the start.
extern uint32_t routeGoalTime;

// The object and own-character parts of a right click; the game installs
// them (the facing-object request and the object id at a cell, -1 none).
extern void (*sendFacingObjectHook)();
extern int (*objectIdAtHook)(int x, int y, int kindMask);

void updateMapCursor();
// The click part of the walk frame.
void handleMapClicks();
