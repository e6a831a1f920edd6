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

GraphicDef centredPicture(int number, Picture pic)
{
    GraphicDef g;
    g.number = number;
    g.offX = -pic.w / 2;
    g.offY = -pic.h / 2;
    g.pic = std::move(pic);
    return g;
}

} // namespace

void addBattleOneShotAssets(DataSet& set)
{
    Edition& e = set.ed[0];
    for (const OneShotRow& r : oneShotRows)
        for (int k = 0; k < r.count; k++) {
            int animNo = r.first + k;
            AnimDef a;
            a.number = animNo;
            std::vector<int> frames;
            for (int i = 0; i < r.frames; i++)
                frames.push_back(e.addGraphic(centredPicture(animNo % 100000 + 300000 + i * 1000,
                                                             makePlain(animNo, r.w + 4 * i, r.h + 4 * i,
                                                                       colourFor(animNo + i)))));
            for (int d = 0; d < 8; d++) {
                ActionDef act{(int16_t)d, 0, 160, 0, 0, -1, {}};
                for (int b : frames)
                    act.frames.push_back({b, 0, 0, 0});
                a.actions.push_back(act);
            }
            e.addAnimation(a);
        }
    for (const StillRow& r : stillRows)
        for (int i = 0; i < r.count; i++)
            e.addGraphic(centredPicture(r.first + i, makePlain(r.first + i, r.w, r.h, colourFor(r.first + i))));
}

bool isBattleOneShotAnim(int n)
{
    for (const OneShotRow& r : oneShotRows)
        if (n >= r.first && n < r.first + r.count)
            return true;
    return false;
}

} // namespace dm
