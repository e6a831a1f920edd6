/*
 * Keeps the current map, the player's cell and the window of cells around it in shared globals,
 * and converts between screen, map and window coordinates. Placing the player moves the cell and
 * the camera, but the window follows only when updateViewWindow runs, and viewIndex answers for
 * that last window.
 */
#include "field/map.h"

#include <cmath>

#include "core/mathutil.h"
#include "field/field.h"
#include "net/net.h"
#include "net/senders.h"

const std::array<DIR_OFFSET, 8> dirOffset = {{
    {0, -1},
    {1, -1},
    {1, 0},
    {1, 1},
    {0, 1},
    {-1, 1},
    {-1, 0},
    {-1, -1},
}};

void setMap(int group, int no, int width, int height, int headerA, int headerB, int kind, int cutNo)
{
    mapGroup = group;
    mapNo = no;
    mapWidth = width;
    mapHeight = height;
    mapHeaderA = headerA;
    mapHeaderB = headerB;
    enterMap(group, no, cutNo, kind);
}

void checkPosSum()
{
    if (playerGridX + playerGridY != posSum)
        sendCH(netSocket, 0);
}

void storePosSum() { posSum = playerGridX + playerGridY; }

// The old cell is checked before it is overwritten and the new sum stored after, so that the
// placement itself is not reported with "CH".
void setPlayerGrid(int x, int y)
{
    checkPosSum();
    playerGridX = x;
    playerGridY = y;
    storePosSum();
    walkTargetX = x;
    walkTargetY = y;
    stepVX = stepVY = 0;
    partySpeedFactor = 1.0f;
    lastDrawnCellX = lastDrawnCellY = -1;
    playerMapX = (float)(CELL_UNITS * x);
    playerMapY = (float)(CELL_UNITS * y);
    cameraX = playerMapX;
    cameraY = playerMapY;
}

void clampViewWindow(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2)
{
    if (*x1 < 0)
        *x1 = 0;
    if (*y1 < 0)
        *y1 = 0;
    if (*x2 > mapWidth)
        *x2 = (int16_t)mapWidth;
    if (*y2 > mapHeight)
        *y2 = (int16_t)mapHeight;
}

// In a large map a player at (100, 100) gets x 70 to 121 and y 80 to 131, 51 x 51 cells. At x 10
// the left end is clamped to 0 and the width is only 31.
void updateViewWindow()
{
    viewX1 = (int16_t)(playerGridX - VIEW_LEFT);
    viewX2 = (int16_t)(playerGridX + VIEW_RIGHT);
    viewY1 = (int16_t)(playerGridY - VIEW_TOP);
    viewY2 = (int16_t)(playerGridY + VIEW_BOTTOM);
    clampViewWindow(&viewX1, &viewY1, &viewX2, &viewY2);
    viewWidth = (int16_t)(viewX2 - viewX1);
    viewHeight = (int16_t)(viewY2 - viewY1);
    if (viewWidth < 0)
        viewWidth = 0;
    if (viewHeight < 0)
        viewHeight = 0;
}

int viewIndex(int x, int y)
{
    if (x < viewX1 || x >= viewX1 + viewWidth || y < viewY1 || y >= viewY1 + viewHeight)
        return -1;
    return (y - viewY1) * viewWidth + (x - viewX1);
}

void invalidateView() { lastDrawnCellX = lastDrawnCellY = -1; }

void screenToMap(float screenX, float screenY, float* mapX, float* mapY)
{
    // One cell along x is 32 pixels right and 24 up: a is 32 and b is -32, so mapX grows by 64 and
    // mapY stays.
    float a = screenX - 320.0f;
    float b = (screenY - 240.0f) * 1.3333334f;
    *mapX = a - b + cameraX;
    *mapY = a + b + cameraY;
}

int getDirection(float dx, float dy)
{
    float angle = getAngle(dx, dy) + 112.5f;
    normalizeAngle(&angle);
    int dir = (int)(angle * (1.0f / 45.0f));
    return dir & 7;
}

int remapTileNo(int n)
{
    if (n < 0 || n >= TILE_REMAP_SIZE)
        return n;
    return tileRemap[n];
}

void initTileRemap()
{
    for (int i = 0; i < TILE_REMAP_SIZE; i++)
        tileRemap[i] = i < TILE_REMAP_FIRST ? i : i + TILE_REMAP_SHIFT;
}
