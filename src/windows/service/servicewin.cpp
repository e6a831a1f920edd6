#include "windows/service/servicewin.h"

#include <algorithm>
#include <cmath>

#include "core/mapview.h"
#include "field/map.h"
#include "ui/window.h"
#include "windows/character/items.h"

namespace {

constexpr int CELL = 64;

bool isGroupClosingNumber(int windowNo)
{
    return std::find(std::begin(GROUP_CLOSING_NUMBERS), std::end(GROUP_CLOSING_NUMBERS), windowNo) !=
           std::end(GROUP_CLOSING_NUMBERS);
}

bool serverWindowInUse() { return serverWindowState.serverWindowType >= 0; }

// A group-closing number closes the windows of groups 2 and 3 first.
bool closeGroupsFor(int type, int windowNo)
{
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
    if (closeGroupsFor(type, windowNo))
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    if (serverWindowInUse())
        return;
    keepRequest(type, buttons, windowNo, objectId);
    if (type == SERVER_WINDOW_ITEM_PICK)
        startServerItemPick(text);
}

void openProfileServerWindow(int type, int buttons, int windowNo, int objectId, const char*)
{
    closeGroupsFor(type, windowNo);
    keepRequest(type, buttons, windowNo, objectId);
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
    float awayX = std::fabs((float)(serverWindowState.serverWindowTileX * CELL) - playerMapX);
    float awayY = std::fabs((float)(serverWindowState.serverWindowTileY * CELL) - playerMapY);
    return awayX >= (float)(dx * CELL) || awayY >= (float)(dy * CELL) ? 1 : 0;
}
