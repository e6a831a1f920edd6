// The window system's game-flow hooks: what the process manager, the field
// and the battle call at fixed points, and the side-window slots.
#pragma once

#include <cstdint>

#include "ui/winfx.h"

// The window ids of the descriptor table; 0 is the empty descriptor, and 36
// and 37 are one server dialog box opened from group 1 or group 2.
enum WindowId : int {
    WINDOW_NONE = 0,
    WINDOW_STATUS_LARGE = 1,
    WINDOW_STATUS_COMPACT = 2,
    WINDOW_STATUS_MINIMAL = 3,
    WINDOW_ACTION_MENU = 4,
    WINDOW_ACTION_MENU_COLLAPSED = 5,
    WINDOW_BOTTOM_BAR = 6,
    WINDOW_CHAR_STATUS = 7,
    WINDOW_CHAR_DETAILS = 8,
    WINDOW_TITLES = 9,
    WINDOW_SKILLS = 10,
    WINDOW_PRODUCTION = 11,
    WINDOW_GATHERING = 12,
    WINDOW_TARGET_SKILLS = 13,
    WINDOW_ITEMS = 14,
    WINDOW_PET_LIST = 15,
    WINDOW_PET_STATUS = 16,
    WINDOW_PET_DETAIL = 17,
    WINDOW_PET_SKILLS = 18,
    WINDOW_ALBUM_LIST = 19,
    WINDOW_ALBUM_ENTRY = 20,
    WINDOW_ADDRESS_BOOK = 21,   // also the guild roster and the mini-mail book
    WINDOW_MAIL_WRITE = 22,
    WINDOW_PET_MAIL = 23,
    WINDOW_SYSTEM_MENU = 24,
    WINDOW_HOTKEYS = 25,
    WINDOW_BATTLE_COMMANDS = 26,
    WINDOW_BATTLE_ITEMS = 27,
    WINDOW_BATTLE_PETS = 28,
    WINDOW_SPECTATE = 29,
    WINDOW_BATTLE_RESULT = 30,
    WINDOW_DP_RESULT = 31,
    WINDOW_BATTLE_WAITING = 32,
    WINDOW_LOCATION_BAR = 33,
    WINDOW_GESTURE_BAR = 34,
    WINDOW_CHAT_BAR = 35,
    WINDOW_SERVER_DIALOG = 36,
    WINDOW_SERVER_DIALOG_2 = 37,
    WINDOW_FEED_BOX = 38,
    WINDOW_PLACE_NOTICE = 39,
    WINDOW_MAIL_READ = 40,
    WINDOW_BANK = 41,
    WINDOW_AMOUNT_POPUP = 42,
    WINDOW_TRADE = 43,
    WINDOW_LIST_SELECT = 44,
    WINDOW_LIST_SELECT_2 = 45,
    WINDOW_CHAR_SELECT_LIST = 46,
    WINDOW_CONFIRM = 47,
    WINDOW_GUILD_DETAIL = 48,
    WINDOW_GROUP_MAIL = 49,
    WINDOW_MESSAGE_BOARD = 50,
    WINDOW_GUILD_MONSTER = 51,
    WINDOW_NPC_MENU = 52,
    WINDOW_SHOP = 53,
    WINDOW_SKILL_SHOP = 54,
    WINDOW_GUILD_TITLE_CHOICE = 55,
    WINDOW_NPC_TALK = 56,
    WINDOW_CHAT_BAR_COLLAPSED = 57,
    WINDOW_OWN_PROFILE = 58,
    WINDOW_PROFILE_CATEGORY = 59,
    WINDOW_PROFILE_SEARCH = 60,
    WINDOW_PROFILE_RESULTS = 61,
    WINDOW_PROFILE_VIEW = 62,
    WINDOW_MINI_MAIL_WRITE = 63,
    WINDOW_PROFILE_DISPLAY = 64,
    WINDOW_ID_COUNT = 65,
};

// Window-system start-up (layout file, reopen marks, chat state).
void initWindowSystem();
// Adapts the window set to the process and sub-state just begun.
void resetWindowsForProc();
// Once a frame: ends rebirth when its time ran out, then runs the windows.
int runWindowSystem();
void openPendingResultWindow();
void initPendingNotices();
void clearPendingNotices();
// World entry: the layout file and the window-owned states of the floors above.
void prepareFieldWindows();
// Leaving the world: the layout file and the local data files.
void saveLocalFiles();
// Shutdown: the layout file, then the album.
void saveLayoutAndAlbum();
int isEditFocused(const struct EDIT_FIELD* field);

// Result window pending after a battle (set by the battle result handlers).
enum ResultKind : int {
    RESULT_NONE = 0,
    RESULT_EXPERIENCE = 1,
    RESULT_DP = 2,
    RESULT_OTHER = 3,
};
extern int pendingResultKind;
extern int unspentBonusPoints;

// Side-window slots: a registry of side-window ids, each in the left, the
// right or the exclusive slot group.
enum WndSlotGroup : uint8_t {
    WND_LEFT = 0,
    WND_RIGHT = 1,
    WND_EXCLUSIVE = 2,
};
constexpr int WND_MAP = 1;    // the map coordinates window
constexpr int WND_ALL = 98;   // closeWnd: every side window
constexpr int WND_ENTRY_COUNT = 97;

struct WND_ENTRY {
    int16_t id;
    uint8_t group;
    uint8_t open;
};
extern WND_ENTRY wndTbl[WND_ENTRY_COUNT];
extern int wndSlot[2];
// 1 when the map window was open when something else took the slots.
extern int mapWndHidden;
// The game floor's name for it.
extern int& mapWindowWasOpen;

void initWndTbl();
int findWndEntry(int id);
int isWndOpen(int id);
int isWndSlotUsed(int slot);
int openWnd(int id);
int closeWnd(int id);
void reopenMapWnd();
// The game floor's names: the map window's slot test and closing every
// side window.
bool isMapWindowOpen();
void closeNewWindows();
