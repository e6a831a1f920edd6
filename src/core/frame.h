// Frame pacing: the clock of the main loop, the next frame's due time and the
// count of drawn frames.
#pragma once

extern double framePeriod;
extern double frameLateLimit;
extern double nextFrameTime;
extern int skipCount;
extern int drawFrameCount;

// The pacing clock (64-bit milliseconds, never wraps).
double frameClock();
// Resets the pacing: the next frame is due now.
void setNextFrameTimeNow();
// Sleep(1) until the next frame is due.
void waitNextFrame();
