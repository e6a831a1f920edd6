// The game clock and the day-phase palettes.
#pragma once

#include <cstdint>

struct GAME_TIME {
    int32_t year, month, day, hour, colorPhase, minute, loginLocalTime;
};

extern GAME_TIME gameTime;
extern int dayPhase;
extern int autoDayPalette;

void updateGameTime(GAME_TIME* t);
void updateDayPalette();
