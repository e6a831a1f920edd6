#include "game/state.h"

void resetGameState() {}
