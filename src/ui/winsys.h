// The window system's game-flow hooks and the layout file.
#pragma once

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
    WINDOW_CHAR_DETAIL = 7,
    WINDOW_CHAR_STATUS = 8,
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
    WINDOW_ADDRESS_BOOK = 21,    // also the guild roster and the mini-mail book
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

void initWindowSystem();
void resetWindowsForProc();
int runWindowSystem();
void closeNewWindows();
void openPendingResultWindow();
void initPendingNotices();
void clearPendingNotices();
bool isMapWindowOpen();
extern int mapWindowWasOpen;
void drawWindowFrame(int tileBase, int x, int y, int w, int h, int prio, int edgeColor, int centreColor,
                     int tileW, int tileH);
void saveLayoutAndAlbum();
