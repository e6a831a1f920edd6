#include "windows/service/trade.h"

#include <cstdio>
#include <cstring>

void clearTradeSide(int side)
{
    if (side == 0)
        tradeState.tradePartnerGold = 0;
}

void startTrade(const char* partnerName)
{
    clearTradeSide(0);
    clearTradeSide(1);
    char* name = tradeState.tradePartnerName;
    if (!partnerName || std::strlen(partnerName) > TRADE_NAME_MAX)
        std::snprintf(name, sizeof tradeState.tradePartnerName, "???");
    else
        std::snprintf(name, sizeof tradeState.tradePartnerName, "%s", partnerName);
    tradeState.tradePartnerState = 0;
    tradeState.tradeOwnState = 0;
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
