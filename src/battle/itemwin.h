// The battle item window (27): the bag and the equipment panel of the
// field's item window, from which the player uses an item on a target
// ("I"), equips one or takes his weapon off ("Q"). It sends its command
// with "B", sets commandSent and closes itself.
#pragma once

#include <array>
#include <cstdint>

struct ITEM_DATA;

enum BattleItemControl : int {
    BI_CLOSE = 0,
    BI_MONEY = 1,
    BI_BAG = 2,
    BI_FIGURE = 3,
    BI_TAB = 4,
    BI_PANEL = 5,
    BI_SIDE = 6,
    BI_COUNT = 7,
};

// Working ints of the window's WINDOW_SAVE record.
enum BattleItemWork : int {
    BI_WORK_TIP_SLOT = 0,   // the item slot whose tooltip shows this frame, -1 none
    BI_WORK_TIP_PAGE = 1,
};

constexpr int BATTLE_BAG_COLUMNS = 5;
constexpr int BATTLE_BAG_CELLS = 20;
constexpr int BATTLE_HAND_SLOT_1 = 2;
constexpr int BATTLE_HAND_SLOT_2 = 3;
// The "Q" slot that takes the weapon off.
constexpr int BATTLE_UNEQUIP = 255;

// The chat lines of a refused command.
enum BattleItemNotice : int {
    BIN_NO_ROOM = 0,              // not enough free bag slots
    BIN_EQUIP_UNIDENTIFIED = 1,   // an unidentified item is not equipped
    BIN_USE_UNIDENTIFIED = 2,     // an unidentified item is not used
    BIN_NO_WEAPON = 3,            // no weapon to take off
    BIN_COUNT = 4,
};
extern const std::array<const char*, BIN_COUNT> battleItemNotices;

// The money text, the bag and equipment slots hovered last frame and
// whether the panel is fully open (the equipment grid takes input only then).
struct BATTLE_ITEM_WINDOW {
    char moneyText[16] = "";
    int lastBagHoverSlot = -1;
    int lastEquipHoverSlot = -1;
    uint8_t panelFullyOpen = 0;
};
extern BATTLE_ITEM_WINDOW battleItemWindow;

// Starts the window's state afresh and installs window 27.
void installBattleItemWindow();

int initBattleItemWindow(int input);
int drawBattleItemWindow(int input);
int closeBattleItemWindow();
int useBattleItem(int index, int flags);
int useBattleEquipSlot(int index, int flags);
int onBattleEquipTab(int index, int flags);
