// Shortcut actions: the screenshot key and the name-label step.
#pragma once

#include <cstdint>

extern uint32_t lastShotTick;

// A screenshot, at most one every 500 ms (F12).
void takeScreenShotGuarded();
// The next name-label mode (0-5), kept in the settings file (F11).
void stepNameLabelMode();
