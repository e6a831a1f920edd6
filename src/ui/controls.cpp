/*
 * Holds the working parts that windows share: scroll bars, a number pad, a drag state machine,
 * digit drawing, a name check and the close button. A scroll bar is a pair of controls whose thumb
 * position is mirrored as an offset in the track's data, and the moved flag tells the owner to
 * read that offset back. Drags run through the global dragState: a begin or pick-up fills it,
 * stepDrag advances it once per call, and the source's callback hears how the drag ended. The pad
 * draws itself and evaluates input in the same call, keeping its number in its control.
 */
#include "ui/controls.h"

#include <array>
#include <cstring>

#include "core/keystate.h"
#include "core/log.h"
#include "graphics/displist.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"

namespace {

constexpr int SE_ACCEPT = 51;
constexpr int SE_REFUSE = 55;
constexpr int SE_CLOSE = 57;
constexpr int SCREEN_CENTRE_X = 320;

CTL_TRACK_DATA* trackData(const CONTROL* track) { return static_cast<CTL_TRACK_DATA*>(track->data); }

// The thumb is the control before its track.
CONTROL* thumbOf(CONTROL* track) { return track - 1; }

// The pixels the thumb's top can travel: a track 85 high with a thumb 14 high gives 71.
int scrollRange(const CONTROL* track) { return track->h - (track - 1)->h; }

// The top edge is tested last, so a thumb taller than its track ends up at the track's top.
void clampThumb(CONTROL* track)
{
    CONTROL* p = thumbOf(track);
    if (p->y + p->h > track->y + track->h)
        p->y = track->y + track->h - p->h;
    if (p->y < track->y)
        p->y = track->y;
}

void storeThumbOffset(CONTROL* track)
{
    if (CTL_TRACK_DATA* d = trackData(track))
        d->y = thumbOf(track)->y - track->y;
}

void clearDragRecord()
{
    dragState.kind = 0;
    dragState.sourceIndex = 0;
    dragState.callback = nullptr;
    dragState.startX = 0;
    dragState.startY = 0;
    dragState.targetWindow = 0;
    dragState.targetControl = -1;
}

void takeDragMouse()
{
    windowMouseTaken = 1;
    mouse.ownerLayer = OWNER_LAYER_DRAG;
}

void endUntakenCarry()
{
    if (dragState.callback)
        dragState.callback(DRAG_CB_NOT_TAKEN, 0, dragState.sourceIndex);
    clearDragRecord();
    dragState.state = DRAG_IDLE;
}

}   // namespace

// The index must be at least 1 because the thumb is the control before the track. While the button
// is held, the thumb follows the mouse even outside the track, limited by clampThumb.
int trackScrollThumb(int index, int flags)
{
    WINDOW* w = pCurWindow;
    if (!w || index < 1 || index >= w->controlCount)
        return 0;
    CONTROL* t = &w->controls[index];
    CTL_TRACK_DATA* d = trackData(t);
    if (!d)
        return 0;
    CONTROL* p = thumbOf(t);
    int result = 0;
    // Outside a drag this drops the moved flag of the previous call. During a drag the flags
    // survive, so the call that sees the release still places the thumb once more and reports it
    // as moved.
    if (!(d->value & SCROLL_DRAGGING))
        d->value = 0;
    if (flags & MF_LEFT_HELD) {
        d->value = SCROLL_MOVED | SCROLL_DRAGGING;
        result = 1;
    }
    // Control positions are relative to the window, so the window's y is taken off; half the
    // thumb's height centres it on the mouse.
    if (d->value & SCROLL_DRAGGING)
        p->y = mouse.y - p->h / 2 - w->y;
    clampThumb(t);
    d->y = p->y - t->y;
    if (!(flags & MF_LEFT_HELD))
        d->value &= ~SCROLL_DRAGGING;
    return result;
}

int getScrollPos(const CONTROL* track, int count)
{
    const CTL_TRACK_DATA* d = trackData(track);
    int range = scrollRange(track);
    if (count <= 0 || !d || range <= 0)
        return 0;
    // Half a step is added before dividing, so the offset goes to the nearest position. With range
    // 71 and count 10 the half step is 3: offset 7 gives (3 + 7) * 10 / 71 = 1, and offset 71
    // gives 740 / 71 = 10.
    return (range / (2 * count) + d->y) * count / range;
}

// The inverse of getScrollPos: position 1 of 10 over a range of 71 puts the thumb 7 pixels down. A
// count of zero or less puts it at the top; pos itself is not limited here.
void setScrollPos(CONTROL* track, int count, int pos)
{
    CONTROL* p = thumbOf(track);
    p->y = count <= 0 ? track->y : track->y + scrollRange(track) * pos / count;
    storeThumbOffset(track);
}

// A delta of 120 is one step. The returned position has whole steps only; the fraction goes into
// the thumb's pixels, and an owner that reads the thumb back with getScrollPos lets small deltas
// add up.
int scrollByWheel(CONTROL* track, int pos, int count, int delta)
{
    if (delta == 0)
        return pos;
    if (count < 0)
        count = 0;
    CONTROL* p = thumbOf(track);
    int remembered = p->y;
    setScrollPos(track, count, pos);
    // How far the thumb stood from the exact place of pos. It is put back after the move so
    // earlier fractions are kept, but dropped at either end, where the thumb must sit exactly.
    int d0 = remembered - p->y;
    float steps = (float)delta * 0.008333334f;
    int whole = (int)steps;
    int next = pos + whole;
    if (next < 0) {
        next = 0;
        d0 = 0;
    } else if (next > count) {
        next = count;
        d0 = 0;
    }
    setScrollPos(track, count, next);
    p->y += d0;
    // A delta of 60 over range 71 and count 10 is half a step, so the thumb moves 3 pixels while
    // the position stays.
    if (count > 0)
        p->y += (int)((steps - (float)whole) * (float)scrollRange(track) / (float)count);
    clampThumb(track);
    storeThumbOffset(track);
    if (CTL_TRACK_DATA* d = trackData(track))
        d->value |= SCROLL_MOVED;
    return next;
}

namespace {

enum PadKey : int {
    PAD_KEY_NONE = -1,
    PAD_KEY_BACK = 10,
    PAD_KEY_MAX = 11,
    PAD_KEY_CLEAR = 12,
    PAD_KEY_OK = 13,
    PAD_KEY_COUNT = 14,
};

struct PAD_KEY_RECT {
    int x, y, w, h;   // hit rectangle relative to the pad
    int drawX, drawY;
};

// Digits 1 to 9 stand in rows of three with 1 to 3 lowest: key 5 has row 1 and column 1, so its
// hit rectangle starts at 24, 18. Zero and OK share the bottom row, and the other three keys form
// a column at the right.
constexpr PAD_KEY_RECT padKeyRect(int key)
{
    if (key >= 1 && key <= 9) {
        int r = (key - 1) / 3, c = (key - 1) % 3;
        return {24 * c, 38 - 20 * r, 21, 19, 10 + 24 * c, 48 - 20 * r};
    }
    if (key == 0)
        return {0, 58, 21, 19, 10, 68};
    if (key == PAD_KEY_OK)
        return {48, 58, 21, 19, 58, 68};
    int k = key - PAD_KEY_BACK;
    return {75, 18 + 20 * k, 25, 19, 87, 28 + 20 * k};
}

// Three graphics per key, chosen by look: 0 at rest, 1 held, 2 under the mouse. Key 5 under the
// mouse is 243170 + 15 + 2 = 243187.
constexpr int padKeyGraphic(int key, int look)
{
    if (key <= 9)
        return NUMBER_PAD_GRAPHIC + 3 * key + look;
    if (key == PAD_KEY_OK)
        return NUMBER_PAD_GRAPHIC + 39 + look;
    return NUMBER_PAD_GRAPHIC + 30 + 3 * (key - PAD_KEY_BACK) + look;
}

constexpr int padKeyHint(int key)
{
    switch (key) {
    case PAD_KEY_OK: return PAD_HINT_OK;
    case PAD_KEY_BACK: return PAD_HINT_BACK;
    case PAD_KEY_MAX: return PAD_HINT_MAX;
    case PAD_KEY_CLEAR: return PAD_HINT_CLEAR;
    default: return PAD_HINT_DIGIT;
    }
}

// When several digits are triggered at once, the lowest one wins.
int keyboardDigit()
{
    for (int d = 0; d <= 9; d++)
        if ((keyState[plat::VKEY_0 + d] & KEY_TRIGGER) || (keyState[plat::VKEY_NUMPAD0 + d] & KEY_TRIGGER))
            return d;
    return PAD_KEY_NONE;
}

}   // namespace

// Call it once per frame, as it both draws the keys and handles input. PAD_OK leaves the value
// untouched in the control's state for the caller to read; PAD_CHANGED means a new value was
// stored. The texts may be null, otherwise they are indexed by the NumberPadHint values.
int runNumberPad(WINDOW* w, int index, int flags, int maximum, int prio, const char* const* texts, int options,
                 int colorWord)
{
    if (!w || index < 0 || index >= w->controlCount)
        return PAD_NOTHING;
    CONTROL& c = w->controls[index];
    int x0 = w->x + c.x, y0 = w->y + c.y;
    int value = c.state;
    bool okEnabled = (options & PAD_OK_ALWAYS) || value > 0;
    int pressed = PAD_KEY_NONE;
    bool refused = false;
    DRAW_ATTR attr = defaultDrawAttr();
    std::memcpy(attr.color, &colorWord, sizeof attr.color);

    for (int key = 0; key < PAD_KEY_COUNT; key++) {
        PAD_KEY_RECT r = padKeyRect(key);
        int look = 0;
        if (isPointInRect(x0 + r.x, y0 + r.y, r.w, r.h)) {
            int hint = padKeyHint(key);
            if (key == PAD_KEY_OK && !okEnabled)
                hint = PAD_HINT_OK_ZERO;
            if (texts)
                setHintText(texts[hint]);
            look = (flags & MF_LEFT_HELD) ? 1 : 2;
            if (flags & MF_LEFT_DOWN) {
                if (key == PAD_KEY_OK && !okEnabled)
                    refused = true;
                else
                    pressed = key;
            }
        }
        // OK is the last key of the loop, so a key pressed with the mouse this frame is already
        // known here. Without one, a disabled OK shows the held look, even under the mouse.
        if (key == PAD_KEY_OK && !okEnabled && pressed == PAD_KEY_NONE)
            look = 1;
        addDispSprite(x0 + r.drawX, y0 + r.drawY, prio, padKeyGraphic(key, look), 0, &attr);
    }
    if (refused)
        playSe(SE_REFUSE, SCREEN_CENTRE_X);
    // Typed keys count only while the pad has the keyboard.
    if (options & PAD_KEYBOARD) {
        // A typed digit replaces a key clicked in the same frame, and backspace returns at once,
        // without the accept sound.
        int d = keyboardDigit();
        if (d != PAD_KEY_NONE)
            pressed = d;
        if (keyState[plat::VKEY_BACK] & KEY_TRIGGER) {
            c.state = value / 10;
            return PAD_CHANGED;
        }
    }
    if (pressed == PAD_KEY_NONE)
        return PAD_NOTHING;
    playSe(SE_ACCEPT, SCREEN_CENTRE_X);
    switch (pressed) {
    case PAD_KEY_OK: return PAD_OK;
    case PAD_KEY_BACK: value /= 10; break;
    case PAD_KEY_MAX: value = maximum; break;
    case PAD_KEY_CLEAR: value = 0; break;
    default:
        // The test avoids computing a product that could overflow. With maximum 250, value 25 and
        // key 3, 25 exceeds 247 / 10 = 24, so the value becomes 250; value 24 and key 9 pass and
        // give 249.
        value = value > (maximum - pressed) / 10 ? maximum : value * 10 + pressed;
        // Still needed when the maximum is below the digit: with maximum 5, value 0 and key 7, the
        // test above compares 0 with -2 / 10 = 0 and lets 7 through.
        if (value > maximum)
            value = maximum;
        break;
    }
    c.state = value;
    return PAD_CHANGED;
}

void resetDragState()
{
    dragState = DRAG_STATE{};
    // No target is -1, because 0 is a valid control index.
    dragState.targetControl = -1;
}

bool isDragOn() { return dragState.kind != 0; }

// Kind 0 marks an empty record, so it cannot be dragged, and a running drag blocks a second one.
// The target starts as the current window and control until setDragTarget changes it.
int beginDrag(int kind, int sourceIndex, DragCallback callback)
{
    if (kind == 0 || isDragOn())
        return 0;
    dragState.kind = kind;
    dragState.sourceIndex = sourceIndex;
    dragState.callback = callback;
    dragState.targetWindow = curWindowId;
    dragState.targetControl = curControl;
    dragState.state = DRAG_DRAGGING;
    return 1;
}

int pickUpByClick(int kind, int sourceIndex, int mouseX, int mouseY, DragCallback callback)
{
    if (!beginDrag(kind, sourceIndex, callback))
        return 0;
    dragState.startX = (int16_t)mouseX;
    dragState.startY = (int16_t)mouseY;
    dragState.state = DRAG_PICKED;
    return 1;
}

int setDragTarget(int windowId, int controlIndex)
{
    if (dragState.kind == 0)
        return 0;
    dragState.targetWindow = windowId;
    dragState.targetControl = controlIndex;
    return 1;
}

// The callback runs before the record is cleared, so it can still ask for the source and target.
// The state is read again afterwards because the callback may change it. The dropped state stays
// until the next stepDrag, although isDragOn is already false.
void dropDrag()
{
    if (!isDragOn())
        return;
    bool wasDragging = dragState.state == DRAG_DRAGGING;
    if (dragState.callback)
        dragState.callback(wasDragging ? DRAG_CB_DROP : DRAG_CB_TAKEN, 0, dragState.sourceIndex);
    bool stillDragging = dragState.state == DRAG_DRAGGING;
    clearDragRecord();
    dragState.state = stillDragging ? DRAG_DROPPED : DRAG_CARRY_DROPPED;
}

void finishCarry()
{
    if (dragState.state != DRAG_CARRYING && dragState.state != DRAG_FINISHED)
        return;
    if (dragState.callback)
        dragState.callback(DRAG_CB_FINISHED, 0, dragState.sourceIndex);
    clearDragRecord();
    dragState.state = DRAG_IDLE;
}

// Ends the drag without telling the callback.
int cancelDrag()
{
    dragState.kind = 0;
    dragState.targetWindow = 0;
    dragState.targetControl = -1;
    dragState.callback = nullptr;
    dragState.state = DRAG_IDLE;
    return 0;
}

int getDragTargetWindow() { return dragState.targetWindow; }

int getDragTargetControl() { return dragState.targetControl; }

int getDragSourceKind() { return dragState.kind; }

int getDragStartX() { return dragState.startX; }

int getDragStartY() { return dragState.startY; }

int getDragSourceIndex() { return dragState.sourceIndex; }

// A pick-up becomes a carry on one step and is ended as not taken on the next, unless finishCarry
// or dropDrag takes it in between. A held drag has no such limit and calls its callback on each
// step.
void stepDrag()
{
    switch (dragState.state) {
    case DRAG_DRAGGING:
        if (!dragState.callback) {
            takeDragMouse();
            break;
        }
        dragState.callback(DRAG_CB_FRAME, mouseButtonFlags(), dragState.sourceIndex);
        // The frame callback may itself have dropped, cancelled or replaced the drag, so the new
        // state is handled in the same step.
        switch (dragState.state) {
        case DRAG_PICKED:
            dragState.state = DRAG_CARRYING;
            mouse.ownerLayer = OWNER_LAYER_DRAG;
            break;
        case DRAG_CARRYING: endUntakenCarry(); break;
        case DRAG_CARRY_DROPPED: dragState.state = DRAG_IDLE; break;
        case DRAG_DRAGGING: mouse.ownerLayer = OWNER_LAYER_DRAG; break;
        default: break;
        }
        break;
    case DRAG_DROPPED:
    case DRAG_CARRY_DROPPED: dragState.state = DRAG_IDLE; break;
    case DRAG_PICKED:
        dragState.state = DRAG_CARRYING;
        takeDragMouse();
        break;
    case DRAG_CARRYING: endUntakenCarry(); break;
    default: break;
    }
}

namespace {

struct NUMTEXT_SIZE {
    // Start offsets for left and right alignment, the vertical offset, the gap after a character
    // and the step to the next one.
    int leftX, rightX, y, spacing, advance;
};
constexpr std::array<NUMTEXT_SIZE, NUMTEXT_SIZES> kNumTextSizes{{
    {2, 2, 5, 2, 7},
    {5, 4, 8, 2, 12},
    {5, 5, 8, 2, 13},
    {2, 3, 5, 1, 8},
}};

// Base graphic of the digits (symbols = false) or of "+-:/" (symbols = true).
int numTextBase(int size, int color, bool symbols)
{
    // In sizes 0 to 2, colours below 10 have sets ten graphics apart, so digit 7 in size 1 and
    // colour 3 is 243530 + 7. Colours from 10 up share one set.
    bool high = color >= 10;
    switch (size) {
    case 0: return symbols ? (high ? 245510 : 243400 + 10 * color) : (high ? 245500 : 243300 + 10 * color);
    case 1: return symbols ? (high ? 243600 : 243600 + 10 * color) : (high ? 243500 : 243500 + 10 * color);
    case 2: return symbols ? (high ? 243800 : 243800 + 10 * color) : (high ? 243700 : 243700 + 10 * color);
    default:
        if (high)
            return symbols ? 245550 : 245540;
        if (color == 6)
            return symbols ? 245570 : 245560;
        if (color == 7)
            return 245580;
        return symbols ? 245530 : 245520;
    }
}

int numTextGraphic(char ch, int size, int color)
{
    if (ch >= '0' && ch <= '9')
        return numTextBase(size, color, false) + (ch - '0');
    const char* p = std::strchr("+-:/", ch);
    // strchr also finds the terminator, so a zero character has to be ruled out separately.
    if (ch != '\0' && p)
        return numTextBase(size, color, true) + (int)(p - "+-:/");
    return -1;
}

}   // namespace

void drawNumberText(int x, int y, const char* text, int size, int color, int options, int prio)
{
    if (!text)
        return;
    if (size < 0 || size >= NUMTEXT_SIZES || color < 0 || color >= NUMTEXT_COLORS) {
        logOnce("drawNumberText: size %d colour %d", size, color);
        return;
    }
    const NUMTEXT_SIZE& s = kNumTextSizes[size];
    int len = (int)std::strlen(text);
    // Right-aligned text starts far enough left for its last character to stand rightX before x:
    // "123" in size 0 at x = 100 starts at 100 - 2 - 14 = 84. Characters without a graphic draw
    // nothing but still take their step.
    int cx = (options & NUMTEXT_RIGHT) ? x - s.rightX - (len - 1) * s.advance : x + s.leftX;
    for (int i = 0; i < len; i++, cx += s.advance) {
        int g = numTextGraphic(text[i], size, color);
        if (g >= 0)
            addDispSprite(cx, y + s.y, prio, g, 0, nullptr);
    }
}

int getFixedTextWidth(const char* text, int size)
{
    if (!text || !*text || size < 0 || size >= NUMTEXT_SIZES)
        return 0;
    const NUMTEXT_SIZE& s = kNumTextSizes[size];
    // The gap after the last character does not count: "123" in size 0 is 3 * 7 - 2 = 19 wide.
    return (int)std::strlen(text) * s.advance - s.spacing;
}

int isValidNameText(const char* text)
{
    if (!text || !*text)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    bool blankOnly = true;
    while (*p) {
        // A byte with the high bit set takes the next byte with it, so a second byte equal to '|'
        // or '\\' is not mistaken for a forbidden character. The pair 81 40 counts as blank, and a
        // name of blanks alone is rejected.
        if (*p & 0x80) {
            if (!p[1])
                break;
            if (!(p[0] == 0x81 && p[1] == 0x40))
                blankOnly = false;
            p += 2;
            continue;
        }
        if (*p == ',' || *p == '|' || *p == '\\')
            return 0;
        if (*p != ' ')
            blankOnly = false;
        p++;
    }
    return blankOnly ? 0 : 1;
}

// Only marks the window for closing with WF_CLOSE; the answer 1 tells that the button was pressed.
int handleCloseButton(int index, int flags)
{
    WINDOW* w = pCurWindow;
    if (!w || index < 0 || index >= w->controlCount)
        return 0;
    auto* img = static_cast<CTL_IMAGE_DATA*>(w->controls[index].data);
    int g = CLOSE_BUTTON_GRAPHIC;
    if (flags & MF_OVER) {
        setHintTextGbk("\xb9\xd8\xb1\xd5\xd5\xe2\xb8\xf6\xb4\xb0\xbf\xda\xa1\xa3");   // 关闭这个窗口。
        g = (flags & MF_LEFT_HELD) ? CLOSE_BUTTON_GRAPHIC + 1 : CLOSE_BUTTON_GRAPHIC + 2;
    }
    if (img)
        img->graphicNo = g;
    if (flags & MF_LEFT_DOWN) {
        w->flags |= WF_CLOSE;
        playSe(SE_CLOSE, SCREEN_CENTRE_X);
        return 1;
    }
    return 0;
}
