/*
 * Expands two constant tables into numbered placeholder pictures for the set. An animation row
 * yields count consecutive animations, handed to addGrowingAnimation with a picture number
 * computed from the animation number; a still row yields plain centred graphics drawn from their
 * own number. Only the stills are checked here against what the set already holds.
 */
#include "spell_assets.h"

namespace dm {

namespace {

// Animations first to first + count - 1; cue 0: none, else on frame 1.
struct SpellAnimRow {
    int first, count;
    int w, h;
    int frames;
    uint16_t cue;
    const char* use;
};
constexpr uint16_t HIT_CUE = 10131;   // an intermediate hit with sound 131
constexpr SpellAnimRow spellAnims[] = {
    {110000, 1, 40, 40, 3, 0, "spark of a plain hit"},
    {110020, 12, 64, 64, 4, HIT_CUE, "cast spells of kinds 20, 24, 28 by level"},
    {110032, 12, 32, 48, 4, 0, "falling spells by level"},
    {110044, 4, 32, 32, 4, 0, "homing and seizing spells by level"},
    {110063, 4, 56, 56, 4, 0, "drain bursts by level"},
    {110098, 2, 40, 40, 3, 0, "sparks of flags 0x400 and 0x800"},
    {110140, 12, 64, 64, 4, HIT_CUE, "half-transparent cast spells by level"},
    {110430, 2, 48, 48, 3, 0, "aura flashes of set 1: target, attacker"},
    {110442, 2, 48, 48, 3, 0, "aura flashes of set 2"},
    {110454, 2, 48, 48, 3, 0, "aura flashes of set 3"},
    {110466, 2, 48, 48, 3, 0, "aura flashes of set 4"},
    {110469, 1, 40, 40, 3, 0, "a falling spell blocked"},
    {110475, 1, 40, 40, 3, 0, "a homing spell blocked"},
};
struct SpellStillRow {
    int first, count;
    int w, h;
    const char* use;
};
constexpr SpellStillRow spellStills[] = {
    {22329, 1, 40, 40, "effect of a marked touch"},      {22331, 1, 40, 40, "effect of a touch that does not take"},
    {22334, 1, 40, 40, "effect of a mount left behind"}, {22338, 1, 48, 48, "effect of a call of new figures"},
    {22404, 1, 48, 48, "effect of the field skill 6"},   {22450, 9, 48, 20, "element labels"},
};
// Picture numbers: base + animation - 110000 + 1000 per frame.
constexpr int PICTURE_BASE = 340000;
// Offsets from here must stay below 1000, the step between frames, or one animation's second frame
// would take another's picture number. The highest in the table is 475.
constexpr int FIRST_ANIM = 110000;
}   // namespace

void addBattleSpellAssets(DataSet& set)
{
    Edition& e = set.ed[0];
    // Animation 110023 (first 110020, k 3) starts at picture 340023, and its four frames make the
    // argument 80 * 4 = 320.
    for (const SpellAnimRow& r : spellAnims)
        for (int k = 0; k < r.count; k++)
            addGrowingAnimation(set, r.first + k, PICTURE_BASE + r.first + k - FIRST_ANIM, r.w, r.h, r.frames,
                                80 * r.frames, r.cue);
    // A number the set already holds is left alone, so the earlier graphic is kept.
    for (const SpellStillRow& r : spellStills)
        for (int k = 0; k < r.count; k++)
            if (!setHoldsGraphic(set, r.first + k))
                e.addGraphic(centred(r.first + k, makePlain(r.first + k, r.w, r.h, colourFor(r.first + k))));
}

}   // namespace dm
