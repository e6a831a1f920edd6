// What the field asks of the floors above it, and what it answers for the
// floors below. Each member is filled by the module that answers it, in that
// floor's install function; the game runs them all at start-up. A null
// member is skipped until then.
#pragma once

struct FIELD_HOOKS {
    // --- answered by the battle
    // The start of a battle that "EN" asked for.
    void (*startEncounterBattle)(int kind, int fieldGraphic);

    // --- answered by the server's windows
    // Marks that no server window is open when the player boards.
    void (*boardCarrierHook)();
    // 1 while a server window is open ("PI" waits until none is).
    int (*serverWindowOpen)();

    // --- answered by the game floor
    // Begins the field process's warp transition.
    void (*startWarpHook)();
    // 1 while a return to town is pending.
    int (*returnTownPending)();
};
extern FIELD_HOOKS fieldHooks;

// Fills the hooks of the floors below that the field answers.
void installFieldHooks();
