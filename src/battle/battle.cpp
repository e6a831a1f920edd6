#include "battle/battle.h"

#include "core/action.h"
#include "core/proc.h"
#include "graphics/display.h"
#include "graphics/displist.h"

// The battle comes with its own module: until then a battle ends at once
// and the game returns to the field.
void runBattleProcess()
{
    setProcSub(9, 1);
    deleteAllAction();
    inBattle = 0;
}

// No shake amplitude yet: the screen is only cleared.
void updateScreenShake()
{
    clearBackBuffer();
}

void resetBattleCommandMemory() {}
