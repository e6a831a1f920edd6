/*
 * Runs one dialog box that any caller can fill with rows, buttons, text inputs and pictures, and
 * builds the server's plain, input and choice messages on it. openDialogBox copies the settings
 * and starts the opening effect; updateDialogBox then sets up the controls, the handlers pass
 * presses to the owner's onReply, and drawDialogBox also decides whether the box must close.
 * dialogActive records that the owner is still owed an answer: closeDialogBox reports button 0 if
 * it is set. Only one box exists, so opening another retires the current one silently.
 */
#include "windows/service/msgbox.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/draw_attr.h"
#include "core/mapview.h"
#include "core/serverwin.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/loginwidgets.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/wrap.h"
#include "windows/service/servicewin.h"

DIALOG_BOX_WINDOW dialogBoxWindow;
MESSAGE_WINDOW messageWindow;

namespace {

constexpr int BOX_PRIO = 223;
constexpr int TEXT_LAYER = 3;
constexpr uint32_t FRAME_COLOR = 0x80FFFFFF;
constexpr int FRAME_TILE_W = 74, FRAME_TILE_H = 54;
constexpr int OPEN_FLAGS = 1;
constexpr int BORDER = 16;    // the rows' and inputs' left edge
constexpr int ROW_TOP = 20;   // the first row's y
constexpr int ROW_HIT_LEFT = 14, ROW_HIT_TOP = 18, ROW_HIT_H = 20;
constexpr int INPUT_H = 16;
constexpr int BUTTON_W = 66, BUTTON_H = 17;
constexpr int BUTTON_BOTTOM = 37;   // a button's y above the box's bottom
constexpr int BUTTON_SHIFT = 17;    // the first button's x before the first spacing
constexpr int BUTTON_ROW = 24;      // the rows a button row takes
constexpr int INPUT_BACKGROUND = 243225;
constexpr int INPUT_BACKGROUND_PIECE = 300;

// The message windows.
constexpr int SMALL_X = 96, SMALL_Y = 108, SMALL_W = 448, SMALL_H = 240;
constexpr int LARGE_X = 32, LARGE_Y = 12, LARGE_W = 576, LARGE_H = 432;
constexpr int MESSAGE_TEXT_SIZE = 2048;
constexpr int REPLY_TEXT_SIZE = 256;
// An input costs the rows 28 pixels: a small window with buttons fits (212 - 32 - 24) / 16 = 9
// rows instead of 11. They end at y 164, above the input at 240 - 24 - 44 = 172.
constexpr int ONE_INPUT_ROWS_CUT = 28;
constexpr int ONE_INPUT_ABOVE = 44;
constexpr int TWO_INPUTS_ABOVE[DIALOG_INPUTS] = {118, 67};
constexpr int CHOICE_ROW_H = 20, ROW_H = 16;

// These are the server's window type numbers, so the values are fixed by the protocol.
enum MessageType : int {
    MSG_PLAIN = 0,
    MSG_ONE_INPUT = 1,
    MSG_CHOICE = 2,
    MSG_LARGE = 10,
    MSG_LARGE_ONE_INPUT = 11,
    MSG_TWO_INPUTS = 35,
};

struct BUTTON_GRAPHICS {
    int normal, held, over;
};
// Entry i belongs to bit i of the button mask: that bit shows it, and a press answers with 1 << i.
// The order must not change.
constexpr std::array<BUTTON_GRAPHICS, DIALOG_BUTTONS> kButtons{{
    {243048, 243049, 243050},   // OK
    {245320, 245321, 245322},   // Cancel
    {245323, 245324, 245325},   // Yes
    {245326, 245327, 245328},   // No
    {245332, 245333, 245334},   // Back
    {245329, 245330, 245331},   // Next
}};

constexpr CTL_IMAGE_DATA image(int g) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, -1}; }
constexpr std::array<CTL_IMAGE_DATA, DIALOG_BUTTONS> kButtonImages{
    image(kButtons[0].normal), image(kButtons[1].normal), image(kButtons[2].normal),
    image(kButtons[3].normal), image(kButtons[4].normal), image(kButtons[5].normal),
};
constexpr CTL_EDIT_DATA kEdit{nullptr};
constexpr CTL_ANIM_DESC kPicture{0, 0};

// Buttons, input and pictures start inactive; updateDialogBox turns on the ones the current
// settings ask for. The text area is always active, as it receives the mouse for rows and inputs.
const std::array<CONTROL_DESC, DB_COUNT> kControls = [] {
    std::array<CONTROL_DESC, DB_COUNT> t{};
    for (int i = 0; i < DIALOG_BUTTONS; i++)
        t[(size_t)(DB_BUTTON + i)] = {CTL_IMAGE,         0, 0, BUTTON_W, BUTTON_H, 0, &kButtonImages[(size_t)i],
                                      handleDialogButton};
    t[DB_TEXT] = {CTL_AREA, 0, 0, 0, 0, CTL_ACTIVE, nullptr, handleDialogText};
    t[DB_EDIT] = {CTL_EDIT, 0, 0, 0, 0, 0, &kEdit, nullptr};
    for (int i = 0; i < DIALOG_PICTURES; i++)
        t[(size_t)(DB_PICTURE + i)] = {CTL_ANIM, 0, 0, 0, 0, 0, &kPicture, nullptr};
    return t;
}();

DIALOG_BOX& box() { return dialogBoxWindow.dialogBox; }

bool closing(const WINDOW* w) { return (w->flags & WF_CLOSE) != 0; }

// Closes without a further report: with dialogActive cleared, closeDialogBox does not call
// onReply. Setting WF_CLOSE alone leaves the owner to be told with button 0.
void requestClose(WINDOW* w)
{
    w->flags |= WF_CLOSE;
    dialogBoxWindow.dialogActive = 0;
}

bool mouseIn(int x0, int y0, int x1, int y1) { return isMouseInRect(x0, y0, x1, y1, -1) == 1; }

// The type is checked before the cast, since data has a different layout for each kind of control.
CTL_EDIT_DATA* editData()
{
    CONTROL* c = curControlAt(DB_EDIT);
    return c && c->type == CTL_EDIT ? static_cast<CTL_EDIT_DATA*>(c->data) : nullptr;
}

// The active input's text goes back into its buffer.
void saveActiveInput()
{
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    int i = d.dialogInputIndex;
    // Index -1 means no input is active and nothing is copied. The size counts the terminator on
    // top of inputMax.
    if (i >= 0 && i < box().inputCount)
        copyTextCut(d.dialogInputs[(size_t)i].data(), d.dialogEdit.text, box().inputMax + 1);
}

// The edit field moves to input i (its y inside the box) and takes the keyboard.
void focusInput(const WINDOW* w, int i)
{
    // Only one edit field serves all inputs. This moves it but carries no text: the caller saves
    // the old input before and types the new one's text in after.
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    EDIT_LINE_DESC& e = d.dialogEditDesc;
    e = EDIT_LINE_DESC{};
    e.field = &d.dialogEdit;
    e.x = BORDER;
    e.y = box().inputY[(size_t)i];
    e.layer = TEXT_LAYER;
    e.lineCount = 1;
    e.bytesPerLine = box().inputMax;
    placeEditField(&e, w->x, w->y, EDIT_LINE_SET_UP);
    setFocusEdit(&d.dialogEdit);
    // The control must point at the same field as the focus, or the keyboard and the drawn line
    // would part.
    if (CTL_EDIT_DATA* ed = editData()) {
        ed->field = &d.dialogEdit;
        pFocusEditCtl = ed;
    }
    d.dialogInputIndex = i;
}

// Spreads the shown buttons evenly. Two buttons in a width of 448 give a spacing of 416 / 3 = 138,
// so they stand at x 121 and 259; a single one stands at 208 - 17 = 191.
void placeButtons(WINDOW* w)
{
    // Bits outside SWB_ALL are not counted, and the + 1 in the next step keeps the divisor above
    // zero when no button is shown.
    int shown = std::popcount((unsigned)(box().buttons & SWB_ALL));
    int spacing = (box().width - 2 * BORDER) / (shown + 1);
    int x = spacing - BUTTON_SHIFT;
    for (int i = 0; i < DIALOG_BUTTONS; i++) {
        CONTROL& c = w->controls[DB_BUTTON + i];
        c.active = (box().buttons & (1 << i)) ? CTL_ACTIVE : 0;
        if (!c.active)
            continue;
        c.x = x;
        c.y = box().height - BUTTON_BOTTOM;
        x += spacing;
    }
}

void placePictures(WINDOW* w)
{
    for (int i = 0; i < DIALOG_PICTURES; i++) {
        const DIALOG_PICTURE& p = dialogBoxWindow.dialogPictures[(size_t)i];
        CONTROL& c = w->controls[DB_PICTURE + i];
        c.x = p.x;
        c.y = p.y;
        c.active = p.shown == 1 ? CTL_ACTIVE : 0;
        // The position is set in any case, but the graphic only when the control has its animation
        // task.
        if (auto* a = static_cast<CTL_ANIM_DATA*>(c.data); a && a->task) {
            a->task->animNo = p.graphicNo;
            a->task->dir = p.param;
        }
    }
}

// Input i's strip, as rectangle corners on the screen.
struct STRIP {
    int x0, y0, x1, y1;
};
STRIP inputStrip(const WINDOW* w, int i)
{
    int y = w->y + box().inputY[(size_t)i];
    return {w->x + BORDER, y, w->x + box().width - BORDER, y + INPUT_H};
}

// A frame one pixel round the rectangle.
void hoverFrame(int x0, int y0, int x1, int y1)
{
    addDispBox(x0 - 1, y0 - 1, x1 + 1, y1 + 1, BOX_PRIO, hoverBlinkColor, 0);
}

// The inputs under the mouse: a press moves the edit field there. 1 when it acted.
bool runInputs(const WINDOW* w, int flags)
{
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    for (int i = 0; i < box().inputCount; i++) {
        STRIP s = inputStrip(w, i);
        if (!mouseIn(s.x0, s.y0, s.x1, s.y1))
            continue;
        // The active input is left to the edit line control: no frame, and no restart of the text
        // being typed.
        if (i == d.dialogInputIndex)
            return false;
        hoverFrame(s.x0, s.y0, s.x1, s.y1);
        if (!(flags & MF_LEFT_DOWN))
            return false;
        // The order matters: the old text is saved while its index still stands, then the field
        // moves, and only then is the new input's text typed into it.
        saveActiveInput();
        focusInput(w, i);
        typeString(d.dialogInputs[(size_t)i].data());
        return true;
    }
    return false;
}

bool onAnyInput(const WINDOW* w)
{
    for (int i = 0; i < box().inputCount; i++) {
        STRIP s = inputStrip(w, i);
        if (mouseIn(s.x0, s.y0, s.x1, s.y1))
            return true;
    }
    return false;
}

// The hit area starts 2 pixels above the drawn text and is 20 high, the height of a choice row, so
// choices leave no gap between them.
int rowTop(const WINDOW* w, int row) { return w->y + ROW_HIT_TOP + row * box().lineHeight; }

bool mouseOnRow(const WINDOW* w, int row)
{
    int x0 = w->x + ROW_HIT_LEFT;
    return mouseIn(x0, rowTop(w, row), x0 + box().width - 2 * BORDER, rowTop(w, row) + ROW_HIT_H);
}

// The choosable rows under the mouse: a press answers with the row. 1 when it acted.
bool runRows(WINDOW* w, int flags)
{
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    // Finds the hovered row among all rows, headings included, for the owner's onFrame.
    // updateDialogBox puts it back to -1, and the first match ends the search.
    for (int row = 0; row < box().lineCount && d.dialogHoverRow < 0; row++)
        if (mouseOnRow(w, row))
            d.dialogHoverRow = row;
    int first = std::max(box().firstChoiceLine, 0);
    for (int k = first; k < box().lineCount; k++) {
        if (!mouseOnRow(w, k))
            continue;
        // A blank row cannot be chosen.
        if (d.rows[(size_t)k][0] == '\0')
            return false;
        int x0 = w->x + ROW_HIT_LEFT;
        hoverFrame(x0, rowTop(w, k), x0 + box().width - 2 * BORDER, rowTop(w, k) + ROW_HIT_H);
        if (!(flags & MF_LEFT_DOWN))
            return false;
        saveActiveInput();
        // The row is counted from the first choice: with firstChoiceLine 2, a press on row 4
        // replies with 2. A reply of 0 keeps the box open.
        if (box().onReply && box().onReply(0, k - box().firstChoiceLine, d.dialogInputs.data(), box().inputCount) != 0)
            requestClose(w);
        return true;
    }
    return false;
}

void drawInputBackgrounds(const WINDOW* w)
{
    for (int i = 0; i < box().inputCount; i++) {
        STRIP s = inputStrip(w, i);
        // The background graphic is laid in pieces of at most 300 pixels: a strip of 416 takes one
        // of 300 and one of 116.
        for (int x = s.x0; x < s.x1; x += INPUT_BACKGROUND_PIECE) {
            DRAW_ATTR a = defaultDrawAttr();
            a.srcW = (int16_t)std::min(INPUT_BACKGROUND_PIECE, s.x1 - x);
            a.srcH = INPUT_H;
            a.partOnly = 1;
            addDispSpriteRec(x, s.y0, BOX_PRIO, INPUT_BACKGROUND, 0, 1, &a);
        }
    }
}

void drawRowsAndInputs(const WINDOW* w)
{
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    for (int i = 0; i < box().lineCount; i++)
        if (d.rows[(size_t)i][0] != '\0')
            addText(w->x + BORDER, w->y + ROW_TOP + i * box().lineHeight, TEXT_LAYER, 0, 0, d.rows[(size_t)i].data(), 0,
                    hoverBlinkColor);
    // When another edit field has taken the keyboard, the text is saved and the index dropped, so
    // the loop below draws this input as plain text like the others.
    if (d.dialogInputIndex >= 0 && pFocusEdit != &d.dialogEdit) {
        saveActiveInput();
        d.dialogInputIndex = -1;
    }
    // The active input is the edit line control's.
    for (int i = 0; i < box().inputCount; i++)
        if (i != d.dialogInputIndex)
            addText(w->x + BORDER, w->y + box().inputY[(size_t)i], TEXT_LAYER, 0, 0, d.dialogInputs[(size_t)i].data(),
                    0, hoverBlinkColor);
    if (box().flags & DBF_INPUT_BACKGROUND)
        drawInputBackgrounds(w);
}

// --- message windows

void openMessageOf(int x, int y, int w, int h, int buttons, int windowNo, int objectId, const char* text)
{
    openMessageWindow(x, y, w, h, DIALOG_FRAME, buttons, windowNo, objectId, text);
}

void escapeInto(char* out, int size, const char* text) { makeEscapeString(text, out, size); }

// Type 35's answer: the two inputs escaped each, joined and escaped again.
// With OK both must be names without reserved characters; false when not.
bool twoInputsReply(int button, const DialogInput* inputs, int count, char* out, int size)
{
    // A missing input counts as empty text.
    const char* a = inputs && count > 0 ? inputs[0].data() : "";
    const char* b = inputs && count > 1 ? inputs[1].data() : "";
    // Only OK checks the names, so Cancel works with whatever is in the fields.
    if (button & SWB_OK)
        for (const char* t : {a, b})
            if (!isValidNameText(t) || checkReservedChar(t))
                return false;
    // The joined buffer holds both halves at full length, the bar and the terminator.
    char ea[REPLY_TEXT_SIZE], eb[REPLY_TEXT_SIZE], joined[2 * REPLY_TEXT_SIZE + 2];
    escapeInto(ea, sizeof ea, a);
    escapeInto(eb, sizeof eb, b);
    std::snprintf(joined, sizeof joined, "%s|%s", ea, eb);
    // The second pass escapes the bar too. Unescaping the answer once gives the pair back with
    // each half still escaped, so a bar typed by the player cannot be taken for the separator.
    escapeString(joined, out, size);
    return true;
}

void sendMessageReply(int button, const char* text)
{
    sendWN(netSocket, playerGridX, playerGridY, messageWindow.windowNo, messageWindow.objectId, button, text);
}

}   // namespace

// The small window's 448 pixels give 416 / 9 = 46 bytes, the large one's 576 give 60.
int getDialogLineBytes(int width) { return (width - 2 * BORDER) / 9; }

// Rounds down to whole rows: 240 pixels with buttons leave 184, which is 11 rows of 16 or 9 rows
// of 20. A line height of 0 or less gives no rows instead of a division by zero.
int getDialogLineCount(int height, int buttons, int lineHeight)
{
    if (lineHeight <= 0)
        return 0;
    return (height - 2 * BORDER - (buttons != 0 ? BUTTON_ROW : 0)) / lineHeight;
}

ACTION* openDialogBox(const DIALOG_BOX& settings, const DialogRow* rows)
{
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    // The box open now closes without answering: its callbacks are gone; a
    // box still opening opens no more.
    if (WINDOW* old = windowSaveTbl[WINDOW_SERVER_DIALOG_2].window)
        requestClose(old);
    dropWindowOpening(WINDOW_SERVER_DIALOG_2);
    // Remembered so that drawDialogBox can close the box once another request is in use; a
    // negative value switches that test off.
    d.serverType = serverWindowState.serverWindowType;
    DIALOG_BOX& b = d.dialogBox;
    b = settings;
    // The counts are brought into range once here, because later loops use them to index fixed
    // arrays without checking again.
    b.lineCount =
        std::clamp(std::min(b.lineCount, getDialogLineCount(b.height, b.buttons, b.lineHeight)), 0, DIALOG_ROWS_MAX);
    b.inputCount = std::clamp(b.inputCount, 0, DIALOG_INPUTS);
    b.inputMax = std::clamp(b.inputMax, 0, DIALOG_INPUT_MAX);
    d.rows = {};
    // The rows are copied, so the caller's array may be a local one; null leaves them blank.
    for (int i = 0; rows && i < b.lineCount; i++)
        d.rows[(size_t)i] = rows[i];
    // The saved position is set to the effect's rectangle, so the window appears where the effect
    // ran.
    windowSaveTbl[WINDOW_SERVER_DIALOG_2].x = b.x;
    windowSaveTbl[WINDOW_SERVER_DIALOG_2].y = b.y;
    return startWindowOpenEffect(b.x, b.y, b.width, b.height, WINDOW_SERVER_DIALOG_2, OPEN_FLAGS, OPEN_FX_BAR, nullptr);
}

// For a caller to run before openDialogBox, which keeps the pictures it finds.
void clearDialogPictures()
{
    dialogBoxWindow.dialogPictures = {};
    dialogBoxWindow.dialogPictureCount = 0;
}

void addDialogPicture(int shown, int graphicNo, int param, int x, int y)
{
    int& n = dialogBoxWindow.dialogPictureCount;
    // A picture beyond the last place is ignored.
    if (n < 0 || n >= DIALOG_PICTURES)
        return;
    dialogBoxWindow.dialogPictures[(size_t)n] = {graphicNo, (int8_t)param, (int16_t)x, (int16_t)y, (uint8_t)shown};
    n++;
}

int updateDialogBox(int input)
{
    WINDOW* w = pCurWindow;
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    // Ordinary calls clear the hover results, which the handlers fill in again for onFrame. Input
    // -1 is the setup of a new window and goes on below.
    if (input != -1) {
        d.dialogHoverButton = 0;
        d.dialogHoverRow = -1;
        d.dialogAreaFlags = 0;
        // A closing window takes no more presses, so it cannot answer twice.
        if (closing(w))
            for (int i = 0; i < w->controlCount; i++)
                w->controls[i].active = 0;
        return 1;
    }
    w->w = box().width;
    w->h = box().height;
    placeButtons(w);
    CONTROL& area = w->controls[DB_TEXT];
    area.w = box().width;
    area.h = box().height;
    d.dialogInputs = {};
    d.dialogInputIndex = -1;
    w->controls[DB_EDIT].active = box().inputCount > 0 ? CTL_ACTIVE : 0;
    // The first input gets the keyboard at once, without a click.
    if (box().inputCount > 0)
        focusInput(w, 0);
    // From here on the owner is told if the box closes without an answer.
    d.dialogActive = 1;
    placePictures(w);
    return 1;
}

int handleDialogButton(int index, int flags)
{
    int i = index - DB_BUTTON;
    if (i < 0 || i >= DIALOG_BUTTONS)
        return 0;
    const BUTTON_GRAPHICS& g = kButtons[(size_t)i];
    showCurButton(index, flags, g.normal, g.over, g.held, nullptr);
    if (flags & MF_OVER)
        dialogBoxWindow.dialogHoverButton = 1 << i;
    if (!(flags & MF_LEFT_DOWN))
        return (flags & MF_OVER) ? 1 : 0;
    // The callback reads the input buffers, and the active input's text is still in the edit field
    // until this copy.
    saveActiveInput();
    // The owner decides whether to close: onMessageReply returns 0 when a name is not valid, and
    // the box stays open for another try.
    if (box().onReply && box().onReply(1 << i, -1, dialogBoxWindow.dialogInputs.data(), box().inputCount) != 0)
        requestClose(pCurWindow);
    return 1;
}

int handleDialogText(int, int flags)
{
    WINDOW* w = pCurWindow;
    dialogBoxWindow.dialogAreaFlags = flags;
    bool acted = false;
    if (flags & MF_OVER) {
        // Inputs come before rows, so a press on an input that lies over the text does not choose
        // a row. Rows can be chosen only when firstChoiceLine is above 0.
        if (onAnyInput(w))
            acted = runInputs(w, flags);
        else if (box().firstChoiceLine > 0)
            acted = runRows(w, flags);
    }
    // With DBF_TAKE_MOUSE the box claims the mouse even where nothing was hit.
    return (box().flags & DBF_TAKE_MOUSE) || acted ? 1 : 0;
}

int drawDialogBox(int)
{
    WINDOW* w = pCurWindow;
    if (closing(w))
        return 1;
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    if (isWalkedAway(box().walkDistance, box().walkDistance)) {
        // Only the flag is set, and dialogActive stays, so closeDialogBox still reports button 0
        // and the owner can release its request.
        w->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    }
    // A server's box whose request is no longer in use (the server closed it,
    // or another window took over while it opened) closes without an answer.
    if (d.serverType >= 0 && serverWindowState.serverWindowType != d.serverType)
        w->flags |= WF_CLOSE;
    // An onFrame that returns nonzero closes the box itself and gets no onReply afterwards.
    if (box().onFrame && box().onFrame(w, d.dialogHoverButton, d.dialogHoverRow, d.dialogAreaFlags) != 0)
        requestClose(w);
    drawRowsAndInputs(w);
    drawWindowControls();
    drawWindowFrame(box().frameGraphic, w->x, w->y, w->w, w->h, BOX_PRIO, -1, (int)FRAME_COLOR, FRAME_TILE_W,
                    FRAME_TILE_H);
    clearTextLayer(TEXT_LAYER);
    return 1;
}

int closeDialogBox()
{
    DIALOG_BOX_WINDOW& d = dialogBoxWindow;
    // Button 0 with row -1 and no inputs is the report of a box closed unanswered; an owner must
    // expect the null pointer.
    if (d.dialogActive == 1 && box().onReply)
        box().onReply(0, -1, nullptr, 0);
    d.dialogActive = 0;
    d.dialogInputs = {};
    d.dialogInputIndex = -1;
    // The keyboard returns to the chat line only if this box's field still had it.
    if (pFocusEdit == &d.dialogEdit && uiHooks.setChatInputFocus)
        uiHooks.setChatInputFocus();
    return 1;
}

void openMessageWindow(int x, int y, int width, int height, int frameGraphic, int buttons, int windowNo, int objectId,
                       const char* text)
{
    clearDialogPictures();
    MESSAGE_WINDOW& m = messageWindow;
    m = MESSAGE_WINDOW{};
    // The type decides the layout and later the form of the answer, so serverWindowType must be
    // set before this is called.
    m.type = serverWindowState.serverWindowType;
    m.windowNo = windowNo;
    m.objectId = objectId;
    char message[MESSAGE_TEXT_SIZE];
    // Copied because unescaping works in place and the text given is const.
    copyTextCut(message, text ? text : "", sizeof message);
    makeStringFromEscaped(message);

    DIALOG_BOX b;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    b.frameGraphic = frameGraphic;
    b.buttons = buttons;
    int buttonRow = buttons != 0 ? BUTTON_ROW : 0;
    int rowsHeight = height;
    if (m.type == MSG_ONE_INPUT || m.type == MSG_LARGE_ONE_INPUT) {
        b.inputCount = 1;
        // The input hangs from the bottom, so it moves down by the button row's 24 pixels when
        // there are no buttons.
        b.inputY[0] = height - buttonRow - ONE_INPUT_ABOVE;
        rowsHeight = height - ONE_INPUT_ROWS_CUT;
    } else if (m.type == MSG_TWO_INPUTS) {
        b.inputCount = DIALOG_INPUTS;
        // With buttons in the small window the two inputs stand at y 98 and 149.
        for (int i = 0; i < DIALOG_INPUTS; i++)
            b.inputY[(size_t)i] = height - buttonRow - TWO_INPUTS_ABOVE[i];
        b.flags = DBF_INPUT_BACKGROUND;
    }
    const char* shown = message;
    b.lineHeight = ROW_H;
    if (m.type == MSG_CHOICE) {
        // The number line, then the rows; without a line feed no rows follow.
        m.numberLine = getIntegerToken(message, '\n', 1);
        const char* lf = std::strchr(message, '\n');
        shown = lf ? lf + 1 : "";
        b.lineHeight = CHOICE_ROW_H;
    }
    // A number line of 2 makes rows 0 and 1 headings and row 2 the first choice; 0 leaves the
    // message without choices.
    b.firstChoiceLine = m.numberLine;
    b.lineCount = std::min(getDialogLineCount(rowsHeight, buttons, b.lineHeight), DIALOG_ROWS_MAX);
    std::array<DialogRow, DIALOG_ROWS_MAX> rows{};
    for (int i = 0; i < b.lineCount; i++)
        getWrappedLine(rows[(size_t)i].data(), DIALOG_ROW_SIZE, shown, i, getDialogLineBytes(width));
    b.inputMax = getDialogLineBytes(width);
    b.walkDistance = DIALOG_WALK_DISTANCE;
    b.onReply = onMessageReply;
    openDialogBox(b, rows.data());
}

// Turns a press into the server's answer and returns 1 to close the box. A button sends text that
// depends on the type, a chosen row its number, and a plain close sends nothing.
int onMessageReply(int button, int row, const DialogInput* inputs, int inputCount)
{
    MESSAGE_WINDOW& m = messageWindow;
    char text[REPLY_TEXT_SIZE] = "";
    if (button != 0) {
        if (m.type == MSG_CHOICE) {
            // A button on a choice message sends the number line negated, so 2 becomes -2 and
            // cannot be mistaken for a row. The wider type keeps the negation of INT_MIN from
            // overflowing.
            std::snprintf(text, sizeof text, "%lld", -(long long)m.numberLine);
        } else if (m.type == MSG_TWO_INPUTS) {
            // Returns before anything is sent or released, so the request stays in use while the
            // player corrects the names.
            if (!twoInputsReply(button, inputs, inputCount, text, sizeof text))
                return 0;
        } else {
            escapeInto(text, sizeof text, inputs && inputCount == 1 ? inputs[0].data() : "");
        }
        sendMessageReply(button, text);
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        playSe(SE_ANSWERED, WSND_X);
        playSe(WSND_CLOSE, WSND_X);
        return 1;
    }
    if (row >= 0) {
        // Rows are counted from 1 in the answer: the first choice sends 1, with button 0.
        std::snprintf(text, sizeof text, "%d", row + 1);
        sendMessageReply(0, text);
        playSe(SE_ANSWERED, WSND_X);
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    } else if (serverWindowState.serverWindowType == m.type) {
        // Closed otherwise: another window's request stays in use.
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    }
    return 1;
}

void installDialogBoxWindow()
{
    dialogBoxWindow = {};
    messageWindow = {};
    installWindowDesc(WINDOW_SERVER_DIALOG_2, kControls.data(), DB_COUNT, updateDialogBox, drawDialogBox,
                      closeDialogBox);
    // The small and large openers differ only in their rectangle; the type itself is read again in
    // openMessageWindow.
    for (int type : {MSG_PLAIN, MSG_ONE_INPUT, MSG_CHOICE, MSG_TWO_INPUTS})
        setServerWindowOpener(type, [](int b, int n, int o, const char* t) {
            openMessageOf(SMALL_X, SMALL_Y, SMALL_W, SMALL_H, b, n, o, t);
        });
    for (int type : {MSG_LARGE, MSG_LARGE_ONE_INPUT})
        setServerWindowOpener(type, [](int b, int n, int o, const char* t) {
            openMessageOf(LARGE_X, LARGE_Y, LARGE_W, LARGE_H, b, n, o, t);
        });
}
