#include "battle/combatant_links.h"

#include "battle/combatant.h"

// Stand-ins for the effects and one-shots that come with their own modules;
// a module that defines one of these deletes its stand-in here.


int isRidingPairFallen(ACTION*) { return 0; }

// No effect is made yet: one its owner would wait for is over at once.
ACTION* spawnBattleEffect(ACTION* owner, int, int, int, int wait)
{
    if (COMBATANT* c = combatantOf(owner); c && wait == 1)
        c->effectState = EFFECT_ENDED;
    return nullptr;
}
void showAuraHitFlash(ACTION*, ACTION*) {}
int showElementLabels(ACTION*, ACTION*) { return 0; }
