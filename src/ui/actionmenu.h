// The action menu of the field HUD (window 4 expanded, 5 collapsed): requests
// about the character on the cell in front of the player; and the six
// permission buttons of the large status panel.
#pragma once

#include <cstdint>

constexpr int ACTION_BUTTONS = 8;
constexpr int PERMISSION_BUTTONS = 6;
constexpr uint32_t ACTION_REQUEST_INTERVAL_MS = 500;

// Window 4, the expanded menu: buttons 0-5 are the requests (ActionRequest),
// 6 and 7 toggle the gesture and location bars.
enum ActionMenuControl : int {
    AM_BUTTON = 0,   // 0-7
    AM_GESTURES = 6,
    AM_MAP = 7,
    AM_BACK = 8,
    AM_COLLAPSE = 9,
    AM_COUNT = 10,
};
// Window 5, the collapsed menu.
enum CollapsedMenuControl : int {
    AC_BACK = 0,
    AC_EXPAND = 1,
    AC_COUNT = 2,
};

// The permission word of the status record.
enum PermissionBit : int {
    PERMIT_PARTY = 0x01,
    PERMIT_DUEL = 0x04,
    PERMIT_PARTY_CHAT = 0x08,
    PERMIT_CARD = 0x10,
    PERMIT_TRADE = 0x20,
    PERMIT_GUILD = 0x40,
};

// The requests in the order of the action menu and the shortcut keys.
enum ActionRequest : int {
    AREQ_DUEL,
    AREQ_WATCH,
    AREQ_PARTY,
    AREQ_CARD,
    AREQ_TRADE,
    AREQ_GUILD,
    AREQ_COUNT,
};

// Object kinds as the requests test them.
constexpr int OBJ_KIND_PLAYER = 0x08;
constexpr int OBJ_KIND_PARTY_OK = 0x20;
constexpr int OBJ_FLAG_NO_PARTY = 0x400;
constexpr int OBJ_FLAG_IN_BATTLE = 0xC400;
constexpr int NAME_FLAG_LEADER = 0x100;

// Tick of the last request sent; shared by all six (the install starts it at 0).
extern uint32_t lastActionRequestTick;

int updateActionMenu(int input);
int collapseActionMenu(int index, int flags);
int expandActionMenu(int index, int flags);
int handleActionMenu(int index, int flags);

void requestDuel();
void requestWatchBattle();
void requestJoinParty();
void requestCardExchange();
void requestTrade();
void requestGuildInvite();
// The request n (ActionRequest); a bad n is ignored.
void runActionRequest(int n);
int isWatchBattleMap();
// The cell steps cells in front of the player; 0 when the direction is bad.
int getFrontCell(int steps, int* x, int* y);

// The permission trackers of window 1 (SP_PERMISSION + button), over its
// icons SP_PERMISSION_ICON + button.
int handlePermissionButtons(int index, int flags);
void toggleDuelPermit();
void togglePartyChat();
void togglePartyPermit();
void toggleCardPermit();
void toggleTradePermit();
void toggleGuildPermit();
// The toggle of permission button n (0 duel ... 5 guild invitation).
void runPermissionToggle(int n);

// Starts the request limit afresh and installs both forms (4, 5).
void installActionMenu();
