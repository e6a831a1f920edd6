/*
 * Checks the rules that decide whether an item counts as a crafting material. Each case fills the
 * global skill and item tables by hand and then asks about the item's slot and its key. An item
 * needs a description in every case; beyond that a gem passes by its kind alone, while other items
 * need the mark and a recipe naming their key.
 */
#include <gtest/gtest.h>

#include "core/records.h"
#include "core/status.h"
#include "test_env.h"
#include "windows/character/craftcheck.h"

namespace {

constexpr int MATERIAL = 0x800;

using CraftCheck = GameTest;

TEST_F(CraftCheck, OnlyTheThreeGemKindsAreGems)
{
    struct Case {
        int kind, gem;
    } cases[] = {{24, 0}, {25, 1}, {26, 0}, {37, 0}, {38, 1}, {39, 1}, {40, 0}, {0, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(isGemKind(c.kind), c.gem) << c.kind;
}

TEST_F(CraftCheck, AnItemIsAMaterialWhenItHasADescriptionAndIsAGemOrAMarkedItemARecipeOfACraftingSkillNames)
{
    struct Case {
        const char* what;
        int skillKind;     // the kind code of skill 14, the last record
        int recipeEntry;   // the entry of skill 14 that names key 7001
        bool listEnds;     // the recipe list ends before that entry
        int hasText, kind, flags, key;
        int material;
    } cases[] = {
        {"a gem, unmarked, named by no recipe", 214, 0, false, 1, 38, 0, 9999, 1},
        {"a gem without a description", 214, 0, false, 0, 38, MATERIAL, 7001, 0},
        {"marked equipment a kind-214 recipe names", 214, 0, false, 1, 3, MATERIAL, 7001, 1},
        {"the same under kind 200", 200, 0, false, 1, 3, MATERIAL, 7001, 1},
        {"the same under kind 199", 199, 0, false, 1, 3, MATERIAL, 7001, 0},
        {"the same under kind 215", 215, 0, false, 1, 3, MATERIAL, 7001, 0},
        {"the same without the mark", 214, 0, false, 1, 3, 0, 7001, 0},
        {"marked equipment no recipe names", 214, 0, false, 1, 3, MATERIAL, 7002, 0},
        {"named by the last entry, after the list's end", 214, 55, true, 1, 3, MATERIAL, 7001, 1},
        {"without a description, marked and named", 214, 0, false, 0, 3, MATERIAL, 7001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recipes of the case before would otherwise still name the key.
        for (SKILL_DATA& s : skillTable)
            s = SKILL_DATA{};
        // A crafting skill earlier in the table names another key.
        skillTable[0].valueS2 = 200;
        // A match on another key here must not end the search before it reaches skill 14.
        skillTable[0].recipes[0].valueR3 = 7003;
        SKILL_DATA& s = skillTable[14];
        s.valueS2 = c.skillKind;
        // The -1 in entry 0 ends the list, yet the key in entry 55 must still be found.
        if (c.listEnds)
            s.recipes[0].valueR1 = -1;
        s.recipes[c.recipeEntry].valueR3 = 7001;
        ITEM_DATA& it = itemTable[12];
        it = ITEM_DATA{};
        it.hasText = (int16_t)c.hasText;
        it.valueI12 = c.kind;
        it.flags = (int16_t)c.flags;
        it.valueI11 = c.key;
        EXPECT_EQ(isMaterialItem(12), c.material);
        // This call sees the key alone, so the description and the mark play no part: kinds 200 to
        // 214 count, 199 and 215 do not.
        EXPECT_EQ(isSkillMaterialKind(c.key), c.skillKind >= 200 && c.skillKind <= 214 && c.key == 7001 ? 1 : 0);
    }
    EXPECT_EQ(isSkillMaterialKind(7003), 1);
    // A slot outside the table is no material.
    EXPECT_EQ(isMaterialItem(28), 0);
    // Both sides of the table are tried, 28 above and -1 below.
    EXPECT_EQ(isMaterialItem(-1), 0);
}

}   // namespace
