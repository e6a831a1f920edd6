#include "core/frame.h"

#include "platform/platform.h"

double framePeriod = 1000.0 / 60.0;
double frameLateLimit = 1000.0 / 60.0;
double nextFrameTime = 0;
int skipCount = 1;
int drawFrameCount = 3;

double frameClock()
{
    return (double)plat::getTick64();
}

void setNextFrameTimeNow()
{
    nextFrameTime = frameClock();
}

void waitNextFrame()
{
    while (frameClock() <= nextFrameTime)
        plat::sleepMs(1);
}
