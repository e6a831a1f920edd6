// The shop's state: the six modes the server opens window 53 in (buy, sell,
// exchange, give, appraise, repair), their requests read into the rows, the
// bag's map onto them, the totals, the limits every choice keeps and the
// one reply of each mode.
#pragma once

#include <array>
#include <cstdint>

#include "windows/character/itemslots.h"

struct ACTION;

enum ShopMode : uint8_t {
    SHOP_BUY = 0,
    SHOP_SELL = 1,
    SHOP_EXCHANGE = 2,
    SHOP_GIVE = 3,
    SHOP_APPRAISE = 4,
    SHOP_REPAIR = 5,
};

// The server window types the shop opens for.
enum ShopWindowType : int {
    SHOP_TYPE_BUY = 6,
    SHOP_TYPE_SELL = 7,
    SHOP_TYPE_APPRAISE = 20,
    SHOP_TYPE_REPAIR = 22,
    SHOP_TYPE_EXCHANGE = 28,
    SHOP_TYPE_GIVE = 31,
};

constexpr int SHOP_LINES_SHOWN = 5;
constexpr int SHOP_BAG_CELLS = 20;
constexpr int SHOP_BAG_FIRST_SLOT = 8;
// bagSlotRowMap: a bag item no row is offered for (appraise, repair).
constexpr int SHOP_ROW_NOT_OFFERED = 20;
constexpr int SHOP_TITLE_SIZE = 81;
constexpr int SHOP_TITLE_BYTES = 15;
constexpr int SHOP_CURRENCY_NAME_SIZE = 28;
constexpr int SHOP_MESSAGE_TEXTS = 4;
constexpr int SHOP_MESSAGE_LINES = 4;
constexpr int SHOP_MESSAGE_LINE_SIZE = 81;
// Room for "%10d" of any int and its terminator.
constexpr int SHOP_NUMBER_TEXT_SIZE = 12;
constexpr int SHOP_REPLY_TEXT_MAX = 255;

// The most a player may hold after a sale, the pieces per row in buy and
// the count in give.
constexpr int SHOP_GOLD_CAP = 1000000;
constexpr int SHOP_BUY_MAX = 20;
constexpr int SHOP_GIVE_MAX = 999;

// shopMessage: the message text shown, -1 to -4.
enum ShopMessage : int {
    SHOP_MSG_FIRST = -1,
    SHOP_MSG_SECOND = -2,
    SHOP_MSG_THIRD = -3,
    SHOP_MSG_FOURTH = -4,
};

// shopTipKey: below 100 an item slot, 100 + r shop row r, 200 the give item.
enum ShopTipKey : int {
    SHOP_TIP_NONE = -1,
    SHOP_TIP_ROW = 100,
    SHOP_TIP_GIVE = 200,
};

struct SHOP_STATE {
    uint8_t shopMode = SHOP_BUY;
    int shopRowCount = 0;
    std::array<int8_t, SHOP_ROW_COUNT> shopSelection{};
    std::array<int8_t, SHOP_BAG_CELLS> bagSlotRowMap{};
    int registeredSlots = 0;
    int currencyKind = -1;
    char currencyName[SHOP_CURRENCY_NAME_SIZE] = {};
    int shopkeeperSprite = 0;
    int shopOpenedType = -1;
    int giveCount = 0;
    int giveVariant = 0;
    char serverWindowTitle[SHOP_TITLE_SIZE] = {};
    std::array<std::array<char, SHOP_MESSAGE_LINE_SIZE>, SHOP_MESSAGE_TEXTS * SHOP_MESSAGE_LINES> serverWindowLines{};

    // The open window's.
    int shopScrollTop = 0;
    int shopTotal = 0;
    int shopNeedCount = 0;
    int heldCurrency = -1;
    int shopMessage = SHOP_MSG_FIRST;
    int shopTipKey = SHOP_TIP_NONE;
    int shopTipPage = 0;
    std::array<int, SHOP_LINES_SHOWN> shopTipRows{};
    int shopTipCell = -1;
    // 1 while the set-up's locks of all 28 item slots are raised.
    uint8_t locksHeld = 0;
    // Instances still closing under a newer opening: their close frees no type.
    int staleCloses = 0;
    // 1 while the sale total stands above the gold cap and its buzz was heard.
    uint8_t capBuzzed = 0;

    // The digit texts the window's controls show.
    std::array<std::array<char, SHOP_NUMBER_TEXT_SIZE>, SHOP_LINES_SHOWN> priceText{};
    std::array<std::array<char, SHOP_NUMBER_TEXT_SIZE>, SHOP_LINES_SHOWN> quantityText{};
    char goldText[SHOP_NUMBER_TEXT_SIZE] = {};
    char numberAText[SHOP_NUMBER_TEXT_SIZE] = {};
    char numberBText[SHOP_NUMBER_TEXT_SIZE] = {};
};
extern SHOP_STATE shopState;

// The openers: each reads its request into the state and opens window 53;
// what openWindowAnim gives (null: the type is given back).
ACTION* openBuyShop(const char* text);
ACTION* openSellShop(const char* text);
ACTION* openExchangeShop(const char* text);
ACTION* openGiveWindow(const char* text);
ACTION* openAppraiseShop(const char* text);
ACTION* openRepairShop(const char* text);

// The list's position is taken by a row (sell, appraise, repair).
bool isSelectionMode();
// A row index 0-19 in use.
bool isShopRow(int row);

// The sums the lines show.
void sumShopTotal();
void countSlotsNeeded();
void sumSelectedTotal();
void countSelectedUnits();
void sumExchangeTotal();
void countExchangeUnits();
void countGiveHeld();
// Pieces of the currency kind in item slots 0-27.
int countHeldCurrency();

// Registering bag cell c (0-19) in the selection; 0 refused. capMessage: a
// refusal by the sell gold cap buzzes and shows the second message.
int registerBagCell(int cell, bool capMessage);
// Takes list position p out of the selection.
void takeOutPosition(int position);
// A cell that registering would take: a row of its own, not yet in, usable.
bool isRegistrableCell(int cell);

// The exchange room rule: the pieces one press adds or takes from a row (0
// none); the message it leaves in *message.
int exchangeStepUp(int row, int* message);
int exchangeStepDown(int row);

// The buy, sell and give limits: 1 when one press may change the count.
bool canBuyMore(int row);
bool canSellMore(int position);

// The reply text of the mode (at most 255 bytes) into out.
void buildShopReply(char* out, int size);

// Lowers the locks the set-up raised (nothing when none are held).
void releaseShopLocks();
void raiseShopLocks();
