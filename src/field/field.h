// The field: map, field objects, party chains, particles and the own
// character, as far as the rest of the game calls them.
#pragma once

#include <cstdint>

#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapentry.h"
#include "field/cursor.h"
#include "field/pass.h"
#include "field/stops.h"
#include "field/walk.h"

struct ACTION;

void freeCutObjectTasks();
void spawnFloorDrifter();
void saveMapOrigin();
void updateMapOrigin();
void drawMapFloor();
void redrawFieldMap();
void drawFieldMap(int sounds);
// True when the new map is of another kind than the previous one.
bool mapKindChanged();
// Keeps the current map numbers as the previous ones.
void rememberMapNumbers();

void deletePlayerChara();
void rebuildPlayerChara();
void clearPlayerCarried();
int playerObjectId();

void resetObjectTable();
void clearObjectTable();
void createObjectTasks();
void resetRecentIds();

void clearPartyChains();
void deletePartyChains();
void forgetPartyTasks();
ACTION* findPartyChain(int objectId);
void saveFlightParty();
void startFlight();
void drawSkyScreen();

// Enters a map of the kind (1 a cut map).
void enterMap(int group, int no, int cutNo, int kind);
void resetField();

void initParticles();
void updateParticles();
void removeWindParticles();
void resetDrawLists();
