/*
 * Keeps one server window request in use and hands incoming requests to the refresher or opener
 * registered for their type. A plain request passes the group-closing test, then the refresher of
 * its own type, then the busy test, and is stored in serverWindowState just before its opener
 * runs. A profile request skips the refresher and the busy test and replaces what was stored. The
 * player's cell is stored with the request, and isWalkedAway later measures from it.
 */
#include "windows/service/servicewin.h"

#include <algorithm>
#include <cmath>

#include "core/mapview.h"
#include "field/map.h"
#include "ui/window.h"

namespace {

constexpr int CELL = 64;
// A board request of the board in use is a new step: it is kept as one.
constexpr int SERVER_WINDOW_BOARD = 21;
// The profile windows open through "PRW" only.
constexpr int PROFILE_TYPE_FIRST = 38, PROFILE_TYPE_LAST = 40;

bool isProfileType(int type) { return type >= PROFILE_TYPE_FIRST && type <= PROFILE_TYPE_LAST; }

bool isGroupClosingNumber(int windowNo)
{
    return std::find(std::begin(GROUP_CLOSING_NUMBERS), std::end(GROUP_CLOSING_NUMBERS), windowNo) !=
           std::end(GROUP_CLOSING_NUMBERS);
}

bool serverWindowInUse() { return serverWindowState.serverWindowType >= 0; }

// A group-closing number closes the windows of groups 2 and 3 first.
bool closeGroupsFor(int type, int windowNo)
{
    // True tells openServerWindow to free the type; with nothing in use there is nothing to close
    // or free.
    if (!serverWindowInUse() || !isGroupClosingNumber(windowNo) || type == SERVER_WINDOW_GUILD_MONSTER)
        return false;
    closeWindowGroup(2);
    closeWindowGroup(3);
    return true;
}

void keepRequest(int type, int buttons, int windowNo, int objectId)
{
    serverWindowState.serverWindowType = type;
    serverWindowState.serverWindowButtons = buttons;
    serverWindowState.serverWindowNo = windowNo;
    serverWindowState.serverWindowObj = objectId;
    setServerWindowOrigin(playerGridX, playerGridY);
}

}   // namespace

void resetServerWindow() { serverWindowState.serverWindowType = NO_SERVER_WINDOW; }

void openServerWindow(int type, int buttons, int windowNo, int objectId, const char* text)
{
    if (!text)
        text = "";
    // Freed at once, so the same-type and busy tests below both fail and the request that closed
    // the windows goes on to its opener.
    if (closeGroupsFor(type, windowNo))
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    ServerWindowRefresher refresh = serverWindowRefresher(type);
    bool sameType = serverWindowInUse() && type == serverWindowState.serverWindowType;
    if (sameType && refresh) {
        if (type == SERVER_WINDOW_BOARD)
            keepRequest(type, buttons, windowNo, objectId);
        // A refresher answering false declines, and the request is then kept and opened like a new
        // one although its type is in use.
        if (refresh(buttons, windowNo, objectId, text))
            return;
    } else if (serverWindowInUse()) {
        return;
    }
    keepRequest(type, buttons, windowNo, objectId);
    ServerWindowOpener open = serverWindowOpener(type);
    if (open && !isProfileType(type))
        open(buttons, windowNo, objectId, text);
}

void openProfileServerWindow(int type, int buttons, int windowNo, int objectId, const char* text)
{
    closeGroupsFor(type, windowNo);
    keepRequest(type, buttons, windowNo, objectId);
    ServerWindowOpener open = serverWindowOpener(type);
    if (open && isProfileType(type))
        open(buttons, windowNo, objectId, text ? text : "");
}

void setServerWindowOrigin(int cellX, int cellY)
{
    serverWindowState.serverWindowTileX = cellX;
    serverWindowState.serverWindowTileY = cellY;
}

int isWalkedAway(int dx, int dy)
{
    if (playerMapX != (float)(playerGridX * CELL) || playerMapY != (float)(playerGridY * CELL))
        return 0;
    // Two cells are 128 pixels: with cell 10 (640) remembered, dx = 2 is met at cell 8 (512) or 12
    // (768).
    float awayX = std::fabs((float)(serverWindowState.serverWindowTileX * CELL) - playerMapX);
    float awayY = std::fabs((float)(serverWindowState.serverWindowTileY * CELL) - playerMapY);
    return awayX >= (float)(dx * CELL) || awayY >= (float)(dy * CELL) ? 1 : 0;
}
