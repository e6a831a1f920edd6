// The user search windows the server opens with "PRW": the category search
// (60, type 38), a board of the sale, buy and About categories that can be
// searched, and the search results (61, type 39), one page of up to twenty
// users with a keyword line and paging. Their answers go back with "WN";
// closing one closes the windows after it in the chain 60, 61, 62, 63.
#pragma once

#include <array>

#include "ui/edit.h"
#include "ui/editline.h"

constexpr int SEARCH_CELLS = 79;
constexpr int SEARCH_RESULT_ROWS = 20;
constexpr int SEARCH_TEXT_SIZE = 256;

// Window 60.
enum ProfileSearchControl : int {
    PSW_CLOSE = 0,
    PSW_CELL = 1,                              // 1-79, the cells' buttons
    PSW_CELL_TEXT = PSW_CELL + SEARCH_CELLS,   // 80-158
    PSW_PANEL = PSW_CELL_TEXT + SEARCH_CELLS,
    PSW_BACK,
    PSW_COUNT,
};

// Window 61. A control is drawn over those after it: the rows' texts
// come ahead of the rows' buttons.
enum SearchResultControl : int {
    SRW_CLOSE = 0,
    SRW_ROW_TEXT = 1,                                   // 1-20
    SRW_ROW_NAME = SRW_ROW_TEXT + SEARCH_RESULT_ROWS,   // 21-40
    SRW_ROW = SRW_ROW_NAME + SEARCH_RESULT_ROWS,        // 41-60, the rows' buttons
    SRW_TITLE = SRW_ROW + SEARCH_RESULT_ROWS,
    SRW_TITLE_PICTURE,
    SRW_KEYWORD_EDIT,
    SRW_KEYWORD_TEXT,
    SRW_SEARCH,
    SRW_PREV,
    SRW_NEXT,
    SRW_PANEL,
    SRW_BACK,
    SRW_COUNT,
};

// The buttons of the "WN" answers.
enum SearchButton : int {
    SEARCH_BUTTON_CATEGORY = 0,
    SEARCH_BUTTON_KEYWORD = 1,
    SEARCH_BUTTON_PROFILE = 4,
    SEARCH_BUTTON_PREV = 16,
    SEARCH_BUTTON_NEXT = 32,
};

struct USER_SEARCH_ENTRY {
    int used = 0;
    char name[SEARCH_TEXT_SIZE] = {};
    int userId = 0;
    int number = 0;
    char text[SEARCH_TEXT_SIZE] = {};
};

// The page of results, the list and category searched (the server's, sent
// back with every page or keyword request) and the keyword line.
struct PROFILE_SEARCH_WINDOW {
    std::array<USER_SEARCH_ENTRY, SEARCH_RESULT_ROWS> userSearchResults{};
    int userSearchKind = 0;
    int userSearchCategory = 0;
    char searchKeyword[SEARCH_TEXT_SIZE] = {};
    EDIT_LINE_DESC keywordEditDesc{};
    EDIT_FIELD keywordEdit{};
};
extern PROFILE_SEARCH_WINDOW profileSearchWindow;

// Type 38: the search flags of the categories (bit 0 the sale list's, bit 1
// the buy list's, then the About list's bit 0).
void parseCategorySearch(const char* data);
// Type 39: the list and category searched, then up to twenty users.
void parseUserSearchResults(const char* data);
// Asks window 59 + n to close when it is open (2, 3, 4: windows 61-63).
void closeProfileWindow(int n);

int updateCategorySearch(int input);
int closeCategorySearch();
int onSearchCell(int index, int flags);
int updateSearchResults(int input);
int closeSearchResults();
int onResultRow(int index, int flags);
int onKeywordLine(int index, int flags);
int onResultPaging(int index, int flags);

// Pieces the profile view (62-64) shares: the server's text unescaped as a
// whole (a scratch copy, valid until the next call), field n of it (at most
// 254 bytes) unescaped once more and cut into out, and an edit line's
// record for a field at a place of its window (font 12).
const char* unescapedProfileText(const char* data);
// "WN" with the button and text (escaped into size bytes) for the last
// server window opened, from the player's cell.
void sendProfileReply(int button, const char* text, int size);
// The current window asks to close once the player walked two cells away.
void closeProfileWindowWalkedAway();
void readProfileText(const char* text, int n, char* out, int size);
struct PROFILE_EDIT_PLACE {
    int x, y, layer, color, lines, bytesPerLine, lineSpacing;
};
void setUpProfileEditLine(EDIT_LINE_DESC& e, EDIT_FIELD* field, const PROFILE_EDIT_PLACE& place);

// Starts the windows' state afresh, installs windows 60 and 61 and their
// server window types.
void installProfileSearchWindows();
