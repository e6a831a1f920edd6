#include "battle/state.h"

#include "battle/battle.h"

int battleStart;
int battleFieldGraphic;

void resetBattleState()
{
    battleStart = 0;
    battleFieldGraphic = 0;
}
