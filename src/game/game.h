// What joins the floors: the calls that lower floors make upward, and the
// one reset of everything.
#pragma once

// Points the lower floors' hooks at the game's handlers.
void installGameHooks();
// The one place where every floor's server messages, windows and hooks are
// registered, one line each: at start-up, after every floor's reset.
void installGame();
// Every floor back to its start state, then everything installed.
void resetAllState();
