#include "field/state.h"

#include "field/field.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapentry.h"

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

// map cache and world entry
std::array<int16_t, AREA_REQ_MAX> areaReqX1, areaReqY1, areaReqX2, areaReqY2;
int areaReqNum;
int areaReqDir;
int32_t mapWait;
int32_t warpAreaWait;
int32_t warpByEvent;
std::array<uint16_t, MAP_AREA_CELLS_MAX> areaTiles, areaObjects, areaFlags;
void (*startWarpHook)();

// map draw
std::array<MAP_DRAW, MAP_DRAW_MAX> mapDrawList, mapObjectList, mapKind3List, mapExtraList;
int mapDrawCount, mapObjectCount, mapKind3Count, mapExtraCount;
std::array<MAP_DRAW*, MAP_MERGED_MAX> mapMergedList;
int mapMergedCount;
int mapOriginX, mapOriginY, lastMapOriginX, lastMapOriginY;
int autoMapDirty;

// automap
int16_t autoMapZoom;
std::array<uint8_t, AUTO_MAP_SIDE * AUTO_MAP_SIDE> autoMapBytes;
std::array<uint32_t, AUTO_MAP_SIDE * AUTO_MAP_SIDE> autoMapRgb;

// cut map
CUT_HEADER cutHeader;
std::array<CUT_OBJECT, CUT_OBJECT_MAX> cutObjects;
std::array<uint8_t, CUT_COLOR_BYTES> cutMapColor;
std::array<uint8_t, CUT_CELLS> cutTaskMade;
std::array<ACTION*, CUT_CELLS> cutTasks;

// own character
ACTION* pPlayerChara;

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

    // map cache and world entry
    areaReqX1.fill(0);
    areaReqY1.fill(0);
    areaReqX2.fill(0);
    areaReqY2.fill(0);
    areaReqNum = 0;
    areaReqDir = 0;
    mapWait = 0;
    warpAreaWait = 0;
    warpByEvent = 0;
    areaTiles.fill(0);
    areaObjects.fill(0);
    areaFlags.fill(0);
    startWarpHook = nullptr;

    // map draw
    mapDrawList.fill(MAP_DRAW{});
    mapObjectList.fill(MAP_DRAW{});
    mapKind3List.fill(MAP_DRAW{});
    mapExtraList.fill(MAP_DRAW{});
    mapDrawCount = mapObjectCount = mapKind3Count = mapExtraCount = 0;
    mapMergedList.fill(nullptr);
    mapMergedCount = 0;
    mapOriginX = mapOriginY = lastMapOriginX = lastMapOriginY = 0;
    autoMapDirty = 1;

    // automap
    autoMapZoom = 1;
    autoMapBytes.fill(0);
    autoMapRgb.fill(0);

    // cut map
    clearCutObjects();
    cutMapColor.fill(0);
    cutTaskMade.fill(0);
    cutTasks.fill(nullptr);

    // own character
    pPlayerChara = nullptr;
}
