// Where the view stands and the field's handshake values that the lower
// floors read: the current map, the camera, the player's cell, the map name
// and the waits of the field's requests. The field sets them.
#pragma once

#include <cstdint>

constexpr int MAP_NAME_SIZE = 25;

extern int mapNo;
// The camera in map units; 0 until the field sets it.
extern float cameraX, cameraY;
// The player's cell.
extern int playerGridX, playerGridY;
// The current map's name (up to 24 bytes).
extern char mapName[MAP_NAME_SIZE];
// Non-zero while an "EV" (event tile, kind-2 event) or "EN" request awaits
// the server's answer.
extern int16_t eventWait, eventWait2, encountWait;
// A music code from the server and its pending flag (the field process
// applies it).
extern int serverBgmPending, serverBgmCode;
// -2 none, -1 the time-of-day palette, 0 or more a fixed palette.
extern int mapPaletteReq;

// The isometric projection of a map point (64 units a cell) to the screen
// under the camera; the view centre is (320, 240).
void mapToScreen(float mapX, float mapY, float* screenX, float* screenY);
