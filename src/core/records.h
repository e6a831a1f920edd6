// Game-state records the server fills: pets, skills, titles, party, address book.
#pragma once

#include <cstdint>

struct ORDER_ENTRY {
    int16_t used;
    int16_t index;
    int32_t key;
};
static_assert(sizeof(ORDER_ENTRY) == 8);

struct PET_TECH {
    int16_t used;
    int16_t valueT2, valueT6, valueT7;
    char name[25];
    char text[97];
    int32_t valueT5;
    int32_t valueT8;
};
static_assert(sizeof(PET_TECH) == 140);

constexpr int PET_SLOT_COUNT = 5;
constexpr int PET_TECH_COUNT = 10;

struct PET_DATA {
    int16_t used;
    int16_t valueK21;
    int16_t state;
    int32_t level;
    int32_t lp, maxLp, fp, maxFp;
    int32_t valueK7, valueK8;
    int32_t points;
    int32_t valueP1[5];
    int32_t valueK10[6];
    int32_t valueP10[6];
    int32_t valueP6[4];
    int32_t valueK16[4];
    int32_t health;
    PET_TECH techs[PET_TECH_COUNT];
    ORDER_ENTRY techOrder[PET_TECH_COUNT];
    int32_t graphicNo;
    int32_t valueK20;
    int16_t spare;
    int16_t flags;
    char name[17];
    char nickname[17];
    int32_t orderKey;
    int32_t marked;
};

struct SKILL_TECH {
    char name[25];
    char text[97];
    int32_t valueU3, valueU4, valueU5Low;
    uint8_t present;
    int32_t valueU6;
    int32_t valueU5High;
};
static_assert(sizeof(SKILL_TECH) == 148);

struct RECIPE_INGREDIENT {
    int32_t id;
    int32_t amount;
    char name[29];
};
static_assert(sizeof(RECIPE_INGREDIENT) == 40);

constexpr int RECIPE_INGREDIENT_COUNT = 5;

struct RECIPE {
    int32_t valueR1, valueR6, valueR2, valueR7, valueR3;
    char name[29];
    char text[57];
    RECIPE_INGREDIENT ingredients[RECIPE_INGREDIENT_COUNT];
};
static_assert(sizeof(RECIPE) == 308);

constexpr int SKILL_COUNT = 15;
constexpr int SKILL_TECH_COUNT = 11;
constexpr int RECIPE_COUNT = 56;

struct SKILL_DATA {
    char name[25];
    int8_t valueS8;
    int32_t valueS4, valueS6, valueS5, valueS7;
    int32_t category;
    int32_t valueS2;
    int32_t valueS10;
    int32_t displayKey;
    SKILL_TECH techs[SKILL_TECH_COUNT];
    RECIPE recipes[RECIPE_COUNT];
    int32_t recipeRebirth;
};

// What the skill records' values mean ("CS", "CT" and "IR" fields).
inline int skillKindCode(const SKILL_DATA& s) { return s.valueS2; }
inline int skillLevel(const SKILL_DATA& s) { return s.valueS4; }
inline int skillMaxLevel(const SKILL_DATA& s) { return s.valueS5; }
inline int skillExp(const SKILL_DATA& s) { return s.valueS6; }
inline int skillNextExp(const SKILL_DATA& s) { return s.valueS7; }
inline int skillSlotCount(const SKILL_DATA& s) { return s.valueS8; }
inline int skillFpPercent(const SKILL_DATA& s) { return s.valueS10; }
inline int techFpCost(const SKILL_TECH& t) { return t.valueU3; }
inline int techLevel(const SKILL_TECH& t) { return t.valueU4; }
inline int techTargetFlags(const SKILL_TECH& t) { return t.valueU5Low; }
inline bool isTechUsable(const SKILL_TECH& t) { return t.valueU6 != 0; }
inline int recipeId(const RECIPE& r) { return r.valueR1; }
inline int recipeTime(const RECIPE& r) { return r.valueR2; }
inline int recipeItemKey(const RECIPE& r) { return r.valueR3; }
inline int recipeFpCost(const RECIPE& r) { return r.valueR6; }
inline bool isRecipeMakeable(const RECIPE& r) { return r.valueR7 != 0; }
// An ability's or a recipe's FP cost after the skill's FP percentage.
inline int skillFpCost(const SKILL_DATA& s, int cost) { return cost * skillFpPercent(s) / 100; }

constexpr int TITLE_COUNT = 48;
struct TITLE_DATA {
    int32_t id;
    int32_t value;
    char name[36];
};
static_assert(sizeof(TITLE_DATA) == 44);

struct CHARA_TASK;
struct PARTY_DATA {
    int16_t used;
    int32_t objectId;
    int32_t valueN2, valueN4, valueN3, valueN5;
    char name[20];
    void* task;
};

constexpr int ADDRESS_COUNT = 60;
struct ADDRESS_DATA {
    int16_t used;
    int16_t online;
    int32_t regNo;
    int32_t valueA5;
    int32_t valueA7;
    char name[17];
    char text2[17];
    char status1[33];
    char status2[33];
};

extern PET_DATA petTable[PET_SLOT_COUNT];
extern ORDER_ENTRY petOrder[PET_SLOT_COUNT];
extern int petCount;
extern SKILL_DATA skillTable[SKILL_COUNT];
extern ORDER_ENTRY skillOrder[SKILL_COUNT];
extern int skillSwapPending;
extern TITLE_DATA titleTable[TITLE_COUNT];
extern TITLE_DATA titleSorted[TITLE_COUNT];
extern PARTY_DATA partyTable[5];
extern int16_t partyFlag;
extern int16_t partyRequestFlag;
extern ADDRESS_DATA addressBook[ADDRESS_COUNT];
extern char ownCaption[24];

// Fill rules of the server's messages; bad slots and indexes are dropped
// (logged once). Nothing changes while the log-out runs.
// "KP", "KP2": one pet slot (0-4), masked; 1 when the slot was written.
int fillPetKP(int slot, const char* record);
int fillPetKP2(int slot, const char* record);
// "PT": the techniques of a pet in use, then its technique order.
void fillPetTechs(int slot, const char* record);
// "CS": the skill groups in the order received; wantRecipes (may be null)
// is called for each stored skill of category 1. Then the skill order is
// rebuilt and a pending skill swap forgotten.
void fillSkillsCS(const char* record, void (*wantRecipes)(int skill) = nullptr);
// "CT", "IR": the techniques and the recipes of one skill (0-14).
void fillSkillTechs(int skill, const char* record);
void fillRecipes(int skill, const char* record);
// "TITLE": the 48 titles, then their sorted copy.
void fillTitles(const char* record);
int fillPartyCN(int slot, const char* record);
void fillAddressAB(const char* record);
void fillAddressABG(const char* record);
// Returns 1 when field 8 asks to clear the entry's mail.
int fillAddressABI(int entry, const char* record);
void setOwnCaption(const char* text);
