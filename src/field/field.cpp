#include "field/field.h"

#include "core/proc.h"
#include "field/map.h"
#include "graphics/displist.h"
#include "sound/sound.h"

// The field comes with its own module: there is no map, no object and no
// own character yet, so these have nothing to act on.

void spawnFloorDrifter() {}

bool mapKindChanged()
{
    return false;
}

void rememberMapNumbers() {}

void restorePlayerGrid() {}

void resetObjectTable() {}
void clearObjectTable() {}
void createObjectTasks() {}
void resetRecentIds() {}

void clearPartyChains() {}
void deletePartyChains() {}
void forgetPartyTasks() {}

ACTION* findPartyChain(int)
{
    return nullptr;
}

void saveFlightParty() {}
void startFlight() {}
void drawSkyScreen() {}

void clearRouteStop() {}

void resetField()
{
    inBattle = 0;
    setMap(0, 0, 0, 0, 0, 0, 0, 0);
    setPlayerGrid(0, 0);
    lastDrawnCellX = lastDrawnCellY = 0;
    fieldDataWait = 3;
    updateViewWindow();
    viewReloadRequest = 0;
    mapWait = 0;
    warpAreaWait = 0;
    warpByEvent = 0;
    mapOriginX = mapOriginY = 0;
    initTileRemap();
}

void updateMapCursor() {}
void updateFieldWalk() {}
void resetEncounterChance() {}
void resetEncounterSteps() {}
void clearFieldWaits() {}

void rebuildPassGrid() {}

void initParticles() {}
void updateParticles() {}
void removeWindParticles() {}
