/*
 * Runs the battle's item window: a bag grid, and an equipment panel that slides out beside it.
 * Double clicks and drops end in sendEquip or useItem, which close the window and either send the
 * command and set commandSent or leave it waiting for a target. The two grid handlers also do the
 * hovering and draw their own items. They pass the hovered slot to drawBattleItemWindow through
 * the window's work values, and initBattleItemWindow clears it again. The panel's slide state lies
 * outside the window's struct and is kept when the window closes.
 */
#include "battle/itemwin.h"

#include <array>
#include <cstdio>

#include "battle/command.h"
#include "battle/hooks.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "core/action.h"
#include "core/chardata.h"
#include "core/draw_attr.h"
#include "core/gamedata.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

BATTLE_ITEM_WINDOW battleItemWindow;

// notice looks a text up by its BIN_ value, so the order is fixed.
const std::array<const char*, BIN_COUNT> battleItemNotices{
    "\xBE\xC6\xC0\xCC\xC5\xDB\xB6\xF5\xC0\xC7 \xBA\xF3 \xB0\xF7\xC0\xCC "
    "\xC3\xE6\xBA\xD0\xC7\xCF\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9! ",   // 아이템란의 빈 곳이 충분하지 않습니다!
    "\xB0\xA8\xC1\xA4\xC7\xCF\xB0\xED \xC0\xD6\xC1\xF6 \xBE\xCA\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA "
    "\xC0\xE5\xBA\xF1 \xC7\xD2 \xBC\xF6 \xBE\xF8\xB4\xD9! ",   // 감정하고 있지 않는 아이템은 장비 할 수 없다!
    "\xB0\xA8\xC1\xA4\xC7\xCF\xB0\xED \xC0\xD6\xC1\xF6 \xBE\xCA\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA "
    "\xBB\xE7\xBF\xEB\xC7\xD2 \xBC\xF6 \xBE\xF8\xB4\xD9! ",   // 감정하고 있지 않는 아이템은 사용할 수 없다!
    "\xB9\xAB\xB1\xE2\xB8\xA6 \xC0\xE5\xBA\xF1 \xC7\xCF\xB0\xED \xC0\xD6\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9! ",   // 무기를 장비 하고 있지 않습니다!
};

namespace {

constexpr int SE_DRAG = 51;
constexpr int SE_REFUSE = 55;
constexpr int SE_DONE = 57;
constexpr int SE_ITEM = 77;
constexpr int SE_X = 320;

constexpr int ITEM_PRIO = 223;
constexpr int TEXT_LAYER = 3;
constexpr int COUNT_FONT = 1;
constexpr int COUNT_COLOR = 11;
constexpr int LOCK_BOX_COLOR = 249;
constexpr int CHAT_COLOR = 4;
constexpr int CHAT_SIZE = 3;
constexpr int CANNOT_USE_MARK = 22738;

constexpr int CELL_SIZE = 48;
// Cells are 48 wide at steps of 50, which leaves 2 pixels between them that hit no cell.
constexpr int CELL_STEP = 50;
constexpr int BAG_LEFT = 15, BAG_TOP = 48;
constexpr int CELL_CENTRE_X = 24, CELL_CENTRE_Y = 25;
constexpr int CELL_HALF = 24;

// The offset runs from 0 (closed) to -213 (open); the panel's x is 16 more, so -197 when open.
constexpr int PANEL_OPEN_OFFSET = -213;
constexpr int PANEL_SLIDE_STEP = 21;
constexpr int PANEL_X_FROM_OFFSET = 16;
constexpr int TAB_CLOSED_X = 2;
constexpr int FIGURE_FROM_PANEL = 116;
constexpr int FIGURE_DIR = 5;
constexpr int BASE_PALETTE_FIRST = 110350, BASE_PALETTE_LAST = 110373;

constexpr int TAB_GRAPHIC = 244294, TAB_OVER = 244296, TAB_HELD = 244295;

// The item record's fields as this window reads them.
constexpr int LAST_EQUIP_CLASS = 7;
// Classes 0 to 7 are equipment and 23 upwards are for use; hintFor calls the classes between them
// not equipable.
constexpr int FIRST_USE_CLASS = 23;
constexpr int NO_BAG_SLOT_TYPE = 7;
constexpr int DRAG_ITEM = 2;

// Centres of the equipment slots 0-7 from the panel's origin.
struct POINT {
    int x, y;
};
constexpr std::array<POINT, EQUIP_SLOT_COUNT> kEquipCentres{
    {{115, 30}, {51, 130}, {51, 80}, {180, 80}, {180, 130}, {51, 30}, {180, 30}, {180, 180}}};

constexpr char kHintTabClose[] =
    "\xC0\xE5\xBA\xF1 \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 \xB4\xDD\xBD\xC0\xB4\xCF\xB4\xD9.";   // 장비 윈도우를 닫습니다.
constexpr char kHintTabOpen[] =
    "\xC0\xE5\xBA\xF1 \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 \xBF\xB1\xB4\xCF\xB4\xD9. ";   // 장비 윈도우를 엽니다.
constexpr char kHintUsable[] = "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA \xBB\xE7\xBF\xEB "
                               "\xB0\xA1\xB4\xC9\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 아이템은 사용 가능합니다.
constexpr char kHintNotUsable[] = "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA \xBB\xE7\xBF\xEB\xC7\xD2 \xBC\xF6\xB0\xA1 "
                                  "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 이 아이템은 사용할 수가 없습니다.
constexpr char kHintEquipable[] = "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA \xC0\xE5\xBA\xF1 "
                                  "\xB0\xA1\xB4\xC9\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 아이템은 장비 가능합니다.
constexpr char kHintNotEquipable[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA \xC0\xE5\xBA\xF1 \xC7\xD2 \xBC\xF6\xB0\xA1 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 이 아이템은 장비 할 수가 없습니다.
BATTLE_ITEM_WINDOW& win = battleItemWindow;

int& work(int n) { return windowSaveTbl[WINDOW_BATTLE_ITEMS].work[n]; }

bool isOwnSlot(int slot) { return slot >= 0 && slot < ITEM_SLOT_COUNT; }

// Equipment slots come first and the bag follows, so bag cell 0 is slot EQUIP_SLOT_COUNT.
bool isBagSlot(int slot) { return slot >= EQUIP_SLOT_COUNT && slot < ITEM_SLOT_COUNT; }

bool isEquipment(const ITEM_DATA& it)
{
    int c = itemEquipClass(it);
    return c >= 0 && c <= LAST_EQUIP_CLASS;
}

bool isHandSlot(int slot) { return slot == BATTLE_HAND_SLOT_1 || slot == BATTLE_HAND_SLOT_2; }

void notice(int n) { addChatLine(battleItemNotices[(size_t)n], CHAT_COLOR, CHAT_SIZE); }

void sound(int n) { playSe(n, SE_X); }

void closeSelf()
{
    if (WINDOW* w = findOpenWindow(WINDOW_BATTLE_ITEMS))
        w->flags |= WF_CLOSE;
}

// The "Q" command: close, the equip choice cleared, sent, given.
void sendEquip(int slot, int se)
{
    closeSelf();
    commandState.chosenCommand[BTN_EQUIP] = 0;
    char text[32];
    // The slot goes out as upper-case hex: slot 10 gives Q|A|.
    std::snprintf(text, sizeof text, "Q|%X|", (unsigned)slot);
    sendBattleCommand(text);
    commandState.commandSent = 1;
    sound(se);
}

// A bag item of an equipment class goes on. A two-handed one needs a free
// bag slot while both hands hold something.
void equipFromBag(int slot)
{
    const ITEM_DATA& it = itemTable[slot];
    // With a hand empty or a one-handed item, room is not checked. Room is tested before
    // identification, so an unidentified two-handed item can be turned down for lack of room
    // first.
    if (itemTable[BATTLE_HAND_SLOT_1].used && itemTable[BATTLE_HAND_SLOT_2].used && countFreeItemSlots() == 0 &&
        isItemTwoHanded(it))
        notice(BIN_NO_ROOM);
    else if (isItemIdentified(it))
        sendEquip(slot, SE_ITEM);
    else
        notice(BIN_EQUIP_UNIDENTIFIED);
}

// Each hand holding something other than a type-7 item needs a free bag
// slot to go back to.
void takeOffWeapon()
{
    int needed = 0;
    for (int s : {BATTLE_HAND_SLOT_1, BATTLE_HAND_SLOT_2})
        if (itemTable[s].used && itemTypeNumber(itemTable[s]) != NO_BAG_SLOT_TYPE)
            needed++;
    // Two hand items that go back to the bag need 2 free slots. With nothing to take off, needed
    // is 0, which passes this test and gets its own notice below.
    if (countFreeItemSlots() < needed) {
        notice(BIN_NO_ROOM);
        sound(SE_REFUSE);
    } else if (needed == 0) {
        notice(BIN_NO_WEAPON);
        sound(SE_REFUSE);
    } else {
        sendEquip(BATTLE_UNEQUIP, SE_DONE);
    }
}

// A usable, identified item: with a target to pick the command driver sends
// it later, else it goes out at once on the player's own position.
void useItem(int slot)
{
    closeSelf();
    // Stored before the target choice, because once this function returns it is the record of
    // which item was chosen.
    commandState.chosenItemSlot = slot;
    if (setTargetChoice(ownBattlePosition, itemTargetFlags(itemTable[slot]))) {
        sound(SE_ITEM);
        // commandSent is left alone on this path, as no command has gone out yet.
        commandState.itemReopenPending = 1;
        return;
    }
    char text[32];
    // Both numbers are hex: slot 10 on position 3 gives I|A|3.
    std::snprintf(text, sizeof text, "I|%X|%X", (unsigned)slot, (unsigned)ownBattlePosition);
    sendBattleCommand(text);
    resetTargetSelection();
    commandState.commandSent = 1;
    sound(SE_DONE);
    sound(SE_ITEM);
}

void doubleClickItem(int slot)
{
    // Equipment is tested first, so an item that is both equipment and usable is put on. An empty
    // slot gets the refusing sound.
    const ITEM_DATA& it = itemTable[slot];
    if (it.used && isEquipment(it))
        equipFromBag(slot);
    else if (!it.used || !isItemUsable(it))
        sound(SE_REFUSE);
    else if (isItemIdentified(it))
        useItem(slot);
    else
        notice(BIN_USE_UNIDENTIFIED);
}

void hintFor(const ITEM_DATA& it)
{
    int c = itemEquipClass(it);
    bool known = isItemIdentified(it);
    if (c >= FIRST_USE_CLASS)
        setHintText(isItemUsable(it) && known ? kHintUsable : kHintNotUsable);
    else if (c >= 0 && c <= LAST_EQUIP_CLASS)
        setHintText(known ? kHintEquipable : kHintNotEquipable);
    else
        setHintText(kHintNotEquipable);
}

// The hovered cell's item gets its hint, a highlight and the tooltip; a new
// cell starts the tooltip at its first page.
void hoverItem(int slot, int left, int top, int& lastHover)
{
    // Each grid keeps its own last slot. With a shared one, the grid the mouse is not over would
    // pass -1 and set the page back to 0 on each call.
    if (slot != lastHover)
        work(BI_WORK_TIP_PAGE) = 0;
    lastHover = slot;
    if (!isOwnSlot(slot) || !itemTable[slot].used)
        return;
    hintFor(itemTable[slot]);
    addDispBox(left, top, left + CELL_SIZE, top + CELL_SIZE, ITEM_PRIO, hoverBlinkColor, 0);
    // Set only while an item is hovered; initBattleItemWindow clears it, so the tooltip lasts as
    // long as the hover is renewed.
    work(BI_WORK_TIP_SLOT) = slot;
}

void nextTipPage(int slot)
{
    int pages = itemTable[slot].pageCount;
    int page = work(BI_WORK_TIP_PAGE) + 1;
    // With 3 pages the steps are 0, 1, 2, 0; with a pageCount of 0 or 1 the page stays 0.
    work(BI_WORK_TIP_PAGE) = pages > 0 && page < pages ? page : 0;
}

void beginDrag(int slot)
{
    // The 0 forbids dropping the item on the ground. Without the hook no drag begins.
    if (battleHooks.beginItemDrag && battleHooks.beginItemDrag(slot, 0))
        sound(SE_DRAG);
}

bool doubleClickAllowed()
{
    // The first press of a double click may already have begun a drag, so a drag over this window
    // is accepted and one over another window is not.
    int target = getDragTargetWindow();
    return target == WINDOW_BATTLE_ITEMS || target == 0;
}

void drawItem(const ITEM_DATA& it, int slot, int cx, int cy)
{
    DRAW_ATTR a = defaultDrawAttr();
    // A locked slot is drawn with color[3] at 128 and a box. bagCellAt and equipSlotAt pass it
    // over, so it gets no hover or clicks.
    if (itemSlotLock[slot]) {
        a.color[3] = 128;
        addDispBox(cx - CELL_HALF, cy - CELL_HALF, cx + CELL_HALF, cy + CELL_HALF, ITEM_PRIO, LOCK_BOX_COLOR, 0);
    }
    addDispSprite(cx, cy, ITEM_PRIO, it.graphicNo, 0, &a);
}

void drawBag(int x0, int y0)
{
    // The counts' texts start a chain before the icons, so that they lie on them.
    clearTextLayer(TEXT_LAYER);
    addTextFont(0, 0, TEXT_LAYER, COUNT_FONT, COUNT_COLOR, "", 0);
    for (int i = 0; i < BATTLE_BAG_CELLS; i++) {
        int slot = EQUIP_SLOT_COUNT + i;
        const ITEM_DATA& it = itemTable[slot];
        if (!it.used)
            continue;
        // The centre of the cell: column 2 in row 1 lies at x0 + 139 and y0 + 123.
        int cx = x0 + (i % BATTLE_BAG_COLUMNS) * CELL_STEP + BAG_LEFT + CELL_CENTRE_X;
        int cy = y0 + (i / BATTLE_BAG_COLUMNS) * CELL_STEP + BAG_TOP + CELL_CENTRE_Y;
        // Marks items that are neither usable nor equipment, or not identified. The mark is added
        // before the icon at the same priority.
        if (!(isItemUsable(it) || isEquipment(it)) || !isItemIdentified(it))
            addDispSprite(cx, cy, ITEM_PRIO, CANNOT_USE_MARK, 0, nullptr);
        drawItem(it, slot, cx, cy);
        if (it.count > 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%3d", it.count);
            addTextFont(cx - 3, cy + 7, TEXT_LAYER, COUNT_FONT, COUNT_COLOR, text, 0);
        }
    }
}

// The first unlocked bag cell under the mouse, -1 none.
int bagCellAt(int x0, int y0, int* left, int* top)
{
    for (int i = 0; i < BATTLE_BAG_CELLS; i++) {
        int l = x0 + (i % BATTLE_BAG_COLUMNS) * CELL_STEP + BAG_LEFT;
        int t = y0 + (i / BATTLE_BAG_COLUMNS) * CELL_STEP + BAG_TOP;
        if (itemSlotLock[EQUIP_SLOT_COUNT + i] || !isMouseInRect(l, t, l + CELL_SIZE, t + CELL_SIZE, -1))
            continue;
        *left = l;
        *top = t;
        return i;
    }
    return -1;
}

// The first unlocked equipment slot under the mouse, -1 none.
int equipSlotAt(int x0, int y0, int* left, int* top)
{
    for (int s = 0; s < EQUIP_SLOT_COUNT; s++) {
        int l = x0 + kEquipCentres[s].x - CELL_HALF;
        int t = y0 + kEquipCentres[s].y - CELL_HALF;
        if (itemSlotLock[s] || !isMouseInRect(l, t, l + CELL_SIZE, t + CELL_SIZE, -1))
            continue;
        *left = l;
        *top = t;
        return s;
    }
    return -1;
}

// Puts the tab, the figure and the panel's handler in the closed state. The panel's active flag,
// state and offset are left to the callers.
void resetTab()
{
    if (CONTROL* tab = curControlAt(BI_TAB))
        tab->x = TAB_CLOSED_X;
    setCurActive(BI_FIGURE, false);
    if (CONTROL* panel = curControlAt(BI_PANEL))
        panel->handler = handleControlDefault;
    win.panelFullyOpen = 0;
}

// The panel at slide offset a, the tab with it; fully open the figure shows
// and the equipment grid takes input.
void placeBattleEquipPanel(int a)
{
    CONTROL* panel = curControlAt(BI_PANEL);
    if (!panel)
        return;
    panel->x = a + PANEL_X_FROM_OFFSET;
    // The grid handler is taken off first and put back only at the full offset, so a panel still
    // sliding takes no clicks on its items.
    panel->handler = handleControlDefault;
    if (CONTROL* tab = curControlAt(BI_TAB))
        tab->x = panel->x;
    setCurActive(BI_FIGURE, false);
    win.panelFullyOpen = 0;
    if (a > PANEL_OPEN_OFFSET)
        return;
    if (CONTROL* figure = curControlAt(BI_FIGURE)) {
        figure->active = CTL_ACTIVE;
        figure->x = panel->x + FIGURE_FROM_PANEL;
    }
    panel->handler = useBattleEquipSlot;
    win.panelFullyOpen = 1;
}

void slidePanel()
{
    if (equipPanelState < 0 || equipPanelOffset <= PANEL_OPEN_OFFSET)
        return;
    // The step shrinks by one each call, so the panel slows down: from 21 it reaches -210 in 15
    // calls, and the 16th is cut to -213.
    equipPanelOffset -= equipPanelStep--;
    if (equipPanelOffset < PANEL_OPEN_OFFSET)
        equipPanelOffset = PANEL_OPEN_OFFSET;
    placeBattleEquipPanel(equipPanelOffset);
}

// The player's combatant in direction 5; in the base palette for the
// figures that need it while the panel is open.
void showFigure()
{
    CONTROL* c = curControlAt(BI_FIGURE);
    ACTION* me = ownCombatantTask();
    if (!c || c->type != CTL_ANIM || !c->data)
        return;
    ACTION* t = static_cast<CTL_ANIM_DATA*>(c->data)->task;
    if (!t)
        return;
    // Copied on each call, so the figure takes up a change in the combatant's graphic; without an
    // own combatant it keeps the last one.
    if (me)
        t->animNo = me->animNo;
    t->dir = FIGURE_DIR;
    bool base = equipPanelState >= 0 && t->animNo >= BASE_PALETTE_FIRST && t->animNo <= BASE_PALETTE_LAST;
    t->attrFlagMask = base ? DRAW_BASE_PALETTE : 0;
    t->attrFlagBits = base ? DRAW_BASE_PALETTE : 0;
}

// A dragged object let go on a grid: only an item drag is read; the carry
// ends taken.
bool itemDropped(int flags)
{
    if (!(flags & MF_PICKUP_INSIDE))
        return false;
    return getDragSourceKind() == DRAG_ITEM;
}

}   // namespace

int initBattleItemWindow(int input)
{
    // An input of -1 sets the window up afresh; other calls only clear the tooltip slot and renew
    // the money text.
    if (input == -1) {
        work(BI_WORK_TIP_PAGE) = 0;
        win.lastBagHoverSlot = -1;
        win.lastEquipHoverSlot = -1;
        resetTab();
        // A panel left open comes back fully open without a slide. This must follow resetTab,
        // which would otherwise move the tab back and take off the grid handler.
        if (equipPanelState == 0) {
            equipPanelOffset = PANEL_OPEN_OFFSET;
            setCurActive(BI_PANEL, true);
            placeBattleEquipPanel(PANEL_OPEN_OFFSET);
        } else {
            equipPanelState = -1;
            equipPanelOffset = 0;
            setCurActive(BI_PANEL, false);
        }
    }
    work(BI_WORK_TIP_SLOT) = -1;
    std::snprintf(win.moneyText, sizeof win.moneyText, "%10d", playerStatus.gold);
    return 1;
}

int drawBattleItemWindow(int)
{
    slidePanel();
    int tip = work(BI_WORK_TIP_SLOT);
    if (!isOwnSlot(tip)) {
        // Over an item a right click turns the tooltip's page, so only elsewhere does it close the
        // window or, during an item drag over it, cancel the drag.
        if (mouse.events & MOUSE_RIGHT_DOWN) {
            if (!isDragOn())
                closeSelf();
            else if (getDragSourceKind() == DRAG_ITEM && getDragTargetWindow() == WINDOW_BATTLE_ITEMS)
                cancelDrag();
        }
    } else if (battleHooks.showItemTip) {
        battleHooks.showItemTip(tip, work(BI_WORK_TIP_PAGE));
    }
    // The figure's task must have its graphic and palette before the controls are drawn.
    showFigure();
    drawWindowControls();
    return 1;
}

int closeBattleItemWindow()
{
    if (getDragSourceKind() == DRAG_ITEM && getDragTargetWindow() == WINDOW_BATTLE_ITEMS)
        cancelDrag();
    return 1;
}

// Handles the bag: first a drop, then hover and clicks, and last the drawing. Since the bag's
// items are drawn here, the handler must be called even when there is no input. It returns 1 when
// it used the input.
int useBattleItem(int index, int flags)
{
    WINDOW* w = pCurWindow;
    const CONTROL* c = curControlAt(index);
    if (!w || !c)
        return 0;
    int x0 = w->x + c->x, y0 = w->y + c->y;
    int taken = 0;
    if (itemDropped(flags)) {
        // Only an item from a hand slot has an effect here; a bag item let go on the bag just ends
        // the carry.
        if (isHandSlot(getDragSourceIndex()))
            takeOffWeapon();
        finishCarry();
        taken = 1;
    } else if (flags & MF_PICKUP_INSIDE) {
        taken = 1;
    }
    int left = 0, top = 0;
    int cell = (flags & (MF_OVER | MF_DRAG_OVER)) ? bagCellAt(x0, y0, &left, &top) : -1;
    int slot = cell >= 0 ? EQUIP_SLOT_COUNT + cell : -1;
    // Called with -1 too, so leaving a cell is noted and coming back starts at page 0.
    hoverItem(slot, left, top, win.lastBagHoverSlot);
    if (!taken && slot >= 0) {
        const ITEM_DATA& it = itemTable[slot];
        // Tested before the single press; the drag that the first press may have begun is
        // cancelled afterwards.
        if ((flags & MF_LEFT_DOUBLE) && doubleClickAllowed()) {
            doubleClickItem(slot);
            cancelDrag();
            taken = 1;
        } else if ((flags & MF_LEFT_DOWN) && it.used && (isItemUsable(it) || isEquipment(it))) {
            beginDrag(slot);
            taken = 1;
        } else if ((flags & MF_RIGHT_DOWN) && it.used) {
            nextTipPage(slot);
            taken = 1;
        }
    }
    drawBag(x0, y0);
    return taken;
}

// The equipment side of useBattleItem, at work only while the panel is fully open. Equipment
// dropped from the bag is put on, and a double click on a hand slot takes the weapon off. Other
// slots show hints and tooltips but cannot be emptied here.
int useBattleEquipSlot(int index, int flags)
{
    WINDOW* w = pCurWindow;
    const CONTROL* c = curControlAt(index);
    if (!w || !c || !win.panelFullyOpen)
        return 0;
    int x0 = w->x + c->x, y0 = w->y + c->y;
    int taken = 0;
    if (itemDropped(flags)) {
        int from = getDragSourceIndex();
        if (isBagSlot(from) && itemTable[from].used && isEquipment(itemTable[from]))
            equipFromBag(from);
        finishCarry();
        taken = 1;
    } else if (flags & MF_PICKUP_INSIDE) {
        taken = 1;
    }
    int left = 0, top = 0;
    int slot = (flags & (MF_OVER | MF_DRAG_OVER)) ? equipSlotAt(x0, y0, &left, &top) : -1;
    hoverItem(slot, left, top, win.lastEquipHoverSlot);
    if (!taken && slot >= 0 && itemTable[slot].used) {
        const ITEM_DATA& it = itemTable[slot];
        if ((flags & MF_LEFT_DOUBLE) && doubleClickAllowed()) {
            if (isHandSlot(slot))
                takeOffWeapon();
            cancelDrag();
            taken = 1;
        } else if ((flags & MF_LEFT_DOWN) && isHandSlot(slot) && itemTypeNumber(it) != NO_BAG_SLOT_TYPE) {
            beginDrag(slot);
            taken = 1;
        } else if (flags & MF_RIGHT_DOWN) {
            nextTipPage(slot);
            taken = 1;
        }
    }
    for (int s = 0; s < EQUIP_SLOT_COUNT; s++)
        if (itemTable[s].used)
            drawItem(itemTable[s], s, x0 + kEquipCentres[s].x, y0 + kEquipCentres[s].y);
    return taken;
}

int onBattleEquipTab(int index, int flags)
{
    bool open = isCurActive(BI_PANEL);
    showCurButton(index, flags, TAB_GRAPHIC, TAB_OVER, TAB_HELD, open ? kHintTabClose : kHintTabOpen);
    if (!(flags & MF_LEFT_DOWN) || !pCurWindow)
        return 0;
    pCurWindow->flags |= WF_RAISE;
    sound(SE_DRAG);
    // Closing is immediate, while opening slides: the offset starts at 0 with step 21, and
    // slidePanel moves it on each draw.
    setCurActive(BI_PANEL, !open);
    equipPanelState = -1;
    equipPanelOffset = 0;
    resetTab();
    if (!open) {
        equipPanelState = 0;
        equipPanelStep = PANEL_SLIDE_STEP;
    }
    return 0;
}

namespace {

constexpr CTL_IMAGE_DATA image(int g) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, -1}; }

constexpr CTL_IMAGE_DATA kCloseImage = image(CLOSE_BUTTON_GRAPHIC);
constexpr CTL_IMAGE_DATA kBagImage = image(244290);
constexpr CTL_IMAGE_DATA kTabImage = image(TAB_GRAPHIC);
constexpr CTL_IMAGE_DATA kPanelImage = image(244307);
// Points into battleItemWindow, whose text initBattleItemWindow rewrites in place; the struct must
// therefore keep its address.
constexpr CTL_DIGITS_DATA kMoneyDigits{battleItemWindow.moneyText, 10, 3, NUMTEXT_RIGHT};
constexpr CTL_ANIM_DESC kFigure{100000, 0};

// The rows follow the BI_ indexes given to curControlAt. Figure and panel start inactive at their
// open positions, -81 and -197; the panel gets its handler from resetTab or placeBattleEquipPanel.
constexpr std::array<CONTROL_DESC, BI_COUNT> kControls{{
    {CTL_IMAGE, 258, 8, 11, 11, CTL_ACTIVE, &kCloseImage, handleCloseButton},
    {CTL_DIGITS, 249, 31, 0, 0, CTL_ACTIVE, &kMoneyDigits, nullptr},
    {CTL_IMAGE, 8, 0, 276, 253, CTL_ACTIVE, &kBagImage, useBattleItem},
    {CTL_ANIM, -81, 163, 0, 0, 0, &kFigure, nullptr},
    {CTL_IMAGE, 2, 17, 19, 46, CTL_ACTIVE, &kTabImage, onBattleEquipTab},
    {CTL_IMAGE, -197, 17, 212, 210, 0, &kPanelImage, nullptr},
    {CTL_AREA, 320, 7, 18, 78, CTL_ACTIVE, nullptr, handleTitleBar},
}};

}   // namespace

void installBattleItemWindow()
{
    battleItemWindow = {};
    installWindowDesc(WINDOW_BATTLE_ITEMS, kControls.data(), BI_COUNT, initBattleItemWindow, drawBattleItemWindow,
                      closeBattleItemWindow);
}
