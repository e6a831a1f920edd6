/*
 * Draws the item tooltips, runs the drags of items and pet rows, and keeps references to item
 * slots right when two slots change places. The show functions give placeTip a key that decides
 * whether the box moves, choose a name and its colour, and hand one page of lines to drawItemTip.
 * A drag start leaves its mode in itemSlots for the callback, which then checks the slot, reads
 * the mouse and draws the picture every frame. Drops and pet moves are only sent to the server; no
 * record is changed here. installItemSlots resets itemSlots, so it has to run before any of this
 * state is used.
 */
#include "windows/character/itemslots.h"

#include <cstdio>
#include <cstring>

#include "battle/hooks.h"
#include "core/chardata.h"
#include "core/draw_attr.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "core/storage.h"
#include "core/tokens.h"
#include "core/tradedata.h"
#include "field/flight.h"
#include "field/player.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/textutil.h"
#include "ui/window.h"
#include "ui/winsys.h"
#include "windows/character/petpanel.h"
#include "windows/character/produce.h"
#include "windows/character/skilluse.h"

ITEM_SLOTS itemSlots;
std::array<SHOP_ROW, SHOP_ROW_COUNT> shopRows;
SERVICE_ITEM serviceItem;
PetListRowDrawer drawPetListRowHook = nullptr;

namespace {

constexpr int SCREEN_MID_X = 320;
constexpr int SCREEN_MID_Y = 240;
constexpr int TIP_RIGHT = 60, TIP_LEFT = 257;
constexpr int TIP_BELOW = 60, TIP_ABOVE = 174;
constexpr int TIP_FRAME_GRAPHIC = 244317;
constexpr int TIP_LAYER = 5;
constexpr int TIP_FONT = 12;
constexpr int TIP_TEXT_X = 10;
constexpr int TIP_NAME_Y = 10;
constexpr int TIP_LINE_Y = 22;
constexpr int TIP_LINE_STEP = 13;
constexpr int TIP_HINT_Y = 127;
constexpr int NAME_COLOR_PLAIN = 0;
constexpr int NAME_COLOR_HAN = 1;
constexpr int NAME_COLOR_KOK = 5;
// Whole pages only: the division drops lines that would not fill a page, so page * TIP_LINES with
// a page below this count has a full 8 lines behind it.
constexpr int TIP_PAGES = ITEM_TEXT_LINES / TIP_LINES;
constexpr int TIP_WARN_COLOR = 4;
// A shop row's name with its shown count.
constexpr int SHOP_TIP_NAME_SIZE = 100;
const char kTipCannotEquip[] = "\xCF\xD6\xD4\xDA\xCE\xDE\xB7\xA8\xD7\xB0\xB1\xB8";   // 现在无法装备 (GBK)

// A page out of range falls back to the first one, which keeps the line index inside the record
// whatever page the caller counted up to.
int tipPage(int page) { return page >= 0 && page < TIP_PAGES ? page : 0; }

constexpr int PET_DRAG_MARK = 243141;
constexpr uint32_t COLOR_HALF_ALPHA = 0x80FFFFFF;
// The highest value an int8_t lock counter can hold; one more would not fit.
constexpr int LOCK_MAX = 127;
constexpr int PET_MOVE_TEXT_SIZE = 64;

// The tooltip box stays where it was while it shows the same thing.
void placeTip(int key)
{
    if (key == itemSlots.tipKey)
        return;
    // The place is taken once per key. Showing the same thing again, even after a pause, reuses
    // the old place unless another tip has changed the key in between.
    itemSlots.tipKey = key;
    itemSlots.tipX = (int16_t)tipBoxX(mouse.x);
    itemSlots.tipY = (int16_t)tipBoxY(mouse.y);
}

// The item's name and its colour by the name markers.
const char* tipName(const ITEM_DATA& it, int* color)
{
    // The second name wins when both flags are set: ITEM_FLAG_HAN is only looked at after this
    // test fails.
    if (it.flags & ITEM_FLAG_KOK) {
        *color = NAME_COLOR_KOK;
        return it.name2;
    }
    *color = (it.flags & ITEM_FLAG_HAN) ? NAME_COLOR_HAN : NAME_COLOR_PLAIN;
    return it.name;
}

bool leftPressed() { return (mouse.events & MOUSE_LEFT_DOWN) != 0; }
bool rightPressed() { return (mouse.events & MOUSE_RIGHT_DOWN) != 0; }

// Takes an index 0-19, not a slot number: callers subtract STORAGE_SLOT_BASE first. An index out
// of range counts as unused.
bool storageItemUsed(int n)
{
    return n >= 0 && n < STORAGE_SLOT_COUNT && storageView.bankItems[STORAGE_SIDE][n].used != 0;
}
bool storedPetUsed(int n) { return n >= 0 && n < STORED_PET_COUNT && storageView.bankPets[n].used != 0; }

// A slot of no class counts as empty. onItemDrag relies on this: it cancels such a drag before the
// slot number is used to index itemTable or the storage items.
bool dragSlotEmpty(int slot)
{
    switch (getItemSlotClass(slot)) {
    case ITEM_CLASS_EQUIP:
    case ITEM_CLASS_BAG: return itemTable[slot].used == 0;
    case ITEM_CLASS_STORAGE: return !storageItemUsed(slot - STORAGE_SLOT_BASE);
    default: return true;
    }
}

bool petSlotEmpty(int slot)
{
    if (getPetSlotClass(slot) == PET_CLASS_OWN)
        return petTable[slot].used == 0;
    // Everything that is not an own pet arrives here, so the range is tested again: slot 7 gives
    // -93 and counts as empty, slot 102 gives 2 and is looked up.
    int stored = slot - STORED_PET_BASE;
    return stored < 0 || stored >= STORED_PET_COUNT || !storedPetUsed(stored);
}

// A reference to slot a follows it to b and one to b to a.
void followSwap(int& ref, int a, int b)
{
    // The second test must be an else: with a = 3 and b = 9 a reference to 3 becomes 9, and a
    // separate test would turn it straight back into 3.
    if (ref == a)
        ref = b;
    else if (ref == b)
        ref = a;
}

}   // namespace

bool isOwnItemSlot(int slot) { return slot >= 0 && slot < ITEM_SLOT_COUNT; }

bool playerCanHandleItems() { return !(playerStatus.stateFlags & PLAYER_CARRIED) && !isWarping(); }

DRAW_ATTR colorWordAttr(uint32_t word)
{
    DRAW_ATTR a = defaultDrawAttr();
    // The word's bytes are copied as they lie in memory. On a little-endian machine 0x80FFFFFF
    // becomes FF FF FF 80, so only the last colour byte, the alpha, is halved.
    std::memcpy(a.color, &word, sizeof a.color);
    return a;
}

void drawColorText(int x, int y, int layer, int font, int color, const char* text, int hitKind, int boxColor)
{
    if (!text)
        return;
    int c = color;
    int penX = x;
    const char* rest = text;
    char piece[TEXT_ITEM_LEN];
    // Each round draws the text before one '$' and steps past the escape. "HP $3+5" with colour 0
    // draws "HP " in 0, sets both colours to 3 and leaves "+5" for the call after the loop. A byte
    // search is enough, because the second byte of a GBK character is never as low as '$'.
    while (const char* esc = std::strchr(rest, '$')) {
        // For "$$" the first '$' is drawn as part of the piece and the second is skipped with the
        // escape: "a$$b" gives the piece "a$" and leaves "b".
        bool dollar = esc[1] == '$';
        size_t n = (size_t)(esc - rest) + (dollar ? 1 : 0);
        // A piece too long for the buffer is cut, and the part cut off is not drawn; the scan
        // still goes on behind the escape.
        if (n >= sizeof piece)
            n = sizeof piece - 1;
        std::memcpy(piece, rest, n);
        piece[n] = '\0';
        addText(penX, y, layer, font, c, piece, hitKind, boxColor);
        penX += getTextWidth(piece, font);
        if (esc[1] >= '0' && esc[1] <= '9')
            c = itemSlots.escTextColor = esc[1] - '0';
        // A lone '$' at the end of the line: stepping two bytes on would pass the terminator.
        if (esc[1] == '\0')
            return;
        rest = esc + 2;
        // The second byte of a two-byte character is skipped as well, unless the text ends there,
        // so that the terminator is not jumped over.
        if (isLeadByte((unsigned char)esc[1]) && esc[2] != '\0')
            rest++;
    }
    // A line without escapes is drawn wholly here and so takes escTextColor, not the colour passed
    // in. This carries a colour set in one description line on to the next.
    addText(penX, y, layer, font, itemSlots.escTextColor, rest, hitKind, boxColor);
}

int resetItemChoice()
{
    itemChoice = ITEM_CHOICE{};
    return 0;
}

int cancelItemChoiceIfSlot(int slot)
{
    // The first test keeps a negative slot from matching when nothing is chosen.
    if (itemChoice.itemChoiceSlot >= 0 && itemChoice.itemChoiceSlot == slot)
        return resetItemChoice();
    return itemChoice.itemChoiceSlot;
}

// Mouse x 100 puts the box at 160, x 400 at 143; the middle, 320, already counts as the right
// half. tipBoxY works the same way around 240: y 100 gives 160, y 300 gives 126.
int tipBoxX(int mouseX) { return mouseX < SCREEN_MID_X ? mouseX + TIP_RIGHT : mouseX - TIP_LEFT; }

int tipBoxY(int mouseY) { return mouseY < SCREEN_MID_Y ? mouseY + TIP_BELOW : mouseY - TIP_ABOVE; }

void drawItemTip(int16_t x, int16_t y, const char* name, int nameColor, const char* firstLine, int lineSize,
                 int lineCount, const char* hint, int hintColor)
{
    // The tip's texts form a chain of their own, started before the box so
    // that they lie on it.
    clearTextLayer(TIP_LAYER);
    addText(x, y, TIP_LAYER, TIP_FONT, 0, "", 0, 0);
    if (name && name[0])
        addText(x + TIP_TEXT_X, y + TIP_NAME_Y, TIP_LAYER, TIP_FONT, nameColor, name, 0, 0);
    // Reset once per tooltip and not per line: a colour left by the previous tooltip must not
    // reach this one, while colours do run on between its own lines.
    itemSlots.escTextColor = 0;
    for (int i = 0; firstLine && i < lineCount; i++) {
        const char* line = firstLine + (size_t)i * (size_t)lineSize;
        // An empty line still takes up its row, since y comes from i. The eighth line stands at 22
        // + 7 * 13 = 113, just above the hint at 127.
        if (line[0])
            drawColorText(x + TIP_TEXT_X, y + TIP_LINE_Y + TIP_LINE_STEP * i, TIP_LAYER, TIP_FONT, 0, line, 0, 0);
    }
    if (hint)
        addTextGbk(x + TIP_TEXT_X, y + TIP_HINT_Y, TIP_LAYER, TIP_FONT, hintColor, hint, 0);
    DRAW_ATTR a = colorWordAttr(0xFFFFFFFF);
    addDispSpriteRec(x, y, TIP_PRIO, TIP_FRAME_GRAPHIC, 0, 1, &a);
}

void showItemTip(int slot, int page)
{
    if (!isOwnItemSlot(slot)) {
        logOnce("showItemTip: no item slot %d", slot);
        return;
    }
    placeTip(slot);
    const ITEM_DATA& it = itemTable[slot];
    int color = 0;
    const char* name = tipName(it, &color);
    if (page < 0 || page >= TIP_PAGES)
        page = 0;
    drawItemTip(itemSlots.tipX, itemSlots.tipY, name, color, it.lines[page * TIP_LINES], TIP_LINE_SIZE, TIP_LINES,
                nullptr, 0);
}

void showBankItemTip(int slot, int page)
{
    if (slot < 0 || slot >= STORAGE_SLOT_COUNT) {
        logOnce("showBankItemTip: no storage slot %d", slot);
        return;
    }
    // The bases lie 100 apart and the indexes stay below that, so storage slot 5 has key 105 and
    // cannot be taken for an own slot or a shop row.
    placeTip(TIP_KEY_STORAGE + slot);
    const BANK_ITEM& it = storageView.bankItems[STORAGE_SIDE][slot];
    int color = NAME_COLOR_PLAIN;
    const char* name = it.name;
    if (it.flags & ITEM_FLAG_KOK) {
        color = NAME_COLOR_KOK;
        name = it.name2;
    } else if (it.flags & ITEM_FLAG_HAN) {
        color = NAME_COLOR_HAN;
    }
    drawItemTip(itemSlots.tipX, itemSlots.tipY, name, color, it.lines[tipPage(page) * TIP_LINES], TIP_LINE_SIZE,
                TIP_LINES, nullptr, 0);
}

// The storage and trade records come with their windows: until then these
// tips only take their key and place and draw nothing.

void showTradeItemTip(int side, int index, int page)
{
    if ((side != PARTNER_SIDE && side != OWN_TRADE_SIDE) || index < 0 || index >= TRADE_ITEM_COUNT) {
        logOnce("showTradeItemTip: no trade item %d of side %d", index, side);
        return;
    }
    const TRADE_ITEM& t = tradeData.tradeItems[side][index];
    // Returns before placeTip, so an empty offer leaves the key and the place of the last tip as
    // they were.
    if (!t.used)
        return;
    placeTip(TIP_KEY_TRADE + index);
    int color = NAME_COLOR_PLAIN;
    const char* name = t.name;
    // The second name is used only if there is one; otherwise the item keeps its first name, in
    // the colour its other flag gives.
    if ((t.flags & ITEM_FLAG_KOK) && t.name2[0]) {
        color = NAME_COLOR_KOK;
        name = t.name2;
    } else if (t.flags & ITEM_FLAG_HAN) {
        color = NAME_COLOR_HAN;
    }
    drawItemTip(itemSlots.tipX, itemSlots.tipY, name, color, t.lines[tipPage(page) * TIP_LINES], TIP_LINE_SIZE,
                TIP_LINES, nullptr, 0);
}

void showShopItemTip(int row, int page, int showHint)
{
    if (row < 0 || row >= SHOP_ROW_COUNT || !shopRows[(size_t)row].inUse) {
        logOnce("showShopItemTip: no shop row %d", row);
        return;
    }
    placeTip(TIP_KEY_SHOP + row);
    const SHOP_ROW& r = shopRows[(size_t)row];
    int color = NAME_COLOR_PLAIN;
    char name[SHOP_TIP_NAME_SIZE];
    if ((r.flags & ITEM_FLAG_KOK) && r.secondName[0]) {
        color = NAME_COLOR_KOK;
        std::snprintf(name, sizeof name, "%s", r.secondName);
    } else {
        if (r.flags & ITEM_FLAG_HAN)
            color = NAME_COLOR_HAN;
        // Only a stack of two or more shows its count, as in "Name(3)", and only behind the first
        // name. The buffer has ample room for a 28-character name and the widest int.
        if (r.shownCount > 1)
            std::snprintf(name, sizeof name, "%s(%d)", r.name, r.shownCount);
        else
            std::snprintf(name, sizeof name, "%s", r.name);
    }
    const char* hint = showHint && r.usable == 0 ? kTipCannotEquip : nullptr;
    drawItemTip(itemSlots.tipX, itemSlots.tipY, name, color, r.lines[tipPage(page) * TIP_LINES], TIP_LINE_SIZE,
                TIP_LINES, hint, TIP_WARN_COLOR);
}

void showServiceItemTip(int page)
{
    // There is a single service item, so the key has no index; the box stays put until some other
    // tip takes the key.
    placeTip(TIP_KEY_SERVICE);
    drawItemTip(itemSlots.tipX, itemSlots.tipY, serviceItem.name, NAME_COLOR_PLAIN,
                serviceItem.lines[tipPage(page) * TIP_LINES], TIP_LINE_SIZE, TIP_LINES, nullptr, 0);
}

int getItemSlotClass(int slot)
{
    if (slot >= 0 && slot < EQUIP_SLOT_COUNT)
        return ITEM_CLASS_EQUIP;
    if (slot >= EQUIP_SLOT_COUNT && slot < ITEM_SLOT_COUNT)
        return ITEM_CLASS_BAG;
    if (slot >= STORAGE_SLOT_BASE && slot < STORAGE_SLOT_BASE + STORAGE_SLOT_COUNT)
        return ITEM_CLASS_STORAGE;
    // The gap 28-99, slots from 120 up and negative numbers belong to no class.
    return ITEM_CLASS_NONE;
}

// Only 0-4 is tested: any other number, negative ones included, is called stored, so callers must
// check the stored range themselves before they index.
int getPetSlotClass(int slot) { return slot >= 0 && slot < OWN_PET_COUNT ? PET_CLASS_OWN : PET_CLASS_STORED; }

int beginItemDrag(int slot, int dropAllowed)
{
    // Kept here because the callback receives only the slot and could not otherwise tell whether
    // this drag may end on the ground.
    itemSlots.itemDropAllowed = dropAllowed;
    return beginDrag(DRAG_ITEM, slot, onItemDrag);
}

int beginPetDrag(int slot, int mode)
{
    itemSlots.petDragMode = mode;
    return beginDrag(DRAG_PET_ROW, slot, onPetDrag);
}

void onItemDrag(int code, int, int slot)
{
    if (code == DRAG_CB_NOT_TAKEN) {
        // Whether the player can handle items is asked at the moment of letting go, since he may
        // have been picked up or begun to warp after the drag started.
        if (itemSlots.itemDropAllowed && playerCanHandleItems())
            sendDI(netSocket, playerGridX, playerGridY, slot);
        return;
    }
    if (code != DRAG_CB_FRAME)
        return;
    // Tested every frame, because the item can leave its slot while it is being dragged.
    if (dragSlotEmpty(slot)) {
        cancelDrag();
        return;
    }
    // The second press of a double-click leaves the drag on, so that the
    // window it began in sees the double-click.
    if (leftPressed() && !(mouse.events & MOUSE_LEFT_DOUBLE)) {
        // The running drag ends before the next one starts with the same slot and callback. There
        // is no return, so the picture is drawn in this frame too and does not flicker.
        cancelDrag();
        pickUpByClick(DRAG_ITEM, slot, mouse.x, mouse.y, onItemDrag);
    } else if (rightPressed()) {
        dropDrag();
    }
    setCursorShape(CURSOR_CLICKABLE, 0);
    DRAW_ATTR a = colorWordAttr(COLOR_HALF_ALPHA);
    // A slot that is not an own one must be a storage slot by now, as dragSlotEmpty let it
    // through: slot 105 shows storage item 5.
    if (isOwnItemSlot(slot))
        addDispSprite(mouse.x, mouse.y, TIP_PRIO, itemTable[slot].graphicNo, 0, &a);
    else
        addDispSprite(mouse.x, mouse.y, TIP_PRIO,
                      storageView.bankItems[STORAGE_SIDE][slot - STORAGE_SLOT_BASE].graphicNo, 0, &a);
}

void onPetDrag(int code, int, int slot)
{
    // Letting a pet go over no window does nothing: unlike an item it has no drop on the ground.
    if (code != DRAG_CB_FRAME)
        return;
    if (petSlotEmpty(slot)) {
        cancelDrag();
        return;
    }
    bool listMode = itemSlots.petDragMode == PET_DRAG_LIST;
    // As with items, the second press of a double-click leaves the drag on
    // for the window it began in.
    bool leftPick = leftPressed() && !(mouse.events & MOUSE_LEFT_DOUBLE);
    // The buttons differ by mode. From the pet list a right press picks the row up again and a
    // left press is ignored here; from the storage and trade windows a left press picks up again
    // and a right press drops.
    if ((listMode && rightPressed()) || (!listMode && leftPick)) {
        cancelDrag();
        pickUpByClick(DRAG_PET_ROW, slot, mouse.x, mouse.y, onPetDrag);
    } else if (!listMode && rightPressed()) {
        dropDrag();
    }
    setCursorShape(CURSOR_CLICKABLE, 0);
    bool own = getPetSlotClass(slot) == PET_CLASS_OWN;
    // The list's drawer gets the half-alpha colour itself, so this mode returns before the mark
    // below is drawn. A stored pet has no row in the list and shows no picture.
    if (listMode) {
        if (own && drawPetListRowHook)
            drawPetListRowHook(mouse.x, mouse.y, slot, TIP_LAYER, TIP_PRIO, COLOR_HALF_ALPHA);
        return;
    }
    // The storage and trade windows' picture: the pet's row on its frame.
    if (own)
        drawPetRow(mouse.x, mouse.y, slot, TIP_LAYER);
    else
        drawStoredPetRow(mouse.x, mouse.y, slot - STORED_PET_BASE, TIP_LAYER);
    DRAW_ATTR a = colorWordAttr(COLOR_HALF_ALPHA);
    addDispSprite(mouse.x, mouse.y, TIP_PRIO, PET_DRAG_MARK, 0, &a);
}

void requestPetMove(int, int, int from, int to)
{
    if (from < 0 || to < 0 || from == to)
        return;
    if (from < STORED_PET_BASE && to < STORED_PET_BASE) {
        sendMP(netSocket, from, to);
        return;
    }
    const WINDOW_SAVE& bank = windowSaveTbl[WINDOW_BANK];
    // The message needs the window number and object held in the record of an open storage window;
    // without that window nothing is sent.
    if (!bank.window)
        return;
    // Two non-negative ints make at most 23 characters, as in "P|2|101" for own pet 2 to stored
    // slot 101. The escaped copy gets twice the room for characters that grow when escaped.
    char text[PET_MOVE_TEXT_SIZE], escaped[PET_MOVE_TEXT_SIZE * 2];
    std::snprintf(text, sizeof text, "P|%d|%d", from, to);
    makeEscapeString(text, escaped, sizeof escaped);
    sendWN(netSocket, playerGridX, playerGridY, bank.work[SERVER_WORK_WINDOW_NO], bank.work[SERVER_WORK_OBJECT], 0,
           escaped);
}

int findPetOrderRow(int petIndex)
{
    for (int row = 0; row < OWN_PET_COUNT; row++)
        if (petOrder[row].index == petIndex)
            return row;
    return -1;
}

void swapItemSlotRefs(int a, int b)
{
    if (!isOwnItemSlot(a) || !isOwnItemSlot(b))
        return;
    followSwap(itemSlots.itemUseSlot, a, b);
    // itemActionSlot also serves uses other than the stamp, so it follows only when one of the two
    // items is a stamp item. The records have changed places already, hence the look at both
    // slots.
    if (itemTable[a].graphicNo == STAMP_GRAPHIC || itemTable[b].graphicNo == STAMP_GRAPHIC)
        followSwap(itemSlots.itemActionSlot, a, b);
    fixMaterialSlots(a, b);
    // The slots the windows hold follow with their windows; the rebirth lock
    // stays on slot 7.
    int8_t lock = itemSlotLock[a];
    // The whole counters change places, not just a locked state: an item held twice must still
    // need two unlocks in its new slot.
    itemSlotLock[a] = itemSlotLock[b];
    itemSlotLock[b] = lock;
    if (uiHooks.itemSlotsSwapped)
        uiHooks.itemSlotsSwapped(a, b);
    swapTradeItemSlots(a, b);
    // Comes after the exchange of the counters, which takes the rebirth lock along with the item
    // although that lock belongs to its slot.
    moveRebirthLock(a, b);
    // An exchange with the body: the bag views show what came into the bag
    // slot (their own swaps only exchange bag slots).
    if ((a < EQUIP_SLOT_COUNT) != (b < EQUIP_SLOT_COUNT)) {
        int bagIndex = (a < EQUIP_SLOT_COUNT ? b : a) - EQUIP_SLOT_COUNT;
        copyItemToTradeView(OWN_TRADE_SIDE, bagIndex);
        copyItemToBankView(BAG_MIRROR_SIDE, bagIndex);
    }
}

// A counter lets several holders lock one slot: it is free again only when each has unlocked it,
// so every lock needs its own unlock.
void lockItemSlot(int slot)
{
    if (isOwnItemSlot(slot) && itemSlotLock[slot] < LOCK_MAX)
        itemSlotLock[slot]++;
}

void unlockItemSlot(int slot)
{
    if (isOwnItemSlot(slot) && itemSlotLock[slot] > 0)
        itemSlotLock[slot]--;
}

void installItemSlots()
{
    itemSlots = {};
    battleHooks.showItemTip = showItemTip;
    battleHooks.beginItemDrag = beginItemDrag;
    netHooks.swapItemSlotRefs = swapItemSlotRefs;
    // The lambda drops the returned slot number, which the hook's callers do not get.
    netHooks.cancelItemChoiceIfSlot = [](int slot) { cancelItemChoiceIfSlot(slot); };
}
