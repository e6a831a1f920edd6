/*
 * Projects map points relative to the camera: one cell along x moves 32 pixels right and 24 up.
 */
#include "core/mapview.h"

void mapToScreen(float mapX, float mapY, float* screenX, float* screenY)
{
    float d = (mapX - cameraX) / 64.0f, e = (mapY - cameraY) / 64.0f;
    *screenX = (d + e) * 32.0f + 320.0f;
    *screenY = (e - d) * 24.0f + 240.0f;
}
