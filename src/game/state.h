// The state of the game floor: one place that defines it and one reset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/transition.h"

// Notes of the command-line reader, written to the log by start-up.
extern std::vector<std::string> cmdLineNotes;
// A failed palette has switched the screen mode once.
extern bool paletteRetry;

// The opening logos: the picture shown and when its wait began.
extern int logoPicture;
extern uint32_t logoKeptTime;

// The transition kind picked when the field redraws after a battle.
extern int returnKind;

// The transition in play.
extern float transSlideOffset, transSlideSpeed;
extern float transRowSpeed[TRANSITION_ROWS];
extern float transRowPos[TRANSITION_ROWS];   // x offset (kinds 12, 13) or y (kinds 14 to 17)
extern int transRowMoves[TRANSITION_ROWS];   // movements not yet undone, so a row comes home exactly
extern int transRowsMoving;
extern int transArriving;   // arriving kinds: -1 before the start, 0 running
extern float transAccel;
extern int transStepRows;
extern int transKind;
// Rows in motion in each leaving frame an arriving kind replays backwards.
extern int transFrameRows[TRANSITION_MAX_FRAMES];
extern int transFramesLeft;

// Puts every variable of this floor back to its start value.
void resetGameState();
