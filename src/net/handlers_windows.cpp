#include "net/handlers_windows.h"

#include "core/serverwin.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "net/hooks.h"
#include "ui/window.h"

namespace {

constexpr int MASK_CLOSE = -1;
// The server windows' exclusion groups, closed when the server closes its window.
constexpr int SERVER_WINDOW_GROUPS = WG_OWN | WG_DIALOG;

}   // namespace

int serverWindowRequestsHeld()
{
    return loggingOut || inBattle || (netHooks.returnTownPending && netHooks.returnTownPending()) ? 1 : 0;
}

void recvWN(int, int type, int buttons, int windowNo, int objectId, const char* text)
{
    if (serverWindowRequestsHeld())
        return;
    if (buttons == MASK_CLOSE) {
        if (type == serverWindowState.serverWindowType && objectId == serverWindowState.serverWindowObj) {
            closeWindowGroup(SERVER_WINDOW_GROUPS);
            serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        }
        return;
    }
    if (netHooks.openServerWindow)
        netHooks.openServerWindow(type, buttons, windowNo, objectId, text ? text : "");
}

// The trade lines are accepted and dropped: each handler takes its
// arguments and changes nothing.

void recvTRPL(int, const char*) { }
void recvTRS(int, const char*, int) { }
void recvTROP(int) { }
void recvTRLI(int, const char*) { }
void recvTRLG(int, int) { }
void recvTRLP(int, int, const char*) { }
void recvTRLPS(int, int, const char*) { }
void recvTRCL(int) { }
void recvTROC(int, int) { }
