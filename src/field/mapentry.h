// Entering the world and changing maps: the warp handshake with the field
// process and the walk's route report.
#pragma once

#include <cstdint>

// 1 while the area of the current map is awaited after a map change.
extern int32_t warpAreaWait;
// 1 when the running warp was begun by an event tile, so that the map
// change does not begin it again.
extern int32_t warpByEvent;

// "W" with the player's cell and the direction letters of a step batch.
int sendWalkRoute(int x, int y, const char* route);
