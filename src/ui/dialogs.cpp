/*
 * Implements four dialogs: two scrolling pick lists, a character table with health and level
 * columns, and a confirm box with selectable buttons. installDialogWindows clears their state and
 * registers their control tables and hooks. For the lists and the table, an open function stores
 * the caller's data and opens the window; the update hook, called with -1, then fills the
 * controls. From there the control handlers turn presses into callback codes and mark the window
 * for closing. The two lists share their scroller through a small view of pointers into each
 * window's state.
 */
#include "ui/dialogs.h"

#include <cstdio>
#include <cstring>

#include "core/gamedata.h"
#include "core/keystate.h"
#include "core/log.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

LIST_SELECT_WINDOW listSelectWindow;
LIST_SELECT2_WINDOW listSelect2Window;
CHAR_SELECT_WINDOW charSelectWindow;
CONFIRM_WINDOW confirmWindow;

namespace {

const char kTitle[] =
    "\xB4\xEB\xBB\xF3\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4. ";   // 대상을 선택해 주세요.
const char kHintStop[] = "\xC1\xDF\xC1\xF6\xC7\xD5\xB4\xCF\xB4\xD9. ";                // 중지합니다.
const char kHintPick[] =
    "\xC0\xCC \xC4\xB3\xB8\xAF\xC5\xCD\xB8\xA6 \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 캐릭터를 선택합니다.
const char kHintBack[] = "\xB5\xDA\xB7\xCE \xB5\xB9\xBE\xC6\xB0\xA9\xB4\xCF\xB4\xD9. ";   // 뒤로 돌아갑니다.
const char kHintClose[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";     // 关闭这个窗口。 (GBK)

// Marks the window whose handler or hook is running; a sound of 0 closes it silently.
void requestClose(int sound)
{
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    if (sound)
        playSe(sound, WSND_X);
}

// Windows 45 and 46 answer one press per opening: the callback is asked
// while armed, a non-zero answer closes; false when nothing was asked.
bool answerOnce(uint8_t& armed, int (*callback)(int, const char*), int code, const char* text, int sound)
{
    if (!armed || !callback)
        return false;
    if (callback(code, text))
        requestClose(sound);
    // Disarmed even when the callback answered zero: the window then stays open but ignores
    // further presses until an update with -1 arms it again.
    armed = 0;
    return true;
}

void drawHover(int index)
{
    const CONTROL* c = curControlAt(index);
    if (!c)
        return;
    int x = pCurWindow->x + c->x, y = pCurWindow->y + c->y;
    // The box reaches one pixel beyond the control: a row at 40, 55 of 200 by 13 gets a box from
    // 39, 54 to 241, 69, relative to the window.
    addDispBox(x - 1, y - 1, x + c->w + 1, y + c->h + 1, 224, hoverBlinkColor, 0);
}

// The list windows 44 and 45 share one layout and one scroller.
struct LIST_VIEW {
    // The pointers lead to the window's own fields, so the shared scroller changes that window's
    // top row directly.
    int* count;
    int* top;
    void (*fill)(int top);
};

// Rows past the last entry are blanked, so no text of an earlier scroll position or opening stays
// behind.
void fillListSelect(int top)
{
    const LIST_SELECT_WINDOW& l = listSelectWindow;
    for (int k = 0; k < LIST_ROWS; k++) {
        int e = top + k;
        setCurText(LS_ROW_TEXT + k, e >= 0 && e < l.listSelCount ? l.listSelEntries[e].data() : "");
    }
}

void fillList2(int top)
{
    const LIST_SELECT2_WINDOW& l = listSelect2Window;
    for (int k = 0; k < LIST_ROWS; k++) {
        int e = top + k;
        if (e < 0 || e >= l.list2Count) {
            // Continues with the same k, so this blanks the current row and all below it, and then
            // leaves.
            for (; k < LIST_ROWS; k++)
                setCurText(LS_ROW_TEXT + k, "");
            return;
        }
        if (l.list2Texts) {
            setCurText(LS_ROW_TEXT + k, l.list2Texts[e]);
            // The colour has to follow the entry on each fill, since the same row control shows
            // another entry after scrolling. Without a colour array the rows use colour 0.
            if (CTL_TEXT_DATA* d = curTextData(LS_ROW_TEXT + k))
                d->color = l.list2Colors ? l.list2Colors[e] : 0;
        }
    }
}

// The views are constants with static addresses so that they can serve as template arguments,
// giving each window its own set of handlers.
constexpr LIST_VIEW kList44{&listSelectWindow.listSelCount, &listSelectWindow.listSelTop, fillListSelect};
constexpr LIST_VIEW kList45{&listSelect2Window.list2Count, &listSelect2Window.list2Top, fillList2};

// The highest top row that still fills the page. It is negative when the list is shorter than a
// page, so users of it must also limit the result to 0.
int scrollMax(const LIST_VIEW& v) { return *v.count - LIST_ROWS; }

// For moves made by the buttons: the rows are rewritten and the thumb is put where the new top
// belongs. The wheel and a dragged thumb go the other way, from the thumb to the rows in drawList.
void refill(const LIST_VIEW& v)
{
    v.fill(*v.top);
    if (CONTROL* t = curControlAt(LS_TRACK))
        setScrollPos(t, scrollMax(v), *v.top);
}

// One row (on each auto-repeat pulse) or one page (on a press) up or down.
template <const LIST_VIEW& V, int Delta> int handleScrollStep(int index, int flags)
{
    // The size of Delta alone tells a page button from a row button, which selects both the
    // graphics and whether holding the button repeats.
    constexpr bool page = Delta == LIST_ROWS || Delta == -LIST_ROWS;
    constexpr int base = page ? (Delta < 0 ? 243030 : 243033) : (Delta < 0 ? 243090 : 243093);
    showCurButton(index, flags, base, base + 2, base + 1, nullptr);
    if (!(flags & (page ? MF_LEFT_DOWN : MF_LEFT_PULSE)))
        return 0;
    int max = scrollMax(V);
    bool moves = Delta < 0 ? *V.top > 0 : *V.top < max;
    playSe(moves ? WSND_MOVE : WSND_REFUSE, WSND_X);
    int t = *V.top + Delta;
    // The upper limit comes first and zero last. For a list two short of a page, max is -2: a step
    // down from 0 gives 1, then -2, and finally 0.
    if (t > max)
        t = max;
    *V.top = t < 0 ? 0 : t;
    refill(V);
    return 1;
}

template <const LIST_VIEW& V> int handleWheel(int, int flags)
{
    CONTROL* t = curControlAt(LS_TRACK);
    // The wheel area spans the whole window, so the wheel works over any part of it. No fill is
    // needed here, because scrollByWheel sets the moved flag and drawList refills the rows.
    if (t && (flags & (MF_OVER | MF_DRAG_OVER)))
        *V.top = scrollByWheel(t, *V.top, scrollMax(V), mouse.wheel);
    return 0;
}

// The draw hook of 44 and 45: the scroll bar follows the count, a moved
// thumb moves the rows.
template <const LIST_VIEW& V> int drawList(int lastScrollControl)
{
    bool scrolls = *V.count > LIST_ROWS;
    // Window 44 passes the thumb as the last control, so only the thumb is switched here and its
    // other scroll controls keep what the opening set. Window 45 switches the whole bar.
    for (int i = LS_THUMB; i <= lastScrollControl; i++)
        setCurActive(i, scrolls);
    CONTROL* t = curControlAt(LS_TRACK);
    // The flag is set by a dragged thumb and by the wheel. The top row is worked out from the
    // thumb's pixels, which is how wheel movements below one step finally add up to a row.
    if (t && t->data && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_MOVED)) {
        int top = getScrollPos(t, scrollMax(V));
        int max = scrollMax(V);
        *V.top = top > max ? (max > 0 ? max : 0) : (top < 0 ? 0 : top);
        V.fill(*V.top);
    }
    return drawFramedWindow(0);
}

int handleListRow(int index, int flags)
{
    const LIST_SELECT_WINDOW& l = listSelectWindow;
    int k = index - LS_ROW_AREA;
    // The control's distance from the first row area gives the visible row, and adding the top row
    // gives the entry: row 2 with top 5 is entry 7. Blank rows below the last entry react to
    // nothing.
    int e = l.listSelTop + k;
    if (k < 0 || k >= l.listSelCount || e < 0 || e >= l.listSelCount)
        return 0;
    if (flags & MF_OVER)
        drawHover(index);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // The callback runs first and has no say in the closing: this window closes on any pick,
    // unlike window 45, where the answer decides.
    if (l.listSelCallback)
        l.listSelCallback(e, l.listSelEntries[e].data());
    requestClose(WSND_CLOSE);
    return 1;
}

int handleListCancel(int index, int flags)
{
    showCurButton(index, flags, 243042, 243044, 243043, kHintStop);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // Cancelling closes without calling the callback, so the opener of this list hears only of
    // picks.
    requestClose(WSND_CLOSE);
    return 1;
}

int handleList2Row(int index, int flags)
{
    LIST_SELECT2_WINDOW& l = listSelect2Window;
    int k = index - LS_ROW_AREA;
    int e = l.list2Top + k;
    if (k < 0 || k >= l.list2Count || e < 0 || e >= l.list2Count)
        return 0;
    if (flags & MF_OVER) {
        drawHover(index);
        setHintText(kHintPick);
    }
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // The press counts as handled even when the window is no longer armed or the callback keeps it
    // open.
    answerOnce(l.list2Armed, l.list2Callback, e, l.list2Texts ? l.list2Texts[e] : nullptr, WSND_CLOSE);
    return 1;
}

int handleList2Cancel(int index, int flags)
{
    LIST_SELECT2_WINDOW& l = listSelect2Window;
    showCurButtonGbk(index, flags, 243042, 243044, 243043, kHintClose);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // Cancel goes through the same single answer as a pick, so the callback can refuse to close.
    answerOnce(l.list2Armed, l.list2Callback, DLG_CANCEL, nullptr, WSND_CLOSE);
    return 1;
}

constexpr CTL_IMAGE_DATA kImgThumb{SCROLL_THUMB_GRAPHIC, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgRowUp{243090, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgRowDown{243093, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgPageUp{243030, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgPageDown{243033, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgCancel{243042, 0, 0, 0, 0, -1};
constexpr CTL_TEXT_DESC kTextTitle{4, 1, kTitle};
constexpr CTL_TEXT_DESC kTextRow{0, 1, ""};

// Builds the table for both lists, which differ only in their view and in the row and cancel
// handlers. The thumb must stay directly before its tracker, because trackScrollThumb and the
// wheel code take the control before the track as the thumb.
template <const LIST_VIEW& V>
constexpr std::array<CONTROL_DESC, LS_COUNT> makeListControls(ControlHandler row, ControlHandler cancel)
{
    std::array<CONTROL_DESC, LS_COUNT> t{{
        {CTL_IMAGE, 270, 60, 11, 14, 1, &kImgThumb, nullptr},
        {CTL_TRACKER, 270, 60, 11, 85, 1, nullptr, trackScrollThumb},
        {CTL_IMAGE, 270, 50, 11, 11, 1, &kImgRowUp, handleScrollStep<V, -1>},
        {CTL_IMAGE, 270, 144, 11, 11, 1, &kImgRowDown, handleScrollStep<V, 1>},
        {CTL_IMAGE, 282, 47, 18, 18, 1, &kImgPageUp, handleScrollStep<V, -LIST_ROWS>},
        {CTL_IMAGE, 282, 140, 18, 18, 1, &kImgPageDown, handleScrollStep<V, LIST_ROWS>},
        {CTL_AREA, 0, 0, 320, 192, 1, nullptr, handleWheel<V>},
        {CTL_IMAGE, 135, 159, 49, 17, 1, &kImgCancel, cancel},
        {CTL_TEXT, 70, 25, 0, 0, 1, &kTextTitle, nullptr},
    }};
    for (int k = 0; k < LIST_ROWS; k++) {
        // Each row is a text and an area at the same place, 20 pixels apart from row to row: row 2
        // stands at y = 95. The text only shows the entry; the area takes the mouse.
        t[LS_ROW_TEXT + k] = {CTL_TEXT, 40, 55 + 20 * k, 0, 0, 1, &kTextRow, nullptr};
        t[LS_ROW_AREA + k] = {CTL_AREA, 40, 55 + 20 * k, 200, 13, 1, nullptr, row};
    }
    return t;
}

const std::array<CONTROL_DESC, LS_COUNT> kList44Controls = makeListControls<kList44>(handleListRow, handleListCancel);
const std::array<CONTROL_DESC, LS_COUNT> kList45Controls = makeListControls<kList45>(handleList2Row, handleList2Cancel);

// Window 46.
constexpr int HEALTH_ICON = 243220;
// The grades select consecutive graphics, from 243220 to 243224.
constexpr int HEALTH_GRADES = 5;

void fillCharSelect()
{
    const CHAR_SELECT_WINDOW& c = charSelectWindow;
    for (int k = 0; k < CHAR_SEL_ROWS; k++) {
        // Each row is emptied before it is looked at, so rows beyond the count or without a name
        // show neither icon nor text.
        setCurActive(CSEL_ICON + k, false);
        setCurText(CSEL_NAME + k, "");
        setCurText(CSEL_LEVEL + k, "");
        setCurText(CSEL_VALUES + k, "");
        if (k >= c.charSelCount || !c.charSelRows || !c.charSelRows[k].name)
            continue;
        const CHAR_SEL_ROW& r = c.charSelRows[k];
        char buf[CTL_TEXT_SIZE];
        // The texts of a row start at the same x and are moved into columns by blanks. The level
        // is right-aligned in the first 10 characters, the name starts after 11 and the values
        // after 28, so a name longer than 17 characters runs into the values' column.
        std::snprintf(buf, sizeof buf, "           %s", r.name);
        setCurText(CSEL_NAME + k, buf);
        if (CTL_TEXT_DATA* d = curTextData(CSEL_NAME + k))
            d->color = r.nameColor;
        int grade = getHealthGrade(r.health);
        // A grade without an icon of its own falls back to the first icon.
        if (grade < 0 || grade >= HEALTH_GRADES)
            grade = 0;
        setCurActive(CSEL_ICON + k, true);
        setCurGraphic(CSEL_ICON + k, HEALTH_ICON + grade);
        std::snprintf(buf, sizeof buf, "%10d", r.level);
        setCurText(CSEL_LEVEL + k, buf);
        std::snprintf(buf, sizeof buf, "                            %6d/%6d %6d/%6d", r.lp, r.maxLp, r.fp, r.maxFp);
        setCurText(CSEL_VALUES + k, buf);
    }
}

// A button of 46 answers the callback with its code; its help text is in
// GBK (the first) or cp949 (the second).
int charSelButton(int index, int flags, int code, int base)
{
    if (code == DLG_CANCEL)
        showCurButtonGbk(index, flags, base, base + 2, base + 1, kHintClose);
    else
        showCurButton(index, flags, base, base + 2, base + 1, kHintBack);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    answerOnce(charSelectWindow.charSelArmed, charSelectWindow.charSelCallback, code, nullptr, WSND_CLOSE);
    return 1;
}

int handleCharSelFirst(int index, int flags) { return charSelButton(index, flags, DLG_CANCEL, 245320); }

int handleCharSelSecond(int index, int flags) { return charSelButton(index, flags, DLG_BACK, 245332); }

int handleCharSelRow(int index, int flags)
{
    CHAR_SELECT_WINDOW& c = charSelectWindow;
    int k = index - CSEL_AREA;
    if (k < 0 || k >= c.charSelCount || k >= CHAR_SEL_ROWS)
        return 0;
    if (flags & MF_OVER) {
        drawHover(index);
        setHintText(kHintPick);
    }
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // A sound of 0 keeps the closing silent, and the pick sound is played here instead. It plays
    // whenever the callback was asked, even if it answered zero and the window stays.
    if (c.charSelRows && answerOnce(c.charSelArmed, c.charSelCallback, k, c.charSelRows[k].name, 0))
        playSe(WSND_PICK, WSND_X);
    return 1;
}

constexpr CTL_IMAGE_DATA kImgFirst{245320, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgSecond{245332, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgHealth{HEALTH_ICON, 0, 0, 0, 0, -1};
constexpr CTL_TEXT_DESC kTextHeads{0, 1, "Health  LV NAME             LP            FP"};
constexpr CTL_TEXT_DESC kTextName{0, 1, ""};

// Filled by index rather than in order, so each entry stays with its CSEL constant. The row area
// is 441 wide and covers the icon and the text columns, so a press anywhere along the row picks
// it.
const std::array<CONTROL_DESC, CSEL_COUNT> kCharSelControls = [] {
    std::array<CONTROL_DESC, CSEL_COUNT> t{};
    t[CSEL_FIRST] = {CTL_IMAGE, 151, 200, 66, 17, 1, &kImgFirst, handleCharSelFirst};
    t[CSEL_SECOND] = {CTL_IMAGE, 303, 200, 66, 17, 1, &kImgSecond, handleCharSelSecond};
    t[CSEL_TITLE] = {CTL_TEXT, 180, 25, 0, 0, 1, &kTextTitle, nullptr};
    t[CSEL_HEADS] = {CTL_TEXT, 40, 45, 0, 0, 1, &kTextHeads, nullptr};
    for (int k = 0; k < CHAR_SEL_ROWS; k++) {
        int y = 70 + 20 * k;
        t[CSEL_ICON + k] = {CTL_IMAGE, 57, y + 2, 0, 0, 1, &kImgHealth, nullptr};
        t[CSEL_NAME + k] = {CTL_TEXT, 40, y, 0, 0, 1, &kTextName, nullptr};
        t[CSEL_AREA + k] = {CTL_AREA, 40, y, 441, 13, 1, nullptr, handleCharSelRow};
        t[CSEL_LEVEL + k] = {CTL_TEXT, 40, y, 0, 0, 1, &kTextRow, nullptr};
        t[CSEL_VALUES + k] = {CTL_TEXT, 40, y, 0, 0, 1, &kTextRow, nullptr};
    }
    return t;
}();

// Window 47.
constexpr int CFM_TEXT_CONTROLS = 11;
constexpr int CONFIRM_WORK_SIZE = 2048;
constexpr int FRAME_TILE_W = 74;
constexpr int FRAME_TILE_H = 54;

struct CONFIRM_BUTTON {
    int x, y;
    int normal, over;
    bool needsCtrl;
    int sound;
};
// Buttons 2 and 4 share one place, and so do 3 and 5, so a mask should show only one of each pair.
// The first button is the only one that needs the control key.
constexpr std::array<CONFIRM_BUTTON, CONFIRM_BUTTONS> kConfirmButtons{{
    {45, 130, 245323, 245325, true, WSND_MOVE},
    {111, 130, 245326, 245328, false, WSND_REFUSE},
    {15, 130, 243048, 243050, false, WSND_MOVE},
    {81, 130, 245320, 245322, false, WSND_REFUSE},
    {15, 130, 245332, 245334, false, WSND_MOVE},
    {81, 130, 245329, 245331, false, WSND_MOVE},
}};

int handleConfirmButton(int index, int flags)
{
    int k = index - CFM_BUTTON;
    if (k < 0 || k >= CONFIRM_BUTTONS)
        return 0;
    const CONFIRM_BUTTON& b = kConfirmButtons[k];
    // Set on each call, so the graphic returns to normal once the mouse has left.
    setCurGraphic(index, (flags & MF_OVER) ? b.over : b.normal);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // Without the control key the press is ignored and the box stays open.
    if (b.needsCtrl && !(keyState[plat::VKEY_CONTROL] & KEY_HOLD))
        return 0;
    // The box is marked for closing before the callback runs, so it closes whatever the callback
    // does. A button without a callback just closes it.
    closeConfirmBox();
    if (confirmWindow.confirmButtonCallback[k])
        confirmWindow.confirmButtonCallback[k](index, flags);
    playSe(b.sound, WSND_X);
    return 1;
}

constexpr std::array<CTL_IMAGE_DATA, CONFIRM_BUTTONS> kImgConfirmButtons = [] {
    std::array<CTL_IMAGE_DATA, CONFIRM_BUTTONS> t{};
    for (int k = 0; k < CONFIRM_BUTTONS; k++)
        t[k] = {kConfirmButtons[k].normal, 0, 0, 0, 0, -1};
    return t;
}();
// Eight pieces for the border; number 245304 is left out, as it is the centre and has a
// description of its own below.
constexpr std::array<CTL_IMAGE_DATA, 8> kImgFramePieces{{
    {245300, 0, 0, FRAME_TILE_W, FRAME_TILE_H, -1},
    {245301, 0, 0, FRAME_TILE_W, FRAME_TILE_H, -1},
    {245302, 0, 0, FRAME_TILE_W, FRAME_TILE_H, -1},
    {245303, 0, 0, FRAME_TILE_W, FRAME_TILE_H, -1},
    {245305, 0, 0, FRAME_TILE_W, FRAME_TILE_H, -1},
    {245306, 0, 0, FRAME_TILE_W, FRAME_TILE_H, -1},
    {245307, 0, 0, FRAME_TILE_W, FRAME_TILE_H, -1},
    {245308, 0, 0, FRAME_TILE_W, FRAME_TILE_H, -1},
}};
// Window positions of the border pieces, in the same order as the graphics above; the two arrays
// must be changed together.
constexpr std::array<std::array<int, 2>, 8> kFramePlaces{{
    {0, 0},
    {74, 0},
    {148, 0},
    {0, 54},
    {215, 54},
    {0, 108},
    {74, 156},
    {148, 108},
}};
constexpr CTL_IMAGE_DATA kImgCentre{245304, 0, 0, FRAME_TILE_W, FRAME_TILE_H, (int)0x80FFFFFF};

const std::array<CONTROL_DESC, CFM_COUNT> kConfirmControls = [] {
    std::array<CONTROL_DESC, CFM_COUNT> t{};
    // The table has 11 text controls, but only the first CONFIRM_LINES start active, the same
    // limit that updateDeleteConfirm keeps when it fills them.
    for (int k = 0; k < CFM_TEXT_CONTROLS; k++)
        t[CFM_LINE + k] = {CTL_TEXT, 30, 10 + 13 * k, 0, 0, k < CONFIRM_LINES ? 1 : 0, &kTextRow, nullptr};
    for (int k = 0; k < CONFIRM_BUTTONS; k++)
        t[CFM_BUTTON + k] = {CTL_IMAGE, kConfirmButtons[k].x,   kConfirmButtons[k].y, 66, 17,
                             1,         &kImgConfirmButtons[k], handleConfirmButton};
    for (int k = 0; k < 8; k++)
        t[CFM_FRAME + k] = {
            CTL_IMAGE, kFramePlaces[k][0], kFramePlaces[k][1], FRAME_TILE_W, FRAME_TILE_H, 1, &kImgFramePieces[k],
            nullptr};
    // Nine copies of the centre piece in a 3 by 3 grid: copy 5 is in column 2 of row 1, at 148,
    // 54.
    for (int k = 0; k < 9; k++)
        t[CFM_CENTRE + k] = {CTL_IMAGE, 74 * (k % 3), 54 * (k / 3), FRAME_TILE_W, FRAME_TILE_H,
                             1,         &kImgCentre,  nullptr};
    return t;
}();

}   // namespace

// Splits the text at '|' into at most LIST_SEL_MAX names, which are copied, so the caller may drop
// the text afterwards. A null text opens an empty list.
void openListSelect(const char* text, ListSelCallback callback)
{
    LIST_SELECT_WINDOW& l = listSelectWindow;
    l.listSelCount = 0;
    for (auto& e : l.listSelEntries)
        e[0] = 0;
    char field[256];
    for (int n = 1; text && l.listSelCount < LIST_SEL_MAX; n++) {
        if (getStringToken(text, '|', n, 255, field) == 1)
            break;
        // Done after the split, so a separator that comes out of an escape stays part of its name.
        makeStringFromEscaped(field);
        // Longer names are cut to the entry, never through a character.
        copyTextFit(l.listSelEntries[l.listSelCount].data(), LIST_SEL_ENTRY_SIZE, field);
        l.listSelCount++;
    }
    l.listSelCallback = callback;
    // Both walking hooks are optional. The one here notes the starting point, and updateListSelect
    // closes the list once the other reports that the player walked away.
    if (uiHooks.markWalkOrigin)
        uiHooks.markWalkOrigin();
    openWindowAnim(WINDOW_LIST_SELECT, 1, 0, nullptr);
}

int updateListSelect(int input)
{
    // An input of -1 marks the opening call, where the top row is reset and the rows are filled;
    // the walking test below runs on each call.
    if (input == -1) {
        listSelectWindow.listSelTop = 0;
        for (int i = LS_THUMB; i <= LS_PAGE_DOWN; i++)
            setCurActive(i, listSelectWindow.listSelCount > LIST_ROWS);
        fillListSelect(0);
    }
    if (uiHooks.walkedAway && uiHooks.walkedAway(1, 1))
        requestClose(WSND_CLOSE);
    return 1;
}

int drawListSelect(int) { return drawList<kList44>(LS_THUMB); }

void openListSelect2(const char* const* texts, const uint8_t* colors, int count, List2Callback callback)
{
    LIST_SELECT2_WINDOW& l = listSelect2Window;
    // Only the pointers are kept, and fillList2 reads through them on each scroll, so the arrays
    // and their strings must stay valid while the window is open.
    l.list2Texts = texts;
    l.list2Colors = colors;
    l.list2Count = count < 0 ? 0 : count;
    // Parked here until the opening update takes it over. If an earlier opening is closed before
    // that, closeList2 still reports to that opening's own callback.
    l.list2NextCallback = callback;
    openWindowAnim(WINDOW_LIST_SELECT_2, 1, 0, nullptr);
}

int updateList2(int input)
{
    LIST_SELECT2_WINDOW& l = listSelect2Window;
    if (input == -1) {
        l.list2Top = 0;
        fillList2(0);
        l.list2Armed = 1;
        l.list2Callback = l.list2NextCallback;
    }
    return 1;
}

int drawList2(int) { return drawList<kList45>(LS_PAGE_DOWN); }

// Reports every closing, also one that follows a pick. A callback that accepted row 3 is therefore
// called twice, with 3 and later with DLG_CLOSED.
int closeList2()
{
    if (listSelect2Window.list2Callback)
        listSelect2Window.list2Callback(DLG_CLOSED, nullptr);
    return 1;
}

void openCharacterSelect(const CHAR_SEL_ROW* rows, int count, CharSelCallback callback)
{
    CHAR_SELECT_WINDOW& c = charSelectWindow;
    // The rows are not copied: a press reads the name again, so they must outlive the window.
    // Their contents are put on screen only at the opening, so later changes to them do not show.
    c.charSelRows = rows;
    c.charSelCount = count < 0 ? 0 : count;
    c.charSelNextCallback = callback;
    openWindowAnim(WINDOW_CHAR_SELECT_LIST, 1, 0, nullptr);
}

int updateCharSelect(int input)
{
    if (input == -1) {
        fillCharSelect();
        charSelectWindow.charSelArmed = 1;
        charSelectWindow.charSelCallback = charSelectWindow.charSelNextCallback;
    }
    return 1;
}

int closeCharSelect()
{
    if (charSelectWindow.charSelCallback)
        charSelectWindow.charSelCallback(DLG_CLOSED, nullptr);
    return 1;
}

int drawFramedWindow(int)
{
    // The controls come first and the frame is added to the display list after them. The list
    // windows end their own draw hook here, once their rows are up to date.
    drawWindowControls();
    if (WINDOW* w = pCurWindow)
        drawWindowFrame(245300, w->x, w->y, w->w, w->h, 223, -1, (int)0x80FFFFFF, FRAME_TILE_W, FRAME_TILE_H);
    clearTextLayer(3);
    return 1;
}

int closeConfirmBox()
{
    // Looks the window up by its number instead of using the current one, so it also works outside
    // the box's own handlers. The answer is 0 when no box is open.
    WINDOW* w = findOpenWindow(WINDOW_CONFIRM);
    if (!w)
        return 0;
    w->flags |= WF_CLOSE;
    return 1;
}

void centreConfirmLine(char* out, int size, const char* line, int len, int width)
{
    if (size <= 0)
        return;
    // The number of leading blanks, counting 12 pixels for each byte and blank and 20 pixels of
    // margin. Width 4 with a 10-byte line gives (296 - 120 - 20) / 24 = 6 blanks; a line too long
    // for the width gives a negative number and starts at the left.
    int n = (width * FRAME_TILE_W - 12 * len - 20) / 24;
    if (n < 0)
        n = 0;
    if (n > size - 1)
        n = size - 1;
    std::memset(out, ' ', (size_t)n);
    // The blanks and the terminator are taken off the room first, and the line is cut to what
    // remains.
    int m = fitTextLength(line, len, size - 1 - n);
    std::memcpy(out + n, line, (size_t)m);
    out[n + m] = 0;
}

int updateDeleteConfirm(int input)
{
    if (input != -1)
        return 1;
    const CONFIRM_WINDOW& c = confirmWindow;
    // Bit k of the mask shows button k: a mask of 3 shows the first two buttons, 12 the next two.
    for (int k = 0; k < CONFIRM_BUTTONS; k++)
        setCurActive(CFM_BUTTON + k, (c.confirmButtonMask >> k) & 1);
    for (int k = 0; k < CFM_TEXT_CONTROLS; k++)
        setCurText(CFM_LINE + k, "");
    char work[CONFIRM_WORK_SIZE];
    // The length is limited, so a text without a terminator is still read only within its field.
    // The work buffer must be at least CONFIRM_TEXT_SIZE bytes.
    size_t len = strnlen(c.confirmText, CONFIRM_TEXT_SIZE - 1);
    std::memcpy(work, c.confirmText, len);
    work[len] = 0;
    int line = 0;
    for (char* p = work; *p && line < CONFIRM_LINES;) {
        char* end = std::strchr(p, '\n');
        int n = end ? (int)(end - p) : (int)std::strlen(p);
        if (n > 0) {
            if (CTL_TEXT_DATA* d = curTextData(CFM_LINE + line))
                centreConfirmLine(d->text, CTL_TEXT_SIZE, p, n, c.confirmWidth);
            line++;
        }
        if (!end)
            break;
        p = end + 1;
    }
    // Called after the buttons and lines are filled, so what it changes in them is not overwritten
    // by this update.
    if (confirmWindow.confirmOpenCallback)
        confirmWindow.confirmOpenCallback(-1);
    return 1;
}

void installDialogWindows()
{
    // All requests and callbacks are dropped here, so this has to run before the first dialog is
    // opened.
    listSelectWindow = {};
    listSelect2Window = {};
    charSelectWindow = {};
    confirmWindow = {};
    // Window 44 has no close hook, unlike 45 and 46, which use theirs to report DLG_CLOSED.
    installWindowDesc(WINDOW_LIST_SELECT, kList44Controls.data(), LS_COUNT, updateListSelect, drawListSelect, nullptr);
    installWindowDesc(WINDOW_LIST_SELECT_2, kList45Controls.data(), LS_COUNT, updateList2, drawList2, closeList2);
    installWindowDesc(WINDOW_CHAR_SELECT_LIST, kCharSelControls.data(), CSEL_COUNT, updateCharSelect, nullptr,
                      closeCharSelect);
    installWindowDesc(WINDOW_CONFIRM, kConfirmControls.data(), CFM_COUNT, updateDeleteConfirm, nullptr, nullptr);
}
