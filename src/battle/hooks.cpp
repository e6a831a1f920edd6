/*
 * Connects the field and UI floors to the battle by filling their hooks, so they can start a
 * fight, ask about commands and read points without calling battle code by name.
 */
#include "battle/hooks.h"

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/commandmenu.h"
#include "battle/process.h"
#include "battle/status.h"
#include "battle/targets.h"
#include "core/action.h"
#include "field/hooks.h"
#include "ui/hooks.h"

void installBattleHooks()
{
    fieldHooks.startEncounterBattle = beginBattle;
    uiHooks.checkAnyLevelUp = checkResultLevelUp;
    uiHooks.getCombatantHoverInfo = combatantHoverInfo;
    uiHooks.canChooseBattleCommand = [](int which) {
        // 0, 1 and 2 are skill, item and pet; another number gets 0, the same answer as a command
        // that may not be chosen.
        switch (which) {
        case 0: return canChooseBattleSkill();
        case 1: return canChooseBattleItem();
        case 2: return canChooseBattlePet();
        default: return 0;
        }
    };
    uiHooks.chooseBattleSkill = chooseBattleSkill;
    uiHooks.chooseBattleItem = chooseBattleItem;
    uiHooks.chooseBattlePet = chooseBattlePet;
    // The status panel shows the own combatant's points while it stands.
    uiHooks.getOwnCombatantPoints = [](int* lp, int* maxLp, int* fp, int* maxFp) {
        // Checked before the position is used as an index; on a return of 0 the outputs stay
        // unwritten.
        if (ownBattlePosition < 0 || ownBattlePosition >= BATTLE_WATCHING)
            return 0;
        const ACTION* t = pCombatant[(size_t)ownBattlePosition];
        if (!t)
            return 0;
        *lp = t->lp;
        *maxLp = t->maxLp;
        *fp = t->fp;
        *maxFp = t->maxFp;
        return 1;
    };
}
