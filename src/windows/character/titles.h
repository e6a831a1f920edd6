// The title window (9): the titles the server gave the character, six rows
// at a time; a row puts its title on ("ST"), or deletes it ("DT") in delete
// mode; "no title" takes it off; the free title (nickname) is typed in
// place and set with "FT".
#pragma once

#include "core/records.h"
#include "ui/edit.h"
#include "ui/editline.h"

constexpr int TITLE_ROWS_SHOWN = 6;
constexpr int TITLE_SCROLL_MAX = TITLE_COUNT - TITLE_ROWS_SHOWN;
constexpr int FREE_TITLE_BYTES = 16;

// Window 9.
enum TitleWindowControl : int {
    TTW_FREE_EDIT = 0,
    TTW_THUMB = 1,
    TTW_TRACK = 2,
    TTW_UP = 3,
    TTW_DOWN = 4,
    TTW_WHEEL = 5,
    TTW_NAME = 6,
    TTW_LEVEL = 7,
    TTW_FREE_TEXT = 8,
    TTW_IN_USE = 9,
    TTW_ROW_TEXT = 10,   // 10-15
    TTW_CLOSE = 16,
    TTW_STATUS_TAB = 17,
    TTW_DETAILS_TAB = 18,
    TTW_OWN_TAB = 19,
    TTW_PROFILE_TAB = 20,
    TTW_SET_FREE = 21,
    TTW_NO_TITLE = 22,
    TTW_DELETE_MODE = 23,
    TTW_PAGE_DOWN = 24,
    TTW_PAGE_UP = 25,
    TTW_ROW = 26,   // 26-31
    TTW_PANEL = 32,
    TTW_FRAME = 33,
    TTW_BACK = 34,
    TTW_CLEAR_MODE = 35,
    TTW_SIDE = 36,
    TTW_COUNT = 37,
};

// The first of the six rows shown (0 to TITLE_SCROLL_MAX) and the mode of a
// row press: 0 puts the title on, 1 deletes it. Both last until the
// character enters the world again. The free title being typed, its edit
// line's record and its field.
struct TITLE_WINDOW {
    int titleScroll = 0;
    int titleDeleteMode = 0;
    char freeTitleText[FREE_TITLE_BYTES + 1] = {};
    EDIT_LINE_DESC freeTitleEdit{};
    EDIT_FIELD freeTitleField{};
};
extern TITLE_WINDOW titleWindow;

// Entering the world: the list at its top, use mode.
void resetTitleWindowState();

int updateTitleWindow(int input);
int onFreeTitleLine(int index, int flags);
int onTitleTrack(int index, int flags);
int onTitleScrollUp(int index, int flags);
int onTitleScrollDown(int index, int flags);
int onTitleWheel(int index, int flags);
int onSetFreeTitle(int index, int flags);
int onNoTitle(int index, int flags);
int onTitleDeleteMode(int index, int flags);
int onTitlePageDown(int index, int flags);
int onTitlePageUp(int index, int flags);
int onTitleRow(int index, int flags);
int onTitleWindowPress(int index, int flags);

// Starts the window's state afresh and installs window 9.
void installTitleWindow();
