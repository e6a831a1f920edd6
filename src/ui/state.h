// The state of this floor: one place that defines it and one reset.
#pragma once

#include <array>
#include <cstdint>

#include "ui/mouse.h"

// mouse
extern uint32_t leftPulseTime, rightPulseTime;   // hold time of the last pulse
extern int appliedCursor;                        // shape last given to the system, -1 none
extern int hoverBlinkPhase;
extern std::array<int, CURSOR_SHAPE_COUNT> classCursors;   // platform cursor handles by shape
extern int classCursorsMade;

// Puts every variable of this floor back to its start value.
void resetUiState();
