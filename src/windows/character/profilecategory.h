// The profile category choice (59): the server's category list of the
// profile entry being set (categoryChoiceKind: sale, buy or About), ten rows
// at a time; a row puts its category into that entry of the working profile.
// It lives while the profile window (58) is open.
#pragma once

constexpr int CATEGORY_ROWS_SHOWN = 10;

// Window 59.
enum ProfileCategoryControl : int {
    PCW_CLOSE = 0,
    PCW_TITLE = 1,
    PCW_ROW_TEXT = 2,   // 2-11
    PCW_ROW = 12,       // 12-21
    PCW_UP = 22,
    PCW_DOWN = 23,
    PCW_PAGE_UP = 24,
    PCW_PAGE_DOWN = 25,
    PCW_THUMB = 26,
    PCW_TRACK = 27,
    PCW_WHEEL = 28,
    PCW_PANEL = 29,
    PCW_BACK = 30,
    PCW_SIDE = 31,
    PCW_COUNT = 32,
};

// The index of the category in the top row.
struct PROFILE_CATEGORY_WINDOW {
    int categoryChoiceScroll = 0;
};
extern PROFILE_CATEGORY_WINDOW profileCategoryWindow;

int updateProfileCategory(int input);
int onCategoryRow(int index, int flags);
int onCategoryUp(int index, int flags);
int onCategoryDown(int index, int flags);
int onCategoryPageUp(int index, int flags);
int onCategoryPageDown(int index, int flags);
int onCategoryTrack(int index, int flags);
int onCategoryWheel(int index, int flags);

// Starts the window's state afresh and installs window 59.
void installProfileCategoryWindow();
