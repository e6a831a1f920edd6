// The field: map, field objects, party chains, particles and the own
// character, as far as the rest of the game calls them.
#pragma once

#include <cstdint>

#include "field/flight.h"
#include "field/floorfx.h"
#include "field/map.h"
#include "field/particles.h"

struct ACTION;

void freeCutObjectTasks();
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
void restorePlayerGrid();
void clearPlayerCarried();
int playerObjectId();
// The player's own field character task; none while there is none.
extern ACTION* playerChara;

void resetObjectTable();
void clearObjectTable();
void createObjectTasks();
void resetRecentIds();

void clearPartyChains();
void deletePartyChains();
void forgetPartyTasks();
ACTION* findPartyChain(int objectId);

void clearRouteStop();
// Enters a map of the kind (1 a cut map).
void enterMap(int group, int no, int cutNo, int kind);
void resetField();
void updateMapCursor();
void updateFieldWalk();
void resetEncounterChance();
// The further field waits cleared at battle start.
void clearFieldWaits();

void resetDrawLists();
