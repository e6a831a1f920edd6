#include "windows/service/servicewin.h"

#include <cstdio>
#include <cstring>

#include "windows/service/state.h"

void resetServerWindow() { serverWindowType = -1; }

void openServerWindow(int type, int, int, int objectId, const char*)
{
    if (serverWindowType != -1)
        return;
    if (!((type >= 0 && type <= 37) || (type >= 42 && type <= 44)))
        return;
    serverWindowType = type;
    serverWindowObj = objectId;
}

void openProfileServerWindow(int, int, int, int, const char*) { }

void setServerWindowOrigin(int cellX, int cellY)
{
    serverWindowOriginX = cellX;
    serverWindowOriginY = cellY;
}

int isWalkedAway(int dx, int dy)
{
    int x = serviceWalkMapX, y = serviceWalkMapY;
    if (x % 64 || y % 64)
        return 0;
    int cx = x / 64 - serverWindowOriginX, cy = y / 64 - serverWindowOriginY;
    if (cx < 0)
        cx = -cx;
    if (cy < 0)
        cy = -cy;
    return cx >= dx || cy >= dy ? 1 : 0;
}

void clearTradeSide(int side)
{
    if (side == 0)
        tradePartnerGold = 0;
}

void startTrade(const char* partnerName)
{
    clearTradeSide(0);
    clearTradeSide(1);
    if (std::strlen(partnerName) > 16)
        std::snprintf(tradePartnerName, sizeof tradePartnerName, "???");
    else
        std::snprintf(tradePartnerName, sizeof tradePartnerName, "%s", partnerName);
    tradePartnerState = 0;
    tradeOwnState = 0;
}

void closeTradeWindowByServer() { }
void parseTradeItems(const char*) { }
void parseTradePet(int, const char*) { }
void parseTradePetSkills(int, const char*) { }
void askTradeRequest(const char*) { }
void copyItemToTradeView(int, int) { }
void copyItemToBankView(int, int) { }
void swapTradeViewSlots(int, int, int) { }
void swapBankViewSlots(int, int, int) { }
