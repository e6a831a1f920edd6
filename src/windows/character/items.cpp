/*
 * Runs the item window: the bag and equipment grids, the sliding equipment panel, the gold button
 * and the two pick modes in which one item is chosen for another. updateItemWindow prepares the
 * shared state, the control handlers draw the grids and react to the mouse, and drawItemWindow
 * shows the tip they left behind. The active mode is held by the handlers installed on the two
 * grids together with itemPickMode, so both have to change together. Moves pass through
 * requestItemMove, which may ask for an amount first, and sendItemMove, which picks the message to
 * send. A slot being picked with stays locked until endItemPick releases it.
 */
#include "windows/character/items.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/chardata.h"
#include "core/draw_attr.h"
#include "core/keystate.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/storage.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/graphicnumber.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/amount.h"
#include "windows/character/itemslots.h"

ITEM_WINDOW itemWindow;

namespace {

constexpr int SE_USE = 77;
constexpr int ITEM_PRIO = 223;
// Cells are 48 pixels wide on a 50 pixel pitch, which leaves a 2 pixel gap between bag cells that
// belongs to no cell.
constexpr int CELL = 48;
constexpr int CELL_HALF = 24;
constexpr int CELL_STEP = 50;
constexpr int BAG_LEFT = 15, BAG_TOP = 48;
constexpr int COUNT_LAYER = 3;
constexpr int COUNT_FONT = 1;
constexpr int COUNT_COLOR = 11;
constexpr int COLOR_LOCKED_BOX = 249;
constexpr int COLOR_SOURCE_BOX = 254;
constexpr uint32_t COLOR_NORMAL = 0xFFFFFFFF;
constexpr uint32_t COLOR_HALF_ALPHA = 0x80FFFFFF;
constexpr int MARK_UNFIT = 23040;           // over the items a pick cannot choose
constexpr int MARK_NOT_IN_EFFECT = 22739;   // over equipment not in effect
constexpr int MARK_NOT_IN_EFFECT_X = 105, MARK_NOT_IN_EFFECT_Y = 93;
constexpr int NOT_ENGRAVABLE_TYPE = 47;
constexpr int STACK_GRAPHIC = 244309;   // the amount popup of a stack
constexpr int MONEY_GRAPHIC = 244310;   // the amount popup of money
constexpr int DROP_GOLD_GRAPHIC = 244291, DROP_GOLD_OPEN = 244292, DROP_GOLD_OVER = 244293;
constexpr int TAB_GRAPHIC = 244294, TAB_HELD = 244295, TAB_OVER = 244296;
constexpr int SPARE_TAB_GRAPHIC = 244306;
constexpr int TAB_X = 2;
constexpr int PANEL_X_OFFSET = 16;
constexpr int FIGURE_X = 116;
constexpr int FIGURE_DIR = 5;
constexpr int BASE_PALETTE_FIRST = 110350, BASE_PALETTE_LAST = 110373;
constexpr int HINT_SIZE = 64;
constexpr int MOVE_TEXT_SIZE = 64;
constexpr int PICK_TIP_LINES = 4;
constexpr int PICK_TIP_LINE_SIZE = 64;

const char kHelpTabClose[] = "\xC0\xE5\xBA\xF1 \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                             "\xB4\xDD\xBD\xC0\xB4\xCF\xB4\xD9.";   // 장비 윈도우를 닫습니다.
const char kHelpTabOpen[] = "\xC0\xE5\xBA\xF1 \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                            "\xBF\xB1\xB4\xCF\xB4\xD9. ";   // 장비 윈도우를 엽니다.
const char kHelpDropGold[] = "\xB6\xA5\xBF\xA1 \xB5\xB7\xC0\xBB \xB5\xCE\xB0\xED \xBD\xCD\xC0\xBB \xB6\xA7\xBF\xA1 "
                             "\xBB\xE7\xBF\xEB\xC7\xD5\xB4\xCF\xB4\xD9.";   // 땅에 돈을 두고 싶을 때에 사용합니다.
const char kHelpHead[] = "\xC5\xF5\xB1\xB8 \xB9\xD7 \xB8\xF0\xC0\xDA\xC0\xC7 \xC0\xE5\xBA\xF1 "
                         "\xC0\xA7\xC4\xA1\xC0\xD4\xB4\xCF\xB4\xD9.";   // 투구 및 모자의 장비 위치입니다.
const char kHelpBody[] = "\xB0\xA9\xBF\xCA \xB9\xD7 \xB7\xCE\xBA\xEA\xC0\xC7 \xC0\xE5\xBA\xF1 "
                         "\xC0\xA7\xC4\xA1\xC0\xD4\xB4\xCF\xB4\xD9.";   // 갑옷 및 로브의 장비 위치입니다.
const char kHelpHand[] = "\xB9\xAB\xB1\xE2 \xB9\xD7 \xB9\xE6\xC6\xD0\xC0\xC7 \xC0\xE5\xBA\xF1 "
                         "\xC0\xA7\xC4\xA1\xC0\xD4\xB4\xCF\xB4\xD9.";   // 무기 및 방패의 장비 위치입니다.
const char kHelpFeet[] = "\xB1\xB8\xB5\xCE \xB9\xD7 \xBA\xCE\xC3\xF7\xC0\xC7 \xC0\xE5\xBA\xF1 "
                         "\xC0\xA7\xC4\xA1\xC0\xD4\xB4\xCF\xB4\xD9.";   // 구두 및 부츠의 장비 위치입니다.
const char kHelpTrinket[] = "\xC0\xE5\xBD\xC4\xC7\xB0\xC0\xC7 \xC0\xE5\xBA\xF1 "
                            "\xC0\xA7\xC4\xA1\xC0\xD4\xB4\xCF\xB4\xD9.";   // 장식품의 장비 위치입니다.
const char kHelpCrystal[] = "\xC5\xA9\xB8\xAE\xBD\xBA\xC5\xBB\xC0\xC7 \xC0\xE5\xBA\xF1 "
                            "\xC0\xA7\xC4\xA1\xC0\xD4\xB4\xCF\xB4\xD9.";   // 크리스탈의 장비 위치입니다.

// The equipment slots: the cell centre relative to the panel and the hint.
struct EQUIP_CELL {
    int x, y;
    const char* help;
};
// Indexed by equipment slot, so the order here must match the slot numbers. The coordinates are
// cell centres: the first entry, 115/30, gives a cell whose top left corner lies at 91/6 in the
// panel.
constexpr std::array<EQUIP_CELL, EQUIP_SLOT_COUNT> kEquipCells{{
    {115, 30, kHelpHead},
    {51, 130, kHelpBody},
    {51, 80, kHelpHand},
    {180, 80, kHelpHand},
    {180, 130, kHelpFeet},
    {51, 30, kHelpTrinket},
    {180, 30, kHelpTrinket},
    {180, 180, kHelpCrystal},
}};

// The tips of the two pick modes.
constexpr char kStampPickLines[PICK_TIP_LINES][PICK_TIP_LINE_SIZE] = {
    "\xA1\xA1\xC6\xC7\xC0\xDA\xB8\xA6 \xB4\xA9\xB8\xA3\xB0\xED \xBD\xCD\xC0\xBA "
    "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB",   // 　판자를 누르고 싶은 아이템을
    " \xA1\xA1 \xA1\xA1\xBC\xB1\xC5\xC3\xC7\xD8 \xBF\xDE\xC2\xCA \xC5\xAC\xB8\xAF\xC0\xB8\xB7\xCE "
    "\xC6\xC7\xC0\xDA\xB8\xA6 \xB4\xAD\xB7\xAF",   //  　 　선택해 왼쪽 클릭으로 판자를 눌러
    "\xA1\xA1. ",                                  // 　.
    " \xA1\xA1\xA1\xA1                 \xA1\xA1\xBF\xC0\xB8\xA5\xC2\xCA \xC5\xAC\xB8\xAF\xC0\xB8\xB7\xCE "
    "\xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9. ",   //  　　                 　오른쪽 클릭으로 종료합니다.
};
constexpr char kServerPickLines[PICK_TIP_LINES][PICK_TIP_LINE_SIZE] = {
    "\xA1\xA1\xB9\xAF\xB0\xED \xBD\xCD\xC0\xBA \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB",   // 　묻고 싶은 아이템을
    " \xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1 \xA1\xA1\xBC\xB1\xC5\xC3\xC7\xD8 \xBF\xDE\xC2\xCA "
    "\xC5\xAC\xB8\xAF\xC0\xB8\xB7\xCE \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB",   //  　　　　 　선택해 왼쪽 클릭으로 아이템을
    "\xA1\xA1\xB9\xAF\xBD\xC0\xB4\xCF\xB4\xD9. ",                          // 　묻습니다.
    "                  \xA1\xA1\xBF\xC0\xB8\xA5\xC2\xCA \xC5\xAC\xB8\xAF\xC0\xB8\xB7\xCE "
    "\xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9. ",   //                   　오른쪽 클릭으로 종료합니다.
};

// A cell on the screen. The right and bottom edges are excluded: with left at 100, x from 100 to
// 147 is inside and 148 is not.
struct CELL_RECT {
    int left, top;
    int centreX() const { return left + CELL_HALF; }
    int centreY() const { return top + CELL_HALF + 1; }
    bool holds(int x, int y) const { return x >= left && x < left + CELL && y >= top && y < top + CELL; }
};

// A grid of item cells: the bag (cell i is slot 8 + i) or the equipment (slot i).
struct GRID {
    bool equip;
    int cells;
    int slot(int i) const { return equip ? i : EQUIP_SLOT_COUNT + i; }
};
constexpr GRID kBag{false, BAG_CELLS};
constexpr GRID kEquip{true, EQUIP_SLOT_COUNT};

// Adds the window's and the control's positions, so the cells follow a moved window and a sliding
// panel. Bag cells fill row by row: cell 0 starts at 15/48 within the control and cell 1 at 65/48.
CELL_RECT cellRect(const GRID& g, const WINDOW* w, const CONTROL& c, int i)
{
    int ox = w->x + c.x, oy = w->y + c.y;
    if (g.equip)
        return {ox + kEquipCells[(size_t)i].x - CELL_HALF, oy + kEquipCells[(size_t)i].y - CELL_HALF};
    return {ox + (i % BAG_COLUMNS) * CELL_STEP + BAG_LEFT, oy + (i / BAG_COLUMNS) * CELL_STEP + BAG_TOP};
}

// Returns a reference into the window's saved work values, so callers assign through it. The
// hovered cells, the tip slot and the tip page are passed between the update, the grids and the
// drawing this way.
int& work(int k) { return windowSaveTbl[WINDOW_ITEMS].work[k]; }

// The ownership test comes first because it guards the index: -1 or a storage slot must not reach
// itemSlotLock. Such slots count as unlocked.
bool locked(int slot) { return isOwnItemSlot(slot) && itemSlotLock[slot] != 0; }

void raiseWindow()
{
    if (pCurWindow)
        pCurWindow->flags |= WF_RAISE;
}

// The counts' texts start a chain of their own before the cells' icons, so
// that they lie on the icons of their priority.
void startCountChain()
{
    clearTextLayer(COUNT_LAYER);
    addText(0, 0, COUNT_LAYER, COUNT_FONT, COUNT_COLOR, "", 0, 0);
}

// An item at its cell: half transparent in a box when its slot is locked,
// its count when it is a stack.
void drawCellItem(const CELL_RECT& r, int slot, bool withCount)
{
    const ITEM_DATA& it = itemTable[slot];
    int cx = r.centreX(), cy = r.centreY();
    bool lockedSlot = locked(slot);
    if (lockedSlot)
        addDispBox(cx - CELL_HALF, cy - CELL_HALF, cx + CELL_HALF, cy + CELL_HALF, ITEM_PRIO, COLOR_LOCKED_BOX, 0);
    DRAW_ATTR a = colorWordAttr(lockedSlot ? COLOR_HALF_ALPHA : COLOR_NORMAL);
    addDispSprite(cx, cy, ITEM_PRIO, it.graphicNo, 0, &a);
    // A count of 0 marks a single item, which gets no number. The text is padded to three places,
    // so 7 and 120 end at the same column.
    if (withCount && it.count > 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%3d", it.count);
        addText(cx - 3, cy + 7, COUNT_LAYER, COUNT_FONT, COUNT_COLOR, text, 0, 0);
    }
}

// The first unlocked cell under the mouse that the test lets through, -1 none.
template <typename Fit> int hoverCell(const GRID& g, const WINDOW* w, const CONTROL& c, Fit fit)
{
    for (int i = 0; i < g.cells; i++) {
        CELL_RECT r = cellRect(g, w, c, i);
        // A locked cell is passed over as if it were not there, so it can be neither highlighted,
        // used, dragged nor picked.
        if (!locked(g.slot(i)) && fit(g.slot(i)) && r.holds(mouse.x, mouse.y))
            return i;
    }
    return -1;
}

bool draggingItemFrom(int first, int last)
{
    // The kind is tested before the index because other drags, such as a pick, carry a slot number
    // too. Both ends of the range are included.
    return getDragSourceKind() == DRAG_ITEM && getDragSourceIndex() >= first && getDragSourceIndex() <= last;
}

void showNameHint(const ITEM_DATA& it)
{
    char hint[HINT_SIZE];
    if (it.name2[0] && (it.flags & ITEM_FLAG_KOK)) {
        std::snprintf(hint, sizeof hint, "%s[kok]", it.name);
        setHintText(hint);
    } else if (it.flags & ITEM_FLAG_HAN) {
        std::snprintf(hint, sizeof hint, "%s[han]", it.name2);
        setHintText(hint);
    }
}

// Switches the grids between normal and pick mode. The window is passed in because some callers
// run outside the window's own handlers, where pCurWindow need not be this one.
void setGridHandlers(WINDOW* w, ControlHandler bag, ControlHandler equip)
{
    w->controls[IW_BAG].handler = bag;
    w->controls[IW_EQUIP].handler = equip;
    w->controls[IW_SECOND_PANEL].handler = handleControlDefault;
}

// Runs the pick as a drag of its own kind, which onBagGridPick looks for. The old drag is
// cancelled before the new one begins. The stamp's slot is kept in itemActionSlot because
// endItemPick unlocks whatever slot is stored there. It relies on pCurWindow, so it must be called
// from a handler of this window.
void startStampPick(int slot)
{
    itemWindow.itemPickMode = ITEM_PICK_STAMP;
    setGridHandlers(pCurWindow, onBagGridPick, drawEquipGridPick);
    playSe(SE_USE, WSND_X);
    itemSlots.itemActionSlot = slot;
    lockItemSlot(slot);
    cancelDrag();
    beginDrag(DRAG_ITEM_PICK, slot, nullptr);
}

// A double-click on an own slot: the stamp starts its pick, a usable item is
// used ("ID"), anything else is refused.
void useItem(int slot)
{
    // The first press of a double-click has already begun a drag in runGrid, so each way out of
    // here cancels it, the stamp's inside startStampPick.
    const ITEM_DATA& it = itemTable[slot];
    if (!it.used || !isItemUsable(it)) {
        playSe(WSND_REFUSE, WSND_X);
        cancelDrag();
        return;
    }
    if (it.graphicNo == STAMP_GRAPHIC) {
        startStampPick(slot);
        return;
    }
    if (playerCanHandleItems()) {
        itemSlots.itemActionSlot = slot;
        sendID(netSocket, playerGridX, playerGridY, slot, 0);
        playSe(SE_USE, WSND_X);
    }
    cancelDrag();
}

void turnTipPage(int slot)
{
    int& page = work(IW_WORK_TIP_PAGE);
    // With three pages the sequence is 0, 1, 2, 0. An item with one page or none stays on page 0.
    page++;
    if (page >= itemTable[slot].pageCount)
        page = 0;
}

// The bag and the equipment grid in the normal mode.
int runGrid(const GRID& g, int index, int flags)
{
    WINDOW* w = pCurWindow;
    const CONTROL& c = w->controls[index];
    int took = 0;
    // Only items land here; the equipment takes no storage items.
    bool foreign = getDragSourceKind() != DRAG_ITEM || (g.equip && getDragSourceIndex() >= STORAGE_SLOT_BASE);
    // Removing both flags hides a foreign drag from the drop and hover code below, while the grid
    // still reports that it took the event.
    if ((flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) && foreign) {
        flags &= ~(MF_DRAG_OVER | MF_PICKUP_INSIDE);
        took = 1;
    }
    // The target is looked up at the drag's own coordinates. Dropping on the source cell, on a
    // locked cell or in a gap requests no move, but the carry is finished in each case so the item
    // does not stay on the pointer.
    if (flags & MF_PICKUP_INSIDE) {
        for (int i = 0; i < g.cells; i++) {
            if (locked(g.slot(i)) || !cellRect(g, w, c, i).holds(getDragStartX(), getDragStartY()))
                continue;
            if (g.slot(i) != getDragSourceIndex())
                requestItemMove(WINDOW_ITEMS, index, getDragSourceIndex(), g.slot(i));
            break;
        }
        finishCarry();
        took = 1;
    }

    bool storageDrag = draggingItemFrom(STORAGE_SLOT_BASE, STORAGE_SLOT_BASE + STORAGE_SLOT_COUNT - 1);
    int hover = -1;
    if (flags & (MF_OVER | MF_DRAG_OVER))
        hover = hoverCell(g, w, c, [&](int slot) {
            // While a storage item is dragged over the bag, cells whose item carries
            // ITEM_FLAG_NO_SERVER are not highlighted. The equipment has no such test, since
            // storage drags were filtered out above.
            return g.equip || !storageDrag || !(itemTable[slot].flags & ITEM_FLAG_NO_SERVER);
        });
    if (flags & MF_LEFT_DOWN)
        raiseWindow();
    // Each grid remembers its own hovered cell, while the tip page is shared. With one common
    // memory the two grids would keep overwriting each other's value and the page would fall back
    // to 0 on each pass.
    int& last = work(g.equip ? IW_WORK_EQUIP_HOVER : IW_WORK_BAG_HOVER);
    if (hover != last)
        work(IW_WORK_TIP_PAGE) = 0;
    last = hover;

    int slot = hover >= 0 ? g.slot(hover) : -1;
    int target = getDragTargetWindow();
    // Tested before the single press, so a double-click uses the item and does not begin another
    // drag. It is ignored while itemUseSlot is taken or when the drag targets another window.
    if ((flags & MF_LEFT_DOUBLE) && slot >= 0 && itemSlots.itemUseSlot == -1 &&
        (target == WINDOW_ITEMS || target == WINDOW_NONE)) {
        useItem(slot);
        took = 1;
    } else if ((flags & MF_OVER) && slot >= 0 && itemTable[slot].used) {
        if (flags & MF_LEFT_DOWN) {
            beginItemDrag(slot, 1);
            playSe(WSND_MOVE, WSND_X);
            took = 1;
        } else if (flags & MF_RIGHT_DOWN) {
            turnTipPage(slot);
            took = 1;
        }
    }

    // The source cell of an item dragged from this grid, the hovered cell,
    // then the items.
    int firstSlot = g.slot(0), lastSlot = g.slot(g.cells - 1);
    if (draggingItemFrom(firstSlot, lastSlot)) {
        // Subtracting the grid's first slot turns the slot back into a cell: with the bag starting
        // at slot 8, slot 10 is cell 2. The box is inset by 2 pixels on each side.
        CELL_RECT r = cellRect(g, w, c, getDragSourceIndex() - firstSlot);
        addDispBox(r.left + 2, r.top + 2, r.left + 46, r.top + 46, ITEM_PRIO, COLOR_SOURCE_BOX, 0);
    }
    if (g.equip && (flags & (MF_OVER | MF_DRAG_OVER))) {
        // Has its own loop instead of using hover, because hover skips locked cells and the hint
        // about the equipment position is wanted there as well.
        for (int i = 0; i < g.cells; i++)
            if (cellRect(g, w, c, i).holds(mouse.x, mouse.y))
                setHintText(kEquipCells[(size_t)i].help);
    }
    if (hover >= 0) {
        CELL_RECT r = cellRect(g, w, c, hover);
        addDispBox(r.left, r.top, r.left + CELL, r.top + CELL, ITEM_PRIO, hoverBlinkColor, 0);
        if (itemTable[slot].used) {
            // Left for drawItemWindow, which shows the tip. updateItemWindow clears it, so the
            // grids have to run between those two for a tip to appear.
            work(IW_WORK_TIP_SLOT) = slot;
            showNameHint(itemTable[slot]);
        }
    }
    startCountChain();
    for (int i = 0; i < g.cells; i++) {
        int s = g.slot(i);
        if (!itemTable[s].used)
            continue;
        CELL_RECT r = cellRect(g, w, c, i);
        if (g.equip && !(itemTable[s].flags & ITEM_EQUIPPED))
            addDispSprite(r.centreX() + MARK_NOT_IN_EFFECT_X, r.centreY() + MARK_NOT_IN_EFFECT_Y, ITEM_PRIO,
                          MARK_NOT_IN_EFFECT, 0, nullptr);
        drawCellItem(r, s, !g.equip);
    }
    return took;
}

// What a pick may choose.
bool pickFits(int slot)
{
    const ITEM_DATA& it = itemTable[slot];
    if (!it.used || locked(slot))
        return false;
    // A server pick refuses only items marked ITEM_FLAG_NO_SERVER, besides the empty and locked
    // slots already excluded. Stacks are allowed here.
    if (itemWindow.itemPickMode == ITEM_PICK_SERVER)
        return !(it.flags & ITEM_FLAG_NO_SERVER);
    // The stamp takes single items only, so a count above 0 is refused, as are type 47 and items
    // with the kok flag. An item with the han flag passes only if it is also marked as engraved.
    return itemTypeNumber(it) != NOT_ENGRAVABLE_TYPE && !(it.flags & ITEM_FLAG_KOK) && it.count <= 0 &&
           (!(it.flags & ITEM_FLAG_HAN) || (it.flags & ITEM_FLAG_ENGRAVED));
}

void answerPick(int slot)
{
    // The stamp stays in pick mode after an answer, so several items can be stamped in a row. It
    // ends with a right click, or in updateItemWindow once the slot no longer holds the stamp. A
    // server pick is answered once and then ended.
    if (itemWindow.itemPickMode == ITEM_PICK_STAMP) {
        sendIH(netSocket, slot, itemSlots.itemActionSlot);
        return;
    }
    char text[MOVE_TEXT_SIZE], escaped[MOVE_TEXT_SIZE * 2];
    std::snprintf(text, sizeof text, "%d", slot);
    makeEscapeString(text, escaped, sizeof escaped);
    sendWN(netSocket, playerGridX, playerGridY, serverWindowState.serverWindowNo, serverWindowState.serverWindowObj, 0,
           escaped);
    endItemPick();
}

// The equipment in a pick mode: every item marked, none chosen.
void drawEquipPick(const WINDOW* w, const CONTROL& c)
{
    for (int s = 0; s < EQUIP_SLOT_COUNT; s++) {
        if (!itemTable[s].used)
            continue;
        CELL_RECT r = cellRect(kEquip, w, c, s);
        addDispSprite(r.centreX(), r.centreY(), ITEM_PRIO, MARK_UNFIT, 0, nullptr);
        drawCellItem(r, s, false);
    }
}

// Puts the tabs into the closed state: those on the panel hidden, those on the window's edge
// shown. The loops run over ranges of control numbers, so the order of the IW_ values matters; a
// control inserted into a range would be switched along with it.
void resetEquipPanel(WINDOW* w)
{
    for (int i = IW_PANEL_TAB; i <= IW_FIGURE; i++)
        w->controls[i].active = 0;
    for (int i = IW_EDGE_TAB; i <= IW_EDGE_SPARE + 2; i++) {
        w->controls[i].active = CTL_ACTIVE;
        w->controls[i].x = TAB_X;
    }
}

// Moves the panel and what is attached to it. Offsets run from 0 down to EQUIP_PANEL_OPEN, which
// is negative. At offset -100, x is -84 and the strip is 16 + 84 = 100 pixels wide, exactly the
// part that has slid out.
void placeEquipPanel(WINDOW* w, int offset)
{
    CONTROL* c = w->controls;
    int x = offset + PANEL_X_OFFSET;
    c[IW_EQUIP].x = x;
    c[IW_EQUIP].handler = handleControlDefault;
    c[IW_STRIP].active = CTL_ACTIVE;
    c[IW_STRIP].x = x;
    c[IW_STRIP].w = PANEL_X_OFFSET - x;
    c[IW_PANEL_TAB].active = CTL_ACTIVE;
    c[IW_EDGE_TAB].active = 0;
    for (int k = 0; k < 3; k++) {
        c[IW_PANEL_SPARE + k].active = 0;
        c[IW_EDGE_SPARE + k].active = CTL_ACTIVE;
    }
    for (int i = IW_PANEL_TAB; i <= IW_EDGE_SPARE + 2; i++)
        if (i != IW_FIGURE && i != IW_EQUIP && i != IW_SECOND_PANEL)
            c[i].x = x;
    c[IW_FIGURE].active = 0;
    // Until the panel is fully out the figure stays hidden and the grid keeps the default handler,
    // so no item can be touched while it moves.
    if (offset > EQUIP_PANEL_OPEN)
        return;
    c[IW_FIGURE].active = CTL_ACTIVE;
    c[IW_FIGURE].x = x + FIGURE_X;
    // The panel may finish opening during a pick. Installing onEquipGrid then would bring back
    // normal dragging in the middle of it.
    if (itemWindow.itemPickMode == ITEM_PICK_NONE)
        c[IW_EQUIP].handler = onEquipGrid;
    else
        setGridHandlers(w, onBagGridPick, drawEquipGridPick);
}

void showFigure(WINDOW* w)
{
    auto* d = static_cast<CTL_ANIM_DATA*>(w->controls[IW_FIGURE].data);
    // The animation may have no task, in which case there is nothing to set.
    if (!d || !d->task)
        return;
    ACTION* t = d->task;
    int g = playerStatus.graphicNo;
    t->animNo = replaceSpriteNo(g);
    t->dir = FIGURE_DIR;
    t->attrFlagMask |= DRAW_BASE_PALETTE;
    // The range is tested on the player's own graphic number, not on the number replaceSpriteNo
    // returned. The flag is cleared explicitly outside the range because the task keeps its bits
    // from one drawing to the next.
    if (g >= BASE_PALETTE_FIRST && g <= BASE_PALETTE_LAST)
        t->attrFlagBits |= DRAW_BASE_PALETTE;
    else
        t->attrFlagBits &= (uint8_t)~DRAW_BASE_PALETTE;
}

// Slides one step per call, each step a pixel shorter, so the panel slows down: from a step of 20
// the offsets are -20, -39, -57. The first step must be large enough to reach the open position
// before the step falls to 0; starting at 10 covers at most 55 pixels. The last step is clamped.
void slideEquipPanel(WINDOW* w)
{
    if (equipPanelState < 0 || equipPanelOffset <= EQUIP_PANEL_OPEN)
        return;
    equipPanelOffset -= equipPanelStep;
    equipPanelStep--;
    if (equipPanelOffset < EQUIP_PANEL_OPEN)
        equipPanelOffset = EQUIP_PANEL_OPEN;
    placeEquipPanel(w, equipPanelOffset);
}

void drawPickTip()
{
    // The lines are handed over as one block with a fixed row size, so both tables must keep the
    // same number of rows and row length, and each text must fit its row with the closing zero.
    const auto& lines = itemWindow.itemPickMode == ITEM_PICK_STAMP ? kStampPickLines : kServerPickLines;
    drawItemTip((int16_t)tipBoxX(mouse.x), (int16_t)tipBoxY(mouse.y), "", 0, lines[0], PICK_TIP_LINE_SIZE,
                PICK_TIP_LINES, nullptr, 0);
}

// A storage slot (100-119) reads side 0 of the storage view.
const BANK_ITEM* storageSlot(int slot)
{
    // Null means "not a storage slot", which lets slotCount and slotUsed try storage first and
    // then fall back to the player's own slots. Slot 105 reads entry 5.
    if (getItemSlotClass(slot) != ITEM_CLASS_STORAGE)
        return nullptr;
    return &storageView.bankItems[STORAGE_SIDE][slot - STORAGE_SLOT_BASE];
}

int slotCount(int slot)
{
    if (const BANK_ITEM* b = storageSlot(slot))
        return b->count;
    return isOwnItemSlot(slot) ? itemTable[slot].count : 0;
}

bool slotUsed(int slot)
{
    if (const BANK_ITEM* b = storageSlot(slot))
        return b->used != 0;
    return isOwnItemSlot(slot) && itemTable[slot].used;
}

// The open storage or feed box window a move into a server window goes to.
const WINDOW_SAVE* serverItemWindow()
{
    // The order decides when both windows are open: the bank comes before the feed box.
    for (int id : {WINDOW_BANK, WINDOW_FEED_BOX})
        if (windowSaveTbl[id].window)
            return &windowSaveTbl[id];
    return nullptr;
}

// A slot number in decimal, -1 for anything else.
int parseSlotNumber(const char* text)
{
    constexpr int MAX_DIGITS = 9;
    // Nine digits at most keep the value within an int, as 999999999 is below 2147483647. Signs,
    // blanks and empty text give -1, which callers reject as a slot.
    if (!text || !*text || std::strlen(text) > MAX_DIGITS)
        return -1;
    int n = 0;
    for (const char* p = text; *p; p++) {
        if (*p < '0' || *p > '9')
            return -1;
        n = n * 10 + (*p - '0');
    }
    return n;
}

constexpr CTL_IMAGE_DATA image(int graphic) { return {graphic, 0, 0, 0, 0, -1}; }

constexpr CTL_IMAGE_DATA kImgClose = image(CLOSE_BUTTON_GRAPHIC);
constexpr CTL_IMAGE_DATA kImgDropGold = image(DROP_GOLD_GRAPHIC);
constexpr CTL_IMAGE_DATA kImgBag = image(244290);
constexpr CTL_IMAGE_DATA kImgTab = image(TAB_GRAPHIC);
constexpr std::array<CTL_IMAGE_DATA, 3> kImgSpare{image(244297), image(244300), image(244303)};
constexpr CTL_IMAGE_DATA kImgPanel = image(244307);
constexpr CTL_IMAGE_DATA kImgSecondPanel = image(244308);
constexpr CTL_ANIM_DESC kFigure{100000, 0};
// Holds the address of goldText, not a copy, so the control shows whatever updateItemWindow last
// wrote. itemWindow must therefore stay a global with a fixed address.
constexpr CTL_DIGITS_DATA kGold{itemWindow.goldText, 10, 3, NUMTEXT_RIGHT};

// Filled by control number, so the entries cannot drift from the IW_ values. The panel and edge
// tabs share the same starting place because resetEquipPanel and placeEquipPanel show one set or
// the other. The spare tabs follow at y 63, 108 and 153.
constexpr std::array<CONTROL_DESC, IW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, IW_COUNT> t{};
    t[IW_CLOSE] = {CTL_IMAGE, 258, 8, 11, 11, CTL_ACTIVE, &kImgClose, handleCloseButton};
    t[IW_DROP_GOLD] = {CTL_IMAGE, 23, 28, 80, 17, CTL_ACTIVE, &kImgDropGold, onDropGold};
    t[IW_GOLD] = {CTL_DIGITS, 249, 31, 0, 0, CTL_ACTIVE, &kGold, nullptr};
    t[IW_BAG] = {CTL_IMAGE, 8, 0, 278, 259, CTL_ACTIVE, &kImgBag, onBagGrid};
    t[IW_PANEL_TAB] = {CTL_IMAGE, 2, 17, 19, 46, CTL_ACTIVE, &kImgTab, onEquipTab};
    t[IW_EDGE_TAB] = {CTL_IMAGE, 2, 17, 19, 46, CTL_ACTIVE, &kImgTab, onEquipTab};
    for (int k = 0; k < 3; k++) {
        t[(size_t)(IW_PANEL_SPARE + k)] = {CTL_IMAGE, 2,          63 + 45 * k,           19,
                                           46,        CTL_ACTIVE, &kImgSpare[(size_t)k], onSpareTab};
        t[(size_t)(IW_EDGE_SPARE + k)] = t[(size_t)(IW_PANEL_SPARE + k)];
    }
    t[IW_FIGURE] = {CTL_ANIM, -81, 163, 0, 0, CTL_ACTIVE, &kFigure, nullptr};
    t[IW_EQUIP] = {CTL_IMAGE, -197, 17, 293, 222, CTL_ACTIVE, &kImgPanel, onEquipGrid};
    t[IW_SECOND_PANEL] = {CTL_IMAGE, -268, 17, 293, 222, 0, &kImgSecondPanel, nullptr};
    t[IW_STRIP] = {CTL_IMAGE, -197, 17, 293, 222, CTL_ACTIVE, &kImgPanel, handleTitleBar};
    t[IW_SIDE] = {CTL_AREA, 282, 7, 18, 78, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

}   // namespace

void requestItemMove(int ownerWindow, int ownerControl, int from, int to)
{
    if (from < 0 || to < 0 || from == to || locked(from) || locked(to))
        return;
    if (getItemSlotClass(from) == ITEM_CLASS_NONE || getItemSlotClass(to) == ITEM_CLASS_NONE) {
        logOnce("requestItemMove: no slot %d or %d", from, to);
        return;
    }
    // By default the amount is asked for unless Control is held; itemMoveMode turns this round, so
    // that holding Control asks.
    bool ask = !(keyState[plat::VKEY_CONTROL] & KEY_HOLD);
    if (itemMoveMode)
        ask = !ask;
    int count = slotCount(from);
    // Stored before the popup opens, because its answer calls sendItemMove with nothing but the
    // count.
    itemWindow.itemMoveFrom = from;
    itemWindow.itemMoveTo = to;
    // An amount makes sense only for a stack going to an empty slot, with no equipment slot at
    // either end. Other moves are sent at once with -1 in place of a count.
    if (from >= EQUIP_SLOT_COUNT && to >= EQUIP_SLOT_COUNT && count > 0 && !slotUsed(to) && ask) {
        openCountPopup(ownerWindow, ownerControl, STACK_GRAPHIC, count, count, 0, sendItemMove, 1, AMOUNT_OPEN_BAR);
        return;
    }
    sendItemMove(-1);
    playSe(WSND_MOVE, WSND_X);
}

void sendItemMove(int count)
{
    int from = itemWindow.itemMoveFrom, to = itemWindow.itemMoveTo;
    // Moves among the player's own slots have a message of their own. Once storage is involved the
    // move becomes a text for the open server window: 5 pieces from slot 10 to slot 103 read
    // "I|10|103|5".
    if (from < STORAGE_SLOT_BASE && to < STORAGE_SLOT_BASE) {
        sendMI(netSocket, from, to, count);
        return;
    }
    if (from < EQUIP_SLOT_COUNT)
        return;
    const WINDOW_SAVE* s = serverItemWindow();
    // The storage window may have been closed while the amount popup was open; the move is then
    // dropped.
    if (!s)
        return;
    char text[MOVE_TEXT_SIZE], escaped[MOVE_TEXT_SIZE * 2];
    std::snprintf(text, sizeof text, "I|%d|%d|%d", from, to, count);
    makeEscapeString(text, escaped, sizeof escaped);
    sendWN(netSocket, playerGridX, playerGridY, s->work[SERVER_WORK_WINDOW_NO], s->work[SERVER_WORK_OBJECT], 0,
           escaped);
}

void startServerItemPick(const char* text)
{
    int slot = parseSlotNumber(text);
    if (!isOwnItemSlot(slot)) {
        logOnce("startServerItemPick: no item slot %d", slot);
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        return;
    }
    endItemPick();
    // The window must be open before the pick is set up: its update with input -1 restores the
    // normal handlers and clears itemPickMode and itemActionSlot, which would wipe out a pick
    // prepared earlier.
    WINDOW* w = windowSaveTbl[WINDOW_ITEMS].window;
    if (!w)
        w = openWindow(WINDOW_ITEMS);
    if (!w) {
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        return;
    }
    lockItemSlot(slot);
    itemSlots.itemActionSlot = slot;
    setGridHandlers(w, onBagGridPick, drawEquipGridPick);
    itemWindow.itemPickMode = ITEM_PICK_SERVER;
    cancelDrag();
    beginDrag(DRAG_ITEM_PICK, slot, nullptr);
    // Aims the drag at this window, which onBagGridPick requires before it treats a dragged-over
    // cell as a candidate.
    setDragTarget(WINDOW_ITEMS, IW_CLOSE);
}

void dropGold(int amount)
{
    // Checked when the amount is confirmed, since the player's state may have changed while the
    // popup was open.
    if (playerCanHandleItems())
        sendDG(netSocket, playerGridX, playerGridY, amount);
}

void endItemPick()
{
    // Makes repeated calls harmless. Without it, a call outside a pick would cancel an ordinary
    // drag and clear the itemActionSlot that useItem sets for a normal use.
    if (itemWindow.itemPickMode == ITEM_PICK_NONE)
        return;
    itemWindow.itemPickMode = ITEM_PICK_NONE;
    if (WINDOW* w = windowSaveTbl[WINDOW_ITEMS].window)
        setGridHandlers(w, onBagGrid, onEquipGrid);
    unlockItemSlot(itemSlots.itemActionSlot);
    itemSlots.itemActionSlot = -1;
    if (serverWindowState.serverWindowType == SERVER_WINDOW_ITEM_PICK)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    cancelDrag();
}

int updateItemWindow(int input)
{
    WINDOW* w = pCurWindow;
    // The opening pass: it brings the window into a known state. An equipment panel left open,
    // state 0, is placed fully open at once instead of sliding out again.
    if (input == -1) {
        work(IW_WORK_TIP_PAGE) = 0;
        work(IW_WORK_TIP_SLOT) = -1;
        work(IW_WORK_BAG_HOVER) = work(IW_WORK_EQUIP_HOVER) = -1;
        w->controls[IW_EQUIP].active = 0;
        w->controls[IW_SECOND_PANEL].active = 0;
        w->controls[IW_STRIP].active = 0;
        resetEquipPanel(w);
        itemWindow.itemPickMode = ITEM_PICK_NONE;
        setGridHandlers(w, onBagGrid, onEquipGrid);
        itemSlots.itemActionSlot = -1;
        if (equipPanelState > 0)
            equipPanelState = -1;
        equipPanelOffset = 0;
        if (equipPanelState == 0) {
            equipPanelOffset = EQUIP_PANEL_OPEN;
            w->controls[IW_EQUIP].active = CTL_ACTIVE;
            placeEquipPanel(w, EQUIP_PANEL_OPEN);
        }
        return 1;
    }
    int action = itemSlots.itemActionSlot;
    // The stamp may have been used up or moved away; without it the pick has nothing to act with.
    if (itemWindow.itemPickMode == ITEM_PICK_STAMP &&
        (!isOwnItemSlot(action) || itemTable[action].graphicNo != STAMP_GRAPHIC))
        endItemPick();
    if (itemWindow.itemPickMode == ITEM_PICK_SERVER && serverWindowState.serverWindowType != SERVER_WINDOW_ITEM_PICK)
        endItemPick();
    work(IW_WORK_TIP_SLOT) = -1;
    // Gold can change while the drop popup is open, so its limits follow the current amount.
    if (isAmountPopupOpenFor(WINDOW_ITEMS, IW_DROP_GOLD))
        setAmountLimits(playerStatus.gold, playerStatus.gold);
    std::snprintf(itemWindow.goldText, sizeof itemWindow.goldText, "%10d", playerStatus.gold);
    return 1;
}

int drawItemWindow(int)
{
    WINDOW* w = pCurWindow;
    // Slides the panel before the controls are drawn, so they appear at their new places in the
    // same pass.
    slideEquipPanel(w);
    if (itemWindow.itemPickMode != ITEM_PICK_NONE)
        drawPickTip();
    else if (work(IW_WORK_TIP_SLOT) >= 0)
        showItemTip(work(IW_WORK_TIP_SLOT), work(IW_WORK_TIP_PAGE));
    showFigure(w);
    drawWindowControls();
    return 1;
}

int closeItemWindow()
{
    closeAmountPopupOf(WINDOW_ITEMS);
    endItemPick();
    // endItemPick returns early when no pick is active, so a request that never became a pick is
    // cleared here.
    if (serverWindowState.serverWindowType == SERVER_WINDOW_ITEM_PICK)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    return 1;
}

int onBagGrid(int index, int flags) { return runGrid(kBag, index, flags); }

int onEquipGrid(int index, int flags) { return runGrid(kEquip, index, flags); }

int onBagGridPick(int index, int flags)
{
    WINDOW* w = pCurWindow;
    const CONTROL& c = w->controls[index];
    // Reads the mouse event itself rather than the control's flags, so a right click outside the
    // bag ends the pick too. The normal grid draws this pass and gets only MF_OVER, which keeps
    // the same click from turning a tip page.
    if (mouse.events & MOUSE_RIGHT_DOWN) {
        endItemPick();
        return onBagGrid(index, flags & MF_OVER);
    }
    // During a pick the pointer carries a drag, so the grid may be told of a drag over it instead
    // of a plain hover. Both count as being over the bag.
    bool aimed =
        (flags & MF_DRAG_OVER) && getDragSourceKind() == DRAG_ITEM_PICK && getDragTargetWindow() == WINDOW_ITEMS;
    bool over = (flags & MF_OVER) || aimed;
    int hover = over ? hoverCell(kBag, w, c, pickFits) : -1;
    bool pressed = over && (mouse.events & MOUSE_LEFT_DOWN);
    if (pressed)
        raiseWindow();

    int action = itemSlots.itemActionSlot;
    if (hover >= 0) {
        CELL_RECT r = cellRect(kBag, w, c, hover);
        addDispBox(r.left, r.top, r.left + CELL, r.top + CELL, ITEM_PRIO, hoverBlinkColor, 0);
    }
    startCountChain();
    for (int i = 0; i < BAG_CELLS; i++) {
        int s = kBag.slot(i);
        if (!itemTable[s].used)
            continue;
        CELL_RECT r = cellRect(kBag, w, c, i);
        // A locked item already gets its own box and half transparency from drawCellItem, so it is
        // left without the mark.
        if (!pickFits(s) && !locked(s))
            addDispSprite(r.centreX(), r.centreY(), ITEM_PRIO, MARK_UNFIT, 0, nullptr);
        drawCellItem(r, s, true);
    }
    if (isOwnItemSlot(action)) {
        DRAW_ATTR a = colorWordAttr(COLOR_NORMAL);
        addDispSprite(mouse.x, mouse.y, TIP_PRIO, itemTable[action].graphicNo, 0, &a);
    }
    // Answered after the drawing, because a server pick ends here: that swaps the handlers and
    // unlocks the slot the cells above were drawn with.
    if (pressed && hover >= 0)
        answerPick(kBag.slot(hover));
    return pressed ? 1 : 0;
}

int drawEquipGridPick(int index, int flags)
{
    if (flags & MF_LEFT_DOWN)
        raiseWindow();
    drawEquipPick(pCurWindow, pCurWindow->controls[index]);
    return 0;
}

int onEquipTab(int index, int flags)
{
    WINDOW* w = pCurWindow;
    showCurButton(index, flags, TAB_GRAPHIC, TAB_OVER, TAB_HELD, index == IW_PANEL_TAB ? kHelpTabClose : kHelpTabOpen);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    raiseWindow();
    playSe(WSND_MOVE, WSND_X);
    CONTROL* c = w->controls;
    c[IW_SECOND_PANEL].active = 0;
    c[IW_STRIP].active = 0;
    // Both tabs use this handler, so one press toggles the panel. The state is first set to
    // closed; opening then sets state 0 and the first step, and slideEquipPanel does the rest from
    // offset 0.
    c[IW_EQUIP].active = c[IW_EQUIP].active == CTL_ACTIVE ? 0 : CTL_ACTIVE;
    equipPanelState = -1;
    equipPanelOffset = 0;
    resetEquipPanel(w);
    c[IW_EQUIP].handler = handleControlDefault;
    if (c[IW_EQUIP].active == CTL_ACTIVE) {
        equipPanelState = 0;
        equipPanelStep = EQUIP_PANEL_FIRST_STEP;
    }
    return 0;
}

int onSpareTab(int index, int flags)
{
    setCurGraphic(index, SPARE_TAB_GRAPHIC);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    playSe(WSND_REFUSE, WSND_X);
    return 1;
}

int onDropGold(int index, int flags)
{
    // The popup is recognised by its window and control, the same pair passed to openCountPopup
    // below and tested in updateItemWindow; the three must agree.
    bool open = isAmountPopupOpenFor(WINDOW_ITEMS, IW_DROP_GOLD);
    int g = (flags & MF_OVER) ? DROP_GOLD_OVER : DROP_GOLD_GRAPHIC;
    if (flags & MF_OVER)
        setHintText(kHelpDropGold);
    setCurGraphic(index, open ? DROP_GOLD_OPEN : g);
    if (flags & MF_LEFT_DOWN) {
        if (open)
            playSe(WSND_REFUSE, WSND_X);
        else
            openCountPopup(WINDOW_ITEMS, IW_DROP_GOLD, MONEY_GRAPHIC, playerStatus.gold, playerStatus.gold, 0, dropGold,
                           1, AMOUNT_OPEN_BAR);
    }
    return (flags & MF_OVER) ? 1 : 0;
}

void installItemWindow()
{
    itemWindow = {};
    installWindowDesc(WINDOW_ITEMS, kControls.data(), IW_COUNT, updateItemWindow, drawItemWindow, closeItemWindow);
    // Of the opener's arguments only the text is used; it carries the number of the slot the pick
    // is for.
    setServerWindowOpener(SERVER_WINDOW_ITEM_PICK, [](int, int, int, const char* text) { startServerItemPick(text); });
}
