#include "battle/state.h"

#include "battle/battle.h"
#include "battle/combatant.h"

int battleStart;
int battleFieldGraphic;

// combatants
std::array<ACTION*, BATTLE_POSITIONS> pCombatant;
std::array<ACTION*, BATTLE_DEPTH_MAX> battleDepthList;
int battleDepthCount;
int comboStep;

void resetBattleState()
{
    battleStart = 0;
    battleFieldGraphic = 0;

    // combatants
    pCombatant.fill(nullptr);
    battleDepthList.fill(nullptr);
    battleDepthCount = 0;
    comboStep = 0;
}
