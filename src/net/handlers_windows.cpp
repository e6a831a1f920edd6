/*
 * Passes the server's window and trade lines on, either through netHooks or as changes to
 * tradeData. Each handler first checks whether its line is held back at the moment and drops it if
 * so; a hook that is still null is skipped. The trade handlers work on shared state: the partner's
 * lines set tradePartnerState and fill that side's offer, and a withdrawn offer also takes back an
 * own confirmation.
 */
#include "net/handlers_windows.h"

#include <cstdio>

#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "core/tradedata.h"
#include "graphics/displist.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/window.h"

namespace {

constexpr int MASK_CLOSE = -1;
// The server windows' exclusion groups, closed when the server closes its window.
constexpr int SERVER_WINDOW_GROUPS = WG_OWN | WG_DIALOG;
// "TROC" both ways: 0 cancelled (or declined), 1 confirmed, 2 the trade done.
enum TradeCloseState : int {
    TRADE_CLOSE_CANCELLED = 0,
    TRADE_CLOSE_CONFIRMED = 1,
    TRADE_CLOSE_DONE = 2,
};
constexpr int TRADE_CANCEL = TRADE_CLOSE_CANCELLED;
constexpr int TRADE_NAME_FIELD = 256;

}   // namespace

int serverWindowRequestsHeld()
{
    // The whole || chain is the condition of ?:, so one reason is enough for 1; a null
    // returnTownPending counts as no return under way.
    return loggingOut || inBattle || (netHooks.returnTownPending && netHooks.returnTownPending()) ? 1 : 0;
}

void recvWN(int, int type, int buttons, int windowNo, int objectId, const char* text)
{
    if (serverWindowRequestsHeld())
        return;
    if (buttons == MASK_CLOSE) {
        // Type and object must both match, so a late close for an earlier window leaves the
        // current one open.
        if (type == serverWindowState.serverWindowType && objectId == serverWindowState.serverWindowObj) {
            closeWindowGroup(SERVER_WINDOW_GROUPS);
            serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        }
        return;
    }
    if (netHooks.openServerWindow)
        netHooks.openServerWindow(type, buttons, windowNo, objectId, text ? text : "");
}

namespace {

// The trade lines are dropped while logged out and in a battle.
bool tradeHeld() { return loggingOut || inBattle; }

}   // namespace

void recvTRPL(int, const char* list)
{
    if (!tradeHeld() && netHooks.askTradeRequest)
        netHooks.askTradeRequest(list ? list : "");
}

void recvTRS(int, const char* name, int)
{
    // Battle is tested further down, so a request during a return to town is declined even in
    // battle, while battle alone drops it without a reply.
    if (loggingOut)
        return;
    // Asked while going back to town: declined before anything opens.
    if (netHooks.returnTownPending && netHooks.returnTownPending()) {
        sendTROC(netSocket, TRADE_CANCEL);
        return;
    }
    if (inBattle || !netHooks.startTrade)
        return;
    // The unescaping works in place, so it needs a writable copy, cut here to 255 bytes.
    char partner[TRADE_NAME_FIELD];
    std::snprintf(partner, sizeof partner, "%s", name ? name : "");
    makeStringFromEscaped(partner);
    netHooks.startTrade(partner);
}

void recvTROP(int)
{
    if (!tradeHeld())
        tradeData.tradePartnerState = TRADE_SHOWN;
}

void recvTRLI(int, const char* items)
{
    // A null list leaves the items as they are; the pet lines pass on an empty text instead.
    if (!tradeHeld() && items)
        parseTradeItems(items);
}

void recvTRLG(int, int gold)
{
    if (!tradeHeld())
        tradeData.tradePartnerGold = gold;
}

void recvTRLP(int, int n, const char* pet)
{
    if (!tradeHeld())
        parseTradePet(n, pet ? pet : "");
}

void recvTRLPS(int, int n, const char* techs)
{
    if (!tradeHeld())
        parseTradePetSkills(n, techs ? techs : "");
}

void recvTRCL(int)
{
    if (tradeHeld())
        return;
    tradeData.tradePartnerState = TRADE_EDITING;
    clearTradeSide(PARTNER_SIDE);
    // An own confirmation was given for the offer just cleared, so it falls back to shown; other
    // own states stay.
    if (tradeData.tradeOwnState == TRADE_CONFIRMED)
        tradeData.tradeOwnState = TRADE_SHOWN;
}

void recvTROC(int, int state)
{
    if (tradeHeld())
        return;
    switch (state) {
    case TRADE_CLOSE_CANCELLED:
    case TRADE_CLOSE_DONE:
        if (netHooks.closeTradeWindowByServer)
            netHooks.closeTradeWindowByServer();
        break;
    case TRADE_CLOSE_CONFIRMED: tradeData.tradePartnerState = TRADE_CONFIRMED; break;
    default: break;
    }
}
