// The main loop and its frame pacing.
#pragma once

#include <cstdint>

#include "core/frame.h"

extern int frameMode;
extern int keepAliveFrames, keepAliveLast;

int runMainLoop();
// One turn of the loop; 0 when the message pump saw the quit message.
int mainLoopTurn();
void sendKeepAlive();
