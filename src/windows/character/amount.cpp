/*
 * Asks for an amount on behalf of an owner window and passes the result to the owner's callback.
 * openCountPopup hands the request to a task that draws a growing box and then calls openWith,
 * while openAmountWindow calls openWith directly. The amount is the state of the keypad control,
 * the limits and the owner are in the window's saved work ints, and the callback and the opening
 * ticket are in amountWindow. The defaults that updateAmountWindow sets on input -1 have to come
 * before applyRequest, or they would wipe the request.
 */
#include "windows/character/amount.h"

#include <array>
#include <cstdio>

#include "core/action.h"
#include "graphics/displist.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

AMOUNT_WINDOW amountWindow;

namespace {

constexpr int SE_OPEN = 56;
constexpr int OPEN_TASK_PRIO = 3;
constexpr int OPEN_BOX_PRIO = 212;
constexpr int OPEN_STEPS = 10;
constexpr int PAD_PRIO = 223;
constexpr int PAD_COLOR_WORD = -1;
// The edit field is kept above the screen: it collects typed digits while the amount is shown by
// the digits control.
constexpr int EDIT_OFF_SCREEN_Y = -100;
constexpr int EDIT_BYTES = 10;
constexpr int PLUS_GRAPHIC = 243090, PLUS_HELD = 243091, PLUS_OVER = 243092;
constexpr int MINUS_GRAPHIC = 243093, MINUS_HELD = 243094, MINUS_OVER = 243095;

const char kHelpPlus[] = "\xC7\xA5\xBD\xC3\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBC\xF6\xB8\xA6 "
                         "\xB4\xC3\xB8\xB3\xB4\xCF\xB4\xD9. ";   // 표시하고 있는 수를 늘립니다.
const char kHelpMinus[] = "\xC7\xA5\xBD\xC3\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBC\xF6\xB8\xA6 "
                          "\xC1\xD9\xC0\xD4\xB4\xCF\xB4\xD9. ";   // 표시하고 있는 수를 줄입니다.
constexpr std::array<const char*, PAD_HINT_COUNT> kPadHints{
    "\xBC\xFD\xC0\xDA\xB8\xA6 \xC1\xF6\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 숫자를 지정합니다.
    "\xC1\xF6\xC1\xA4 \xBC\xFD\xC0\xDA\xB7\xCE \xC8\xAE\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 지정 숫자로 확정합니다.
    "\xBC\xFD\xC0\xDA\xB8\xA6 \xC0\xD4\xB7\xC2\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4. ",   // 숫자를 입력해 주세요.
    "1\xC0\xDA\xB8\xAE\xBC\xF6 \xB5\xB9\xBE\xC6\xBF\xC9\xB4\xCF\xB4\xD9. ",           // 1자리수 돌아옵니다.
    "\xC3\xD6\xB4\xEB\xBC\xF6\xB8\xA6 \xC1\xF6\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ",    // 최대수를 지정합니다.
    "\xBC\xFD\xC0\xDA\xB8\xA6 0\xC0\xB8\xB7\xCE \xC7\xD5\xB4\xCF\xB4\xD9. ",          // 숫자를 0으로 합니다.
};

// The values the popup opens with, kept by its growing box.
struct AMOUNT_REQUEST {
    int owner, control, background, maximum, limit, value;
    AmountCallback callback;
};

struct AMOUNT_OPEN_WORK {
    AMOUNT_REQUEST request;
    int cx, cy, halfW, halfH, stepX, stepY, step;
    int ticket;
};

WINDOW_SAVE& save() { return windowSaveTbl[WINDOW_AMOUNT_POPUP]; }

// Null while the popup is not open, which callers use as the test for it.
WINDOW* popup() { return save().window; }

int& work(int k) { return save().work[k]; }

CONTROL& control(WINDOW* w, int index) { return w->controls[index]; }

// Ties the edit line, the keyboard focus and the edit control to the same field. onAmountPad
// compares the focused field with amountField to decide whether typed digits count.
void focusEditField()
{
    placeEditField(&amountWindow.amountEdit, 0, EDIT_OFF_SCREEN_Y, EDIT_LINE_SET_UP);
    setFocusEdit(&amountWindow.amountField);
    if (CONTROL* c = curControlAt(AP_EDIT); c && c->data) {
        auto* d = static_cast<CTL_EDIT_DATA*>(c->data);
        d->field = &amountWindow.amountField;
        pFocusEditCtl = d;
    }
}

// Works on w and not on the current window, because a request can come from the box task or from
// another window's code.
void applyRequest(WINDOW* w, const AMOUNT_REQUEST& r)
{
    if (auto* img = static_cast<CTL_IMAGE_DATA*>(control(w, AP_BACKGROUND).data))
        img->graphicNo = r.background;
    work(AP_WORK_MAX) = r.maximum;
    work(AP_WORK_LIMIT) = r.limit;
    amountWindow.amountCallback = r.callback;
    control(w, AP_PAD).state = r.value;
    work(AP_WORK_OWNER) = r.owner;
    work(AP_WORK_OWNER_CONTROL) = r.control;
}

void openWith(const AMOUNT_REQUEST& r)
{
    WINDOW* w = popup();
    if (w) {
        // openCountPopup has asked an open popup to close; if it is still there, it is reused and
        // that request withdrawn, or it would close with the new values in it.
        w->flags &= ~WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    } else {
        w = openWindow(WINDOW_AMOUNT_POPUP);
    }
    if (w)
        applyRequest(w, r);
}

void runAmountOpening(ACTION* task)
{
    auto* fx = static_cast<AMOUNT_OPEN_WORK*>(task->yobi);
    // The task carries the ticket it was started with. A later request or closeAmountPopupOf moves
    // the shared ticket on, and the older box then ends here.
    if (fx->ticket != amountWindow.openingTicket) {
        deleteAction(task);   // replaced, or its owner closed
        return;
    }
    addDispBox(fx->cx - fx->halfW, fx->cy - fx->halfH, fx->cx + fx->halfW, fx->cy + fx->halfH, OPEN_BOX_PRIO, 0, 0);
    fx->halfW += fx->stepX;
    fx->halfH += fx->stepY;
    // Tested after drawing and before counting, so the box is drawn with step 0 to 10, 11 times,
    // before the popup opens.
    if (fx->step >= OPEN_STEPS) {
        // Copied out first: the request lies in the task's own memory, which must not be read
        // after deleteAction.
        AMOUNT_REQUEST r = fx->request;
        deleteAction(task);
        amountWindow.openingOwner = -1;
        openWith(r);
        return;
    }
    fx->step++;
}

int value() { return curControlAt(AP_PAD) ? curControlAt(AP_PAD)->state : 0; }

void setValue(int v)
{
    if (CONTROL* c = curControlAt(AP_PAD))
        c->state = v;
}

// "+" and "-": a press steps the amount while it may go that way.
int stepButton(int index, int flags, int normal, int over, int held, const char* help, bool canStep, int step)
{
    showCurButton(index, flags, normal, over, held, help);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // A press that cannot step is still reported as handled and answers with the refusal sound,
    // leaving the amount as it was.
    if (canStep) {
        setValue(value() + step);
        playSe(WSND_MOVE, WSND_X);
    } else {
        playSe(WSND_REFUSE, WSND_X);
    }
    return 1;
}

constexpr CTL_IMAGE_DATA kImgClose{CLOSE_BUTTON_GRAPHIC, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgPlus{PLUS_GRAPHIC, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgMinus{MINUS_GRAPHIC, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kImgBackground{0, 0, 0, 0, 0, -1};
// Points at the text buffer itself, so what onAmountPad prints there is what the digits control
// shows.
constexpr CTL_DIGITS_DATA kDigits{amountWindow.amountText, 10, 3, NUMTEXT_RIGHT};

// Entries stand in the order of AmountControl; the position in this list is the control's index.
constexpr std::array<CONTROL_DESC, AP_COUNT> kControls{{
    {CTL_EDIT, 0, 0, 126, 136, CTL_ACTIVE, nullptr, onAmountEdit},
    {CTL_IMAGE, 106, 8, 11, 11, CTL_ACTIVE, &kImgClose, handleCloseButton},
    {CTL_AREA, 18, 46, 106, 85, CTL_ACTIVE, nullptr, onAmountPad},
    {CTL_IMAGE, 92, 29, 11, 11, CTL_ACTIVE, &kImgPlus, onAmountPlus},
    {CTL_IMAGE, 105, 29, 11, 11, CTL_ACTIVE, &kImgMinus, onAmountMinus},
    {CTL_DIGITS, 85, 30, 0, 0, CTL_ACTIVE, &kDigits, nullptr},
    {CTL_IMAGE, 0, 0, 126, 136, CTL_ACTIVE, &kImgBackground, nullptr},
    {CTL_AREA, 128, 7, 18, 78, CTL_ACTIVE, nullptr, handleTitleBar},
}};

}   // namespace

void openCountPopup(int ownerWindow, int ownerControl, int background, int maximum, int limit, int value,
                    AmountCallback callback, int, int style)
{
    playSe(SE_OPEN, WSND_X);
    if (WINDOW* w = popup()) {
        w->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    }
    AMOUNT_REQUEST r{ownerWindow, ownerControl, background, maximum, limit, value, callback};
    ACTION* t = GetAction(OPEN_TASK_PRIO, sizeof(AMOUNT_OPEN_WORK));
    // Without a task there is no box, and the popup opens at once so that the request is not lost.
    if (!t) {
        openWith(r);
        return;
    }
    // A box still growing for an earlier request ends without opening.
    amountWindow.openingOwner = ownerWindow;
    amountWindow.openingTicket++;
    t->func = runAmountOpening;
    t->flags |= ACT_NO_SPRITE;
    const WINDOW_DESC& d = windowDescs[WINDOW_AMOUNT_POPUP];
    bool saved = save().flags & WSF_POS_SAVED;
    auto* fx = static_cast<AMOUNT_OPEN_WORK*>(t->yobi);
    fx->request = r;
    // Taken after the increment, so this box matches the shared ticket and earlier ones do not.
    fx->ticket = amountWindow.openingTicket;
    // The box is centred where the popup will appear: its saved position if there is one, else the
    // place in its description.
    fx->cx = (saved ? save().x : d.x) + d.w / 2;
    fx->cy = (saved ? save().y : d.y) + d.h / 2;
    // The bar style starts at full half width and does not widen; the other style starts at 0 and
    // gains a tenth per step. The division drops the remainder, so a height of 136 would give
    // steps of 6 and a box slightly smaller than the window.
    fx->halfW = style == AMOUNT_OPEN_BAR ? d.w / 2 : 0;
    fx->stepX = style == AMOUNT_OPEN_BAR ? 0 : (d.w / 2) / OPEN_STEPS;
    fx->stepY = (d.h / 2) / OPEN_STEPS;
}

void openAmountWindow(int ownerWindow, int ownerControl, int background, int maximum, int limit, int value,
                      AmountCallback callback)
{
    openWith({ownerWindow, ownerControl, background, maximum, limit, value, callback});
}

int isAmountPopupOpenFor(int ownerWindow, int ownerControl)
{
    if (!popup() || work(AP_WORK_OWNER) != ownerWindow)
        return 0;
    // A negative control index matches whichever control of the owner asked.
    return ownerControl < 0 || work(AP_WORK_OWNER_CONTROL) == ownerControl ? 1 : 0;
}

// Leaves the amount alone; one above the new maximum is cut down at the next run of onAmountPad.
void setAmountLimits(int maximum, int limit)
{
    if (!popup())
        return;
    work(AP_WORK_MAX) = maximum;
    work(AP_WORK_LIMIT) = limit;
}

void closeAmountPopup()
{
    if (WINDOW* w = popup())
        w->flags |= WF_CLOSE;
}

// Handles both stages, the open popup and the box still growing, since either may belong to this
// owner. Moving the ticket on is what stops the box.
void closeAmountPopupOf(int ownerWindow)
{
    if (isAmountPopupOpenFor(ownerWindow, -1))
        closeAmountPopup();
    if (amountWindow.openingOwner == ownerWindow) {
        amountWindow.openingOwner = -1;
        amountWindow.openingTicket++;
    }
}

int updateAmountWindow(int input)
{
    if (input != -1)
        return 1;
    work(AP_WORK_MAX) = AMOUNT_DEFAULT_MAX;
    work(AP_WORK_LIMIT) = 0;
    amountWindow.amountCallback = nullptr;
    setValue(0);
    focusEditField();
    return 1;
}

int onAmountEdit(int, int flags)
{
    if (flags & MF_LEFT_DOWN)
        focusEditField();
    return 0;
}

int onAmountPad(int index, int flags)
{
    WINDOW* w = pCurWindow;
    int options = pFocusEdit == &amountWindow.amountField ? PAD_KEYBOARD : 0;
    int r = runNumberPad(w, index, flags, work(AP_WORK_LIMIT), PAD_PRIO, kPadHints.data(), options, PAD_COLOR_WORD);
    // The maximum is applied after the keypad has run and before the text and the callback, so
    // neither sees a larger amount. Nine places are enough for AMOUNT_DEFAULT_MAX.
    if (value() > work(AP_WORK_MAX))
        setValue(work(AP_WORK_MAX));
    std::snprintf(amountWindow.amountText, sizeof amountWindow.amountText, "%9d", value());
    if (r == PAD_OK) {
        if (amountWindow.amountCallback)
            amountWindow.amountCallback(value());
        w->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    }
    return r & PAD_CHANGED;
}

int onAmountPlus(int index, int flags)
{
    return stepButton(index, flags, PLUS_GRAPHIC, PLUS_OVER, PLUS_HELD, kHelpPlus, value() < work(AP_WORK_MAX), 1);
}

// Steps down to 0 whatever the keypad's limit is.
int onAmountMinus(int index, int flags)
{
    return stepButton(index, flags, MINUS_GRAPHIC, MINUS_OVER, MINUS_HELD, kHelpMinus, value() > 0, -1);
}

void installAmountWindow()
{
    amountWindow = {};
    EDIT_LINE_DESC& e = amountWindow.amountEdit;
    // Set after the reset above, which would clear the pointer again.
    e.field = &amountWindow.amountField;
    e.y = EDIT_OFF_SCREEN_Y;
    e.layer = 3;
    e.lineCount = 1;
    e.bytesPerLine = EDIT_BYTES;
    installWindowDesc(WINDOW_AMOUNT_POPUP, kControls.data(), AP_COUNT, updateAmountWindow, nullptr, nullptr);
}
