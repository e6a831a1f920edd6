// What joins the floors: the calls that lower floors make upward, and the
// one reset of everything.
#pragma once

// Points the lower floors' hooks at the game's handlers.
void installGameHooks();
// Every floor back to its start state, then the hooks installed.
void resetAllState();
