#include "field/cursor.h"

#include "core/draw_attr.h"
#include "core/mapview.h"
#include "field/map.h"
#include "field/pass.h"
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
    routeGoalX = cursorCellX;
    routeGoalY = cursorCellY;
    routeWanted = 1;
    routeGoalTime = now;
}

bool routeGoalDue(uint32_t now) { return now >= routeGoalTime + ROUTE_GOAL_INTERVAL_MS; }

}   // namespace

void updateMapCursor()
{
    float fx, fy;
    screenToMap((float)mouse.x, (float)mouse.y, &fx, &fy);
    int mx = (int)(fx + 0.5f), my = (int)(fy + 0.5f);
    cursorCellX = (mx + CELL_UNITS / 2) / CELL_UNITS;
    cursorCellY = (my + CELL_UNITS / 2) / CELL_UNITS;
    float sx, sy;
    mapToScreen((float)(cursorCellX * CELL_UNITS), (float)(cursorCellY * CELL_UNITS), &sx, &sy);
    mapLeftClick = mapRightClick = 0;
    if (mouse.y >= MAP_BOTTOM_LINE) {
        mapHoldMs = mapPressTime = 0;
        return;
    }
    if ((mapOwnsMouse() || mapCursorEnable) && holdWalk == 0) {
        DRAW_ATTR attr = defaultDrawAttr();
        attr.drawFlags = DRAW_BASE_PALETTE;
        addDispSprite((int)(sx + 0.5f), (int)(sy + 0.5f), MAP_MARKER_PRIO, MAP_MARKER_GRAPHIC, 0, &attr);
    }
    if (!(mapOwnsMouse() || mapClickEnable)) {
        mapHoldMs = mapPressTime = 0;
        return;
    }
    uint32_t now = plat::getTickCount();
    if (mouse.events & MOUSE_LEFT_DOWN) {
        mapLeftClick = 1;
        mapHoldMs = 0;
        mapPressTime = now;
    }
    if (mouse.held & MOUSE_HELD_LEFT) {
        if (mapPressTime != 0)
            mapHoldMs = now - mapPressTime;
    } else {
        mapHoldMs = mapPressTime = 0;
    }
    if (mouse.events & MOUSE_RIGHT_DOWN)
        mapRightClick = 1;
}

void handleMapClicks()
{
    if (mapRightClick) {
        faceClickedCell();
        if (sendFacingObjectHook)
            sendFacingObjectHook();
        int id = objectIdAtHook ? objectIdAtHook(cursorCellX, cursorCellY, OBJECT_KIND_PLAYER) : -1;
        if (id >= 0)
            sendPRD(netSocket, PROFILE_OF_CELL, id);
    }
    if (!isWalkingLead() || walkBlocked)
        return;
    uint32_t now = plat::getTickCount();
    if (mapHoldMs >= HOLD_WALK_MS)
        holdWalk = 1;
    if (holdWalk) {
        if (mouse.events & MOUSE_LEFT_DOWN) {
            holdWalk = 0;
            return;
        }
        if (routeGoalDue(now))
            setRouteGoalAtCursor(now);
        if (cursorCellX != playerGridX || cursorCellY != playerGridY)
            setCursorShape(CURSOR_WALK_0 + getCellDirection(playerGridX, playerGridY, cursorCellX, cursorCellY), 0);
    } else if (mapLeftClick && routeGoalDue(now)) {
        setRouteGoalAtCursor(now);
    }
}
