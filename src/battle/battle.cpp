#include "battle/battle.h"

#include "core/action.h"
#include "core/proc.h"
#include "graphics/display.h"
#include "graphics/displist.h"

// The battle comes with its own module: until then a battle ends at once
// and the game returns to the field.
void runBattleProcess()
{
    setProcSub(PROC_FIELD, FIELD_BACK_FROM_BATTLE);
    deleteAllAction();
    inBattle = 0;
}

// No shake amplitude yet: the screen is only cleared.
void updateScreenShake()
{
    clearBackBuffer();
}

void resetBattleCommandMemory() {}
