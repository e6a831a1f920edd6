// The game clock and the day-phase palettes.
#pragma once

#include <cstdint>

struct GAME_TIME {
    int32_t year, month, day, hour, colorPhase, minute, loginLocalTime;
};

extern GAME_TIME gameTime;
extern uint32_t serverTime;
extern int32_t timeOffset;
extern int dayPhase;
extern int autoDayPalette;
// The real clock in seconds (time(NULL)); tests replace it.
extern int64_t (*gameClockSeconds)();

void updateGameTime(GAME_TIME* t);
// Computes the calendar from t seconds since the server's epoch.
void setGameTimeFromSeconds(GAME_TIME* g, uint32_t t);
int getDayPhase(const GAME_TIME* t);
void updateTimeLimit();
