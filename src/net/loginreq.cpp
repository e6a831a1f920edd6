/*
 * Runs the log-in requests as send, answer and poll over the shared loginState. A request clears
 * its result, sends and sets reqState to 1; the matching recv handler stores the result and sets
 * 2; the waiter, polled by the caller, takes it and sets 0. All requests share one reqState and
 * one start tick, so only one may be under way at a time. Answers that arrive in another state are
 * dropped, except a successful log-out.
 */
#include "net/loginreq.h"

#include <cstring>

#include "core/proc.h"
#include "core/tokens.h"
#include "core/charslot.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

void markSent()
{
    loginState.reqState = 1;
    loginState.reqStartTick = plat::getTickCount();
}

// The answer was taken (1) or the time-out passed (-1); 0 while waiting.
int takeAnswer()
{
    // Taking the answer resets the state, so each answer is reported once; the caller must act on
    // that poll's value.
    if (loginState.reqState == 2) {
        loginState.reqState = 0;
        return 1;
    }
    if (plat::getTickCount() - loginState.reqStartTick > LOGIN_TIMEOUT_MS)
        return -1;
    return 0;
}

// While waiting the answer's 0 or -1; once taken, what verdict makes of it.
int waitAnswer(int (*verdict)())
{
    int r = takeAnswer();
    // The verdict may only read the result after an answer, since until then it is still the 0 set
    // by the request.
    if (r <= 0)
        return r;
    return verdict();
}

bool validSlot() { return charSlotNo == 0 || charSlotNo == 1; }

}   // namespace

void requestCharList()
{
    // Cleared before sending, so an earlier success can't be read as this answer; the slots are
    // emptied because recvCharList fills them anew.
    loginState.charListResult = 0;
    clearCharSlot(0);
    clearCharSlot(1);
    sendCharList(netSocket);
    markSent();
}

void requestCharLogin()
{
    loginState.charLoginResult = 0;
    if (validSlot()) {
        const CHAR_LIST_DATA& c = charSlot[charSlotNo];
        sendCharLogin(netSocket, c.charId, c.lookSet, c.lookGraphic);
    }
    markSent();
    // Must follow markSent, which sets the state to 1. With charSlotNo 2 nothing is sent, the
    // result stays 0 and the next poll while connected gives -2.
    if (!validSlot())
        loginState.reqState = 2;   // nothing to log in: a failed answer
}

void requestCharLogout()
{
    loginState.charLogoutResult = 0;
    sendCharLogout(netSocket);
    markSent();
}

void requestCreateNewChar(int slot, const char* name, const int v[11])
{
    loginState.createCharResult = 0;
    sendCreateNewChar(netSocket, slot, name, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    markSent();
}

void requestCharDelete()
{
    loginState.charDeleteResult = 0;
    if (validSlot())
        sendCharDelete(netSocket, charSlot[charSlotNo].charId);
    markSent();
    if (!validSlot())
        loginState.reqState = 2;
}

int waitCharList()
{
    // 1 means the list was read, -3 out of service and -2 another refusal; 0 and -1 come from the
    // wait itself.
    return waitAnswer([] { return loginState.charListResult == 1 ? 1 : loginState.charListResult == 2 ? -3 : -2; });
}

int waitCharLogin()
{
    // Without a connection this returns before takeAnswer, so neither an answer nor the time-out
    // is reported.
    if (!netConnected)
        return 0;
    return waitAnswer([] { return loginState.charLoginResult == 1 ? 1 : -2; });
}

int waitCharLogout()
{
    return waitAnswer([] { return loginState.charLogoutResult == 1 ? 1 : loginState.charLogoutResult == 2 ? 2 : -2; });
}

int waitCreateNewChar()
{
    return waitAnswer([] { return loginState.createCharResult == 1 ? 1 : -2; });
}

int waitCharDelete()
{
    return waitAnswer([] { return loginState.charDeleteResult ? 1 : -2; });
}

void recvClientLogin(int, int code, const char* text, int value)
{
    if (loginState.reqState != 1)
        return;
    loginState.reqState = 2;
    loginState.loginCode = (int16_t)code;
    // On success loginCode carries value instead of code; on failure it keeps code, unless the
    // text is "busy".
    if (code == 0) {
        loginState.loginOk = 1;
        loginState.loginCode = (int16_t)value;
    } else if (std::strcmp(text, "busy") == 0) {
        loginState.loginCode = 1234;
    }
}

void recvCreateNewChar(int, const char* result, int id, const char*)
{
    if (loginState.reqState != 1)
        return;
    loginState.reqState = 2;
    if (std::strcmp(result, "successful") != 0)
        return;
    loginState.createCharResult = 1;
    // The new id goes into the slot charSlotNo names now, ready for a later log-in or delete, so
    // charSlotNo must not change during the wait.
    if (validSlot()) {
        charSlot[charSlotNo].charId = id;
        charSlot[charSlotNo].lookSet = lookSetFlag;
    }
}

void recvCharDelete(int, const char* result, const char*)
{
    if (loginState.reqState != 1)
        return;
    loginState.reqState = 2;
    if (std::strcmp(result, "successful") == 0)
        loginState.charDeleteResult = 1;
}

void recvCharLogin(int, const char* result, const char*)
{
    if (loginState.reqState != 1)
        return;
    loginState.reqState = 2;
    if (std::strcmp(result, "successful") == 0)
        loginState.charLoginResult = 1;
}

void recvCharList(int, int flag, const char* text)
{
    if (loginState.reqState != 1)
        return;
    loginState.reqState = 2;
    // A refusal leaves charListResult at 0, which the waiter turns into -2; only OUTOFSERVICE gets
    // its own value.
    if (flag != 0) {
        if (std::strcmp(text, "OUTOFSERVICE") == 0)
            loginState.charListResult = 2;
        return;
    }
    loginState.charListResult = 1;
    for (int pair = 0; pair < 2; pair++) {
        char name[1024] = "";
        char record[1024] = "";
        // Fields count from 1: pair 0 reads name and record from fields 1 and 2, pair 1 from 3 and
        // 4.
        getStringToken(text, '|', 1 + 2 * pair, sizeof name - 1, name);
        getStringToken(text, '|', 2 + 2 * pair, sizeof record - 1, record);
        setCharSlot(name, record);
    }
}

void recvCharLogout(int, const char* result, const char*)
{
    bool ok = std::strcmp(result, "successful") == 0;
    if (loginState.reqState == 1) {
        loginState.reqState = 2;
        if (ok)
            loginState.charLogoutResult = 1;
        return;
    }
    // No request was waiting, so a success here is a log-out the client did not ask for: result 2
    // tells it apart from a requested one, and the log-out process is started from here. A failure
    // changes nothing.
    if (!ok)
        return;
    loginState.reqState = 2;
    loginState.charLogoutResult = 2;
    requestProc(PROC_LOGOUT);
    playSe(60, 320);
}
