// The demo set's one-shots and attachments of the battle figures: status
// and flat marks, aura marks, the screen flash, the side markers and the
// tiles of the full-screen overlay.
#pragma once

#include "datamaker.h"

namespace dm {

void addBattleOneShotAssets(DataSet& set);
// 1 for the animation numbers addBattleOneShotAssets adds.
bool isBattleOneShotAnim(int n);

}   // namespace dm
