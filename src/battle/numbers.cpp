/*
 * Shows short-lived battle effects as tasks: hopping digits, pop-up labels, a sliding combo banner
 * and a framed text box. The show functions take a task from GetAction, fill the work struct at
 * its yobi and set a run function, which steps the task through its states and finally deletes it.
 * Position, delay and counters live in that work struct or the task itself, so effects run
 * independently of one another. When GetAction returns null, an effect is left out or cut short.
 */
#include "battle/numbers.h"

#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "core/action.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "graphics/anim.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"
#include "sound/sound.h"
#include "ui/winfx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Horizontal offsets by glyph number k, not by creation order. Entry 9 repeats the 88 of entry 4,
// because glyph 9 sits 32 pixels above the row.
const std::array<int, COMBO_MAX> comboColumns = {0, 34, 54, 66, 88, 108, 131, 152, 171, 88};
// Maps creation order to k for a banner from the left. The row moves right, so its foremost glyph,
// 8, starts before 7 and so on down to 1; 0 and 9 keep their places.
const std::array<int, COMBO_MAX> comboLeftOrder = {0, 8, 7, 6, 5, 4, 3, 2, 1, 9};

namespace {

constexpr int GLYPH_RUN_PRIO = 2;
constexpr int COMBO_RUN_PRIO = 11;
constexpr uint8_t GLYPH_DRAW_FLAGS = 4;
constexpr int COMBO_COUNT_BASE = 23138;
constexpr int COMBO_WORD_BASE = 23157;   // + k for k = 1-7
constexpr int COMBO_K8 = 23162;
constexpr int COMBO_K9 = 23165;
constexpr float COMBO_SPEED = 18.0f;
constexpr float COMBO_BRAKE = 0.7f;
constexpr int COMBO_WAIT_FRAMES = 61;
constexpr int COMBO_POP_DELAY = 50;
constexpr float COMBO_POP_SPEED = 10.0f;
constexpr int SOUND_X = 320;
constexpr int BOX_MARGIN = 40;
constexpr int BOX_PAD = 80;
constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
constexpr std::array<int, 3> digitSpacing = {9, 8, 11};

void setGlyph(ACTION* t, int graphic, int16_t* ox, int16_t* oy)
{
    int index = 0;
    getGraphicIndex(graphic, &index);
    t->graphicNo = index;
    getGraphicOffset(index, ox, oy);
}

void drawFlags(ACTION* t)
{
    t->attrFlagMask = GLYPH_DRAW_FLAGS;
    t->attrFlagBits = GLYPH_DRAW_FLAGS;
}

// One hopping glyph; false when the task list is full.
bool hopGlyph(int graphic, int x, int y, int delay)
{
    ACTION* t = GetAction(GLYPH_RUN_PRIO, sizeof(HOP_WORK));
    if (!t)
        return false;
    HOP_WORK* w = static_cast<HOP_WORK*>(t->yobi);
    t->func = runHoppingGlyph;
    t->dispPrio = GLYPH_PRIO;
    t->flags |= ACT_NO_SPRITE | ACT_SLOW;
    drawFlags(t);
    int16_t ox = 0, oy = 0;
    setGlyph(t, graphic, &ox, &oy);
    t->x = x + ox;
    t->y = y + oy;
    w->delay = delay;
    w->vy = HOP_START_SPEED;
    w->state = HOP_RISING;
    return true;
}

// Directions are in degrees: 270 moves left, 90 right, 0 up and 180 down. The position is kept in
// floats, so fractions of the braking speed are not lost when the task gets whole pixels.
void comboMove(ACTION* t, COMBO_WORK* w)
{
    w->x += -getCos(270.0f - w->dir) * w->speed;
    w->y += getSin(270.0f - w->dir) * w->speed;
    t->x = (int)w->x;
    t->y = (int)w->y;
}

}   // namespace

int digitGraphic(int set, int digit) { return DIGIT_BASE + 10 * set + digit; }

int fontDigitSpacing(int font)
{
    return (font >= 0 && font < (int)digitSpacing.size()) ? digitSpacing[font] : digitSpacing[2];
}

// Centres the number on x by half its text width, then spaces the glyphs by font. For 120 in font
// 0 they stand at 0, 9 and 18 from the left edge and start after 0, 2 and 4 frames, which makes
// the digits hop in a wave.
int showBattleNumber(int x, int y, int value, int digitSet, int font)
{
    if (digitSet < 0 || digitSet >= DIGIT_SETS) {
        logOnce("battle: digit set %d", digitSet);
        return 0;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    int half = getTextWidthFixed(text) / 2;
    int spacing = fontDigitSpacing(font);
    for (int i = 0; text[i]; i++) {
        // A sign has no glyph in a digit set: its place stays empty.
        if (text[i] < '0' || text[i] > '9')
            continue;
        // A full task list ends the number early; the digits already created still run and delete
        // themselves.
        if (!hopGlyph(digitGraphic(digitSet, text[i] - '0'), x - half + i * spacing, y, 2 * i))
            break;
    }
    return 0;
}

int showBattleTime(int x, int y, int seconds)
{
    // Widening before taking the absolute value keeps the lowest int from overflowing. 125 seconds
    // become "2:05" and -61 become "-1:01", the sign being written separately.
    long long a = std::llabs((long long)seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld:%02lld", seconds < 0 ? "-" : "", a / 60, a % 60);
    int half = getTextWidthFixed(text) / 2;
    int spacing = fontDigitSpacing(2);
    for (int i = 0; text[i]; i++) {
        char ch = text[i];
        int graphic = ch == '-'                  ? MINUS_BASE
                      : ch == ':'                ? COLON_BASE
                      : (ch >= '0' && ch <= '9') ? digitGraphic(0, ch - '0')
                                                 : 0;
        if (!graphic)
            continue;
        if (!hopGlyph(graphic, x - half + i * spacing, y, 2 * i))
            break;
    }
    return 0;
}

// The glyph stays hidden until its delay has run out, then rises and falls under gravity, and is
// deleted after the hold. The speed is cut to whole pixels before it is added, so a frame slower
// than one pixel doesn't move it.
void runHoppingGlyph(ACTION* t)
{
    HOP_WORK* w = static_cast<HOP_WORK*>(t->yobi);
    if (w->state == HOP_RISING) {
        if (w->delay > 0) {
            w->delay--;
            return;
        }
        t->flags &= ~ACT_NO_SPRITE;
        w->vy += HOP_GRAVITY;
        t->y += (int)w->vy;
        // The small tolerance lets the landing test succeed even if repeated float additions end
        // just short of the landing speed.
        if (w->vy >= HOP_LAND_SPEED - 0.001f)
            w->state = HOP_HOLDING;
        return;
    }
    if (++w->hold >= HOP_HOLD_FRAMES)
        deleteAction(t);
}

// The owner's position is read only here, so the label doesn't follow an owner that moves later.
// The animation gets its single step here too; runPopLabel only moves the label.
ACTION* showPopLabel(ACTION* owner, int graphic, int dx, int dy)
{
    if (!owner)
        return nullptr;
    ACTION* t = GetAction(GLYPH_RUN_PRIO, sizeof(LABEL_WORK));
    if (!t)
        return nullptr;
    LABEL_WORK* w = static_cast<LABEL_WORK*>(t->yobi);
    t->func = runPopLabel;
    t->dispPrio = LABEL_PRIO;
    t->flags |= ACT_SLOW;
    drawFlags(t);
    w->x = (float)(owner->x + dx);
    w->y = (float)(owner->y + dy);
    w->vy = HOP_START_SPEED;
    t->x = (int)w->x;
    t->y = (int)w->y;
    t->animNo = graphic;
    t->animSpeed = 100;
    stepBattleAnimation(t, 1);
    return t;
}

void runPopLabel(ACTION* t)
{
    LABEL_WORK* w = static_cast<LABEL_WORK*>(t->yobi);
    if (w->state == 0) {
        // Unlike the hopping digits, the label adds its full float speed and rounds only the drawn
        // position.
        w->vy += HOP_GRAVITY;
        w->y += w->vy;
        t->y = (int)w->y;
        if (w->vy >= HOP_LAND_SPEED - 0.001f)
            w->state = 1;
        return;
    }
    if (++w->hold >= LABEL_HOLD_FRAMES)
        deleteAction(t);
}

void showComboBanner(int count, int side)
{
    if (count > COMBO_MAX)
        count = COMBO_MAX;
    if (count < 0)
        count = 0;
    bool fromRight = side < 10;
    // Both starting points lie outside the 640 pixel screen. The slide covers 240.5 pixels (18,
    // 17.3, 16.6 and so on over 26 frames), which brings the row's origin to 431.5 from the right
    // or 37.5 from the left.
    int baseX = fromRight ? 672 : -203;
    int baseY = fromRight ? 384 : 96;
    float dir = fromRight ? 270.0f : 90.0f;
    // The last glyph, k 9, joins only at the full count.
    int glyphs = count == COMBO_MAX ? COMBO_MAX : COMBO_MAX - 1;
    for (int i = 0; i < glyphs; i++) {
        int k = fromRight ? i : comboLeftOrder[i];
        int graphic = k == 0 ? COMBO_COUNT_BASE + count : k == 8 ? COMBO_K8 : k == 9 ? COMBO_K9 : COMBO_WORD_BASE + k;
        ACTION* t = GetAction(COMBO_RUN_PRIO, sizeof(COMBO_WORK));
        if (!t)
            return;
        COMBO_WORK* w = static_cast<COMBO_WORK*>(t->yobi);
        t->func = runComboGlyph;
        t->dispPrio = COMBO_PRIO;
        // The count and the extra glyph slide in hidden and appear later with a pop.
        if (k == 0 || k == 9)
            t->flags |= ACT_NO_SPRITE;
        int16_t ox = 0, oy = 0;
        setGlyph(t, graphic, &ox, &oy);
        w->k = k;
        w->i = i;
        w->x = (float)(baseX + ox + comboColumns[k]);
        w->y = (float)(baseY + oy - (k == 9 ? 32 : 0));
        w->dir = dir;
        w->speed = COMBO_SPEED;
        // Starts are staggered by creation order, but ages by k. Glyph 0 begins at age 32 and
        // glyph 8 at 0, so from either side the row disappears from glyph 0 onwards, 4 frames
        // apart.
        w->delay = 4 * i;
        w->life = (8 - k) * 4;
        t->x = (int)w->x;
        t->y = (int)w->y;
        t->state = COMBO_WAIT;
    }
}

void runComboGlyph(ACTION* t)
{
    COMBO_WORK* w = static_cast<COMBO_WORK*>(t->yobi);
    w->life++;
    w->counter++;
    switch (t->state) {
    case COMBO_WAIT:
        if (w->delay > 0) {
            w->delay--;
            // Holding the counter at zero makes the 61 frame wait begin only after the glyph's own
            // delay.
            w->counter = 0;
        } else if (w->counter >= COMBO_WAIT_FRAMES) {
            t->state = COMBO_SLIDE;
        }
        break;
    case COMBO_SLIDE:
        comboMove(t, w);
        w->speed -= COMBO_BRAKE;
        if (w->speed <= 0.0f) {
            w->counter = 0;
            t->state = COMBO_STOPPED;
        }
        break;
    case COMBO_STOPPED:
        if (t->flags & ACT_NO_SPRITE) {
            if (w->counter > COMBO_POP_DELAY) {
                t->flags &= ~ACT_NO_SPRITE;
                w->speed = COMBO_POP_SPEED;
                w->dir = 0.0f;
                t->state = COMBO_POP_UP;
                // Only a full banner has a glyph with this index, so the sound marks the full
                // count and plays once.
                if (w->i == COMBO_MAX - 1)
                    playSe(COMBO_SOUND, SOUND_X);
            }
        } else if (w->life > COMBO_LIFE) {
            deleteAction(t);
        }
        break;
    case COMBO_POP_UP:
        comboMove(t, w);
        w->speed -= 1.0f;
        if (w->speed <= 0.0f) {
            w->dir = 180.0f;
            t->state = COMBO_POP_DOWN;
        }
        break;
    // Speeding up before the move mirrors the rise, which moves first: 10 down to 1 is 55 pixels
    // up, 1 up to 10 is 55 down, so the glyph lands back on its row.
    case COMBO_POP_DOWN:
        w->speed += 1.0f;
        comboMove(t, w);
        if (w->speed >= COMBO_POP_SPEED)
            t->state = COMBO_REST;
        break;
    default:
        if (w->life > COMBO_LIFE)
            deleteAction(t);
        break;
    }
}

// Splits the text at line breaks into the task's own buffers, sizes a frame around it and centres
// that on the screen. Null text counts as one empty line. Returns null on a bad font or when
// either task can't be created.
ACTION* showNameBox(int style, const char* text, int font, int frames)
{
    if (!text)
        text = "";
    if (font < 0 || font >= FONT_COUNT) {
        logOnce("battle: name box font %d", font);
        return nullptr;
    }
    ACTION* t = GetAction(GLYPH_RUN_PRIO, sizeof(NAME_BOX_WORK));
    if (!t)
        return nullptr;
    NAME_BOX_WORK* w = static_cast<NAME_BOX_WORK*>(t->yobi);
    t->func = runNameBox;
    t->flags |= ACT_SLOW | ACT_NO_SPRITE;
    w->font = font;
    w->frames = frames;
    // Lines past the box's room are dropped, long lines cut.
    int count = 0;
    const char* p = text;
    while (true) {
        const char* nl = std::strchr(p, '\n');
        size_t len = nl ? (size_t)(nl - p) : std::strlen(p);
        if (count < NAME_BOX_LINES) {
            size_t n = len < (size_t)NAME_BOX_LINE_LEN - 1 ? len : (size_t)NAME_BOX_LINE_LEN - 1;
            std::memcpy(w->lines[count].data(), p, n);
            w->lines[count][n] = 0;
            if (n < len)
                logOnce("battle: name box line of %zu bytes cut", len);
        } else if (count == NAME_BOX_LINES) {
            logOnce("battle: name box of more than %d lines", NAME_BOX_LINES);
        }
        count++;
        if (!nl)
            break;
        p = nl + 1;
    }
    if (count > NAME_BOX_LINES)
        count = NAME_BOX_LINES;
    w->count = count;
    int longest = 0;
    size_t longestLen = 0;
    // The longest line is chosen by bytes, and only that one is measured for the width.
    for (int i = 0; i < count; i++) {
        size_t len = std::strlen(w->lines[i].data());
        if (len > longestLen) {
            longestLen = len;
            longest = i;
        }
    }
    int lh = fontTbl[font].lineHeight;
    int width = getTextWidth(w->lines[longest].data(), font) + BOX_PAD;
    // One line adds a single line height; from two lines on, each adds its height plus 1 on top of
    // that. With a height of 16, one line gives 96 and two give 130.
    int height = BOX_PAD + lh + (count >= 2 ? count * (lh + 1) : 0);
    w->frame = createFrameTask((SCREEN_W - width) / 2, (SCREEN_H - height) / 2, width, height, style, 0);
    // The text task is useless without its frame, so it is deleted before anything is heard or
    // drawn.
    if (!w->frame) {
        deleteAction(t);
        return nullptr;
    }
    playSe(NAME_BOX_SOUND, SOUND_X);
    return t;
}

void runNameBox(ACTION* t)
{
    NAME_BOX_WORK* w = static_cast<NAME_BOX_WORK*>(t->yobi);
    const FRAME_TASK_WORK* f = w->frame ? static_cast<const FRAME_TASK_WORK*>(w->frame->yobi) : nullptr;
    // Neither text nor countdown starts until the frame is ready, so its opening doesn't use up
    // display time.
    if (!f || !f->ready)
        return;
    int lh = fontTbl[w->font].lineHeight;
    for (int i = 0; i < w->count; i++)
        addTextColor(f->x + BOX_MARGIN, f->y + BOX_MARGIN + i * (lh + 1), 2, 0, w->lines[i].data(), 0);
    // The test follows the drawing, so a count of 0 still shows the text for one frame. This task
    // owns the frame and deletes it before itself.
    if (--w->frames < 0) {
        deleteAction(w->frame);
        w->frame = nullptr;
        deleteAction(t);
    }
}
