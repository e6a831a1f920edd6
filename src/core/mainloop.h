// The main loop and its frame pacing.
#pragma once

#include <cstdint>

extern double framePeriod;
extern double frameLateLimit;
extern double nextFrameTime;
extern int skipCount;
extern int frameMode;
extern int drawFrameCount;
extern int keepAliveFrames, keepAliveLast;

int runMainLoop();
// One turn of the loop; 0 when the message pump saw the quit message.
int mainLoopTurn();
void sendKeepAlive();
// The pacing clock (64-bit milliseconds, never wraps).
double frameClock();
// Resets the pacing: the next frame is due now.
void setNextFrameTimeNow();
// Sleep(1) until the next frame is due.
void waitNextFrame();
