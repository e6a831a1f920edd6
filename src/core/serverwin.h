// The server window in use: kept by the server's windows, read by the
// character windows (the item window answers the server's item pick). The
// windows of each type register how they open and how an open one takes a
// new request of its own type.
#pragma once

#include <array>

constexpr int NO_SERVER_WINDOW = -1;
// Types 0-44; a type without an opener is kept as in use and opens nothing.
constexpr int SERVER_WINDOW_TYPE_COUNT = 45;

// Opens the window of a type from its request; a window that cannot open
// gives the type back itself (serverWindowType = NO_SERVER_WINDOW).
using ServerWindowOpener = void (*)(int buttons, int windowNo, int objectId, const char* text);
// Takes a request of the type already in use into the open window; 1 when it
// did, 0 when the request is to open afresh.
using ServerWindowRefresher = int (*)(int buttons, int windowNo, int objectId, const char* text);

struct SERVER_WINDOW_STATE {
    // The type in use; every negative value counts as none.
    int serverWindowType = NO_SERVER_WINDOW;
    int serverWindowButtons = 0;
    int serverWindowNo = 0;
    int serverWindowObj = 0;
    // The player's cell at the last opening: where the walk-away test
    // measures from.
    int serverWindowTileX = 0, serverWindowTileY = 0;
    // By type, filled by the windows' installs.
    std::array<ServerWindowOpener, SERVER_WINDOW_TYPE_COUNT> openers{};
    std::array<ServerWindowRefresher, SERVER_WINDOW_TYPE_COUNT> refreshers{};
};
extern SERVER_WINDOW_STATE serverWindowState;

// A type outside 0-44 is ignored (and logged once).
void setServerWindowOpener(int type, ServerWindowOpener opener);
void setServerWindowRefresher(int type, ServerWindowRefresher refresher);
// Null for a type without one or outside 0-44.
ServerWindowOpener serverWindowOpener(int type);
ServerWindowRefresher serverWindowRefresher(int type);
