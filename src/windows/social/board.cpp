/*
 * Shows a server-sent message board page and sends the player's answers back. Page text arrives
 * through the opener or refresher set in installBoardWindow, is parsed into boardWindow.boardPage,
 * and is copied from there into the controls on each update. Writing, deleting or turning a page
 * sends one reply and closes the window, and the server's next page opens a new one. boardWindow
 * is the single shared state, so the page must be parsed before the window opens, and staleBoard
 * keeps the closing old window from resetting the server window type that now belongs to the new
 * page.
 */
#include "windows/social/board.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/mapview.h"
#include "core/serverwin.h"
#include "core/tokens.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/textutil.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/status.h"

BOARD_WINDOW boardWindow;

namespace {

constexpr int OPEN_FLAGS = 1, OPEN_PLAIN = 0;
constexpr int WALK_DISTANCE = 2;
constexpr int MESSAGE_STEP = 76;
constexpr uint8_t SMALL_FONT = 10, TEXT_FONT = 12;
constexpr int EDIT_X = 33, EDIT_Y = 368, EDIT_LAYER = 3, EDIT_LINES = 2, EDIT_PITCH = 16;
// The request's text, and one field of it, before they are unescaped.
constexpr int PAGE_TEXT_SIZE = 8192;
constexpr int FIELD_READ_SIZE = 1024;
// Every byte of the written text may take two once escaped.
constexpr int WRITE_REPLY_SIZE = 2 * BOARD_TEXT_MAX + 1;
// A 32-bit int prints as at most 11 characters, sign included, so the number and its terminator
// fit with room to spare.
constexpr int DELETE_REPLY_SIZE = 16;
// Fields of the request's text: the title, then five per message.
constexpr int FIELD_TITLE = 1, FIELD_FIRST_MESSAGE = 2, FIELDS_PER_MESSAGE = 5;
// Offsets from a message's first field, in the order the page text carries them; parseBoardPage
// adds them to the message's base number.
enum MessageField : int {
    FIELD_GRAPHIC = 0,
    FIELD_DATE = 1,
    FIELD_DELETABLE = 2,
    FIELD_AUTHOR = 3,
    FIELD_TEXT = 4,
};
// Stands in for an author name longer than BOARD_AUTHOR_MAX, which is replaced whole and not cut.
const char kLongAuthor[] = "???";

constexpr BUTTON_LOOK kCloseLook{243001, 243002, 243002};
constexpr BUTTON_LOOK kDeleteLook{243063, 243065, 243065};
constexpr BUTTON_LOOK kWriteLook{244542, 244544, 244544};
constexpr BUTTON_LOOK kStopLook{244545, 244547, 244547};
constexpr BUTTON_LOOK kNextLook{243033, 243035, 243034};
constexpr BUTTON_LOOK kPrevLook{243030, 243032, 243031};
constexpr int BACKDROP_GRAPHIC = 244540;
constexpr int PANEL_GRAPHIC = 244541;
constexpr int PANEL_COLOR = (int)0x80FFFFFF;

// These bytes are GBK, so this hint is shown through showCurButtonGbk, while the other hints go
// through showCurButton. Swapping the calls would read the bytes in the wrong encoding.
const char kHintClose[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";   // 关闭这个窗口。 (GBK)
const char kHintWrite[] = "\xB8\xDE\xBC\xBC\xC1\xF6\xB8\xA6 \xB1\xE2\xB7\xCF. ";        // 메세지를 기록.
const char kHintDelete[] =
    "\xC0\xCC \xB8\xDE\xBC\xBC\xC1\xF6\xB8\xA6 \xBB\xE8\xC1\xA6\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 메세지를 삭제합니다.
const char kHintStop[] = "\xB1\xE2\xC0\xD4\xC0\xBB \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9. ";   // 기입을 그만둡니다.
const char kHintNext[] = "\xB4\xD9\xC0\xBD\xC0\xC7 \xC6\xE4\xC0\xCC\xC1\xF6\xBF\xA1 "
                         "\xC1\xF8\xC7\xE0\xB5\xCB\xB4\xCF\xB4\xD9. ";   // 다음의 페이지에 진행됩니다.
const char kHintPrev[] = "\xC0\xFC\xC0\xC7 \xC6\xE4\xC0\xCC\xC1\xF6\xBF\xA1 "
                         "\xB5\xB9\xBE\xC6\xBF\xC9\xB4\xCF\xB4\xD9. ";   // 전의 페이지에 돌아옵니다.

constexpr CTL_IMAGE_DATA image(int graphicNo, int attrWord = -1) { return charImage(graphicNo, attrWord); }

// Starting pictures, indexed by control number. The message pictures begin at 0 because
// fillBoardWindow sets their graphic from the page; the buttons get theirs anew from showCurButton
// as the mouse state changes.
const std::array<CTL_IMAGE_DATA, BW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, BW_COUNT> t{};
    t[BW_CLOSE] = image(kCloseLook.normal);
    for (int k = 0; k < BOARD_MESSAGES; k++) {
        t[(size_t)boardMessageControl(k, BWM_PICTURE)] = image(0);
        t[(size_t)boardMessageControl(k, BWM_DELETE)] = image(kDeleteLook.normal);
    }
    t[BW_WRITE] = image(kWriteLook.normal);
    t[BW_STOP] = image(kStopLook.normal);
    t[BW_NEXT] = image(kNextLook.normal);
    t[BW_PREV] = image(kPrevLook.normal);
    t[BW_BACKDROP] = image(BACKDROP_GRAPHIC);
    t[BW_PANEL] = image(PANEL_GRAPHIC, PANEL_COLOR);
    return t;
}();

constexpr CTL_TEXT_DESC kSmallText{0, SMALL_FONT, ""};
constexpr CTL_TEXT_DESC kLineText{0, TEXT_FONT, ""};
constexpr CTL_EDIT_DATA kEdit{nullptr};

// The control table, also indexed by control number. Each message block lies MESSAGE_STEP below
// the one before: for k = 1 the picture is at y 38 + 76 = 114 and text line l = 1 at 73 + 16 + 76
// = 165.
const std::array<CONTROL_DESC, BW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, BW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y, const CTL_TEXT_DESC* d) {
        t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, d, nullptr};
    };
    img(BW_CLOSE, 593, 8, 12, 12, handleBoardButtons);
    t[BW_EDIT] = {CTL_EDIT, 27, 362, 503, 42, CTL_ACTIVE, &kEdit, handleBoardEditLine};
    for (int k = 0; k < BOARD_MESSAGES; k++) {
        int dy = MESSAGE_STEP * k;
        img(boardMessageControl(k, BWM_PICTURE), 22, 38 + dy, 0, 0, nullptr);
        text(boardMessageControl(k, BWM_AUTHOR), 135, 46 + dy, &kSmallText);
        text(boardMessageControl(k, BWM_DATE), 330, 46 + dy, &kSmallText);
        img(boardMessageControl(k, BWM_DELETE), 530, 46 + dy, 49, 17, handleBoardButtons);
        for (int l = 0; l < BOARD_LINES; l++)
            text(boardMessageControl(k, BWM_LINE + l), 100, 73 + 16 * l + dy, &kLineText);
    }
    img(BW_WRITE, 538, 364, 49, 17, handleBoardButtons);
    img(BW_STOP, 538, 386, 49, 17, handleBoardButtons);
    img(BW_NEXT, 576, 342, 17, 17, handleBoardButtons);
    img(BW_PREV, 536, 342, 17, 17, handleBoardButtons);
    img(BW_BACKDROP, 0, 0, 0, 0, nullptr);
    img(BW_PANEL, 15, 30, 0, 0, nullptr);
    return t;
}();

// Compares addresses, so it holds only while this board's own field has the keyboard and not, say,
// the chat line.
bool editFocused() { return pFocusEdit == &boardWindow.boardEdit; }

// The edit field placed at the window in the given mode, with the keyboard.
void focusBoardEdit(const WINDOW* w, int mode)
{
    BOARD_WINDOW& b = boardWindow;
    placeEditField(&b.boardEditDesc, w->x, w->y, mode);
    setFocusEdit(&b.boardEdit);
    // The table's kEdit has a null field, so the window's own control is bound to boardEdit here.
    // The type and data are checked first because the cast is valid only for an edit control.
    if (CONTROL* c = curControlAt(BW_EDIT); c && c->type == CTL_EDIT && c->data) {
        auto* d = static_cast<CTL_EDIT_DATA*>(c->data);
        d->field = &b.boardEdit;
        pFocusEditCtl = d;
    }
}

// The window and object numbers come from serverWindowState, not from the page, so an answer names
// whichever server window is recorded there at the moment of sending.
void reply(int button, const char* text)
{
    sendWN(netSocket, playerGridX, playerGridY, serverWindowState.serverWindowNo, serverWindowState.serverWindowObj,
           button, text);
}

void sendWrite()
{
    // The cut to BOARD_TEXT_MAX bytes comes before escaping, because WRITE_REPLY_SIZE is reckoned
    // from the unescaped length.
    char text[BOARD_TEXT_MAX + 1];
    copyTextCut(text, boardWindow.boardEdit.text, sizeof text);
    char escaped[WRITE_REPLY_SIZE];
    makeEscapeString(text, escaped, sizeof escaped);
    reply(BOARD_REPLY_WRITE, escaped);
}

// The server is told the message's place on the current page, counted from 0, so the third message
// goes out as "2".
void sendDelete(int k)
{
    char number[DELETE_REPLY_SIZE], escaped[DELETE_REPLY_SIZE];
    std::snprintf(number, sizeof number, "%d", k);
    makeEscapeString(number, escaped, sizeof escaped);
    reply(BOARD_REPLY_DELETE, escaped);
}

void clearEdit()
{
    // Length, cursor and scroll go back to 0 together with the text, since they are positions in
    // it and would otherwise point past its end.
    EDIT_FIELD& f = boardWindow.boardEdit;
    f.text[0] = '\0';
    f.length = 0;
    f.cursor = 0;
    f.scroll = 0;
}

// Field n of the page's text, unescaped once more.
void readText(const char* page, int n, char (&out)[FIELD_READ_SIZE])
{
    // The limit leaves one byte of the buffer for the terminator. The array reference in the
    // signature makes the compiler refuse a buffer of another size.
    getStringToken(page, '|', n, FIELD_READ_SIZE - 1, out);
    makeStringFromEscaped(out);
}

void formatDate(int date, char* out, int size)
{
    // The date is in seconds since 1970 and is shown in the player's local time. tm counts years
    // from 1900 and months from 0, so tm_year 124 and tm_mon 0 print as 2024/01.
    std::time_t t = date;
    std::tm tm{};
    localtime_r(&t, &tm);
    std::snprintf(out, (size_t)size, "%4d/%02d/%02d/%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
}

// A button takes the mouse while it is under it or pressed.
int pressed(int flags) { return (flags & MF_LEFT_DOWN) ? 1 : 0; }

int overOrPressed(int flags) { return (flags & (MF_OVER | MF_LEFT_DOWN)) ? 1 : 0; }

// The page's window opens afresh (an open one closes where it stands and
// the new one opens there).
void openBoard(int buttons, int, int, const char* text)
{
    // The window and object numbers passed in are ignored, as reply reads them from
    // serverWindowState. Parsing comes first so that the new window fills itself from the new
    // page.
    parseBoardPage(buttons, text);
    if (WINDOW* old = windowSaveTbl[WINDOW_MESSAGE_BOARD].window)
        boardWindow.staleBoard = old;
    dropWindowOpening(WINDOW_MESSAGE_BOARD);   // a board still opening opens no more
    openWindowAnim(WINDOW_MESSAGE_BOARD, OPEN_FLAGS, OPEN_PLAIN, nullptr);
}

}   // namespace

// Empties the messages and the button mask only; the title, the typed text and staleBoard stay as
// they are.
void clearBoardPages() { boardWindow.boardPage = {}; }

void splitBoardText(const char* text, std::array<std::array<char, BOARD_FIELD_SIZE>, BOARD_LINES>& lines)
{
    // Clearing first also supplies the terminators, as the loop copies bytes without writing any.
    // A null text, or one longer than BOARD_TEXT_MAX, therefore leaves all the lines empty.
    lines = {};
    if (!text || std::strlen(text) > (size_t)BOARD_TEXT_MAX)
        return;
    const char* p = text;
    for (auto& line : lines) {
        int n = 0;
        // Fills one line by bytes, not characters. With a single byte left, a two-byte character
        // is not halved: the line ends one byte short and p stays on the character for the next
        // pass.
        while (n < BOARD_LINE_BYTES && *p && *p != '\r') {
            int step = isLeadByte((unsigned char)*p) ? 2 : 1;
            if (step == 2 && p[1] == '\0') {
                p++;   // a first byte alone at the end is no character
                break;
            }
            if (n + step > BOARD_LINE_BYTES)
                break;   // the two-byte character begins the next line
            std::memcpy(line.data() + n, p, (size_t)step);
            n += step;
            p += step;
        }
        // A carriage return after a full line ends the next one.
        if (*p == '\r' && n < BOARD_LINE_BYTES)
            p++;
    }
}

void parseBoardPage(int buttons, const char* text)
{
    BOARD_WINDOW& b = boardWindow;
    b.boardPage.buttons = buttons;
    char page[PAGE_TEXT_SIZE];
    copyTextCut(page, text ? text : "", sizeof page);
    // The whole page is unescaped before it is split at '|'. Author and text are unescaped a
    // second time in readText, after the split, so what that second step produces cannot shift the
    // field numbers.
    unescapeString(page);
    char field[FIELD_READ_SIZE];
    getStringToken(page, '|', FIELD_TITLE, FIELD_READ_SIZE - 1, field);
    copyTextCut(b.serverWindowTitle, field, sizeof b.serverWindowTitle);
    for (int k = 0; k < BOARD_MESSAGES; k++) {
        BOARD_MESSAGE& m = b.boardPage.messages[(size_t)k];
        // For k = 1 this is 2 + 5 = 7, so graphic, date, deletable, author and text are fields 7
        // to 11.
        int first = FIELD_FIRST_MESSAGE + FIELDS_PER_MESSAGE * k;
        m.graphic = getIntegerToken(page, '|', first + FIELD_GRAPHIC);
        m.date = getIntegerToken(page, '|', first + FIELD_DATE);
        m.deletable = getIntegerToken(page, '|', first + FIELD_DELETABLE);
        readText(page, first + FIELD_AUTHOR, field);
        copyTextCut(m.author, std::strlen(field) > (size_t)BOARD_AUTHOR_MAX ? kLongAuthor : field, sizeof m.author);
        readText(page, first + FIELD_TEXT, field);
        splitBoardText(field, m.lines);
    }
}

void closeBoardWindow()
{
    // The type is reset at once, but the window is only flagged and goes later, when
    // closeBoardHook runs.
    serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    if (WINDOW* w = windowSaveTbl[WINDOW_MESSAGE_BOARD].window)
        w->flags |= WF_CLOSE;
    playSe(WSND_CLOSE, WSND_X);
}

// Runs on each update, so the controls follow boardPage without any change tracking. A date of 0
// or less is shown as no date, and delete, next and previous are active only where the page allows
// them.
void fillBoardWindow()
{
    const BOARD_PAGE& page = boardWindow.boardPage;
    for (int k = 0; k < BOARD_MESSAGES; k++) {
        const BOARD_MESSAGE& m = page.messages[(size_t)k];
        setCurGraphic(boardMessageControl(k, BWM_PICTURE), m.graphic);
        setCurText(boardMessageControl(k, BWM_AUTHOR), m.author);
        char date[CTL_TEXT_SIZE] = "";
        if (m.date > 0)
            formatDate(m.date, date, sizeof date);
        setCurText(boardMessageControl(k, BWM_DATE), date);
        setCurActive(boardMessageControl(k, BWM_DATE), m.date > 0);
        setCurActive(boardMessageControl(k, BWM_DELETE), m.deletable != 0);
        for (int l = 0; l < BOARD_LINES; l++)
            setCurText(boardMessageControl(k, BWM_LINE + l), m.lines[(size_t)l].data());
    }
    setCurActive(BW_NEXT, (page.buttons & BOARD_MASK_NEXT) != 0);
    setCurActive(BW_PREV, (page.buttons & BOARD_MASK_PREV) != 0);
    // Keeps the input line on the window when it is dragged. Without the focus check it would move
    // the field while the keyboard belongs to another one.
    if (editFocused() && pCurWindow)
        placeEditField(&boardWindow.boardEditDesc, pCurWindow->x, pCurWindow->y, EDIT_LINE_MOVE);
}

int updateBoardWindow(int input)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    // The call with -1 sets the window up: the initial text is emptied before the field is placed,
    // and the walking check waits for the next update.
    if (input == -1) {
        boardWindow.boardEditDesc.text[0] = '\0';
        focusBoardEdit(w, EDIT_LINE_SET_UP);
        fillBoardWindow();
        return 1;
    }
    fillBoardWindow();
    // A window already closing is passed over, otherwise closeBoardWindow would run and play its
    // sound again on each update until it is gone.
    if (!(w->flags & WF_CLOSE) && uiHooks.walkedAway && uiHooks.walkedAway(WALK_DISTANCE, WALK_DISTANCE))
        closeBoardWindow();
    return 1;
}

int closeBoardHook()
{
    BOARD_WINDOW& b = boardWindow;
    // The instance a newer page replaced leaves the new page's type alone.
    if (b.staleBoard && b.staleBoard == windowSaveTbl[WINDOW_MESSAGE_BOARD].window) {
        b.staleBoard = nullptr;
        return 1;
    }
    // Another kind of server window may have taken over before this one finished closing; its type
    // is then left alone.
    if (serverWindowState.serverWindowType == BOARD_SERVER_TYPE)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    return 1;
}

// Claims the mouse only on a press. The hint appears only once something has been typed.
int handleBoardEditLine(int, int flags)
{
    if ((flags & MF_OVER) && boardWindow.boardEdit.text[0])
        setHintText(kHintWrite);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // Back from the chat line: the field takes the keyboard with its text.
    if (!editFocused() && pCurWindow)
        focusBoardEdit(pCurWindow, EDIT_LINE_REPLACE);
    return 1;
}

int handleBoardButtons(int index, int flags)
{
    switch (index) {
    case BW_CLOSE:
        showCurButtonGbk(index, flags, kCloseLook.normal, kCloseLook.over, kCloseLook.held, kHintClose);
        if (pressed(flags))
            closeBoardWindow();
        return overOrPressed(flags);
    case BW_WRITE:
        showCurButton(index, flags, kWriteLook.normal, kWriteLook.over, kWriteLook.held, kHintWrite);
        if (!pressed(flags))
            return overOrPressed(flags);
        // An empty text is refused with a sound and sends nothing, and the window stays open for
        // typing.
        if (boardWindow.boardEdit.text[0] == '\0') {
            playSe(WSND_REFUSE, WSND_X);
            return 1;
        }
        sendWrite();
        clearEdit();
        closeBoardWindow();
        return 1;
    case BW_STOP:
        showCurButton(index, flags, kStopLook.normal, kStopLook.over, kStopLook.held, kHintStop);
        if (pressed(flags))
            closeBoardWindow();
        return overOrPressed(flags);
    case BW_NEXT:
    case BW_PREV: {
        bool next = index == BW_NEXT;
        const BUTTON_LOOK& look = next ? kNextLook : kPrevLook;
        // The press closes the window in this same call, so the held flag is added to show the
        // held picture already on the press.
        int shown = pressed(flags) ? flags | MF_LEFT_HELD : flags;
        showCurButton(index, shown, look.normal, look.over, look.held, next ? kHintNext : kHintPrev);
        if (pressed(flags)) {
            // The mask bit that enables the button in the page also serves as its number in the
            // reply, with an empty text.
            reply(next ? BOARD_MASK_NEXT : BOARD_MASK_PREV, "");
            closeBoardWindow();
        }
        return overOrPressed(flags);
    }
    default: break;
    }
    // Division finds the message a control belongs to. An index just below BW_MESSAGE would also
    // round to 0, hence the separate lower test; the last comparison lets only the delete buttons
    // through.
    int k = (index - BW_MESSAGE) / BWM_STRIDE;
    if (index < BW_MESSAGE || k >= BOARD_MESSAGES || index != boardMessageControl(k, BWM_DELETE))
        return 0;
    showCurButton(index, flags, kDeleteLook.normal, kDeleteLook.over, kDeleteLook.held, kHintDelete);
    if (pressed(flags)) {
        sendDelete(k);
        closeBoardWindow();
    }
    return overOrPressed(flags);
}

void installBoardWindow()
{
    // The reset must come before the lines below, since it would wipe the field pointer and the
    // measures they set.
    boardWindow = {};
    EDIT_LINE_DESC& e = boardWindow.boardEditDesc;
    e.field = &boardWindow.boardEdit;
    e.x = EDIT_X;
    e.y = EDIT_Y;
    e.layer = EDIT_LAYER;
    e.font = TEXT_FONT;
    e.lineCount = EDIT_LINES;
    e.bytesPerLine = BOARD_LINE_BYTES;
    e.lineSpacing = EDIT_PITCH;
    installWindowDesc(WINDOW_MESSAGE_BOARD, kControls.data(), BW_COUNT, updateBoardWindow, nullptr, closeBoardHook);
    setServerWindowOpener(BOARD_SERVER_TYPE, openBoard);
    // A refresh takes the same path as a first opening, so an open board is replaced by a new
    // window and not refilled in place.
    setServerWindowRefresher(BOARD_SERVER_TYPE, [](int buttons, int windowNo, int objectId, const char* text) {
        openBoard(buttons, windowNo, objectId, text);
        return 1;
    });
}
