#include "windows/service/hooks.h"

#include "field/cursor.h"
#include "field/hooks.h"
#include "field/player.h"
#include "ui/hooks.h"
#include "windows/service/servicewin.h"

void installServiceHooks()
{
    fieldHooks.boardCarrierHook = [] { serverWindowType = -1; };
    // "PI" only while no server window is open.
    sendFacingObjectHook = [] {
        if (serverWindowType == -1)
            sendFacingObject();
    };
    uiHooks.markWalkOrigin = [] { setServerWindowOrigin(serviceWalkMapX / 64, serviceWalkMapY / 64); };
    uiHooks.walkedAway = isWalkedAway;
    uiHooks.markWalkOriginAt = setServerWindowOrigin;
}
