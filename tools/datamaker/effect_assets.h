// The battle effects' animations of the demo set: every animation the
// effect kinds play, each picture showing its number.
#pragma once

#include "datamaker.h"

namespace dm {

// Adds the effect animations the set does not hold yet (edition 0).
void addBattleEffectAssets(DataSet& set);

}   // namespace dm
