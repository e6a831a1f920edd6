// The field: map, field objects, party chains, particles and the own
// character; this header gathers what the rest of the game calls.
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

// Clears the map and player position, the view, the walking, route and
// click state, the special tiles, the camera and the tile remap; not in
// battle; the field then waits for the first map and own character from
// the server.
void resetField();
