// The field: map, field objects, party chains, particles and the own
// character, as far as the rest of the game calls them.
#pragma once

#include <cstdint>

#include "field/actions.h"
#include "field/automap.h"
#include "field/charadraw.h"
#include "field/chara.h"
#include "field/cursor.h"
#include "field/cutmap.h"
#include "field/flight.h"
#include "field/floorfx.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapdraw.h"
#include "field/mapentry.h"
#include "field/objects.h"
#include "field/particles.h"
#include "field/party.h"
#include "field/pass.h"
#include "field/player.h"
#include "field/stops.h"
#include "field/walk.h"
#include "field/wanderer.h"

struct ACTION;

// True when the new map is of another kind than the previous one.
bool mapKindChanged();
// Keeps the current map numbers as the previous ones.
void rememberMapNumbers();

void resetField();
