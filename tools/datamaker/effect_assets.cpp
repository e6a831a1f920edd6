/*
 * Turns a fixed table of number ranges into calls that each add one growing animation to the
 * caller's data set. A row covers consecutive animation numbers that share a size and frame count.
 * Picture numbers are computed from the animation numbers, so the table does not list them. No
 * state is kept here between calls; the result goes into the set passed in.
 */
#include "effect_assets.h"

namespace dm {

namespace {

// Animations first to first + count - 1, a few growing frames each.
struct EffectAssetRow {
    int first, count;
    int w, h;
    int frames;
    const char* use;
};
constexpr EffectAssetRow effectAssets[] = {
    {110009, 1, 40, 40, 3, "burst of kind 0"},
    {110011, 1, 28, 28, 2, "spark of the rising ring"},
    {110012, 1, 40, 40, 3, "burst of kind 34"},
    {110052, 8, 56, 56, 2, "casting auras (sounds 259, 260)"},
    {110060, 1, 28, 28, 2, "spark of the falling ring"},
    {110063, 1, 40, 40, 3, "burst of kind 1"},
    {110067, 4, 48, 48, 3, "kind 2 by level, highest first"},
    {110071, 4, 48, 48, 3, "kind 4 by level"},
    {110081, 4, 56, 56, 2, "casting auras (sound 261)"},
    {110085, 4, 48, 48, 3, "kind 16 by level"},
    {110095, 1, 72, 32, 2, "growing aura under the figure"},
    {110100, 4, 40, 40, 3, "kind 19 by level"},
    {110104, 1, 40, 40, 3, "burst of kind 18"},
    {110105, 4, 48, 48, 3, "kind 5 by level"},
    {110109, 1, 40, 40, 3, "counter flash (kind 7)"},
    {110113, 1, 40, 40, 3, "flash of kind 10"},
    {110117, 1, 40, 40, 3, "heal flash (kind 8)"},
    {110121, 1, 40, 40, 3, "flash of kind 11"},
    {110125, 1, 40, 40, 3, "guard flash (kind 9)"},
    {110129, 1, 40, 40, 3, "flash of kind 12"},
    {110153, 1, 40, 40, 3, "burst of kind 3"},
    {110156, 1, 40, 40, 3, "burst of kind 24"},
    {110157, 1, 40, 40, 3, "burst of kind 25"},
    {110161, 4, 48, 48, 3, "kind 6 by level"},
    {110165, 4, 48, 48, 3, "kind 14 by level"},
    {110170, 4, 48, 48, 3, "kind 15 by level"},
    {110176, 4, 48, 48, 3, "kind 13 by level"},
    {110180, 4, 56, 56, 2, "casting auras at mid-height (sound 261)"},
    {110184, 1, 56, 56, 2, "follower over kinds 14 and 16"},
    {110189, 1, 40, 40, 3, "burst of kind 33"},
    {110474, 1, 40, 40, 3, "scattered flash (kind 35)"},
};
// Picture numbers: base + animation - 110000 + 1000 per frame.
constexpr int PICTURE_BASE = 330000;
// Subtracting this leaves the offset added to the picture base, so animation 110052 starts at
// picture 330052. The offsets in the table run from 9 to 474, below the step of 1000, which keeps
// the numbers of different frames apart.
constexpr int FIRST_ANIM = 110000;

}   // namespace

void addBattleEffectAssets(DataSet& set)
{
    // A row starting at 110067 with count 4 yields 110067 to 110070. The last argument follows the
    // frame count: 160 for two frames, 240 for three.
    for (const EffectAssetRow& r : effectAssets)
        for (int k = 0; k < r.count; k++)
            addGrowingAnimation(set, r.first + k, PICTURE_BASE + r.first + k - FIRST_ANIM, r.w, r.h, r.frames,
                                80 * r.frames);
}

}   // namespace dm
