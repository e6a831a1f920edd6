// The system menu (window 24): log out, return to town or to the server
// list, the operation, music and graphics settings, and the hotkey window.
#pragma once

#include <array>
#include <cstdint>

constexpr int SYSMENU_DRAWERS = 4;
constexpr int SYSMENU_DRAWER_OUT = -146;
constexpr int SYSMENU_SLIDE_SPEED = 17;
constexpr int VOLUME_MAX = 15;
constexpr int VOLUME_TEXT_SIZE = 8;

using DrawerSlide = void (*)(int pos);

// Window 24: the entries, then each drawer's buttons and panels.
enum SystemMenuControl : int {
    SM_CLOSE = 0,
    SM_ENTRY = 1,   // 1-4, drawers 0-3
    SM_HOTKEYS = 5,
    SM_BACK = 6,
    SM_BACK_SHADE = 7,
    SM_TOWN = 8,
    SM_SERVERS = 9,
    SM_ITEM_MOVE = 10,
    SM_CURSOR = 11,
    SM_SHORTCUT = 12,
    SM_BGM_DIGITS = 13,
    SM_BGM_DOWN = 14,
    SM_BGM_UP = 15,
    SM_SE_DIGITS = 16,
    SM_SE_DOWN = 17,
    SM_SE_UP = 18,
    SM_STEREO = 19,
    SM_CHAT_SOUND = 20,
    SM_VSYNC = 21,
    SM_MARK = 22,    // 22-26, drawing modes 0-4
    SM_PANEL = 27,   // 27-30, drawers 0-3
    SM_TAB = 31,
    SM_COUNT = 32,
};

// The open drawer and its slide, and the volume digits of drawer 2.
struct SYSTEM_MENU_WINDOW {
    int8_t sysMenuDrawer = -1;   // open drawer 0-3, -1 none
    int sysMenuDrawerPos = 0;    // 0 in, down to SYSMENU_DRAWER_OUT
    int sysMenuDrawerSpeed = 0;
    char bgmVolumeText[VOLUME_TEXT_SIZE]{};
    char seVolumeText[VOLUME_TEXT_SIZE]{};
};
extern SYSTEM_MENU_WINDOW systemMenuWindow;

extern const std::array<DrawerSlide, SYSMENU_DRAWERS> sysMenuSlideTbl;

int updateSystemMenu(int input);
int drawSystemMenu(int input);
int closeSystemMenu();
void slideSysMenuDrawer0(int pos);
void slideSysMenuDrawer1(int pos);
void slideSysMenuDrawer2(int pos);
void slideSysMenuDrawer3(int pos);

// Starts the menu's state afresh and installs window 24.
void installSystemMenu();
