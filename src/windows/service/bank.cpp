/*
 * Runs the bank window, where items, pets and gold move between the character and the storage. A
 * server request of either bank type is parsed into storageView and opens the window; later
 * requests only parse again, and the handlers read the new data on their next pass. Handlers do
 * not alter the stored data themselves: they ask for a move or send a short text, and the server's
 * answer brings the change. In each pass updateBankWindow clears the tip key, the handler under
 * the pointer may set it, and drawBankWindow shows the matching tip, so that order matters.
 * Closing tells the server and gives up the server window type.
 */
#include "windows/service/bank.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/chardata.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/storage.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "windows/character/amount.h"
#include "windows/character/items.h"
#include "windows/character/itemslots.h"
#include "windows/character/petpanel.h"
#include "windows/service/servicewin.h"

BANK_STATE bankState;

namespace {

// Texts: cp949, the close box's GBK.
const char kHintItemPage[] =
    "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xC7 \xC3\xE2\xB3\xB3\xC0\xBB \xC7\xD5\xB4\xCF\xB4\xD9.";   // 아이템의 출납을 합니다.
const char kHintPetPage[] =
    "\xC6\xEA\xC0\xC7 \xC3\xE2\xB3\xB3\xC0\xBB \xC7\xD5\xB4\xCF\xB4\xD9.";           // 펫의 출납을 합니다.
const char kHintDeposit[] = "\xB5\xB7\xC0\xBB \xB8\xC3\xB1\xE9\xB4\xCF\xB4\xD9.";    // 돈을 맡깁니다.
const char kHintWithdraw[] = "\xB5\xB7\xC0\xBB \xB2\xA8\xB3\xC0\xB4\xCF\xB4\xD9.";   // 돈을 꺼냅니다.
const char kHintClose[] =
    "\xC0\xCC \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 \xB4\xDD\xBD\xC0\xB4\xCF\xB4\xD9.";   // 이 윈도우를 닫습니다.
const char kHintCloseBox[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";   // 关闭这个窗口。 (GBK)
const char kHintNoDeposit[] = "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA \xB8\xC3\xB1\xE6 \xBC\xF6 "
                              "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 이 아이템은 맡길 수 없습니다.
const char kHintDepositItem[] =
    "Drag&Drop\xC0\xB8\xB7\xCE \xB8\xC3\xB1\xE6 \xBC\xF6 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9.";   // Drag&Drop으로 맡길 수 있습니다.
const char kHintWithdrawItem[] =
    "\xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE, \xB2\xA8\xB3\xBE "
    "\xBC\xF6\xB0\xA1 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 드러그＆드롭으로, 꺼낼 수가 있습니다.
const char kHintDepositPet[] = "Drag&Drop\xC0\xB8\xB7\xCE \xC0\xCC \xC6\xEA\xC0\xBB \xB8\xC3\xB1\xE6 \xBC\xF6 "
                               "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9.";   // Drag&Drop으로 이 펫을 맡길 수 있습니다.
const char kHintWithdrawPet[] =
    "\xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE, \xC0\xCC "
    "\xC6\xEA\xC0\xBB \xB2\xA8\xB3\xC0\xB4\xCF\xB4\xD9. ";   // 드러그＆드롭으로, 이 펫을 꺼냅니다.
const char kHintFeed[] = "\xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE, "
                         "\xB8\xD4\xC0\xCC\xBB\xF3\xC0\xDA\xB7\xCE \xC0\xCC\xB5\xBF\xC7\xD2 \xBC\xF6 "
                         "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 드러그＆드롭으로, 먹이상자로 이동할 수 있습니다.
const char kPadDigit[] = "\xB1\xDD\xBE\xD7\xC0\xBB \xC1\xF6\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 금액을 지정합니다.
const char kPadOkDeposit[] =
    "\xC1\xF6\xC1\xA4 \xB1\xDD\xBE\xD7\xC0\xBB \xBF\xB9\xC0\xD4\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 지정 금액을 예입합니다.
const char kPadOkWithdraw[] =
    "\xC1\xF6\xC1\xA4 \xB1\xDD\xBE\xD7\xC0\xBB \xB2\xA8\xB3\xC0\xB4\xCF\xB4\xD9. ";   // 지정 금액을 꺼냅니다.
const char kPadOkZero[] =
    "\xB1\xDD\xBE\xD7\xC0\xBB \xC1\xF6\xC1\xA4\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4. ";   // 금액을 지정해 주세요.
const char kPadBack[] = "1\xC0\xDA\xB8\xAE\xBC\xF6 \xB5\xB9\xBE\xC6\xBF\xC9\xB4\xCF\xB4\xD9. ";   // 1자리수 돌아옵니다.
const char kPadAll[] = "\xC0\xFC\xBE\xD7 \xC1\xF6\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 전액 지정합니다.
const char kPadClear[] =
    "\xC1\xF6\xC1\xA4 \xB1\xDD\xBE\xD7\xC0\xBB 0\xBF\xA1 \xB5\xC7\xB5\xB9\xB8\xB3\xB4\xCF\xB4\xD9. ";   // 지정 금액을 0에 되돌립니다.

// Indexed by the number pad's hint numbers, so the order is fixed. The deposit and withdrawal sets
// differ only in the text for confirming an amount.
const std::array<const char*, PAD_HINT_COUNT> kDepositPadHints{kPadDigit, kPadOkDeposit, kPadOkZero,
                                                               kPadBack,  kPadAll,       kPadClear};
const std::array<const char*, PAD_HINT_COUNT> kWithdrawPadHints{kPadDigit, kPadOkWithdraw, kPadOkZero,
                                                                kPadBack,  kPadAll,        kPadClear};

constexpr int WALK_DISTANCE = 1;
constexpr int OPEN_FLAGS = 1;
// The equipment fills the slots below this one, so loops over the bag start here.
constexpr int BAG_FIRST = EQUIP_SLOT_COUNT;
constexpr int GRID_COLUMNS = 5;
constexpr int GRID_DX = 50, GRID_DY = 52;
constexpr int MARK_NO_DEPOSIT = 23040;
constexpr int HIGHLIGHT_PRIO = 223;
constexpr int PAD_PRIO = 223;
constexpr int COUNT_DIGIT_SIZE = 3;
constexpr int COUNTS_Y = 285;
constexpr int ROW_LAYER = 3;
constexpr int SCREEN_HALF_X = 320;
constexpr int PANEL_LEFT_X = 413;
// Puts the edit line of the amount above the screen. It only collects key presses; the visible
// figures are the two digit controls.
constexpr int EDIT_TEMPLATE_Y = -100;
constexpr int EDIT_BYTES = 10;
constexpr int EDIT_LAYER = 3, EDIT_FONT = 12, EDIT_COLOR = 127;
// Feed box kinds: never sent into the box (38, 52), marked (and 54).
constexpr int FEED_KIND_REFUSED_A = 38, FEED_KIND_REFUSED_B = 52, FEED_KIND_MARKED = 54;

// Pictures by mode: window, left panel on the item, pet and money page.
struct MODE_PICTURES {
    int window, items, pets, money;
};
constexpr std::array<MODE_PICTURES, 2> kModePictures{{
    {244390, 244391, 244392, 244393},
    {244320, 244321, 244323, 244322},
}};
// Control 30's picture records the page.
constexpr std::array<int, 3> kPagePictures{243143, 243145, 243144};

// The third picture has two uses: pageButton shows it for the page that is open, the other buttons
// show it while held.
struct LOOK {
    int normal, over, third;
};
constexpr LOOK kItemPageLook{243027, 243029, 243028};
constexpr LOOK kPetPageLook{243021, 243023, 243022};
constexpr LOOK kMoneyLook{243024, 243026, 243025};
constexpr LOOK kCloseLook{243048, 243050, 243049};
constexpr LOOK kCloseBoxLook{243000, 243002, 243001};
constexpr LOOK kUpLook{243090, 243092, 243091};
constexpr LOOK kDownLook{243093, 243095, 243094};
constexpr int ROW_FRAME = 243141;

WINDOW_SAVE& save() { return windowSaveTbl[WINDOW_BANK]; }
WINDOW* bankWindow() { return save().window; }

// The server window type that goes with the mode. updateBankWindow and closeBankWindow compare it
// with the type in force to learn whether the window is still this bank's.
int bankType() { return bankState.bankMode == 0 ? BANK_TYPE : BANK_TYPE_ALT; }
const MODE_PICTURES& pictures() { return kModePictures[bankState.bankMode == 0 ? 0 : 1]; }

bool isOver(int flags) { return (flags & MF_OVER) != 0; }
bool leftDown(int flags) { return (flags & MF_LEFT_DOWN) != 0; }

// Only raises the flag; telling the server and giving back the focus is left to closeBankWindow.
void askClose(WINDOW* w)
{
    if (w)
        w->flags |= WF_CLOSE;
    playSe(WSND_CLOSE, WSND_X);
}

// Sends one of the bank's short texts: C on closing, G or D with an amount, P with two pet slots.
// The window number and object come from the work values that keepRequest stored, so a request
// must have been kept before.
void sendBankText(const char* text)
{
    char escaped[64];
    makeEscapeString(text, escaped, sizeof escaped);
    sendWN(netSocket, playerGridX, playerGridY, save().work[SERVER_WORK_WINDOW_NO], save().work[SERVER_WORK_OBJECT], 0,
           escaped);
}

// --- the item grids ---

struct CELL {
    int x, y;
    bool holds(int mx, int my) const
    {
        // The left and top edges belong to the cell, the right and bottom ones do not, so cells
        // that touch cannot both claim a point.
        return mx >= x && mx < x + ITEM_CELL_SIZE && my >= y && my < y + ITEM_CELL_SIZE;
    }
};

// Screen position of cell n, counted along rows of five. Cell 7 is in column 2 of row 1, which
// adds 100 and 52 to the grid's corner; with the bank's margins of 13 and 26 that is 113 and 78
// from the control.
CELL cellAt(const STORAGE_GRID& g, const WINDOW* w, const CONTROL& c, int n)
{
    return {w->x + c.x + g.left + GRID_DX * (n % GRID_COLUMNS), w->y + c.y + g.top + GRID_DY * (n / GRID_COLUMNS)};
}

// Both grids share one slot numbering: bag cells count from BAG_FIRST, storage cells from
// STORAGE_SLOT_BASE. The functions below tell the sides apart by comparing with that base.
int gridSlot(const STORAGE_GRID& g, int n) { return g.bag ? BAG_FIRST + n : STORAGE_SLOT_BASE + n; }

bool slotHolds(int slot)
{
    if (slot >= STORAGE_SLOT_BASE)
        return storageView.bankItems[STORAGE_SIDE][slot - STORAGE_SLOT_BASE].used != 0;
    return isOwnItemSlot(slot) && itemTable[slot].used != 0;
}

bool lockedSlot(int slot) { return isOwnItemSlot(slot) && itemSlotLock[slot] != 0; }

// 0 for a storage slot, so feedRefused and feedMarked never match one by its kind.
int feedKind(int slot) { return isOwnItemSlot(slot) ? itemTypeNumber(itemTable[slot]) : 0; }

// An own item the feed box never takes.
bool feedRefused(int slot)
{
    int k = feedKind(slot);
    return isNoDepositItem(slot) || k == FEED_KIND_REFUSED_A || k == FEED_KIND_REFUSED_B;
}

// Wider than feedRefused: kind 54 carries the mark although the feed box still accepts it.
bool feedMarked(int slot) { return feedRefused(slot) || feedKind(slot) == FEED_KIND_MARKED; }

// What a drop or a double-click may bring into the storage grid.
bool storable(const STORAGE_GRID& g, int slot)
{
    // An item already in storage may be rearranged there without a check of its kind.
    if (slot >= STORAGE_SLOT_BASE)
        return true;
    return g.feedBox ? !feedRefused(slot) : !isNoDepositItem(slot);
}

bool draggingItemFrom(int first, int last)
{
    return isDragOn() && getDragSourceKind() == DRAG_ITEM && getDragSourceIndex() >= first &&
           getDragSourceIndex() <= last;
}

// Finds the cell at the drag's own coordinates, not at the mouse, and asks for the move; nothing
// changes here until the request is answered.
void dropOnGrid(const STORAGE_GRID& g, const WINDOW* w, int index)
{
    const CONTROL& c = w->controls[index];
    int from = getDragSourceIndex();
    for (int n = 0; n < STORAGE_ITEM_COUNT; n++) {
        int to = gridSlot(g, n);
        // A locked bag cell cannot receive a drop, except in a window with a feed box.
        if (g.bag && !g.feedBox && lockedSlot(to))
            continue;
        if (!cellAt(g, w, c, n).holds(getDragStartX(), getDragStartY()))
            continue;
        // Dropped back on its own cell: there is nothing to move.
        if (from == to)
            break;
        // An ordinary bag takes items from either side, the bag beside a feed box only those that
        // come from the character's own slots. On the storage side storable decides.
        if (g.bag ? (!g.feedBox || from < STORAGE_SLOT_BASE) : storable(g, from))
            requestItemMove(g.windowId, index, from, to);
        break;
    }
    // Reached on every path, with or without a move, so the carry does not stay on the pointer.
    finishCarry();
}

// The cell under the mouse, or -1 when the pointer is elsewhere, between cells or on a locked cell
// of an ordinary bag. The callers use -1 for no highlight, hint or tip.
int hoveredCell(const STORAGE_GRID& g, const WINDOW* w, const CONTROL& c, int flags)
{
    if (!(flags & (MF_OVER | MF_DRAG_OVER)))
        return -1;
    int hover = -1;
    for (int n = 0; n < STORAGE_ITEM_COUNT && hover < 0; n++) {
        if (g.bag && !g.feedBox && lockedSlot(gridSlot(g, n)))
            continue;
        if (cellAt(g, w, c, n).holds(mouse.x, mouse.y))
            hover = n;
    }
    // A dragged item gets no target cell where a no-deposit item is involved: a storage item over
    // such a bag item, or such an item over the storage. The highlight then stays away.
    if (hover >= 0 && (flags & MF_DRAG_OVER) && isDragOn() && getDragSourceKind() == DRAG_ITEM) {
        int from = getDragSourceIndex();
        if (g.bag && from >= STORAGE_SLOT_BASE && isNoDepositItem(gridSlot(g, hover)))
            return -1;
        if (!g.bag && isOwnItemSlot(from) && isNoDepositItem(from))
            return -1;
    }
    return hover;
}

void gridHint(const STORAGE_GRID& g, int hover)
{
    if (hover < 0)
        return;
    int slot = gridSlot(g, hover);
    // Beside a feed box the bag side has one hint for all its cells, empty ones included, and the
    // box side has none.
    if (g.feedBox) {
        if (g.bag)
            setHintText(kHintFeed);
        return;
    }
    if (!slotHolds(slot))
        return;
    if (!g.bag)
        setHintText(kHintWithdrawItem);
    else
        setHintText(isNoDepositItem(slot) ? kHintNoDeposit : kHintDepositItem);
}

// A double-click: the item to the other side's first empty slot.
void doubleClickCell(const STORAGE_GRID& g, int index, int slot)
{
    // In a feed window a double-click works only from the bag into the box, and does nothing,
    // without a sound, when the item is refused or the box is full.
    if (g.feedBox) {
        int k = firstEmptyStorageSlot();
        if (g.bag && slotHolds(slot) && k >= 0 && !feedRefused(slot))
            requestItemMove(g.windowId, index, slot, STORAGE_SLOT_BASE + k);
        return;
    }
    if (g.bag) {
        // A no-deposit item is passed over silently, while an empty cell or a full storage below
        // plays the refusal.
        if (slotHolds(slot) && isNoDepositItem(slot))
            return;
        int k = firstEmptyStorageSlot();
        if (slotHolds(slot) && k >= 0)
            requestItemMove(g.windowId, index, slot, STORAGE_SLOT_BASE + k);
        else
            playSe(WSND_REFUSE, WSND_X);
        return;
    }
    int q = firstEmptyBagSlot();
    if (slotHolds(slot) && q >= 0)
        requestItemMove(g.windowId, index, slot, q);
    else
        playSe(WSND_REFUSE, WSND_X);
}

// The number of tip pages of an item on either side; a right click in runStorageGrid turns through
// them. The slot has to be a valid one, as it indexes the tables directly.
int pageCountOf(int slot)
{
    if (slot >= STORAGE_SLOT_BASE)
        return storageView.bankItems[STORAGE_SIDE][slot - STORAGE_SLOT_BASE].pageCount;
    return itemTable[slot].pageCount;
}

void drawGridItems(const STORAGE_GRID& g, const WINDOW* w, const CONTROL& c)
{
    clearTextLayer(ITEM_COUNT_LAYER);
    addText(0, 0, ITEM_COUNT_LAYER, ITEM_COUNT_FONT, 0, "", 0, 0);
    char text[16];
    for (int n = 0; n < STORAGE_ITEM_COUNT; n++) {
        int slot = gridSlot(g, n);
        if (!slotHolds(slot))
            continue;
        CELL cell = cellAt(g, w, c, n);
        // Sprites are placed by their centre, so the cell's corner is moved by half a cell; the
        // locked box is worked out back from the same centre.
        int cx = cell.x + ITEM_CELL_HALF, cy = cell.y + ITEM_CELL_HALF + 1;
        int graphic = 0, count = 0;
        bool half = false;
        if (g.bag) {
            const ITEM_DATA& it = itemTable[slot];
            graphic = it.graphicNo;
            count = it.count;
            // Marks and locks exist only for the character's own items. In a feed window the mark
            // follows feedMarked, elsewhere the no-deposit flag.
            if (g.feedBox ? feedMarked(slot) : isNoDepositItem(slot))
                addDispSprite(cx, cy, ITEM_CELL_PRIO, MARK_NO_DEPOSIT, 0, nullptr);
            if (lockedSlot(slot)) {
                half = true;
                addDispBox(cx - ITEM_CELL_HALF, cy - ITEM_CELL_HALF, cx + ITEM_CELL_HALF, cy + ITEM_CELL_HALF,
                           ITEM_CELL_PRIO, ITEM_LOCKED_BOX_COLOR, 0);
            }
        } else {
            const BANK_ITEM& it = storageView.bankItems[STORAGE_SIDE][n];
            graphic = it.graphicNo;
            count = it.count;
        }
        // An item in a locked slot is drawn half transparent on top of its coloured box.
        DRAW_ATTR a = colorWordAttr(half ? COLOR_WORD_HALF_ALPHA : COLOR_WORD_NORMAL);
        addDispSprite(cx, cy, ITEM_CELL_PRIO, graphic, 0, &a);
        // No number is written for a count of 0.
        if (count > 0) {
            std::snprintf(text, sizeof text, "%3d", count);
            addText(cx - 3, cy + 7, ITEM_COUNT_LAYER, ITEM_COUNT_FONT, ITEM_COUNT_COLOR, text, 0, 0);
        }
    }
}

// --- the pet lists ---

// The pet slot that own row r shows, -1 none.
int ownRowPet(int r)
{
    // Own pets are listed in the order of petOrder: with the list scrolled by 2, row 1 shows the
    // pet in slot petOrder[3].index. Entries and slots outside their tables give -1.
    int e = bankState.bankOwnPetScroll + r;
    if (e < 0 || e >= PET_SLOT_COUNT)
        return -1;
    int p = petOrder[e].index;
    return p >= 0 && p < PET_SLOT_COUNT ? p : -1;
}

int storedRowPet(int r)
{
    // Stored pets have no order table, so scroll and row add up to the slot itself.
    int s = bankState.bankStoredPetScroll + r;
    return s >= 0 && s < STORAGE_PET_COUNT ? s : -1;
}

// Both tests accept the -1 of a row without a pet, so runPetRow can ask before checking.
bool ownPetUsed(int p) { return p >= 0 && p < PET_SLOT_COUNT && petTable[p].used != 0; }
bool storedPetUsed(int s) { return s >= 0 && s < STORAGE_PET_COUNT && storageView.bankPets[s].used != 0; }

int firstEmptyStoredPet()
{
    for (int k = 0; k < STORAGE_PET_COUNT; k++)
        if (!storageView.bankPets[k].used)
            return k;
    return -1;
}

int firstEmptyOwnPet()
{
    // Searched in the order of the list, so a withdrawn pet goes to the free place that comes
    // first on the page, not to the lowest slot number.
    for (const ORDER_ENTRY& e : petOrder)
        if (e.index >= 0 && e.index < PET_SLOT_COUNT && !petTable[e.index].used)
            return e.index;
    return -1;
}

// Keeps a double-click from acting while something is being dragged over another window.
bool dragAllowedHere() { return !isDragOn() || getDragTargetWindow() == WINDOW_BANK; }

// One row of either list: takes a drop, shows the hint, starts a move or a drag and draws the row.
// The two sides differ in how the row maps to a pet and in the numbering, since a stored pet
// counts from STORED_PET_BASE in drags and moves.
int runPetRow(int index, int flags, bool own)
{
    WINDOW* w = pCurWindow;
    const CONTROL& c = w->controls[index];
    int r = index - (own ? BKW_OWN_ROW : BKW_STORED_ROW);
    int pet = own ? ownRowPet(r) : storedRowPet(r);
    int slot = own ? pet : (pet >= 0 ? STORED_PET_BASE + pet : -1);
    bool holds = own ? ownPetUsed(pet) : storedPetUsed(pet);
    int took = 0;
    // A drag of something other than a pet is stripped of its flags here, so the drop and
    // highlight code below ignores it, but the row still reports the input as taken.
    if ((flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) && getDragSourceKind() != DRAG_PET_ROW) {
        flags &= ~(MF_DRAG_OVER | MF_PICKUP_INSIDE);
        took = 1;
    }
    if (flags & MF_PICKUP_INSIDE) {
        int from = getDragSourceIndex();
        // Nothing is asked for on a row without a slot or on the pet's own row, yet the carry ends
        // either way.
        if (slot >= 0 && from != slot)
            requestPetMove(WINDOW_BANK, index, from, slot);
        finishCarry();
        took = 1;
    }
    if (isOver(flags) && holds) {
        if (!own)
            setHintText(kHintWithdrawPet);
        else if (playerStatus.gold >= playerStatus.level)
            setHintText(kHintDepositPet);
    }
    if ((flags & MF_LEFT_DOUBLE) && holds && dragAllowedHere()) {
        // The first press of a double-click has already begun a drag through the branch below, so
        // it is dropped before the move is requested.
        cancelDrag();
        if (own) {
            int k = firstEmptyStoredPet();
            if (k >= 0)
                requestPetMove(WINDOW_BANK, index, pet, STORED_PET_BASE + k);
        } else if (int q = firstEmptyOwnPet(); q >= 0) {
            char text[32];
            // A withdrawal by double-click is sent directly as a text with the source and the
            // target: stored pet 2 going to own slot 1 is P, then STORED_PET_BASE + 2, then 1. A
            // deposit goes through requestPetMove. With no free place neither is sent.
            std::snprintf(text, sizeof text, "P|%d|%d", STORED_PET_BASE + pet, q);
            sendBankText(text);
        }
        took = 1;
    } else if (leftDown(flags) && holds) {
        beginPetDrag(slot, PET_DRAG_SERVER);
        playSe(WSND_MOVE, WSND_X);
        took = 1;
    }
    int first = own ? 0 : STORED_PET_BASE;
    int rows = own ? BKW_OWN_ROW : BKW_STORED_ROW;
    int x = w->x + c.x, y = w->y + c.y;
    // The row a pet was taken from is framed only while the drag is over a row of the same list.
    if (isDragOn() && getDragSourceKind() == DRAG_PET_ROW && getDragSourceIndex() == slot && slot >= first &&
        getDragTargetWindow() == WINDOW_BANK && getDragTargetControl() >= rows &&
        getDragTargetControl() < rows + BANK_PET_ROWS)
        addDispBox(x + 2, y + 2, x + c.w - 2, y + c.h - 2, HIGHLIGHT_PRIO, ITEM_SOURCE_BOX_COLOR, 0);
    // An empty own row lights up as a possible target, an empty stored row does not. Only a row
    // with a pet sets the tip.
    if ((flags & (MF_OVER | MF_DRAG_OVER)) && (own || holds)) {
        addDispBox(x, y, x + c.w, y + c.h, HIGHLIGHT_PRIO, hoverBlinkColor, 0);
        if (holds)
            bankState.bankTipKey = own ? BANK_TIP_OWN_PET + pet : BANK_TIP_STORED_PET + pet;
    }
    if (pet >= 0 && own)
        drawPetRow(x, y, pet, ROW_LAYER);
    else if (pet >= 0)
        drawStoredPetRow(x, y, pet, ROW_LAYER);
    return took;
}

int runBankOwnPetRow(int index, int flags) { return runPetRow(index, flags, true); }
int runBankStoredPetRow(int index, int flags) { return runPetRow(index, flags, false); }

// Returns a reference, so the arrows, the wheel and the tracker can write either list's position
// through it.
int& scrollOf(bool own) { return own ? bankState.bankOwnPetScroll : bankState.bankStoredPetScroll; }

int scrollStep(int index, int flags, bool own, int step)
{
    const LOOK& look = step < 0 ? kUpLook : kDownLook;
    showCurButton(index, flags, look.normal, look.over, look.third, nullptr);
    if (!isOver(flags))
        return 0;
    if (flags & MF_LEFT_PULSE) {
        int& pos = scrollOf(own);
        int next = pos + step;
        // A step past either end is refused and leaves pos as it was, so the thumb is then simply
        // put back in its place.
        if (next < 0 || next > BANK_PET_SCROLL_MAX) {
            playSe(WSND_REFUSE, WSND_X);
        } else {
            pos = next;
            playSe(WSND_MOVE, WSND_X);
        }
        if (CONTROL* t = curControlAt(own ? BKW_OWN_TRACK : BKW_STORED_TRACK))
            setScrollPos(t, BANK_PET_SCROLL_MAX, pos);
    }
    return 1;
}

// The same handler serves the arrows of both lists; the control index tells which list is meant.
int pressBankPetScrollUp(int index, int flags) { return scrollStep(index, flags, index == BKW_OWN_UP, -1); }
int pressBankPetScrollDown(int index, int flags) { return scrollStep(index, flags, index == BKW_OWN_DOWN, 1); }

int scrollBankPetsByWheel(int index, int flags)
{
    // The wheel also scrolls during a drag, which lets a pet be carried to a row not yet in view.
    if (!(flags & (MF_OVER | MF_DRAG_OVER)) || mouse.wheel == 0)
        return 0;
    bool own = index == BKW_OWN_WHEEL;
    if (CONTROL* t = curControlAt(own ? BKW_OWN_TRACK : BKW_STORED_TRACK))
        scrollOf(own) = scrollByWheel(t, scrollOf(own), BANK_PET_SCROLL_MAX, mouse.wheel);
    return 0;
}

// --- pages ---

void setControlRange(int first, int last, bool on)
{
    for (int i = first; i <= last; i++)
        setCurActive(i, on);
}

// Declared ahead because showPage needs it, while the handlers it installs are defined further
// down.
void setGridHandlers(WINDOW* w, bool grids);

// Starts a page from nothing: all the controls of the pet and money pages go off, and the caller
// then switches on its own. Callers must therefore enable controls after this call. The item page
// needs none, because its grids are run by the handlers of the two panels.
void showPage(WINDOW* w, int page)
{
    bankState.bankPage = page;
    setCurGraphic(BKW_RIGHT_PANEL, kPagePictures[(size_t)page]);
    const MODE_PICTURES& p = pictures();
    setCurGraphic(BKW_LEFT_PANEL, page == BANK_PAGE_ITEMS ? p.items : page == BANK_PAGE_PETS ? p.pets : p.money);
    setControlRange(BKW_OWN_ROW, BKW_LEFT_AMOUNT, false);
    setGridHandlers(w, page == BANK_PAGE_ITEMS);
}

// Gives the keyboard to the amount field in three places: the field's set-up, the focused field,
// and the window's edit control, which must point at the same field.
void focusAmountField()
{
    placeEditField(&bankState.bankAmountEdit, 0, EDIT_TEMPLATE_Y, EDIT_LINE_SET_UP);
    setFocusEdit(&bankState.bankAmountField);
    if (CONTROL* c = curControlAt(BKW_EDIT); c && c->data) {
        auto* d = static_cast<CTL_EDIT_DATA*>(c->data);
        d->field = &bankState.bankAmountField;
        pFocusEditCtl = d;
    }
}

bool padShown() { return isCurActive(BKW_DEPOSIT_PAD) || isCurActive(BKW_WITHDRAW_PAD); }

int focusBankAmountField(int, int flags)
{
    // When no pad is shown, a focus left on the amount field goes back to the chat line, so typing
    // does not end up in a hidden field.
    if (!padShown()) {
        if (pFocusEdit == &bankState.bankAmountField && uiHooks.setChatInputFocus)
            uiHooks.setChatInputFocus();
        return 0;
    }
    // The edit control spans 567 by 339, so while a pad is open a press that reaches it anywhere
    // in the window returns the focus to the amount.
    if (leftDown(flags))
        focusAmountField();
    return 0;
}

// The button of the open page keeps its third picture whether or not the pointer is on it. Returns
// 1 only for a press on the button, which lets the callers leave early otherwise.
int pageButton(int index, int flags, const LOOK& look, bool shown, const char* hint)
{
    if (shown)
        showCurButton(index, flags, look.third, look.third, look.third, hint);
    else
        showCurButton(index, flags, look.normal, look.over, look.over, hint);
    return isOver(flags) && leftDown(flags) ? 1 : 0;
}

int pressBankItemPage(int index, int flags)
{
    bool shown = bankState.bankPage == BANK_PAGE_ITEMS;
    if (!pageButton(index, flags, kItemPageLook, shown, kHintItemPage))
        return 0;
    // Pressing the button of the open page sounds the refusal, but the page is still set up again.
    playSe(shown ? WSND_REFUSE : WSND_MOVE, WSND_X);
    showPage(pCurWindow, BANK_PAGE_ITEMS);
    return 1;
}

int pressBankPetPage(int index, int flags)
{
    bool shown = bankState.bankPage == BANK_PAGE_PETS;
    if (!pageButton(index, flags, kPetPageLook, shown, kHintPetPage))
        return 0;
    playSe(shown ? WSND_REFUSE : WSND_MOVE, WSND_X);
    showPage(pCurWindow, BANK_PAGE_PETS);
    // showPage has just switched these off: the rows, thumbs, tracks, arrows and wheel areas of
    // both lists.
    setControlRange(BKW_OWN_ROW, BKW_STORED_WHEEL, true);
    return 1;
}

int pressMoney(int index, int flags, int pad, const char* hint)
{
    // Deposit and withdrawal share the money page, so the pad has to be tested as well: with the
    // deposit pad open, the withdrawal button still counts as not shown.
    bool shown = bankState.bankPage == BANK_PAGE_MONEY && isCurActive(pad);
    if (!pageButton(index, flags, kMoneyLook, shown, hint))
        return 0;
    playSe(shown ? WSND_REFUSE : WSND_MOVE, WSND_X);
    // Comes first because it hides both pads and both amounts; the chosen pad and the amounts are
    // switched on after it.
    showPage(pCurWindow, BANK_PAGE_MONEY);
    setCurActive(pad, true);
    setCurActive(BKW_RIGHT_AMOUNT, true);
    setCurActive(BKW_LEFT_AMOUNT, true);
    // Remembers the stored gold as the base from which the money panel shows what has been moved.
    bankState.bankGoldMark = storageView.bankGold;
    // The pad keeps its amount in the control's state, which still holds the last entry, so it
    // goes back to 0.
    if (CONTROL* c = curControlAt(pad))
        c->state = 0;
    focusAmountField();
    return 1;
}

int pressBankDeposit(int index, int flags) { return pressMoney(index, flags, BKW_DEPOSIT_PAD, kHintDeposit); }
int pressBankWithdraw(int index, int flags) { return pressMoney(index, flags, BKW_WITHDRAW_PAD, kHintWithdraw); }

int pressBankCloseButton(int index, int flags)
{
    showCurButton(index, flags, kCloseLook.normal, kCloseLook.over, kCloseLook.third, kHintClose);
    if (!isOver(flags) || !leftDown(flags))
        return 0;
    askClose(pCurWindow);
    return 1;
}

// --- the money page ---

void setAmount(char* out, int value) { std::snprintf(out, BANK_AMOUNT_TEXT_SIZE, "%9d", value); }

int runBankMoneyPanel(int index, int flags)
{
    WINDOW* w = pCurWindow;
    bool deposit = index == BKW_DEPOSIT_PAD;
    int gold = playerStatus.gold, stored = storageView.bankGold;
    // An amount is limited by what one side has and by the room on the other. If BANK_GOLD_MAX
    // were 1000, with 900 stored and 150 carried, at most 100 could be deposited. A side already
    // over the limit would give a negative figure, which becomes 0.
    int maximum = deposit ? std::min(BANK_GOLD_MAX - stored, gold) : std::min(BANK_GOLD_MAX - gold, stored);
    if (maximum < 0)
        maximum = 0;
    // The pad listens to the keyboard only while the amount field has the focus, so chat typing
    // does not change the amount.
    int options = pFocusEdit == &bankState.bankAmountField ? PAD_KEYBOARD : 0;
    const auto& hints = deposit ? kDepositPadHints : kWithdrawPadHints;
    int r = runNumberPad(w, index, flags, maximum, PAD_PRIO, hints.data(), options, -1);
    CONTROL& c = w->controls[index];
    if (r == PAD_CHANGED || r == PAD_OK) {
        // The limit may have dropped since the digits were entered, so the amount is cut to it
        // before it is sent. Any change also starts the moved figure again from the present stored
        // gold.
        if (c.state > maximum)
            c.state = maximum;
        bankState.bankGoldMark = storageView.bankGold;
    }
    // Confirming 0 sends nothing. A sent amount is cleared at once, so a second confirmation does
    // not repeat it.
    if (r == PAD_OK && c.state > 0) {
        char text[32];
        std::snprintf(text, sizeof text, deposit ? "G|%d" : "D|%d", c.state);
        sendBankText(text);
        c.state = 0;
    }
    // The entered amount stands on the side the gold leaves, and the other side shows what has
    // arrived. With a mark of 500, a deposit of 200 leaves 0 on the right, and the left changes to
    // 200 once the stored gold reads 700.
    if (deposit) {
        setAmount(bankState.rightAmountText, c.state);
        setAmount(bankState.leftAmountText, storageView.bankGold - bankState.bankGoldMark);
    } else {
        setAmount(bankState.leftAmountText, c.state);
        setAmount(bankState.rightAmountText, bankState.bankGoldMark - storageView.bankGold);
    }
    return 0;
}

// --- the counters ---

int drawBankCounts(int, int)
{
    const WINDOW* w = pCurWindow;
    int storedItems = 0, storedPets = 0, bagItems = 0, ownPets = 0;
    for (const BANK_ITEM& it : storageView.bankItems[STORAGE_SIDE])
        storedItems += it.used ? 1 : 0;
    for (const BANK_PET& p : storageView.bankPets)
        storedPets += p.used ? 1 : 0;
    // Starts after the equipment, so worn items are not part of the count.
    for (int s = BAG_FIRST; s < ITEM_SLOT_COUNT; s++)
        bagItems += itemTable[s].used ? 1 : 0;
    for (const PET_DATA& p : petTable)
        ownPets += p.used ? 1 : 0;
    struct COUNTER {
        int x, value;
        const char* format;
    };
    const COUNTER counters[] = {{85, storedItems, "%3d"}, {170, storedPets, "%3d"}, {255, storageView.bankGold, "%10d"},
                                {357, bagItems, "%3d"},   {442, ownPets, "%3d"},    {527, playerStatus.gold, "%10d"}};
    char text[24];
    for (const COUNTER& k : counters) {
        std::snprintf(text, sizeof text, k.format, k.value);
        drawNumberText(w->x + k.x, w->y + COUNTS_Y, text, COUNT_DIGIT_SIZE, 0, NUMTEXT_RIGHT, HIGHLIGHT_PRIO);
    }
    return 0;
}

const STORAGE_GRID kBankBag{WINDOW_BANK, true, false, 13, 26};
const STORAGE_GRID kBankStorage{WINDOW_BANK, false, false, 13, 26};

// The two grids share the tip key and the tip page, as only one tip shows at a time, but each
// remembers its own hovered cell.
STORAGE_GRID_VIEW bankGridView(bool bag)
{
    return {&bankState.bankTipKey, &bankState.bankTipPage, bag ? &bankState.bagHover : &bankState.storageHover};
}

int runBankBagItems(int index, int flags) { return runStorageGrid(kBankBag, bankGridView(true), index, flags); }
int runBankStoredItems(int index, int flags) { return runStorageGrid(kBankStorage, bankGridView(false), index, flags); }

// The panels act as item grids only on the item page; with the default handler they are plain
// pictures behind the pets or the amounts.
void setGridHandlers(WINDOW* w, bool grids)
{
    w->controls[BKW_RIGHT_PANEL].handler = grids ? runBankBagItems : handleControlDefault;
    w->controls[BKW_LEFT_PANEL].handler = grids ? runBankStoredItems : handleControlDefault;
}

// Opening puts in the picture of the mode, shows the item page and scrolls both pet lists to the
// top. The last call repeats part of showPage's range but begins at BKW_HIDDEN_TEXT, so that this
// control goes off too.
void setUp(WINDOW* w)
{
    setCurGraphic(BKW_PICTURE, pictures().window);
    showPage(w, BANK_PAGE_ITEMS);
    bankState.bankOwnPetScroll = bankState.bankStoredPetScroll = 0;
    setControlRange(BKW_HIDDEN_TEXT, BKW_LEFT_AMOUNT, false);
}

constexpr CTL_IMAGE_DATA image(int graphicNo) { return {graphicNo, 0, 0, 0, 0, -1}; }

// The panels and the window picture begin with those of mode 0; setUp and showPage replace them by
// mode and page. A control built with img() in kControls needs an entry here.
const std::array<CTL_IMAGE_DATA, BKW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, BKW_COUNT> t{};
    t[BKW_CLOSE_BOX] = image(kCloseBoxLook.normal);
    t[BKW_CLOSE] = image(kCloseLook.normal);
    t[BKW_ITEM_PAGE] = t[BKW_ITEM_PAGE_LEFT] = image(kItemPageLook.normal);
    t[BKW_PET_PAGE] = t[BKW_PET_PAGE_LEFT] = image(kPetPageLook.normal);
    t[BKW_DEPOSIT] = t[BKW_WITHDRAW] = image(kMoneyLook.normal);
    for (int r = 0; r < BANK_PET_ROWS; r++)
        t[(size_t)(BKW_OWN_ROW + r)] = t[(size_t)(BKW_STORED_ROW + r)] = image(ROW_FRAME);
    t[BKW_OWN_THUMB] = t[BKW_STORED_THUMB] = image(SCROLL_THUMB_GRAPHIC);
    t[BKW_OWN_UP] = t[BKW_STORED_UP] = image(kUpLook.normal);
    t[BKW_OWN_DOWN] = t[BKW_STORED_DOWN] = image(kDownLook.normal);
    t[BKW_RIGHT_PANEL] = image(kPagePictures[BANK_PAGE_ITEMS]);
    t[BKW_LEFT_PANEL] = image(kModePictures[0].items);
    t[BKW_PICTURE] = image(kModePictures[0].window);
    return t;
}();

constexpr CTL_TEXT_DESC kHiddenText{0, 0, ""};
// The digit controls point straight into bankState, so what the money panel writes is drawn
// without further calls. This holds because bankState is a global that is reset in place.
const CTL_DIGITS_DATA kRightAmount{bankState.rightAmountText, 0, COUNT_DIGIT_SIZE, NUMTEXT_RIGHT};
const CTL_DIGITS_DATA kLeftAmount{bankState.leftAmountText, 0, COUNT_DIGIT_SIZE, NUMTEXT_RIGHT};

const std::array<CONTROL_DESC, BKW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, BKW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto area = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_AREA, x, y, w, h, CTL_ACTIVE, nullptr, handler};
    };
    t[BKW_EDIT] = {CTL_EDIT, 0, 0, 567, 339, CTL_ACTIVE, nullptr, focusBankAmountField};
    img(BKW_CLOSE_BOX, 547, 9, 11, 11, pressStorageCloseBox);
    img(BKW_CLOSE, 476, 308, 66, 17, pressBankCloseButton);
    // The item and pet buttons exist under both panels with the same handler. Deposit is only
    // under the character's side on the right, withdrawal only under the storage on the left.
    img(BKW_ITEM_PAGE, 298, 264, 80, 15, pressBankItemPage);
    img(BKW_PET_PAGE, 383, 264, 80, 15, pressBankPetPage);
    img(BKW_DEPOSIT, 469, 264, 80, 15, pressBankDeposit);
    img(BKW_ITEM_PAGE_LEFT, 26, 264, 80, 15, pressBankItemPage);
    img(BKW_PET_PAGE_LEFT, 111, 264, 80, 15, pressBankPetPage);
    img(BKW_WITHDRAW, 197, 264, 80, 15, pressBankWithdraw);
    t[BKW_HIDDEN_TEXT] = {CTL_TEXT, 478, 328, 80, 15, CTL_ACTIVE, &kHiddenText, nullptr};
    // Rows are 69 high and follow without a gap: y 53, 122 and so on, the character's pets at x
    // 297 and the stored ones at x 25.
    for (int r = 0; r < BANK_PET_ROWS; r++) {
        img(BKW_OWN_ROW + r, 297, 53 + 69 * r, 240, 69, runBankOwnPetRow);
        img(BKW_STORED_ROW + r, 25, 53 + 69 * r, 240, 69, runBankStoredPetRow);
    }
    img(BKW_OWN_THUMB, 538, 65, 11, 14, nullptr);
    img(BKW_STORED_THUMB, 266, 65, 11, 14, nullptr);
    t[BKW_OWN_TRACK] = {CTL_TRACKER, 538, 65, 11, 183, CTL_ACTIVE, nullptr, trackScrollThumb};
    t[BKW_STORED_TRACK] = {CTL_TRACKER, 266, 65, 11, 183, CTL_ACTIVE, nullptr, trackScrollThumb};
    img(BKW_OWN_UP, 538, 55, 11, 11, pressBankPetScrollUp);
    img(BKW_STORED_UP, 266, 55, 11, 11, pressBankPetScrollUp);
    img(BKW_OWN_DOWN, 538, 247, 11, 11, pressBankPetScrollDown);
    img(BKW_STORED_DOWN, 266, 247, 11, 11, pressBankPetScrollDown);
    area(BKW_OWN_WHEEL, 286, 27, 273, 280, scrollBankPetsByWheel);
    area(BKW_STORED_WHEEL, 14, 27, 273, 280, scrollBankPetsByWheel);
    area(BKW_DEPOSIT_PAD, 375, 135, 106, 85, runBankMoneyPanel);
    area(BKW_WITHDRAW_PAD, 103, 135, 106, 85, runBankMoneyPanel);
    t[BKW_RIGHT_AMOUNT] = {CTL_DIGITS, 465, 115, 0, 0, CTL_ACTIVE, &kRightAmount, nullptr};
    t[BKW_LEFT_AMOUNT] = {CTL_DIGITS, 193, 115, 0, 0, CTL_ACTIVE, &kLeftAmount, nullptr};
    // These handlers are the ones setGridHandlers switches back to for the item page.
    img(BKW_RIGHT_PANEL, 286, 27, 273, 280, runBankBagItems);
    img(BKW_LEFT_PANEL, 14, 27, 273, 280, runBankStoredItems);
    img(BKW_PICTURE, 0, 0, 0, 0, drawBankCounts);
    area(BKW_SIDE, 571, 7, 18, 78, handleTitleBar);
    return t;
}();

// Has to run before the window opens: setUp picks its pictures by bankMode, and each text sent
// needs the two work values.
void keepRequest(int mode, int windowNo, int objectId)
{
    bankState.bankMode = mode;
    save().work[SERVER_WORK_WINDOW_NO] = windowNo;
    save().work[SERVER_WORK_OBJECT] = objectId;
}

// A request of the type in use: the view takes the record in place.
int refreshBank(int, int, int, const char* text)
{
    // An answer that comes after the window has closed is left unread and reported with 0. With
    // the window open nothing has to be rebuilt, as the handlers read storageView on each pass.
    if (!bankWindow())
        return 0;
    parseStorageData(text);
    return 1;
}

void openBankByType(int mode, int windowNo, int objectId, const char* text)
{
    // When the text cannot be read, no window opens, so the server window type is given up here;
    // closeBankWindow will not run to do it.
    if (parseStorageData(text) != 1) {
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        return;
    }
    openBankWindowAnimated(mode, windowNo, objectId);
}

}   // namespace

// The first free cell, counted from 0 within the storage and not from STORAGE_SLOT_BASE, or -1
// when it is full. Callers add the base.
int firstEmptyStorageSlot()
{
    for (int k = 0; k < STORAGE_ITEM_COUNT; k++)
        if (!storageView.bankItems[STORAGE_SIDE][k].used)
            return k;
    return -1;
}

// Unlike firstEmptyStorageSlot this returns a complete slot number, ready for a move. Equipment
// slots are not considered, and a full bag gives -1.
int firstEmptyBagSlot()
{
    for (int s = BAG_FIRST; s < ITEM_SLOT_COUNT; s++)
        if (!itemTable[s].used)
            return s;
    return -1;
}

// Tells whether an own item carries the flag that keeps it out of the storage. A storage slot
// gives false, so callers may ask about either side.
bool isNoDepositItem(int slot) { return isOwnItemSlot(slot) && (itemTable[slot].flags & ITEM_FLAG_NO_SERVER) != 0; }

int pressStorageCloseBox(int index, int flags)
{
    // The hint of the close box is GBK, which is why this button uses the Gbk call and the others
    // here do not.
    showCurButtonGbk(index, flags, kCloseBoxLook.normal, kCloseBoxLook.over, kCloseBoxLook.third, kHintCloseBox);
    if (!isOver(flags) || !leftDown(flags))
        return 0;
    askClose(pCurWindow);
    return 1;
}

// Runs one grid for a pass, with g describing the grid and v pointing at the caller's tip and
// hover state. Drops are settled first, then the hovered cell, then clicks, and the drawing comes
// last.
int runStorageGrid(const STORAGE_GRID& g, const STORAGE_GRID_VIEW& v, int index, int flags)
{
    WINDOW* w = pCurWindow;
    const CONTROL& c = w->controls[index];
    int took = 0;
    if (flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) {
        bool foreign = getDragSourceKind() != DRAG_ITEM;
        if (!g.bag && !foreign && getDragSourceIndex() < BAG_FIRST)
            foreign = true;   // the storage takes nothing from the equipment
        // Without these flags a foreign drag neither drops nor highlights. It still counts as
        // taken, except over the storage of a window without a feed box.
        if (foreign) {
            flags &= ~(MF_DRAG_OVER | MF_PICKUP_INSIDE);
            took = g.bag || g.feedBox ? 1 : 0;
        }
    }
    if (flags & MF_PICKUP_INSIDE) {
        dropOnGrid(g, w, index);
        took = 1;
    }
    int hover = hoveredCell(g, w, c, flags);
    if (isOver(flags))
        gridHint(g, hover);
    // A new cell starts at the first tip page, since the page reached belonged to the item before.
    if (hover != *v.lastHover)
        *v.tipPage = 0;
    *v.lastHover = hover;

    int slot = hover >= 0 ? gridSlot(g, hover) : -1;
    // Double-clicks are off in the feed box itself; doubleClickCell brings items only into it.
    bool doubleClick = (g.bag || !g.feedBox) && (flags & MF_LEFT_DOUBLE);
    if (doubleClick && slot >= 0 && (!isDragOn() || getDragTargetWindow() == g.windowId)) {
        // The first press of the double-click began a drag in the branch below, so it is called
        // off before the move is requested.
        cancelDrag();
        doubleClickCell(g, index, slot);
        took = 1;
    } else if (isOver(flags) && slot >= 0 && slotHolds(slot)) {
        if (leftDown(flags)) {
            beginItemDrag(slot, g.bag || g.feedBox ? 1 : 0);
            playSe(WSND_MOVE, WSND_X);
            took = 1;
        } else if (flags & MF_RIGHT_DOWN) {
            // Turns to the next tip page and wraps: with three pages the values run 0, 1, 2 and 0
            // again. An item with one page or none stays at 0.
            if (++*v.tipPage >= pageCountOf(slot))
                *v.tipPage = 0;
            took = 1;
        }
    }

    // While an item of this grid is being dragged, its home cell is framed two pixels inside the
    // edge.
    int first = gridSlot(g, 0), last = gridSlot(g, STORAGE_ITEM_COUNT - 1);
    if (draggingItemFrom(first, last)) {
        CELL cell = cellAt(g, w, c, getDragSourceIndex() - first);
        addDispBox(cell.x + 2, cell.y + 2, cell.x + ITEM_CELL_SIZE - 2, cell.y + ITEM_CELL_SIZE - 2, HIGHLIGHT_PRIO,
                   ITEM_SOURCE_BOX_COLOR, 0);
    }
    if (hover >= 0) {
        CELL cell = cellAt(g, w, c, hover);
        addDispBox(cell.x, cell.y, cell.x + ITEM_CELL_SIZE, cell.y + ITEM_CELL_SIZE, HIGHLIGHT_PRIO, hoverBlinkColor,
                   0);
        // The slot number itself is the key; drawBankWindow tells by its range whether it is an
        // own or a stored item. An empty cell lights up but sets no tip.
        if (slotHolds(slot))
            *v.tipKey = slot;
    }
    drawGridItems(g, w, c);
    return took;
}

// Keeps the request before the animation starts, so the mode and the work values are ready when
// the window is set up.
ACTION* openBankWindowAnimated(int mode, int windowNo, int objectId)
{
    keepRequest(mode, windowNo, objectId);
    return openWindowAnim(WINDOW_BANK, OPEN_FLAGS, OPEN_FX_BAR, nullptr);
}

// The same without the animation: the request is kept first, then the window opens directly.
void openBankWindow(int mode, int windowNo, int objectId)
{
    keepRequest(mode, windowNo, objectId);
    openWindow(WINDOW_BANK);
}

int updateBankWindow(int input)
{
    WINDOW* w = pCurWindow;
    if (input == -1)
        setUp(w);
    // The window closes itself when the player has walked away or when the server window type is
    // no longer this bank's.
    if (isWalkedAway(WALK_DISTANCE, WALK_DISTANCE) || serverWindowState.serverWindowType != bankType())
        askClose(w);
    // Cleared on each pass so that a tip disappears as soon as no handler claims it.
    bankState.bankTipKey = BANK_TIP_NONE;
    return 1;
}

int drawBankWindow(int)
{
    // trackScrollThumb works on the tracker alone, so a moved thumb is read back into the list's
    // position here. A tracker that is switched off is left out, which keeps the positions while
    // another page is open.
    for (int track : {BKW_OWN_TRACK, BKW_STORED_TRACK}) {
        CONTROL* t = curControlAt(track);
        if (t && t->data && isCurActive(track) && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_MOVED))
            scrollOf(track == BKW_OWN_TRACK) = getScrollPos(t, BANK_PET_SCROLL_MAX);
    }
    int key = bankState.bankTipKey;
    // The pet panel goes to the half away from the pointer: with the mouse at x 100 it stands at
    // 413, with the mouse at 400 it stands at 0.
    int panelX = mouse.x < SCREEN_HALF_X ? PANEL_LEFT_X : 0;
    // One key covers four kinds of tip in rising ranges: own items, stored items, own pets, stored
    // pets. Subtracting the start of the range gives the index. A negative key shows nothing, and
    // the last range has no upper test, so a new kind would have to be fitted in before it.
    if (key >= 0 && key < BANK_TIP_STORAGE)
        showItemTip(key, bankState.bankTipPage);
    else if (key >= BANK_TIP_STORAGE && key < BANK_TIP_OWN_PET)
        showBankItemTip(key - BANK_TIP_STORAGE, bankState.bankTipPage);
    else if (key >= BANK_TIP_OWN_PET && key < BANK_TIP_STORED_PET)
        showPetDetail(panelX, 0, key - BANK_TIP_OWN_PET);
    else if (key >= BANK_TIP_STORED_PET)
        showStoredPetDetail(panelX, 0, key - BANK_TIP_STORED_PET);
    drawWindowControls();
    return 1;
}

int closeBankWindow()
{
    // Given up only if it is still this bank's type; when another server window has taken over,
    // its type must stay.
    if (serverWindowState.serverWindowType == bankType())
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    // Uses the work values of the window being closed, so they must still be those of its request.
    sendBankText("C");
    closeAmountPopupOf(WINDOW_BANK);
    // The chat line gets the keyboard only if no field holds it, so a field in use elsewhere keeps
    // its focus.
    if (!pFocusEdit && uiHooks.setChatInputFocus)
        uiHooks.setChatInputFocus();
    return 1;
}

void installBankWindow()
{
    // Reset before the edit record is filled, as the reset would otherwise wipe the pointer to the
    // amount field.
    bankState = {};
    EDIT_LINE_DESC& e = bankState.bankAmountEdit;
    e.field = &bankState.bankAmountField;
    e.y = EDIT_TEMPLATE_Y;
    e.layer = EDIT_LAYER;
    e.font = EDIT_FONT;
    e.color = EDIT_COLOR;
    e.lineCount = 1;
    e.bytesPerLine = EDIT_BYTES;
    installWindowDesc(WINDOW_BANK, kControls.data(), BKW_COUNT, updateBankWindow, drawBankWindow, closeBankWindow);
    // Both types open the same window and differ only in the mode, 0 or 1, which selects the
    // pictures and the type to compare with. Refreshing does not depend on the mode, so one
    // function serves both.
    setServerWindowOpener(BANK_TYPE, [](int, int no, int obj, const char* t) { openBankByType(0, no, obj, t); });
    setServerWindowOpener(BANK_TYPE_ALT, [](int, int no, int obj, const char* t) { openBankByType(1, no, obj, t); });
    setServerWindowRefresher(BANK_TYPE, refreshBank);
    setServerWindowRefresher(BANK_TYPE_ALT, refreshBank);
}
