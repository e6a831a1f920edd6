/*
 * Connects the user interface to the server by filling uiHooks with functions that send on
 * netSocket, read at the moment of each call.
 */
#include "net/hooks.h"

#include "net/handlers_chat.h"
#include "net/net.h"
#include "net/senders.h"
#include "net/serverlist.h"
#include "ui/hooks.h"
#include "ui/winhooks.h"

namespace {

// The HUD's requests to the game server.
int sendHudRequestNow(int request, int a, int b, int c)
{
    // Each request takes only the arguments it needs, so HREQ_TRADE ignores all three; an unknown
    // request sends nothing and returns 0.
    switch (request) {
    case HREQ_DUEL: return sendDU(netSocket, a, b);
    case HREQ_WATCH: return sendLB(netSocket, a, b);
    case HREQ_PARTY: return sendPR(netSocket, a, b, c);
    case HREQ_CARD: return sendAAB(netSocket, a, b);
    case HREQ_TRADE: return sendTRPL(netSocket);
    case HREQ_GUILD_INVITE: return sendAGM(netSocket, a, b);
    case HREQ_PERMISSIONS: return sendFS(netSocket, a);
    case HREQ_GESTURE: return sendAC(netSocket, a, b, c);
    default: return 0;
    }
}

}   // namespace

void installNetHooks()
{
    uiHooks.sendHudRequest = sendHudRequestNow;
    uiHooks.sendClickReport = [] { return sendCH(netSocket, 1); };
    uiHooks.sendChatLineHook = sendChatLine;
    // A selection outside 0 to 11 falls back to entry 0, so -1 and 12 both give the first name.
    uiHooks.noticeServerName = [] {
        return (const char*)serverDisplayName[selectedServer >= 0 && selectedServer < 12 ? selectedServer : 0];
    };
}
