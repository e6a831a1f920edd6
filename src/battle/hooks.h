// What the battle asks of the floors above it, and what it answers for the
// floors below. Each member is filled by the module that answers it, in that
// floor's install function; the game runs them all at start-up. A null
// member is skipped until then.
#pragma once

struct BATTLE_HOOKS {
    // --- answered by the character windows
    // The battle's item window shows the item tooltip of an own slot (0-27)
    // at a page, and begins dragging an item (the flag allows dropping it on
    // the ground); the drag's result.
    void (*showItemTip)(int slot, int page);
    int (*beginItemDrag)(int slot, int dropAllowed);

    // --- answered by the game floor
    // The main loop's background mode, and one step of a screen transition
    // (1 when complete).
    void (*setBattleFrameMode)(int mode);
    int (*playBattleTransition)(int kind);
};
extern BATTLE_HOOKS battleHooks;

// Fills the hooks of the floors below that the battle answers.
void installBattleHooks();
