/*
 * Handles input and drawing for the bag, offer and partner panes in one pass per call. Each pane
 * handler gives runTradePane a PANE_DESC; that routine settles scroll and tab first, calls the
 * pane's content routine with a PANE_RUN, then draws tabs, counters and background from what the
 * content left behind. Tabs, scroll offsets and the tooltip key live in tradeState, offered
 * entries and gold in tradeData, so a drop or a keypad entry in one pane shows up in another.
 * Drags out of the offer report to onOfferDrag, while drops onto a pane arrive as
 * MF_PICKUP_INSIDE. The controls are read from pCurWindow, which must be the trade window during
 * the call.
 */
#include "windows/service/tradepanes.h"

#include <array>
#include <cstdio>

#include "core/chardata.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tradedata.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/editline.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "windows/character/items.h"
#include "windows/character/itemslots.h"
#include "windows/character/petpanel.h"
#include "windows/service/trade.h"

namespace {

// Texts (cp949).
const char kHintBagItem[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3 \xC7\xCF\xB4\xC2 \xC0\xCF\xB7\xCE, \xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xBF\xA1 \xB5\xEE\xB7\xCF\xC7\xD2 \xBC\xF6 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 이 아이템을 드러그＆드롭 하는 일로, 트레이드에 등록할 수 있습니다.
const char kHintNoTrade[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA \xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xC7\xD2 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";   // 이 아이템은 트레이드할 수 없습니다
const char kHintBagPet[] =
    "\xC0\xCC \xC6\xEA\xC0\xBB \xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3 \xC7\xCF\xB4\xC2 \xC0\xCF\xB7\xCE, \xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xBF\xA1 \xB5\xEE\xB7\xCF\xC7\xD2 \xBC\xF6 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 이 펫을 드러그＆드롭 하는 일로, 트레이드에 등록할 수 있습니다.
const char kHintOfferItem[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3 \xC7\xCF\xB4\xC2 \xC0\xCF\xB7\xCE, \xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xB7\xCE\xBA\xCE\xC5\xCD \xC1\xA6\xBF\xDC\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 아이템을 드러그＆드롭 하는 일로, 트레이드로부터 제외합니다.
const char kHintOfferPet[] =
    "\xC0\xCC \xC6\xEA\xC0\xBB \xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3 \xC7\xCF\xB4\xC2 \xC0\xCF\xB7\xCE, \xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xB7\xCE\xBA\xCE\xC5\xCD \xC1\xA6\xBF\xDC\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 펫을 드러그＆드롭 하는 일로, 트레이드로부터 제외합니다.
const char kHintPartnerItem[] =
    "\xBB\xF3\xB4\xEB\xB0\xA1, \xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xBF\xA1 \xB3\xBB\xB0\xED \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 상대가, 이 아이템을 트레이드에 내고 있습니다.
const char kHintPartnerPet[] =
    "\xBB\xF3\xB4\xEB\xB0\xA1, \xC0\xCC \xC6\xEA\xC0\xBB \xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xBF\xA1 \xB3\xBB\xB0\xED \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 상대가, 이 펫을 트레이드에 내고 있습니다.
const char kPadDigit[] = "\xB1\xDD\xBE\xD7\xC0\xBB \xC1\xF6\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 금액을 지정합니다.
const char kPadOk[] =
    "\xC1\xF6\xC1\xA4 \xB1\xDD\xBE\xD7\xC0\xBB \xB2\xA8\xB3\xC0\xB4\xCF\xB4\xD9. ";   // 지정 금액을 꺼냅니다.
const char kPadZero[] =
    "\xB1\xDD\xBE\xD7\xC0\xBB \xC1\xF6\xC1\xA4\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4. ";   // 금액을 지정해 주세요.
const char kPadBack[] = "1\xC0\xDA\xB8\xAE\xBC\xF6 \xB5\xB9\xBE\xC6\xBF\xC9\xB4\xCF\xB4\xD9. ";   // 1자리수 돌아옵니다.
const char kPadMax[] = "\xC0\xFC\xBE\xD7 \xC1\xF6\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 전액 지정합니다.
const char kPadClear[] =
    "\xC1\xF6\xC1\xA4 \xB1\xDD\xBE\xD7\xC0\xBB 0\xBF\xA1 \xB5\xC7\xB5\xB9\xB8\xB3\xB4\xCF\xB4\xD9. ";   // 지정 금액을 0에 되돌립니다.
// Handed to runNumberPad as a bare array, so the position of a text decides which key it explains;
// keep the order.
const char* const kPadHints[PAD_HINT_COUNT] = {kPadDigit, kPadOk, kPadZero, kPadBack, kPadMax, kPadClear};

// Bag cells follow the equipment slots in itemTable: cell 0 is slot EQUIP_SLOT_COUNT, and slots
// below it are worn items that have no cell here.
constexpr int BAG_FIRST_SLOT = EQUIP_SLOT_COUNT;
constexpr int CELL_COLUMNS = 5, CELL_DX = 13, CELL_DY = 26, CELL_ROW_STEP = 52;
constexpr int CENTRE_DX = 37, CENTRE_DY = 51;
constexpr int ROWS_SHOWN = 3, ROW_DX = 11, ROW_DY = 26, ROW_STEP = 69, ROW_W = 240, ROW_H = 69;
// The last scroll offset at which all three visible rows still map to a position below
// TRADE_PET_COUNT.
constexpr int SCROLL_MAX = TRADE_PET_COUNT - ROWS_SHOWN;
constexpr int TAB_Y = 240, TAB_W = 80, TAB_H = 15;
constexpr int TAB_X[3] = {12, 97, 182};
constexpr int ARROW_X = 252, UP_Y = 28, DOWN_Y = 220, ARROW_SIZE = 11;
constexpr int COUNTER_Y = 258, COUNTER_ITEMS_X = 71, COUNTER_PETS_X = 156, COUNTER_GOLD_X = 241;
constexpr int ENTRY_X = 179, ENTRY_Y = 88;
constexpr int DIGIT_SIZE = 3;
constexpr int PANE_PRIO = 223, DRAG_PRIO = 230;
constexpr int OFFERED_BOX_COLOR = 251;
// Half the side of the frame around an offered item, measured from the item's centre: the box is
// 42 by 42.
constexpr int OFFERED_BOX_HALF = 21;
constexpr int NO_TRADE_MARK = 23040;
constexpr int ROW_FRAME = 243141;
constexpr int COUNT_DX = -3, COUNT_DY = 7;
constexpr int ROW_TEXT_LAYER = 3, DRAG_TEXT_LAYER = 5, ROW_FONT = 8, ROW_COLOR = 10;
// Half of ROW_W and about half of ROW_H, so the text of a dragged pet row is centred on the mouse.
constexpr int DRAG_ROW_DX = -120, DRAG_ROW_DY = -35;
constexpr int ITEM_TRADEABLE = 0x01;

struct LOOK {
    int selected, over, normal;
};
// Indexed by TradeTab, as are the three background arrays below; a new or reordered tab has to be
// changed in all of them.
constexpr LOOK kTabs[3] = {{243028, 243029, 243027}, {243022, 243023, 243021}, {243025, 243026, 243024}};
// Filled by position as normal, over, held, unlike LOOK, which ends with the normal graphic. The
// graphic numbers do not ascend in that order.
struct ARROW_LOOK {
    int normal, over, held;
};
constexpr ARROW_LOOK kUp{243090, 243092, 243091};
constexpr ARROW_LOOK kDown{243093, 243095, 243094};
constexpr int TRACK_GRAPHIC = 243096;

constexpr std::array<int, 3> kBagBacks{243143, 243145, 243144};
constexpr std::array<int, 3> kOfferBacks{244367, 244371, 244369};
constexpr std::array<int, 3> kPartnerBacks{244368, 244372, 244370};

// What a pane's content routine is given and yields.
struct PANE_RUN {
    int x, y;
    int flags;
    // A copy of the tab taken before the content runs. Content that switches a tab writes
    // tradeState, so this value keeps describing the pass in progress.
    uint8_t tab;
    int scroll;
    // PAD_NOTHING unless the keypad ran in this pass, which needs the bag pane on its gold tab.
    int padResult;
    uint32_t colour;
    // Filled by the content routine and printed by runTradePane afterwards as the three counters.
    int items = 0, pets = 0, gold = 0;
};

bool leftPressed(int flags) { return (flags & MF_LEFT_DOWN) != 0; }
bool over(int flags) { return (flags & MF_OVER) != 0; }
// True for the shown layout as well as for both movements: anything but TRADE_SLIDE_EDITING
// counts. The bag and offer panes use it to block hovering and drops, so the offer can't be edited
// through them while it is shown.
bool sliding() { return tradeState.tradeSlideState != TRADE_SLIDE_EDITING; }
bool tradeKeypadFocused() { return pFocusEdit == &tradeState.tradeGoldField; }

// Left edge of cell i, counted row by row with five to a row. Cell 7 is column 2 of row 1, so it
// starts at x + 13 + 2 * ITEM_CELL_STEP and, by cellY, at y + 26 + 52 = y + 78.
int cellX(int x, int i) { return x + CELL_DX + (i % CELL_COLUMNS) * ITEM_CELL_STEP; }
int cellY(int y, int i) { return y + CELL_DY + (i / CELL_COLUMNS) * CELL_ROW_STEP; }
// Top of visible row r, without the scroll offset: row 2 lies at y + 26 + 138 = y + 164.
int rowY(int y, int r) { return y + ROW_DY + r * ROW_STEP; }

// Gives -1 when the flags say the mouse has no business with this pane, even if its position lies
// over a cell. That matters where panes overlap.
int hoveredCell(const PANE_RUN& r)
{
    if (!(r.flags & (MF_OVER | MF_DRAG_OVER | MF_PICKUP_INSIDE)))
        return -1;
    for (int i = 0; i < TRADE_ITEM_COUNT; i++)
        if (isMouseInBox(cellX(r.x, i), cellY(r.y, i), ITEM_CELL_SIZE, ITEM_CELL_SIZE))
            return i;
    return -1;
}

// The cell under the drop point of the drag that ended on the pane.
int droppedCell(const PANE_RUN& r)
{
    // Tests the stored drag coordinates and not the current mouse position. Right and bottom edges
    // are excluded, so a point on the border of two touching cells belongs to one of them only.
    for (int i = 0; i < TRADE_ITEM_COUNT; i++) {
        int cx = cellX(r.x, i), cy = cellY(r.y, i);
        int dx = getDragStartX(), dy = getDragStartY();
        if (dx >= cx && dx < cx + ITEM_CELL_SIZE && dy >= cy && dy < cy + ITEM_CELL_SIZE)
            return i;
    }
    return -1;
}

// The result is a visible row from 0 to 2; callers add the scroll offset to get a list position.
// -1 has to be checked before adding, since -1 plus a scroll of 2 looks like the valid position 1.
int hoveredRow(const PANE_RUN& r)
{
    if (!(r.flags & (MF_OVER | MF_DRAG_OVER | MF_PICKUP_INSIDE)))
        return -1;
    for (int k = 0; k < ROWS_SHOWN; k++)
        if (isMouseInBox(r.x + ROW_DX, rowY(r.y, k), ROW_W, ROW_H))
            return k;
    return -1;
}

// The pet row counterpart of droppedCell, with the same excluded edges and again without the
// scroll offset.
int droppedRow(const PANE_RUN& r)
{
    for (int k = 0; k < ROWS_SHOWN; k++) {
        int rx = r.x + ROW_DX, ry = rowY(r.y, k);
        int dx = getDragStartX(), dy = getDragStartY();
        if (dx >= rx && dx < rx + ROW_W && dy >= ry && dy < ry + ROW_H)
            return k;
    }
    return -1;
}

void frameBox(int x, int y, int w, int h, int color) { addDispBox(x, y, x + w, y + h, PANE_PRIO, color, 0); }

// Sprites are placed by the cell's centre, not its corner, hence CENTRE_DX and CENTRE_DY in place
// of the cellX and cellY offsets. The no-trade mark goes in before the item at the same place and
// priority. A count of 0 or less prints no number.
void drawItem(int x, int y, int i, int graphic, int count, bool noTrade, uint32_t colour)
{
    int cx = x + CENTRE_DX + (i % CELL_COLUMNS) * ITEM_CELL_STEP;
    int cy = y + CENTRE_DY + (i / CELL_COLUMNS) * CELL_ROW_STEP;
    DRAW_ATTR a = colorWordAttr(colour);
    if (noTrade)
        addDispSprite(cx, cy, PANE_PRIO, NO_TRADE_MARK, 0, &a);
    addDispSprite(cx, cy, PANE_PRIO, graphic, 0, &a);
    if (count > 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%3d", count);
        addText(cx + COUNT_DX, cy + COUNT_DY, ITEM_COUNT_LAYER, ITEM_COUNT_FONT, ITEM_COUNT_COLOR, text, 0,
                hoverBlinkColor);
    }
}

// Runs after the caller's usage hint and replaces it only for flagged items: the first name with
// [kok] if there is a second name, otherwise the second name with [han]. With neither case met it
// returns and leaves the earlier hint standing.
void nameHint(const char* name, const char* second, int flags)
{
    char hint[HINT_TEXT_SIZE];
    if (second[0] && (flags & ITEM_FLAG_KOK))
        std::snprintf(hint, sizeof hint, "%s[kok]", name);
    else if (flags & ITEM_FLAG_HAN)
        std::snprintf(hint, sizeof hint, "%s[han]", second);
    else
        return;
    setHintText(hint);
}

// The tooltip's key from a pane's hovered entry; its page starts over when
// the entry changes.
void setTip(uint8_t pane, int cell, int key)
{
    TRADE_STATE& s = tradeState;
    if (s.tradeTipPane != pane || s.tradeTipCell[pane] != cell)
        s.tradeTipPage = 0;
    s.tradeTipPane = pane;
    s.tradeTipCell[pane] = cell;
    s.tradeTipKey = key;
}

// Steps through the pages in a circle: with 3 pages 0, 1, 2, then 0 again. Callers pass at least
// 1, so an item without a page count stays on page 0.
void turnTipPage(int pages)
{
    tradeState.tradeTipPage++;
    if (tradeState.tradeTipPage >= pages)
        tradeState.tradeTipPage = 0;
}

// Worn items fail the range test, so equipment can't be offered whatever its flags say. The range
// is checked before itemTable is read, which makes any slot number acceptable as input.
bool tradeable(int slot)
{
    return slot >= BAG_FIRST_SLOT && slot < ITEM_SLOT_COUNT && itemTable[slot].used &&
           (itemTable[slot].flags & ITEM_TRADEABLE);
}

// A negative entry marks a free offer position; -1 as the result means the offer is full.
int firstFreeItemPosition()
{
    for (int p = 0; p < TRADE_ITEM_COUNT; p++)
        if (getTradeOfferItem(p) < 0)
            return p;
    return -1;
}

int firstFreePetPosition()
{
    for (int p = 0; p < TRADE_PET_COUNT; p++)
        if (getTradeOfferPet(p) < 0)
            return p;
    return -1;
}

// Puts an item into the first free offer position. The order of the tests matters: tradeable
// proves the slot is in range before tradeItemOffered is indexed, and the add comes last so that a
// refused item changes nothing. Slot locks are not looked at here; the double click in the bag
// tests them first.
bool offerItem(int slot)
{
    int p = firstFreeItemPosition();
    return p >= 0 && tradeable(slot) && !tradeData.tradeItemOffered[(size_t)slot] && addTradeOfferItem(p, slot);
}

// Same pattern as offerItem: free position, range, used, not yet offered, and only then the add.
// False means that one of these failed or that addTradeOfferPet itself refused.
bool offerPet(int slot)
{
    int p = firstFreePetPosition();
    return p >= 0 && slot >= 0 && slot < PET_SLOT_COUNT && petTable[slot].used &&
           !tradeData.tradePetOffered[(size_t)slot] && addTradeOfferPet(p, slot);
}

// Translates a row of the displayed order into a petTable slot. A row outside the list or an empty
// one gives -1, so callers can pass row plus scroll without a range check of their own.
int petAtRow(int row) { return row >= 0 && row < PET_SLOT_COUNT && petOrder[row].used ? petOrder[row].index : -1; }

// --- the bag pane ---

void runBagItems(PANE_RUN& r)
{
    bool active = r.tab == TRADE_TAB_ITEMS && !sliding();
    if ((r.flags & MF_PICKUP_INSIDE) && getDragSourceKind() == DRAG_ITEM && !sliding()) {
        int cell = droppedCell(r);
        int from = getDragSourceIndex(), to = BAG_FIRST_SLOT + cell;
        // With no cell under the drop, to is the slot just before the bag, so cell has to be
        // tested before the lock is read. Dropping an item on its own slot sends no move.
        if (cell >= 0 && itemSlotLock[to] == 0 && from != to)
            requestItemMove(WINDOW_TRADE, TRW_BAG_PANE, from, to);
        // Ends the carry for refused drops too; otherwise the item would stay on the mouse.
        finishCarry();
    }
    int cell = active ? hoveredCell(r) : -1;
    if (cell >= 0) {
        int slot = BAG_FIRST_SLOT + cell;
        const ITEM_DATA& it = itemTable[slot];
        frameBox(cellX(r.x, cell), cellY(r.y, cell), ITEM_CELL_SIZE, ITEM_CELL_SIZE, hoverBlinkColor);
        if (itemSlotLock[slot] == 0 && it.used)
            setHintText((it.flags & ITEM_TRADEABLE) ? kHintBagItem : kHintNoTrade);
        if (r.flags & MF_LEFT_DOUBLE) {
            // The first press of a double click may already have started a drag of this item, with
            // the trade window set as its target below. Such a drag must not block the offer,
            // while one aimed at another window does.
            if (!isDragOn() || getDragTargetWindow() == WINDOW_TRADE) {
                // Switches the offer pane to its items tab so that the new entry is visible at
                // once.
                if (itemSlotLock[slot] == 0 && offerItem(slot))
                    tradeState.tradeOfferTab = TRADE_TAB_ITEMS;
                else
                    playSe(WSND_REFUSE, WSND_X);
            }
        } else if (over(r.flags) && leftPressed(r.flags) && it.used && !tradeData.tradeItemOffered[(size_t)slot] &&
                   itemSlotLock[slot] == 0 && !isDragOn()) {
            // A drag starts only from a used, unlocked item that is not in the offer and while
            // nothing else is being dragged. An offered item therefore stays in its bag slot until
            // it leaves the offer.
            beginItemDrag(slot, 1);
            setDragTarget(WINDOW_TRADE, TRW_BAG_PANE);
            playSe(WSND_MOVE, WSND_X);
        } else if (over(r.flags) && (r.flags & MF_RIGHT_DOWN) && it.used) {
            turnTipPage(it.pageCount > 0 ? it.pageCount : 1);
        }
        if (it.used) {
            // Own items use the plain slot number as tooltip key; partner items and pets begin at
            // 200 and above. If the cell is new, this also undoes a page turn made just before.
            setTip(TRADE_PANE_BAG, cell, slot);
            nameHint(it.name, it.name2, it.flags);
        }
    }
    // Drops and hovering are finished here. What follows only draws, and it continues while the
    // panes slide.
    if (r.tab != TRADE_TAB_ITEMS)
        return;
    if (isDragOn() && getDragSourceKind() == DRAG_ITEM) {
        // Negative when the dragged item comes from an equipment slot, which has no cell in the
        // bag to frame.
        int from = getDragSourceIndex() - BAG_FIRST_SLOT;
        if (from >= 0 && from < TRADE_ITEM_COUNT)
            frameBox(cellX(r.x, from), cellY(r.y, from), ITEM_CELL_SIZE, ITEM_CELL_SIZE, ITEM_SOURCE_BOX_COLOR);
    }
    for (int i = 0; i < TRADE_ITEM_COUNT; i++) {
        int slot = BAG_FIRST_SLOT + i;
        const ITEM_DATA& it = itemTable[slot];
        if (!it.used)
            continue;
        uint32_t colour = r.colour;
        int cx = r.x + CENTRE_DX + (i % CELL_COLUMNS) * ITEM_CELL_STEP;
        int cy = r.y + CENTRE_DY + (i / CELL_COLUMNS) * CELL_ROW_STEP;
        // Being offered takes precedence over being locked, so a slot that is both gets only the
        // offered frame. Either way the item is drawn at half alpha: a colour word of 0xFF123456
        // becomes 0x7F123456.
        if (tradeData.tradeItemOffered[(size_t)slot]) {
            frameBox(cx - OFFERED_BOX_HALF, cy - OFFERED_BOX_HALF, 2 * OFFERED_BOX_HALF, 2 * OFFERED_BOX_HALF,
                     OFFERED_BOX_COLOR);
            colour = halfAlphaColour(colour);
        } else if (itemSlotLock[slot] > 0) {
            frameBox(cellX(r.x, i), cellY(r.y, i), ITEM_CELL_SIZE, ITEM_CELL_SIZE, ITEM_LOCKED_BOX_COLOR);
            colour = halfAlphaColour(colour);
        }
        drawItem(r.x, r.y, i, it.graphicNo, it.count, !(it.flags & ITEM_TRADEABLE), colour);
    }
}

void runBagPets(PANE_RUN& r)
{
    bool active = r.tab == TRADE_TAB_PETS && !sliding();
    if ((r.flags & MF_PICKUP_INSIDE) && getDragSourceKind() == DRAG_PET_ROW && !sliding()) {
        int to = petAtRow(droppedRow(r) + r.scroll);
        int row = droppedRow(r);
        // Pets only change places with another pet: the target row must be occupied, and its pet
        // must not be in the offer. The row is tested first because the scroll offset can turn a
        // miss into a valid list position.
        if (row >= 0 && petOrder[row + r.scroll].used && (to < 0 || !tradeData.tradePetOffered[(size_t)to]))
            requestPetMove(WINDOW_TRADE, TRW_BAG_PANE, getDragSourceIndex(), petOrder[row + r.scroll].index);
        finishCarry();
    }
    int row = active ? hoveredRow(r) : -1;
    int pet = row >= 0 ? petAtRow(row + r.scroll) : -1;
    if (pet >= 0 && petTable[pet].used) {
        frameBox(r.x + ROW_DX, rowY(r.y, row), ROW_W, ROW_H, hoverBlinkColor);
        setHintText(kHintBagPet);
        // Pet 2 gives the key 302. The key names the pet slot, while the cell names the visible
        // row.
        setTip(TRADE_PANE_BAG, TRADE_ITEM_COUNT + row, TRADE_TIP_OWN_PET + pet);
        if (r.flags & MF_LEFT_DOUBLE) {
            if (offerPet(pet))
                tradeState.tradeOfferTab = TRADE_TAB_PETS;
            else
                playSe(WSND_REFUSE, WSND_X);
        } else if (over(r.flags) && leftPressed(r.flags) && !tradeData.tradePetOffered[(size_t)pet] && !isDragOn()) {
            beginPetDrag(pet, PET_DRAG_SERVER);
            playSe(WSND_MOVE, WSND_X);
        }
    }
    if (r.tab != TRADE_TAB_PETS)
        return;
    for (int k = 0; k < ROWS_SHOWN; k++) {
        int p = petAtRow(k + r.scroll);
        int y = rowY(r.y, k);
        if (p >= 0 && petTable[p].used) {
            if (tradeData.tradePetOffered[(size_t)p])
                frameBox(r.x + ROW_DX, y, ROW_W, ROW_H, OFFERED_BOX_COLOR);
            drawPetRow(r.x + ROW_DX, y, p, ROW_TEXT_LAYER);
        }
        // The frame is drawn for empty rows too, so the list keeps its three boxes with fewer
        // pets.
        DRAW_ATTR a = colorWordAttr(r.colour);
        addDispSprite(r.x + ROW_DX, y, PANE_PRIO, ROW_FRAME, 0, &a);
    }
}

// The item and pet counters come from the own side of tradeData, whereas the cells are drawn from
// itemTable and petTable. Gold shows the player's full amount and is not lowered by what has been
// offered.
void drawTradeBagPane(PANE_RUN& r)
{
    for (const TRADE_ITEM& it : tradeData.tradeItems[OWN_TRADE_SIDE])
        r.items += it.used ? 1 : 0;
    for (const TRADE_PET& p : tradeData.tradePets[OWN_TRADE_SIDE])
        r.pets += p.used ? 1 : 0;
    r.gold = playerStatus.gold;
    // The number typed on the keypad replaces the offered gold and is not added to it: 500
    // followed by 200 offers 200. Confirming 0 therefore takes the gold back out. The keypad is
    // cleared and the offer pane turns to gold to show the result.
    if (r.padResult == PAD_OK) {
        WINDOW* w = pCurWindow;
        tradeData.tradeOwnGold = w->controls[TRW_KEYPAD].state;
        w->controls[TRW_KEYPAD].state = 0;
        tradeState.tradeOfferTab = TRADE_TAB_GOLD;
    }
    runBagItems(r);
    runBagPets(r);
}

// --- the own offer pane ---

void onOfferItemDrag(int code, int flags, int position);
void onOfferPetDrag(int code, int flags, int position);

// Shared drag callback for items and pets. Position is a place in the offer, not a bag or pet
// slot, and is looked up again at each use because the offer can change during a drag. The two
// wrappers are declared above because a click restarts the drag with one of them as its callback.
void onOfferDrag(int code, int, int position, bool pet)
{
    if (code == DRAG_CB_FRAME) {
        int slot = pet ? getTradeOfferPet(position) : getTradeOfferItem(position);
        // The entry left the offer during the drag, so there is nothing to draw, and a negative
        // slot must not reach itemTable.
        if (slot < 0) {
            cancelDrag();
            return;
        }
        // A fresh single press turns the running drag into one carried by click, starting at the
        // present mouse position. The second press of a double click is left out, since the pane
        // uses it to remove the entry.
        if ((mouse.events & MOUSE_LEFT_DOWN) && !(mouse.events & MOUSE_LEFT_DOUBLE)) {
            cancelDrag();
            pickUpByClick(pet ? DRAG_TRADE_OFFER_PET : DRAG_TRADE_OFFER_ITEM, position, mouse.x, mouse.y,
                          pet ? onOfferPetDrag : onOfferItemDrag);
        } else if (mouse.events & MOUSE_RIGHT_DOWN) {
            dropDrag();
        }
        setCursorShape(CURSOR_CLICKABLE, 0);
        DRAW_ATTR a = colorWordAttr(COLOR_WORD_HALF_ALPHA);
        if (pet) {
            drawPetRow(mouse.x + DRAG_ROW_DX, mouse.y + DRAG_ROW_DY, slot, DRAG_TEXT_LAYER);
            addDispSprite(mouse.x, mouse.y, DRAG_PRIO, ROW_FRAME, 0, &a);
        } else {
            addDispSprite(mouse.x, mouse.y, DRAG_PRIO, itemTable[slot].graphicNo, 0, &a);
        }
        return;
    }
    // Let go outside every window, or put down: the entry leaves the offer.
    if (code == DRAG_CB_NOT_TAKEN || code == DRAG_CB_TAKEN) {
        // A drop inside the trade window leaves the entry where it is; if it landed on another
        // offer cell or row, the pane does the swap in its own drop branch. Removing it here as
        // well would lose the entry.
        if (code == DRAG_CB_TAKEN && getDragTargetWindow() == WINDOW_TRADE)
            return;
        if (pet)
            removeTradeOfferPet(position);
        else
            removeTradeOfferItem(position);
    }
}

void onOfferItemDrag(int code, int flags, int position) { onOfferDrag(code, flags, position, false); }
void onOfferPetDrag(int code, int flags, int position) { onOfferDrag(code, flags, position, true); }

// Accepts drops, then handles hovering and drawing for the items tab. Drops come first so that a
// changed offer is already drawn in the same pass, except when the drop itself switches the tab.
void runOfferItems(PANE_RUN& r)
{
    bool itemsTab = r.tab == TRADE_TAB_ITEMS;
    bool dropped = (r.flags & MF_PICKUP_INSIDE) && !sliding();
    if (dropped && getDragSourceKind() == DRAG_ITEM) {
        int slot = getDragSourceIndex();
        int cell = itemsTab ? droppedCell(r) : -1;
        // On another tab there are no cells to aim at, so the item takes the first free position
        // and the pane turns to items. On the items tab the cell under the drop is used, and what
        // it held before is taken out.
        if (!itemsTab) {
            if (offerItem(slot))
                tradeState.tradeOfferTab = TRADE_TAB_ITEMS;
        } else if (cell >= 0 && tradeable(slot) && itemSlotLock[slot] == 0) {
            removeTradeOfferItem(cell);
            addTradeOfferItem(cell, slot);
        }
        finishCarry();
    } else if (dropped && getDragSourceKind() == DRAG_TRADE_OFFER_ITEM && itemsTab) {
        int cell = droppedCell(r);
        // Moving inside the offer is a swap of two positions, so no entry is lost when the target
        // is occupied.
        if (cell >= 0)
            swapTradeOfferItems(getDragSourceIndex(), cell);
        finishCarry();
    }
    if (!itemsTab) {
        // Frames the whole pane during an item drag, because on this tab a drop counts anywhere on
        // it.
        if ((r.flags & MF_DRAG_OVER) && getDragSourceKind() == DRAG_ITEM)
            frameBox(r.x, r.y, 273, 280, hoverBlinkColor);
        return;
    }
    // Items that may no longer be traded leave the offer.
    for (int p = 0; p < TRADE_ITEM_COUNT; p++) {
        int slot = getTradeOfferItem(p);
        if (slot >= 0 && itemTable[slot].used && !(itemTable[slot].flags & ITEM_TRADEABLE))
            removeTradeOfferItem(p);
    }
    int cell = sliding() ? -1 : hoveredCell(r);
    if (cell >= 0) {
        int slot = getTradeOfferItem(cell);
        frameBox(cellX(r.x, cell), cellY(r.y, cell), ITEM_CELL_SIZE, ITEM_CELL_SIZE, hoverBlinkColor);
        setHintText(kHintOfferItem);
        if (r.flags & MF_LEFT_DOUBLE) {
            // Taking an entry out by double click needs an occupied cell and the own side still in
            // TRADE_EDITING; otherwise it only plays the refusal sound.
            if (slot < 0 || tradeData.tradeOwnState != TRADE_EDITING)
                playSe(WSND_REFUSE, WSND_X);
            else
                removeTradeOfferItem(cell);
        } else if (over(r.flags) && leftPressed(r.flags) && slot >= 0 && !isDragOn()) {
            beginTradeOfferItemDrag(cell);
            playSe(WSND_MOVE, WSND_X);
        } else if (over(r.flags) && (r.flags & MF_RIGHT_DOWN) && slot >= 0) {
            turnTipPage(itemTable[slot].pageCount > 0 ? itemTable[slot].pageCount : 1);
        }
        if (slot >= 0 && itemTable[slot].used) {
            setTip(TRADE_PANE_OFFER, cell, slot);
            nameHint(itemTable[slot].name, itemTable[slot].name2, itemTable[slot].flags);
        }
    }
    if (isDragOn() && getDragSourceKind() == DRAG_TRADE_OFFER_ITEM) {
        int from = getDragSourceIndex();
        if (from >= 0 && from < TRADE_ITEM_COUNT)
            frameBox(cellX(r.x, from), cellY(r.y, from), ITEM_CELL_SIZE, ITEM_CELL_SIZE, ITEM_SOURCE_BOX_COLOR);
    }
    for (int p = 0; p < TRADE_ITEM_COUNT; p++) {
        int slot = getTradeOfferItem(p);
        if (slot >= 0 && itemTable[slot].used)
            drawItem(r.x, r.y, p, itemTable[slot].graphicNo, itemTable[slot].count, false, r.colour);
    }
}

void runOfferPets(PANE_RUN& r)
{
    bool petsTab = r.tab == TRADE_TAB_PETS;
    bool dropped = (r.flags & MF_PICKUP_INSIDE) && !sliding();
    // Only pets of class PET_CLASS_OWN are taken. For other classes the whole branch is passed
    // over, including its finishCarry.
    if (dropped && getDragSourceKind() == DRAG_PET_ROW && getPetSlotClass(getDragSourceIndex()) == PET_CLASS_OWN) {
        int pet = getDragSourceIndex();
        int row = petsTab ? droppedRow(r) : -1;
        if (!petsTab) {
            if (offerPet(pet))
                tradeState.tradeOfferTab = TRADE_TAB_PETS;
        } else if (row >= 0 && !tradeData.tradePetOffered[(size_t)pet]) {
            // Offer positions include the scroll: row 2 at scroll 1 is position 3. The old entry
            // is removed first to free the position for the add.
            removeTradeOfferPet(row + r.scroll);
            addTradeOfferPet(row + r.scroll, pet);
        }
        finishCarry();
    } else if (dropped && getDragSourceKind() == DRAG_TRADE_OFFER_PET && petsTab) {
        int row = droppedRow(r);
        if (row >= 0)
            swapTradeOfferPets(getDragSourceIndex(), row + r.scroll);
        finishCarry();
    }
    if (!petsTab)
        return;
    int row = sliding() ? -1 : hoveredRow(r);
    if (row >= 0) {
        int position = row + r.scroll;
        int pet = getTradeOfferPet(position);
        frameBox(r.x + ROW_DX, rowY(r.y, row), ROW_W, ROW_H, hoverBlinkColor);
        setHintText(kHintOfferPet);
        if (pet >= 0)
            setTip(TRADE_PANE_OFFER, TRADE_ITEM_COUNT + row, TRADE_TIP_OWN_PET + pet);
        if (r.flags & MF_LEFT_DOUBLE) {
            if (pet < 0 || tradeData.tradeOwnState != TRADE_EDITING)
                playSe(WSND_REFUSE, WSND_X);
            else
                removeTradeOfferPet(position);
        } else if (over(r.flags) && leftPressed(r.flags) && pet >= 0 && !isDragOn()) {
            beginTradeOfferPetDrag(position);
            playSe(WSND_MOVE, WSND_X);
        }
    }
    for (int k = 0; k < ROWS_SHOWN; k++) {
        int pet = getTradeOfferPet(k + r.scroll);
        int y = rowY(r.y, k);
        if (pet >= 0)
            drawPetRow(r.x + ROW_DX, y, pet, ROW_TEXT_LAYER);
        DRAW_ATTR a = colorWordAttr(r.colour);
        addDispSprite(r.x + ROW_DX, y, PANE_PRIO, ROW_FRAME, 0, &a);
    }
}

void drawTradeOfferPane(PANE_RUN& r)
{
    runOfferItems(r);
    runOfferPets(r);
    // Counted after both routines have run, so entries added or removed in this pass are already
    // in the numbers.
    for (int p = 0; p < TRADE_ITEM_COUNT; p++)
        r.items += getTradeOfferItem(p) >= 0 ? 1 : 0;
    for (int p = 0; p < TRADE_PET_COUNT; p++)
        r.pets += getTradeOfferPet(p) >= 0 ? 1 : 0;
    r.gold = tradeData.tradeOwnGold;
}

// --- the partner's pane ---

void drawPartnerPetRow(int x, int y, int pet, uint32_t colour)
{
    const TRADE_PET& p = tradeData.tradePets[PARTNER_SIDE][pet];
    if (p.used) {
        char text[32];
        auto put = [&](int dx, int dy, const char* t) {
            addText(x + dx, y + dy, ROW_TEXT_LAYER, ROW_FONT, ROW_COLOR, t, 0, hoverBlinkColor);
        };
        auto number = [&](int dx, int dy, const char* format, int v) {
            std::snprintf(text, sizeof text, format, v);
            put(dx, dy, text);
        };
        put(45, 5, p.displayName);
        number(35, 22, "%3d", p.level);
        // The family indexes petFamilyNames directly, so a number outside the table prints no
        // name.
        if (p.family >= 0 && p.family < PET_FAMILY_COUNT)
            put(100, 22, petFamilyNames[p.family]);
        number(210, 5, "%4d", p.maxLp);
        number(210, 22, "%4d", p.maxFp);
        // Lays out six values in two lines of three: value 4 is column 1 of the second line, at x
        // + 155 and y + 55.
        for (int k = 0; k < 6; k++)
            number(95 + 60 * (k % 3), k < 3 ? 40 : 55, "%3d", p.stats[(size_t)k]);
        number(45, 55, "%2d", p.extra);
    }
    DRAW_ATTR a = colorWordAttr(colour);
    addDispSprite(x, y, PANE_PRIO, ROW_FRAME, 0, &a);
}

// A view only: no drags start here and no drops are taken. Hovering is not tied to the slide state
// as in the other panes, since the partner's entries have to be readable while the offer is shown.
void drawTradePartnerPane(PANE_RUN& r)
{
    for (const TRADE_ITEM& it : tradeData.tradeItems[PARTNER_SIDE])
        r.items += it.used ? 1 : 0;
    for (const TRADE_PET& p : tradeData.tradePets[PARTNER_SIDE])
        r.pets += p.used ? 1 : 0;
    r.gold = tradeData.tradePartnerGold;
    if (r.tab == TRADE_TAB_ITEMS) {
        int cell = hoveredCell(r);
        if (cell >= 0) {
            const TRADE_ITEM& it = tradeData.tradeItems[PARTNER_SIDE][cell];
            frameBox(cellX(r.x, cell), cellY(r.y, cell) - 1, ITEM_CELL_SIZE, ITEM_CELL_SIZE, hoverBlinkColor);
            if (it.used) {
                setHintText(kHintPartnerItem);
                nameHint(it.name, it.name2, it.flags);
                setTip(TRADE_PANE_PARTNER, cell, TRADE_TIP_PARTNER_ITEM + cell);
                if (over(r.flags) && (r.flags & MF_RIGHT_DOWN))
                    turnTipPage(it.pageCount > 0 ? it.pageCount : 1);
            }
        }
        for (int i = 0; i < TRADE_ITEM_COUNT; i++) {
            const TRADE_ITEM& it = tradeData.tradeItems[PARTNER_SIDE][i];
            if (it.used)
                drawItem(r.x, r.y, i, it.graphicNo, it.count, it.noTrade < 0, r.colour);
        }
    } else if (r.tab == TRADE_TAB_PETS) {
        int row = hoveredRow(r);
        if (row >= 0 && tradeData.tradePets[PARTNER_SIDE][row + r.scroll].used) {
            frameBox(r.x + ROW_DX, rowY(r.y, row), ROW_W, ROW_H, hoverBlinkColor);
            setHintText(kHintPartnerPet);
            // The key includes the scroll so that it names the pet itself: row 1 at scroll 2 gives
            // 503. Keys from 500 up are partner pets.
            setTip(TRADE_PANE_PARTNER, TRADE_ITEM_COUNT + row, TRADE_TIP_PARTNER_PET + row + r.scroll);
        }
        for (int k = 0; k < ROWS_SHOWN; k++)
            drawPartnerPetRow(r.x + ROW_DX, rowY(r.y, k), k + r.scroll, r.colour);
    }
}

// --- the shared pane routine ---

struct PANE_DESC {
    uint8_t TRADE_STATE::*tab;
    int TRADE_STATE::*scroll;
    int thumb, track;
    const std::array<int, 3>* backs;
    void (*content)(PANE_RUN&);
};

// Draws the arrow and reports 1 when MF_LEFT_PULSE is set with the mouse on it. It must therefore
// be called in each pass in which the arrow should be visible, not just on a click.
int arrow(int x, int y, const ARROW_LOOK& look, int flags, uint32_t colour)
{
    bool on = isMouseInBox(x, y, ARROW_SIZE, ARROW_SIZE) != 0;
    int g = on ? ((flags & MF_LEFT_HELD) ? look.held : look.over) : look.normal;
    DRAW_ATTR a = colorWordAttr(colour);
    addDispSprite(x, y, PANE_PRIO, g, 0, &a);
    return on && (flags & MF_LEFT_PULSE) ? 1 : 0;
}

// One pass of a pane. Input is settled before the content runs, so cells and rows match the tab
// and scroll the player has just chosen; tabs and counters come after it because the content can
// change both. Returns 1 for a left press over the pane.
int runTradePane(int index, int flags, const PANE_DESC& d, bool keypad)
{
    WINDOW* w = pCurWindow;
    TRADE_STATE& s = tradeState;
    const CONTROL& c = w->controls[index];
    // References, not copies: writing them changes tradeState at once, and a tab switched by the
    // content is seen further down.
    uint8_t& tab = s.*d.tab;
    int& scroll = s.*d.scroll;
    CONTROL* track = curControlAt(d.track);
    PANE_RUN r{w->x + c.x, w->y + c.y, flags, tab, scroll, PAD_NOTHING, 0};
    // The pane's own colour word carries its present alpha, so what is drawn on the pane fades
    // with it. A control without data falls back to the normal colour.
    uint32_t colour = c.data ? (uint32_t) static_cast<const CTL_IMAGE_DATA*>(c.data)->attrWord : COLOR_WORD_NORMAL;
    // A side that has confirmed is dimmed to half alpha. The bag belongs to neither condition and
    // keeps its colour.
    bool halved = (index == TRW_OFFER_PANE && tradeData.tradeOwnState == TRADE_CONFIRMED) ||
                  (index == TRW_PARTNER_PANE && tradeData.tradePartnerState == TRADE_CONFIRMED);
    r.colour = halved ? halfAlphaColour(colour) : colour;
    bool petsTab = tab == TRADE_TAB_PETS;
    // 1-2. wheel and thumb.
    if (track && petsTab) {
        // The wheel goes before the thumb, and only one of them sets the scroll in a pass.
        if ((flags & (MF_OVER | MF_DRAG_OVER)) && mouse.wheel != 0)
            scroll = scrollByWheel(track, scroll, SCROLL_MAX, mouse.wheel);
        else if (track->data && (static_cast<CTL_TRACK_DATA*>(track->data)->value & SCROLL_MOVED))
            scroll = getScrollPos(track, SCROLL_MAX);
    }
    // 3. tabs.
    for (int k = 0; k < 3; k++) {
        bool on = isMouseInBox(r.x + TAB_X[k], r.y + TAB_Y, TAB_W, TAB_H) != 0;
        if (on && over(flags) && leftPressed(flags)) {
            playSe(tab == k ? WSND_REFUSE : WSND_MOVE, WSND_X);
            tab = (uint8_t)k;
            // Has to follow the assignment, since focusTradeKeypad reads the bag's tab from
            // tradeState to decide whether to take or give up the focus.
            focusTradeKeypad(flags);
        }
    }
    // Read again because a click may just have changed the tab; arrows and scroll bar then follow
    // in this same pass.
    petsTab = tab == TRADE_TAB_PETS;
    // 4. the arrows.
    if (petsTab) {
        int step = 0;
        if (arrow(r.x + ARROW_X, r.y + UP_Y, kUp, flags, r.colour))
            step = -1;
        if (arrow(r.x + ARROW_X, r.y + DOWN_Y, kDown, flags, r.colour))
            step = 1;
        if (step != 0) {
            int next = scroll + step;
            // At either end the offset stays as it is and the refusal sound plays, which keeps the
            // scroll within 0 to SCROLL_MAX.
            bool can = next >= 0 && next <= SCROLL_MAX;
            playSe(can ? WSND_MOVE : WSND_REFUSE, WSND_X);
            if (can && track) {
                scroll = next;
                // The thumb must be moved along with the offset, or it would go on showing the old
                // position.
                setScrollPos(track, SCROLL_MAX, scroll);
            }
        }
    }
    setCurActive(d.thumb, petsTab);
    setCurActive(d.track, petsTab);
    // 5. the keypad.
    if (keypad && tab == TRADE_TAB_GOLD) {
        // Typed digits go to the keypad only while the gold field has the focus, so typing into
        // the chat does not change the amount.
        int options = PAD_OK_ALWAYS | (tradeKeypadFocused() ? PAD_KEYBOARD : 0);
        r.padResult =
            runNumberPad(w, TRW_KEYPAD, flags, playerStatus.gold, PANE_PRIO, kPadHints, options, (int)r.colour);
    }
    // The run was set up before the input steps, so its copies are renewed here; otherwise the
    // content would show the old tab or offset for one pass.
    r.tab = tab;
    r.scroll = scroll;
    // 6. the content.
    d.content(r);
    // 7. the tabs.
    for (int k = 0; k < 3; k++) {
        bool on = isMouseInBox(r.x + TAB_X[k], r.y + TAB_Y, TAB_W, TAB_H) != 0;
        // Compares with the live tab, so if a drop has just switched it, the right tab is already
        // drawn as selected.
        int g = tab == k ? kTabs[k].selected : on ? kTabs[k].over : kTabs[k].normal;
        DRAW_ATTR a = colorWordAttr(r.colour);
        addDispSprite(r.x + TAB_X[k], r.y + TAB_Y, PANE_PRIO, g, 0, &a);
    }
    // 8-10. the track, the entry, the counters.
    if (petsTab) {
        DRAW_ATTR a = colorWordAttr(r.colour);
        addDispSprite(r.x + ARROW_X, r.y + UP_Y + ARROW_SIZE, PANE_PRIO, TRACK_GRAPHIC, 0, &a);
    }
    char text[16];
    if (keypad && tab == TRADE_TAB_GOLD) {
        // Read after the content, which clears the keypad on OK, so the entry returns to 0 in the
        // same pass. Sixteen characters hold any int with its sign.
        std::snprintf(text, sizeof text, "%9d", w->controls[TRW_KEYPAD].state);
        drawNumberText(r.x + ENTRY_X, r.y + ENTRY_Y, text, DIGIT_SIZE, 0, NUMTEXT_RIGHT, PANE_PRIO);
    }
    std::snprintf(text, sizeof text, "%3d", r.items);
    drawNumberText(r.x + COUNTER_ITEMS_X, r.y + COUNTER_Y, text, DIGIT_SIZE, 0, NUMTEXT_RIGHT, PANE_PRIO);
    std::snprintf(text, sizeof text, "%3d", r.pets);
    drawNumberText(r.x + COUNTER_PETS_X, r.y + COUNTER_Y, text, DIGIT_SIZE, 0, NUMTEXT_RIGHT, PANE_PRIO);
    std::snprintf(text, sizeof text, "%10d", r.gold);
    drawNumberText(r.x + COUNTER_GOLD_X, r.y + COUNTER_Y, text, DIGIT_SIZE, 0, NUMTEXT_RIGHT, PANE_PRIO);
    // 11. the background for the tab.
    setCurGraphic(index, (*d.backs)[tab < 3 ? tab : 0]);
    return over(flags) && leftPressed(flags) ? 1 : 0;
}

const PANE_DESC kBagPane{
    &TRADE_STATE::tradeBagTab, &TRADE_STATE::tradeBagPetScroll, TRW_BAG_THUMB, TRW_BAG_TRACK, &kBagBacks,
    drawTradeBagPane};
const PANE_DESC kOfferPane{
    &TRADE_STATE::tradeOfferTab, &TRADE_STATE::tradeOfferPetScroll, TRW_OFFER_THUMB, TRW_OFFER_TRACK, &kOfferBacks,
    drawTradeOfferPane};
const PANE_DESC kPartnerPane{&TRADE_STATE::tradePartnerTab,
                             &TRADE_STATE::tradePartnerPetScroll,
                             TRW_PARTNER_THUMB,
                             TRW_PARTNER_TRACK,
                             &kPartnerBacks,
                             drawTradePartnerPane};

}   // namespace

// The bag is the only pane with the keypad, as gold is typed there and then moved to the offer.
int handleTradeBagPane(int index, int flags) { return runTradePane(index, flags, kBagPane, true); }
int handleTradeOfferPane(int index, int flags) { return runTradePane(index, flags, kOfferPane, false); }
int handleTradePartnerPane(int index, int flags) { return runTradePane(index, flags, kPartnerPane, false); }

void resetTradePanes()
{
    TRADE_STATE& s = tradeState;
    // With no pane recorded, the next setTip sees a change and starts at page 0, so the page
    // itself needs no reset here.
    s.tradeTipPane = TRADE_PANE_NONE;
    s.tradeBagTab = s.tradeOfferTab = TRADE_TAB_ITEMS;
    s.tradeBagPetScroll = s.tradeOfferPetScroll = s.tradePartnerPetScroll = 0;
    // Offsets and scroll bars are kept separately and have to be reset together. A missing track
    // control is skipped, and the offsets are zero regardless.
    for (int track : {TRW_BAG_TRACK, TRW_OFFER_TRACK, TRW_PARTNER_TRACK})
        if (CONTROL* t = curControlAt(track))
            setScrollPos(t, SCROLL_MAX, 0);
}

// Takes only the partner's list back to the top, leaving the scroll of the own panes and all tabs
// as they are.
void resetTradePartnerScroll()
{
    tradeState.tradePartnerPetScroll = 0;
    if (CONTROL* t = curControlAt(TRW_PARTNER_TRACK))
        setScrollPos(t, SCROLL_MAX, 0);
}

// Matches the keyboard focus to the bag's tab. Off the gold tab it hands the focus to the chat,
// but only if the keypad held it, so another field keeps its focus. On the gold tab it takes the
// focus on a left press and does nothing otherwise.
void focusTradeKeypad(int flags)
{
    if (tradeState.tradeBagTab != TRADE_TAB_GOLD) {
        if (tradeKeypadFocused() && uiHooks.setChatInputFocus)
            uiHooks.setChatInputFocus();
        return;
    }
    if (!leftPressed(flags))
        return;
    placeEditField(&tradeState.tradeGoldEdit, 0, 0, EDIT_LINE_SET_UP);
    setFocusEdit(&tradeState.tradeGoldField);
    // The field and its control are tied together here: the control's data is pointed at the gold
    // field and becomes the focused edit control. Without the control, the field alone holds the
    // focus.
    if (CONTROL* c = curControlAt(TRW_GOLD_FOCUS); c && c->data) {
        auto* d = static_cast<CTL_EDIT_DATA*>(c->data);
        d->field = &tradeState.tradeGoldField;
        pFocusEditCtl = d;
    }
}

// Stops only drags that started in the offer, whose index is an offer position. Item and pet drags
// from the bag carry on.
void cancelTradeDrags()
{
    int kind = getDragSourceKind();
    if (isDragOn() && (kind == DRAG_TRADE_OFFER_ITEM || kind == DRAG_TRADE_OFFER_PET))
        cancelDrag();
}

// Takes a width and height and passes corners on: a box at 10 with width 80 is tested from 10 to
// 90.
int isMouseInBox(int x, int y, int w, int h) { return isMouseInRect(x, y, x + w, y + h, -1); }

// The drag's source index is the offer position, which the swap branches read back through
// getDragSourceIndex. Kind and callback must match, since the callback decides whether the
// position is looked up among items or pets.
void beginTradeOfferItemDrag(int position) { beginDrag(DRAG_TRADE_OFFER_ITEM, position, onOfferItemDrag); }
void beginTradeOfferPetDrag(int position) { beginDrag(DRAG_TRADE_OFFER_PET, position, onOfferPetDrag); }
