#include "net/state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "net/charcreate.h"
#include "net/charselect.h"
#include "net/dispatcher.h"
#include "net/handlers_chat.h"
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
SERVER_ENTRY serverList[SERVER_MAX];
int serverListMax;
int16_t selectedServer;

int netSocket;
uint8_t netReady;
uint8_t netConnected;
uint8_t netBroken;
int tcpNoDelay;
int connectState;
uint32_t lastSendTick;
int pumpCount;

char recvBuf[RECV_BUF_SIZE];
int recvLen;
char sendBuf[SEND_BUF_SIZE];
int sendLen;
char lineBuf[LINE_BUF_SIZE];

// The seven-digit text of "ClientLogin"; the server's value decides it.
char loginKeyText[16];
char updateHost[128];
int updatePort;

bool pumpStarted;

// logproc: the message texts of the log-in and log-out processes, the
// log-out transition's step and the hooks the game floor installs.
char loginMessage[LOG_MESSAGE_SIZE];
char logoutMessage[LOG_MESSAGE_SIZE];
int logoutStep;
void (*beginLogoutTransition)();
int (*playLogoutTransition)();
void (*deleteWorldPartyChains)();
void (*removeWorldObjects)();
void (*sendProfileState)();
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

namespace rpcbuf {
char* escapeBuf;
char* intTextBuf;
char* decodedBuf;
uint8_t* letterBuf;
uint8_t* scrambledBuf;
uint8_t* frameBuf;
}   // namespace rpcbuf

// loginreq
LOGIN_STATE loginState;
char loginAccount[LOGIN_TEXT_SIZE];
char loginPassword[LOGIN_TEXT_SIZE];
char loginAccountCopy[LOGIN_TEXT_SIZE];

// loginwidgets
CREATE_CHAR_REQUEST createCharRequest;
MESSAGE_BOX_STATE messageBox;
ACTION* yesNoFrame;
ACTION* guildNoticeFrame;
PROGRESS_BOX_STATE progressBoxes[PROGRESS_BOX_COUNT];
void (*resetCreateProfileHook)();

// title
int titleEdition;
EDIT_FIELD accountFields[ACCOUNT_FIELD_COUNT];
int formFocus;
int fadeAlpha;
int fadeStage;
int titleFrame;

// newest
char newestBuf[NEWEST_BUF_SIZE];
int newestLen;
int newestOk;
int newestSocket;

uint32_t newestStart;

// serverlist
int serverPage;
int hoverRow;
char serverDisplayName[12][SERVER_NAME_SIZE];
char errorText[ERROR_TEXT_SIZE];
int errorTextGbk;
uint16_t connectStep;
uint16_t newestStep;
int boxUnits;
ACTION* connectBox;
char windowTitle[WINDOW_TITLE_SIZE];
void (*markNewTransition)();

// charselect
ACTION* slotFigure[2];
int chosenLookGraphic;
ACTION* ctrlHintBox;
int charSelectEdition;
const char* charSelectMessage;

// charcreate
int lookIndex;
int lookColour;
int faceSet;
int newLookClass;
int facePartA;
int facePartB;
int8_t newPointValues[POINT_COUNT];
int bonusPool;
int8_t newAttributeValues[ATTRIBUTE_COUNT];
int attributePool;
EDIT_FIELD createNameField;
char newCharName[NEW_NAME_SIZE];
int formState;
ACTION* previewFigure;
ACTION* previewFigure2;
int newCharBody;
int previewMotion;
int previewLoops;
int previewDir;
int createCharValues[CREATE_VALUE_COUNT];

// dispatcher
DISPATCHER_STATE dispatcherState;

// handlers_chat
char keptServerIp[SERVER_IP_TEXT_SIZE];
int serverIpKept;

void resetNetState()
{
    // A link of a previous run is closed and the rpc buffers are freed first
    // (closeNetwork acts only on a ready network; before the first reset
    // everything is zero). A zero newest socket is that untouched start, not
    // a socket of ours.
    closeNetwork();
    freeRpcBuffers();
    if (newestSocket > 0)
        closeNewestSocket();

    std::memset(serverList, 0, sizeof serverList);
    serverListMax = -1;
    selectedServer = -1;

    netSocket = -1;
    netReady = 0;
    netConnected = 0;
    netBroken = 0;
    tcpNoDelay = 1;
    connectState = 0;
    lastSendTick = 0;
    pumpCount = 0;

    std::memset(recvBuf, 0, sizeof recvBuf);
    recvLen = 0;
    std::memset(sendBuf, 0, sizeof sendBuf);
    sendLen = 0;
    std::memset(lineBuf, 0, sizeof lineBuf);

    std::memset(loginKeyText, 0, sizeof loginKeyText);
    copyBounded(loginKeyText, LOGIN_KEY_DEFAULT, sizeof loginKeyText);
    std::memset(updateHost, 0, sizeof updateHost);
    copyBounded(updateHost, "127.0.0.1", sizeof updateHost);
    updatePort = 80;

    pumpStarted = false;

    rpcScrambleKey = RPC_DEFAULT_KEY;
    rpcLogShortLines = 1;
    rpcWorkLen = 0;
    pRpcLine = nullptr;
    pRpcArgv = nullptr;
    std::fill(std::begin(pRpcArgBufs), std::end(pRpcArgBufs), nullptr);
    pRpcSendFunc = nullptr;
    pRpcFailFunc = nullptr;

    rpcbuf::escapeBuf = nullptr;
    rpcbuf::intTextBuf = nullptr;
    rpcbuf::decodedBuf = nullptr;
    rpcbuf::letterBuf = nullptr;
    rpcbuf::scrambledBuf = nullptr;
    rpcbuf::frameBuf = nullptr;

    loginState = LOGIN_STATE{};
    std::memset(loginAccount, 0, sizeof loginAccount);
    std::memset(loginPassword, 0, sizeof loginPassword);
    std::memset(loginAccountCopy, 0, sizeof loginAccountCopy);

    createCharRequest = CREATE_CHAR_REQUEST{};
    messageBox = MESSAGE_BOX_STATE{};
    yesNoFrame = nullptr;
    guildNoticeFrame = nullptr;
    for (PROGRESS_BOX_STATE& b : progressBoxes)
        b = PROGRESS_BOX_STATE{};
    resetCreateProfileHook = nullptr;

    titleEdition = -1;
    for (EDIT_FIELD& f : accountFields)
        f = EDIT_FIELD{};
    formFocus = 0;
    fadeAlpha = 0;
    fadeStage = 0;
    titleFrame = 0;

    std::memset(newestBuf, 0, sizeof newestBuf);
    newestLen = 0;
    newestOk = 0;
    newestSocket = -1;

    newestStart = 0;

    std::memset(loginMessage, 0, sizeof loginMessage);
    std::memset(logoutMessage, 0, sizeof logoutMessage);
    logoutStep = LOGOUT_STEP_CAPTURE;
    beginLogoutTransition = nullptr;
    playLogoutTransition = nullptr;
    deleteWorldPartyChains = nullptr;
    removeWorldObjects = nullptr;
    sendProfileState = nullptr;
    loginBoxFunc = runCharLoginBox;
    logoutBoxFunc = runCharLogoutBox;

    serverPage = 0;
    hoverRow = 0;
    for (int n = 0; n < 12; n++)
        std::snprintf(serverDisplayName[n], sizeof serverDisplayName[n], "Server %02d", n + 1);
    std::memset(errorText, 0, sizeof errorText);
    errorTextGbk = 0;
    connectStep = 0;
    newestStep = 0;
    boxUnits = 2;
    connectBox = nullptr;
    std::memset(windowTitle, 0, sizeof windowTitle);
    markNewTransition = nullptr;

    slotFigure[0] = nullptr;
    slotFigure[1] = nullptr;
    chosenLookGraphic = 0;
    ctrlHintBox = nullptr;
    charSelectEdition = -1;
    charSelectMessage = "";

    lookIndex = 0;
    lookColour = 0;
    faceSet = 1;
    newLookClass = 2;
    facePartA = 0;
    facePartB = 0;
    std::memset(newPointValues, 0, sizeof newPointValues);
    bonusPool = BONUS_POINTS;
    std::memset(newAttributeValues, 0, sizeof newAttributeValues);
    attributePool = ATTRIBUTE_POINTS;
    std::memset(&createNameField, 0, sizeof createNameField);
    std::memset(newCharName, 0, sizeof newCharName);
    formState = 0;
    previewFigure = nullptr;
    previewFigure2 = nullptr;
    newCharBody = 0;
    previewMotion = 0;
    previewLoops = 0;
    previewDir = 5;
    std::memset(createCharValues, 0, sizeof createCharValues);

    dispatcherState = {};

    std::memset(keptServerIp, 0, sizeof keptServerIp);
    serverIpKept = 0;
}
