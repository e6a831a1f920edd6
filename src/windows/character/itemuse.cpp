/*
 * Takes an item use from the server's target list to the final choice by way of two popups. Each
 * reply is turned into rows in itemUseState and opens a popup whose answer function sends the next
 * request. The list row picked is kept there too, because it decides how the following detail
 * reply is read. itemSlots holds the slot in use and the number of popups open. A new popup is
 * counted before the one it replaces reports its close, so the slot stays taken between the two
 * steps.
 */
#include "windows/character/itemuse.h"

#include <algorithm>

#include "core/action.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/hooks.h"
#include "ui/window.h"
#include "ui/winsys.h"
#include "windows/character/itemslots.h"

ITEM_USE_STATE itemUseState;

namespace {

constexpr int FIELD_READ_SIZE = 256;
constexpr int DETAIL_NAME_READ = 127;
constexpr int PET_IN_FIELD = 3;
constexpr int HEALTH_MAX = 100;
constexpr uint8_t COLOR_SELF = 5;
constexpr uint8_t COLOR_PARTY = 1;
constexpr uint8_t COLOR_OTHER = 0;

// A name field of the reply, unescaped and cut at the field's size on a
// character boundary; false when the field is missing or empty.
template <size_t N> bool readName(const char* text, int field, int readSize, char (&out)[N])
{
    if (!fieldExists(text, '|', field))
        return false;
    char buf[FIELD_READ_SIZE];
    // The cap keeps the length asked for at least one byte below the size of buf, whatever
    // readSize the caller gives.
    getStringToken(text, '|', field, std::min(readSize, FIELD_READ_SIZE - 1), buf);
    // Unescaped before the cut, so N limits the real text and no escape sequence is split in half.
    makeStringFromEscaped(buf);
    copyTextCut(out, buf, (int)N);
    return out[0] != '\0';
}

// A number field; a missing or empty one reads 0.
int readNumber(const char* text, int field)
{
    int v = 0;
    getIntegerTokenEx(text, '|', field, &v);
    return v;
}

void markOrigin()
{
    if (uiHooks.markWalkOriginAt)
        uiHooks.markWalkOriginAt(playerGridX, playerGridY);
}

void closeChainWindows()
{
    // Only flags the windows; their DLG_CLOSED answers come later and lower the count then.
    for (int id : {WINDOW_TARGET_SKILLS, WINDOW_LIST_SELECT_2, WINDOW_CHAR_SELECT_LIST})
        if (WINDOW* w = windowSaveTbl[id].window)
            w->flags |= WF_CLOSE;
}

// A popup of the chain opens: the item's lock and the popups counted go up.
void countPopupOpened()
{
    if (itemSlots.itemUseSlot >= 0)
        lockItemSlot(itemSlots.itemUseSlot);
    // Stops at the top instead of wrapping to 0, which would look like no popup being open.
    if (itemSlots.itemTargetPopupCount < UINT8_MAX)
        itemSlots.itemTargetPopupCount++;
}

// A popup of the chain closed: both go down; with the last one the item is
// free to be used again.
void countPopupClosed()
{
    // Unlocks before the slot can be set to -1 below, since the slot number is needed to find the
    // lock.
    if (itemSlots.itemUseSlot >= 0)
        unlockItemSlot(itemSlots.itemUseSlot);
    if (itemSlots.itemTargetPopupCount > 0)
        itemSlots.itemTargetPopupCount--;
    if (itemSlots.itemTargetPopupCount == 0)
        itemSlots.itemUseSlot = -1;
}

void addTarget(int16_t kind, const char* name)
{
    ITEM_USE_STATE& s = itemUseState;
    // A full list drops further names without a word.
    if (s.targetCount >= ITEM_TARGETS)
        return;
    ITEM_TARGET& t = s.targets[(size_t)s.targetCount++];
    t.kind = kind;
    copyTextCut(t.name, name, ITEM_TARGET_NAME_SIZE);
}

// Does not test for room: callers must keep detailCount below ITEM_DETAILS. The own list checks it
// for each pet, and the reply loop makes at most ITEM_DETAILS calls after the count was zeroed.
ITEM_TARGET_DETAIL& addDetail(const char* name, int level, int health, int lp, int maxLp, int fp, int maxFp,
                              int32_t kind, int32_t index)
{
    ITEM_USE_STATE& s = itemUseState;
    ITEM_TARGET_DETAIL& d = s.details[(size_t)s.detailCount++];
    copyTextCut(d.name, name, ITEM_DETAIL_NAME_SIZE);
    d.level = level;
    d.health = health;
    d.lp = lp;
    d.maxLp = maxLp;
    d.fp = fp;
    d.maxFp = maxFp;
    d.kind = kind;
    d.index = index;
    return d;
}

// The player and his pets that are not in the field.
void listOwnDetails()
{
    const PLAYER_STATUS& p = playerStatus;
    addDetail(p.name, p.level, p.injuryLevel, p.lp, p.maxLp, p.fp, p.maxFp, DETAIL_SELF, 0);
    for (const PET_DATA& pet : petTable) {
        if (!pet.used || pet.state == PET_IN_FIELD || itemUseState.detailCount >= ITEM_DETAILS)
            continue;
        const char* name = pet.nickname[0] ? pet.nickname : pet.name;
        // The index is the entry's place in this list, not in petTable: the count is read before
        // addDetail raises it. If pet 2 is the only one at home, it gets index 1, right after the
        // player's 0.
        addDetail(name, pet.level, pet.health, pet.lp, pet.maxLp, pet.fp, pet.maxFp, DETAIL_OWN_PET,
                  itemUseState.detailCount);
    }
}

// Up to six groups of seven fields: name, level, health, LP, max LP, FP, max FP.
void readReplyDetails(const char* text, int16_t chosenKind)
{
    for (int g = 0; g < ITEM_DETAILS; g++) {
        // Fields count from 1, so group 0 starts at field 1, group 1 at 8 and group 5 at 36. An
        // empty name ends the list, even if later groups are filled.
        int f = ITEM_DETAIL_FIELDS * g + 1;
        char name[ITEM_DETAIL_NAME_SIZE];
        if (!readName(text, f, DETAIL_NAME_READ, name))
            break;
        // A flagged target gives this kind to all its entries; party and listed targets tell the
        // first entry from the rest.
        int32_t kind = DETAIL_FLAGGED;
        if (chosenKind == TARGET_PARTY)
            kind = g == 0 ? DETAIL_PARTY_FIRST : DETAIL_PARTY_MORE;
        else if (chosenKind == TARGET_LISTED)
            kind = g == 0 ? DETAIL_LISTED_FIRST : DETAIL_LISTED_MORE;
        addDetail(name, readNumber(text, f + 1), readNumber(text, f + 2), readNumber(text, f + 3),
                  readNumber(text, f + 4), readNumber(text, f + 5), readNumber(text, f + 6), kind, g);
    }
}

uint8_t detailColor(int32_t kind)
{
    if (kind == DETAIL_SELF)
        return COLOR_SELF;
    return kind == DETAIL_PARTY_FIRST ? COLOR_PARTY : COLOR_OTHER;
}

// The kind of the row chosen in the list; a reply nobody asked for is read
// as another player's.
int16_t chosenKind()
{
    const ITEM_USE_STATE& s = itemUseState;
    if (s.chosenRow >= 0 && s.chosenRow < s.targetCount)
        return s.targets[(size_t)s.chosenRow].kind;
    logOnce("parseItemTargetDetail: no listed row %d", s.chosenRow);
    return TARGET_LISTED;
}

}   // namespace

// Rows are the player, then his party, then the server's names. sendGPDI later names a row by its
// position alone, so changing this order or dropping a row changes what the number means.
void parseItemTargetList(const char* text)
{
    ITEM_USE_STATE& s = itemUseState;
    markOrigin();
    s.targets = {};
    s.targetCount = 0;
    addTarget(TARGET_SELF, playerStatus.name);
    for (const PARTY_DATA& m : partyTable) {
        if (!m.used || m.objectId == playerStatus.objectId)
            continue;
        const auto* task = static_cast<const ACTION*>(m.task);
        // A member without a task still takes a row, with an empty name, so the rows after it keep
        // their numbers.
        addTarget(TARGET_PARTY, task ? task->charaText + CHARA_NAME : "");
    }
    for (int k = 0; k < ITEM_TARGET_PAIRS && s.targetCount < ITEM_TARGETS; k++) {
        char name[ITEM_TARGET_NAME_SIZE];
        // Name and flag alternate: pair 0 is fields 1 and 2, pair 3 is fields 7 and 8.
        if (!readName(text, 2 * k + 1, FIELD_READ_SIZE - 1, name))
            break;
        addTarget(readNumber(text, 2 * k + 2) != 0 ? TARGET_FLAGGED : TARGET_LISTED, name);
    }
    for (int i = 0; i < s.targetCount; i++) {
        int16_t kind = s.targets[(size_t)i].kind;
        s.targetNames[(size_t)i] = s.targets[(size_t)i].name;
        s.targetColors[(size_t)i] = kind == TARGET_SELF ? COLOR_SELF : kind == TARGET_PARTY ? COLOR_PARTY : COLOR_OTHER;
    }
    // The first popup of a chain takes the slot from itemActionSlot; after DLG_BACK the slot
    // already in use is kept. This must come before countPopupOpened, which locks itemUseSlot.
    if (itemSlots.itemUseSlot == -1)
        itemSlots.itemUseSlot = itemSlots.itemActionSlot;
    closeChainWindows();
    countPopupOpened();
    openListSelect2(s.targetNames.data(), s.targetColors.data(), s.targetCount, onItemTargetList);
}

void parseItemTargetDetail(const char* text)
{
    ITEM_USE_STATE& s = itemUseState;
    markOrigin();
    s.details = {};
    s.detailCount = 0;
    int16_t kind = chosenKind();
    // For the player himself the reply's text is not read; the entries come from the local tables.
    if (kind == TARGET_SELF)
        listOwnDetails();
    else
        readReplyDetails(text, kind);
    for (int i = 0; i < s.detailCount; i++) {
        const ITEM_TARGET_DETAIL& d = s.details[(size_t)i];
        // Health is clamped before the cast, as a value above 127 would not fit an int8_t.
        s.detailRows[(size_t)i] = {d.name,
                                   d.level,
                                   d.lp,
                                   d.maxLp,
                                   d.fp,
                                   d.maxFp,
                                   (int8_t)std::clamp(d.health, 0, HEALTH_MAX),
                                   detailColor(d.kind)};
    }
    closeChainWindows();
    // With the list still open the count goes from 1 to 2 here; the list's DLG_CLOSED brings it
    // back to 1, so itemUseSlot is not cleared yet.
    countPopupOpened();
    openCharacterSelect(s.detailRows.data(), s.detailCount, onItemTargetDetail);
}

int onItemTargetList(int row, const char*)
{
    if (row >= 0) {
        sendGPDI(netSocket, row);
        // Kept for chosenKind, which needs the row's kind when the reply arrives.
        itemUseState.chosenRow = row;
        return 0;
    }
    if (row == DLG_CLOSED)
        countPopupClosed();
    return 1;
}

int onItemTargetDetail(int code, const char*)
{
    if (code == DLG_BACK) {
        // The new list reply replaces this popup, so nothing is released here.
        sendGFLI(netSocket);
        return 0;
    }
    if (code >= 0) {
        // The slot in use follows its item when the server moves it.
        int slot = itemSlots.itemUseSlot >= 0 ? itemSlots.itemUseSlot : itemSlots.itemActionSlot;
        // A code past the last entry sends nothing, but is answered like a valid choice.
        if (code < itemUseState.detailCount)
            sendIDF(netSocket, playerGridX, playerGridY, slot, itemUseState.details[(size_t)code].index);
        return 1;
    }
    if (code == DLG_CLOSED)
        countPopupClosed();
    return 1;
}

void resetItemTargetState()
{
    itemSlots.itemUseSlot = -1;
    itemSlots.itemTargetPopupCount = 0;
}

void installItemUse()
{
    // The member defaults apply, so chosenRow starts at -1, no row.
    itemUseState = {};
    netHooks.parseItemTargetList = parseItemTargetList;
    netHooks.parseItemTargetDetail = parseItemTargetDetail;
}
