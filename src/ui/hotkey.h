// The hotkey window (25): the shortcuts of the current key layout in three
// read-only tabs, and a fourth tab where the 24 function-key chat words are
// edited in place.
#pragma once

#include <array>
#include <cstdint>

#include "ui/edit.h"
#include "ui/editline.h"

constexpr int HOTKEY_TABS = 4;
constexpr int HOTKEY_LAYOUTS = 2;
constexpr int HOTKEY_ROWS_SHOWN = 10;
constexpr int HOTKEY_WORD_TAB = 3;
constexpr int HOTKEY_WORD_BYTES = 24;
constexpr int HOTKEY_ROW_TEXT_SIZE = 51;

// Window 25.
enum HotkeyControl : int {
    HK_EDIT = 0,
    HK_CLOSE = 1,
    HK_THUMB = 2,
    HK_TRACK = 3,
    HK_UP = 4,
    HK_DOWN = 5,
    HK_PAGE_UP = 6,
    HK_PAGE_DOWN = 7,
    HK_AREA = 8,
    HK_ROW = 9,    // 9-18
    HK_TAB = 19,   // 19-22
    HK_BACK = 23,
    HK_SIDE = 24,
    HK_COUNT = 25,
};

// Working ints of the window's WINDOW_SAVE record (kept for the whole run).
enum HotkeyWork : int {
    HK_WORK_TAB = 1,
    HK_WORK_SCROLL = 2,
};

extern const std::array<std::array<int, HOTKEY_TABS>, HOTKEY_LAYOUTS> hotkeyRowCount;

// The word being edited (0-23), -1 none; the edit line's record and the
// field the word is edited in (written back into funcKeyWords).
struct HOTKEY_WINDOW {
    int8_t hotkeyEditRow = -1;
    EDIT_LINE_DESC hotkeyPhraseEdit{};
    EDIT_FIELD hotkeyWordField{};
};
extern HOTKEY_WINDOW hotkeyWindow;

// Row text of the current layout (shortcutMode), null outside the tab.
const char* getHotkeyRowText(int tab, int row);

int updateHotkeyWindow(int input);
int drawHotkeyWindow(int input);
int closeHotkeyWindow();
int onHotkeyClose(int index, int flags);
int onHotkeyScrollUp(int index, int flags);
int onHotkeyScrollDown(int index, int flags);
int onHotkeyPageUp(int index, int flags);
int onHotkeyPageDown(int index, int flags);
int onHotkeyWheel(int index, int flags);
int onHotkeyTab(int index, int flags);
int onHotkeyPhraseRow(int index, int flags);

// Starts the window's state afresh (no word edited) and installs window 25.
void installHotkeyWindow();
