// The shop window (53): five list lines with pictures, names, prices and
// counts, the bag beside them, the totals, the shopkeeper and his message,
// and the confirmation panel whose yes sends the mode's one reply.
#pragma once

#include <array>
#include <cstdint>

#include "windows/service/shopdata.h"

enum ShopControl : int {
    SHW_CONFIRM_PANEL = 0,
    SHW_CLOSE = 1,
    SHW_OK = 2,
    SHW_CANCEL = 3,
    SHW_REGISTER_ALL = 4,
    SHW_TITLE = 5,
    SHW_NUMBER_A = 6,
    SHW_NUMBER_B = 7,
    SHW_GOLD = 8,
    SHW_KEEPER = 9,
    SHW_THUMB = 10,
    SHW_TRACK = 11,
    SHW_UP = 12,
    SHW_DOWN = 13,
    SHW_PAGE_UP = 14,
    SHW_PAGE_DOWN = 15,
    SHW_LIST = 16,
    SHW_NAME1 = 17,      // + line 0-4
    SHW_NAME2 = 22,      // + line
    SHW_MARK = 27,       // + line
    SHW_PRICE = 32,      // + line
    SHW_QUANTITY = 37,   // + line
    SHW_MINUS = 42,      // + line
    SHW_PLUS = 47,       // + line
    SHW_CELL = 52,       // + line
    SHW_LABEL = 57,      // + line
    SHW_BAG = 62,
    SHW_LIST_BACK = 63,
    SHW_PICTURE = 64,
    SHW_SIDE = 65,
    SHW_COUNT = 66,
};

// A list entry carried within the window.
constexpr int SHOP_DRAG_ENTRY = 9;

constexpr int SHOP_CONFIRM_ENTRIES = 20;
constexpr int SHOP_CONFIRM_NAME_SIZE = 31;
constexpr int SHOP_CONFIRM_TEXT_SIZE = 128;

struct SHOP_CONFIRM_ENTRY {
    int32_t graphic = 0;
    int32_t quantity = 0;
    int32_t unitCount = 0;
    int32_t colour = 0;
    char name[SHOP_CONFIRM_NAME_SIZE] = {};
    uint8_t inUse = 0;
};

struct SHOP_CONFIRM_NUMBER {
    int32_t value = 0;
    int16_t x = 0, y = 0;
    int32_t shown = 0;
};

using ShopConfirmCallback = void (*)(int answer);

struct SHOP_CONFIRM {
    std::array<SHOP_CONFIRM_ENTRY, SHOP_CONFIRM_ENTRIES> confirmEntries{};
    std::array<SHOP_CONFIRM_NUMBER, 2> confirmNumbers{};
    char confirmHeader[SHOP_CONFIRM_TEXT_SIZE] = {};
    const char* confirmQuestion = "";
    const char* confirmYesHint = "";
    const char* confirmNoHint = "";
    ShopConfirmCallback confirmCallback = nullptr;
};
extern SHOP_CONFIRM shopConfirm;

// The confirmation's answer: 0 sends the choice and closes the window.
void sendShopReply(int answer);

int updateShopWindow(int input);
int drawShopWindow(int input);
int closeShopWindow();

// Starts the shop afresh, installs window 53 and registers the openers of
// types 6, 7, 20, 22, 28 and 31.
void installShopWindow();
