// What the net floor asks of the floors above it, and what it answers for
// the floors below. Each member is filled by the module that answers it, in
// that floor's install function; the game runs them all at start-up. A null
// member does nothing until then (a transition then ends at once).
#pragma once

struct NET_HOOKS {
    // --- answered by the field
    void (*deleteWorldPartyChains)();

    // --- answered by the social windows
    // "PRS" and "PRO" after the log-in.
    void (*sendProfileState)();
    // Resets the current character's profile to its defaults and writes the
    // profile file.
    void (*resetCreateProfileHook)();

    // --- answered by the game floor
    // The log-out transition: capture, frame mode 2 and a new transition;
    // one step of it, 1 once it ended (frame mode back to 0).
    void (*beginLogoutTransition)();
    int (*playLogoutTransition)();
    // The own character and the object table go.
    void (*removeWorldObjects)();
    // The next process starts with a fresh transition.
    void (*markNewTransition)();
};
extern NET_HOOKS netHooks;

// Fills the hooks of the floors below that the net floor answers.
void installNetHooks();
