/*
 * Paces the main loop by sleeping in short steps until the clock has passed nextFrameTime.
 */
#include "core/frame.h"

#include "platform/platform.h"

double frameClock() { return (double)plat::getTick64(); }

void setNextFrameTimeNow() { nextFrameTime = frameClock(); }

void waitNextFrame()
{
    while (frameClock() <= nextFrameTime)
        plat::sleepMs(1);
}
