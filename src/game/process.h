// The process manager: title, log-in, field, battle and the other screens,
// each a per-frame state machine with its own sub-state.
#pragma once

#include <cstdint>

#include "core/proc.h"

extern int installedEdition;
extern int warpCount;
extern int fieldWait;
extern int fieldShown;
extern int backFromBattle;
extern int fieldBgmRow;
extern int returnTownFlag;

void runProc();
// The own character and every field object leave.
void dropWorldObjects();
void startWarp();
void drawFieldFirstFrame();
void applyMapPalette();
// A new day phase changes the palette when the time of day picks it.
void updateDayPalette();
void captureTransitionScreen();
void runFieldProc();
