/*
 * Runs the way into the world and the way out of it as two state machines, advanced through
 * procSubNo on each call. Each resets its progress box, then polls it through a function pointer,
 * and the box's result picks the next process or a message text. A message passes through a reset
 * sub-state before the one that shows it. Log-out plays a transition first, and its endings differ
 * in whether the link is still open when the player confirms.
 */
#include "net/logproc.h"

#include "core/action.h"
#include "core/frame.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "graphics/palette.h"
#include "net/login.h"
#include "net/loginreq.h"
#include "net/loginwidgets.h"
#include "net/net.h"
#include "net/rpc.h"
#include "sound/sound.h"
#include "ui/winsys.h"
#include "net/hooks.h"

namespace {

// "로그인 처리중에 타임 아웃 했습니다. "
const char kLoginTimeout[] = "\xb7\xce\xb1\xd7\xc0\xce \xc3\xb3\xb8\xae\xc1\xdf\xbf\xa1 \xc5\xb8\xc0\xd3 "
                             "\xbe\xc6\xbf\xf4 \xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";
// "로그인 처리에 실패했습니다. "
const char kLoginFailed[] = "\xb7\xce\xb1\xd7\xc0\xce \xc3\xb3\xb8\xae\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf"
                            "\xbd\xc0\xb4\xcf\xb4\xd9. ";
// "로그아웃 처리중에 타임 아웃 했습니다. "
const char kLogoutTimeout[] = "\xb7\xce\xb1\xd7\xbe\xc6\xbf\xf4 \xc3\xb3\xb8\xae\xc1\xdf\xbf\xa1 \xc5\xb8"
                              "\xc0\xd3 \xbe\xc6\xbf\xf4 \xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";
// "로그아웃 처리에 실패했습니다. "
const char kLogoutFailed[] = "\xb7\xce\xb1\xd7\xbe\xc6\xbf\xf4 \xc3\xb3\xb8\xae\xbf\xa1 \xbd\xc7\xc6\xd0"
                             "\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";
// "由于火星人侵略地球，造成通讯线路短路 " LF
// "请大喊三声：我要登陆之后再尝试登陆 " LF
// "如果不成功，说明你的脑子需要Reboot..."
const char kServerLogout[] = "\xd3\xc9\xd3\xda\xbb\xf0\xd0\xc7\xc8\xcb\xc7\xd6\xc2\xd4\xb5\xd8\xc7\xf2\xa3\xac"
                             "\xd4\xec\xb3\xc9\xcd\xa8\xd1\xb6\xcf\xdf\xc2\xb7\xb6\xcc\xc2\xb7 \n"
                             "\xc7\xeb\xb4\xf3\xba\xb0\xc8\xfd\xc9\xf9\xa3\xba\xce\xd2\xd2\xaa\xb5\xc7\xc2\xbd"
                             "\xd6\xae\xba\xf3\xd4\xd9\xb3\xa2\xca\xd4\xb5\xc7\xc2\xbd \n"
                             "\xc8\xe7\xb9\xfb\xb2\xbb\xb3\xc9\xb9\xa6\xa3\xac\xcb\xb5\xc3\xf7\xc4\xe3\xb5\xc4"
                             "\xc4\xd4\xd7\xd3\xd0\xe8\xd2\xaaReboot...";

void setMessage(char* out, const char* text) { copyBounded(out, text, LOG_MESSAGE_SIZE); }

// The end of every log-out road: no link, no tasks, server selection.
void leaveToServerSelect()
{
    // closeNetwork also clears the stored log-out answer. deleteAllAction removes the frames of
    // open boxes, and loginWidgets drops its pointers to them on their next use.
    closeNetwork();
    deleteAllAction();
    setProc(PROC_SERVER_SELECT);
}

}   // namespace

int runLogoutTransition()
{
    // The first call only starts the transition and returns 0. The step then stays at PLAYING,
    // even after the final 1, until runLogoutProc rewinds it.
    if (logProcState.logoutStep == LOGOUT_STEP_CAPTURE) {
        if (netHooks.beginLogoutTransition)
            netHooks.beginLogoutTransition();
        fadeOutBgm();
        setNextFrameTimeNow();
        logProcState.logoutStep = LOGOUT_STEP_PLAYING;
        resetWindowsForProc();
        if (netHooks.deleteWorldPartyChains)
            netHooks.deleteWorldPartyChains();
        return 0;
    }
    // Without a playing hook the transition counts as finished, so the second call returns 1.
    if (netHooks.playLogoutTransition && netHooks.playLogoutTransition() != 1)
        return 0;
    changePalette(0, 0);
    return 1;
}

void runLoginProc()
{
    switch (procSubNo) {
    case LOGIN_START:
        // A box left in its wait step by an earlier log-in would poll without sending a request.
        resetCharLoginBox();
        resetGuildData();
        if (netHooks.closeGuildDetailWindow)
            netHooks.closeGuildDetailWindow();
        procSubNo = LOGIN_BOX;
        break;
    case LOGIN_BOX: {
        // "登入中": the box sends requestCharLogin and polls waitCharLogin.
        int r = loginBoxFunc ? loginBoxFunc() : 0;
        // 0 leaves procSubNo alone, so the box is polled again on the next call; a null box
        // function gives the same 0.
        if (r == 1) {
            if (netHooks.sendProfileState)
                netHooks.sendProfileState();
            setProc(PROC_FIELD);
        } else if (r == -1) {
            setMessage(logProcState.loginMessage, kLoginTimeout);
            procSubNo = LOGIN_MESSAGE_RESET;
        } else if (r < 0) {
            setMessage(logProcState.loginMessage, kLoginFailed);
            procSubNo = LOGIN_MESSAGE_RESET;
        }
        break;
    }
    case LOGIN_MESSAGE_RESET:
        // Done once, then falls through to the display. Repeated on every call it would open a new
        // frame each time; left out, the message could have none.
        resetMessageBox();
        procSubNo = LOGIN_MESSAGE;
        [[fallthrough]];
    case LOGIN_MESSAGE:
        // The link stays open; server selection closes it before connecting.
        if (runMessageBox(logProcState.loginMessage) == 1)
            setProc(PROC_SERVER_SELECT);
        break;
    default: break;
    }
}

void runLogoutProc()
{
    switch (procSubNo) {
    case LOGOUT_START:
        loggingOut = 1;
        // Each call comes back here until the transition returns 1, so the clean-up below runs
        // once.
        if (runLogoutTransition() != 1)
            break;
        saveSettings();
        logProcState.logoutStep = LOGOUT_STEP_CAPTURE;
        if (netHooks.removeWorldObjects)
            netHooks.removeWorldObjects();
        // Must come before the box opens its frame in a later sub-state, or that frame would be
        // deleted too.
        deleteAllAction();
        procSubNo = LOGOUT_BOX_RESET;
        break;
    case LOGOUT_BOX_RESET:
        resetCharLogoutBox();
        procSubNo = LOGOUT_BOX;
        break;
    case LOGOUT_BOX: {
        // "注销中": the box sends requestCharLogout unless the server already
        // logged the character out (charLogoutResult 2), then waitCharLogout.
        int r = logoutBoxFunc ? logoutBoxFunc() : 0;
        if (r == 1) {
            leaveToServerSelect();
        } else if (r == 2) {
            // The link stays open during the notice. With the result back at 0, pumpNetwork tells
            // an expected server close by the notice sub-states instead.
            loginState.charLogoutResult = 0;
            setMessage(logProcState.logoutMessage, kServerLogout);
            procSubNo = LOGOUT_NOTICE_RESET;
        } else if (r < 0) {
            // Closed before the message so that pumpNetwork, finding netReady 0, cannot replace it
            // with the connection-lost process.
            closeNetwork();
            setMessage(logProcState.logoutMessage, r == -1 ? kLogoutTimeout : kLogoutFailed);
            procSubNo = LOGOUT_MESSAGE_RESET;
        }
        break;
    }
    case LOGOUT_MESSAGE_RESET:
        resetMessageBox();
        procSubNo = LOGOUT_MESSAGE;
        [[fallthrough]];
    case LOGOUT_MESSAGE:
        // The link was closed before the message.
        if (runMessageBox(logProcState.logoutMessage) == 1)
            setProc(PROC_SERVER_SELECT);
        break;
    case LOGOUT_NOTICE_RESET:
        resetMessageBox();
        procSubNo = LOGOUT_NOTICE;
        [[fallthrough]];
    case LOGOUT_NOTICE:
        // The notice is GBK.
        if (runMessageBoxGbk(logProcState.logoutMessage) == 1)
            leaveToServerSelect();
        break;
    default: break;
    }
}
