// What joins the floors: the calls that lower floors make upward.
#pragma once

// Points the lower floors' hooks at the game's handlers.
void installGameHooks();
