/*
 * Runs the two search windows the server opens: a board of categories and a page of matching
 * players. The server's text arrives through the openers registered at install, is parsed into the
 * category table or profileSearchWindow, and only then is the window opened. The updates draw from
 * that state, and clicks answer through sendProfileReply with a button number and a '|'-separated
 * text; paging is done by asking the server, not by keeping further results here. Closing a window
 * also closes the profile windows that follow from it.
 */
#include "windows/character/profilesearch.h"

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/profiles.h"
#include "core/serverwin.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "core/mapview.h"
#include "net/net.h"
#include "net/rpc.h"
#include "net/senders.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/status.h"

// Filled by parseUserSearchResults and by typing in the keyword line. The kind and category kept
// here go back to the server with each paging request, so they must stay those of the results on
// screen.
PROFILE_SEARCH_WINDOW profileSearchWindow;

namespace {

constexpr int TYPE_CATEGORY_SEARCH = 38, TYPE_SEARCH_RESULTS = 39;
constexpr int WALK_AWAY_CELLS = 2;
constexpr uint8_t TEXT_FONT = 12;
constexpr int TEXT_SEARCHABLE = 0, TEXT_NOT_SEARCHABLE = 7;
// Sale and About share bit 1 without clashing because they are read from different fields: one
// field carries the sale and buy bits together, while About categories have fields of their own.
constexpr int SEARCH_FLAG_SALE = 1, SEARCH_FLAG_BUY = 2, SEARCH_FLAG_ABOUT = 1;
// The size limit for answers from these two windows, well under the buffer that REPLY_MAX sets for
// sendProfileReply.
constexpr int REPLY_SIZE = 255;
// The longest answer text: the mini mail's.
constexpr int REPLY_MAX = 1024;
// The profile windows' distance from window 59 (closeProfileWindow).
constexpr int CHAIN_RESULTS = 2, CHAIN_VIEW = 3, CHAIN_MAIL = 4;

// Window 60's board: five columns of sixteen rows (the fifth of fifteen);
// cells 0-31 the sale list's records 1-32, 32-63 the buy list's, 64-78 the
// About list's records 1-15.
constexpr int CELL_ROWS = 16, SALE_BUY_CELLS = 32;
constexpr std::array<int, 5> kCellColumnX{50, 150, 268, 368, 484};
constexpr int CELL_Y = 78, CELL_STEP = 20, CELL_W = 90, CELL_H = 12;
constexpr int CELL_GRAPHIC_OVER = 246042;

constexpr int ROW_GRAPHIC = 246060, ROW_GRAPHIC_OVER = 246059, ROW_GRAPHIC_SHOWN = 246058;
constexpr int SEARCH_BUTTON_GRAPHIC = 246048, SEARCH_BUTTON_OVER = 246047;
// The results' title picture per kind (the buy list has none).
constexpr std::array<int, CATEGORY_KINDS> kResultTitleGraphics{246045, 0, 246046};

constexpr int KEYWORD_X = 20, KEYWORD_Y = 370, KEYWORD_LAYER = 3, KEYWORD_COLOR = 6, KEYWORD_BYTES = 26;

const char kHintCell[] = "\xC0\xCC \xC4\xAB\xC5\xD7\xB0\xED\xB8\xAE\xB7\xCE\xBA\xCE\xC5\xCD "
                         "\xB0\xCB\xBB\xF6\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 카테고리로부터 검색합니다.
const char kHintRow[] = "\xC0\xCC \xC0\xAF\xC0\xFA\xC0\xC7 \xC7\xC1\xB7\xCE\xC7\xCA\xC0\xBB "
                        "\xBA\xBE\xB4\xCF\xB4\xD9. ";   // 이 유저의 프로필을 봅니다.
const char kHintKeyword[] = "\xB0\xCB\xBB\xF6\xBF\xEB \xC5\xB0\xBF\xF6\xB5\xE5\xB8\xA6 \xC0\xD4\xB7\xC2\xC7\xD8 "
                            "\xC1\xD6\xBC\xBC\xBF\xE4. ";   // 검색용 키워드를 입력해 주세요.
const char kHintSearch[] =
    "\xC5\xB0\xBF\xF6\xB5\xE5\xB7\xCE \xB0\xCB\xBB\xF6\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 키워드로 검색합니다.
const char kHintPrev[] = "\xC0\xFC\xC0\xC7 \xC6\xE4\xC0\xCC\xC1\xF6\xB7\xCE. ";      // 전의 페이지로.
const char kHintNext[] = "\xB4\xD9\xC0\xBD\xC0\xC7 \xC6\xE4\xC0\xCC\xC1\xF6\xB7\xCE. ";   // 다음의 페이지로.

constexpr CTL_IMAGE_DATA image(int graphicNo) { return charImage(graphicNo); }

// The cells' slots stay zeroed, since onSearchCell gives them a graphic under the mouse and none
// otherwise.
const std::array<CTL_IMAGE_DATA, PSW_COUNT> kSearchImages = [] {
    std::array<CTL_IMAGE_DATA, PSW_COUNT> t{};
    t[PSW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC + 1);
    t[PSW_PANEL] = image(244541);
    t[PSW_BACK] = image(246041);
    return t;
}();

constexpr CTL_TEXT_DESC kText{0, TEXT_FONT, ""};

// Cells run down a column before moving right. Cell 37 is in column 37 / 16 = 2 and row 37 % 16 =
// 5, so its text stands at 268, 178.
int cellX(int cell) { return kCellColumnX[(size_t)(cell / CELL_ROWS)]; }
int cellY(int cell) { return CELL_Y + CELL_STEP * (cell % CELL_ROWS); }

const std::array<CONTROL_DESC, PSW_COUNT> kSearchControls = [] {
    std::array<CONTROL_DESC, PSW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kSearchImages[(size_t)i], handler};
    };
    img(PSW_CLOSE, 593, 8, 12, 12, handleCloseButton);
    for (int c = 0; c < SEARCH_CELLS; c++) {
        // The highlight starts two pixels left of and above the text, giving it a margin. The
        // table's lambda calls cellX and cellY, which read just the constants above.
        img(PSW_CELL + c, cellX(c) - 2, cellY(c) - 2, CELL_W, CELL_H, onSearchCell);
        t[(size_t)(PSW_CELL_TEXT + c)] = {CTL_TEXT, cellX(c), cellY(c), 0, 0, CTL_ACTIVE, &kText, nullptr};
    }
    img(PSW_PANEL, 15, 30, 0, 0, nullptr);
    img(PSW_BACK, 0, 0, 0, 0, nullptr);
    return t;
}();

// The title picture has no entry here because it depends on the kind; updateSearchResults sets it.
const std::array<CTL_IMAGE_DATA, SRW_COUNT> kResultImages = [] {
    std::array<CTL_IMAGE_DATA, SRW_COUNT> t{};
    t[SRW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC + 1);
    for (int r = 0; r < SEARCH_RESULT_ROWS; r++)
        t[(size_t)(SRW_ROW + r)] = image(ROW_GRAPHIC);
    t[SRW_SEARCH] = image(SEARCH_BUTTON_GRAPHIC);
    t[SRW_PREV] = image(kPageUpLook.normal);
    t[SRW_NEXT] = image(kPageDownLook.normal);
    t[SRW_PANEL] = image(246044);
    t[SRW_BACK] = image(246043);
    return t;
}();

const std::array<CONTROL_DESC, SRW_COUNT> kResultControls = [] {
    std::array<CONTROL_DESC, SRW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kResultImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) { t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kText, nullptr}; };
    img(SRW_CLOSE, 284, 9, 12, 12, handleCloseButton);
    for (int r = 0; r < SEARCH_RESULT_ROWS; r++) {
        img(SRW_ROW + r, 15, 45 + 16 * r, 280, 16, onResultRow);
        text(SRW_ROW_TEXT + r, 20, 47 + 16 * r);
        text(SRW_ROW_NAME + r, 195, 47 + 16 * r);
    }
    text(SRW_TITLE, 120, 30);
    img(SRW_TITLE_PICTURE, 140, 8, 0, 0, nullptr);
    // The edit line and the plain text take the same place; updateSearchResults hides the plain
    // text while the player types.
    t[SRW_KEYWORD_EDIT] = {CTL_EDIT, KEYWORD_X, KEYWORD_Y, 165, 16, CTL_ACTIVE, nullptr, onKeywordLine};
    text(SRW_KEYWORD_TEXT, KEYWORD_X, KEYWORD_Y);
    img(SRW_SEARCH, 190, 367, 55, 20, onResultPaging);
    img(SRW_PREV, 250, 367, 20, 20, onResultPaging);
    img(SRW_NEXT, 270, 367, 20, 20, onResultPaging);
    img(SRW_PANEL, 14, 27, 0, 0, nullptr);
    img(SRW_BACK, 0, 0, 0, 0, nullptr);
    return t;
}();

PROFILE_SEARCH_WINDOW& state() { return profileSearchWindow; }

// Field n's search flags; a missing or empty field sets none.
int searchFlags(const char* text, int n)
{
    int flags = 0;
    getIntegerTokenEx(text, '|', n, &flags);
    return flags;
}

// The list and record of window 60's cell.
struct CellRecord {
    int kind, record;
};
// Records are counted from 1 here, so record 0 of a list never gets a cell. Cell 40 is buy record
// 40 - 32 + 1 = 9, and cell 64 is About record 1.
CellRecord cellRecord(int cell)
{
    if (cell < SALE_BUY_CELLS)
        return {CATEGORY_SALE, cell + 1};
    if (cell < 2 * SALE_BUY_CELLS)
        return {CATEGORY_BUY, cell - SALE_BUY_CELLS + 1};
    return {CATEGORY_ABOUT, cell - 2 * SALE_BUY_CELLS + 1};
}

// Null means there is nothing to draw or click: a cell off the board or an unused record. A
// category that cannot be searched is still returned, so callers test searchable themselves.
const CATEGORY* cellCategory(int cell)
{
    if (cell < 0 || cell >= SEARCH_CELLS)
        return nullptr;
    CellRecord r = cellRecord(cell);
    const CATEGORY* c = &categoryList(r.kind)[r.record];
    return c->used ? c : nullptr;
}

// The searched category's name; null for a kind or category the lists do
// not have.
const CATEGORY* searchedCategory()
{
    int kind = state().userSearchKind, record = state().userSearchCategory;
    // Both numbers come from the server's text, so they are checked before they index a list. An
    // unused record is returned all the same; the caller checks its used flag.
    if (kind < 0 || kind >= CATEGORY_KINDS || record < 0 || record >= CATEGORY_COUNT)
        return nullptr;
    return &categoryList(kind)[record];
}

void setTextColor(int index, int color)
{
    if (CTL_TEXT_DATA* d = curTextData(index))
        d->color = (uint8_t)color;
}

void openCategorySearch(int, int, int, const char* text)
{
    // Parsing comes before opening so that the window's first update already draws the new flags.
    // openSearchResults keeps the same order.
    parseCategorySearch(text);
    openWindowAnim(WINDOW_PROFILE_SEARCH, 1, 0, nullptr);
}

void openSearchResults(int, int, int, const char* text)
{
    parseUserSearchResults(text);
    openWindowAnim(WINDOW_PROFILE_RESULTS, 1, 0, nullptr);
}

}   // namespace

// Reads one flag field per category. Field i + 1 serves record i of both the sale and the buy
// list, and the About fields follow straight after. With 20 sale categories, field 1 set to 3
// makes record 0 searchable in both lists, and About record 0 reads field 21. Records beyond the
// counts keep their flags.
void parseCategorySearch(const char* data)
{
    const char* text = unescapedProfileText(data);
    int saleCount = categoryCount(CATEGORY_SALE), aboutCount = categoryCount(CATEGORY_ABOUT);
    for (int i = 0; i < saleCount; i++) {
        int flags = searchFlags(text, i + 1);
        categoryTable.saleList[i].searchable = (flags & SEARCH_FLAG_SALE) ? 1 : 0;
        categoryTable.buyList[i].searchable = (flags & SEARCH_FLAG_BUY) ? 1 : 0;
    }
    for (int i = 0; i < aboutCount; i++)
        categoryTable.aboutList[i].searchable = (searchFlags(text, saleCount + i + 1) & SEARCH_FLAG_ABOUT) ? 1 : 0;
}

// Replaces the page of results. Fields 1 and 2 are the kind and category; then come groups of
// four: user id, number, name and text. Row 2, for instance, reads fields 11 to 14.
void parseUserSearchResults(const char* data)
{
    PROFILE_SEARCH_WINDOW& s = state();
    // Cleared first because the loop can stop early, and rows it does not reach must not show
    // players of the previous page.
    s.userSearchResults.fill(USER_SEARCH_ENTRY{});
    const char* text = unescapedProfileText(data);
    s.userSearchKind = getIntegerToken(text, '|', 1);
    s.userSearchCategory = getIntegerToken(text, '|', 2);
    constexpr int FIRST = 3, GROUP = 4;
    for (int k = 0; k < SEARCH_RESULT_ROWS; k++) {
        int f = FIRST + GROUP * k;
        int id = getIntegerToken(text, '|', f);
        // An id of -1 ends the list, so a short page leaves the remaining rows unused.
        if (id == -1)
            break;
        USER_SEARCH_ENTRY& e = s.userSearchResults[(size_t)k];
        e.used = 1;
        e.userId = id;
        e.number = getIntegerToken(text, '|', f + 1);
        readProfileText(text, f + 2, e.name, sizeof e.name);
        readProfileText(text, f + 3, e.text, sizeof e.text);
    }
}

// Undoes the outer escape of a server text, working on a copy because the input is const. The copy
// sits in one static buffer, so read the result before calling this again. A null input counts as
// empty, and a text too long for the buffer is cut.
const char* unescapedProfileText(const char* data)
{
    static char buffer[RPC_WORK_SIZE];
    copyTextCut(buffer, data ? data : "", sizeof buffer);
    return unescapeString(buffer);
}

// Undoes the inner escape of one field. The split at '|' has to happen before it, so that a
// separator belonging to the field's own text cannot divide it.
void readProfileText(const char* text, int n, char* out, int size)
{
    char field[SEARCH_TEXT_SIZE];
    getStringToken(text, '|', n, SEARCH_TEXT_SIZE - 2, field);
    copyUnescapedCut(out, size, field);
}

void sendProfileReply(int button, const char* text, int size)
{
    char escaped[REPLY_MAX];
    // A size of 0, a negative one or one above 1024 becomes the full buffer; 255 is used as given.
    // The size limits the escaped text, not the text passed in.
    if (size <= 0 || size > (int)sizeof escaped)
        size = (int)sizeof escaped;
    makeEscapeString(text, escaped, size);
    // The server window's number and object say which window is being answered, so they must still
    // be those of the window the click came from.
    sendWN(netSocket, playerGridX, playerGridY, serverWindowState.serverWindowNo, serverWindowState.serverWindowObj,
           button, escaped);
}

void closeProfileWindowWalkedAway()
{
    // The hook may be unset, in which case the window stays open however far the player goes.
    if (pCurWindow && uiHooks.walkedAway && uiHooks.walkedAway(WALK_AWAY_CELLS, WALK_AWAY_CELLS))
        pCurWindow->flags |= WF_CLOSE;
}

// Shared set-up for one edit line. The record keeps the pointer to the field, so the field must
// outlive it.
void setUpProfileEditLine(EDIT_LINE_DESC& e, EDIT_FIELD* field, const PROFILE_EDIT_PLACE& place)
{
    e = EDIT_LINE_DESC{};
    e.field = field;
    e.x = place.x;
    e.y = place.y;
    e.layer = place.layer;
    e.font = TEXT_FONT;
    e.color = place.color;
    e.lineCount = place.lines;
    e.bytesPerLine = place.bytesPerLine;
    e.lineSpacing = place.lineSpacing;
}

// Takes a distance from window 59 and not a window id: n = 2 means window 61. It sets the close
// flag on an open window and does nothing for one that is closed or for an id out of range.
void closeProfileWindow(int n)
{
    int id = WINDOW_PROFILE_CATEGORY + n;
    if (isWindowId(id) && windowSaveTbl[id].window)
        windowSaveTbl[id].window->flags |= WF_CLOSE;
}

int updateCategorySearch(int)
{
    closeProfileWindowWalkedAway();
    for (int c = 0; c < SEARCH_CELLS; c++) {
        const CATEGORY* cat = cellCategory(c);
        // Cells without a category are switched off as a pair, picture and text, so they neither
        // draw nor react. Categories that cannot be searched stay visible in their own colour.
        setCurActive(PSW_CELL + c, cat != nullptr);
        setCurActive(PSW_CELL_TEXT + c, cat != nullptr);
        if (!cat)
            continue;
        char name[PROFILE_TEXT_SIZE];
        copyTextCut(name, cat->name, sizeof name);
        setCurText(PSW_CELL_TEXT + c, name);
        setTextColor(PSW_CELL_TEXT + c, cat->searchable ? TEXT_SEARCHABLE : TEXT_NOT_SEARCHABLE);
    }
    return 1;
}

// Results, profile view and mail were reached from this board, so they close with it. Clearing the
// type records that no server window is open.
int closeCategorySearch()
{
    serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    closeProfileWindow(CHAIN_RESULTS);
    closeProfileWindow(CHAIN_VIEW);
    closeProfileWindow(CHAIN_MAIL);
    return 1;
}

int onSearchCell(int index, int flags)
{
    int cell = index - PSW_CELL;
    const CATEGORY* cat = cellCategory(cell);
    bool over = (flags & MF_OVER) != 0;
    // Set before the early return, so the highlight goes away when the mouse leaves the cell.
    setCurGraphic(index, over ? CELL_GRAPHIC_OVER : 0);
    if (!over || !cat)
        return 0;
    setHintText(kHintCell);
    // A category that cannot be searched still shows the hint, but clicking it sends nothing.
    if ((flags & MF_LEFT_DOWN) && cat->searchable) {
        char text[64];
        // For kind 1 and category id 7 this gives "1|7|". The final bar leaves the third field,
        // where onResultPaging puts the keyword, empty.
        std::snprintf(text, sizeof text, "%d|%d|", cellRecord(cell).kind, cat->id);
        sendProfileReply(SEARCH_BUTTON_CATEGORY, text, REPLY_SIZE);
        // A new category starts without the keyword typed for the last one; otherwise the next
        // paging request would carry it along.
        state().searchKeyword[0] = 0;
    }
    return 1;
}

int updateSearchResults(int)
{
    PROFILE_SEARCH_WINDOW& s = state();
    closeProfileWindowWalkedAway();
    for (int r = 0; r < SEARCH_RESULT_ROWS; r++) {
        const USER_SEARCH_ENTRY& e = s.userSearchResults[(size_t)r];
        bool used = e.used != 0;
        setCurActive(SRW_ROW + r, used);
        setCurActive(SRW_ROW_TEXT + r, used);
        setCurActive(SRW_ROW_NAME + r, used);
        // Unused rows get an empty text as well as being switched off, so no name of an earlier
        // page remains in the control.
        setCurText(SRW_ROW_TEXT + r, used ? e.text : "");
        setCurText(SRW_ROW_NAME + r, used ? e.name : "");
    }
    // A kind or category the lists do not have shows no title.
    const CATEGORY* c = searchedCategory();
    char title[PROFILE_TEXT_SIZE] = "";
    if (c && c->used)
        copyTextCut(title, c->name, sizeof title);
    else if (!c)
        logOnce("search results: kind %d category %d", s.userSearchKind, s.userSearchCategory);
    setCurText(SRW_TITLE, title);
    bool kindKnown = s.userSearchKind >= 0 && s.userSearchKind < CATEGORY_KINDS;
    setCurGraphic(SRW_TITLE_PICTURE, kindKnown ? kResultTitleGraphics[(size_t)s.userSearchKind] : 0);

    // While the player types, the field is copied into searchKeyword at each update, so the paging
    // buttons send what is in the line without a confirm step.
    bool typing = followEditField(&s.keywordEditDesc);
    setCurActive(SRW_KEYWORD_TEXT, !typing);
    if (typing)
        copyTextCut(s.searchKeyword, s.keywordEdit.text, sizeof s.searchKeyword);
    else
        setCurText(SRW_KEYWORD_TEXT, s.searchKeyword);
    return 1;
}

// Closes what was opened from the results but leaves the category board alone, so another category
// can be picked.
int closeSearchResults()
{
    serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    closeProfileWindow(CHAIN_VIEW);
    closeProfileWindow(CHAIN_MAIL);
    return 1;
}

int onResultRow(int index, int flags)
{
    int r = index - SRW_ROW;
    if (r < 0 || r >= SEARCH_RESULT_ROWS)
        return 0;
    const USER_SEARCH_ENTRY& e = state().userSearchResults[(size_t)r];
    bool over = (flags & MF_OVER) != 0;
    // Marks the row whose profile is open in the view window. The id alone would not do, since
    // viewedProfile can still hold a profile after that window closes.
    bool shown = windowSaveTbl[WINDOW_PROFILE_VIEW].window && viewedProfile.profileId == e.userId;
    setCurGraphic(index, shown ? ROW_GRAPHIC_SHOWN : over ? ROW_GRAPHIC_OVER : ROW_GRAPHIC);
    if (!over || !e.used)
        return 0;
    setHintText(kHintRow);
    if (flags & MF_LEFT_DOWN) {
        char text[2 * SEARCH_TEXT_SIZE];
        // For user id 12 the text is "12|" and the name.
        std::snprintf(text, sizeof text, "%d|%s", e.userId, e.name);
        sendProfileReply(SEARCH_BUTTON_PROFILE, text, REPLY_SIZE);
    }
    return 1;
}

// Editing starts from the kept keyword, so a click on the line does not lose what was typed
// before.
int onKeywordLine(int index, int flags)
{
    if (!(flags & MF_OVER))
        return 0;
    setHintText(kHintKeyword);
    if (flags & MF_LEFT_DOWN)
        takeEditFocus(index, &state().keywordEditDesc, state().searchKeyword);
    return 1;
}

// One handler for search, previous and next. They send the same text and differ in the button
// number, by which the server tells them apart. The keyword goes with paging too, as it stands at
// that moment, even if search was not pressed after the last change.
int onResultPaging(int index, int flags)
{
    struct Button {
        int normal, over, button;
        const char* hint;
    };
    Button b{};
    switch (index) {
    case SRW_SEARCH: b = {SEARCH_BUTTON_GRAPHIC, SEARCH_BUTTON_OVER, SEARCH_BUTTON_KEYWORD, kHintSearch}; break;
    case SRW_PREV: b = {kPageUpLook.normal, kPageUpLook.over, SEARCH_BUTTON_PREV, kHintPrev}; break;
    case SRW_NEXT: b = {kPageDownLook.normal, kPageDownLook.over, SEARCH_BUTTON_NEXT, kHintNext}; break;
    default: return 0;
    }
    showCurButton(index, flags, b.normal, b.over, b.over, b.hint);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        const PROFILE_SEARCH_WINDOW& s = state();
        char keyword[SEARCH_TEXT_SIZE];
        // The inner of two escapes: the keyword alone here, then the whole text in
        // sendProfileReply. Incoming fields are nested the same way, and readProfileText undoes
        // their inner layer.
        escapeString(s.searchKeyword, keyword, sizeof keyword);
        char text[2 * SEARCH_TEXT_SIZE];
        std::snprintf(text, sizeof text, "%d|%d|%s", s.userSearchKind, s.userSearchCategory, keyword);
        sendProfileReply(b.button, text, REPLY_SIZE);
    }
    return 1;
}

void installProfileSearchWindows()
{
    // Cleared before the keyword line is set up, because the reset also wipes the record's pointer
    // to its field.
    profileSearchWindow = {};
    setUpProfileEditLine(profileSearchWindow.keywordEditDesc, &profileSearchWindow.keywordEdit,
                         {KEYWORD_X, KEYWORD_Y, KEYWORD_LAYER, KEYWORD_COLOR, 1, KEYWORD_BYTES, 0});
    installWindowDesc(WINDOW_PROFILE_SEARCH, kSearchControls.data(), PSW_COUNT, updateCategorySearch, nullptr,
                      closeCategorySearch);
    installWindowDesc(WINDOW_PROFILE_RESULTS, kResultControls.data(), SRW_COUNT, updateSearchResults, nullptr,
                      closeSearchResults);
    // From here on a server window of type 38 or 39 reaches the parsers above, so the window
    // descriptors are installed first.
    setServerWindowOpener(TYPE_CATEGORY_SEARCH, openCategorySearch);
    setServerWindowOpener(TYPE_SEARCH_RESULTS, openSearchResults);
}
