#include "field/field.h"

#include "core/proc.h"
#include "field/map.h"
#include "graphics/displist.h"
#include "sound/sound.h"

// The field comes with its own module: there is no map, no object and no
// own character yet, so these have nothing to act on.

void freeCutObjectTasks() {}
void saveMapOrigin() {}
void updateMapOrigin() {}
void drawMapFloor() {}
void redrawFieldMap() {}
void drawFieldMap(int) {}

bool mapKindChanged()
{
    return false;
}

void rememberMapNumbers() {}

void deletePlayerChara() {}
void rebuildPlayerChara() {}
void restorePlayerGrid() {}
void clearPlayerCarried() {}

int playerObjectId()
{
    return -1;
}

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

int describeCarrierChain(ACTION*, FLIGHT_PARTY*)
{
    return 0;
}

void clearRouteStop() {}

void enterMap(int, int, int, int kind)
{
    resetAmbientSe();
    mapKind = kind;
}

void resetField()
{
    inBattle = 0;
    setMap(0, 0, 0, 0, 0, 0, 0, 0);
    setPlayerGrid(0, 0);
    lastDrawnCellX = lastDrawnCellY = 0;
    fieldDataWait = 3;
    updateViewWindow();
    viewReloadRequest = 0;
    initTileRemap();
}

void updateMapCursor() {}
void updateFieldWalk() {}
void resetEncounterChance() {}
void clearFieldWaits() {}

void resetDrawLists() {}
