// The own character's status record and the item table.
#pragma once

#include <cstddef>
#include <cstdint>

struct PLAYER_STATUS {
    int16_t statusTextIndex;
    int32_t level;
    int32_t lp, maxLp, fp, maxFp;
    int32_t rebirthValue;
    int32_t rebirthTimeLeft;
    int32_t rebirthTimeRunning;
    int32_t rebirthTimeStamp;
    int32_t valueC13, valueC14;
    int32_t pointStats[5];
    int32_t valueC10[3];   // C10-C12
    int32_t valueC16[6];   // C16-C21
    int32_t valueC22;
    int32_t valueD5[6];   // D5-D10
    int32_t valueD1[4];   // D1-D4
    int32_t attributes[4];
    int32_t injuryLevel;
    int32_t valueD14;
    int32_t gold;
    int32_t titleInUse;
    int32_t valueD11;
    char name[17];
    char nickname[17];
    char titleText2[33];
    char titleText3[33];
    int32_t valueD17;
    int32_t speedPercent;
    int32_t speedSteps;
    int32_t graphicNo;
    int32_t valueD16;
    int32_t objectId;
    int32_t direction;
    int16_t nameValue;
    int16_t nameFlags;
    int16_t stateFlags;
    int32_t stateValue;
    int16_t permissionFlags;
    int16_t battleRow;
};

constexpr int ITEM_SLOT_COUNT = 28;
// Slots 0-7 are equipment, the rest the bag.
constexpr int EQUIP_SLOT_COUNT = 8;
// ITEM_DATA::flags: equipment in effect.
constexpr int16_t ITEM_EQUIPPED = 0x80;
constexpr int ITEM_TEXT_LINES = 16;

struct ITEM_DATA {
    int16_t used;
    char name[29];
    char name2[17];
    char lines[ITEM_TEXT_LINES][96];
    int32_t pageCount;
    int32_t count;
    int32_t graphicNo;
    int32_t valueI9;
    int32_t valueI11;
    int32_t stackCount;
    int32_t valueI12;
    int16_t valueI6, valueI7, valueI8;
    int16_t flags;
    int16_t hasText;
    int32_t spare;
};

extern PLAYER_STATUS playerStatus;
extern ITEM_DATA itemTable[ITEM_SLOT_COUNT];
// Set while the log-out runs: the handlers leave the records alone.
extern int loggingOut;

// Masked record updates: field 1 is the base-62 mask, bit 0 means all fields.
// Present fields follow in bit order from field 2. Returns the mask.
int fillStatusCP(const char* record);
int fillStatusCP2(const char* record);

// Called around each slot an item message fills: before it changes and
// after it was stored (either may be null).
struct ITEM_FILL_CALLS {
    void (*before)(int slot);
    void (*after)(int slot);
};
// "IA": all 28 slots; "I": the listed slots (a slot outside 0-27 is dropped).
void fillItemsIA(const char* record, const ITEM_FILL_CALLS& calls = {});
void fillItemsI(const char* record, const ITEM_FILL_CALLS& calls = {});
// Exchanges two item records; a record landing on an equipment slot gets
// ITEM_EQUIPPED. 1 when done, 0 when a slot is outside 0-27 (dropped).
int swapItems(int a, int b);

// What the windows read of an item record's values (the group's fields, its
// slot not counted: 5 I6, 6 I7, 7 I8, 8 I9, 9 flags, 11 I12): the usable
// flag (bit 0 of I6), the equipment class (I7: 0-7 the equipment slot, above
// 22 usable items), the identified word (I8), the target flags given to the
// target choice (I9), the type number (I12) and the two-handed bit (0x08 of
// the flags word).
constexpr int ITEM_USABLE_BIT = 0x01;
constexpr int ITEM_TWO_HANDED = 0x08;
inline bool isItemUsable(const ITEM_DATA& item) { return (item.valueI6 & ITEM_USABLE_BIT) != 0; }
inline int itemEquipClass(const ITEM_DATA& item) { return item.valueI7; }
inline bool isItemIdentified(const ITEM_DATA& item) { return item.valueI8 != 0; }
inline int itemTargetFlags(const ITEM_DATA& item) { return item.valueI9; }
inline int itemTypeNumber(const ITEM_DATA& item) { return item.valueI12; }
inline bool isItemTwoHanded(const ITEM_DATA& item) { return (item.flags & ITEM_TWO_HANDED) != 0; }
// The crafting windows' reading: the key (I11), the item number that recipes
// and their ingredient rows name; the level the item skills compare, which
// the server sends in I9, the place of the target flags; and whether the item
// has a description.
inline int itemKey(const ITEM_DATA& item) { return item.valueI11; }
inline int itemLevel(const ITEM_DATA& item) { return item.valueI9; }
inline bool hasItemText(const ITEM_DATA& item) { return item.hasText != 0; }
// Records the own object id.
void setPlayerId(int id);

// Field n (1-based) of a '|' record and what follows it, or null when the
// record has fewer fields. Groups of fields are read from there.
const char* fieldAt(const char* record, int n);

// The walker of a masked record: next(bit) gives the record field number of
// the value for that bit, or 0 when the bit is absent.
struct MaskedRecord {
    const char* record;
    int mask;
    int nextField;
    int field(int bit);
    int number(int bit, int32_t* out);           // 1 when stored
    int text(int bit, char* out, int outSize);   // 1 when stored (fits)
};
MaskedRecord openMaskedRecord(const char* record);
