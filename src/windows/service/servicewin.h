// Server-opened windows, trade, shops and the bank, as far as the rest of
// the game calls them. Their windows come with their own subsystem; until
// then requests are kept and nothing is shown.
#pragma once

#include <cstdint>

struct ACTION;

extern int serverWindowType;   // -1 none
extern int serverWindowObj;
extern int tradePartnerState;   // 0 nothing, 1 offer shown, 2 confirmed
extern int tradeOwnState;       // 0 editing, 1 offer shown, 2 confirmed
extern int tradePartnerGold;
extern ACTION* tradePetPreviewTask;

void resetServerWindow();
// Stores the request (types 0-37 and 42-44); dropped while one is open.
void openServerWindow(int type, int buttons, int windowNo, int objectId, const char* text);
void openProfileServerWindow(int a, int b, int c, int d, const char* text);
void setServerWindowOrigin(int cellX, int cellY);
// 1 when the player stands on a cell at least dx or dy cells away from the
// remembered one.
int isWalkedAway(int dx, int dy);
// The player's map position (map pixels) the walk test reads; the field
// keeps it current.
extern int serviceWalkMapX, serviceWalkMapY;
extern int serverWindowOriginX, serverWindowOriginY;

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
