// The server's windows: the request in use and the walk-away test with
// which those windows (and the gesture bar, the list selection and the
// trade) close once the player walks off. The dispatchers keep the request
// and the player's cell and open the window its type registered
// (core/serverwin.h).
#pragma once

#include "core/serverwin.h"

// The server's buttons, one bit each, shown left to right in bit order; a
// reply caused by a button carries its bit.
enum ServerButton : int {
    SWB_OK = 1,
    SWB_CANCEL = 2,
    SWB_YES = 4,
    SWB_NO = 8,
    SWB_BACK = 16,
    SWB_NEXT = 32,
    SWB_ALL = 63,
};
// The effect of a server window answered.
constexpr int SE_ANSWERED = 79;

// Window numbers that first close the windows of groups 2 and 3.
constexpr int GROUP_CLOSING_NUMBERS[] = {326, 327, 369, 388, 389, 390};
// The guild monster window's type, which those numbers never close.
constexpr int SERVER_WINDOW_GUILD_MONSTER = 32;

void resetServerWindow();
// "WN": a group-closing window number first frees the type; a request of
// the type in use goes to its refresher when it has one (the common state
// is kept only for the board); any other request while one is in use is
// dropped; otherwise the request and the player's cell are kept and the
// type's opener runs (none for the profile types 38-40).
void openServerWindow(int type, int buttons, int windowNo, int objectId, const char* text);
// "PRW": kept without the busy test; only the profile types open.
void openProfileServerWindow(int type, int buttons, int windowNo, int objectId, const char* text);
void setServerWindowOrigin(int cellX, int cellY);
// 1 when the player stands on a cell at least dx cells along x or dy cells
// along y away from the remembered cell; 0 between cells.
int isWalkedAway(int dx, int dy);
