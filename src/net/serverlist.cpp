/*
 * Runs the server selection screen and the connection attempt that follows a choice.
 * runServerListProc is called repeatedly and acts on procSubNo: the list takes clicks, a chosen
 * row leads through the preparing state to the connecting one, and a failure shows one or two
 * message boxes before the list returns. serverListState carries the page, the marked row, the
 * connect steps and the error text from one call to the next. runConnectStep never waits in a
 * loop; it advances as far as it can and reports pending until the link is made or fails.
 */
#include "net/serverlist.h"

#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "net/login.h"
#include "net/loginreq.h"
#include "net/loginwidgets.h"
#include "net/net.h"
#include "net/newest.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/mouse.h"
#include "ui/winfx.h"
#include "net/hooks.h"

namespace {

constexpr const char* PRODUCT_NAME = "Vellorin";
constexpr const char* PRODUCT_VERSION = "6.0";
constexpr int ROWS_PER_PAGE = 6;

constexpr LOGIN_BUTTON backButton{540, 360, 64, 16, 245045, 245047, 245046};
constexpr LOGIN_BUTTON quitButton{540, 392, 64, 16, 245153, 245155, 245154};
// Both entries have the same place and size and differ only in their last three numbers. The
// current page, 0 or 1, picks the entry.
constexpr LOGIN_BUTTON pageButton[2] = {
    {191, 348, 16, 16, 243033, 243035, 243034},
    {191, 348, 16, 16, 243030, 243032, 243031},
};

// n is the index over both pages. The position uses the row within the page, while the last three
// numbers follow n itself. Index 8 is row 2, so its y is 108 + 64 = 172.
LOGIN_BUTTON rowButton(int n)
{
    return LOGIN_BUTTON{113, 108 + 32 * (n % ROWS_PER_PAGE), 184, 32, 245461 + n, 245441 + n, 245441 + n};
}

bool leftPressed(const LOGIN_BUTTON& b) { return (getLoginButtonState(b) & 0x01) != 0; }

// The range is tested first, so an index outside the table never reaches serverList.
bool serverUsed(int n) { return n >= 0 && n < SERVER_MAX && netState.serverList[n].used; }

// Indexes out of range give an empty text. This covers selectedServer, which is -1 after
// resetNetState.
const char* displayName(int n)
{
    if (n < 0 || n >= SERVER_MAX)
        return "";
    return serverDisplayName[n];
}

void runListInput()
{
    // The page toggle stands outside the chain below, so after a page change the rows are already
    // tested with the new page's indexes.
    if (leftPressed(pageButton[serverListState.serverPage & 1]))
        toggleServerPage();
    if (leftPressed(quitButton)) {
        playSe(54, 320);
        plat::postMessage(plat::MSG_CLOSE);
    } else if (leftPressed(backButton)) {
        requestProc(PROC_TITLE);
        changePalette(20, 1);
        playSe(54, 320);
        fadeOutBgm();
    } else {
        for (int row = 0; row < ROWS_PER_PAGE; row++) {
            int n = serverListState.serverPage * ROWS_PER_PAGE + row;
            int state = getLoginButtonState(rowButton(n));
            if (!state)
                continue;
            // Any non-zero state moves the marker, not only a click. When no row reports a state,
            // the marker stays where it was.
            serverListState.hoverRow = row;
            if ((state & 0x01) && selectServerRow(row))
                break;
        }
    }
}

void drawServerList()
{
    // Below six servers toggleServerPage refuses to turn the page, so the page button is not drawn
    // and both page marks use the same sprite.
    if (netState.serverListMax < 6) {
        addDispSprite(187, 334, 4, 245481, 0, nullptr);
        addDispSprite(203, 334, 4, 245481, 0, nullptr);
    } else {
        addDispSprite(187, 334, 4, serverListState.serverPage == 0 ? 245481 : 245482, 0, nullptr);
        addDispSprite(203, 334, 4, 245482, 0, nullptr);
        drawLoginButton(pageButton[serverListState.serverPage & 1], 10, 0, 0, 0);
    }
    // Outside the list state the buttons are drawn with a fixed last argument: 2 for the chosen
    // row and 1 for the rest.
    bool listing = procSubNo == SERVERLIST_LIST;
    for (int row = 0; row < ROWS_PER_PAGE; row++) {
        int n = serverListState.serverPage * ROWS_PER_PAGE + row;
        if (!serverUsed(n))
            continue;
        drawLoginButton(rowButton(n), 10, 0, 0, listing ? 0 : (row == serverListState.hoverRow ? 2 : 1));
    }
    drawLoginButton(quitButton, 10, 0, 0, listing ? 0 : 1);
    drawLoginButton(backButton, 10, 0, 0, listing ? 0 : 1);
    addDispSprite(110, serverListState.hoverRow * 32 + 105, 11, 245412, 0, nullptr);
    if (drawMode >= 2)
        addSpriteColored(110, serverListState.hoverRow * 32 + 105, 11, 245413, 0, (int)0xa0ffffff);
    addDispSprite(49, 67, 3, 245411, 0, nullptr);
    addDispSprite(0, 0, 3, 245410, 0, nullptr);
    addTextColor(540, 462, 0, 0, PRODUCT_VERSION, 0);
}

// Written once at connect step 0 and drawn again on later calls, so it has to outlive a single
// call of runConnectStep.
char connectText[128];

// The frame box around the connecting text; gone on any end of the connect.
void closeConnectBox()
{
    if (serverListState.connectBox)
        deleteAction(serverListState.connectBox);
    serverListState.connectBox = nullptr;
}

}   // namespace

int toggleServerPage()
{
    if (netState.serverListMax < 6)
        return 0;
    serverListState.serverPage ^= 1;
    playSe(51, 320);
    return 1;
}

int selectServerRow(int row)
{
    // The marker moves before the entry is checked, so choosing an unused row returns 0 but still
    // leaves the marker on it. On page 1, row 2 means index 8.
    if (row < 0 || row >= ROWS_PER_PAGE)
        return 0;
    serverListState.hoverRow = row;
    int n = serverListState.serverPage * ROWS_PER_PAGE + row;
    if (!serverUsed(n))
        return 0;
    std::snprintf(serverListState.windowTitle, sizeof serverListState.windowTitle, "%s %s [%s]", PRODUCT_NAME,
                  PRODUCT_VERSION, displayName(n));
    plat::setWindowTitle(serverListState.windowTitle, plat::Codepage::CP949);
    // This has to be set before the connect steps run, because they take the displayed server name
    // from it.
    selectedServer = (int16_t)n;
    playSe(53, 320);
    // The account and password are those the title screen's form took; the
    // password is never kept in the settings record.
    procSubNo = SERVERLIST_PREPARE;
    return 1;
}

void setPlainWindowTitle()
{
    std::snprintf(serverListState.windowTitle, sizeof serverListState.windowTitle, "%s %s", PRODUCT_NAME,
                  PRODUCT_VERSION);
    plat::setWindowTitle(serverListState.windowTitle, plat::Codepage::CP949);
}

// Needed before each new attempt. With the steps left at 4 from a failed one, runConnectStep would
// skip the box and the server list request.
void resetConnectStep()
{
    serverListState.connectStep = 0;
    serverListState.newestStep = 0;
}

// loginCode matters only for CONNECT_FAILED. The texts are in two encodings, so a change here must
// be matched in isConnectFailTextGbk.
const char* getConnectFailText(int result, int loginCode)
{
    switch (result) {
    case CONNECT_NO_NETWORK:
        return "\xb3\xd7\xc6\xae\xbf\xf6\xc5\xa9\xb0\xa1 \xc1\xd8\xba\xf1\xb5\xc7\xc1\xf6 \xbe\xca\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9. ";   // 네트워크가 준비되지 않았습니다.
    case CONNECT_FAILED:
        if (loginCode == 1)
            return "\xce\xde\xb7\xa8\xc1\xac\xbd\xd3\xb4\xcb\xb7\xfe\xce\xf1\xc6\xf7";   // 无法连接此服务器
        if (loginCode == 1234)
            return "\xc0\xcc \xbc\xad\xb9\xf6\xb4\xc2 \xc8\xa5\xc0\xe2\xc7\xd5\xb4\xcf\xb4\xd9. ";   // 이 서버는 혼잡합니다.
        return "\xb7\xfe\xce\xf1\xc6\xf7\xc3\xbb\xd3\xd0\xcf\xec\xd3\xa6";   // 服务器没有响应
    case CONNECT_NEWEST_FAILED:
        return "\xbb\xf1\xc8\xa1\xb7\xfe\xce\xf1\xc6\xf7\xc1\xd0\xb1\xed\xca\xa7\xb0\xdc!";   // 获取服务器列表失败!
    default: return "";
    }
}

bool isConnectFailTextGbk(int result, int loginCode)
{
    return (result == CONNECT_FAILED && loginCode != 1234) || result == CONNECT_NEWEST_FAILED;
}

// The steps are separate tests rather than an else chain, so one call can pass through several of
// them. The order is 0, 1, 2, 4, and a failure sets result, which keeps the later steps from
// running.
int runConnectStep()
{
    int result = CONNECT_PENDING;
    if (serverListState.connectStep == 0) {
        std::snprintf(connectText, sizeof connectText,
                      "%s\xb7\xfe\xce\xf1\xc6\xf7 \xc1\xac\xbd\xd3\xd6\xd0",   // %s服务器 连接中
                      displayName(selectedServer));
        // Rounds the text width plus 48 up to units of 64. A width of 200 gives 311 / 64 = 4
        // units, or 256 pixels. The limits 2 and 10 keep the box between 128 and 640 pixels wide.
        serverListState.boxUnits = (getTextWidth(connectText, 0) + 111) / 64;
        if (serverListState.boxUnits < 2)
            serverListState.boxUnits = 2;
        if (serverListState.boxUnits > 10)
            serverListState.boxUnits = 10;
        closeConnectBox();
        serverListState.connectBox =
            createFrameTask((10 - serverListState.boxUnits) * 64 / 2, 192, serverListState.boxUnits * 64, 96, 0, 0);
        serverListState.connectStep = 1;
    }
    if (serverListState.connectStep == 1) {
        if (serverListState.newestStep == 0) {
            if (NewestInitNetWork() == 0 || connectNewestHost() != 1) {
                closeNewestSocket();
                result = CONNECT_NEWEST_FAILED;
            } else {
                sendNewestRequest();
                serverListState.newestStep = 1;
            }
        }
        if (result == CONNECT_PENDING && serverListState.newestStep == 1) {
            // A reply of 1 completes the list and -1 ends the attempt. Other values leave the step
            // as it is, so the next call reads again.
            int r = readNewestReply();
            if (r == 1) {
                serverListState.newestStep = 2;
                closeNewestSocket();
                serverListState.connectStep = 2;
            } else if (r == -1) {
                closeNewestSocket();
                result = CONNECT_NEWEST_FAILED;
            }
        }
    }
    if (result == CONNECT_PENDING && serverListState.connectStep == 2) {
        // The old link is closed before the network is set up again. This step runs once per
        // attempt, while connectServer below is called repeatedly until it returns 1 or a negative
        // value.
        closeNetwork();
        if (!initNetwork()) {
            result = CONNECT_NO_NETWORK;
        } else {
            resetConnect();
            serverListState.connectStep = 4;
        }
    }
    if (result == CONNECT_PENDING && serverListState.connectStep == 4) {
        int r = connectServer();
        if (r == 1)
            result = CONNECT_DONE;
        else if (r < 0)
            result = CONNECT_FAILED;
    }
    if (result != CONNECT_PENDING) {
        closeConnectBox();
    } else if (serverListState.connectBox) {
        int x = (10 - serverListState.boxUnits) * 64 / 2;
        // Centres the text in the box. With 4 units the box starts at 192, and a text 200 wide
        // starts at 192 + 28 = 220.
        addTextGbk(x + (serverListState.boxUnits * 64 - getTextWidth(connectText, 0)) / 2, 192 + 40, 2, 0, 0,
                   connectText, 0);
    }
    return result;
}

void runServerListProc()
{
    switch (procSubNo) {
    case SERVERLIST_ENTRY:
        setPlainWindowTitle();
        netBroken = 0;
        // The hook is null after resetNetState until it is installed, so it is tested before the
        // call.
        if (netHooks.markNewTransition)
            netHooks.markNewTransition();
        serverListState.hoverRow = 0;
        changePalette(27, 0);
        playBgm(17);
        procSubNo = SERVERLIST_LIST;
        break;
    case SERVERLIST_LIST: runListInput(); break;
    case SERVERLIST_PREPARE:
        resetConnectStep();
        procSubNo = SERVERLIST_CONNECTING;
        break;
    case SERVERLIST_CONNECTING: {
        int r = runConnectStep();
        if (r == CONNECT_DONE) {
            // Returns at once, so the list is not drawn again after the process has changed.
            setProc(PROC_CHAR_SELECT);
            return;
        }
        if (r < 0) {
            std::snprintf(serverListState.errorText, sizeof serverListState.errorText, "%s",
                          getConnectFailText(r, loginState.loginCode));
            serverListState.errorTextGbk = isConnectFailTextGbk(r, loginState.loginCode) ? 1 : 0;
            closeNetwork();
            procSubNo = SERVERLIST_MSG_RESET;
        }
        break;
    }
    case SERVERLIST_MSG_RESET:
        resetMessageBox();
        procSubNo = SERVERLIST_MSG;
        break;
    case SERVERLIST_MSG:
        if (serverListState.errorTextGbk ? runMessageBoxGbk(serverListState.errorText)
                                         : runMessageBox(serverListState.errorText)) {
            // Log-in code 1 gets a second box with a hint about typing. The new text replaces
            // errorText, and the box is reset before it is shown.
            if (loginState.loginCode == 1) {
                std::snprintf(
                    serverListState.errorText, sizeof serverListState.errorText, "%s",
                    "\xb4\xeb\xb9\xae\xc0\xda\xbf\xcd \xbc\xd2\xb9\xae\xc0\xda\xc0\xc7 \xc0\xdf\xb8\xf8\xc7\xd8, "
                    "\xb1\xe2\xc8\xa3\xb0\xa1 \xb3\xd6\xb0\xed \xc0\xd8\xb0\xed\xb4\xc2 \xbe\xf8\xbd\xc0\xb4\xcf\xb1\xee? ");   // 대문자와 소문자의 잘못해, 기호가 넣고 잊고는 없습니까?
                resetMessageBox();
                procSubNo = SERVERLIST_MSG2;
            } else {
                procSubNo = SERVERLIST_LIST;
                setPlainWindowTitle();
            }
        }
        break;
    case SERVERLIST_MSG2:
        setPlainWindowTitle();
        // The second text is Korean, so it goes straight to runMessageBox, whatever errorTextGbk
        // still holds from the first one.
        if (runMessageBox(serverListState.errorText))
            procSubNo = SERVERLIST_LIST;
        break;
    default: break;
    }
    drawServerList();
}
