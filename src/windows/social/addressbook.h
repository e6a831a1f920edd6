// The address book (21): the name cards, the guild roster and the mini-mail
// book in three tabs, each as a detail view (three cards a page) or a list
// view (nine rows a page) in the order of core/addresssort.h. From a card or
// row the player reads and writes mail, deletes the card or expels the
// member through the confirmation box and asks for the profile.
#pragma once

// Window 21.
enum AddressBookControl : int {
    ABK_GUILD_DETAIL = 0,
    ABK_VIEW_PREV = 1,
    ABK_VIEW_NEXT = 2,
    ABK_SORT_PREV = 3,
    ABK_SORT_NEXT = 4,
    ABK_PAGE_BACK = 5,
    ABK_PAGE_FORWARD = 6,
    ABK_VIEW_LABEL = 7,
    ABK_SORT_LABEL = 8,
    ABK_CLOSE = 9,
    ABK_TAB = 10,   // 10-12: name cards, guild roster, mini-mail book
    ABK_MINI_PICTURE = 13,
    ABK_UP = 14,
    ABK_DOWN = 15,
    ABK_THUMB = 16,
    ABK_TRACK = 17,
    ABK_WHEEL = 18,
    ABK_GROUP_MAIL = 19,
    ABK_GUILD_SERVER = 20,
    ABK_TITLE_CHANGE = 21,   // 21-26: a left and a right button per card
    ABK_CARD = 27,           // 27-50: card k at ABK_CARD + ABK_CARD_STEP * k
    ABK_CARD_FRAME = 51,     // 51-53
    ABK_ROW = 54,            // 54-98: row r at ABK_ROW + ABK_ROW_STEP * r
    ABK_ROW_AREA = 99,       // 99-107
    ABK_BACKGROUND = 108,
    ABK_PICTURE = 109,
    ABK_SIDE = 110,
    ABK_COUNT = 111,
};

// The controls of a card and of a row, from its first.
enum AddressCardPart : int {
    ABK_CARD_HISTORY = 0,
    ABK_CARD_WRITE = 1,
    ABK_CARD_DELETE = 2,
    ABK_CARD_NAME = 3,
    ABK_CARD_LEVEL = 4,
    ABK_CARD_THIRD = 5,
    ABK_CARD_TITLE = 6,
    ABK_CARD_SERVER = 7,
    ABK_CARD_STEP = 8,
};
enum AddressRowPart : int {
    ABK_ROW_HISTORY = 0,
    ABK_ROW_WRITE = 1,
    ABK_ROW_DELETE = 2,
    ABK_ROW_NAME = 3,
    ABK_ROW_SERVER = 4,
    ABK_ROW_STEP = 5,
};

// The controls of card k and row r.
constexpr int addressCardControl(int k, int part) { return ABK_CARD + ABK_CARD_STEP * k + part; }
constexpr int addressRowControl(int r, int part) { return ABK_ROW + ABK_ROW_STEP * r + part; }

enum AddressViewMode : int {
    ADDRESS_VIEW_DETAIL = 0,
    ADDRESS_VIEW_LIST = 1,
};

constexpr int ADDRESS_CARDS_SHOWN = 3;
constexpr int ADDRESS_ROWS_SHOWN = 9;
constexpr int ADDRESS_SERVER_COUNT = 13;

// Kept for the whole run; the view mode also in the window-layout file
// (addressBookView of ui/layout.h). The tab starts at 0 on each opening.
struct ADDRESS_BOOK_WINDOW {
    int addressViewMode = ADDRESS_VIEW_DETAIL;
    int addressTab = 0;
    int detailFirst = 0;   // index into addressViewOrder of the first card
    int listFirst = 0;     // index into addressViewOrder of the first row
    int unreadBlinkCount = 0;
    int unreadBlinkPhase = 0;
    int pendingDeleteIndex = -1;   // the record the confirmation box asks about
};
extern ADDRESS_BOOK_WINDOW addressBookWindow;

// Slots of the shown tab (60, at least 100 on the roster, 20) and the last
// first position of the shown view.
int addressBookSlots(int tab);
int addressBookLastFirst();

int updateAddressBookWindow(int input);
int drawAddressBookWindow(int input);

// Starts the state afresh, installs window 21 and answers canInviteToGuild.
void installAddressBookWindow();
