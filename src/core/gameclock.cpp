#include "core/gameclock.h"

GAME_TIME gameTime;
int dayPhase = 0;
int autoDayPalette = 0;

// The calendar comes with the game clock: it stands still until then.
void updateGameTime(GAME_TIME*) {}
void updateDayPalette() {}
