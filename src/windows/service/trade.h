// The player-to-player trade as far as the rest of the game calls it: the
// partner's name and the offer states are kept in core's trade model; no
// trade window opens yet.
#pragma once

struct ACTION;

struct TRADE_STATE {
    // The trade window's pet preview; forgotten (not deleted) when the HUD
    // is built, since the task list was emptied before.
    ACTION* tradePetPreviewTask = nullptr;
};
extern TRADE_STATE tradeState;

void startTrade(const char* partnerName);
void closeTradeWindowByServer();
void askTradeRequest(const char* record);
