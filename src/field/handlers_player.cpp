#include "core/log.h"
#include "field/map.h"
#include "field/player.h"
#include "field/handlers.h"

// "XYD": the server places the own character on a cell, facing dir.
void recvXYD(int, int x, int y, int dir)
{
    if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight || dir < 0 || dir > 7) {
        logOnce("XYD: cell (%d, %d) direction %d outside the map; dropped", x, y, dir);
        return;
    }
    setPlayerPos(x, y);
    syncPlayerTask();
    setPlayerDir(dir);
    // After the move: the window follows the new cell.
    updateViewWindow();
}
