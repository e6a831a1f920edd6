/*
 * Turns raw mouse input into per-frame state and finds what lies under the pointer. The handle
 * functions set held, event and pulse bits in mouse; updateMouse starts a new frame by clearing
 * events and wheel, refreshing hold times and pulses, and showing the cursor asked for in the
 * frame that ends. pickHoverObject gives way to a window that took the mouse, then tries hoverable
 * texts and then sprites, leaving the winner in mouse.ownerLayer and, for a task that allows it, a
 * tooltip in hintText. It walks dispSortKeys in order, so the display list must be sorted
 * beforehand.
 */
#include "ui/mouse.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/action.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "platform/platform.h"
#include "ui/clickcount.h"
#include "ui/hooks.h"
#include "ui/state.h"

// Indexed by CursorShape, so the rows must keep that enum's order.
const std::array<CURSOR_SHAPE, CURSOR_SHAPE_COUNT> cursorTbl = {{
    {245400, 0, 0, 107},
    {245403, -20, -30, 108},
    {245404, -10, -10, 109},
    {246696, -23, -22, 117},
    {246689, -16, -25, 111},
    {246690, -9, -22, 112},
    {246691, -7, -16, 113},
    {246692, -9, -10, 114},
    {246693, -16, -7, 115},
    {246694, -23, -10, 116},
    {246695, -25, -16, 110},
}};

// One phase passes per pickHoverObject call: 0-44 give 250, 45-49 give 15, 50-54 give 2 and 55-59
// give 15 again, so the colour holds for three quarters of the cycle and then flickers.
const std::array<uint8_t, HOVER_BLINK_PHASES> hoverBlinkTbl = [] {
    std::array<uint8_t, HOVER_BLINK_PHASES> t{};
    for (int i = 0; i < HOVER_BLINK_PHASES; i++)
        t[i] = i < 45 ? 250 : i < 50 ? 15 : i < 55 ? 2 : 15;
    return t;
}();

namespace {

// Text hit kinds of a TEXT_ITEM.
enum TextHitKind : uint8_t { TEXT_HIT_NONE = 0, TEXT_HIT_PLAIN = 1, TEXT_HIT_FRAME = 2, TEXT_HIT_FILL = 3 };
// pickNo of a display entry: 1 hit only, 2 framed, 3 and up a group framed together.
enum PickNo : int { PICK_NONE = 0, PICK_FRAMED = 2, PICK_GROUP_FIRST = 3 };
enum BoxType : int { BOX_FRAME = 0, BOX_FILLED = 1 };
constexpr int PULSE_DELAY_MS = 500;
constexpr int PULSE_PERIOD_MS = 100;
constexpr int BATTLE_WATCHER_POS = 20;
constexpr uint32_t COMBATANT_MARKED = 0x2000;

// One button's pulse: off up to 500 ms held, then one every 100 ms.
void stepPulse(int bit, uint32_t holdMs, uint32_t& pulseTime)
{
    // The press itself has already set the bit; clearing it here leaves one pulse per short click.
    // Held on, an update at 510 ms pulses and stores 510, one at 530 clears the bit, and one at
    // 610 pulses again because 610 - 510 reaches 100.
    if (holdMs <= PULSE_DELAY_MS) {
        pulseTime = 0;
        mouse.pulses &= ~bit;
    } else if (pulseTime == 0 || holdMs - pulseTime >= PULSE_PERIOD_MS) {
        mouse.pulses |= bit;
        pulseTime = holdMs;
    } else {
        mouse.pulses &= ~bit;
    }
}

void updateCursor()
{
    int shape = mouse.cursorRequest >= 0 && mouse.cursorRequest < CURSOR_SHAPE_COUNT ? mouse.cursorRequest : 0;
    if (smoothCursor != 0) {
        // The system is told only of a change, and only while the pointer is inside the window;
        // until then appliedCursor stays as it was and the change remains pending.
        if (mouse.cursorRequest != pointerState.appliedCursor && plat::pointerInClient()) {
            plat::setCursor(classCursorHandle(shape));
            pointerState.appliedCursor = mouse.cursorRequest;
        }
    } else if (mouse.sysCursorShown == 0) {
        DRAW_ATTR attr = defaultDrawAttr();
        attr.drawFlags = DRAW_BASE_PALETTE;
        const CURSOR_SHAPE& c = cursorTbl[shape];
        addDispSprite(mouse.x + c.offX + 16, mouse.y + c.offY + 16, CURSOR_SPRITE_PRIO, c.graphicNo, 0, &attr);
    }
}

// A colour cursor from the shape's sprite, its hot spot where the drawn
// sprite would put the mouse.
int makeClassCursor(int shape)
{
    const CURSOR_SHAPE& c = cursorTbl[shape];
    int index = 0;
    getGraphicIndex(c.graphicNo, &index);
    uint8_t* px = nullptr;
    int w = 0, h = 0, palSize = 0;
    if (index <= 0 || !readGraphic(index, &px, &w, &h, &palSize))
        return 0;
    decodedNo = -1;   // the decode buffer now holds this graphic
    int16_t gx = 0, gy = 0;
    getGraphicOffset(index, &gx, &gy);
    // A graphic with its own palette carries it right behind the w * h pixels, three bytes per
    // colour in blue, green, red order; otherwise basePalette supplies the colours.
    const uint8_t* own = palSize > 0 ? px + (size_t)w * h : nullptr;
    std::vector<uint32_t> argb((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The rows are stored bottom up, so output row 0 reads source row h - 1. Index 0 is
            // transparent: its argb entry keeps the 0 the vector was filled with.
            uint8_t v = px[(size_t)(h - 1 - y) * w + x];
            if (v == 0)
                continue;
            uint32_t r = own ? own[v * 3 + 2] : basePalette[v].red;
            uint32_t g = own ? own[v * 3 + 1] : basePalette[v].green;
            uint32_t b = own ? own[v * 3] : basePalette[v].blue;
            argb[(size_t)y * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    // Shape 1 has offsets -20 and -30, so with a graphic offset of 0 its hot spot is -(-20 + 16) =
    // 4 across and -(-30 + 16) = 14 down.
    return plat::createColorCursor(argb.data(), w, h, -(c.offX + 16 + gx), -(c.offY + 16 + gy));
}

bool spriteSize(int bmpNo, int& w, int& h)
{
    if (!loadSpriteSurface(bmpNo))
        return false;
    w = spriteSurface[bmpNo].width;
    h = spriteSurface[bmpNo].height;
    return true;
}

int absDiff(int a, int b) { return a > b ? a - b : b - a; }

// The hoverable texts queued this frame; true when one took the mouse.
bool pickHoverText()
{
    // The first text in queue order that contains the mouse wins. The hit area reaches 2 pixels
    // beyond the text; a font outside fontTbl counts as height 0, which leaves 5 rows around t.y.
    for (int i = 0; i < textItemCount; i++) {
        const TEXT_ITEM& t = textQueue.items[i];
        if (t.hitKind == TEXT_HIT_NONE)
            continue;
        int w = getTextWidth(t.text, t.font);
        int h = t.font < FONT_COUNT ? fontTbl[t.font].textHeight : 0;
        if (mouse.x < t.x - 2 || mouse.x > t.x + w + 2 || mouse.y < t.y - 2 || mouse.y > t.y + h + 2)
            continue;
        if (t.hitKind == TEXT_HIT_FRAME || t.hitKind == TEXT_HIT_FILL) {
            if (t.hitKind == TEXT_HIT_FRAME)
                addDispBox(t.x - 3, t.y - 4, t.x + w + 2, t.y + h + 4, 218, hoverBlinkColor, BOX_FRAME);
            else
                addDispBox(t.x - 3, t.y - 4, t.x + w + 2, t.y + h + 4, 214, t.boxColor, BOX_FILLED);
            // The box joins a list that was already sorted, so another sort is needed to give it
            // its place by priority.
            sortDispList();
        }
        mouse.ownerLayer = OWNER_WINDOW;
        hintColor = 0;
        return true;
    }
    return false;
}

// Without a task the whole sprite rectangle counts, edges included. With one, a fixed reach to
// either side of e.x - offX counts, whatever the sprite's width.
bool spriteUnderMouse(const DISP_ENTRY& e, int w, int h)
{
    const ACTION* task = static_cast<const ACTION*>(e.owner);
    if (!task)
        return mouse.x >= e.x && mouse.x <= e.x + w && mouse.y >= e.y && mouse.y <= e.y + h;
    if (procNo == PROC_BATTLE || procNo == PROC_CHAR_SELECT) {
        // Only the lowest 96 rows count here: a sprite 140 high at y 200 is hit from 244 to 340,
        // one 60 high over its full height.
        int band = h < 96 ? h : 96;
        return absDiff(mouse.x, e.x - task->offX) <= 24 && mouse.y >= e.y + h - band && mouse.y <= e.y + h;
    }
    return absDiff(mouse.x, e.x - task->offX) <= 16 && absDiff(mouse.y, e.y - task->offY) <= 12;
}

void writeLongForm(int level, const char* name, int lp, int maxLp, int fp, int maxFp)
{
    // "Lv level name 生命 lp/max 魔力 fp/max" (GBK)
    std::snprintf(hintText, sizeof hintText, "Lv %-3d %-16s \xC9\xFA\xC3\xFC%4d/%-4d \xC4\xA7\xC1\xA6%4d/%-4d", level,
                  name, lp, maxLp, fp, maxFp);
}

void writeLevelName(int level, const char* name)
{
    std::snprintf(hintText, sizeof hintText, "Lv %-3d %-16s", level, name);
}

void writeFieldTooltip(const ACTION* t)
{
    const char* name = t->charaText + CHARA_NAME;
    const char* second = t->charaText + CHARA_NICK;
    const char* extra = t->charaText + 128;
    // The first matching flag decides, so the order of these tests is a ranking. The own
    // character's figures come from playerStatus, not from the task.
    if (t->flags & HOVER_OWN_CHARA) {
        writeLongForm(t->level, name, playerStatus.lp, playerStatus.maxLp, playerStatus.fp, playerStatus.maxFp);
    } else if (t->flags & HOVER_LEVEL_NAME) {
        writeLevelName(t->level, name);
    } else if (t->flags & HOVER_PLAYER) {
        std::snprintf(hintText, sizeof hintText, "Lv %-3d %-16s [%-16s]", t->level, name, second);
        if (extra[0]) {
            std::snprintf(hintText2, sizeof hintText2, "%-16s", extra);
            hintText2Color = 4;
        }
    } else if (t->flags & HOVER_NPC) {
        writeLevelName(t->level, second[0] ? second : name);
        setCursorShape(CURSOR_CLICKABLE, 0);
    } else if (t->flags & HOVER_ITEM) {
        // Without the hook the value is 0 and the name stands alone; a value of 5 gives name(5).
        int value = uiHooks.getFieldItemValue ? uiHooks.getFieldItemValue(t) : 0;
        if (value > 0)
            std::snprintf(hintText, sizeof hintText, "%s(%d)", name, value);
        else
            std::snprintf(hintText, sizeof hintText, "%s", name);
        setCursorShape(CURSOR_CLICKABLE, 0);
    } else if (t->flags & HOVER_GOLD) {
        std::snprintf(hintText, sizeof hintText, "%s", name);
        setCursorShape(CURSOR_CLICKABLE, 0);
    } else if (t->flags & HOVER_NAME_ONLY) {
        std::snprintf(hintText, sizeof hintText, "%s", name);
    }
}

void writeBattleTooltip(const ACTION* t)
{
    int pos = -1, own = BATTLE_WATCHER_POS;
    uint32_t flagWord = 0;
    if (!uiHooks.getCombatantHoverInfo || !uiHooks.getCombatantHoverInfo(t, &pos, &flagWord, &own))
        own = BATTLE_WATCHER_POS;
    const char* name = t->charaText + CHARA_NAME;
    // Positions 0-9 form one side and 10-19 the other. With own 3, position 7 gets the long form
    // with lp and fp, while 12 gets only level and name. An own of 20, kept when the hook is unset
    // or declines, matches neither side.
    bool ownSide = own < BATTLE_WATCHER_POS && pos >= 0 && (pos < 10) == (own < 10) && pos < 20;
    if (ownSide)
        writeLongForm(t->level, name, t->lp, t->maxLp, t->fp, t->maxFp);
    else
        writeLevelName(t->level, name);
    if (pos >= 0 && pos < 10 && (flagWord & COMBATANT_MARKED))
        hintColor = 4;
}

void writeTooltip(const ACTION* t)
{
    if (!t || !(t->flags & HOVER_TOOLTIP))
        return;
    // The task's colour goes in first, so that the writers and then the tags found in the finished
    // text can replace it; [han] is tested before [kok] and wins when both occur.
    hintColor = (int)t->charaFlags;
    if (procNo == PROC_FIELD && t->animNo > 0)
        writeFieldTooltip(t);
    else if (procNo == PROC_BATTLE)
        writeBattleTooltip(t);
    if (std::strstr(hintText, "[han]"))
        hintColor = 1;
    else if (std::strstr(hintText, "[kok]"))
        hintColor = 5;
}

void frameHoveredSprite(const DISP_ENTRY& e, int prio, int w, int h)
{
    int boxPrio = prio >= 226 ? 228 : prio >= OWNER_WINDOW ? 218 : 206;
    const ACTION* task = static_cast<const ACTION*>(e.owner);
    // Only the lowest band applies the task's scale: at 1.5 a sprite 40 wide gets a frame for 60.
    if (boxPrio == 206 && task && (task->scaleX != 1.0f || task->scaleY != 1.0f)) {
        w = (int)(w * task->scaleX);
        h = (int)(h * task->scaleY);
    }
    addDispBox(e.x - 2, e.y - 2, e.x + w + 2, e.y + h + 2, boxPrio, hoverBlinkColor, BOX_FRAME);
}

}   // namespace

void initMouse() { mouse = MOUSE_STATE{}; }

void updateMouse()
{
    // Events last from the handler that sets them until this line, so game code must read them
    // before the next call.
    mouse.events = 0;
    uint32_t now = plat::getTickCount();
    if (mouse.held & MOUSE_HELD_LEFT)
        mouse.leftHoldMs = now - mouse.leftPressTime;
    if (mouse.held & MOUSE_HELD_RIGHT)
        mouse.rightHoldMs = now - mouse.rightPressTime;
    stepPulse(MOUSE_HELD_LEFT, mouse.leftHoldMs, pointerState.leftPulseTime);
    stepPulse(MOUSE_HELD_RIGHT, mouse.rightHoldMs, pointerState.rightPulseTime);
    // Must come before cursorRequest is reset, or the arrow would show whatever was asked for.
    updateCursor();
    mouse.cursorRequest = 0;
    mouse.wheel = 0;
}

int setCursorShape(int shape, int force)
{
    // Zero is both the arrow and no request, so asking for the arrow without force does not block
    // a later shape; with force it cancels an earlier one.
    if (!force && mouse.cursorRequest != 0)
        return mouse.cursorRequest;
    mouse.cursorRequest = shape;
    return shape;
}

int classCursorHandle(int shape)
{
    if (shape < 0 || shape >= CURSOR_SHAPE_COUNT)
        shape = CURSOR_ARROW;
    if (!pointerState.classCursorsMade) {
        // All shapes are made together; one whose sprite cannot be read keeps 0 and is not tried
        // again once classCursorsMade is set.
        for (int i = 0; i < CURSOR_SHAPE_COUNT; i++)
            pointerState.classCursors[i] = makeClassCursor(i);
        pointerState.classCursorsMade = graphicNoIndex != nullptr;   // else again once graphics are loaded
    }
    return pointerState.classCursors[shape];
}

void drawHoverTextBox(int group)
{
    // Taken before the loop, so boxes added inside it are not visited. The caller has to sort the
    // list afterwards.
    int count = dispCount;
    for (int k = 0; k < count; k++) {
        const DISP_ENTRY& e = dispList[dispSortKeys[k].no];
        int w, h;
        if (e.pickNo != group || !spriteSize(e.bmpNo, w, h))
            continue;
        int boxPrio = dispSortKeys[k].prio < OWNER_WINDOW ? 206 : 218;
        addDispBox(e.x - 2, e.y - 2, e.x + w + 2, e.y + h + 2, boxPrio, hoverBlinkColor, BOX_FRAME);
    }
}

void pickHoverObject()
{
    pointerState.hoverBlinkPhase = (pointerState.hoverBlinkPhase + 1) % HOVER_BLINK_PHASES;
    hoverBlinkColor = hoverBlinkTbl[pointerState.hoverBlinkPhase];
    hoverDispNo = -1;
    if (windowMouseTaken) {
        // The flag is used up here and has to be set afresh for each frame; ownerLayer keeps the
        // value it has.
        windowMouseTaken = 0;
        return;
    }
    if (pickHoverText())
        return;
    for (int i = dispCount - 1; i >= 0; i--) {
        int n = dispSortKeys[i].no;
        const DISP_ENTRY& e = dispList[n];
        int w, h;
        if (e.pickNo == PICK_NONE || !spriteSize(e.bmpNo, w, h) || !spriteUnderMouse(e, w, h))
            continue;
        // Taken before sortDispList runs, which can put another key at position i; n names the
        // entry itself and stays valid.
        int prio = dispSortKeys[i].prio;
        hoverDispNo = n;
        if (e.pickNo == PICK_FRAMED)
            frameHoveredSprite(e, prio, w, h);
        else if (e.pickNo >= PICK_GROUP_FIRST)
            drawHoverTextBox(e.pickNo);
        sortDispList();
        writeTooltip(static_cast<const ACTION*>(e.owner));
        mouse.ownerLayer = prio;
        return;
    }
    mouse.ownerLayer = OWNER_NONE;
    hintColor = 0;
}

void setMousePos(int x, int y)
{
    mouse.x = x;
    mouse.y = y;
}
namespace {

// Per button: its bit in held and pulses, its event bits, where it went
// down and up, and its press time.
struct Button {
    int bit;
    int downEvent, upEvent, doubleEvent;
    int *pressX, *pressY, *releaseX, *releaseY;
    uint32_t *pressTime, *holdMs;
};

// The pointers lead into the mouse object. initMouse assigns over that object, so they stay valid.
// doubleEvent holds the down bit too, so code that tests only for a press also sees the second
// click.
const Button leftButton = {
    MOUSE_HELD_LEFT,      MOUSE_LEFT_DOWN,   MOUSE_LEFT_UP,       MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE,
    &mouse.leftPressX,    &mouse.leftPressY, &mouse.leftReleaseX, &mouse.leftReleaseY,
    &mouse.leftPressTime, &mouse.leftHoldMs};
const Button rightButton = {
    MOUSE_HELD_RIGHT,      MOUSE_RIGHT_DOWN,   MOUSE_RIGHT_UP,       MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE,
    &mouse.rightPressX,    &mouse.rightPressY, &mouse.rightReleaseX, &mouse.rightReleaseY,
    &mouse.rightPressTime, &mouse.rightHoldMs};

void press(const Button& b, int events, int x, int y)
{
    mouse.held |= b.bit;
    mouse.events |= events;
    mouse.pulses |= b.bit;
    *b.pressX = x;
    *b.pressY = y;
    *b.pressTime = plat::getTickCount();
    *b.holdMs = 0;
}

// A press and release within one frame keep the press's pulse, so that
// auto-repeat controls see the short click.
void release(const Button& b, int x, int y)
{
    mouse.held &= ~b.bit;
    if (!(mouse.events & b.downEvent))
        mouse.pulses &= ~b.bit;
    mouse.events |= b.upEvent;
    *b.releaseX = x;
    *b.releaseY = y;
    *b.pressTime = *b.holdMs = 0;
}

// A position pressed clickCounter.clickThreshold times is reported ("CH" 1) and the
// counting starts afresh.
void countPress(int x, int y, int button)
{
    if (countClick(x, y, button) < clickCounter.clickThreshold)
        return;
    if (uiHooks.sendClickReport)
        uiHooks.sendClickReport();
    // Runs with or without the hook, so a count at the threshold does not carry over into the next
    // press.
    initClickCounter();
}

}   // namespace

void handleLeftButtonDown(int x, int y)
{
    press(leftButton, leftButton.downEvent, x, y);
    countPress(x, y, 0);
}

void handleLeftButtonUp(int x, int y) { release(leftButton, x, y); }

void handleLeftDoubleClick(int x, int y) { press(leftButton, leftButton.doubleEvent, x, y); }

void handleRightButtonDown(int x, int y)
{
    press(rightButton, rightButton.downEvent, x, y);
    countPress(x, y, 1);
}

void handleRightButtonUp(int x, int y) { release(rightButton, x, y); }

void handleRightDoubleClick(int x, int y) { press(rightButton, rightButton.doubleEvent, x, y); }

void addMouseWheel(int delta) { mouse.wheel += delta; }

void clearMouseWheel() { mouse.wheel = 0; }

// Pulses need no clearing here: without held the hold time stops growing, so the next updateMouse
// finds no new pulse due and drops the bit.
void clearMouseHeldAndEvents()
{
    mouse.held = 0;
    mouse.events = 0;
}

bool mouseButtonEvent() { return (mouse.events & MOUSE_BUTTON_EVENTS) != 0; }

void setHintText(const char* text)
{
    std::snprintf(hintText, sizeof hintText, "%s", text ? text : "");
    hintTextGbk = 0;
}

void setHintTextGbk(const char* text)
{
    // setHintText clears the GBK flag, so the flag has to be set after it.
    setHintText(text);
    hintTextGbk = 1;
}
