/*
 * Turns '|'-separated records into playerStatus and itemTable. Status records start with a mask:
 * openMaskedRecord reads it, and number and text then hand out the fields that follow through one
 * shared counter. Item records have no mask; fieldAt steps through them group by group, and
 * fillSlot writes a group into its slot between the caller's before and after calls. While
 * loggingOut is set, the fills and swapItems change nothing.
 */
#include "core/status.h"

#include <cstdlib>
#include <cstring>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/tokens.h"

MaskedRecord openMaskedRecord(const char* record)
{
    MaskedRecord r{record, getInteger62Token(record, '|', 1), 2};
    // -1 has every bit set and would make each field count as sent; 0 makes none count.
    if (r.mask == -1)
        r.mask = 0;
    return r;
}

// Bit 0 of the mask means all fields are present. With mask 10 (bits 1 and 3), field(1) gives 2,
// field(2) gives 0 and field(3) gives 3. Leaving out the call for a set bit would shift the later
// values by one field. 0 can stand for not sent because field 1 is the mask itself.
int MaskedRecord::field(int bit)
{
    // Fields are consumed in bit order; callers ask for bits ascending.
    if (!(mask & 1) && !(mask & (1 << bit)))
        return 0;
    return nextField++;
}

int MaskedRecord::number(int bit, int32_t* out)
{
    int f = field(bit);
    if (!f)
        return 0;
    *out = getIntegerToken(record, '|', f);
    return 1;
}

int MaskedRecord::text(int bit, char* out, int outSize)
{
    int f = field(bit);
    if (!f)
        return 0;
    char buf[1024];
    getStringToken(record, '|', f, sizeof buf - 1, buf);
    makeStringFromEscaped(buf);
    // outSize counts the closing zero, so 17 bytes take up to 16. A longer text leaves out as it
    // was, but its field is already consumed, so the next ones stay in step.
    if (static_cast<int>(std::strlen(buf)) >= outSize)
        return 0;
    std::strcpy(out, buf);
    return 1;
}

// Fields not sent keep their old value; the returned mask tells the caller which ones came, and 0
// means nothing was taken.
int fillStatusCP(const char* record)
{
    if (loggingOut || !record)
        return 0;
    MaskedRecord r = openMaskedRecord(record);
    PLAYER_STATUS& s = playerStatus;
    r.number(1, &s.lp);
    r.number(2, &s.maxLp);
    r.number(3, &s.fp);
    r.number(4, &s.maxFp);
    for (int i = 0; i < 5; i++)
        r.number(5 + i, &s.pointStats[i]);
    for (int i = 0; i < 3; i++)
        r.number(10 + i, &s.valueC10[i]);
    r.number(13, &s.valueC13);
    r.number(14, &s.valueC14);
    r.number(15, &s.level);
    for (int i = 0; i < 6; i++)
        r.number(16 + i, &s.valueC16[i]);
    r.number(22, &s.valueC22);
    for (int i = 0; i < 4; i++)
        r.number(23 + i, &s.attributes[i]);
    r.number(27, &s.gold);
    r.number(28, &s.titleInUse);
    r.text(29, s.name, sizeof s.name);
    r.text(30, s.nickname, sizeof s.nickname);
    return r.mask;
}

int fillStatusCP2(const char* record)
{
    if (loggingOut || !record)
        return 0;
    MaskedRecord r = openMaskedRecord(record);
    PLAYER_STATUS& s = playerStatus;
    for (int i = 0; i < 4; i++)
        r.number(1 + i, &s.valueD1[i]);
    for (int i = 0; i < 6; i++)
        r.number(5 + i, &s.valueD5[i]);
    r.number(11, &s.valueD11);
    r.number(12, &s.injuryLevel);
    int32_t v;
    if (r.number(13, &v))
        s.statusTextIndex = static_cast<int16_t>(v);
    r.number(14, &s.valueD14);
    r.number(15, &s.rebirthValue);
    r.number(16, &s.valueD16);
    r.number(17, &s.valueD17);
    // A sent speed of 0 or less counts as 100 percent; a missing one leaves the speed alone.
    if (r.number(18, &v))
        s.speedPercent = v <= 0 ? 100 : v;
    return r.mask;
}

// Fields count from 1, starting wherever record points, so n = 1 gives record itself. A null
// record gives null, which lets callers chain calls past the end.
const char* fieldAt(const char* record, int n)
{
    const char* p = record;
    for (int k = 1; p && k < n; k++)
        p = skipToSeparator(p, '|');
    return p;
}

namespace {

// The fields of an item group, counted from its name.
enum ItemGroupField : int {
    IG_NAME = 1,
    IG_COUNT,
    IG_TEXT,
    IG_GRAPHIC,
    IG_I6,
    IG_I7,
    IG_I8,
    IG_I9,
    IG_FLAGS,
    IG_I11,
    IG_I12,
    IG_STACK,
    IG_NAME2,
    // Equal to IG_NAME2, 13, so the last field's number is also the length of a group.
    IG_FIELDS = IG_NAME2,
};
// "I" groups carry the slot number before the item fields.
constexpr int I_GROUP_FIELDS = IG_FIELDS + 1;
// The description is read up to this many bytes.
constexpr int ITEM_TEXT_MAX = 767;

int16_t number16(const char* group, int f) { return static_cast<int16_t>(getIntegerToken(group, '|', f)); }

// One item group (its name the first field); an empty name empties the slot.
void fillItemGroup(ITEM_DATA& it, const char* group, bool clearName)
{
    char buf[1024];
    getStringToken(group, '|', IG_NAME, sizeof buf - 1, buf);
    makeStringFromEscaped(buf);
    // An empty name stops here: used, and with clearName the name, are reset, while the other
    // members keep their old values.
    if (buf[0] == '\0') {
        it.used = 0;
        if (clearName)
            it.name[0] = '\0';
        return;
    }
    it.used = 1;
    if (std::strlen(buf) < sizeof it.name)
        std::strcpy(it.name, buf);
    int count = getIntegerToken(group, '|', IG_COUNT);
    it.count = count < 0 ? 0 : count;
    char text[ITEM_TEXT_MAX + 1];
    getStringToken(group, '|', IG_TEXT, ITEM_TEXT_MAX, text);
    makeStringFromEscaped(text);
    setItemText(&it, text);
    it.graphicNo = getIntegerToken(group, '|', IG_GRAPHIC);
    it.valueI6 = number16(group, IG_I6);
    it.valueI7 = number16(group, IG_I7);
    it.valueI8 = number16(group, IG_I8);
    it.valueI9 = getIntegerToken(group, '|', IG_I9);
    it.flags = number16(group, IG_FLAGS);
    it.valueI11 = getIntegerToken(group, '|', IG_I11);
    it.valueI12 = getIntegerToken(group, '|', IG_I12);
    it.stackCount = getIntegerToken(group, '|', IG_STACK);
    getStringToken(group, '|', IG_NAME2, sizeof buf - 1, buf);
    makeStringFromEscaped(buf);
    if (std::strlen(buf) < sizeof it.name2)
        std::strcpy(it.name2, buf);
}

void fillSlot(int slot, const char* group, bool clearName, const ITEM_FILL_CALLS& calls)
{
    if (calls.before)
        calls.before(slot);
    // A missing group becomes an empty text, whose empty name empties the slot.
    fillItemGroup(itemTable[slot], group ? group : "", clearName);
    if (calls.after)
        calls.after(slot);
}

}   // namespace

void fillItemsIA(const char* record, const ITEM_FILL_CALLS& calls)
{
    if (loggingOut || !record)
        return;
    // Slot s starts at field 2 + 13 s; a short record empties the rest.
    const char* group = fieldAt(record, 2);
    for (int s = 0; s < ITEM_SLOT_COUNT; s++) {
        fillSlot(s, group, true, calls);
        // The next group starts 13 fields on, at field 14 counted from this one: slot 0 is at
        // field 2 of the record, slot 1 at 15. Once group is null it stays null.
        group = fieldAt(group, IG_FIELDS + 1);
    }
}

void fillItemsI(const char* record, const ITEM_FILL_CALLS& calls)
{
    if (loggingOut || !record)
        return;
    // Groups follow until one has no name field.
    for (const char* group = record; fieldAt(group, 2); group = fieldAt(group, I_GROUP_FIELDS + 1)) {
        int slot = getIntegerToken(group, '|', 1);
        // Checked before it indexes itemTable; continue still steps on to the next group, so one
        // bad slot does not end the record.
        if (slot < 0 || slot >= ITEM_SLOT_COUNT) {
            logOnce("I: item slot %d dropped", slot);
            continue;
        }
        // Passing false keeps the name of an emptied slot, unlike fillItemsIA.
        fillSlot(slot, fieldAt(group, 2), false, calls);
    }
}

int swapItems(int a, int b)
{
    if (loggingOut)
        return 0;
    if (a < 0 || a >= ITEM_SLOT_COUNT || b < 0 || b >= ITEM_SLOT_COUNT) {
        logOnce("SI: item slots %d and %d dropped", a, b);
        return 0;
    }
    ITEM_DATA t = itemTable[a];
    itemTable[a] = itemTable[b];
    itemTable[b] = t;
    // A record landing on an equipment slot is in effect.
    if (a < EQUIP_SLOT_COUNT)
        itemTable[a].flags = static_cast<int16_t>(itemTable[a].flags | ITEM_EQUIPPED);
    if (b < EQUIP_SLOT_COUNT)
        itemTable[b].flags = static_cast<int16_t>(itemTable[b].flags | ITEM_EQUIPPED);
    return 1;
}

void setPlayerId(int id) { playerStatus.objectId = id; }
