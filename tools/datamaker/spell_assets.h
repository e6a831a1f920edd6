// The spells' pictures of the demo set: the projectiles of the five forms,
// their sparks, trails and aura flashes, the element labels and the effect
// graphics of the skills, each picture showing its number.
#pragma once

#include "datamaker.h"

namespace dm {

// Adds the spell animations and stills the set does not hold yet (edition 0).
void addBattleSpellAssets(DataSet& set);

}   // namespace dm
