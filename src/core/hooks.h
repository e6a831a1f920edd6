// What core asks of the floors above it, and what it answers for the
// platform layer. Each member is filled by the module that answers it, in
// that floor's install function; the game runs them all at start-up.
#pragma once

struct CORE_HOOKS {
    // --- answered by the field
    // Run first by deleteAllAction: frees the tasks kept outside the list (the
    // field's speech balloons, cut objects and weather).
    void (*beforeDeleteAllAction)();
};
extern CORE_HOOKS coreHooks;

// Fills the platform layer's hooks that core answers.
void installCoreHooks();
