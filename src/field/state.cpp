/*
 * Holds the storage of the field code's shared globals and the one function that puts them back to
 * their starting values. The other field sources reach these variables directly, so
 * resetFieldState has to run before they rely on starting values such as -1 for no direction. The
 * reset only forgets pointers to tasks and does not delete the tasks, so any that must go have to
 * be deleted beforehand.
 */
#include "field/state.h"

#include "field/charadraw.h"
#include "field/field.h"
#include "field/flight.h"
#include "field/floorfx.h"
#include "field/hooks.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapentry.h"
#include "field/objects.h"
#include "field/particles.h"
#include "field/party.h"

// map
int mapGroup, mapSubNo, mapWidth, mapHeight, mapHeaderA, mapHeaderB, mapKind;
// The position is fractional, while the walk target below is in whole units.
float playerMapX, playerMapY;
int walkTargetX, walkTargetY;
float stepVX, stepVY;
float partySpeedFactor;
int posSum;
int lastDrawnCellX, lastDrawnCellY;
int16_t viewX1, viewY1, viewX2, viewY2, viewWidth, viewHeight;
// Three parallel layers: one index names the same cell in each of them and in passGrid.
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

// walk
WALK_STATE walkState;

// map cursor
CURSOR_STATE cursorState;

// passability
std::array<uint16_t, VIEW_CELLS> passGrid;
// Parallel arrays: entry i of all three together is one queued step, valid for i below routeNum.
std::array<int16_t, ROUTE_MAX> routeDir, routeX, routeY;
int16_t routeNum;
int routeGoalX, routeGoalY;
int routeWanted;
int16_t pendingFaceDir;

// walk stops
int stopPending;
int16_t stopCountdown;
int16_t stopKind;
int stopDir;
int16_t gateKind;
int16_t encountRate, encountRateBase, encountRateMax;
int16_t encountSteps;
int eventSeqNo;
int eventSeqPending, event2SeqPending;
int eventAnswerWait;

// map draw
std::array<MAP_DRAW, MAP_DRAW_MAX> mapDrawList, mapObjectList, mapKind3List, mapExtraList;
int mapDrawCount, mapObjectCount, mapKind3Count, mapExtraCount;
// Holds pointers, not copies, so its entries last only as long as the MAP_DRAW entries they point
// to.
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

// objects
std::array<FIELD_OBJECT, FIELD_OBJECT_MAX> fieldObject;
int fieldObjectNum;
int fieldObjectMax;
int fieldObjectLastHit;
int fieldObjectFree;
std::array<RECENT_ITEM, RECENT_ITEM_MAX> recentItemTable;
int recentItemCount;

// own character
ACTION* pPlayerChara;
uint32_t lastFacingTime;

// particles
PARTICLE_STATE particleState;
std::array<int16_t, 4> battleWeather;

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

// party chains
ACTION* partyChainTop;

// what this floor asks of the floors above, filled by their install
FIELD_HOOKS fieldHooks;

void resetFieldState()
{
    // Unhooks the floors above, so their install must run after this reset, not before.
    fieldHooks = {};
    // map
    mapGroup = mapSubNo = mapWidth = mapHeight = mapHeaderA = mapHeaderB = mapKind = 0;
    playerMapX = playerMapY = 0;
    walkTargetX = walkTargetY = 0;
    stepVX = stepVY = 0;
    // A factor starts at 1, as 0 would cancel whatever it multiplies.
    partySpeedFactor = 1.0f;
    posSum = 0;
    // -1 keeps these from matching cell 0, 0.
    lastDrawnCellX = lastDrawnCellY = -1;
    // An empty window: windowSize rejects it, so a pass grid built now comes out entirely free.
    viewX1 = viewY1 = viewX2 = viewY2 = viewWidth = viewHeight = 0;
    viewTiles.fill(0);
    viewObjects.fill(0);
    viewFlags.fill(0);
    // The remap table has its own setup and is not simply zeroed like the layers.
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

    // walk
    walkState = {};

    // map cursor
    cursorState = {};

    // passability
    passGrid.fill(PASS_FREE);
    routeDir.fill(0);
    routeX.fill(0);
    routeY.fill(0);
    // This alone empties the queue; the fills above only wipe old entries.
    routeNum = 0;
    routeGoalX = routeGoalY = 0;
    routeWanted = 0;
    // 0 would be a real direction, toward smaller y, so none needs -1.
    pendingFaceDir = -1;

    // walk stops
    stopPending = 0;
    stopCountdown = 0;
    stopKind = STOP_NONE;
    stopDir = 0;
    gateKind = 0;
    encountRate = encountRateBase = encountRateMax = 0;
    encountSteps = 0;
    eventSeqNo = 0;
    // eventSeqNo starts at 0, so the pending numbers use -1 to keep from matching it.
    eventSeqPending = event2SeqPending = -1;
    eventAnswerWait = 0;

    // map draw
    mapDrawList.fill(MAP_DRAW{});
    mapObjectList.fill(MAP_DRAW{});
    mapKind3List.fill(MAP_DRAW{});
    mapExtraList.fill(MAP_DRAW{});
    mapDrawCount = mapObjectCount = mapKind3Count = mapExtraCount = 0;
    mapMergedList.fill(nullptr);
    mapMergedCount = 0;
    mapOriginX = mapOriginY = lastMapOriginX = lastMapOriginY = 0;
    // Starts set, unlike the counters around it.
    autoMapDirty = 1;

    // automap
    autoMapZoom = 1;
    autoMapBytes.fill(0);
    autoMapRgb.fill(0);

    // cut map
    clearCutObjects();
    cutMapColor.fill(0);
    cutTaskMade.fill(0);
    // Drops the links only; the tasks themselves are not deleted here.
    cutTasks.fill(nullptr);

    // objects
    fieldObject.fill(FIELD_OBJECT{});
    // Must follow the fill, which would overwrite it. Here too 0 is a direction, so -1 stands for
    // none.
    for (FIELD_OBJECT& o : fieldObject)
        o.pendingDir = -1;
    fieldObjectNum = fieldObjectMax = fieldObjectLastHit = fieldObjectFree = 0;
    recentItemTable.fill(RECENT_ITEM{});
    recentItemCount = 0;

    // own character
    pPlayerChara = nullptr;
    // Zero lets the first sendFacingObject through without waiting out the interval.
    lastFacingTime = 0;

    // particles
    particleState = {};
    battleWeather = {};
    // Comes after particleState is cleared, or that assignment would wipe what the setup stores
    // there.
    initParticles();

    // floor effects
    floorWindX = floorWindY = 0.0f;
    eventStartTick = eventSeconds = 0;
    drifterTick = 0;

    // flight
    flightGraphic = flightDir = flightTime = 0;
    flightMemberIds.fill(0);
    flightMemberGraphics.fill(0);

    // party chains
    partyChainTop = nullptr;
}
