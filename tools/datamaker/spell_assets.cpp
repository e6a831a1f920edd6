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
    {22329, 1, 40, 40, "effect of a marked touch"},
    {22331, 1, 40, 40, "effect of a touch that does not take"},
    {22334, 1, 40, 40, "effect of a mount left behind"},
    {22338, 1, 48, 48, "effect of a call of new figures"},
    {22404, 1, 48, 48, "effect of the field skill 6"},
    {22450, 9, 48, 20, "element labels"},
};
// Picture numbers: base + animation - 110000 + 1000 per frame.
constexpr int PICTURE_BASE = 340000;
constexpr int FIRST_ANIM = 110000;
constexpr int ANIM_RECORD = 12;
constexpr int INFO_RECORD = 40;
constexpr int INFO_NUMBER = 36;   // the graphic number in an info record

uint32_t read32(const std::vector<uint8_t>& v, size_t off)
{
    return v[off] | v[off + 1] << 8 | v[off + 2] << 16 | (uint32_t)v[off + 3] << 24;
}

bool holds(const DataSet& set, int number, bool anim)
{
    for (const Edition& e : set.ed) {
        const std::vector<uint8_t>& v = anim ? e.animeInfo : e.info;
        size_t step = anim ? ANIM_RECORD : INFO_RECORD;
        size_t at = anim ? 0 : INFO_NUMBER;
        for (size_t off = 0; off + step <= v.size(); off += step)
            if ((int)read32(v, off + at) == number)
                return true;
    }
    return false;
}

GraphicDef centredPicture(int number, int shown, int w, int h)
{
    GraphicDef g;
    g.number = number;
    g.pic = makePlain(shown, w, h, colourFor(number));
    g.offX = -w / 2;
    g.offY = -h / 2;
    return g;
}

} // namespace

void addBattleSpellAssets(DataSet& set)
{
    Edition& e = set.ed[0];
    for (const SpellAnimRow& r : spellAnims)
        for (int k = 0; k < r.count; k++) {
            int animNo = r.first + k;
            if (holds(set, animNo, true))
                continue;
            std::vector<int> frames;
            for (int i = 0; i < r.frames; i++)
                frames.push_back(e.addGraphic(centredPicture(PICTURE_BASE + animNo - FIRST_ANIM + 1000 * i, animNo,
                                                             r.w + 4 * i, r.h + 4 * i)));
            AnimDef a;
            a.number = animNo;
            for (int d = 0; d < 8; d++) {
                ActionDef act{(int16_t)d, 0, 80 * r.frames, 0, 0, -1, {}};
                for (int i = 0; i < r.frames; i++)
                    act.frames.push_back({frames[i], 0, 0, (uint16_t)(i == 1 ? r.cue : 0)});
                a.actions.push_back(act);
            }
            e.addAnimation(a);
        }
    for (const SpellStillRow& r : spellStills)
        for (int k = 0; k < r.count; k++)
            if (!holds(set, r.first + k, false))
                e.addGraphic(centredPicture(r.first + k, r.first + k, r.w, r.h));
}

} // namespace dm
