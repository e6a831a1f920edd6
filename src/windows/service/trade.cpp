#include "windows/service/trade.h"

#include <cstdio>
#include <cstring>

#include "core/tradedata.h"

void startTrade(const char* partnerName)
{
    clearTradeSide(PARTNER_SIDE);
    clearTradeSide(OWN_TRADE_SIDE);
    char* name = tradeData.tradePartnerName;
    if (!partnerName || std::strlen(partnerName) > TRADE_NAME_MAX)
        std::snprintf(name, sizeof tradeData.tradePartnerName, "???");
    else
        std::snprintf(name, sizeof tradeData.tradePartnerName, "%s", partnerName);
    tradeData.tradePartnerState = TRADE_EDITING;
    tradeData.tradeOwnState = TRADE_EDITING;
}

void closeTradeWindowByServer() { }
void askTradeRequest(const char*) { }
