/*
 * Resets the game-state tables at log-in and offers helpers that count, order and page their
 * contents. The reset zeroes the tables first and then restores what zero cannot express, such as
 * the -1 that marks an empty title or recipe. The sort helpers order either small index entries or
 * the title records themselves. Item texts are cut into fixed lines by wrapTextLine, which rescans
 * the text from its start for each line asked for.
 */
#include "core/gamedata.h"

#include <algorithm>
#include <cstring>

#include "core/records.h"
#include "core/savedata.h"
#include "core/status.h"
#include "core/charslot.h"

void clearGameData()
{
    std::memset(&playerStatus, 0, sizeof playerStatus);
    std::memset(itemTable, 0, sizeof itemTable);
    std::memset(petTable, 0, sizeof petTable);
    std::memset(partyTable, 0, sizeof partyTable);
    std::memset(skillTable, 0, sizeof skillTable);
    std::memset(skillOrder, 0, sizeof skillOrder);
    std::memset(addressBook, 0, sizeof addressBook);
    std::memset(petOrder, 0, sizeof petOrder);
    petCount = 0;

    // Called after the tables are zeroed, so nothing these calls set there is wiped.
    applyChatSettings(charSlotNo);
    applyBgmNo(charSlotNo);

    partyFlag = 0;
    for (auto& p : partyTable) {
        p.used = 0;
        p.objectId = 0;
        p.task = nullptr;
    }

    // The look and name chosen on the character screens.
    int slot = charSlotNo == 1 ? 1 : 0;
    playerStatus.graphicNo = charSlot[slot].lookGraphic;
    std::memcpy(playerStatus.name, charSlot[slot].name, sizeof playerStatus.name - 1);
    playerStatus.name[sizeof playerStatus.name - 1] = '\0';

    // Id 0 counts as a real title in the lookups, so empty records need a negative id.
    for (auto& t : titleTable)
        t.id = -1;
    // The zeroing above left valueR1 at 0, which getRecipePageCount would count as a recipe.
    for (auto& s : skillTable)
        clearRecipes(&s);
}

int isCharGraphicNo(int graphicNo) { return graphicNo >= 100000 && graphicNo <= 199999 ? 1 : 0; }

void makePetOrder(const PET_DATA* pets, ORDER_ENTRY* order, int n)
{
    // Only fills the entries in table order; unlike sortSkillOrder, nothing is sorted here.
    for (int i = 0; i < n; i++)
        order[i] = {pets[i].used, static_cast<int16_t>(i), pets[i].orderKey};
}

void makePetTechOrder(const PET_TECH* techs, ORDER_ENTRY* order, int n)
{
    for (int i = 0; i < n; i++)
        order[i] = {techs[i].used, static_cast<int16_t>(i), techs[i].valueT8};
}

bool compareSkillOrder(const ORDER_ENTRY& a, const ORDER_ENTRY& b)
{
    bool ua = a.used != 0, ub = b.used != 0;
    if (ua != ub)
        return ua;
    // Keys are compared only between used entries; unused ones keep their table order.
    if (ua && a.key != b.key)
        return a.key < b.key;
    return a.index < b.index;
}

void sortSkillOrder(const SKILL_DATA* skills, ORDER_ENTRY* order, int n)
{
    // A skill has no used flag here: a non-empty name makes it used.
    for (int i = 0; i < n; i++)
        order[i] = {static_cast<int16_t>(skills[i].name[0] ? 1 : 0), static_cast<int16_t>(i), skills[i].displayKey};
    std::stable_sort(order, order + n, compareSkillOrder);
}

int countPets()
{
    petCount = 0;
    for (const auto& p : petTable)
        if (p.used)
            petCount++;
    return petCount;
}

int countFreeItemSlots()
{
    int n = 0;
    // Slots 0 to 7 are left out of the count.
    for (int s = 8; s < ITEM_SLOT_COUNT; s++)
        if (!itemTable[s].used)
            n++;
    return n;
}

int getRecipePageCount(const SKILL_DATA* skill)
{
    int n = 0;
    // Stops at the first empty recipe, so recipes must be stored without gaps. Pages hold 8: 8
    // recipes give 1 page, 9 give 2, and none still gives 1.
    while (n < RECIPE_COUNT && skill->recipes[n].valueR1 >= 0)
        n++;
    return n == 0 ? 1 : (n - 1) / 8 + 1;
}

void clearRecipes(SKILL_DATA* skill)
{
    skill->recipeRebirth = 0;
    for (auto& r : skill->recipes) {
        r.valueR1 = -1;
        for (auto& in : r.ingredients)
            in.id = -1;
    }
}

int getHealthGrade(int health)
{
    // Only exactly 0 gives grade 0; 1-25 is grade 1, 26-50 grade 2, 51-75 grade 3 and anything
    // above grade 4.
    if (health == 0)
        return 0;
    if (health < 26)
        return 1;
    if (health <= 50)
        return 2;
    if (health <= 75)
        return 3;
    return 4;
}

int wrapTextLine(char* out, int outSize, const char* text, int lineNo, int width)
{
    // The buffer must hold a full line and its terminator. On a refused call out is not touched.
    if (!out || !text || lineNo < 0 || width <= 0 || outSize <= width)
        return 0;
    int line = 0, column = 0, w = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        if (*p == '\r' || *p == '\n') {
            if (line == lineNo)
                break;
            line++;
            column = 0;
            p++;
            continue;
        }
        int len = (*p >= 0x80 && p[1]) ? 2 : 1;
        if (*p >= 0x80 && !p[1])
            break;   // a lone lead byte ends the text
        // A two-byte character that would straddle the edge moves down whole: at width 28 and
        // column 27 it starts the next line. p is not advanced, so the character is looked at
        // again there.
        if (column + len > width) {
            if (line == lineNo)
                break;
            line++;
            column = 0;
            continue;
        }
        if (line == lineNo)
            for (int k = 0; k < len && w < outSize - 1; k++)
                out[w++] = static_cast<char>(p[k]);
        p += len;
        column += len;
        // A full line ends at once, so a line break right after it yields an empty line, and a
        // text of exactly width bytes still reports an empty second line.
        if (column >= width) {
            if (line == lineNo)
                break;
            line++;
            column = 0;
        }
    }
    out[w] = '\0';
    return line >= lineNo ? 1 : 0;
}

void setItemText(ITEM_DATA* item, const char* text)
{
    int last = -1;
    for (int i = 0; i < ITEM_TEXT_LINES; i++) {
        char* line = item->lines[i];
        line[0] = '\0';
        // The line[0] test is needed because wrapTextLine also returns 1 for an empty line. Blank
        // lines between filled ones still count, as last is the highest filled index.
        if (text && text[0] && wrapTextLine(line, sizeof item->lines[i], text, i, 32) && line[0])
            last = i;
    }
    // Pages hold 8 lines: last 7 gives 1 page, last 8 gives 2.
    item->pageCount = last < 0 ? 0 : last / 8 + 1;
    item->hasText = item->lines[0][0] ? 1 : 0;
}

int getTitleIndex(int id)
{
    if (id < 0)
        return -1;
    for (int i = 0; i < TITLE_COUNT; i++)
        if (titleTable[i].id == id)
            return i;
    return -1;
}

int getTitlePageCount()
{
    int n = 0;
    for (const auto& t : titleTable)
        if (t.id >= 0)
            n++;
    return n / 8 + 1;
}

void copyTitleTable(TITLE_DATA* destination, const TITLE_DATA* source, int n)
{
    // memmove, so the two ranges may overlap.
    std::memmove(destination, source, sizeof(TITLE_DATA) * static_cast<size_t>(n));
}

bool compareTitle(const TITLE_DATA& a, const TITLE_DATA& b)
{
    bool ea = a.id < 0, eb = b.id < 0;
    if (ea != eb)
        return eb;
    // Two empty records compare equal, and the stable sort then keeps their order.
    if (ea)
        return false;
    return a.id < b.id;
}

void sortTitleTable(TITLE_DATA* table, int n) { std::stable_sort(table, table + n, compareTitle); }
