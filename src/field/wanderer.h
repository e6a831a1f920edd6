// Client-moved characters ("PME"): a task that spirals, blinks, hops,
// shows up in smoke or wanders a while, then hands its bound object an
// ordinary character task or simply vanishes.
#pragma once

#include <cstdint>

struct ACTION;

enum WanderPattern : int16_t {
    WANDER_WALK = 0,
    WANDER_PUFFS = 1,
    WANDER_SPIRAL_OUT = 2,
    WANDER_SPIRAL_IN = 3,
    WANDER_BLINK_OUT = 4,
    WANDER_BLINK_IN = 5,
    WANDER_HOP = 8,
    WANDER_HOP_IN = 9,
};

constexpr int WANDER_TRAIL = 10;
constexpr uint32_t WANDER_WALK_MS = 8000;
constexpr uint32_t WANDER_PUFF1_MS = 7200, WANDER_PUFF2_MS = 7500;
constexpr uint32_t PUFFS_SECOND_MS = 500, PUFFS_END_MS = 1200;
constexpr uint32_t SPIRAL_WAIT_MS = 1000;
constexpr int SPIRAL_RADIUS = 800;
constexpr int WANDER_FAR_CELLS = 13;
constexpr int HOP_FRAMES = 40, HOP_RISE_FRAMES = 30;
constexpr int PUFF_GRAPHIC = 100610;

struct WANDER_WORK {
    int16_t pattern;
    int16_t heading;
    int16_t lastHeading;
    int16_t turnCount;
    int32_t lastX, lastY;
    int32_t hopFrames;
    uint32_t startTick;
    ACTION* puff1;   // patterns 0 and 1; the started flag of the others
    ACTION* puff2;
    float angle;
    int32_t radius;
    int32_t objectId;
    int32_t visible;
    int32_t paritySeen;
    int32_t blinkStep;
    int32_t countdown;
    int32_t hopHeight;
    int32_t hopSpeed;
    int32_t trail[5][WANDER_TRAIL];   // image, screen x, screen y, map x, map y
};

enum WanderTrailRow { TRAIL_IMAGE, TRAIL_SX, TRAIL_SY, TRAIL_MX, TRAIL_MY };

ACTION* createWanderer(int graphic, int gridX, int gridY, int dir, int pattern, int heading, int objectId);
void runWanderer(ACTION* task);
int makeOdd(int v);
int wrapDir(int d);
void wanderStep(ACTION* task);
WANDER_WORK* wanderWork(ACTION* task);
