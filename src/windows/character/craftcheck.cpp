/*
 * Tells gems and recipe materials from other items by looking them up in the item and skill
 * tables.
 */
#include "windows/character/craftcheck.h"

#include "core/log.h"
#include "core/records.h"
#include "core/status.h"

int isGemKind(int kind) { return kind == GEM_KIND_A || kind == GEM_KIND_B || kind == GEM_KIND_C ? 1 : 0; }

int isSkillMaterialKind(int key)
{
    for (const SKILL_DATA& s : skillTable) {
        int kind = skillKindCode(s);
        // Kind codes 200 and 214 are still searched; 199 and 215 are not.
        if (kind < CRAFT_KIND_FIRST || kind > CRAFT_KIND_LAST)
            continue;
        for (const RECIPE& r : s.recipes)
            if (recipeItemKey(r) == key)
                return 1;
    }
    return 0;
}

int isMaterialItem(int slot)
{
    if (slot < 0 || slot >= ITEM_SLOT_COUNT) {
        logOnce("isMaterialItem: no item slot %d", slot);
        return 0;
    }
    const ITEM_DATA& it = itemTable[slot];
    if (!hasItemText(it))
        return 0;
    // A gem is accepted here, without the flag and the recipe search below.
    if (isGemKind(itemTypeNumber(it)))
        return 1;
    return (it.flags & ITEM_FLAG_MATERIAL) && isSkillMaterialKind(itemKey(it)) ? 1 : 0;
}
