/*
 * Turns presses on the action menu into requests to the server hook, and presses on the status
 * panel's permission buttons into changed permission bits. A request passes its own conditions
 * first, then a time limit shared by all requests, and leaves with the player's grid position. The
 * menu has an expanded and a collapsed form, each a window of its own that closes itself and opens
 * the other. Both window descriptions must be installed before either form is opened.
 */
#include "ui/actionmenu.h"

#include <array>

#include "core/log.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/hooks.h"
#include "ui/hud.h"
#include "ui/layout.h"
#include "ui/locbar.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winhooks.h"
#include "ui/winmgr.h"

uint32_t lastActionRequestTick;

// Ties the control numbers to the request numbers: six request buttons, then the two bar buttons,
// then the background. handleActionMenu relies on this when it passes a button's offset on as the
// request number.
static_assert((int)AM_BUTTON + (int)AREQ_COUNT == AM_GESTURES && AM_BUTTON + ACTION_BUTTONS == AM_BACK);

namespace {

// Each button owns three consecutive graphics, so button 2 starts at 243982 + 6 = 243988. The two
// open graphics below fit the same series: button 6 starts at 244000 and its open graphic is
// 244001.
constexpr int BUTTON_GRAPHIC = 243982;
constexpr int GESTURES_OPEN_GRAPHIC = 244001;
constexpr int MAP_OPEN_GRAPHIC = 244004;
constexpr int PERMISSION_GRAPHIC = 244015;
constexpr int CHAT_LINE_COLOR = 4;

// GBK hint texts of the eight buttons.
constexpr std::array<const char*, ACTION_BUTTONS> kButtonHelp{
    "\xD2\xAA\xC7\xF3\xBD\xF8\xD0\xD0\xBE\xF6\xB6\xB7",                   // 要求进行决斗
    "\xD2\xAA\xC7\xF3\xBD\xF8\xD0\xD0\xB9\xDB\xD5\xBD ",                  // 要求进行观战
    "\xD2\xAA\xC7\xF3\xBC\xD3\xC8\xEB\xC3\xB0\xCF\xD5\xB6\xD3\xCE\xE9",   // 要求加入冒险队伍
    "\xD2\xAA\xC7\xF3\xBD\xBB\xBB\xBB\xC3\xFB\xC6\xAC",                   // 要求交换名片
    "\xD2\xAA\xC7\xF3\xBD\xF8\xD0\xD0\xBD\xBB\xD2\xD7 ",                  // 要求进行交易
    "\xD2\xAA\xC7\xF3\xB6\xD4\xB7\xBD\xBC\xD3\xC8\xEB\xD7\xD4\xBC\xBA\xB5\xC4\xBC\xD2\xD7\xE5 ",   // 要求对方加入自己的家族
    "\xB4\xF2\xBF\xAA\xC7\xE9\xD0\xF7\xB6\xAF\xD7\xF7\xB4\xB0\xBF\xDA",   // 打开情绪动作窗口
    "\xB4\xF2\xBF\xAA\xD0\xA1\xB5\xD8\xCD\xBC\xB4\xB0\xBF\xDA",           // 打开小地图窗口
};
const char kNoTradeTarget[] =
    "\xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5 \xB0\xA1\xB4\xC9\xC7\xD1 \xB4\xEB\xBB\xF3\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9! ";   // 트레이드 가능한 대상이 없습니다!
const char kNoInvitePermit[] =
    "\xB1\xC7\xC0\xAF \xC7\xE3\xB0\xA1\xB0\xA1 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9! ";   // 권유 허가가 없습니다!

// The rows stand in button order, which is not bit order: button 0 has bit 0x04 and button 2 has
// bit 0x01. Drawing and toggling both go through this table, so they agree on the bit.
struct PERMISSION_ROW {
    int bit;
    const char* whenOn;
    const char* whenOff;
};
// GBK hint texts by the bit's state.
constexpr std::array<PERMISSION_ROW, PERMISSION_BUTTONS> kPermissions{{
    {PERMIT_DUEL, "\xCF\xD6\xD4\xDA\xBF\xC9\xD2\xD4\xB8\xFA\xB1\xF0\xC8\xCB\xB6\xD4\xD5\xBD",   // 现在可以跟别人对战
     "\xCF\xD6\xD4\xDA\xB2\xBB\xC4\xDC\xB8\xFA\xB1\xF0\xC8\xCB\xB6\xD4\xD5\xBD"},   // 现在不能跟别人对战
    {PERMIT_PARTY_CHAT, "\xCF\xD6\xD4\xDA\xBD\xF8\xD0\xD0\xB6\xD3\xCE\xE9\xC1\xC4\xCC\xEC",   // 现在进行队伍聊天
     "\xCF\xD6\xD4\xDA\xBD\xF8\xD0\xD0\xC6\xD5\xCD\xA8\xC1\xC4\xCC\xEC"},   // 现在进行普通聊天
    {PERMIT_PARTY,
     "\xCF\xD6\xD4\xDA\xD4\xCA\xD0\xED\xB1\xF0\xC8\xCB\xD3\xEB\xD7\xD4\xBC\xBA\xD7\xE9\xB6\xD3",   // 现在允许别人与自己组队
     "\xCF\xD6\xD4\xDA\xBD\xFB\xD6\xB9\xB1\xF0\xC8\xCB\xD3\xEB\xD7\xD4\xBC\xBA\xD7\xE9\xB6\xD3"},   // 现在禁止别人与自己组队
    {PERMIT_CARD,
     "\xCF\xD6\xD4\xDA\xD4\xCA\xD0\xED\xB1\xF0\xC8\xCB\xD3\xEB\xD7\xD4\xBC\xBA\xBD\xBB\xBB\xBB\xC3\xFB\xC6\xAC",   // 现在允许别人与自己交换名片
     "\xCF\xD6\xD4\xDA\xBD\xFB\xD6\xB9\xB1\xF0\xC8\xCB\xD3\xEB\xD7\xD4\xBC\xBA\xBD\xBB\xBB\xBB\xC3\xFB\xC6\xAC"},   // 现在禁止别人与自己交换名片
    {PERMIT_TRADE,
     "\xCF\xD6\xD4\xDA\xD4\xCA\xD0\xED\xB1\xF0\xC8\xCB\xD3\xEB\xD7\xD4\xBC\xBA\xBD\xBB\xD2\xD7",   // 现在允许别人与自己交易
     "\xCF\xD6\xD4\xDA\xBD\xFB\xD6\xB9\xB1\xF0\xC8\xCB\xD3\xEB\xD7\xD4\xBC\xBA\xBD\xBB\xD2\xD7"},   // 现在禁止别人与自己交易
    {PERMIT_GUILD,
     "\xCF\xD6\xD4\xDA\xD4\xCA\xD0\xED\xB1\xF0\xC8\xCB\xD1\xFB\xC7\xEB\xC4\xE3\xB2\xCE\xBC\xD3\xBC\xD2\xD7\xE5",   // 现在允许别人邀请你参加家族
     "\xCF\xD6\xD4\xDA\xBD\xFB\xD6\xB9\xB1\xF0\xC8\xCB\xD1\xFB\xC7\xEB\xC4\xE3\xB2\xCE\xBC\xD3\xBC\xD2\xD7\xE5"},   // 现在禁止别人邀请你参加家族
}};

// The watch maps.
constexpr std::array<int, 4> kWatchMaps{1401, 33221, 43131, 59553};

// The cell in front by facing direction.
constexpr std::array<int, 8> kFrontDx{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> kFrontDy{-1, -1, 0, 1, 1, 1, 0, -1};

constexpr CTL_IMAGE_DATA image(int g) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, -1}; }

// The control table below keeps pointers into this array, so it has to be defined first and live
// as long. AM_COLLAPSE keeps a zeroed entry, as its tracker uses no image.
const std::array<CTL_IMAGE_DATA, AM_COUNT> kMenuImages = [] {
    std::array<CTL_IMAGE_DATA, AM_COUNT> t{};
    for (int k = 0; k < ACTION_BUTTONS; k++)
        t[(size_t)(AM_BUTTON + k)] = image(BUTTON_GRAPHIC + 3 * k);
    t[AM_BACK] = image(243980);
    return t;
}();

// Buttons are 20 wide at a pitch of 21, leaving one pixel between them. They start at x 14, just
// right of the collapse tracker, and button 7 lies at 14 + 147 = 161.
const std::array<CONTROL_DESC, AM_COUNT> kMenuControls = [] {
    std::array<CONTROL_DESC, AM_COUNT> t{};
    for (int k = 0; k < ACTION_BUTTONS; k++)
        t[(size_t)(AM_BUTTON + k)] = {
            CTL_IMAGE, 14 + 21 * k, 3, 20, 20, CTL_ACTIVE, &kMenuImages[(size_t)(AM_BUTTON + k)], handleActionMenu};
    t[AM_BACK] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kMenuImages[AM_BACK], nullptr};
    t[AM_COLLAPSE] = {CTL_TRACKER, 0, 0, 14, 33, CTL_ACTIVE, nullptr, collapseActionMenu};
    return t;
}();

constexpr CTL_IMAGE_DATA kCollapsedBack = image(243981);
const std::array<CONTROL_DESC, AC_COUNT> kCollapsedControls{{
    {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kCollapsedBack, nullptr},
    {CTL_TRACKER, 0, 0, 14, 33, CTL_ACTIVE, nullptr, expandActionMenu},
}};

bool fieldWaits() { return eventWait || eventWait2 || encountWait; }

// A bad direction or an unset hook counts as nobody there, so the request is refused.
bool playerAt(int steps)
{
    int x = 0, y = 0;
    return getFrontCell(steps, &x, &y) && uiHooks.fieldObjectAt && uiHooks.fieldObjectAt(x, y, OBJ_KIND_PLAYER);
}

// Not in a party, or leading a party of its own.
bool partyAllows() { return partyFlag == 0 || (partyFlag == 1 && (playerStatus.nameFlags & NAME_FLAG_LEADER)); }

void send(int request, int c = 0)
{
    if (uiHooks.sendHudRequest)
        uiHooks.sendHudRequest(request, playerGridX, playerGridY, c);
}

// An allowed request goes out unless one went out in the last 500 ms; it
// sounds accepted either way.
void sendLimited(int request, int c = 0)
{
    // The sum is made in 64 bits so that it cannot wrap. The comparison is strict: after a request
    // at tick 1000, one at 1500 is held back and one at 1501 goes out.
    uint32_t now = plat::getTickCount();
    if ((int64_t)lastActionRequestTick + ACTION_REQUEST_INTERVAL_MS < (int64_t)now) {
        send(request, c);
        // The tick moves only when a request passes the limit, so repeated presses during the wait
        // do not prolong it.
        lastActionRequestTick = now;
    }
    playSe(WSND_MOVE, WSND_X);
}

void requestIf(bool allowed, int request, int c = 0)
{
    if (allowed)
        sendLimited(request, c);
    else
        playSe(WSND_REFUSE, WSND_X);
}

// Flips one bit and reports the whole word, not just the change: 0x05 with bit 0x04 becomes 0x01.
// The mask keeps the sign of the 16-bit field from spreading into the int that is sent.
void togglePermission(int bit)
{
    playerStatus.permissionFlags = (int16_t)(playerStatus.permissionFlags ^ bit);
    if (uiHooks.sendHudRequest)
        uiHooks.sendHudRequest(HREQ_PERMISSIONS, playerStatus.permissionFlags & 0xFFFF, 0, 0);
}

// The current window is only flagged for closing, while the other form opens within this same
// call. actionMenuForm then records which form is in use, 0 expanded or 1 collapsed.
void switchForm(int to, int form)
{
    playSe(WSND_MOVE, WSND_X);
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    openWindow(to);
    actionMenuForm = form;
}

}   // namespace

// Direction 0 is one row up (y - 1), and each further number turns 45 degrees clockwise with y
// growing downwards. From (10, 10), direction 1 and two steps give (12, 8). On a bad direction x
// and y are left untouched, so callers must test the result first.
int getFrontCell(int steps, int* x, int* y)
{
    int d = playerStatus.direction;
    if (d < 0 || d >= 8) {
        logOnce("getFrontCell: bad direction %d", d);
        return 0;
    }
    *x = playerGridX + steps * kFrontDx[(size_t)d];
    *y = playerGridY + steps * kFrontDy[(size_t)d];
    return 1;
}

int isWatchBattleMap()
{
    for (int m : kWatchMaps)
        if (mapNo == m)
            return 1;
    return 0;
}

// Serves both forms: the menu closes itself once a battle begins.
int updateActionMenu(int)
{
    if (procNo == PROC_BATTLE && pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    return 1;
}

int collapseActionMenu(int, int flags)
{
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    switchForm(WINDOW_ACTION_MENU_COLLAPSED, 1);
    return 1;
}

int expandActionMenu(int, int flags)
{
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    switchForm(WINDOW_ACTION_MENU, 0);
    return 1;
}

// Shows the button's graphic and hint on each call, then acts on a press. Request buttons return 1
// on hover or press, the two bar buttons only on a press.
int handleActionMenu(int index, int flags)
{
    int k = index - AM_BUTTON;
    if (k < 0 || k >= ACTION_BUTTONS)
        return 0;
    int base = BUTTON_GRAPHIC + 3 * k;
    showCurButtonGbk(index, flags, base, base + 2, base + 1, kButtonHelp[(size_t)k]);
    int result = (flags & MF_OVER) ? 1 : 0;
    bool press = (flags & MF_LEFT_DOWN) != 0;
    if (index < AM_GESTURES) {
        if (press) {
            runActionRequest(k);
            result = 1;
        }
        return result;
    }
    // The two bars: lit while open, a press toggles them.
    int id = index == AM_GESTURES ? WINDOW_GESTURE_BAR : WINDOW_LOCATION_BAR;
    // The saved window pointer doubles as the open state: null means the bar is closed and a press
    // opens it.
    WINDOW* bar = windowSaveTbl[id].window;
    if (bar)
        setCurGraphic(index, index == AM_GESTURES ? GESTURES_OPEN_GRAPHIC : MAP_OPEN_GRAPHIC);
    if (!press)
        return 0;
    if (bar) {
        bar->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    } else if (id == WINDOW_GESTURE_BAR) {
        openWindowAnim(WINDOW_GESTURE_BAR, 1, 0, nullptr);
    } else {
        openLocationBarLarge(0, 0, nullptr);
    }
    return 1;
}

void requestDuel() { requestIf(!fieldWaits() && playerAt(1) && partyAllows(), HREQ_DUEL); }

// The player ahead must be in battle and the map must be one of the watch maps. Party members
// other than the leader are refused, as for a duel.
void requestWatchBattle()
{
    int x = 0, y = 0;
    bool fighting = isWatchBattleMap() && getFrontCell(1, &x, &y) && uiHooks.fieldObjectAtWith &&
                    uiHooks.fieldObjectAtWith(x, y, OBJ_KIND_PLAYER, OBJ_FLAG_IN_BATTLE, 0);
    requestIf(!fieldWaits() && fighting && partyAllows(), HREQ_WATCH);
}

// Someone already in a party needs no target, and the request carries 0. Otherwise it carries 1
// and needs a player ahead without the no-party flag.
void requestJoinParty()
{
    int x = 0, y = 0;
    bool inParty = partyFlag != 0;
    bool target =
        inParty || (getFrontCell(1, &x, &y) && uiHooks.fieldObjectAtWithout &&
                    uiHooks.fieldObjectAtWithout(x, y, OBJ_KIND_PLAYER | OBJ_KIND_PARTY_OK, OBJ_FLAG_NO_PARTY, 0));
    requestIf(!fieldWaits() && target, HREQ_PARTY, inParty ? 0 : 1);
}

void requestCardExchange() { requestIf(!fieldWaits() && playerAt(1), HREQ_CARD); }

// Trade reaches two cells ahead, unlike the other requests, and partyFlag 1 is enough without
// anyone there. The target is tested before the waits, so a missing one gives the chat line even
// while the field waits. With a target, a wait only plays the accepting sound and sends nothing.
void requestTrade()
{
    if (!playerAt(1) && !playerAt(2) && partyFlag != 1) {
        addChatLine(kNoTradeTarget, CHAT_LINE_COLOR, 0);
        playSe(WSND_REFUSE, WSND_X);
        return;
    }
    if (fieldWaits()) {
        playSe(WSND_MOVE, WSND_X);
        return;
    }
    sendLimited(HREQ_TRADE);
}

// The missing permit is reported only when a player stands ahead; with nobody there the refusal is
// just a sound. An unset hook counts as no permit.
void requestGuildInvite()
{
    bool target = playerAt(1);
    if (target && !(uiHooks.canInviteToGuild && uiHooks.canInviteToGuild())) {
        addChatLine(kNoInvitePermit, CHAT_LINE_COLOR, 0);
        playSe(WSND_REFUSE, WSND_X);
        return;
    }
    requestIf(!fieldWaits() && target, HREQ_GUILD_INVITE);
}

void runActionRequest(int n)
{
    // The order must follow ActionRequest. A value added to the enum without a function here would
    // leave a null pointer that the range check lets through.
    static constexpr std::array<void (*)(), AREQ_COUNT> kRequests{
        requestDuel, requestWatchBattle, requestJoinParty, requestCardExchange, requestTrade, requestGuildInvite};
    if (n < 0 || n >= AREQ_COUNT) {
        logOnce("runActionRequest: no request %d", n);
        return;
    }
    kRequests[(size_t)n]();
}

int handlePermissionButtons(int index, int flags)
{
    int k = index - SP_PERMISSION;
    if (k < 0 || k >= PERMISSION_BUTTONS)
        return 0;
    const PERMISSION_ROW& p = kPermissions[(size_t)k];
    int icon = SP_PERMISSION_ICON + k;
    // Read before a press is handled, so the hint and icon of this call show the old state and the
    // next call shows the new one.
    bool on = (playerStatus.permissionFlags & p.bit) != 0;
    int result = 0;
    setCurGraphic(icon, PERMISSION_GRAPHIC + 3 * k);
    if (flags & MF_OVER) {
        setCurGraphic(icon, PERMISSION_GRAPHIC + 1 + 3 * k);
        setHintTextGbk(on ? p.whenOn : p.whenOff);
        result = 1;
    }
    // Runs after the hover step on purpose: a permission that is on keeps its own graphic under
    // the mouse. Button 1 uses 244017 when on, 244018 when off and 244019 when off and hovered.
    if (on)
        setCurGraphic(icon, PERMISSION_GRAPHIC - 1 + 3 * k);
    if (flags & MF_LEFT_DOWN) {
        runPermissionToggle(k);
        playSe(WSND_MOVE, WSND_X);
        result = 1;
    }
    return result;
}

void toggleDuelPermit() { togglePermission(PERMIT_DUEL); }

void togglePartyChat() { togglePermission(PERMIT_PARTY_CHAT); }

void togglePartyPermit() { togglePermission(PERMIT_PARTY); }

void toggleCardPermit() { togglePermission(PERMIT_CARD); }

void toggleTradePermit() { togglePermission(PERMIT_TRADE); }

void toggleGuildPermit() { togglePermission(PERMIT_GUILD); }

// Takes the button number, not the bit; the table supplies the bit.
void runPermissionToggle(int n)
{
    if (n < 0 || n >= PERMISSION_BUTTONS) {
        logOnce("runPermissionToggle: no permission %d", n);
        return;
    }
    togglePermission(kPermissions[(size_t)n].bit);
}

void installActionMenu()
{
    lastActionRequestTick = 0;
    installWindowDesc(WINDOW_ACTION_MENU, kMenuControls.data(), AM_COUNT, updateActionMenu, nullptr, nullptr);
    installWindowDesc(WINDOW_ACTION_MENU_COLLAPSED, kCollapsedControls.data(), AC_COUNT, updateActionMenu, nullptr,
                      nullptr);
}
