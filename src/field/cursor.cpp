/*
 * Turns the mouse position and buttons into a map cell, click flags and a hold time, and those
 * into a walking goal. updateMapCursor fills cursorState and handleMapClicks acts on it, so the
 * update must run first in a frame. Goals are passed on through routeGoalX, routeGoalY and
 * routeWanted.
 */
#include "field/cursor.h"

#include "core/draw_attr.h"
#include "core/mapview.h"
#include "field/map.h"
#include "field/objects.h"
#include "field/pass.h"
#include "field/player.h"
#include "field/walk.h"
#include "graphics/displist.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"
#include "ui/mouse.h"
#include "ui/winmgr.h"

namespace {

bool mapOwnsMouse() { return (mouse.ownerLayer & 0xFF) < OWNER_WINDOW; }

void setRouteGoalAtCursor(uint32_t now)
{
    routeGoalX = cursorState.cursorCellX;
    routeGoalY = cursorState.cursorCellY;
    routeWanted = 1;
    cursorState.routeGoalTime = now;
}

// The initial all-ones time wraps when 250 is added, giving 249, so the first goal is due almost
// from tick zero.
bool routeGoalDue(uint32_t now) { return now >= cursorState.routeGoalTime + ROUTE_GOAL_INTERVAL_MS; }

}   // namespace

void updateMapCursor()
{
    float fx, fy;
    screenToMap((float)mouse.x, (float)mouse.y, &fx, &fy);
    int mx = (int)(fx + 0.5f), my = (int)(fy + 0.5f);
    // Half a cell is added to pick the nearest cell centre: with 64 units, 95 gives cell 1 and 100
    // gives cell 2.
    cursorState.cursorCellX = (mx + CELL_UNITS / 2) / CELL_UNITS;
    cursorState.cursorCellY = (my + CELL_UNITS / 2) / CELL_UNITS;
    float sx, sy;
    mapToScreen((float)(cursorState.cursorCellX * CELL_UNITS), (float)(cursorState.cursorCellY * CELL_UNITS), &sx, &sy);
    // Cleared before the early returns, so a click lasts for one update.
    cursorState.mapLeftClick = cursorState.mapRightClick = 0;
    if (mouse.y >= MAP_BOTTOM_LINE) {
        cursorState.mapHoldMs = cursorState.mapPressTime = 0;
        return;
    }
    if ((mapOwnsMouse() || mapCursorEnable) && cursorState.holdWalk == 0) {
        DRAW_ATTR attr = defaultDrawAttr();
        attr.drawFlags = DRAW_BASE_PALETTE;
        addDispSprite((int)(sx + 0.5f), (int)(sy + 0.5f), MAP_MARKER_PRIO, MAP_MARKER_GRAPHIC, 0, &attr);
    }
    if (!(mapOwnsMouse() || mapClickEnable)) {
        cursorState.mapHoldMs = cursorState.mapPressTime = 0;
        return;
    }
    uint32_t now = plat::getTickCount();
    if (mouse.events & MOUSE_LEFT_DOWN) {
        cursorState.mapLeftClick = 1;
        cursorState.mapHoldMs = 0;
        cursorState.mapPressTime = now;
    }
    if (mouse.held & MOUSE_HELD_LEFT) {
        // Press time 0 means the press didn't begin on the map, so holding counts nothing.
        if (cursorState.mapPressTime != 0)
            cursorState.mapHoldMs = now - cursorState.mapPressTime;
    } else {
        cursorState.mapHoldMs = cursorState.mapPressTime = 0;
    }
    if (mouse.events & MOUSE_RIGHT_DOWN)
        cursorState.mapRightClick = 1;
}

void handleMapClicks()
{
    // Handled before the walking test, so it works while walking is blocked.
    if (cursorState.mapRightClick) {
        faceClickedCell();
        sendFacingObject();
        int id = getObjectIdAt(cursorState.cursorCellX, cursorState.cursorCellY, KIND_PLAYER);
        if (id >= 0)
            sendPRD(netSocket, PROFILE_OF_CELL, id);
    }
    if (!isWalkingLead() || walkState.walkBlocked)
        return;
    uint32_t now = plat::getTickCount();
    // Once on, this outlasts the button's release; the next left press ends it and sets no goal.
    if (cursorState.mapHoldMs >= HOLD_WALK_MS)
        cursorState.holdWalk = 1;
    if (cursorState.holdWalk) {
        if (mouse.events & MOUSE_LEFT_DOWN) {
            cursorState.holdWalk = 0;
            return;
        }
        if (routeGoalDue(now))
            setRouteGoalAtCursor(now);
        // On the player's own cell there is no direction to show.
        if (cursorState.cursorCellX != playerGridX || cursorState.cursorCellY != playerGridY)
            setCursorShape(CURSOR_WALK_0 + getCellDirection(playerGridX, playerGridY, cursorState.cursorCellX,
                                                            cursorState.cursorCellY),
                           0);
    } else if (cursorState.mapLeftClick && routeGoalDue(now)) {
        setRouteGoalAtCursor(now);
    }
}
