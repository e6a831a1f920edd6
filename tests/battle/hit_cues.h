// The test figures have no animations, so no frame carries a hit cue: each
// strike of a combatant gets one, once per queued strike.
#pragma once

#include <array>

#include "battle/combatant.h"
#include "battle/combatant_codes.h"

inline void giveStrikeHitCues()
{
    static std::array<int, BATTLE_POSITIONS> hitGiven;
    for (int p = 0; p < BATTLE_POSITIONS; p++) {
        ACTION* t = pCombatant[p];
        COMBATANT* c = combatantOf(t);
        if (!c)
            continue;
        bool strike = t->state == CODE_STRIKE || t->state == CODE_THROW || t->state == CODE_SHOOT;
        int at = c->codeRead + 1;
        if (strike && hitGiven[p] != at) {
            t->animEffect = 10005;
            hitGiven[p] = at;
        } else if (!strike) {
            hitGiven[p] = 0;
        }
    }
}
