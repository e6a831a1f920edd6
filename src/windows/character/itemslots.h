// What every window that shows the player's items or pets shares: the item
// tooltip and the rule that places it, the slot classes, dragging an item
// (let go over the map it is dropped on the ground) or a pet row, moving
// pets, a pet's row in petOrder, and the windows' references to two item
// slots that the server swapped. Also the description lines' colour escapes.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_attr.h"
#include "core/status.h"

struct ITEM_DATA;

// Item slots: 0-7 equipment and 8-27 bag of itemTable, 100-119 the open
// storage's slots 0-19. Pets: 0-4 own, 100-104 stored.
constexpr int STORAGE_SLOT_BASE = 100;
constexpr int STORAGE_SLOT_COUNT = 20;
constexpr int OWN_PET_COUNT = 5;
constexpr int STORED_PET_BASE = 100;
constexpr int STORED_PET_COUNT = 5;

enum ItemSlotClass : int {
    ITEM_CLASS_NONE = 0,
    ITEM_CLASS_EQUIP = 1,
    ITEM_CLASS_BAG = 2,
    ITEM_CLASS_STORAGE = 3,
};
enum PetSlotClass : int {
    PET_CLASS_OWN = 1,
    PET_CLASS_STORED = 2,
};

// Drag kinds of the item and pet windows (beginDrag's first argument).
enum ItemDragKind : int {
    DRAG_ITEM_PICK = 1,   // an item picked for an action (a pick mode of the item window)
    DRAG_ITEM = 2,
    DRAG_PET_ROW = 3,
};

// How a pet row is dragged: from the pet list, or from the storage and trade windows.
enum PetDragMode : int {
    PET_DRAG_LIST = 0,
    PET_DRAG_SERVER = 1,
};

// What a tooltip shows: an own slot 0-27, or one of these bases plus an index.
enum ItemTipKey : int {
    TIP_KEY_NONE = -1,
    TIP_KEY_STORAGE = 100,
    TIP_KEY_TRADE = 200,
    TIP_KEY_SHOP = 300,
    TIP_KEY_SERVICE = 400,
};

// A tooltip shows one page of 8 description lines of 96 bytes.
constexpr int TIP_LINES = 8;
constexpr int TIP_LINE_SIZE = 96;
constexpr int TIP_PAGE_SIZE = TIP_LINES * TIP_LINE_SIZE;
constexpr int TIP_PRIO = 230;

// An item cell as the item windows draw it: 48 pixels square, 50 apart, the
// picture at its centre, a stack's count in a text, a locked item boxed and
// half seen, the source of a drag framed.
constexpr int ITEM_CELL_SIZE = 48;
constexpr int ITEM_CELL_HALF = 24;
constexpr int ITEM_CELL_STEP = 50;
constexpr int ITEM_CELL_PRIO = 223;
constexpr int ITEM_COUNT_LAYER = 3;
constexpr int ITEM_COUNT_FONT = 1;
constexpr int ITEM_COUNT_COLOR = 11;
constexpr int ITEM_LOCKED_BOX_COLOR = 249;
constexpr int ITEM_SOURCE_BOX_COLOR = 254;
constexpr uint32_t COLOR_WORD_NORMAL = 0xFFFFFFFF;
constexpr uint32_t COLOR_WORD_HALF_ALPHA = 0x80FFFFFF;

// ITEM_DATA::flags bits read by the item windows.
enum ItemFlagBit : int {
    ITEM_FLAG_NO_SERVER_A = 0x20,   // with 0x40: may not go into a server window
    ITEM_FLAG_NO_SERVER_B = 0x40,
    ITEM_FLAG_KOK = 0x100,   // the second name in colour 5; hint marker "[kok]"
    ITEM_FLAG_HAN = 0x200,   // the name in colour 1; hint marker "[han]"
    ITEM_FLAG_ENGRAVED = 0x400,
};
constexpr int ITEM_FLAG_NO_SERVER = ITEM_FLAG_NO_SERVER_A | ITEM_FLAG_NO_SERVER_B;

// The stamp item, which stamps another item.
constexpr int STAMP_GRAPHIC = 26569;

// The working ints of the storage (41) and feed box (38) windows' WINDOW_SAVE
// records that hold their server window's number and object id; item and pet
// moves into those windows are sent with them.
enum ServerWindowWork : int {
    SERVER_WORK_WINDOW_NO = 0,
    SERVER_WORK_OBJECT = 1,
};

// The shop's rows and the single item of its give mode: the shop window
// fills them from the server's request, the tooltips below read them.
constexpr int SHOP_ROW_COUNT = 20;
constexpr int SHOP_NAME_SIZE = 29;
constexpr int SHOP_SECOND_NAME_SIZE = 20;

struct SHOP_ROW {
    uint8_t inUse = 0;
    char name[SHOP_NAME_SIZE] = {};
    char lines[ITEM_TEXT_LINES][TIP_LINE_SIZE] = {};
    int32_t graphic = 0;
    int32_t price = 0;
    int32_t quantity = 0;
    int32_t bagSlot = 0;
    int32_t shownCount = 0;
    int32_t limit = 0;
    int32_t unitCount = 0;
    uint8_t usable = 0;
    int32_t flags = 0;
    char secondName[SHOP_SECOND_NAME_SIZE] = {};
};

struct SERVICE_ITEM {
    char name[SHOP_NAME_SIZE] = {};
    char lines[ITEM_TEXT_LINES][TIP_LINE_SIZE] = {};
    int32_t graphic = 0;
    int32_t amount = 0;
    int32_t kind = 0;
    int32_t unitPrice = 0;
    int32_t quota = 0;
    int32_t done = 0;
};

extern std::array<SHOP_ROW, SHOP_ROW_COUNT> shopRows;
extern SERVICE_ITEM serviceItem;

// The item family's shared state.
struct ITEM_SLOTS {
    // What the tooltip shows and where its box stands (placed anew when the key changes).
    int tipKey = TIP_KEY_NONE;
    int16_t tipX = 0, tipY = 0;
    // The current item drag may be dropped on the ground; the current pet drag's mode.
    int itemDropAllowed = 0;
    int petDragMode = PET_DRAG_LIST;
    // The slot whose target popups are open (-1 none) and how many of them are open.
    int itemUseSlot = -1;
    uint8_t itemTargetPopupCount = 0;
    // The slot last used with "ID", the stamp in the stamp pick, the slot the
    // server named in its pick; -1 none.
    int itemActionSlot = -1;
    // The colour the text after a line's last colour escape takes.
    int escTextColor = 0;
};
extern ITEM_SLOTS itemSlots;

// Draws an own pet's row of the pet list at (x, y) with a colour word; the pet
// list sets it in its install (no reset clears it). Null draws nothing.
using PetListRowDrawer = void (*)(int x, int y, int slot, int layer, int prio, uint32_t colorWord);
extern PetListRowDrawer drawPetListRowHook;

// An own item slot (0-27).
bool isOwnItemSlot(int slot);
// The player may use, drop and hand out items: he is neither carried nor warping.
bool playerCanHandleItems();
// Draw attributes with a colour word (0xFFFFFFFF unchanged, 0x80FFFFFF half alpha).
DRAW_ATTR colorWordAttr(uint32_t word);

// A line with colour escapes: "$<digit>" colours what follows (and becomes
// escTextColor), "$$" is one '$', any other character after a '$' is dropped
// (both bytes of a two-byte one); the text after the last escape takes
// escTextColor, the text before the first the colour given.
void drawColorText(int x, int y, int layer, int font, int color, const char* text, int hitKind, int boxColor);

// The item choice (core's itemChoice) back to none; 0.
int resetItemChoice();
// Before the server rewrites a slot: a choice of that slot goes; the chosen
// slot, or 0 when it went.
int cancelItemChoiceIfSlot(int slot);

// Queues one tooltip box at (x, y): the name (none: null or empty), lineCount
// lines lineSize bytes apart from firstLine, and a hint (a GBK text; none:
// null).
void drawItemTip(int16_t x, int16_t y, const char* name, int nameColor, const char* firstLine, int lineSize,
                 int lineCount, const char* hint, int hintColor);
// The box's place for the mouse: right of and below it in the screen's left
// and upper halves, left of and above it in the others.
int tipBoxX(int mouseX);
int tipBoxY(int mouseY);
// The tooltips: an own slot 0-27, a storage slot 0-19, a trade offer (side
// 0-1, index 0-19), a shop row 0-19 in use (its shown count after the
// name; with showHint the line that says it cannot be equipped now) and
// the service item.
void showItemTip(int slot, int page);
void showBankItemTip(int slot, int page);
void showTradeItemTip(int side, int index, int page);
void showShopItemTip(int row, int page, int showHint);
void showServiceItemTip(int page);

int getItemSlotClass(int slot);
int getPetSlotClass(int slot);
// Begins dragging an item slot (kind 2) or a pet row (kind 3); beginDrag's result.
int beginItemDrag(int slot, int dropAllowed);
int beginPetDrag(int slot, int mode);
// "MP" between own pets; with a stored pet "P|from|to" to the open storage
// window. The owner window and control are not used.
void requestPetMove(int ownerWindow, int ownerControl, int from, int to);
// The row 0-4 of petOrder holding the pet index, -1 none.
int findPetOrderRow(int petIndex);
// After the server swapped two item records: the item in use, the stamp and
// the two slots' locks follow. Nothing unless both are own slots.
void swapItemSlotRefs(int a, int b);

// The drag callbacks (code, mouse flags, slot).
void onItemDrag(int code, int flags, int slot);
void onPetDrag(int code, int flags, int slot);

// The lock counter of an own slot one up or down (never below 0); other
// slots are ignored.
void lockItemSlot(int slot);
void unlockItemSlot(int slot);

// Starts the shared state afresh and fills the hooks it answers.
void installItemSlots();
