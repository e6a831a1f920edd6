// The item window (14): the 20 bag slots and, on a panel that slides out of
// its left edge, the 8 equipment slots with the character figure. Items move
// by drag and drop (Ctrl and the item-move setting decide when an amount is
// asked), are used by a double-click, stamped with a stamp item and picked
// when the server asks for one; money is dropped through the amount popup.
// The server decides every outcome: the window only asks.
#pragma once

#include <cstdint>

// Window 14.
enum ItemWindowControl : int {
    IW_CLOSE = 0,
    IW_DROP_GOLD = 1,
    IW_GOLD = 2,
    IW_BAG = 3,
    IW_PANEL_TAB = 4,     // the tab on the open panel
    IW_PANEL_SPARE = 5,   // 5-7
    IW_FIGURE = 8,
    IW_EQUIP = 9,
    IW_SECOND_PANEL = 10,   // never shown
    IW_EDGE_TAB = 11,       // the tab at the window's edge
    IW_EDGE_SPARE = 12,     // 12-14
    IW_STRIP = 15,
    IW_SIDE = 16,
    IW_COUNT = 17,
};

// Working ints of the window's WINDOW_SAVE record.
enum ItemWindowWork : int {
    IW_WORK_TIP_SLOT = 0,   // the slot whose tooltip is shown this frame, -1 none
    IW_WORK_TIP_PAGE = 1,
    IW_WORK_BAG_HOVER = 2,     // the bag cell hovered last frame, -1 none
    IW_WORK_EQUIP_HOVER = 3,   // the same for the equipment
};

enum ItemPickMode : int8_t {
    ITEM_PICK_NONE = 0,
    ITEM_PICK_STAMP = 1,    // choosing the item a stamp item stamps
    ITEM_PICK_SERVER = 2,   // choosing the item the server asked for
};

constexpr int BAG_CELLS = 20;
constexpr int BAG_COLUMNS = 5;
constexpr int EQUIP_PANEL_OPEN = -213;
constexpr int EQUIP_PANEL_FIRST_STEP = 21;
// The server window type of the server's item pick.
constexpr int SERVER_WINDOW_ITEM_PICK = 29;
constexpr int GOLD_TEXT_SIZE = 16;

struct ITEM_WINDOW {
    int8_t itemPickMode = ITEM_PICK_NONE;
    // The move waiting for its amount.
    int itemMoveFrom = -1, itemMoveTo = -1;
    char goldText[GOLD_TEXT_SIZE]{};
};
extern ITEM_WINDOW itemWindow;

// Asks to move an item between own slots (0-27) and the open storage's
// (100-119); also the production, storage, feed box and trade windows'.
void requestItemMove(int ownerWindow, int ownerControl, int from, int to);
// Sends the prepared move (-1: the whole stack).
void sendItemMove(int count);
// The server asks for an item (its window type 29, the text a slot number).
void startServerItemPick(const char* text);
// The money popup's answer: drops that much money on the ground.
void dropGold(int amount);
// Ends the stamp or server pick; nothing outside one.
void endItemPick();

int updateItemWindow(int input);
int drawItemWindow(int input);
int closeItemWindow();
int onBagGrid(int index, int flags);
int onBagGridPick(int index, int flags);
int onEquipGrid(int index, int flags);
int drawEquipGridPick(int index, int flags);
int onEquipTab(int index, int flags);
int onSpareTab(int index, int flags);
int onDropGold(int index, int flags);

// Starts the window's state afresh and installs window 14.
void installItemWindow();
