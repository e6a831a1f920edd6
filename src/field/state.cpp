#include "field/state.h"

#include "field/field.h"
#include "field/flight.h"
#include "field/floorfx.h"
#include "field/map.h"
#include "field/particles.h"

// map
int mapGroup, mapSubNo, mapWidth, mapHeight, mapHeaderA, mapHeaderB, mapKind;
float playerMapX, playerMapY;
int walkTargetX, walkTargetY;
float stepVX, stepVY;
float partySpeedFactor;
int posSum;
int lastDrawnCellX, lastDrawnCellY;
int16_t viewX1, viewY1, viewX2, viewY2, viewWidth, viewHeight;
std::array<uint16_t, VIEW_CELLS> viewTiles, viewObjects, viewFlags;
std::array<int32_t, TILE_REMAP_SIZE> tileRemap;
int16_t viewReloadRequest;

// own character (read by the floor effects until its own module comes)
ACTION* playerChara;

// particles
std::array<PARTICLE, MAX_PARTICLES> particlePool;
PARTICLE* particleFree;
PARTICLE* particleUsed;
int16_t particleDrawFlag;
int16_t particleLevel1, particleLevel2, particleLevel4;
std::array<int16_t, 4> battleWeather;
int16_t particleCount1, particleCount2, particleCount4, windParticleCount;
int16_t windLevel6, windLevel7;
float windSpeed;
int16_t windDir;
int16_t driftTimer;
int16_t driftAmount, driftDir;
ACTION* driftTask;
int16_t particleScrollDir;
std::array<uint32_t, 3> particleSpawnTick;
std::array<uint8_t, 3> particleSpawnTickSet;
int windOriginX, windOriginY;

// floor effects
float floorWindX, floorWindY;
int eventStartTick, eventSeconds;
uint8_t drifterTick;

// flight
int flightGraphic;
int flightDir;
int flightTime;
std::array<int, FLIGHT_SEATS> flightMemberIds;
std::array<int, FLIGHT_SEATS> flightMemberGraphics;

void resetFieldState()
{
    // map
    mapGroup = mapSubNo = mapWidth = mapHeight = mapHeaderA = mapHeaderB = mapKind = 0;
    playerMapX = playerMapY = 0;
    walkTargetX = walkTargetY = 0;
    stepVX = stepVY = 0;
    partySpeedFactor = 1.0f;
    posSum = 0;
    lastDrawnCellX = lastDrawnCellY = -1;
    viewX1 = viewY1 = viewX2 = viewY2 = viewWidth = viewHeight = 0;
    viewTiles.fill(0);
    viewObjects.fill(0);
    viewFlags.fill(0);
    initTileRemap();
    viewReloadRequest = 0;

    // own character
    playerChara = nullptr;

    // particles
    initParticles();
    particleDrawFlag = 0;
    battleWeather.fill(0);
    windSpeed = 5.0f;
    windDir = 315;
    driftTimer = -1;
    driftAmount = driftDir = 0;
    driftTask = nullptr;
    particleSpawnTick.fill(0);
    particleSpawnTickSet.fill(0);
    windOriginX = windOriginY = -1;

    // floor effects
    floorWindX = floorWindY = 0.0f;
    eventStartTick = eventSeconds = 0;
    drifterTick = 0;

    // flight
    flightGraphic = flightDir = flightTime = 0;
    flightMemberIds.fill(0);
    flightMemberGraphics.fill(0);
}
