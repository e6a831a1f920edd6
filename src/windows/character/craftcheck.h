// Which bag items the production window may take: the gem kinds, the item
// keys the recipes of the player's crafting skills name, and the gem
// insertion's test of an item slot. They read the records and change nothing.
#pragma once

// The item kinds of gems.
enum GemKind : int {
    GEM_KIND_A = 25,
    GEM_KIND_B = 38,
    GEM_KIND_C = 39,
};
// The crafting skills whose recipes name the materials (kind codes, both ends
// included).
constexpr int CRAFT_KIND_FIRST = 200;
constexpr int CRAFT_KIND_LAST = 214;
// ITEM_DATA::flags: the item may take a gem.
constexpr int ITEM_FLAG_MATERIAL = 0x800;

// 1 for the gem kinds, else 0.
int isGemKind(int kind);
// 1 when a recipe of a crafting skill (kind codes 200-214) names the key as
// its item key; every recipe entry is compared, used or not.
int isSkillMaterialKind(int key);
// 1 when the item in own slot 0-27 may go into a gem insertion: it has a
// description and is a gem, or it is marked as a material and a recipe
// names its key. Its in-use word is not looked at; another slot gives 0.
int isMaterialItem(int slot);
