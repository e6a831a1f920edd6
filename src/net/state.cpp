#include "net/state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "net/charcreate.h"
#include "net/charselect.h"
#include "net/dispatcher.h"
#include "net/handlers_chat.h"
#include "net/hooks.h"
#include "net/loginreq.h"
#include "net/loginwidgets.h"
#include "net/logproc.h"
#include "net/net.h"
#include "net/newest.h"
#include "net/rpc.h"
#include "net/serverlist.h"
#include "net/title.h"
#include "ui/edit.h"

// net
NET_STATE netState;
int16_t selectedServer;
int netSocket;
uint8_t netReady;
uint8_t netConnected;
uint8_t netBroken;
int tcpNoDelay;
char recvBuf[RECV_BUF_SIZE];
int recvLen;
char sendBuf[SEND_BUF_SIZE];
int sendLen;

// dispatcher
DISPATCHER_STATE dispatcherState;

// logproc: the processes' state and the progress boxes they run
LOG_PROC_STATE logProcState;
int (*loginBoxFunc)();
int (*logoutBoxFunc)();

// rpc
int rpcScrambleKey;
int rpcLogShortLines;
int rpcWorkLen;
char* pRpcLine;
char** pRpcArgv;
char* pRpcArgBufs[RPC_ARG_BUFS];
RpcSendFunc pRpcSendFunc;
RpcFailFunc pRpcFailFunc;
RPC_WORK_BUFFERS rpcWorkBuffers;

// loginreq
LOGIN_STATE loginState;
LOGIN_TEXTS loginTexts;

// loginwidgets
LOGIN_WIDGETS loginWidgets;

// title
TITLE_STATE titleState;

// newest
NEWEST_STATE newestState;

// serverlist
SERVER_LIST_STATE serverListState;
char serverDisplayName[12][SERVER_NAME_SIZE];

// charselect
CHAR_SELECT_STATE charSelectState;

// charcreate
CHAR_CREATE_STATE charCreateState;

// handlers_chat
SERVER_IP_STATE serverIpState;

// what this floor asks of the floors above, filled by their install
NET_HOOKS netHooks;

void resetNetState()
{
    // A link of a previous run is closed and the rpc buffers are freed first
    // (closeNetwork acts only on a ready network; before the first reset
    // everything is zero). A zero newest socket is that untouched start, not
    // a socket of ours.
    closeNetwork();
    freeRpcBuffers();
    if (newestState.newestSocket > 0)
        closeNewestSocket();

    netHooks = {};
    netState = {};
    selectedServer = -1;
    netSocket = -1;
    netReady = 0;
    netConnected = 0;
    netBroken = 0;
    tcpNoDelay = 1;
    std::memset(recvBuf, 0, sizeof recvBuf);
    recvLen = 0;
    std::memset(sendBuf, 0, sizeof sendBuf);
    sendLen = 0;
    dispatcherState = {};

    rpcScrambleKey = RPC_DEFAULT_KEY;
    rpcLogShortLines = 1;
    rpcWorkLen = 0;
    pRpcLine = nullptr;
    pRpcArgv = nullptr;
    std::fill(std::begin(pRpcArgBufs), std::end(pRpcArgBufs), nullptr);
    pRpcSendFunc = nullptr;
    pRpcFailFunc = nullptr;
    rpcWorkBuffers = {};

    loginState = {};
    loginTexts = {};
    loginWidgets = {};
    titleState = {};
    newestState = {};

    logProcState = {};
    loginBoxFunc = runCharLoginBox;
    logoutBoxFunc = runCharLogoutBox;

    serverListState = {};
    for (int n = 0; n < 12; n++)
        std::snprintf(serverDisplayName[n], sizeof serverDisplayName[n], "Server %02d", n + 1);

    charSelectState = {};
    charCreateState = {};
    serverIpState = {};
}
