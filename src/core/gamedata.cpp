#include "core/gamedata.h"

// The game-state records come with their own module.
void clearGameData() {}
