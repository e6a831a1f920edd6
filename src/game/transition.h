// Screen transitions played from the transition surface.
#pragma once

constexpr int TRANSITION_ROWS = 480;

extern int newTransition;

// 1 on the frame in which the transition has finished.
int playTransition(int kind, signed char step, float accel);
