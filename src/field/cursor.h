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
// "PRD" kind of a field character at a chosen cell.
constexpr int PROFILE_OF_CELL = 3;

// The map cursor's state.
struct CURSOR_STATE {
    // The cell under the mouse this frame.
    int cursorCellX = 0, cursorCellY = 0;
    // 1 in the frame of a left or right press over the map.
    int mapLeftClick = 0, mapRightClick = 0;
    // How long the left button has been held over the map, and since when.
    uint32_t mapHoldMs = 0, mapPressTime = 0;
    // 1 while the route goal follows the mouse.
    int16_t holdWalk = 0;
    // When the route goal was last set; all bits at the start, so that the
    // first goal is taken at once.
    uint32_t routeGoalTime = 0xFFFFFFFFu;
};
extern CURSOR_STATE cursorState;

void updateMapCursor();
// The click part of the walk frame.
void handleMapClicks();
