/*
 * Draws the chat log and runs the controls of the full and the collapsed chat bar. Button handlers
 * and hooks only record a size step in chatWindow. The next update call applies it, and for the
 * full bar then lays out the controls from chatWidth and chatHeight. chatScroll is shared by the
 * arrows, the tracker, the wheel and drawChatLog, and counts lines back from the newest.
 * chatBarMode selects which of the two windows counts as shown, so lookups through it must come
 * before it changes. installChatWindow has to run before the windows open, since it supplies their
 * control tables, callbacks and the ui hooks.
 */
#include "windows/social/chat.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/socialdata.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/editline.h"
#include "ui/hooks.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/shortcuts.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

CHAT_WINDOW chatWindow;

namespace {

constexpr int U = CHAT_UNIT;
constexpr int BAR_HEIGHT = 25;
constexpr int TEXT_LAYER = 3;
constexpr int INPUT_FONT = 9;
constexpr int INPUT_BYTES = 78;
// The collapsed bar wraps its log at 44 units.
constexpr int COLLAPSED_WRAP_UNITS = 44;
// The full bar wraps at its width plus 7 units.
constexpr int WRAP_EXTRA_UNITS = 7;
// Past the widest width the bar comes back at the narrowest, and the other
// way round; the window moves by the 26 units in between.
constexpr int WIDTH_WRAP_UNITS = CHAT_WIDTH_MAX - CHAT_WIDTH_MIN + 1;
constexpr int THUMB_HEIGHT = 14;
// The track starts at 17 - HU and is HU - 28 high, so it ends at -11, exactly where the newer
// button begins. Changing one of these numbers means changing the others in layoutChatWindow.
constexpr int TRACK_MARGIN = 28;

constexpr int COLOR_WHOLE = -1;
constexpr int COLOR_BACKDROP = 0x30FFFFFF;
// The literal is above the largest int and so has an unsigned type; the cast makes the conversion
// to a negative int explicit.
constexpr int COLOR_OVERLAY = (int)0xA0FFFFFF;

// Graphics of the bar.
constexpr int G_WIDTH_OVER = 245161;
constexpr int G_WIDTH = 245162;
constexpr int G_BAR_END = 245160;
constexpr int G_OLDER = 245164;
constexpr int G_TRACK = 245165;
constexpr int G_NEWER = 245166;
constexpr int G_BAR = 245167;
constexpr int G_BACKDROP_TOP = 245169;
// The range setting steps from 1 upward, so the lowest graphic reached from this base is 245172.
// The base itself equals G_BACKDROP_TOP but is not drawn for the button.
constexpr int G_RANGE_OVER = 245169;   // + 3 x range
constexpr int G_RANGE = 245170;        // + 3 x range
constexpr int G_BACKDROP = 245171;
constexpr int G_HEIGHT_OVER = 245187;
constexpr int G_HEIGHT = 245188;
constexpr int G_COLOR = 245192;   // + colour
constexpr int G_OVERLAY = 245212;
constexpr int G_OLDER_ARROW = 243090;
constexpr int G_OLDER_ARROW_END = 243091;
constexpr int G_OLDER_ARROW_OVER = 243092;
constexpr int G_NEWER_ARROW = 243093;
constexpr int G_NEWER_ARROW_END = 243094;
constexpr int G_NEWER_ARROW_OVER = 243095;

constexpr int CHAT_COLORS = 10;
constexpr int CHAT_TEXT_SIZES = 3;

// The text size button's graphics by size: hovered, otherwise.
constexpr std::array<std::array<int, 2>, CHAT_TEXT_SIZES> kTextSizeGraphics{{
    {245205, 245204},
    {245211, 245210},
    {245208, 245207},
}};

// The hints are GBK bytes written as escapes, so they do not depend on the encoding of the source
// file; setHintTextGbk takes them in that form.
const char kHintWidth[] =
    "\xB8\xC4\xB1\xE4\xC1\xC4\xCC\xEC\xB4\xB0\xBF\xDA\xB5\xC4\xBF\xED\xB6\xC8";   // 改变聊天窗口的宽度
const char kHintHeight[] =
    "\xB8\xC4\xB1\xE4\xC1\xC4\xCC\xEC\xB4\xB0\xBF\xDA\xB5\xC4\xB8\xDF\xB6\xC8";   // 改变聊天窗口的高度
const char kHintRange[] = "\xB8\xC4\xB1\xE4\xC1\xC4\xCC\xEC\xB8\xB2\xB8\xC7\xB7\xB6\xCE\xA7";   // 改变聊天覆盖范围
const char kHintTextSize[] = "\xB8\xC4\xB1\xE4\xD7\xD6\xCC\xE5\xB5\xC4\xB4\xF3\xD0\xA1";        // 改变字体的大小
const char kHintColor[] = "\xB8\xC4\xB1\xE4\xD7\xD6\xCC\xE5\xB5\xC4\xD1\xD5\xC9\xAB";           // 改变字体的颜色

// The input line's place in both forms; only re-placed, so it keeps the one
// line it was set up with.
const EDIT_LINE_DESC kChatEditDesc{&chatInput, 8, 5, TEXT_LAYER, INPUT_FONT, 0, "", 1, INPUT_BYTES, 0, 0};

constexpr CTL_IMAGE_DATA image(int g, int color = COLOR_WHOLE) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, color}; }

// The images of the full bar; the layout sets their cut rectangles.
const std::array<CTL_IMAGE_DATA, CHW_COUNT> kImages = [] {
    // The table is indexed by control number. Controls that are not images, such as the input line
    // and the tracker, keep a zeroed entry that nothing points to.
    std::array<CTL_IMAGE_DATA, CHW_COUNT> t{};
    t[CHW_WIDTH] = image(G_WIDTH);
    t[CHW_HEIGHT] = image(G_HEIGHT);
    // The graphic of range 1, the lowest value the range button can step to.
    t[CHW_RANGE] = image(G_RANGE + 3);
    t[CHW_TEXT_SIZE] = image(kTextSizeGraphics[0][1]);
    t[CHW_COLOR] = image(G_COLOR);
    t[CHW_THUMB] = image(SCROLL_THUMB_GRAPHIC);
    t[CHW_TRACK_IMAGE] = image(G_TRACK);
    t[CHW_OLDER_ARROW] = image(G_OLDER_ARROW);
    t[CHW_NEWER_ARROW] = image(G_NEWER_ARROW);
    t[CHW_OLDER] = image(G_OLDER);
    t[CHW_NEWER] = image(G_NEWER);
    t[CHW_BAR] = image(G_BAR);
    t[CHW_BAR_END] = image(G_BAR_END);
    t[CHW_BACKDROP] = image(G_BACKDROP, COLOR_BACKDROP);
    t[CHW_BACKDROP_TOP] = image(G_BACKDROP_TOP, COLOR_BACKDROP);
    t[CHW_OVERLAY] = image(G_OVERLAY, COLOR_OVERLAY);
    return t;
}();

// Positions and sizes are the layout's, set every frame; the table gives
// those of the narrowest bar.
const std::array<CONTROL_DESC, CHW_COUNT> kBarControls = [] {
    std::array<CONTROL_DESC, CHW_COUNT> t{};
    auto img = [&](int i, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, 0, 0, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    t[CHW_INPUT] = {CTL_EDIT, 0, 0, 0, BAR_HEIGHT, CTL_ACTIVE, nullptr, handleChatInputClick};
    t[CHW_LOG] = {CTL_CHATLOG, 0, 0, 0, 0, CTL_ACTIVE, nullptr, nullptr};
    t[CHW_LOG_AREA] = {CTL_AREA, 0, 0, 0, 0, CTL_ACTIVE, nullptr, scrollChatByWheel};
    // The loop relies on the five setting buttons having consecutive numbers from CHW_WIDTH to
    // CHW_COLOR, as does the one in layoutChatWindow.
    for (int i = CHW_WIDTH; i <= CHW_COLOR; i++)
        img(i, 18, 16, handleChatButtons);
    // The thumb has no handler of its own; dragging goes through the tracker control, which covers
    // the same strip as the track image.
    img(CHW_THUMB, 11, THUMB_HEIGHT, nullptr);
    t[CHW_TRACK] = {CTL_TRACKER, 0, 0, 14, 0, CTL_ACTIVE, nullptr, trackChatThumb};
    img(CHW_TRACK_IMAGE, 14, 0, handleChatButtons);
    img(CHW_OLDER_ARROW, 0, 0, handleChatButtons);
    img(CHW_NEWER_ARROW, 0, 0, handleChatButtons);
    img(CHW_OLDER, 14, 16, handleChatButtons);
    img(CHW_NEWER, 14, 16, handleChatButtons);
    img(CHW_BAR, 0, 0, nullptr);
    img(CHW_BAR_END, 0, 0, nullptr);
    img(CHW_BACKDROP, 0, 0, nullptr);
    img(CHW_BACKDROP_TOP, 0, 0, nullptr);
    img(CHW_OVERLAY, 0, 0, handleChatButtons);
    return t;
}();

constexpr std::array<CONTROL_DESC, CHC_COUNT> kCollapsedControls{{
    {CTL_EDIT, 0, 0, 0, 0, CTL_ACTIVE, nullptr, nullptr},
    {CTL_CHATLOG, 0, 0, 0, 0, CTL_ACTIVE, nullptr, nullptr},
}};

// Null for a closed window and for an index the window does not have. The collapsed bar has two
// controls, so asking it for a button or the track gives null instead of reading past its array.
CONTROL* controlOf(WINDOW* w, int i) { return w && i >= 0 && i < w->controlCount ? &w->controls[i] : nullptr; }

// Serves both forms, because the input line is control 0 in each (CHW_INPUT and CHC_INPUT).
CTL_EDIT_DATA* inputData(WINDOW* w)
{
    CONTROL* c = controlOf(w, CHW_INPUT);
    return c && c->type == CTL_EDIT ? static_cast<CTL_EDIT_DATA*>(c->data) : nullptr;
}

void place(WINDOW* w, int i, int x, int y)
{
    if (CONTROL* c = controlOf(w, i)) {
        c->x = x;
        c->y = y;
    }
}

void resize(WINDOW* w, int i, int cw, int ch)
{
    if (CONTROL* c = controlOf(w, i)) {
        c->w = cw;
        c->h = ch;
    }
}

// An image drawn only in its top-left cw x ch pixels.
void cut(WINDOW* w, int i, int cw, int ch)
{
    CONTROL* c = controlOf(w, i);
    // The control's type tells what its data points to, so it is checked before the cast.
    if (!c || c->type != CTL_IMAGE || !c->data)
        return;
    auto* d = static_cast<CTL_IMAGE_DATA*>(c->data);
    d->width = cw;
    d->height = ch;
}

void setGraphic(WINDOW* w, int i, int graphicNo)
{
    CONTROL* c = controlOf(w, i);
    if (c && c->type == CTL_IMAGE && c->data)
        static_cast<CTL_IMAGE_DATA*>(c->data)->graphicNo = graphicNo;
}

// The form that chatBarMode names, null for another mode or when closed.
WINDOW* shownForm()
{
    if (chatBarMode == 0)
        return windowSaveTbl[WINDOW_CHAT_BAR].window;
    if (chatBarMode == 1)
        return windowSaveTbl[WINDOW_CHAT_BAR_COLLAPSED].window;
    return nullptr;
}

// The input line placed at the window and given the keyboard.
void focusInput(WINDOW* w)
{
    placeEditField(&kChatEditDesc, w->x, w->y, EDIT_LINE_RESTYLE);
    if (CTL_EDIT_DATA* d = inputData(w)) {
        // The control is bound to chatInput before it becomes the focused line, so pFocusEditCtl
        // does not refer to a control that still has another field.
        d->field = &chatInput;
        pFocusEditCtl = d;
    }
    setFocusEdit(&chatInput);
}

// The input line follows the window while its line has the focus.
void moveInputWithWindow(WINDOW* w)
{
    CTL_EDIT_DATA* d = inputData(w);
    // Only the line that holds the focus is moved; while the keyboard belongs to another line,
    // this call leaves the field where it is.
    if (d && pFocusEditCtl == d)
        placeEditField(&kChatEditDesc, w->x, w->y, EDIT_LINE_MOVE);
}

// value + step within lo..hi, past an end to the other end.
int wrapStep(int value, int step, int lo, int hi)
{
    // An overshoot lands on the opposite end itself and no remainder is carried: in 0..9, 9 + 1
    // gives 0 and 0 - 1 gives 9.
    int v = value + step;
    return v > hi ? lo : v < lo ? hi : v;
}

// Used by both forms. Clearing the step makes one request count once. The range check also works
// with no step pending: a height above the maximum becomes the minimum, and one below the minimum
// becomes the maximum.
void applyHeightStep()
{
    chatHeight = wrapStep(chatHeight, chatWindow.chatHeightStep, CHAT_HEIGHT_MIN, CHAT_HEIGHT_MAX);
    chatWindow.chatHeightStep = 0;
}

// The width step grows or shrinks the bar to the left, so its right edge
// stays put, also over the wrap.
void applyWidthStep(WINDOW* w)
{
    // Growing by 1 inside the range adds 12 pixels of width and moves x 12 to the left. Growing
    // past the maximum adds WIDTH_WRAP_UNITS to x and then takes one unit off below, a net move
    // right by maximum minus minimum units, which is just what the width loses.
    int step = chatWindow.chatWidthStep;
    chatWidth += step;
    if (chatWidth > CHAT_WIDTH_MAX) {
        chatWidth = CHAT_WIDTH_MIN;
        w->x += WIDTH_WRAP_UNITS * U;
    } else if (chatWidth < CHAT_WIDTH_MIN) {
        chatWidth = CHAT_WIDTH_MAX;
        w->x -= WIDTH_WRAP_UNITS * U;
    }
    // Runs after a wrap too; the extra unit in WIDTH_WRAP_UNITS is there to cancel this one.
    w->x -= step * U;
    chatWindow.chatWidthStep = 0;
}

// Sets only the thumb's y, from the scroll position, and reads the places of the newer button and
// the track. In layoutChatWindow it must therefore come after those two are laid out. It does
// nothing while the full bar is closed.
void placeChatThumb()
{
    WINDOW* w = windowSaveTbl[WINDOW_CHAT_BAR].window;
    CONTROL* thumb = controlOf(w, CHW_THUMB);
    CONTROL* newer = controlOf(w, CHW_NEWER);
    CONTROL* track = controlOf(w, CHW_TRACK_IMAGE);
    if (!thumb || !newer || !track)
        return;
    int rise = 0;
    // The product is formed in 64 bits, and an empty log skips the division and leaves the thumb
    // at the bottom. With 100 lines, scroll 50 and a track 116 high, the rise is 50 * (116 - 14) /
    // 100 = 51. At scroll 100 it is 102, which puts the thumb's top at the track's top.
    if (chatLineCount > 0)
        rise = (int)((int64_t)chatWindow.chatScroll * (track->h - THUMB_HEIGHT) / chatLineCount);
    thumb->y = newer->y - rise - THUMB_HEIGHT;
}

void layoutChatWindow()
{
    WINDOW* w = windowSaveTbl[WINDOW_CHAT_BAR].window;
    // With the full bar closed, the pending steps are left untouched here.
    if (!w || w->controlCount < CHW_COUNT)
        return;
    // The steps come first, so that every position below is computed from the new width and height
    // and from the window's new x.
    applyHeightStep();
    applyWidthStep(w);
    // The window's origin is the top left of the input bar, so whatever belongs to the log has a
    // negative y, down to -HU at its top. A is the width of the input part: for a chatWidth of 40
    // it is 12 * 41 = 492.
    const int W = chatWidth, HU = chatHeight * U, A = U * (W + 1);
    const int right = A + 97;
    resize(w, CHW_INPUT, A, BAR_HEIGHT);
    place(w, CHW_LOG_AREA, 0, -HU);
    resize(w, CHW_LOG_AREA, A + 125, HU + 4);
    static constexpr std::array<int, 5> kButtonX{7, 27, 48, 68, 87};
    for (int i = CHW_WIDTH; i <= CHW_COLOR; i++)
        place(w, i, A + kButtonX[(size_t)(i - CHW_WIDTH)], 3);
    // Only x is set here; y depends on the scroll position and follows in placeChatThumb at the
    // end.
    if (CONTROL* thumb = controlOf(w, CHW_THUMB))
        thumb->x = A + 98;
    place(w, CHW_TRACK, right, 17 - HU);
    resize(w, CHW_TRACK, 14, HU - TRACK_MARGIN);
    place(w, CHW_TRACK_IMAGE, right, 17 - HU);
    resize(w, CHW_TRACK_IMAGE, 14, HU - TRACK_MARGIN);
    cut(w, CHW_TRACK_IMAGE, 14, HU - TRACK_MARGIN);
    place(w, CHW_OLDER_ARROW, right, 4 - HU);
    place(w, CHW_NEWER_ARROW, right, -12);
    place(w, CHW_OLDER, right, -HU);
    place(w, CHW_NEWER, right, -11);
    cut(w, CHW_BAR, A, BAR_HEIGHT);
    place(w, CHW_BAR_END, A, 0);
    // The top image takes the first 12 pixels from -HU, and this one continues below it down to
    // the bar, so the two do not overlap.
    place(w, CHW_BACKDROP, 0, -(HU - U));
    cut(w, CHW_BACKDROP, A + 111, HU - U);
    place(w, CHW_BACKDROP_TOP, 0, -HU);
    cut(w, CHW_BACKDROP_TOP, W * U + 111, U);
    place(w, CHW_OVERLAY, 1, 1);
    cut(w, CHW_OVERLAY, A + 20, BAR_HEIGHT);
    // The same value as A + 111, the width of the hit rectangle and of the backdrop: for a
    // chatWidth of 40 both are 603. They have to change together, or the clickable area and the
    // window differ.
    w->w = W * U + 123;
    if (w->hitCount > 0)
        w->hit[0].w = A + 111;
    // Set on every layout from chatColor, which is why settingButton picks no graphic for the
    // colour button.
    setGraphic(w, CHW_COLOR, G_COLOR + chatColor);
    placeChatThumb();
}

void accept() { playSe(WSND_MOVE, WSND_X); }

// The width and height buttons: a step on every pulse of the held button.
int sizeButton(int index, int flags, int over, int normal, const char* hint, void (*left)(), void (*right)())
{
    bool hovered = flags & MF_OVER;
    setCurGraphic(index, hovered ? over : normal);
    if (hovered)
        setHintTextGbk(hint);
    bool acted = true;
    // left and right only store a pending step, so the bar changes size at the next layout and not
    // during the handler. If both pulses arrive in one call, the left one wins.
    if (flags & MF_LEFT_PULSE)
        left();
    else if (flags & MF_RIGHT_PULSE)
        right();
    else
        acted = false;
    if (acted)
        accept();
    return hovered || acted ? 1 : 0;
}

// A setting stepped by a press, wrapping at both ends.
struct SETTING_STEP {
    // Points at the setting itself, which settingButton changes in place.
    int* value;
    // Both ends are valid values.
    int lo, hi;
    int leftStep;   // the right button steps the other way
    const char* hint;
};

int settingButton(int index, int flags, const SETTING_STEP& s)
{
    bool hovered = flags & MF_OVER;
    if (hovered)
        setHintTextGbk(s.hint);
    // The left button wins when both go down. 0 stands for no press, so leftStep must not be 0.
    int step = (flags & MF_LEFT_DOWN) ? s.leftStep : (flags & MF_RIGHT_DOWN) ? -s.leftStep : 0;
    if (step != 0) {
        *s.value = wrapStep(*s.value, step, s.lo, s.hi);
        // Each change of the range restarts the countdown in chatRangeShowTime.
        if (index == CHW_RANGE)
            chatRangeShowTime = CHAT_RANGE_SHOW_FRAMES;
        accept();
    }
    // The graphic is chosen after the step, so it shows the new value in the same call. The text
    // size is checked first because it indexes a table of three; with a size outside it the button
    // keeps its graphic.
    if (index == CHW_RANGE)
        setCurGraphic(index, (hovered ? G_RANGE_OVER : G_RANGE) + 3 * chatRange);
    else if (index == CHW_TEXT_SIZE && chatTextSize >= 0 && chatTextSize < CHAT_TEXT_SIZES)
        setCurGraphic(index, kTextSizeGraphics[(size_t)chatTextSize][hovered ? 0 : 1]);
    return hovered || step != 0 ? 1 : 0;
}

// The scroll arrows: the arrow image beside the button shows the hover and
// the step that hit the end.
int scrollButton(int flags, int step, int arrow, int normal, int over, int end)
{
    bool hovered = flags & MF_OVER;
    setCurGraphic(arrow, hovered ? over : normal);
    if (!(flags & MF_LEFT_PULSE))
        return hovered ? 1 : 0;
    // A refused step replaces the hover graphic set above with the end graphic and plays the
    // refusal sound; the next call without such a step sets the usual graphic again.
    if (stepChatScroll(step)) {
        accept();
    } else {
        setCurGraphic(arrow, end);
        playSe(WSND_REFUSE, WSND_X);
    }
    placeChatThumb();
    return 1;
}

// The ring's slot n lines older than slot i.
int olderSlot(int i, int n) { return ((i - n) % CHAT_LOG_LINES + CHAT_LOG_LINES) % CHAT_LOG_LINES; }

// A size that is no font number falls back to font 0. Measuring, wrapping and drawing all go
// through here, so they agree on the font.
int lineFont(const CHAT_LINE& line) { return line.size >= 0 && line.size < FONT_COUNT ? line.size : 0; }

int rowHeight(const CHAT_LINE& line) { return fontTbl[lineFont(line)].lineHeight; }

// One row of a wrapped log line: its first byte and length.
struct CHAT_ROW {
    int start, length;
};
// Every row holds at least one byte, so a line never needs more rows than
// it has bytes, in any font at any width.
using CHAT_ROWS = std::array<CHAT_ROW, CHAT_TEXT_SIZE>;

// Wraps text at wrap pixels in the font: a row ends after the byte that
// makes it wider, but a lead byte cut off at the row's end starts the next
// row instead (a character wider than a whole row stays in one). The count
// of rows.
int wrapChatLine(const char* text, int font, int wrap, CHAT_ROWS& rows)
{
    // The length is capped even if the text has no terminator, which also keeps the number of rows
    // within CHAT_ROWS. An empty text gives no rows.
    int len = (int)strnlen(text, CHAT_TEXT_SIZE - 1);
    int count = 0, start = 0, width = 0;
    bool trail = false;
    for (int i = 0; i < len; i++) {
        // A second byte can have its high bit set as well, so the bit alone does not tell a lead
        // byte; trail remembers that the previous byte was one. The full width of the pair is
        // added at its lead byte and nothing at the second.
        bool lead = !trail && ((uint8_t)text[i] & 0x80);
        if (!trail)
            width += getTextWidthN(text + i, font, lead ? 2 : 1);
        trail = lead;
        if (width <= wrap)
            continue;
        // Take wrap 12, with single-byte characters 6 wide and two-byte ones 12 wide. "abc"
        // reaches 18 at c and becomes one row of three bytes. An "a" followed by a two-byte
        // character reaches 18 at the lead byte, so "a" is a row by itself and the next row starts
        // with width 12. A lead byte that already starts its row waits for its second byte to
        // close the row.
        if (!lead) {
            rows[(size_t)count++] = {start, i + 1 - start};
            start = i + 1;
            width = 0;
        } else if (i > start) {
            rows[(size_t)count++] = {start, i - start};
            start = i;
            width = getTextWidthN(text + i, font, 2);
        }
    }
    if (start < len)
        rows[(size_t)count++] = {start, len - start};
    return count;
}

// The update call at a form's opening gives its input line the keyboard;
// true when the call has nothing more to do.
bool openingCall(int input)
{
    WINDOW* w = pCurWindow;
    if (w && input == -1)
        focusInput(w);
    // A missing window also ends the call, so the update functions can use pCurWindow afterwards
    // without a check.
    return !w || input == -1;
}

// Moves the start of the visible text just far enough that the cursor fits within limit pixels,
// then hands the field to addEditText. The cursor is clamped to the text in a local copy only; the
// field's own cursor stays as it is.
void fitInput(EDIT_FIELD* f, int limit)
{
    f->widthLimit = limit;
    int len = (int)strnlen(f->text, EDIT_TEXT_SIZE - 1);
    int cursor = f->cursor < 0 ? 0 : f->cursor > len ? len : f->cursor;
    if (f->scroll < 0)
        f->scroll = 0;
    if (cursor < f->scroll) {
        f->scroll = cursor;
    } else {
        // Drops characters from the left until the part up to the cursor fits, two bytes at a time
        // for a two-byte character so that none is split. With 6-pixel characters, limit 360 and
        // the cursor at 70, scroll goes from 0 to 10. The loop ends at the latest when scroll
        // reaches the cursor.
        while (f->scroll < cursor && getTextWidthN(f->text + f->scroll, f->font, cursor - f->scroll) > limit)
            f->scroll += ((uint8_t)f->text[f->scroll] & 0x80) && f->scroll + 1 < len ? 2 : 1;
    }
    addEditText(f);
}

}   // namespace

// The step is assigned, not added: several requests before the next layout count as one, and the
// last direction wins.
void growChatWidth() { chatWindow.chatWidthStep = 1; }
void shrinkChatWidth() { chatWindow.chatWidthStep = -1; }
void growChatHeight() { chatWindow.chatHeightStep = 1; }
void shrinkChatHeight() { chatWindow.chatHeightStep = -1; }

int stepChatScroll(int step)
{
    int s = chatWindow.chatScroll + step;
    int moved = 1;
    // The scroll may equal chatLineCount but not exceed it. With 5 lines, a step from 4 to 5
    // returns 1, while the next leaves 5 and returns 0, which scrollButton shows as the end.
    if (s > chatLineCount) {
        s = chatLineCount;
        moved = 0;
    } else if (s < 0) {
        s = 0;
        moved = 0;
    }
    chatWindow.chatScroll = s;
    return moved;
}

void resetChatView()
{
    chatWindow = {};
    chatLineCount = 0;
}

int setChatInputFocus()
{
    WINDOW* w = shownForm();
    if (!w)
        return 0;
    focusInput(w);
    return 1;
}

WINDOW* toggleChatBar()
{
    WINDOW* shown = shownForm();
    if (!shown)
        return nullptr;
    // The form is only marked for closing here. If it was not open, the function has already
    // returned and chatBarMode is unchanged.
    shown->flags |= WF_CLOSE;
    bool full = chatBarMode == 0;
    WINDOW* opened = openWindow(full ? WINDOW_CHAT_BAR_COLLAPSED : WINDOW_CHAT_BAR);
    // Changed only after the lookup above, since shownForm would otherwise name the form that is
    // about to open.
    chatBarMode = full ? 1 : 0;
    return opened;
}

// One unit of chatWidth is a full-width character, as wide as two single-byte ones: a width of 40
// gives 80.
int getChatLineChars() { return 2 * chatWidth; }

void drawChatLog(int x, int y)
{
    int wrap = (chatBarMode == 1 ? COLLAPSED_WRAP_UNITS : chatWidth + WRAP_EXTRA_UNITS) * U;
    int limit = U * chatHeight;
    int scroll = chatWindow.chatScroll < 0 ? 0 : chatWindow.chatScroll;
    // chatLogPos is one past the newest line, so scroll 0 starts one slot back. At position 0 that
    // is the ring's last slot, which is why olderSlot wraps negative numbers.
    int slot = olderSlot(chatLogPos, scroll + 1);
    // penY is the top of the row to draw next, so the lowest row ends at y.
    int penY = y - rowHeight(chatLog[slot]);
    int drawn = 0;
    CHAT_ROWS rows;
    char row[CHAT_TEXT_SIZE];
    // Counts lines, not rows, and stops the walk after chatLineCount of them so that it does not
    // keep circling the ring. It is tested after the body, so the first slot is looked at in any
    // case.
    int handled = 0;
    do {
        const CHAT_LINE& line = chatLog[slot];
        // A slot with no text marks the end of the stored lines.
        if (!line.text[0])
            return;
        int font = lineFont(line), h = rowHeight(line);
        int older = olderSlot(slot, 1);
        // The rows of a line go from last to first, because the log is built upward from the
        // bottom.
        for (int r = wrapChatLine(line.text, font, wrap, rows) - 1; r >= 0; r--) {
            drawn += h;
            // Only whole rows are drawn. With a chatHeight of 10 the limit is 120 pixels, so seven
            // 16-pixel rows fit (112) and the eighth (128) ends the drawing, even in the middle of
            // a line.
            if (drawn > limit)
                return;
            const CHAT_ROW& rw = rows[(size_t)r];
            // The row is copied so that it can have its own terminator. It holds at most
            // CHAT_TEXT_SIZE - 1 bytes, which leaves room for it.
            std::memcpy(row, line.text + rw.start, (size_t)rw.length);
            row[rw.length] = 0;
            addTextFont(x, penY, TEXT_LAYER, font, line.color, row, 0);
            // Moves up by the height of the row that comes next, not the one just drawn: lines can
            // differ in text size, so after a line's first row the older line's height counts.
            penY -= r > 0 ? h : rowHeight(chatLog[older]);
        }
        slot = older;
    } while (++handled < chatLineCount);
}

void drawChatInput(EDIT_FIELD* field)
{
    if (field)
        fitInput(field, U * chatWidth);
}

// The width is in pixels, unlike chatWidth, which counts units of 12.
void drawChatInputWide(EDIT_FIELD* field, int width)
{
    if (field)
        fitInput(field, width);
}

int updateChatWindow(int input)
{
    if (openingCall(input))
        return 1;
    // Both backdrop images are active only while Direct3D is.
    bool d3d = isDirect3DActive() == 1;
    setCurActive(CHW_BACKDROP, d3d);
    setCurActive(CHW_BACKDROP_TOP, d3d);
    layoutChatWindow();
    // Comes after the layout, because a width step moves the window's x and the input line has to
    // follow in the same frame.
    moveInputWithWindow(pCurWindow);
    return 1;
}

int updateChatBarCollapsed(int input)
{
    if (openingCall(input))
        return 1;
    moveInputWithWindow(pCurWindow);
    applyHeightStep();
    // The collapsed bar has a fixed wrap width, so a width request is dropped here; left pending,
    // it would resize the full bar when that is next opened. The height still counts, as it limits
    // the log in both forms.
    chatWindow.chatWidthStep = 0;
    return 1;
}

int drawChatWindow(int)
{
    // The input and button handlers test the same flag, so controls that are not drawn do not
    // react to clicks.
    if (chatInputShown == 1)
        drawWindowControls();
    return 1;
}

int handleChatInputClick(int, int flags)
{
    if (chatInputShown != 1 || !(flags & MF_LEFT_DOWN) || !pCurWindow)
        return 0;
    focusInput(pCurWindow);
    return 1;
}

int handleChatButtons(int index, int flags)
{
    if (chatInputShown != 1)
        return 0;
    switch (index) {
    case CHW_WIDTH: return sizeButton(index, flags, G_WIDTH_OVER, G_WIDTH, kHintWidth, growChatWidth, shrinkChatWidth);
    case CHW_HEIGHT:
        return sizeButton(index, flags, G_HEIGHT_OVER, G_HEIGHT, kHintHeight, growChatHeight, shrinkChatHeight);
    case CHW_RANGE: return settingButton(index, flags, {&chatRange, 1, CHAT_RANGE_MAX, 1, kHintRange});
    // The left button steps the text size down and the right one up, the reverse of range and
    // colour.
    case CHW_TEXT_SIZE: return settingButton(index, flags, {&chatTextSize, 0, CHAT_TEXT_SIZES - 1, -1, kHintTextSize});
    case CHW_COLOR: return settingButton(index, flags, {&chatColor, 0, CHAT_COLORS - 1, 1, kHintColor});
    case CHW_OLDER:
        return scrollButton(flags, 1, CHW_OLDER_ARROW, G_OLDER_ARROW, G_OLDER_ARROW_OVER, G_OLDER_ARROW_END);
    case CHW_NEWER:
        return scrollButton(flags, -1, CHW_NEWER_ARROW, G_NEWER_ARROW, G_NEWER_ARROW_OVER, G_NEWER_ARROW_END);
    case CHW_TRACK_IMAGE: return flags & MF_OVER ? 1 : 0;
    default: return 0;
    }
}

int trackChatThumb(int index, int flags)
{
    int r = trackScrollThumb(index, flags);
    if (flags & MF_LEFT_HELD) {
        // The tracker's position counts from the oldest line at the top, chatScroll from the
        // newest at the bottom, so one is the line count minus the other: with 40 lines, position
        // 30 is scroll 10. It is read after trackScrollThumb has handled the mouse.
        if (CONTROL* track = curControlAt(CHW_TRACK))
            chatWindow.chatScroll = chatLineCount - getScrollPos(track, chatLineCount);
    }
    return r;
}

int scrollChatByWheel(int, int flags)
{
    WINDOW* w = pCurWindow;
    // The wheel counts only while this window is the first entry of openWindowTbl and the pointer
    // is over the log area, also during a drag. The result is 0 in every case, even after
    // scrolling.
    if (!w || openWindowTbl[0] != w || !(flags & (MF_OVER | MF_DRAG_OVER)))
        return 0;
    CONTROL* track = curControlAt(CHW_TRACK);
    if (!track)
        return 0;
    if (chatLineCount > 0) {
        int pos = scrollByWheel(track, chatLineCount - chatWindow.chatScroll, chatLineCount, mouse.wheel);
        // Converted back from the top-based position, as in trackChatThumb.
        chatWindow.chatScroll = chatLineCount - pos;
    } else if (mouse.wheel != 0) {
        // With no lines there is nothing to scroll, so the thumb is just put back at the bottom,
        // directly above the newer button.
        CONTROL* thumb = curControlAt(CHW_THUMB);
        CONTROL* newer = curControlAt(CHW_NEWER);
        if (thumb && newer)
            thumb->y = newer->y - THUMB_HEIGHT;
    }
    return 0;
}

void installChatWindow()
{
    chatWindow = {};
    installWindowDesc(WINDOW_CHAT_BAR, kBarControls.data(), CHW_COUNT, updateChatWindow, drawChatWindow, nullptr);
    installWindowDesc(WINDOW_CHAT_BAR_COLLAPSED, kCollapsedControls.data(), CHC_COUNT, updateChatBarCollapsed,
                      drawChatWindow, nullptr);
    uiHooks.drawChatInput = drawChatInput;
    uiHooks.drawChatInputWide = drawChatInputWide;
    uiHooks.drawChatLog = drawChatLog;
    // The lambda drops the function's result, as the one for toggleChatBar does.
    uiHooks.setChatInputFocus = [] { setChatInputFocus(); };
    uiHooks.chatLineCharsHook = getChatLineChars;
    // Without this, chatScroll could stay above the new line count after the log is cleared, and
    // the view would start at an emptied slot.
    uiHooks.chatLinesClearedHook = [] { chatWindow.chatScroll = 0; };
    uiHooks.growChatHeight = growChatHeight;
    uiHooks.shrinkChatHeight = shrinkChatHeight;
    uiHooks.growChatWidth = growChatWidth;
    uiHooks.shrinkChatWidth = shrinkChatWidth;
    uiHooks.toggleChatBar = [] { toggleChatBar(); };
    uiHooks.stepChatScroll = stepChatScroll;
}
