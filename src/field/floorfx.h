// Floor effects: the water maps' drifting objects, the ship and the two
// movers of "SH", and the ambient task of the spectacle map with its wind.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/action.h"

constexpr int AMBIENT_MAP = 59529;
constexpr int SKY_GRAPHIC = 14648;
constexpr int SHIP_GRAPHIC = 230058;
constexpr int MOVER_A_GRAPHIC = 14647;
constexpr int MOVER_B_GRAPHICS[2] = {14645, 14646};   // "SH" groups 100 and 101

// The work area of every floor-effect task.
struct FLOOR_TASK {
    int mapNo;
    int kind;       // drifters: 0-3
    int lastKind;   // the animation's kind at its last step; -1 none
    int animPos;
    int animWait;
    int state;    // movers and the ship: 1 arriving, 2 resting, 3 leaving
    int frames;   // frames run
    float speed;
    float dir;          // degrees
    float mapX, mapY;   // map position or anchor
    float offX, offY;
    float targetX, targetY;
};

enum MoverState : int {
    MOVER_ARRIVING = 1,
    MOVER_MOORED = 2,
    MOVER_LEAVING = 3,
};

extern float floorWindX, floorWindY;
extern int eventStartTick, eventSeconds;
extern uint8_t drifterTick;

int isWaveFloor();
int isDrifterFloor();
// The first live task with that procedure, or none.
ACTION* findTaskByProc(ActionFunc proc);
// Once a frame from the main loop.
void spawnFloorDrifter();
// The frame's floor step for the player's task (none: nothing).
void stepFloorEffects(ACTION* player);
// "SH".
void startMapEffect(int kind, int value, int map, int cellX, int cellY);
// The 10 x 10 sky pieces over the screen at display priority 0.
void queueSkyTiles();

void runDrifter(ACTION* t);
void runAmbientTask(ACTION* t);
void runMoverA(ACTION* t);
void runMoverB(ACTION* t);
void runShip(ACTION* t);
void runShipCompanion(ACTION* t);

// A screen coordinate rounded as the drawing code does (+0.5, truncated).
inline int roundPixel(float v) { return (int)(std::clamp(v, -1.0e6f, 1.0e6f) + 0.5f); }

inline FLOOR_TASK* floorTask(ACTION* t) { return static_cast<FLOOR_TASK*>(t->yobi); }
