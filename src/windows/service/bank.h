// The bank window (41): the bag, the pets and the gold on the right, the
// storage's 20 slots, 5 pets and gold on the left; items and pets move by
// drag and drop or a double-click, gold by a keypad, every move a request
// the server answers. Also the item grid both storage windows (the bank and
// the feed box, 38) run.
#pragma once

#include <cstdint>

#include "ui/edit.h"
#include "ui/editline.h"

struct ACTION;

enum BankControl : int {
    BKW_EDIT = 0,
    BKW_CLOSE_BOX = 1,
    BKW_CLOSE = 2,
    BKW_ITEM_PAGE = 3,
    BKW_PET_PAGE = 4,
    BKW_DEPOSIT = 5,
    BKW_ITEM_PAGE_LEFT = 6,
    BKW_PET_PAGE_LEFT = 7,
    BKW_WITHDRAW = 8,
    BKW_HIDDEN_TEXT = 9,
    BKW_OWN_ROW = 10,      // + row 0-2
    BKW_STORED_ROW = 13,   // + row 0-2
    BKW_OWN_THUMB = 16,
    BKW_OWN_TRACK = 17,
    BKW_OWN_UP = 18,
    BKW_OWN_DOWN = 19,
    BKW_OWN_WHEEL = 20,
    BKW_STORED_THUMB = 21,
    BKW_STORED_TRACK = 22,
    BKW_STORED_UP = 23,
    BKW_STORED_DOWN = 24,
    BKW_STORED_WHEEL = 25,
    BKW_DEPOSIT_PAD = 26,
    BKW_WITHDRAW_PAD = 27,
    BKW_RIGHT_AMOUNT = 28,
    BKW_LEFT_AMOUNT = 29,
    BKW_RIGHT_PANEL = 30,
    BKW_LEFT_PANEL = 31,
    BKW_PICTURE = 32,
    BKW_SIDE = 33,
    BKW_COUNT = 34,
};

// Server window types: mode 0 and mode 1.
constexpr int BANK_TYPE = 23;
constexpr int BANK_TYPE_ALT = 33;

enum BankPage : int { BANK_PAGE_ITEMS = 0, BANK_PAGE_PETS = 1, BANK_PAGE_MONEY = 2 };

// What the draw hook shows (bankTipKey): an own slot, a storage slot, an
// own pet's or a stored pet's panel.
enum BankTipKey : int {
    BANK_TIP_NONE = -1,
    BANK_TIP_STORAGE = 100,
    BANK_TIP_OWN_PET = 200,
    BANK_TIP_STORED_PET = 300,
};

constexpr int BANK_PET_ROWS = 3;
constexpr int BANK_PET_SCROLL_MAX = 2;
constexpr int BANK_GOLD_MAX = 1000000;
constexpr int BANK_AMOUNT_TEXT_SIZE = 16;

// The window number and object of the opening request are kept in the
// window's saved-state work ints (SERVER_WORK_WINDOW_NO, SERVER_WORK_OBJECT),
// which the item and pet moves read too.
struct BANK_STATE {
    int bankMode = 0;
    int bankTipKey = BANK_TIP_NONE;
    int bankTipPage = 0;
    int bankOwnPetScroll = 0, bankStoredPetScroll = 0;
    int bankGoldMark = 0;
    int bankPage = BANK_PAGE_ITEMS;
    // The hovered cell of each grid the frame before (-2 at the start).
    int bagHover = -2, storageHover = -2;
    EDIT_FIELD bankAmountField{};
    EDIT_LINE_DESC bankAmountEdit{};
    char rightAmountText[BANK_AMOUNT_TEXT_SIZE] = {};
    char leftAmountText[BANK_AMOUNT_TEXT_SIZE] = {};
};
extern BANK_STATE bankState;

// The item grid of a storage window: the bag (cell n is slot 8 + n) or the
// storage (slot 100 + n), run as its control handler with the window's
// rules.
struct STORAGE_GRID {
    int windowId;
    bool bag;
    bool feedBox;
    int left, top;   // the first cell's corner within the panel
};
struct STORAGE_GRID_VIEW {
    int* tipKey;
    int* tipPage;
    int* lastHover;
};
int runStorageGrid(const STORAGE_GRID& g, const STORAGE_GRID_VIEW& v, int index, int flags);
// The first empty storage slot 0-19, or bag slot 8-27; -1 none.
int firstEmptyStorageSlot();
int firstEmptyBagSlot();
// Item flag bits 0x60: may not be put into storage.
bool isNoDepositItem(int slot);
// The close box of both storage windows.
int pressStorageCloseBox(int index, int flags);

ACTION* openBankWindowAnimated(int mode, int windowNo, int objectId);
void openBankWindow(int mode, int windowNo, int objectId);
int updateBankWindow(int input);
int drawBankWindow(int input);
int closeBankWindow();

// Starts the bank afresh, installs window 41 and registers types 23 and 33.
void installBankWindow();
