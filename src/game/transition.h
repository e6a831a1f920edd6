// Screen transitions played from the transition surface.
#pragma once

constexpr int TRANSITION_ROWS = 480;
// Leaving frames an arriving kind can replay; a longer run stops there.
constexpr int TRANSITION_MAX_FRAMES = 4096;

extern int newTransition;

// 1 on the frame in which the transition has finished.
int playTransition(int kind, signed char step, float accel);
