#include "core/records.h"

#include <cstring>

#include "core/gamedata.h"
#include "core/status.h"
#include "core/tokens.h"
#include "core/chardata.h"

namespace {

constexpr char kUnknown[] = "???";

int num(const char* r, int f) { return getIntegerToken(r, '|', f); }

// Field f unescaped into buf (at most 1023 bytes).
const char* textField(const char* r, int f, char (&buf)[1024])
{
    getStringToken(r, '|', f, sizeof buf - 1, buf);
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
    if (static_cast<int>(std::strlen(text)) < size)
        std::strcpy(out, text);
}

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
    if (loggingOut || slot < 0 || slot >= 5 || !record)
        return 0;
    PET_DATA& p = petTable[slot];
    MaskedRecord r = openMaskedRecord(record);
    if (r.mask == 0) {
        std::memset(&p, 0, sizeof p);
        return 0;
    }
    p.used = 1;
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
    if (r.number(24, &v)) {
        p.marked = (v & 0x10) ? 1 : 0;
        p.flags = static_cast<int16_t>(v & ~0x10);
    }
    r.number(25, &p.health);
    return r.mask;
}

int fillPetKP2(int slot, const char* record)
{
    if (loggingOut || slot < 0 || slot >= 5 || !record)
        return 0;
    PET_DATA& p = petTable[slot];
    MaskedRecord r = openMaskedRecord(record);
    if (r.mask == 0) {
        p.used = 0;
        p.name[0] = '\0';
        p.nickname[0] = '\0';
        return 0;
    }
    p.used = 1;
    for (int i = 0; i < 5; i++)
        r.number(1 + i, &p.valueP1[i]);
    for (int i = 0; i < 4; i++)
        r.number(6 + i, &p.valueP6[i]);
    for (int i = 0; i < 6; i++)
        r.number(10 + i, &p.valueP10[i]);
    r.number(16, &p.orderKey);
    return r.mask;
}

void fillPetTechs(int slot, const char* record)
{
    if (loggingOut || slot < 0 || slot >= 5 || !record || !petTable[slot].used)
        return;
    PET_DATA& p = petTable[slot];
    std::memset(p.techs, 0, sizeof p.techs);
    char buf[1024];
    for (int g = 0;; g++) {
        int f = 1 + 8 * g;
        if (!fieldExists(record, '|', f))
            break;
        int idx = num(record, f);
        if (idx < 0)
            break;
        if (idx >= 10)
            continue;
        PET_TECH& t = p.techs[idx];
        textField(record, f + 2, buf);
        if (buf[0] == '\0') {
            t.used = 0;
            t.name[0] = '\0';
            t.text[0] = '\0';
            t.valueT5 = 0;
            continue;
        }
        t.used = 1;
        t.valueT2 = static_cast<int16_t>(num(record, f + 1));
        storeOrUnknown(t.name, sizeof t.name, buf);
        storeOrUnknown(t.text, sizeof t.text, textField(record, f + 3, buf));
        t.valueT5 = num(record, f + 4);
        t.valueT6 = static_cast<int16_t>(num(record, f + 5));
        t.valueT7 = static_cast<int16_t>(num(record, f + 6));
        t.valueT8 = num(record, f + 7);
    }
    makePetTechOrder(p.techs, p.techOrder, 10);
}

int fillSkillsCS(const char* record)
{
    if (loggingOut || !record)
        return 0;
    int wantRecipes = 0;
    char buf[1024];
    for (int g = 0;; g++) {
        int f = 1 + 11 * g;
        if (!fieldExists(record, '|', f))
            break;
        int idx = num(record, f);
        if (idx < 0)
            break;
        if (idx >= SKILL_COUNT)
            continue;
        SKILL_DATA& s = skillTable[idx];
        textField(record, f + 2, buf);
        int s4 = num(record, f + 3);
        int s5 = num(record, f + 4);
        if (buf[0] == '\0' && s4 < 0 && s5 < 0) {
            clearSkill(s);
            clearRecipes(&s);
            continue;
        }
        storeOrUnknown(s.name, sizeof s.name, buf);
        s.valueS2 = num(record, f + 1);
        s.valueS4 = s4;
        s.valueS5 = s5;
        s.valueS6 = num(record, f + 5);
        s.valueS7 = num(record, f + 6);
        s.valueS8 = static_cast<int8_t>(num(record, f + 7));
        s.category = num(record, f + 8);
        s.valueS10 = num(record, f + 9);
        s.displayKey = num(record, f + 10);
        if (s.category == 1)
            wantRecipes |= 1 << idx;
    }
    sortSkillOrder(skillTable, skillOrder, SKILL_COUNT);
    skillSwapPending = 0;
    return wantRecipes;
}

void fillSkillTechs(int skill, const char* record)
{
    if (loggingOut || skill < 0 || skill >= SKILL_COUNT || !record)
        return;
    SKILL_DATA& s = skillTable[skill];
    std::memset(s.techs, 0, sizeof s.techs);
    char buf[1024];
    int n = 0;
    for (int g = 0; n < SKILL_TECH_COUNT && fieldExists(record, '|', 1 + 6 * g); g++) {
        int f = 1 + 6 * g;
        textField(record, f, buf);
        if (buf[0] == '\0')
            continue;
        SKILL_TECH& t = s.techs[n++];
        storeOrUnknown(t.name, sizeof t.name, buf);
        storeOrUnknown(t.text, sizeof t.text, textField(record, f + 1, buf));
        t.valueU3 = num(record, f + 2);
        t.valueU4 = num(record, f + 3);
        int u5 = num(record, f + 4);
        t.valueU5Low = u5 & 0xFFF;
        t.valueU5High = (u5 >> 12) & 0xF;
        t.present = 1;
        t.valueU6 = num(record, f + 5);
    }
}

void fillRecipes(int skill, const char* record)
{
    if (loggingOut || skill < 0 || skill >= SKILL_COUNT || !record)
        return;
    SKILL_DATA& s = skillTable[skill];
    s.recipeRebirth = rebirthOn;
    char buf[1024];
    for (int i = 0; i < RECIPE_COUNT; i++) {
        int f = 1 + 22 * i;
        RECIPE& r = s.recipes[i];
        r.valueR1 = num(record, f);
        r.valueR2 = num(record, f + 1);
        r.valueR3 = num(record, f + 2);
        copyTextCut(r.name, textField(record, f + 3, buf), sizeof r.name);
        copyTextCut(r.text, textField(record, f + 4, buf), sizeof r.text);
        r.valueR6 = num(record, f + 5);
        r.valueR7 = num(record, f + 6);
        for (int k = 0; k < 5; k++) {
            RECIPE_INGREDIENT& in = r.ingredients[k];
            int g = f + 7 + 3 * k;
            in.id = num(record, g);
            copyTextCut(in.name, textField(record, g + 1, buf), sizeof in.name);
            in.amount = num(record, g + 2);
        }
    }
}

void fillTitles(const char* record)
{
    if (loggingOut || !record)
        return;
    char buf[1024];
    for (int i = 0; i < TITLE_COUNT; i++) {
        TITLE_DATA& t = titleTable[i];
        int f = 1 + 3 * i;
        int id = num(record, f + 1);
        if (id < 0) {
            t.id = -1;
            t.value = -1;
            t.name[0] = '\0';
            continue;
        }
        t.id = id;
        t.value = num(record, f + 2);
        copyTextCut(t.name, textField(record, f, buf), sizeof t.name);
    }
    copyTitleTable(titleSorted, titleTable, TITLE_COUNT);
    sortTitleTable(titleSorted, TITLE_COUNT);
}

int fillPartyCN(int slot, const char* record)
{
    if (loggingOut || slot < 0 || slot >= 5 || !record)
        return 0;
    PARTY_DATA& p = partyTable[slot];
    MaskedRecord r = openMaskedRecord(record);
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
    return r.mask;
}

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
        int f = 1 + 7 * i;
        if (!fieldExists(record, '|', f))
            break;
        ADDRESS_DATA& a = addressBook[i];
        if (num(record, f) <= 0) {
            emptyAddress(a);
            continue;
        }
        storeIfFits(a.name, sizeof a.name, textField(record, f + 1, buf));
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
