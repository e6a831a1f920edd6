// The monster album windows: the list (19) shows ten of the current
// character's 320 entries of the album image (core/album.h) with their
// numbers, names and "new" marks; the entry window (20) shows one entry and
// steps through the album. Viewing an entry clears its "new" mark.
#pragma once

constexpr int ALBUM_ROWS_SHOWN = 10;
// The first entry the list can show: the last page is 311-320.
constexpr int ALBUM_TOP_MAX = 310;
constexpr int ALBUM_RATINGS = 5;
constexpr int ALBUM_RATING_ICONS = 5;
constexpr int ALBUM_RATING_MAX = 9;
constexpr int ALBUM_DIGITS = 3;

// Window 19.
enum AlbumListControl : int {
    AL_CLOSE = 0,
    AL_THUMB = 1,
    AL_TRACK = 2,
    AL_UP = 3,
    AL_DOWN = 4,
    AL_TEN_BACK = 5,
    AL_TEN_FORWARD = 6,
    AL_AREA = 7,
    AL_DIGIT = 8,   // 8-37: three digit places per row
    AL_NEW = 38,    // 38-47
    AL_NAME = 48,   // 48-57
    AL_ROW = 58,    // 58-67
    AL_BACK = 68,   // 68-69
    AL_SIDE = 70,
    AL_COUNT = 71,
};

// Window 20.
enum AlbumEntryControl : int {
    AE_CLOSE = 0,
    AE_FIGURE = 1,
    AE_NAME = 2,
    AE_NUMBER = 3,
    AE_VALUE = 4,
    AE_FAMILY = 5,
    AE_COUNTER = 6,
    AE_PICTURE = 7,   // 7-8
    AE_TEN_BACK = 9,
    AE_ONE_BACK = 10,
    AE_ONE_FORWARD = 11,
    AE_TEN_FORWARD = 12,
    AE_BAR = 13,      // 13-52: four bars of ten segments
    AE_RATING = 53,   // 53-77: five rows of five icons
    AE_BACK = 78,     // 78-79
    AE_TURN = 80,
    AE_SIDE = 81,
    AE_COUNT = 82,
};

// The list's first entry, the entry window's entry (both from 0) and its
// figure's direction.
struct ALBUM_WINDOWS {
    int albumTop = 0;
    int albumEntry = 0;
    int albumDirection = 5;
};
extern ALBUM_WINDOWS albumWindows;

// The field starts: direction 5, the first entry on both windows.
void resetAlbumWindows();
// The graphic of icon j of a rating row showing value v (half steps of
// 0-9), 0 for a hidden icon.
int albumRatingIcon(int value, int icon);

int updateAlbumListWindow(int input);
int updateAlbumWindow(int input);
int onAlbumThumb(int index, int flags);
int onAlbumArrow(int index, int flags);
int onAlbumTenStep(int index, int flags);
int onAlbumWheel(int index, int flags);
int onAlbumRow(int index, int flags);
int onAlbumPage(int index, int flags);
int onAlbumFigureTurn(int index, int flags);

// Starts the state afresh and installs windows 19 and 20.
void installAlbumWindows();
