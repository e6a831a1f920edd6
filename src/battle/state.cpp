#include "battle/state.h"

void resetBattleState() {}
