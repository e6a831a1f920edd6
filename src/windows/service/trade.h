// The player-to-player trade and the bank's item view, as far as the rest of
// the game calls them: the partner's name and the trade states are kept;
// the views hold nothing and no trade window opens.
#pragma once

#include <cstdint>

struct ACTION;

constexpr int TRADE_NAME_MAX = 16;

struct TRADE_STATE {
    int tradePartnerState = 0;   // 0 nothing, 1 offer shown, 2 confirmed
    int tradeOwnState = 0;       // 0 editing, 1 offer shown, 2 confirmed
    int tradePartnerGold = 0;
    // The trade window's pet preview; forgotten (not deleted) when the HUD
    // is built, since the task list was emptied before.
    ACTION* tradePetPreviewTask = nullptr;
    // The partner's name as the server sent it ("???" when too long).
    char tradePartnerName[TRADE_NAME_MAX + 1] = {};
};
extern TRADE_STATE tradeState;

void clearTradeSide(int side);
void startTrade(const char* partnerName);
void closeTradeWindowByServer();
void parseTradeItems(const char* record);
void parseTradePet(int slot, const char* record);
void parseTradePetSkills(int slot, const char* record);
void askTradeRequest(const char* record);
void copyItemToTradeView(int side, int bagIndex);
void copyItemToBankView(int side, int bagIndex);
void swapTradeViewSlots(int side, int a, int b);
void swapBankViewSlots(int side, int a, int b);
