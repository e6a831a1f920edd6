// The log-in reset of the game-state records, display orders and list helpers.
#pragma once

#include <cstdint>

struct ORDER_ENTRY;
struct PET_DATA;
struct PET_TECH;
struct SKILL_DATA;
struct TITLE_DATA;
struct ITEM_DATA;

void clearGameData();
int isCharGraphicNo(int graphicNo);
void makePetOrder(const PET_DATA* pets, ORDER_ENTRY* order, int n);
void makePetTechOrder(const PET_TECH* techs, ORDER_ENTRY* order, int n);
void sortSkillOrder(const SKILL_DATA* skills, ORDER_ENTRY* order, int n);
// Strict weak ordering: used entries first, ascending key, then index.
bool compareSkillOrder(const ORDER_ENTRY& a, const ORDER_ENTRY& b);
int countPets();
int countFreeItemSlots();
int getRecipePageCount(const SKILL_DATA* skill);
void clearRecipes(SKILL_DATA* skill);
int getHealthGrade(int health);
void setItemText(ITEM_DATA* item, const char* text);
int getTitleIndex(int id);
int getTitlePageCount();
void copyTitleTable(TITLE_DATA* destination, const TITLE_DATA* source, int n);
void sortTitleTable(TITLE_DATA* table, int n);
// Ascending id, records with an id below 0 last.
bool compareTitle(const TITLE_DATA& a, const TITLE_DATA& b);

// Line lineNo (from 0) of the text wrapped at width bytes, never splitting a
// two-byte character; CR and LF end a line. 1 when the line exists.
int wrapTextLine(char* out, int outSize, const char* text, int lineNo, int width);
