/*
 * Fills the demo set with placeholder animations and still pictures from two tables of number
 * ranges, and tells whether a number lies in one of the animation ranges. Both functions read
 * oneShotRows, so a row added there reaches the data and the test together.
 */
#include "oneshot_assets.h"

#include <vector>

namespace dm {
namespace {

// Animations of a few frames in every direction, each picture showing its
// animation number.
struct OneShotRow {
    int first, count;
    int w, h;
    int frames;
    const char* use;
};
constexpr OneShotRow oneShotRows[] = {
    {110075, 6, 28, 28, 3, "status marks"},
    {110152, 1, 56, 24, 3, "flat mark"},
    {110468, 1, 120, 90, 4, "screen flash"},
    {103018, 6, 40, 40, 3, "aura marks"},
};

struct StillRow {
    int first, count;
    int w, h;
    const char* use;
};
constexpr StillRow stillRows[] = {
    {22326, 2, 20, 20, "side markers: own side, other side"},
    {28881, 36, 64, 48, "tiles of the full-screen overlay"},
};

}   // namespace

void addBattleOneShotAssets(DataSet& set)
{
    Edition& e = set.ed[0];
    // The third argument is the number moved into the 300000s: 110075 gives 310075, 103018 gives
    // 303018.
    for (const OneShotRow& r : oneShotRows)
        for (int k = 0; k < r.count; k++)
            addGrowingAnimation(set, r.first + k, (r.first + k) % 100000 + 300000, r.w, r.h, r.frames, 160);
    for (const StillRow& r : stillRows)
        for (int i = 0; i < r.count; i++)
            e.addGraphic(centred(r.first + i, makePlain(r.first + i, r.w, r.h, colourFor(r.first + i))));
}

bool isBattleOneShotAnim(int n)
{
    // Ranges are half open: 110075 with count 6 covers 110075 to 110080. Numbers from stillRows
    // give false.
    for (const OneShotRow& r : oneShotRows)
        if (n >= r.first && n < r.first + r.count)
            return true;
    return false;
}

}   // namespace dm
