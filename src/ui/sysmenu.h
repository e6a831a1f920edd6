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

extern int8_t sysMenuDrawer;   // open drawer 0-3, -1 none
extern int sysMenuDrawerPos;   // 0 in, down to SYSMENU_DRAWER_OUT
extern int sysMenuDrawerSpeed;
extern char bgmVolumeText[VOLUME_TEXT_SIZE];
extern char seVolumeText[VOLUME_TEXT_SIZE];

extern const std::array<DrawerSlide, SYSMENU_DRAWERS> sysMenuSlideTbl;

int updateSystemMenu(int input);
int drawSystemMenu(int input);
int closeSystemMenu();
void slideSysMenuDrawer0(int pos);
void slideSysMenuDrawer1(int pos);
void slideSysMenuDrawer2(int pos);
void slideSysMenuDrawer3(int pos);

// Puts the menu's controls and hooks into windowDescs.
void installSystemMenu();
