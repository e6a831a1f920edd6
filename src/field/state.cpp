#include "field/state.h"

#include "field/field.h"
#include "field/map.h"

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
}
