// The battle's screen shake: random offsets within an amplitude that grows
// while the shake is on and shrinks when it is off.
#pragma once

extern int shakeX, shakeY;
extern int shakeAmplitude;
extern int shakeOn;
extern int shakeMax;

constexpr int SHAKE_MAX_START = 4;

// Once per drawn battle frame in place of clearing the back buffer: new
// offsets, the amplitude's step, the battle background copied at the offsets.
void updateScreenShake();
