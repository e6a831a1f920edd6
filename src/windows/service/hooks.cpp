/*
 * Connects the field, interface and network layers to the server windows through hook pointers, so
 * those layers need not include the window code. It must run before any of these hooks is expected
 * to answer.
 */
#include "windows/service/hooks.h"

#include "core/mapview.h"
#include "core/storage.h"
#include "core/tradedata.h"
#include "field/chara.h"
#include "field/hooks.h"
#include "field/objects.h"
#include "net/hooks.h"
#include "ui/hooks.h"
#include "windows/character/itemuse.h"
#include "windows/character/petpanel.h"
#include "windows/character/skilluse.h"
#include "windows/service/servicewin.h"
#include "windows/service/trade.h"

void installServiceHooks()
{
    // Releasing the type is enough to close the windows: the feed box, face editor and server
    // dialogs compare it with their own and close on a mismatch.
    fieldHooks.boardCarrierHook = [] { serverWindowState.serverWindowType = NO_SERVER_WINDOW; };
    fieldHooks.serverWindowOpen = [] { return serverWindowState.serverWindowType != NO_SERVER_WINDOW ? 1 : 0; };
    uiHooks.markWalkOrigin = [] { setServerWindowOrigin(playerGridX, playerGridY); };
    uiHooks.walkedAway = isWalkedAway;
    uiHooks.markWalkOriginAt = setServerWindowOrigin;
    netHooks.copyItemToTradeView = copyItemToTradeView;
    netHooks.copyItemToBankView = copyItemToBankView;
    netHooks.swapTradeViewSlots = swapTradeViewSlots;
    netHooks.swapBankViewSlots = swapBankViewSlots;
    netHooks.openServerWindow = [](int type, int buttons, int windowNo, int objectId, const char* text) {
        openServerWindow(type, buttons, windowNo, objectId, text);
        turnCharaToPlayer(getObjectTask(objectId));
    };
    netHooks.openProfileServerWindow = openProfileServerWindow;
    // Building the HUD forgets the pet panels' task, the skill sessions
    // and, outside battle, the item in use on a target.
    uiHooks.resetHudWindowStates = [](int battle) {
        petPanelState.petPanelTask = nullptr;
        resetSkillSessions();
        // In battle the item waiting for a target survives the rebuilt HUD.
        if (!battle)
            resetItemTargetState();
    };
}
