/*
 * Turns '|'-separated server records into the global pet, skill, title, party and address tables.
 * "KP", "KP2" and "CN" are opened as masked records, where a zero mask empties the slot; the
 * others are plain field lists, read in fixed-size groups or by computed field numbers. Group
 * readers step from one group to the next with fieldAt, and their texts pass through a 1024-byte
 * buffer before a size-checked store. The fill functions change nothing while loggingOut is set or
 * when the record is null. Sorted orders are rebuilt after the table they describe has been
 * filled.
 */
#include "core/records.h"

#include <cstring>

#include "core/chardata.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/status.h"
#include "core/tokens.h"

namespace {

constexpr char kUnknown[] = "???";

// "KP" flags bit that goes to the marked field.
constexpr int PET_FLAG_MARK = 0x10;
// A skill of this category has recipes.
constexpr int SKILL_CATEGORY_RECIPES = 1;

// The fields of a group, counted from its first: "PT" techniques, "CS"
// skills, "CT" skill techniques, "IR" recipes, "TITLE" titles.
enum PetTechField : int { PT_INDEX = 1, PT_T2, PT_NAME, PT_TEXT, PT_T5, PT_T6, PT_T7, PT_T8, PT_FIELDS = PT_T8 };
// The position of each name is its field number in the group. CS_KEY comes out as 11, so the next
// skill's index is field 12 counted from this group's first.
enum SkillField : int {
    CS_INDEX = 1,
    CS_S2,
    CS_NAME,
    CS_S4,
    CS_S5,
    CS_S6,
    CS_S7,
    CS_S8,
    CS_CATEGORY,
    CS_S10,
    CS_KEY,
    CS_FIELDS = CS_KEY,
};
enum SkillTechField : int { CT_NAME = 1, CT_TEXT, CT_U3, CT_U4, CT_U5, CT_U6, CT_FIELDS = CT_U6 };
enum RecipeField : int {
    IR_R1 = 1,
    IR_R2,
    IR_R3,
    IR_NAME,
    IR_TEXT,
    IR_R6,
    IR_R7,
    IR_INGREDIENTS,   // id, name, amount each
    IR_INGREDIENT_FIELDS = 3,
    // 7 + 3 * 5 = 22 fields for one recipe, so the next one starts at field 23. Changing
    // RECIPE_INGREDIENT_COUNT therefore changes the record layout that is expected.
    IR_FIELDS = IR_R7 + IR_INGREDIENT_FIELDS * RECIPE_INGREDIENT_COUNT,
};
enum TitleField : int { TITLE_NAME = 1, TITLE_ID, TITLE_VALUE, TITLE_FIELDS = TITLE_VALUE };
// "CT" field U5: the low 12 bits and bits 12 to 15.
constexpr int U5_LOW_MASK = 0xFFF;
// For example 0x3005 splits into low part 5 and high part 3.
constexpr int U5_HIGH_SHIFT = 12;
constexpr int U5_HIGH_MASK = 0xF;

int num(const char* r, int f) { return getIntegerToken(r, '|', f); }

// Field f unescaped into buf (at most 1023 bytes).
const char* textField(const char* r, int f, char (&buf)[1024])
{
    getStringToken(r, '|', f, sizeof buf - 1, buf);
    // Several callers ignore the result and read buf afterwards, so they depend on the unescaped
    // text ending up in buf itself.
    return makeStringFromEscaped(buf);
}

// Stores the text when it fits, else "???".
void storeOrUnknown(char* out, int size, const char* text)
{
    if (static_cast<int>(std::strlen(text)) < size)
        std::strcpy(out, text);
    else
        std::strcpy(out, kUnknown);
}

// Stores the text when it fits, else leaves the field.
void storeIfFits(char* out, int size, const char* text)
{
    // An empty text fits and so clears the field; only a text that is too long keeps the old one.
    if (static_cast<int>(std::strlen(text)) < size)
        std::strcpy(out, text);
}

// Category, display key and the other numbers stay as they were. The recipes are not touched here
// either, which is why fillSkillsCS calls clearRecipes next to this.
void clearSkill(SKILL_DATA& s)
{
    s.name[0] = '\0';
    s.valueS4 = 0;
    s.valueS5 = 0;
    std::memset(s.techs, 0, sizeof s.techs);
}

}   // namespace

int fillPetKP(int slot, const char* record)
{
    if (loggingOut || !record)
        return 0;
    if (slot < 0 || slot >= PET_SLOT_COUNT) {
        logOnce("KP: pet slot %d dropped", slot);
        return 0;
    }
    PET_DATA& p = petTable[slot];
    MaskedRecord r = openMaskedRecord(record);
    // A zero mask frees the slot. This wipes the whole pet, including the techniques and the
    // values that "KP2" filled.
    if (r.mask == 0) {
        std::memset(&p, 0, sizeof p);
        return 1;
    }
    p.used = 1;
    // Takes the fields whose target is narrower than 32 bits. It has no initial value, so it may
    // be read only after number() returned true.
    int32_t v;
    r.number(1, &p.graphicNo);
    if (r.number(2, &v))
        p.state = static_cast<int16_t>(v);
    r.number(3, &p.lp);
    r.number(4, &p.maxLp);
    r.number(5, &p.fp);
    r.number(6, &p.maxFp);
    r.number(7, &p.valueK7);
    r.number(8, &p.valueK8);
    r.number(9, &p.level);
    for (int i = 0; i < 6; i++)
        r.number(10 + i, &p.valueK10[i]);
    for (int i = 0; i < 4; i++)
        r.number(16 + i, &p.valueK16[i]);
    r.number(20, &p.valueK20);
    if (r.number(21, &v))
        p.valueK21 = static_cast<int16_t>(v);
    r.text(22, p.name, sizeof p.name);
    r.text(23, p.nickname, sizeof p.nickname);
    // The mark bit is split off so that flags never contains it: 0x13 gives marked 1 and flags 3.
    if (r.number(24, &v)) {
        p.marked = (v & PET_FLAG_MARK) ? 1 : 0;
        p.flags = static_cast<int16_t>(v & ~PET_FLAG_MARK);
    }
    r.number(25, &p.health);
    return 1;
}

int fillPetKP2(int slot, const char* record)
{
    if (loggingOut || !record)
        return 0;
    if (slot < 0 || slot >= PET_SLOT_COUNT) {
        logOnce("KP2: pet slot %d dropped", slot);
        return 0;
    }
    PET_DATA& p = petTable[slot];
    MaskedRecord r = openMaskedRecord(record);
    // Unlike "KP", an empty record here drops only the used mark and both names; the remaining
    // values stay in the slot.
    if (r.mask == 0) {
        p.used = 0;
        p.name[0] = '\0';
        p.nickname[0] = '\0';
        return 1;
    }
    p.used = 1;
    // The field numbers run on through the three loops: 1 to 5, 6 to 9 and 10 to 15, followed by
    // the order key at 16.
    for (int i = 0; i < 5; i++)
        r.number(1 + i, &p.valueP1[i]);
    for (int i = 0; i < 4; i++)
        r.number(6 + i, &p.valueP6[i]);
    for (int i = 0; i < 6; i++)
        r.number(10 + i, &p.valueP10[i]);
    r.number(16, &p.orderKey);
    return 1;
}

void fillPetTechs(int slot, const char* record)
{
    if (loggingOut || !record)
        return;
    if (slot < 0 || slot >= PET_SLOT_COUNT) {
        logOnce("PT: pet slot %d dropped", slot);
        return;
    }
    PET_DATA& p = petTable[slot];
    // The slot has to be filled by "KP" or "KP2" first; techniques for an unused slot are ignored.
    if (!p.used)
        return;
    // The record replaces the whole list, so an index it does not mention ends up unused.
    std::memset(p.techs, 0, sizeof p.techs);
    char buf[1024];
    // g points at the first field of a group, and field 9 from there starts the next one. The loop
    // ends when fieldAt gives null.
    for (const char* g = record; g; g = fieldAt(g, PT_FIELDS + 1)) {
        int idx = num(g, PT_INDEX);
        if (idx < 0)
            break;   // an empty or missing index ends the list
        if (idx >= PET_TECH_COUNT) {
            logOnce("PT: technique %d dropped", idx);
            continue;
        }
        PET_TECH& t = p.techs[idx];
        textField(g, PT_NAME, buf);
        // Matters when an index occurs twice: a later group without a name removes the technique
        // an earlier one stored.
        if (buf[0] == '\0') {
            t.used = 0;
            t.name[0] = '\0';
            t.text[0] = '\0';
            t.valueT5 = 0;
            continue;
        }
        t.used = 1;
        t.valueT2 = static_cast<int16_t>(num(g, PT_T2));
        // The name must be stored before the next line, which reuses buf for the text.
        storeOrUnknown(t.name, sizeof t.name, buf);
        storeOrUnknown(t.text, sizeof t.text, textField(g, PT_TEXT, buf));
        t.valueT5 = num(g, PT_T5);
        t.valueT6 = static_cast<int16_t>(num(g, PT_T6));
        t.valueT7 = static_cast<int16_t>(num(g, PT_T7));
        t.valueT8 = num(g, PT_T8);
    }
    makePetTechOrder(p.techs, p.techOrder, PET_TECH_COUNT);
}

void fillSkillsCS(const char* record, void (*wantRecipes)(int skill))
{
    if (loggingOut || !record)
        return;
    char buf[1024];
    for (const char* g = record; g; g = fieldAt(g, CS_FIELDS + 1)) {
        int idx = num(g, CS_INDEX);
        if (idx < 0)
            break;   // an empty or missing index ends the list
        if (idx >= SKILL_COUNT) {
            logOnce("CS: skill %d dropped", idx);
            continue;
        }
        SKILL_DATA& s = skillTable[idx];
        textField(g, CS_NAME, buf);
        int s4 = num(g, CS_S4);
        int s5 = num(g, CS_S5);
        // All three must be empty for the skill to be removed. A skill with an empty name but a
        // level of 0 or more is still stored.
        if (buf[0] == '\0' && s4 < 0 && s5 < 0) {
            clearSkill(s);
            clearRecipes(&s);
            continue;
        }
        storeOrUnknown(s.name, sizeof s.name, buf);
        s.valueS2 = num(g, CS_S2);
        s.valueS4 = s4;
        s.valueS5 = s5;
        s.valueS6 = num(g, CS_S6);
        s.valueS7 = num(g, CS_S7);
        s.valueS8 = static_cast<int8_t>(num(g, CS_S8));
        s.category = num(g, CS_CATEGORY);
        s.valueS10 = num(g, CS_S10);
        s.displayKey = num(g, CS_KEY);
        // The callback runs while later groups are still unread and before skillOrder is rebuilt,
        // so it must not rely on either.
        if (s.category == SKILL_CATEGORY_RECIPES && wantRecipes)
            wantRecipes(idx);
    }
    // Skills not named in the record keep their old data, so the order is made from the full table
    // and not just from what arrived.
    sortSkillOrder(skillTable, skillOrder, SKILL_COUNT);
    skillSwapPending = 0;
}

void fillSkillTechs(int skill, const char* record)
{
    if (loggingOut || !record)
        return;
    if (skill < 0 || skill >= SKILL_COUNT) {
        logOnce("CT: skill %d dropped", skill);
        return;
    }
    SKILL_DATA& s = skillTable[skill];
    std::memset(s.techs, 0, sizeof s.techs);
    char buf[1024];
    // Counts stored techniques, not groups read. Nameless groups are skipped without using a
    // place, so if groups 1 and 3 have names they land in techs[0] and techs[1].
    int n = 0;
    for (const char* g = record; g && n < SKILL_TECH_COUNT; g = fieldAt(g, CT_FIELDS + 1)) {
        textField(g, CT_NAME, buf);
        if (buf[0] == '\0')
            continue;
        SKILL_TECH& t = s.techs[n++];
        storeOrUnknown(t.name, sizeof t.name, buf);
        storeOrUnknown(t.text, sizeof t.text, textField(g, CT_TEXT, buf));
        t.valueU3 = num(g, CT_U3);
        t.valueU4 = num(g, CT_U4);
        int u5 = num(g, CT_U5);
        t.valueU5Low = u5 & U5_LOW_MASK;
        t.valueU5High = (u5 >> U5_HIGH_SHIFT) & U5_HIGH_MASK;
        t.present = 1;
        t.valueU6 = num(g, CT_U6);
    }
}

void fillRecipes(int skill, const char* record)
{
    if (loggingOut || !record)
        return;
    if (skill < 0 || skill >= SKILL_COUNT) {
        logOnce("IR: skill %d dropped", skill);
        return;
    }
    SKILL_DATA& s = skillTable[skill];
    // Keeps the rebirthOn value that was in force when this recipe list was stored.
    s.recipeRebirth = rebirthOn;
    char buf[1024];
    // A short record leaves the remaining recipes empty (id -1).
    const char* g = record;
    // Walks the table rather than the record, so all the recipes are rewritten. Once g is null,
    // fields are read from "", which gives -1 for numbers and empty texts.
    for (RECIPE& r : s.recipes) {
        const char* f = g ? g : "";
        r.valueR1 = num(f, IR_R1);
        r.valueR2 = num(f, IR_R2);
        r.valueR3 = num(f, IR_R3);
        storeIfFits(r.name, sizeof r.name, textField(f, IR_NAME, buf));
        storeIfFits(r.text, sizeof r.text, textField(f, IR_TEXT, buf));
        r.valueR6 = num(f, IR_R6);
        r.valueR7 = num(f, IR_R7);
        for (int k = 0; k < RECIPE_INGREDIENT_COUNT; k++) {
            RECIPE_INGREDIENT& in = r.ingredients[k];
            // Ingredient 2, for example, starts at 8 + 3 * 2 = 14: id in field 14, name in 15,
            // amount in 16.
            int at = IR_INGREDIENTS + IR_INGREDIENT_FIELDS * k;
            in.id = num(f, at);
            storeIfFits(in.name, sizeof in.name, textField(f, at + 1, buf));
            in.amount = num(f, at + 2);
        }
        g = fieldAt(g, IR_FIELDS + 1);
    }
}

void fillTitles(const char* record)
{
    if (loggingOut || !record)
        return;
    char buf[1024];
    const char* g = record;
    // Every title is rewritten from its position in the record; places past the record's end read
    // an id below 0 and are emptied.
    for (TITLE_DATA& t : titleTable) {
        const char* f = g ? g : "";
        int id = num(f, TITLE_ID);
        if (id < 0) {
            t.id = -1;
            t.value = -1;
            t.name[0] = '\0';
        } else {
            t.id = id;
            t.value = num(f, TITLE_VALUE);
            copyTextCut(t.name, textField(f, TITLE_NAME, buf), sizeof t.name);
        }
        g = fieldAt(g, TITLE_FIELDS + 1);
    }
    // Sorting works on the copy, so titleTable keeps the order of the record.
    copyTitleTable(titleSorted, titleTable, TITLE_COUNT);
    sortTitleTable(titleSorted, TITLE_COUNT);
}

int fillPartyCN(int slot, const char* record)
{
    if (loggingOut || slot < 0 || slot >= 5 || !record)
        return 0;
    PARTY_DATA& p = partyTable[slot];
    MaskedRecord r = openMaskedRecord(record);
    // Zeroing the member also drops its task pointer. The return value is 0, the same as for a
    // rejected call.
    if (r.mask == 0) {
        std::memset(&p, 0, sizeof p);
        return 0;
    }
    p.used = 1;
    r.number(1, &p.objectId);
    r.number(2, &p.valueN2);
    r.number(3, &p.valueN3);
    r.number(4, &p.valueN4);
    r.number(5, &p.valueN5);
    char name[1024];
    if (r.text(6, name, sizeof name))
        storeOrUnknown(p.name, 17, name);
    // The mask tells the caller which fields the record carried.
    return r.mask;
}

// The numbers and both status texts stay, so used has to be checked before they are read.
static void emptyAddress(ADDRESS_DATA& a)
{
    a.used = 0;
    a.name[0] = '\0';
    a.text2[0] = '\0';
}

void fillAddressAB(const char* record)
{
    if (loggingOut || !record)
        return;
    char buf[1024];
    for (int i = 0; i < ADDRESS_COUNT; i++) {
        // Seven fields an entry: entry 0 starts at field 1, entry 2 at field 15.
        int f = 1 + 7 * i;
        // A short record ends here, and the entries after it keep what they had.
        if (!fieldExists(record, '|', f))
            break;
        ADDRESS_DATA& a = addressBook[i];
        if (num(record, f) <= 0) {
            emptyAddress(a);
            continue;
        }
        storeIfFits(a.name, sizeof a.name, textField(record, f + 1, buf));
        // A record may stop right after a name. The entry then counts as used with its other
        // values unchanged, and reading ends.
        if (!fieldExists(record, '|', f + 2)) {
            a.used = 1;
            break;
        }
        a.used = 1;
        storeIfFits(a.text2, sizeof a.text2, textField(record, f + 2, buf));
        a.regNo = num(record, f + 3);
        a.valueA5 = num(record, f + 4);
        a.online = static_cast<int16_t>(num(record, f + 5));
        a.valueA7 = num(record, f + 6);
    }
}

void fillAddressABG(const char* record)
{
    if (loggingOut || !record)
        return;
    char buf[1024];
    // Two status texts an entry, matched by position alone: entry 3 takes fields 7 and 8. The used
    // mark is neither checked nor changed.
    for (int i = 0; i < ADDRESS_COUNT && fieldExists(record, '|', 1 + 2 * i); i++) {
        ADDRESS_DATA& a = addressBook[i];
        storeIfFits(a.status1, sizeof a.status1, textField(record, 1 + 2 * i, buf));
        storeIfFits(a.status2, sizeof a.status2, textField(record, 2 + 2 * i, buf));
    }
}

int fillAddressABI(int entry, const char* record)
{
    if (loggingOut || entry < 0 || entry >= ADDRESS_COUNT || !record)
        return 0;
    ADDRESS_DATA& a = addressBook[entry];
    // An entry emptied this way returns 0 without looking at field 8, so no mail clearing is
    // requested for it.
    if (num(record, 1) <= 0) {
        emptyAddress(a);
        return 0;
    }
    char buf[1024];
    a.used = 1;
    storeIfFits(a.name, sizeof a.name, textField(record, 2, buf));
    storeIfFits(a.text2, sizeof a.text2, textField(record, 3, buf));
    a.regNo = num(record, 4);
    a.valueA5 = num(record, 5);
    a.online = static_cast<int16_t>(num(record, 6));
    a.valueA7 = num(record, 7);
    int clearMail = num(record, 8) == 1;
    storeIfFits(a.status1, sizeof a.status1, textField(record, 9, buf));
    storeIfFits(a.status2, sizeof a.status2, textField(record, 10, buf));
    return clearMail;
}

void setOwnCaption(const char* text) { storeOrUnknown(ownCaption, sizeof ownCaption, text ? text : ""); }
