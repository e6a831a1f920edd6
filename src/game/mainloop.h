// The main loop and its frame pacing.
#pragma once

#include <cstdint>

#include "core/frame.h"

extern int frameMode;
extern int keepAliveFrames, keepAliveLast;

int runMainLoop();
// One turn of the loop; 0 when the message pump saw the quit message.
int mainLoopTurn();
// The frame's background by the frame mode (cleared, or the battle's shaken
// background; left as it is otherwise), then the display list drawn.
void drawBackBuffer();
void sendKeepAlive();
