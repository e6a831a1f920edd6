/*
 * Lays out window 9 in constant tables indexed by TTW_ control and runs it through handlers that
 * share titleWindow. A pass of updateTitleWindow copies playerStatus and titleSorted into the text
 * controls, and the handlers change the scroll position, the delete mode or the text being typed.
 * A press that concerns a title only sends FT, ST or DT and leaves the title data alone, so the
 * window shows a new title once playerStatus or titleSorted has changed. installTitleWindow has to
 * run first, because it ties the edit record to its field.
 */
#include "windows/character/titles.h"

#include <array>
#include <cstring>

#include "core/gamedata.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winmgr.h"
#include "windows/character/status.h"

TITLE_WINDOW titleWindow;

namespace {

constexpr uint8_t TEXT_FONT = 12;
constexpr int EDIT_LAYER = 3, EDIT_COLOR = 6;
constexpr int FREE_TITLE_X = 105, FREE_TITLE_Y = 31;
constexpr int TEXT_SAME = 0, TEXT_CHANGED = 6;
// Larger than the 16 bytes of a free title because escaping can lengthen the text.
constexpr int FT_TEXT_SIZE = 128;
constexpr int PAGE_STEP = TITLE_ROWS_SHOWN;
constexpr int DELETE_MODE = 1;
// Sent with ST in place of a title index to take the current title off.
constexpr int NO_TITLE = -1;
constexpr int ROW_GRAPHIC = 243101, ROW_GRAPHIC_OVER = 243102;
constexpr int DELETE_GRAPHIC = 243063, DELETE_GRAPHIC_ON = 243064, DELETE_GRAPHIC_OVER = 243065;

// Initial text of the free line, the title in use and the six rows; updateTitleWindow puts the
// real texts over it.
const char kTitle[] = "\xC5\xB8\xC0\xCC\xC6\xB2";   // 타이틀
// The three hints are GBK, unlike kTitle, so they have to go through the Gbk variants of the hint
// and button calls.
const char kHintFreeLine[] =
    "\xB5\xA5\xBB\xF7\xC9\xE8\xD6\xC3\xCD\xE6\xBC\xD2\xD7\xD4\xB6\xA8\xD2\xE5\xB3\xC6\xBA\xC5\xA1\xA3";   // 单击设置玩家自定义称号。
const char kHintUse[] =
    "\xCA\xB9\xD3\xC3\xD5\xE2\xB8\xF6\xCF\xB5\xCD\xB3\xB3\xC6\xBA\xC5\xA1\xA3";   // 使用这个系统称号。
const char kHintNoTitle[] = "\xC8\xA1\xCF\xFB\xD1\xA1\xB6\xA8\xB5\xC4\xB3\xC6\xBA\xC5\xA1\xA3";   // 取消选定的称号。

constexpr BUTTON_LOOK kUp = kScrollUpLook;
constexpr BUTTON_LOOK kDown = kScrollDownLook;
constexpr BUTTON_LOOK kPageDown = kPageDownLook;
constexpr BUTTON_LOOK kPageUp = kPageUpLook;
constexpr BUTTON_LOOK kSetFree{244418, 244420, 244419};
constexpr BUTTON_LOOK kNoTitle{243060, 243062, 243061};

constexpr CTL_IMAGE_DATA image(int graphicNo, int attrWord = -1) { return charImage(graphicNo, attrWord); }

// Indexed by control, like kControls. A control built with img() there takes the address of its
// entry here, so it needs a picture in this table; the entries of other controls stay zero and are
// not pointed at.
const std::array<CTL_IMAGE_DATA, TTW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, TTW_COUNT> t{};
    t[TTW_THUMB] = image(SCROLL_THUMB_GRAPHIC);
    t[TTW_UP] = image(kUp.normal);
    t[TTW_DOWN] = image(kDown.normal);
    t[TTW_SET_FREE] = image(kSetFree.normal);
    t[TTW_NO_TITLE] = image(kNoTitle.normal);
    t[TTW_DELETE_MODE] = image(DELETE_GRAPHIC);
    t[TTW_PAGE_DOWN] = image(kPageDown.normal);
    t[TTW_PAGE_UP] = image(kPageUp.normal);
    for (int k = 0; k < TITLE_ROWS_SHOWN; k++)
        t[(size_t)(TTW_ROW + k)] = image(ROW_GRAPHIC);
    t[TTW_PANEL] = image(244403);
    return t;
}();

// The same arrangement for text controls: text() in kControls points at the entry with the
// control's own index.
constexpr std::array<CTL_TEXT_DESC, TTW_COUNT> kTexts = [] {
    std::array<CTL_TEXT_DESC, TTW_COUNT> t{};
    t[TTW_FREE_TEXT] = {0, TEXT_FONT, kTitle};
    t[TTW_IN_USE] = {0, TEXT_FONT, kTitle};
    for (int k = 0; k < TITLE_ROWS_SHOWN; k++)
        t[(size_t)(TTW_ROW_TEXT + k)] = {0, TEXT_FONT, kTitle};
    return t;
}();

const std::array<CONTROL_DESC, TTW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, TTW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) {
        t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kTexts[(size_t)i], nullptr};
    };
    // The edit line lies exactly on TTW_FREE_TEXT. showFreeTitle hides the text while typing goes
    // on, so the two are not drawn over each other.
    t[TTW_FREE_EDIT] = {CTL_EDIT, FREE_TITLE_X, FREE_TITLE_Y, 144, 12, CTL_ACTIVE, nullptr, onFreeTitleLine};
    img(TTW_THUMB, 239, 104, 0, 14, nullptr);
    t[TTW_TRACK] = {CTL_TRACKER, 239, 104, 11, 72, CTL_ACTIVE, nullptr, onTitleTrack};
    img(TTW_UP, 239, 93, 11, 11, onTitleScrollUp);
    img(TTW_DOWN, 239, 175, 11, 11, onTitleScrollDown);
    t[TTW_WHEEL] = {CTL_AREA, 0, 0, 315, 261, CTL_ACTIVE, nullptr, onTitleWheel};
    text(TTW_FREE_TEXT, FREE_TITLE_X, FREE_TITLE_Y);
    text(TTW_IN_USE, 105, 64);
    // Each row is a text over a picture two pixels higher, both in steps of 16: row 5 has its text
    // at y 174 and its picture at y 172. The picture is 216 wide from x 23 and so ends at 239,
    // where the scroll track begins.
    for (int k = 0; k < TITLE_ROWS_SHOWN; k++)
        text(TTW_ROW_TEXT + k, 25, 94 + 16 * k);
    t[TTW_STATUS_TAB] = charTabButton(CTAB_STATUS);
    t[TTW_DETAILS_TAB] = charTabButton(CTAB_DETAILS);
    t[TTW_OWN_TAB] = charOwnTab(CTAB_TITLES);
    t[TTW_PROFILE_TAB] = charTabButton(CTAB_PROFILE);
    img(TTW_SET_FREE, 260, 27, 49, 17, onSetFreeTitle);
    img(TTW_NO_TITLE, 260, 61, 49, 17, onNoTitle);
    img(TTW_DELETE_MODE, 260, 175, 49, 17, onTitleDeleteMode);
    img(TTW_PAGE_DOWN, 220, 203, 18, 18, onTitlePageDown);
    img(TTW_PAGE_UP, 199, 203, 18, 18, onTitlePageUp);
    for (int k = 0; k < TITLE_ROWS_SHOWN; k++)
        img(TTW_ROW + k, 23, 92 + 16 * k, 216, 16, onTitleRow);
    img(TTW_PANEL, 15, 28, 0, 0, nullptr);
    t[TTW_CLEAR_MODE] = {CTL_TRACKER, 0, 0, 374, 281, CTL_ACTIVE, nullptr, onTitleWindowPress};
    // The name, level, close, frame, back and side controls have no entry above; their indexes are
    // handed to putCharFrame together with the table.
    putCharFrame(t.data(), {TTW_NAME, TTW_LEVEL, TTW_CLOSE, TTW_FRAME, TTW_BACK, TTW_SIDE, false});
    return t;
}();

// Compares the typed text with the nickname in playerStatus. The result decides both the colour of
// the free line and whether the set button is offered.
bool showsNickname() { return std::strcmp(titleWindow.freeTitleText, playerStatus.nickname) == 0; }

// Clamps to 0..TITLE_SCROLL_MAX before storing, then moves the thumb to match. Without a track
// control the position is still kept.
void setScroll(int pos)
{
    if (pos < 0)
        pos = 0;
    if (pos > TITLE_SCROLL_MAX)
        pos = TITLE_SCROLL_MAX;
    titleWindow.titleScroll = pos;
    if (CONTROL* t = curControlAt(TTW_TRACK))
        setScrollPos(t, TITLE_SCROLL_MAX, pos);
}

// The up and down arrows: one row per pulse, refused at the ends.
int stepButton(int index, int flags, const BUTTON_LOOK& look, int step)
{
    showCurButton(index, flags, look.normal, look.over, look.held, nullptr);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_PULSE) {
        // The new position is tested before setScroll, which would clamp it silently: at the top,
        // 0 - 1 gives -1 and plays the refusal instead of a move.
        int next = titleWindow.titleScroll + step;
        if (next < 0 || next > TITLE_SCROLL_MAX) {
            playSe(WSND_REFUSE, WSND_X);
        } else {
            setScroll(next);
            playSe(WSND_MOVE, WSND_X);
        }
    }
    return 1;
}

// The page buttons: six rows, stopping at the ends.
int pageButton(int index, int flags, const BUTTON_LOOK& look, int step)
{
    showCurButton(index, flags, look.normal, look.over, look.held, nullptr);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        // Relies on the clamp in setScroll for a short last page: a page up from row 4 asks for -2
        // and lands on 0.
        setScroll(titleWindow.titleScroll + step);
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

// While the edit line has the focus, its field is copied back into freeTitleText on each pass, so
// the set button and FT work with what has been typed so far. Otherwise the plain text is shown,
// in one colour when it equals the nickname and another when it differs.
void showFreeTitle()
{
    TITLE_WINDOW& t = titleWindow;
    bool typing = followEditField(&t.freeTitleEdit);
    setCurActive(TTW_FREE_TEXT, !typing);
    if (typing) {
        copyTextCut(t.freeTitleText, t.freeTitleField.text, sizeof t.freeTitleText);
        return;
    }
    setCurText(TTW_FREE_TEXT, t.freeTitleText);
    if (CTL_TEXT_DATA* d = curTextData(TTW_FREE_TEXT))
        d->color = showsNickname() ? TEXT_SAME : TEXT_CHANGED;
}

}   // namespace

// Delete mode has to be cleared here because opening the window resets only the text and the
// scroll position.
void resetTitleWindowState()
{
    titleWindow.titleScroll = 0;
    titleWindow.titleDeleteMode = 0;
}

int updateTitleWindow(int input)
{
    TITLE_WINDOW& t = titleWindow;
    // The set-up pass: an unsent free title is dropped for the nickname, and the list and its
    // thumb go back to the top.
    if (input == -1) {
        copyTextCut(t.freeTitleText, playerStatus.nickname, sizeof t.freeTitleText);
        setCurText(TTW_FREE_TEXT, t.freeTitleText);
        setScroll(0);
    }
    showCharNameLevel(TTW_NAME, TTW_LEVEL);
    setCurText(TTW_IN_USE, specialTitleName());
    showFreeTitle();
    // Setting is offered only when it would change something, so the button goes away once the
    // nickname matches the typed text.
    setCurActive(TTW_SET_FREE, !showsNickname());
    // The track and the wheel are given titleScroll by pointer and do not pass through setScroll,
    // so the value is checked again. With first at most TITLE_SCROLL_MAX, first + 5 is the last
    // entry of titleSorted.
    int first = t.titleScroll < 0 || t.titleScroll > TITLE_SCROLL_MAX ? 0 : t.titleScroll;
    for (int k = 0; k < TITLE_ROWS_SHOWN; k++) {
        const TITLE_DATA& d = titleSorted[first + k];
        // A negative id marks an entry without a title; its row is blanked so that no earlier text
        // remains.
        setCurText(TTW_ROW_TEXT + k, d.id >= 0 ? d.name : "");
    }
    return 1;
}

int onFreeTitleLine(int index, int flags)
{
    if (!(flags & MF_OVER))
        return 0;
    setHintTextGbk(kHintFreeLine);
    // The text now shown goes along with the edit record.
    if (flags & MF_LEFT_DOWN)
        takeEditFocus(index, &titleWindow.freeTitleEdit, titleWindow.freeTitleText);
    return 1;
}

int onTitleTrack(int index, int flags)
{
    return trackScrollTo(index, flags, TITLE_SCROLL_MAX, &titleWindow.titleScroll);
}

int onTitleScrollUp(int index, int flags) { return stepButton(index, flags, kUp, -1); }

int onTitleScrollDown(int index, int flags) { return stepButton(index, flags, kDown, 1); }

// Returns 0 whether or not the list moved, unlike the buttons, which return 1 while the pointer is
// on them.
int onTitleWheel(int, int flags)
{
    wheelScroll(TTW_TRACK, flags, TITLE_SCROLL_MAX, &titleWindow.titleScroll);
    return 0;
}

int onSetFreeTitle(int index, int flags)
{
    showCurButtonGbk(index, flags, kSetFree.normal, kSetFree.over, kSetFree.held, kHintUse);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        char text[FREE_TITLE_BYTES + 1];
        // Cut to 16 bytes first and escaped afterwards, so the limit counts the title's own bytes
        // and not the escapes. An empty line is sent like any other.
        copyTextCut(text, titleWindow.freeTitleText, sizeof text);
        char escaped[FT_TEXT_SIZE];
        makeEscapeString(text, escaped, sizeof escaped);
        sendFT(netSocket, escaped);
        playSe(WSND_MOVE, WSND_X);
        // Hands the keyboard to the chat line once the title is sent.
        if (uiHooks.setChatInputFocus)
            uiHooks.setChatInputFocus();
    }
    return 1;
}

int onNoTitle(int index, int flags)
{
    showCurButtonGbk(index, flags, kNoTitle.normal, kNoTitle.over, kNoTitle.held, kHintNoTitle);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        sendST(netSocket, NO_TITLE);
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

int onTitleDeleteMode(int index, int flags)
{
    bool over = (flags & MF_OVER) != 0;
    // The picture is chosen before the press below flips the mode, so the button shows the new
    // mode from the next call on.
    if (titleWindow.titleDeleteMode == DELETE_MODE) {
        setCurGraphic(index, DELETE_GRAPHIC_ON);
        if (over)
            setHintText("");
    } else {
        setCurGraphic(index, over ? DELETE_GRAPHIC_OVER : DELETE_GRAPHIC);
    }
    if (!over)
        return 0;
    if (flags & MF_LEFT_DOWN) {
        titleWindow.titleDeleteMode = titleWindow.titleDeleteMode == DELETE_MODE ? 0 : DELETE_MODE;
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

int onTitlePageDown(int index, int flags) { return pageButton(index, flags, kPageDown, PAGE_STEP); }

int onTitlePageUp(int index, int flags) { return pageButton(index, flags, kPageUp, -PAGE_STEP); }

int onTitleRow(int index, int flags)
{
    // The control index gives the row: TTW_ROW + 2 is the third row shown.
    int k = index - TTW_ROW;
    if (k < 0 || k >= TITLE_ROWS_SHOWN)
        return 0;
    setCurGraphic(index, (flags & MF_OVER) ? ROW_GRAPHIC_OVER : ROW_GRAPHIC);
    if (!(flags & MF_OVER))
        return 0;
    setHintTextGbk(kHintUse);
    int first = titleWindow.titleScroll;
    // The hint and the highlight need only the pointer; from here on a press and a valid scroll
    // position are required, because first + k indexes titleSorted.
    if (!(flags & MF_LEFT_DOWN) || first < 0 || first > TITLE_SCROLL_MAX)
        return 1;
    // The server is sent the index that getTitleIndex finds for the id, not the row's place in the
    // sorted list. A negative answer sends nothing and plays no sound.
    int n = getTitleIndex(titleSorted[first + k].id);
    if (n >= 0) {
        // Delete mode stays on after a deletion, so several titles can be deleted in a row.
        if (titleWindow.titleDeleteMode == DELETE_MODE)
            sendDT(netSocket, n);
        else
            sendST(netSocket, n);
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

// A press that reaches this window-wide control ends delete mode.
int onTitleWindowPress(int, int flags)
{
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    titleWindow.titleDeleteMode = 0;
    return 1;
}

void installTitleWindow()
{
    // Cleared before the edit record is filled; the other way round, the pointer to the field
    // would be lost.
    titleWindow = {};
    EDIT_LINE_DESC& e = titleWindow.freeTitleEdit;
    e.field = &titleWindow.freeTitleField;
    e.x = FREE_TITLE_X;
    e.y = FREE_TITLE_Y;
    e.layer = EDIT_LAYER;
    e.font = TEXT_FONT;
    e.color = EDIT_COLOR;
    e.lineCount = 1;
    e.bytesPerLine = FREE_TITLE_BYTES;
    installWindowDesc(WINDOW_TITLES, kControls.data(), TTW_COUNT, updateTitleWindow, nullptr, nullptr);
}
