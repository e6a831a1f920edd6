/*
 * Turns the server's storage records into storageView and keeps the bag mirror beside it.
 * parseStorageData goes by the record's letter: a whole storage is read at fixed field numbers,
 * while a partial item or pet record is walked by slot number, and both end in the same group
 * readers. These share one Reader, whose buffer the next cut overwrites, so each text is copied
 * out before another is read. The mirror is filled from itemTable instead.
 */
#include "core/storage.h"

#include <cstring>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/tokens.h"

namespace {

constexpr char kUnknown[] = "???";
constexpr int TOKEN_SIZE = 1023;
constexpr int ITEM_NAME_MAX = 28;
constexpr int PET_NAME_MAX = 16;
constexpr int TECH_NAME_MAX = 24;
// Flag bits of an item that may not be put into storage.
constexpr int NO_DEPOSIT_FLAGS = 0x60;
constexpr int BAG_FIRST = 8;
constexpr int BAG_LAST = 27;

// Fields of the records, counted from 1.
constexpr int ITEM_GROUP_FIELDS = 6;
constexpr int PET_GROUP_FIELDS = 33;
constexpr int WHOLE_FIRST_ITEM = 2;
constexpr int WHOLE_FIRST_PET = WHOLE_FIRST_ITEM + ITEM_GROUP_FIELDS * STORAGE_ITEM_COUNT;   // 122
constexpr int WHOLE_GOLD = WHOLE_FIRST_PET + PET_GROUP_FIELDS * STORAGE_PET_COUNT;           // 287
static_assert(WHOLE_GOLD == 287);

// Offsets from a group's first field, so one reader serves both the whole record and the slot
// records. In "A", item 1 starts at field 8 and its name is field 11.
enum ItemGroupField : int { IG_GRAPHIC = 0, IG_COUNT, IG_FLAGS, IG_NAME, IG_NAME2, IG_TEXT };
enum PetGroupField : int {
    PG_DISPLAY_NAME = 0,
    PG_LEVEL,
    PG_FAMILY,
    PG_MAX_LP,
    PG_MAX_FP,
    PG_STATS,
    PG_EXTRA = PG_STATS + STORAGE_STAT_COUNT,
    PG_NAME,
    PG_GRAPHIC,
    PG_DETAILS,
    PG_BARS = PG_DETAILS + PET_DETAIL_COUNT,
    PG_TECHS = PG_BARS + PET_BAR_COUNT,
};
static_assert(PG_TECHS + PET_TECH_COUNT == PET_GROUP_FIELDS);

struct Reader {
    const char* text;
    char buf[TOKEN_SIZE + 1];

    int num(int f) const { return getIntegerToken(text, '|', f); }
    // Field f cut out and unescaped into buf; 1 when it is the last field.
    int cut(int f)
    {
        // Cutting comes before unescaping: an escaped '|' inside a name turns into a real one only
        // after the fields are split.
        int last = getStringToken(text, '|', f, TOKEN_SIZE, buf);
        makeStringFromEscaped(buf);
        return last;
    }
};

// The text when it is 1 to max bytes long, else "???".
void storeOrUnknown(char* out, const char* text, int max)
{
    // A text over max is replaced, not shortened; out must hold max + 1 bytes.
    size_t n = std::strlen(text);
    std::strcpy(out, n >= 1 && n <= static_cast<size_t>(max) ? text : kUnknown);
}

void readItemGroup(Reader& r, int first, int slot)
{
    BANK_ITEM& it = storageView.bankItems[STORAGE_SIDE][slot];
    // Cleared first, so a group without a graphic number (0, or -1 when the field is missing)
    // empties the slot.
    it = {};
    int g = r.num(first + IG_GRAPHIC);
    if (g <= 0)
        return;
    it.used = 1;
    it.graphicNo = g;
    it.count = r.num(first + IG_COUNT);
    it.flags = r.num(first + IG_FLAGS);
    // The name counts only when a field follows it; a record ending here leaves the slot used but
    // nameless.
    if (r.cut(first + IG_NAME))
        return;
    storeOrUnknown(it.name, r.buf, ITEM_NAME_MAX);
    if (r.cut(first + IG_NAME2))
        return;
    copyTextCut(it.name2, r.buf, sizeof it.name2);
    // The description may be the record's last field, so the result of this cut is not tested.
    r.cut(first + IG_TEXT);
    setBankItemText(slot, STORAGE_SIDE, r.buf);
}

void readPetGroup(Reader& r, int first, int slot)
{
    BANK_PET& p = storageView.bankPets[slot];
    p = {};
    if (r.cut(first + PG_DISPLAY_NAME))
        return;
    storeOrUnknown(p.displayName, r.buf, PET_NAME_MAX);
    int level = r.num(first + PG_LEVEL);
    // A missing or negative level leaves the slot unused, though the display name is already
    // stored.
    if (level < 0)
        return;
    p.used = 1;
    p.level = level;
    p.family = static_cast<int16_t>(r.num(first + PG_FAMILY));
    p.maxLp = r.num(first + PG_MAX_LP);
    p.maxFp = r.num(first + PG_MAX_FP);
    for (int k = 0; k < STORAGE_STAT_COUNT; k++)
        p.stats[(size_t)k] = r.num(first + PG_STATS + k);
    p.extra = r.num(first + PG_EXTRA);
    r.cut(first + PG_NAME);
    copyTextCut(p.name, r.buf, sizeof p.name);
    p.graphicNo = r.num(first + PG_GRAPHIC);
    for (int k = 0; k < PET_DETAIL_COUNT; k++)
        p.details[(size_t)k] = r.num(first + PG_DETAILS + k);
    for (int k = 0; k < PET_BAR_COUNT; k++)
        p.bars[(size_t)k] = r.num(first + PG_BARS + k);
    for (int k = 0; k < PET_TECH_COUNT; k++) {
        // A name that no field follows stays empty. In "A" the gold field stands behind the last
        // pet's last name.
        if (r.cut(first + PG_TECHS + k))
            continue;
        storeOrUnknown(p.techs[k].name, r.buf, TECH_NAME_MAX);
    }
}

// "I" and "P": records of a slot number and a group, until a slot below 0.
// A slot past the table skips its record.
void readSlotRecords(Reader& r, int groupFields, int slots, void (*read)(Reader&, int, int), const char* what)
{
    // The step is one more than the group, for the slot number itself: item records have theirs at
    // fields 2, 9, 16 and so on. A missing slot number reads as -1 and ends the loop.
    for (int f = 2;; f += groupFields + 1) {
        int s = r.num(f);
        if (s < 0)
            return;
        if (s >= slots) {
            logOnce("storage: %s slot %d dropped", what, s);
            continue;
        }
        read(r, f + 1, s);
    }
}

}   // namespace

int parseStorageData(const char* text)
{
    if (!text)
        return 0;
    Reader r;
    r.text = text;
    // The letter must be a single character with a '|' behind it.
    if (r.cut(1) || std::strlen(r.buf) != 1)
        return 0;
    switch (r.buf[0]) {
    case 'A':
        // A short "A" record empties the item slots it does not reach, since their missing graphic
        // numbers read as -1.
        for (int n = 0; n < STORAGE_ITEM_COUNT; n++)
            readItemGroup(r, WHOLE_FIRST_ITEM + ITEM_GROUP_FIELDS * n, n);
        for (int k = 0; k < STORAGE_PET_COUNT; k++)
            readPetGroup(r, WHOLE_FIRST_PET + PET_GROUP_FIELDS * k, k);
        storageView.bankGold = r.num(WHOLE_GOLD);
        return 1;
    case 'G': storageView.bankGold = r.num(2); return 0;
    case 'I': readSlotRecords(r, ITEM_GROUP_FIELDS, STORAGE_ITEM_COUNT, readItemGroup, "item"); return 0;
    case 'P': readSlotRecords(r, PET_GROUP_FIELDS, STORAGE_PET_COUNT, readPetGroup, "pet"); return 0;
    default: return 0;
    }
}

void setBankItemText(int slot, int side, const char* text)
{
    if (slot < 0 || slot >= STORAGE_ITEM_COUNT || side < 0 || side > BAG_MIRROR_SIDE)
        return;
    BANK_ITEM& it = storageView.bankItems[side][slot];
    // The item table's own wrapping, so both tooltips page alike.
    ITEM_DATA wrapped{};
    setItemText(&wrapped, text);
    static_assert(sizeof it.lines == sizeof wrapped.lines);
    std::memcpy(it.lines, wrapped.lines, sizeof it.lines);
    it.pageCount = wrapped.pageCount;
}

void copyItemToBankView(int side, int bagIndex)
{
    if (bagIndex < 0 || bagIndex >= STORAGE_ITEM_COUNT || side < 0 || side > BAG_MIRROR_SIDE)
        return;
    BANK_ITEM& it = storageView.bankItems[side][bagIndex];
    // Cleared before the used test, so an emptied bag slot empties its mirror entry too.
    it = {};
    const ITEM_DATA& src = itemTable[BAG_FIRST + bagIndex];
    if (!src.used)
        return;
    it.used = 1;
    it.graphicNo = src.graphicNo;
    it.count = src.count;
    it.pageCount = src.pageCount;
    static_assert(sizeof it.lines == sizeof src.lines);
    std::memcpy(it.lines, src.lines, sizeof it.lines);
    copyTextCut(it.name, src.name, sizeof it.name);
    it.flags = src.flags;   // the 16-bit word, sign-extended
    if (src.name2[0])
        copyTextCut(it.name2, src.name2, sizeof it.name2);
    if (it.flags & NO_DEPOSIT_FLAGS)
        it.noDeposit = -1;
}

void swapBankViewSlots(int side, int a, int b)
{
    // These are item slots, not entry numbers: slots 8 and 27 exchange entries 0 and 19.
    if (side < 0 || side > BAG_MIRROR_SIDE || a < BAG_FIRST || a > BAG_LAST || b < BAG_FIRST || b > BAG_LAST)
        return;
    BANK_ITEM t = storageView.bankItems[side][a - BAG_FIRST];
    storageView.bankItems[side][a - BAG_FIRST] = storageView.bankItems[side][b - BAG_FIRST];
    storageView.bankItems[side][b - BAG_FIRST] = t;
}
