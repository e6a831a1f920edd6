/*
 * Runs the open windows once a frame from slot 0 of openWindowTbl upward, so lower slots are
 * offered the mouse first. runWindows steps the drag, tidies the table, then takes the windows in
 * turn through their drag, update, controls and draw. pCurWindow, curWindowId and curControl tell
 * the called code whose turn it is, so they must be set before it runs. windowMouseTaken is
 * cleared at the start of the frame; once takeWindowMouse sets it, the hover and click tests fail
 * for later windows, except while an object is dragged or carried.
 */
#include "ui/winmgr.h"

#include <cstring>

#include "core/action.h"
#include "core/socialdata.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"
#include "ui/chatlog.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/shortcuts.h"
#include "ui/window.h"

namespace {

constexpr int CONTROL_PRIO = 223;
constexpr int CONTROL_TEXT_LAYER = 3;
constexpr int CHAT_INPUT_WIDE = 1024;
constexpr int CHAT_RANGE_MARK = 100;

bool isCarrying() { return dragState.state == DRAG_CARRYING; }

// Ends a carry because a window took the mouse; an object in DRAG_DRAGGING is left alone. The
// callback runs before cancelDrag so that it still finds the drag state of the carry.
void endCarryTaken()
{
    if (!isCarrying())
        return;
    if (dragState.callback)
        dragState.callback(DRAG_CB_TAKEN, 0, dragState.sourceIndex);
    cancelDrag();
}

bool mouseIn(int x, int y, int w, int h) { return mouse.x >= x && mouse.x < x + w && mouse.y >= y && mouse.y < y + h; }

// Moves the window to lower slots past those whose layer is equal or higher, shifting them up by
// one. With layers 1, 2, 2, raising slot 2 puts it in slot 1, where layer 1 stops it.
void moveWindowFrontOfLayer(int slot)
{
    WINDOW* w = openWindowTbl[slot];
    int to = slot;
    while (to > 0 && openWindowTbl[to - 1] && openWindowTbl[to - 1]->layer >= w->layer) {
        openWindowTbl[to] = openWindowTbl[to - 1];
        to--;
    }
    openWindowTbl[to] = w;
}

// The task's draw attributes with its pending overrides, as the task list
// draws its own sprites.
DRAW_ATTR taskDrawAttr(const ACTION* t)
{
    DRAW_ATTR a = t->attr;
    // The mask bits run against the array for the first three channels: bit 0 replaces color[2]
    // and bit 2 replaces color[0].
    if (t->colorMask & 0x1)
        a.color[2] = t->colorOverride[2];
    if (t->colorMask & 0x2)
        a.color[1] = t->colorOverride[1];
    if (t->colorMask & 0x4)
        a.color[0] = t->colorOverride[0];
    if (t->colorMask & 0x8)
        a.color[3] = t->colorOverride[3];
    // Only the masked bits change: flags 0x05 with mask 0x04 and bits 0x02 give 0x01, as bit 0x02
    // lies outside the mask.
    if (t->attrFlagMask)
        a.drawFlags = (uint8_t)((a.drawFlags & ~t->attrFlagMask) | (t->attrFlagBits & t->attrFlagMask));
    // Comes last, so it wins over an override of color[3].
    if (t->flags & ACT_HALF_ALPHA)
        a.color[3] = 128;
    return a;
}

void drawImageControl(const CTL_IMAGE_DATA& d, int x, int y)
{
    DRAW_ATTR a = defaultDrawAttr();
    std::memcpy(a.color, &d.attrWord, sizeof a.color);   // tint and translucency
    // An all-zero rectangle stands for the whole graphic, so no part is cut out.
    if (d.left == 0 && d.top == 0 && d.width == 0 && d.height == 0) {
        addDispSpriteRec(x, y, CONTROL_PRIO, d.graphicNo, 0, 1, &a);
        return;
    }
    // The cut is shifted by the graphic's own offset; it stays unshifted when the graphic number
    // has no index.
    int16_t offX = 0, offY = 0;
    int index = 0;
    if (getGraphicIndex(d.graphicNo, &index))
        getGraphicOffset(index, &offX, &offY);
    a.srcX = (int16_t)(d.left + offX);
    a.srcY = (int16_t)(d.top + offY);
    a.srcW = (int16_t)d.width;
    a.srcH = (int16_t)d.height;
    a.partOnly = 1;
    addDispSpriteRec(x, y, CONTROL_PRIO, d.graphicNo, 0, 1, &a);
}

void drawAnimControl(const CTL_ANIM_DATA& d, int x, int y)
{
    ACTION* t = d.task;
    if (!t)
        return;
    // The animation advances here, by drawing, so a control that isn't drawn stands still.
    stepAnimation(t, 100, d.playOnce ? 1 : 0, 0);
    if (t->graphicNo == -1)
        return;
    DRAW_ATTR a = taskDrawAttr(t);
    addDispBitmap(x + getAnimationOffset(t, 0), y + getAnimationOffset(t, 1), CONTROL_PRIO, t->graphicNo, 0, &a);
}

void drawEditControl(const CTL_EDIT_DATA* d)
{
    // Only the focused field is drawn here. The chat line also needs chatInputShown to be 1; other
    // fields go to the wide hook.
    if (d != pFocusEditCtl || !d->field)
        return;
    if (d->field == &chatInput) {
        if (chatInputShown == 1 && uiHooks.drawChatInput)
            uiHooks.drawChatInput(d->field);
    } else if (uiHooks.drawChatInputWide) {
        uiHooks.drawChatInputWide(d->field, CHAT_INPUT_WIDE);
    }
}

// The diamond of chat-range marks around the player's own character.
void drawChatRangeMarks()
{
    if (chatRangeShowTime <= 0)
        return;
    ACTION* p = uiHooks.getPlayerChara ? uiHooks.getPlayerChara() : nullptr;
    if (p) {
        int r = chatRange;
        // Start of the first row, set so that the middle mark lies at x - 31, y - 23. With a range
        // of 1 the row starts at x - 95; one step along the row and one row down add 64 to x, and
        // their y steps of -24 and +24 cancel out.
        int rowX = p->x - 64 * r - 31, rowY = p->y - 23;
        for (int i = 0; i <= 2 * r; i++) {
            int mx = rowX, my = rowY;
            for (int j = 0; j <= 2 * r; j++) {
                addDispSpriteRaw(mx, my, 3, CHAT_RANGE_MARK, 0, nullptr);
                mx += 32;
                my -= 24;
            }
            rowX += 32;
            rowY += 24;
        }
    }
    // Counts calls that find it above 0, also those without a player character.
    chatRangeShowTime--;
}

}   // namespace

int mouseButtonFlags()
{
    int f = 0;
    if (mouse.events & MOUSE_LEFT_DOWN)
        f |= MF_LEFT_DOWN;
    if (mouse.events & MOUSE_RIGHT_DOWN)
        f |= MF_RIGHT_DOWN;
    if (mouse.held & MOUSE_HELD_LEFT)
        f |= MF_LEFT_HELD;
    if (mouse.held & MOUSE_HELD_RIGHT)
        f |= MF_RIGHT_HELD;
    if (mouse.events & MOUSE_LEFT_DOUBLE)
        f |= MF_LEFT_DOUBLE;
    if (mouse.events & MOUSE_RIGHT_DOUBLE)
        f |= MF_RIGHT_DOUBLE;
    if (mouse.pulses & MOUSE_HELD_LEFT)
        f |= MF_LEFT_PULSE;
    if (mouse.pulses & MOUSE_HELD_RIGHT)
        f |= MF_RIGHT_PULSE;
    return f;
}

// Claims the mouse for the window layer and ends a carry. Call it only after the current window's
// controls had their turn, or those still to run lose their mouse flags.
void takeWindowMouse()
{
    mouse.ownerLayer = OWNER_LAYER_WINDOW;
    windowMouseTaken = 1;
    endCarryTaken();
}

int isPointInRect(int x, int y, int w, int h) { return mouseIn(x, y, w, h) ? 1 : 0; }

int compactWindows()
{
    int count = 0;
    int i = 0;
    while (i < MAX_OPEN_WINDOWS) {
        WINDOW* w = openWindowTbl[i];
        if (!w) {
            // Pulls the next window into the gap and looks at slot i again, so that its close and
            // raise flags are handled too.
            int next = i + 1;
            while (next < MAX_OPEN_WINDOWS && !openWindowTbl[next])
                next++;
            if (next == MAX_OPEN_WINDOWS)
                break;
            openWindowTbl[i] = openWindowTbl[next];
            openWindowTbl[next] = nullptr;
            continue;
        }
        if (w->flags & WF_CLOSE) {
            closeWindow(w);
            // Shifts the rest down in order. i stays put, because the window that moved into this
            // slot hasn't been checked yet.
            for (int k = i; k < MAX_OPEN_WINDOWS - 1; k++)
                openWindowTbl[k] = openWindowTbl[k + 1];
            openWindowTbl[MAX_OPEN_WINDOWS - 1] = nullptr;
            continue;
        }
        if (w->flags & WF_RAISE) {
            w->flags &= ~WF_RAISE;
            // The windows this pushes up come from slots below i and were already checked, so
            // going on with i + 1 skips none.
            moveWindowFrontOfLayer(i);
        }
        count++;
        i++;
    }
    return count;
}

// Moves the current window by its hit areas and reports whether it holds the mouse. A non-zero
// result makes runWindows take the mouse for it.
int dragWindow()
{
    WINDOW* w = pCurWindow;
    int result = 0;
    bool dragging = dragState.state == DRAG_DRAGGING;
    bool leftDown = (mouse.events & MOUSE_LEFT_DOWN) != 0;
    if (!dragging && !(w->flags & WDF_FIXED)) {
        if (w->flags & WF_DRAGGING) {
            if (mouse.held & MOUSE_HELD_LEFT) {
                // Adds the mouse's movement since the last frame: grabbed at 100 with the mouse
                // now at 107, the window moves by 7 and 107 becomes the new grab point.
                w->x += mouse.x - w->grabX;
                w->y += mouse.y - w->grabY;
                w->grabX = mouse.x;
                w->grabY = mouse.y;
            } else {
                w->flags &= ~WF_DRAGGING;
            }
            // Also reported on the frame of the release, so the window keeps the mouse until the
            // drag is over.
            result = DW_DRAGGING;
        } else if (leftDown) {
            for (int k = 0; k < w->hitCount && k < MAX_HIT_AREAS; k++) {
                const WIN_RECT& r = w->hit[k];
                if (windowMouseTaken == 0 && mouseIn(w->x + r.x, w->y + r.y, r.w, r.h)) {
                    w->grabX = mouse.x;
                    w->grabY = mouse.y;
                    w->flags |= WF_DRAGGING;
                    result += DW_DRAGGING;
                }
            }
        }
    }
    if (w->flags & WDF_NO_MOUSE)
        return result;
    // During an object drag or carry the window only reports that the mouse is over it; it isn't
    // raised, and windowMouseTaken doesn't matter.
    if (dragging || isCarrying()) {
        if (mouseIn(w->x, w->y, w->w, w->h))
            result += DW_OVER;
        return result;
    }
    if (windowMouseTaken)
        return result;
    if (mouseIn(w->x, w->y, w->w, w->h)) {
        result += DW_OVER;
        // Only a mark: compactWindows does the move on the next frame, so the table isn't
        // reordered while runWindows walks it.
        if (leftDown)
            w->flags |= WF_RAISE;
    }
    return result;
}

// Works out the control's mouse flags and calls its handler, also when they are 0. A non-zero
// return takes the mouse. The caller sets curControl to index first, as the drop test compares
// against it.
void runControl(int index)
{
    WINDOW* w = pCurWindow;
    CONTROL& c = w->controls[index];
    int x = w->x + c.x, y = w->y + c.y;
    int flags = 0;
    switch (dragState.state) {
    case DRAG_DRAGGING:
    case DRAG_CARRYING:
    case DRAG_DROPPED:
    case DRAG_CARRY_DROPPED:
        if (mouse.ownerLayer < OWNER_LAYER_WINDOW && mouseIn(x, y, c.w, c.h)) {
            if (dragState.state == DRAG_DRAGGING || dragState.state == DRAG_CARRYING)
                flags = MF_DRAG_OVER;
            // Button bits reach only the control recorded as the drag's target.
            if (dragState.targetWindow == curWindowId && dragState.targetControl == curControl)
                flags |= mouseButtonFlags();
        }
        break;
    default:
        if (windowMouseTaken == 0 && mouseIn(x, y, c.w, c.h)) {
            flags = MF_OVER | mouseButtonFlags();
            if (c.type == CTL_TRACKER && c.data) {
                auto* d = static_cast<CTL_TRACK_DATA*>(c.data);
                d->x = mouse.x - x;
                d->y = mouse.y - y;
            }
        }
        break;
    }
    // Tests where the carry began, not where the mouse is now, so the source control keeps this
    // flag while the mouse is elsewhere.
    if (isCarrying() && dragState.startX >= x && dragState.startX < x + c.w && dragState.startY >= y &&
        dragState.startY < y + c.h)
        flags |= MF_PICKUP_INSIDE;
    if (c.active == CTL_ACTIVE && c.handler(index, flags))
        takeWindowMouse();
}

int handleControlDefault(int, int) { return 0; }

int handleTitleBar(int, int flags)
{
    if (flags & MF_LEFT_DOWN)
        pCurWindow->flags |= WF_RAISE;
    if (flags & MF_OVER)
        return 1;
    // Shifts MF_DRAG_OVER (0x20) down to 1, so the title bar takes the mouse for a dragged object
    // as well.
    return (flags & MF_DRAG_OVER) >> 5;
}

void drawWindowControls()
{
    WINDOW* w = pCurWindow;
    for (int j = 0; j < w->controlCount; j++) {
        const CONTROL& c = w->controls[j];
        if (c.active != CTL_ACTIVE || !c.data)
            continue;
        int x = w->x + c.x, y = w->y + c.y;
        switch (c.type) {
        case CTL_IMAGE: drawImageControl(*static_cast<const CTL_IMAGE_DATA*>(c.data), x, y); break;
        case CTL_ANIM: drawAnimControl(*static_cast<const CTL_ANIM_DATA*>(c.data), x, y); break;
        case CTL_TEXT: {
            const auto* d = static_cast<const CTL_TEXT_DATA*>(c.data);
            // For texts, w and h are an offset that is subtracted from the position.
            if (d->text && d->gbk)
                addTextGbk(x - c.w, y - c.h, CONTROL_TEXT_LAYER, d->font, d->color, d->text, 0);
            else if (d->text)
                addTextFont(x - c.w, y - c.h, CONTROL_TEXT_LAYER, d->font, d->color, d->text, 0);
            break;
        }
        case CTL_EDIT: drawEditControl(static_cast<const CTL_EDIT_DATA*>(c.data)); break;
        case CTL_CHATLOG:
            if (uiHooks.drawChatLog)
                uiHooks.drawChatLog(x + 5, y);
            break;
        case CTL_DIGITS: {
            const auto* d = static_cast<const CTL_DIGITS_DATA*>(c.data);
            if (d->text)
                drawNumberText(x, y, d->text, d->size, d->color, d->options, CONTROL_PRIO);
            break;
        }
        default: break;
        }
    }
    clearTextLayer(CONTROL_TEXT_LAYER);
    drawChatRangeMarks();
}

int runWindows()
{
    mapClickEnable = 0;
    mapCursorEnable = 0;
    windowMouseTaken = 0;
    stepDrag();
    openWindowCount = compactWindows();

    // The value returned by one window's draw becomes the input of the next window's update.
    int input = 1;
    for (int i = 0; i < openWindowCount && i < MAX_OPEN_WINDOWS; i++) {
        WINDOW* w = openWindowTbl[i];
        if (!w)
            continue;
        pCurWindow = w;
        pCurWindowSave = &windowSaveTbl[w->id];
        curWindowId = w->id;
        // Runs before the update and the controls, so they work with the position after the drag.
        int over = dragWindow();
        int r = w->update(input);
        // A hook or handler may close its own window by group; it is gone then.
        if (openWindowTbl[i] != w)
            continue;
        for (curControl = 0; openWindowTbl[i] == w && curControl < w->controlCount; curControl++)
            if (w->controls[curControl].active == CTL_ACTIVE)
                runControl(curControl);
        curControl = -1;
        if (openWindowTbl[i] != w)
            continue;
        // Follows the controls on purpose: runControl gives no hover or click flags once the mouse
        // is taken. The window then claims it even if no handler did.
        if (over) {
            takeWindowMouse();
            r = 0;
        }
        input = w->draw(r);
    }
    handleShortcutKeys();
    typeChatPhrase();
    curWindowId = 0;
    // An object dragged outside the windows turns the map cursor on, and the mouse then counts as
    // held by the window layer.
    if (dragState.state == DRAG_DRAGGING && mouse.ownerLayer < OWNER_LAYER_WINDOW) {
        mapCursorEnable = 1;
        mouse.ownerLayer = OWNER_LAYER_WINDOW;
    }
    pCurWindow = nullptr;
    pCurWindowSave = nullptr;
    return 1;
}
