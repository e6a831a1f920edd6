/*
 * Draws the extras around a field character from flag and state bits. drawChara copies the owner's
 * bits into a Marks value, then creates, redraws or deletes the marker tasks held in CHARA_WORK to
 * match. Markers are chained to the draw record whose index the caller passes, while names,
 * balloons and gauges go to the display list at screen positions. Speech is stored beforehand by
 * setCharaSpeech or setPlayerSpeech as a heap buffer with an end tick, and drawChara frees it once
 * that tick has passed. One-shot sprites are separate: they run as their own tasks and delete
 * themselves.
 */
#include "field/charadraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/action.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/savedata.h"
#include "core/status.h"
#include "field/chara.h"
#include "field/map.h"
#include "field/mapdraw.h"
#include "field/objects.h"
#include "field/player.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/layout.h"
#include "ui/textutil.h"
#include "ui/winfx.h"

// Entry 0 means no marker. From index 2 on, the graphic is 110399 plus the index, so value 15
// gives 110414.
const std::array<int32_t, MARKER_COUNT> markerGraphics = {
    0,      103100, 110401, 110402, 110403, 110404, 110405, 110406,
    110407, 110408, 110409, 110410, 110411, 110412, 110413, 110414,
};

namespace {

constexpr int LEADER_MARK = 103100;
constexpr int BATTLE_MARK = 110401, BATTLE_MARK_POSE2 = 110402, BATTLE_MARK_POSE3 = 110403;
constexpr int FLASH_MARK = 110413, WAIT_MARK = 110414;
constexpr int NPC_BALLOON = 22335;
constexpr int BALLOON_FRAME = 245380;
constexpr int GAUGE_LP = 245232, GAUGE_FP = 245231, GAUGE_FRAME = 245230;
constexpr int GAUGE_WIDTH = 32;
constexpr int SE_FLASH = 437;
constexpr int MARK_SHIFT = 17;
constexpr int NAME_FONT = 1;
constexpr int NAME_RISE = 98;
// Three bits tested together: any of them asks for a pose marker and hides the waiting marker.
constexpr uint16_t BATTLE_ANY = 0xc400;

// One entry covers 25 consecutive graphic numbers, so the 40 entries span 100000 to 100999.
constexpr std::array<int8_t, 40> headOffsetTable = {
    -78, -88, -88, -81, -88, -90, -99, -88, -88, -88, -79, -86, -88, -85, -88, -88, -96, -78, -88, -86,
    -88, -88, -81, -88, -90, -99, -79, -85, -88, -88, -96, -99, -88, -88, -88, -88, -88, -88, -88, -88,
};

// The marks a character shows and where its owner keeps them.
struct Marks {
    // For a companion, readMarks has already translated these two words into the ordinary bits, so
    // drawChara can test them the same way for everyone.
    uint16_t flags;
    uint16_t state;
    int value;
    bool own;   // the player's status holds them
    bool companion;
    // Stays null when own is set or when the task has no object entry.
    FIELD_OBJECT* entry;
};

// Besides the player's task, this accepts tasks with object index -1. A companion of that kind
// takes its marks from playerStatus and its gauge from petTable.
bool ownsPlayerMarks(ACTION* t)
{
    if (t == pPlayerChara)
        return true;
    CHARA_WORK* w = charaWork(t);
    return w && w->objectIndex == -1;
}

Marks readMarks(ACTION* t)
{
    // Zeroed first, so a task with no owner has no bits set and drawChara drops its markers.
    Marks m{};
    m.companion = (t->flags & CHARA_COMPANION) != 0;
    if (ownsPlayerMarks(t)) {
        m.own = true;
        m.flags = (uint16_t)playerStatus.nameFlags;
        m.state = (uint16_t)playerStatus.stateFlags;
        m.value = playerStatus.stateValue;
    } else if ((m.entry = objectOfTask(t))) {
        m.flags = m.entry->flags;
        m.state = m.entry->state;
        m.value = m.entry->stateValue;
    }
    // A companion shares its owner's words but has its own state bits. They are renamed here to
    // the ordinary ones, and the owner's leader, speech and pose bits are masked out so they don't
    // show twice.
    if (m.companion) {
        m.flags &= (uint16_t)(OBJFLAG_BATTLE3 | OBJFLAG_BATTLE);
        uint16_t s = 0;
        if (m.state & OBJSTATE_COMPANION_WAIT)
            s |= OBJSTATE_WAIT;
        if (m.state & OBJSTATE_COMPANION_FLASH)
            s |= OBJSTATE_FLASH;
        if (m.state & OBJSTATE_COMPANION_FLASH_SOUND)
            s |= OBJSTATE_FLASH_SOUND;
        m.state = s;
    }
    return m;
}

// Changes the owner's word, not the copy in m, so the rest of the current drawChara call still
// sees the old bits. The bits must be the owner's own names: for a companion pass the
// OBJSTATE_COMPANION_ form.
void clearOwnerState(const Marks& m, uint16_t bits)
{
    if (m.own)
        playerStatus.stateFlags = (int16_t)(playerStatus.stateFlags & ~bits);
    else if (m.entry)
        m.entry->state = (uint16_t)(m.entry->state & ~bits);
}

// Takes the slot by reference to empty it as well, since drawChara tests the slot for null to
// choose between creating and drawing.
void dropMark(ACTION*& mark)
{
    deleteAction(mark);
    mark = nullptr;
}

// A marker over the character's head, chained under its record.
void chainMark(ACTION* t, ACTION* mark, int index, int x, int y, bool basePalette)
{
    mark->x = x;
    mark->y = y;
    mark->mx = t->mx;
    mark->my = t->my + 0.1f;
    // Stepped before the record is added, so the graphic number and offsets read below belong to
    // the current frame.
    stepAnimation(mark, 100, 0, 0);
    if (basePalette)
        mark->attr.drawFlags = (uint8_t)(mark->attr.drawFlags | DRAW_BASE_PALETTE);
    addMapDrawExtra(index, 1, mark->graphicNo, x + getAnimationOffset(mark, 0), y + getAnimationOffset(mark, 1),
                    &mark->attr);
}

ACTION* markOver(ACTION* t, int graphic)
{
    // May be null when no task is available; the empty slot makes drawChara try again on its next
    // call.
    ACTION* m = createMarkSprite(graphic, t->gx, t->gy, 0, 0, CHARA_DISP_PRIO);
    return m;
}

const char* taskText(const ACTION* t, int at) { return t->charaText + at; }

// The name text and colour of a name mode; null when none is shown.
const char* nameFor(ACTION* t, int mode, int* colour)
{
    if (t == pPlayerChara) {
        switch (mode) {
        case 1: *colour = 1; return playerStatus.name;
        case 2: *colour = 4; return playerStatus.nickname;
        case 3: {
            *colour = 5;
            // The title index is checked because it selects directly from titleTable; a value
            // outside it shows no name.
            int i = playerStatus.titleInUse;
            if (i < 0 || i >= TITLE_COUNT)
                return nullptr;
            return titleTable[i].name;
        }
        case 4: *colour = 2; return playerStatus.titleText2;
        case 5: *colour = 0; return playerStatus.titleText3;
        default: return nullptr;
        }
    }
    if ((t->flags & DRAWCLASS_PLAYER) && !(t->flags & CHARA_COMPANION)) {
        if (t->animNo == 0)
            return nullptr;
        // Both tables are indexed by name mode. drawName lets through 1 to 5, so entry 0 is
        // filler.
        static constexpr int colours[6] = {0, 0, 1, 4, 5, 2};
        static constexpr int texts[6] = {0, CHARA_NAME, CHARA_NICK, CHARA_TEXT3, CHARA_TEXT1, CHARA_TEXT2};
        *colour = colours[mode];
        return taskText(t, texts[mode]);
    }
    // These characters show the same text in every mode from 1 to 5: the CHARA_NICK text if a type
    // 3 character has one, otherwise CHARA_NAME.
    if (t->flags & ((uint32_t)CHARA_COMPANION | (uint32_t)DRAWCLASS_TYPE3)) {
        *colour = 0;
        if ((t->flags & DRAWCLASS_TYPE3) && taskText(t, CHARA_NICK)[0])
            return taskText(t, CHARA_NICK);
        return taskText(t, CHARA_NAME);
    }
    return nullptr;
}

void drawName(ACTION* t)
{
    int mode = f11Mode;
    if (mode <= 0 || mode >= NAME_MODES)
        return;
    int colour = 0;
    const char* text = nameFor(t, mode, &colour);
    if (!text || !text[0])
        return;
    int w = getTextWidth(text, NAME_FONT);
    // Half the width is taken off to centre the text: 60 pixels wide at x 320 starts at 290.
    addTextFont(t->x - w / 2, t->y - NAME_RISE, 0, NAME_FONT, colour, text, 0);
}

void drawBalloon(ACTION* t, CHARA_WORK* w, int head)
{
    // Characters with neither flag get a fixed balloon picture, so they need a running timer but
    // no stored text.
    if (!(t->flags & ((uint32_t)DRAWCLASS_PLAYER | (uint32_t)CHARA_OWN))) {
        addDispSprite(t->x - 20, t->y - 84, BALLOON_PRIO, NPC_BALLOON, 0, nullptr);
        return;
    }
    if (w->speechLength == 0 || !w->speechText)
        return;
    // A size outside the font table falls back to font 0 before it is used as an index.
    int font = w->speechSize >= 0 && w->speechSize < FONT_COUNT ? w->speechSize : 0;
    int lh = fontTbl[font].lineHeight;
    const char* line1 = w->speechText;
    int width = getTextWidth(line1, font);
    // With y 300, head -88 and line height 16, top is 180 and bottom 204. One line is written at
    // 184; with two, the second takes 184 and the first moves up to 168, so the balloon grows
    // upward from a fixed bottom.
    int top = t->y + head - 32;
    int bottom = top + lh + 8;
    if (w->speechLength > SPEECH_LINE_BYTES) {
        const char* line2 = w->speechText + SPEECH_LINE2_AT;
        // The wider line sets the width before either is placed, so both start at the same x.
        width = std::max(width, getTextWidth(line2, font));
        addTextFont(t->x - width / 2, top + 4, 0, font, w->speechColour, line2, 0);
        top -= lh;
    }
    addTextFont(t->x - width / 2, top + 4, 0, font, w->speechColour, line1, 0);
    drawWindowFrame(BALLOON_FRAME, t->x - width / 2 - 5, top - 1, width + 10, bottom - top + 2, BALLOON_PRIO, -1,
                    (int)0x80ffffff, 74, 54);
}

// Splits the message part of a chat line into the balloon's buffer.
void storeSpeech(ACTION* t, CHARA_WORK* w, const char* nameText, int durationMs, const char* text, int colour, int size,
                 int length)
{
    // Must come first: it frees the old buffer and also zeroes speechEnd, which is set next.
    releaseCharaSpeech(t);
    w->speechEnd = plat::getTickCount() + (uint32_t)durationMs;
    w->speechColour = colour;
    w->speechSize = size;
    // The timer is already running, which is enough for the fixed balloon picture.
    if (!text)
        return;
    // Limits the length to the first zero byte and turns a negative length into 0.
    length = (int)strnlen(text, (size_t)std::max(length, 0));
    // Skips the speaker's name and two separator bytes. For name "Ann" and text "Ann: [x]hi" skip
    // is 5; the tag's bracket closes at offset 2, so skip becomes 8 and "hi" remains.
    int skip = (int)strnlen(nameText, 64) + 2;
    if (skip < length && text[skip] == '[') {
        const char* rest = text + skip;
        int restLen = length - skip;
        const void* close = std::memchr(rest + 1, ']', (size_t)std::max(restLen - 1, 0));
        if (close) {
            int i = (int)((const char*)close - rest);
            // A tag with nothing after it is kept as the message, as skipping it would leave no
            // text.
            if (i + 1 < restLen)
                skip += i + 1;
        }
    }
    int n = length - skip;
    if (n <= 0)
        return;
    // Worst case is a split at byte 39: the second line starts at 41, so its end plus a zero byte
    // needs 41 + (n - 39) + 1 = n + 3 bytes.
    char* buf = static_cast<char*>(std::calloc((size_t)n + 3, 1));
    if (!buf)
        return;
    const char* msg = text + skip;
    if (n <= SPEECH_LINE_BYTES) {
        std::memcpy(buf, msg, (size_t)n);
    } else {
        // If byte 40 is the second half of a double-byte character, the line ends one byte earlier
        // so the character moves whole to line two. The zeroed buffer terminates both lines.
        int first =
            getCharPosKind(msg, SPEECH_LINE_BYTES) == CHAR_POS_TRAIL ? SPEECH_LINE_BYTES - 1 : SPEECH_LINE_BYTES;
        std::memcpy(buf, msg, (size_t)first);
        std::memcpy(buf + SPEECH_LINE2_AT, msg + first, (size_t)(n - first));
    }
    w->speechText = buf;
    // Counts message bytes, not buffer bytes; drawBalloon takes more than 40 as the sign of a
    // second line.
    w->speechLength = n;
}

}   // namespace

int markerGraphic(int value)
{
    if (value >= 0 && value < MARKER_COUNT)
        return markerGraphics[value];
    logOnce("pose marker %d outside 0-15", value);
    return 0;
}

// Vertical distance from the character's y to its head, negative being up. Graphic 100130 gives
// index 130 / 25 = 5, so -90; graphics outside the table's range use -88.
int getCharaHeadOffset(int graphic)
{
    if (graphic >= 100000 && graphic <= 100999)
        return headOffsetTable[(graphic - 100000) / 25];
    return -88;
}

// Builds a standing sprite at a grid cell, with destination equal to position. Returns null when
// no task is free. It sets no run function: markers are stepped by chainMark, one-shots get theirs
// from createFieldOneShot.
ACTION* createMarkSprite(int graphic, int gridX, int gridY, int action, int dir, int dispPrio)
{
    ACTION* t = GetAction(CHARA_TASK_PRIO, 0);
    if (!t)
        return nullptr;
    t->flags = ACT_DISP_KIND255;
    t->animNo = graphic;
    t->action = action;
    t->dir = dir;
    t->dispPrio = (uint8_t)dispPrio;
    t->gx = t->destGx = gridX;
    t->gy = t->destGy = gridY;
    t->mx = (float)(CELL_UNITS * gridX);
    t->my = (float)(CELL_UNITS * gridY);
    float sx, sy;
    mapToScreen(t->mx, t->my, &sx, &sy);
    t->x = (int)sx;
    t->y = (int)sy;
    return t;
}

// The task deletes itself when its animation ends, so a caller must not hold the pointer beyond
// that.
ACTION* createFieldOneShot(int graphic, int gridX, int gridY, int action, int dir, int dispPrio)
{
    ACTION* t = createMarkSprite(graphic, gridX, gridY, action, dir, dispPrio);
    if (t)
        t->func = runFieldOneShot;
    return t;
}

void runFieldOneShot(ACTION* t)
{
    float sx, sy;
    // Projected again on each run, so the sprite stays on its map spot when the view moves.
    mapToScreen(t->mx, t->my, &sx, &sy);
    t->x = (int)sx;
    t->y = (int)sy;
    // Return right after deleting, because the drawing below reads the task.
    if (stepAnimation(t, 100, 1, 0) == 1 || t->animLoop) {
        deleteAction(t);
        return;
    }
    addMapDraw(t->graphicNo, t->mx, t->my, t->x + getAnimationOffset(t, 0), t->y + getAnimationOffset(t, 1), 0,
               &t->attr);
}

void drawLpFpGauge(ACTION* t, int dx, int dy, int colour)
{
    if (!t)
        return;
    int bx = t->x + dx, by = t->y + dy;
    DRAW_ATTR a = defaultDrawAttr();
    a.srcX = -16;
    a.srcY = -1;
    a.srcH = 2;
    // The colour is unpacked from the low byte up; -1 sets all four to 255.
    a.color[0] = (uint8_t)colour;
    a.color[1] = (uint8_t)(colour >> 8);
    a.color[2] = (uint8_t)(colour >> 16);
    a.color[3] = (uint8_t)(colour >> 24);
    a.partOnly = 1;
    a.drawFlags = DRAW_BASE_PALETTE;
    // A zero maximum skips the bar and avoids dividing by zero; the frame is still drawn.
    if (t->maxLp != 0) {
        // 150 of 200 gives 32 * 150 / 200 = 24 pixels. The 64-bit product can't overflow, and the
        // clamp keeps the bar within 0 to 32 when the value is negative or above its maximum.
        a.srcW = (int16_t)std::clamp<int64_t>((int64_t)GAUGE_WIDTH * t->lp / t->maxLp, 0, GAUGE_WIDTH);
        addDispSpriteRec(bx - 12, by - 2, GAUGE_PRIO, GAUGE_LP, 0, 1, &a);
    }
    if (t->maxFp != 0) {
        a.srcW = (int16_t)std::clamp<int64_t>((int64_t)GAUGE_WIDTH * t->fp / t->maxFp, 0, GAUGE_WIDTH);
        addDispSpriteRec(bx - 12, by + 1, GAUGE_PRIO, GAUGE_FP, 0, 1, &a);
    }
    addDispSprite(bx, by, GAUGE_PRIO, GAUGE_FRAME, 0, nullptr);
}

// Expects index to name the character's own draw record. Items, gold piles and tasks without
// character work are left alone.
void drawChara(ACTION* t, int index)
{
    CHARA_WORK* w = charaWork(t);
    if (!w || (t->flags & (CHARA_ITEM | CHARA_GOLD)))
        return;
    // Frame offsets of the body and its mount, used for the attached sprite below.
    int ax = t->frameOffX, ay = t->frameOffY;
    if (w->mount) {
        ax += w->mount->frameOffX;
        ay += w->mount->frameOffY;
    }
    Marks m = readMarks(t);
    int head = getCharaHeadOffset(t->animNo);

    bool gauge = false;
    // The gauge reads its numbers from the task, so they are refreshed here from the player or
    // from the first used and marked pet. Party members use what their task already holds.
    if (t == pPlayerChara) {
        t->lp = playerStatus.lp;
        t->maxLp = playerStatus.maxLp;
        t->fp = playerStatus.fp;
        t->maxFp = playerStatus.maxFp;
        gauge = true;
    } else if (m.own && m.companion) {
        for (const PET_DATA& p : petTable)
            if (p.used && p.marked) {
                t->lp = p.lp;
                t->maxLp = p.maxLp;
                t->fp = p.fp;
                t->maxFp = p.maxFp;
                gauge = true;
                break;
            }
    } else if (m.entry && (m.entry->flags & OBJFLAG_IN_PARTY)) {
        gauge = true;
    }
    if (!showLpFpGauges)
        gauge = false;

    // leader marker
    if ((m.flags & OBJFLAG_LEADER) && !(m.flags & OBJFLAG_BATTLE)) {
        // The first call just creates the marker; it is drawn from the next call on.
        if (!w->leaderMark)
            w->leaderMark = markOver(t, LEADER_MARK);
        else
            chainMark(t, w->leaderMark, index, t->x, t->y + head, false);
    } else {
        dropMark(w->leaderMark);
    }

    // speech balloon
    if ((m.flags & OBJFLAG_SPEECH) && w->speechEnd != 0) {
        // The signed difference survives the tick counter wrapping: end 0x10 and now 0xFFFFFFF0
        // give -32, so the balloon still shows. Releasing zeroes speechEnd, which keeps it hidden
        // although the speech flag stays set.
        if ((int32_t)(plat::getTickCount() - w->speechEnd) < 0)
            drawBalloon(t, w, head);
        else
            releaseCharaSpeech(t);
    }

    drawName(t);

    // pose marker
    int markX = t->x, markY = t->y + head - 20;
    bool poseWanted = (m.flags & BATTLE_ANY) || (m.state & OBJSTATE_POSE);
    int poseGraphic = 0;
    // Tested in order of precedence: battle flags win over the pose value in the state.
    if (m.flags & OBJFLAG_BATTLE2)
        poseGraphic = BATTLE_MARK_POSE3;
    else if (m.flags & OBJFLAG_BATTLE3)
        poseGraphic = BATTLE_MARK_POSE2;
    else if (m.flags & OBJFLAG_BATTLE)
        poseGraphic = BATTLE_MARK;
    else if (poseWanted)
        poseGraphic = markerGraphic(m.value);
    bool waitShown = (m.state & OBJSTATE_WAIT) && !(m.flags & BATTLE_ANY);
    if (poseWanted && poseGraphic != 0) {
        if (!w->poseMark) {
            w->poseMark = markOver(t, poseGraphic);
        } else {
            // Rewritten on every call, so a changed pose switches the graphic without a new task.
            w->poseMark->animNo = poseGraphic;
            // When both markers show, pose and wait sit 17 pixels left and right of the centre.
            chainMark(t, w->poseMark, index, markX - (waitShown ? MARK_SHIFT : 0), markY, true);
        }
    } else {
        dropMark(w->poseMark);
    }

    // short-lived marker
    if (m.state & OBJSTATE_FLASH) {
        // A pose marker takes this place, so the flash marker isn't created or drawn meanwhile.
        if (!w->poseMark) {
            if (!w->flashMark) {
                w->flashMark = markOver(t, FLASH_MARK);
                if (w->flashMark) {
                    w->flashMark->work[1] = 0;
                    if (m.state & OBJSTATE_FLASH_SOUND) {
                        // Clearing the owner's sound bit makes the sound play once per request.
                        clearOwnerState(m, m.companion ? OBJSTATE_COMPANION_FLASH_SOUND : OBJSTATE_FLASH_SOUND);
                        playSe(SE_FLASH, t->x);
                    }
                }
            }
            if (w->flashMark)
                chainMark(t, w->flashMark, index, markX, markY, true);
        }
        // Counts calls even while a pose marker hides the flash. The 601st clears the owner's bit,
        // and the next call, reading fresh marks, deletes the marker.
        if (w->flashMark && ++w->flashMark->work[1] > FLASH_MARK_FRAMES)
            clearOwnerState(m, m.companion ? OBJSTATE_COMPANION_FLASH : OBJSTATE_FLASH);
    } else {
        dropMark(w->flashMark);
    }

    // waiting marker
    if (waitShown) {
        if (!w->waitMark)
            w->waitMark = markOver(t, WAIT_MARK);
        if (w->waitMark)
            chainMark(t, w->waitMark, index, markX + (w->poseMark ? MARK_SHIFT : 0), markY, true);
    } else {
        dropMark(w->waitMark);
    }

    // attached sprite
    if (ACTION* a = w->attached) {
        a->action = t->action == 8 ? 3 : 0;
        a->dir = t->dir;
        // Nothing is drawn on a step that returns nonzero.
        if (stepAnimation(a, 100, 0, 0) == 0)
            addMapDrawExtra(index, 1, a->graphicNo, t->x + ax + getAnimationOffset(a, 0),
                            t->y + ay + getAnimationOffset(a, 1), &a->attr);
    }

    if (gauge)
        drawLpFpGauge(t, -10, 3, -1);
}

void setCharaSpeech(ACTION* t, int durationMs, const char* text, int colour, int size, int length)
{
    CHARA_WORK* w = charaWork(t);
    if (!w)
        return;
    // The flag lets drawChara show the balloon; a task without an object entry still gets its text
    // stored.
    if (FIELD_OBJECT* o = objectOfTask(t))
        o->flags = (uint16_t)(o->flags | OBJFLAG_SPEECH);
    turnCharaToPlayer(t);
    storeSpeech(t, w, taskText(t, CHARA_NAME), durationMs, text, colour, size, length);
}

void setPlayerSpeech(int durationMs, const char* text, int colour, int size, int length)
{
    CHARA_WORK* w = charaWork(pPlayerChara);
    if (!w)
        return;
    // The player's flag goes into playerStatus, the word readMarks copies for this task.
    playerStatus.nameFlags = (int16_t)(playerStatus.nameFlags | PLAYER_SPEECH);
    storeSpeech(pPlayerChara, w, taskText(pPlayerChara, CHARA_NAME), durationMs, text, colour, size, length);
}

// Can be called repeatedly: the pointer is nulled after the free, and freeing null does nothing.
void releaseCharaSpeech(ACTION* t)
{
    CHARA_WORK* w = charaWork(t);
    if (!w)
        return;
    std::free(w->speechText);
    w->speechText = nullptr;
    w->speechLength = 0;
    w->speechEnd = 0;
}

void releaseAllSpeech()
{
    // Picks character tasks by their run function. No task is deleted, so following next stays
    // valid.
    for (ACTION* a = pActTop; a; a = a->next)
        if (a->func == runChara)
            releaseCharaSpeech(a);
}
