// The player-to-player trade as far as the rest of the game calls it: the
// partner's name and the offer states are kept in core's trade model; no
// trade window opens yet.
#pragma once

struct TRADE_STATE { };
extern TRADE_STATE tradeState;

void startTrade(const char* partnerName);
void closeTradeWindowByServer();
void askTradeRequest(const char* record);
