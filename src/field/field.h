// The field: map, field objects, party chains, particles and the own
// character, as far as the rest of the game calls them.
#pragma once

#include <cstdint>

#include "field/automap.h"
#include "field/cursor.h"
#include "field/cutmap.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapdraw.h"
#include "field/mapentry.h"
#include "field/pass.h"
#include "field/player.h"
#include "field/stops.h"
#include "field/walk.h"

struct ACTION;

void spawnFloorDrifter();
// True when the new map is of another kind than the previous one.
bool mapKindChanged();
// Keeps the current map numbers as the previous ones.
void rememberMapNumbers();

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

void resetField();

void initParticles();
void updateParticles();
void removeWindParticles();
