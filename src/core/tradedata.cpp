/*
 * Keeps both sides of a trade in tradeData. The own offer is a table of positions naming bag or
 * pet slots, with a flag for each offered slot and, for items, a lock count; the add and remove
 * functions change these together, and an offer that lapses goes through the remove functions too.
 * Beside it stand the views: the copy functions fill a side from itemTable and petTable, the parse
 * functions fill the partner's side from text records. A pet's record must be parsed before its
 * skills, which are ignored for an unused entry.
 */
#include "core/tradedata.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/chardata.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/tokens.h"

namespace {

constexpr int BAG_FIRST_SLOT = EQUIP_SLOT_COUNT;
constexpr int LOCK_MAX = 127;
constexpr int TEXT_MAX = 767;
constexpr int LINE_WIDTH = 32;
constexpr int PAGE_LINES = 8;
constexpr int FIELD_SIZE = 1024;
// May be traded: bit 0 of an item's flags.
constexpr int ITEM_TRADEABLE = 0x01;
constexpr const char* kLongName = "???";

// The fields of a "TRLI" group.
enum TradeItemField : int {
    // Fields count from 1 within a group, and TIF_FIELDS is the step to the next one: the second
    // group's position is field 15 of the record.
    TIF_POSITION = 1,
    TIF_NAME = 2,
    TIF_TEXT = 4,
    TIF_GRAPHIC = 5,
    TIF_FLAGS = 10,
    TIF_VALUE = 11,
    TIF_COUNT = 13,
    TIF_NAME2 = 14,
    TIF_FIELDS = 14,
};

// The fields of a "TRLP" record.
enum TradePetField : int {
    TPF_DISPLAY_NAME = 1,
    TPF_LEVEL = 2,
    TPF_FAMILY = 3,
    TPF_MAX_LP = 4,
    TPF_MAX_FP = 5,
    // Stats, details and bars are runs of fields: six stats take 6 to 11, five details 15 to 19
    // and four bars 20 to 23.
    TPF_STATS = 6,
    TPF_EXTRA = 12,
    TPF_NAME = 13,
    TPF_GRAPHIC = 14,
    TPF_DETAILS = 15,
    TPF_BARS = 20,
};

bool isBagSlot(int slot) { return slot >= BAG_FIRST_SLOT && slot < ITEM_SLOT_COUNT; }
bool isSide(int side) { return side == PARTNER_SIDE || side == OWN_TRADE_SIDE; }
bool isItemPosition(int p) { return p >= 0 && p < TRADE_ITEM_COUNT; }
bool isPetPosition(int p) { return p >= 0 && p < TRADE_PET_COUNT; }

// Field n unescaped into out; 1 when it fits in max bytes.
bool readName(const char* text, int n, char* out, int size)
{
    char buf[FIELD_SIZE];
    getStringToken(text, '|', n, sizeof buf - 1, buf);
    makeStringFromEscaped(buf);
    out[0] = '\0';
    // size counts the terminator, so a 17-byte out takes 16 bytes of text. A longer field is not
    // shortened: out stays empty and the caller decides what to show.
    if ((int)std::strlen(buf) >= size)
        return false;
    std::memcpy(out, buf, std::strlen(buf) + 1);
    return true;
}

// A display name: "???" in place of one that does not fit.
void readPetName(const char* text, int n, char (&out)[17])
{
    if (!readName(text, n, out, sizeof out))
        std::snprintf(out, sizeof out, "%s", kLongName);
}

// The field after field n exists: field n is no last field.
bool followed(const char* text, int n) { return fieldExists(text, '|', n + 1) != 0; }

// Positions naming a slot that no longer holds a bag item leave the offer.
void dropEmptyOfferSlots()
{
    for (int p = 0; p < TRADE_ITEM_COUNT; p++) {
        int slot = tradeData.tradeOfferItems[(size_t)p];
        // The removal also clears the slot's flag and lowers its lock. It only empties the
        // position and moves nothing up, so the loop can go on.
        if (slot >= 0 && (!isBagSlot(slot) || !itemTable[slot].used))
            removeTradeOfferItem(p);
    }
}

// The positions offering pet slot leave the offer.
void dropOfferedPet(int slot)
{
    for (int p = 0; p < TRADE_PET_COUNT; p++)
        if (tradeData.tradeOfferPets[(size_t)p] == slot)
            removeTradeOfferPet(p);
}

void appendPair(char* out, int size, int a, int b)
{
    size_t used = std::strlen(out);
    char pair[32];
    int n = std::snprintf(pair, sizeof pair, used ? "|%d|%d" : "%d|%d", a, b);
    // A pair goes in whole or not at all, so a full buffer never ends in half a pair. Slots 9 and
    // 12 at positions 0 and 3 give "9|0|12|3".
    if ((int)used + n < size)
        std::memcpy(out + used, pair, (size_t)n + 1);
}

}   // namespace

int addTradeOfferItem(int position, int slot)
{
    if (!isItemPosition(position) || !isBagSlot(slot)) {
        logOnce("addTradeOfferItem: position %d, slot %d dropped", position, slot);
        return 0;
    }
    // A slot stands in one position at most. A filled position is not overwritten either: the old
    // offer has to be removed first, or its flag and lock would stay behind.
    if (tradeData.tradeOfferItems[(size_t)position] >= 0 || tradeData.tradeItemOffered[(size_t)slot])
        return 0;
    tradeData.tradeOfferItems[(size_t)position] = (int8_t)slot;
    tradeData.tradeItemOffered[(size_t)slot] = 1;
    // The lock is a count, not a flag: removeTradeOfferItem lowers it again, so a slot that was
    // locked before the offer stays locked after it.
    if (itemSlotLock[slot] < LOCK_MAX)
        itemSlotLock[slot]++;
    return 1;
}

int removeTradeOfferItem(int position)
{
    if (!isItemPosition(position) || tradeData.tradeOfferItems[(size_t)position] < 0)
        return -1;
    int slot = tradeData.tradeOfferItems[(size_t)position];
    tradeData.tradeOfferItems[(size_t)position] = -1;
    // Tested against the whole table, not just the bag: after swapTradeItemSlots a position can
    // name an equipment slot, and its flag must be cleared as well.
    if (slot < ITEM_SLOT_COUNT) {
        tradeData.tradeItemOffered[(size_t)slot] = 0;
        if (itemSlotLock[slot] > 0)
            itemSlotLock[slot]--;
    }
    return slot;
}

void swapTradeOfferItems(int a, int b)
{
    // Only the places change. The same slots stay offered, so flags and locks need no update, and
    // an empty position (-1) can take part.
    if (isItemPosition(a) && isItemPosition(b))
        std::swap(tradeData.tradeOfferItems[(size_t)a], tradeData.tradeOfferItems[(size_t)b]);
}

int getTradeOfferItem(int position)
{
    return isItemPosition(position) ? tradeData.tradeOfferItems[(size_t)position] : -1;
}

int addTradeOfferPet(int position, int slot)
{
    if (!isPetPosition(position) || slot < 0 || slot >= PET_SLOT_COUNT) {
        logOnce("addTradeOfferPet: position %d, slot %d dropped", position, slot);
        return 0;
    }
    if (tradeData.tradeOfferPets[(size_t)position] >= 0 || tradeData.tradePetOffered[(size_t)slot])
        return 0;
    tradeData.tradeOfferPets[(size_t)position] = (int8_t)slot;
    tradeData.tradePetOffered[(size_t)slot] = 1;
    return 1;
}

int removeTradeOfferPet(int position)
{
    if (!isPetPosition(position) || tradeData.tradeOfferPets[(size_t)position] < 0)
        return -1;
    int slot = tradeData.tradeOfferPets[(size_t)position];
    tradeData.tradeOfferPets[(size_t)position] = -1;
    if (slot < PET_SLOT_COUNT)
        tradeData.tradePetOffered[(size_t)slot] = 0;
    return slot;
}

void swapTradeOfferPets(int a, int b)
{
    if (isPetPosition(a) && isPetPosition(b))
        std::swap(tradeData.tradeOfferPets[(size_t)a], tradeData.tradeOfferPets[(size_t)b]);
}

int getTradeOfferPet(int position) { return isPetPosition(position) ? tradeData.tradeOfferPets[(size_t)position] : -1; }

// Call it after the two records in itemTable were exchanged: the check at the end looks at what
// the slots hold now.
void swapTradeItemSlots(int a, int b)
{
    if (a < 0 || a >= ITEM_SLOT_COUNT || b < 0 || b >= ITEM_SLOT_COUNT || a == b)
        return;
    // The offer follows the item: with slot 9 offered, a swap of 9 and 12 makes the position name
    // 12. The else keeps a position just changed from a to b from being changed back.
    for (int8_t& s : tradeData.tradeOfferItems) {
        if (s == a)
            s = (int8_t)b;
        else if (s == b)
            s = (int8_t)a;
    }
    std::swap(tradeData.tradeItemOffered[(size_t)a], tradeData.tradeItemOffered[(size_t)b]);
    // An offered item that went onto the body or left an empty slot is no
    // offer any more.
    dropEmptyOfferSlots();
}

void buildTradeOfferLists(char* items, int itemsSize, char* pets, int petsSize)
{
    items[0] = '\0';
    pets[0] = '\0';
    for (int p = 0; p < TRADE_ITEM_COUNT; p++)
        if (int slot = tradeData.tradeOfferItems[(size_t)p]; slot >= 0)
            appendPair(items, itemsSize, slot, p);
    for (int p = 0; p < TRADE_PET_COUNT; p++)
        if (int slot = tradeData.tradeOfferPets[(size_t)p]; slot >= 0)
            appendPair(pets, petsSize, slot, p);
}

// Empties the side's gold and views only. The offer positions, flags and locks stay until the
// remove functions release them.
void clearTradeSide(int side)
{
    if (!isSide(side))
        return;
    if (side == PARTNER_SIDE)
        tradeData.tradePartnerGold = 0;
    else
        tradeData.tradeOwnGold = 0;
    for (TRADE_ITEM& it : tradeData.tradeItems[side])
        it = {};
    for (TRADE_PET& p : tradeData.tradePets[side])
        p = {};
}

void copyItemToTradeView(int side, int bagIndex)
{
    if (!isSide(side) || !isItemPosition(bagIndex))
        return;
    TRADE_ITEM& t = tradeData.tradeItems[side][bagIndex];
    t = {};
    const ITEM_DATA& it = itemTable[BAG_FIRST_SLOT + bagIndex];
    if (!it.used) {
        // An offered slot the server emptied leaves the offer.
        if (side == OWN_TRADE_SIDE && tradeData.tradeItemOffered[(size_t)(BAG_FIRST_SLOT + bagIndex)])
            dropEmptyOfferSlots();
        return;
    }
    t.used = 1;
    t.graphicNo = it.graphicNo;
    t.count = it.count;
    t.value = it.valueI11;
    t.flags = it.flags;
    if (it.name2[0])
        std::memcpy(t.name2, it.name2, sizeof t.name2);
    std::memcpy(t.name, it.name, sizeof t.name);
    // Here a set bit permits: flags 0x81 may be traded, while 0x80 alone gives noTrade -1.
    if (!(t.flags & ITEM_TRADEABLE))
        t.noTrade = -1;
}

void copyItemsToTradeView(int side)
{
    for (int n = 0; n < TRADE_ITEM_COUNT; n++)
        copyItemToTradeView(side, n);
}

void copyPetToTradeView(int side, int slot)
{
    if (!isSide(side) || !isPetPosition(slot))
        return;
    TRADE_PET& t = tradeData.tradePets[side][slot];
    t = {};
    const PET_DATA& p = petTable[slot];
    if (!p.used) {
        // An offered pet the server took leaves the offer.
        if (side == OWN_TRADE_SIDE && tradeData.tradePetOffered[(size_t)slot])
            dropOfferedPet(slot);
        return;
    }
    t.used = 1;
    const char* shown = p.nickname[0] ? p.nickname : p.name;
    std::snprintf(t.displayName, sizeof t.displayName, "%s", shown);
    std::snprintf(t.name, sizeof t.name, "%s", p.name);
    t.family = p.valueK21;
    t.graphicNo = p.graphicNo;
    t.level = p.level;
    t.lp = p.lp;
    t.maxLp = p.maxLp;
    t.fp = p.fp;
    t.maxFp = p.maxFp;
    // The row's six stats: the five of the pet's points, then its field value.
    for (int k = 0; k < STORAGE_STAT_COUNT - 1; k++)
        t.stats[(size_t)k] = p.valueP1[k];
    t.stats[STORAGE_STAT_COUNT - 1] = p.valueK10[5];
    for (int k = 0; k < PET_DETAIL_COUNT; k++)
        t.details[(size_t)k] = p.valueK10[k];
    for (int k = 0; k < PET_BAR_COUNT; k++)
        t.bars[(size_t)k] = p.valueK16[k];
    t.extra = p.valueK20;
    for (int k = 0; k < PET_TECH_COUNT; k++) {
        // Row k takes the entry that techOrder names, so the view is already in display order:
        // index 3 in techOrder[0] puts techs[3] first. An index outside the table gives an empty
        // row.
        int from = p.techOrder[k].index;
        t.techs[k] = from >= 0 && from < PET_TECH_COUNT ? p.techs[from] : PET_TECH{};
    }
}

void copyPetsToTradeView(int side)
{
    for (int s = 0; s < PET_SLOT_COUNT; s++)
        copyPetToTradeView(side, s);
}

void swapTradeViewSlots(int side, int a, int b)
{
    if (isSide(side) && isBagSlot(a) && isBagSlot(b))
        std::swap(tradeData.tradeItems[side][a - BAG_FIRST_SLOT], tradeData.tradeItems[side][b - BAG_FIRST_SLOT]);
}

// Moves from group to group by skipping 14 separators. It ends when g becomes null or when the
// rest has no third field, as after a trailing '|'.
void parseTradeItems(const char* text)
{
    // A group is stored when its name field is followed by a further field.
    for (const char* g = text; g && followed(g, TIF_NAME);) {
        // Groups are stored by the position they name, not by their order in the record. A missing
        // position reads as -1 and is dropped, yet the walk still goes on to the next group.
        // Positions that no group names keep their contents.
        int position = getIntegerToken(g, '|', TIF_POSITION);
        if (!isItemPosition(position)) {
            logOnce("TRLI: offer position %d dropped", position);
        } else {
            TRADE_ITEM& t = tradeData.tradeItems[PARTNER_SIDE][position];
            t = {};
            t.used = 1;
            readName(g, TIF_NAME, t.name, sizeof t.name);
            char desc[TEXT_MAX + 1];
            getStringToken(g, '|', TIF_TEXT, TEXT_MAX, desc);
            makeStringFromEscaped(desc);
            setTradeItemText(position, PARTNER_SIDE, desc);
            t.graphicNo = getIntegerToken(g, '|', TIF_GRAPHIC);
            t.flags = getIntegerToken(g, '|', TIF_FLAGS);
            t.value = getIntegerToken(g, '|', TIF_VALUE);
            t.count = getIntegerToken(g, '|', TIF_COUNT);
            readName(g, TIF_NAME2, t.name2, sizeof t.name2);
        }
        // On to the next group's first field.
        for (int k = 0; g && k < TIF_FIELDS; k++)
            g = skipToSeparator(g, '|');
    }
}

void parseTradePet(int n, const char* text)
{
    if (!isPetPosition(n)) {
        logOnce("TRLP: pet %d dropped", n);
        return;
    }
    TRADE_PET& t = tradeData.tradePets[PARTNER_SIDE][n];
    // Cleared before the record is tested, so an empty or null one removes the partner's pet
    // together with its techs.
    t = {};
    if (!text || !followed(text, TPF_DISPLAY_NAME))
        return;
    readPetName(text, TPF_DISPLAY_NAME, t.displayName);
    t.level = getIntegerToken(text, '|', TPF_LEVEL);
    // Without a valid level the entry stays unused and its level returns to 0; only the display
    // name remains.
    if (t.level < 0) {
        t.level = 0;
        return;
    }
    t.used = 1;
    t.family = (int16_t)getIntegerToken(text, '|', TPF_FAMILY);
    t.maxLp = getIntegerToken(text, '|', TPF_MAX_LP);
    t.maxFp = getIntegerToken(text, '|', TPF_MAX_FP);
    for (int k = 0; k < STORAGE_STAT_COUNT; k++)
        t.stats[(size_t)k] = getIntegerToken(text, '|', TPF_STATS + k);
    t.extra = getIntegerToken(text, '|', TPF_EXTRA);
    readPetName(text, TPF_NAME, t.name);
    t.graphicNo = getIntegerToken(text, '|', TPF_GRAPHIC);
    for (int k = 0; k < PET_DETAIL_COUNT; k++)
        t.details[(size_t)k] = getIntegerToken(text, '|', TPF_DETAILS + k);
    for (int k = 0; k < PET_BAR_COUNT; k++)
        t.bars[(size_t)k] = getIntegerToken(text, '|', TPF_BARS + k);
}

void parseTradePetSkills(int n, const char* text)
{
    if (!isPetPosition(n) || !tradeData.tradePets[PARTNER_SIDE][n].used || !text)
        return;
    TRADE_PET& t = tradeData.tradePets[PARTNER_SIDE][n];
    t.techs[0] = {};
    // Each name is followed by a '|'.
    for (int k = 1; k <= PET_TECH_COUNT && followed(text, k); k++) {
        PET_TECH& tech = t.techs[k - 1];
        // What counts is the '|' behind the name: "a|b|" fills two entries, "a|b" only the first.
        // A name that does not fit leaves its entry used but nameless.
        tech.used = 1;
        readName(text, k, tech.name, sizeof tech.name);
    }
}

void setTradeItemText(int position, int side, const char* text)
{
    if (!isSide(side) || !isItemPosition(position))
        return;
    TRADE_ITEM& t = tradeData.tradeItems[side][position];
    int last = -1;
    for (int i = 0; i < ITEM_TEXT_LINES; i++) {
        char* line = t.lines[i];
        // Each line is emptied even without a text, so nothing of an earlier description remains.
        line[0] = '\0';
        if (text && text[0] && wrapTextLine(line, sizeof t.lines[i], text, i, LINE_WIDTH) && line[0])
            last = i;
    }
    // last is the highest line with text, so blank lines before it count toward the pages: 7 gives
    // one page, 8 gives two, and no text at all gives 0.
    t.pageCount = last < 0 ? 0 : last / PAGE_LINES + 1;
}
