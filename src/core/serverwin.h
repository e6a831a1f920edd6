// The server window in use: kept by the server's windows, read by the
// character windows (the item window answers the server's item pick).
#pragma once

constexpr int NO_SERVER_WINDOW = -1;

struct SERVER_WINDOW_STATE {
    // The type in use; every negative value counts as none.
    int serverWindowType = NO_SERVER_WINDOW;
    int serverWindowButtons = 0;
    int serverWindowNo = 0;
    int serverWindowObj = 0;
    // The player's cell at the last opening: where the walk-away test
    // measures from.
    int serverWindowTileX = 0, serverWindowTileY = 0;
};
extern SERVER_WINDOW_STATE serverWindowState;
