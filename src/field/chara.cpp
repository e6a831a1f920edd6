/*
 * Walks, animates and draws the field's characters and items. createChara sets runChara as the
 * task's function; a frame there goes either to a special motion (mounting, dismounting, spinning
 * in) or to walking, the screen position, the animation and the draw entry, in that order. Walking
 * aims a velocity at the first queued cell and moves until the position equals that cell exactly,
 * which releases the next one. Mount, dust, marks and companion hang from CHARA_WORK and must go
 * before their task does. parseCharaExtra creates or drops them from a record and starts a
 * dismount.
 */
#include "field/chara.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/action.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/map.h"
#include "field/mapdraw.h"
#include "field/objects.h"
#include "field/player.h"
#include "field/walk.h"
#include "graphics/anim.h"
#include "graphics/graphicnumber.h"
#include "sound/sound.h"

namespace {

// The name buffer is one longer than this, for the terminating zero.
constexpr int EXTRA_FIELD_MAX = 63;
// Serves both as the length of the spin in frames and as the starting height value that shrinks to
// 0.
constexpr int SPIN_FRAMES = 360;
// Half of a jump. The literals 225 (15 squared) and 30 (twice 15) in the two jump motions depend
// on it and must change with it.
constexpr int LIFT_FRAMES = 15;
constexpr int SE_MOUNT_START = 465, SE_MOUNT_END = 462, SE_DISMOUNT_START = 463, SE_DISMOUNT_END = 457;

// Bits of the extra fields' leading number.
enum CharaExtraBit : int {
    EXTRA_ATTACHED = 1,
    EXTRA_MOUNT = 2,
    EXTRA_COMPANION = 4,
};

bool isOwn(const ACTION* t) { return t == pPlayerChara; }

// The player's side: the own task and the own companion.
bool ownSide(ACTION* t)
{
    if (isOwn(t))
        return true;
    CHARA_WORK* w = charaWork(t);
    return w && w->objectIndex == -1;
}

// Adding 0.5 and taking the floor rounds the same way on both sides of zero; a bare cast would cut
// toward zero, so -0.7 would become 0 instead of -1.
void screenOf(ACTION* t)
{
    float sx, sy;
    mapToScreen(t->mx, t->my, &sx, &sy);
    t->x = (int)std::floor(sx + 0.5f);
    t->y = (int)std::floor(sy + 0.5f);
}

bool inRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

bool mountedBody(int g) { return inRange(g, 100000, 100999) || inRange(g, 105000, 106800); }

// The rider's action after a special motion ends.
int ridingAction(int g)
{
    if (inRange(g, RIDING_FORM_FIRST, RIDING_FORM_LAST))
        return ACTION_STAND;
    if (mountedBody(g) || inRange(g, OWN_PALETTE_FIRST, OWN_PALETTE_LAST))
        return ACTION_MOUNTED;
    return ACTION_STAND;
}

// The owner's body graphic: the player's for the player's side, else the entry's.
int ownerGraphic(ACTION* t)
{
    // The current animNo is only the last resort, because during a ride it holds the riding sprite
    // and not the body to go back to.
    if (ownSide(t))
        return playerStatus.graphicNo;
    if (FIELD_OBJECT* o = objectOfTask(t))
        return o->graphicNo;
    return t->animNo;
}

bool loopsFor256(int action)
{
    switch (action) {
    case 0:
    case 1:
    case 3:
    case 11:
    case 13:
    case 15:
    case 18:
    case 19: return true;
    default: return false;
    }
}

bool loops(int action)
{
    switch (action) {
    case 0:
    case 1:
    case 3:
    case 6:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: return true;
    default: return false;
    }
}

// 0 loops, 1 plays once.
int animModeOf(ACTION* t, const FIELD_OBJECT* o)
{
    if (!isOwn(t) && o && (o->kindMask & KIND_TYPE71))
        return loopsFor256(t->action) ? 0 : 1;
    // With a mount the mount's action decides: the rider often holds ACTION_MOUNTED (11), which
    // loops() does not list, so the ride would play once and stop.
    CHARA_WORK* w = charaWork(t);
    int action = w && w->mount ? w->mount->action : t->action;
    return loops(action) ? 0 : 1;
}

// The entry whose own task this is (a companion shares its owner's index).
FIELD_OBJECT* entryOf(ACTION* t)
{
    FIELD_OBJECT* o = objectOfTask(t);
    return o && o->task == t ? o : nullptr;
}

// Applies a stored facing only once the character has stopped on the cell it was stored for; until
// then it stays pending. A value above 7 is used up without turning the character, and a negative
// one means nothing is pending.
void takePendingFacing(ACTION* t)
{
    FIELD_OBJECT* o = entryOf(t);
    if (!o || o->pendingDir < 0 || t->vx != 0.0f || t->vy != 0.0f)
        return;
    if (o->pendingX == t->gx && o->pendingY == t->gy) {
        if (o->pendingDir <= 7)
            t->dir = o->pendingDir;
        o->pendingDir = -1;
        o->pendingX = o->pendingY = 0;
    }
}

// A companion always counts as outside the party here, since entryOf refuses a task that is not
// the entry's own.
bool inParty(ACTION* t)
{
    if (isOwn(t))
        return (playerStatus.nameFlags & PLAYER_IN_PARTY) != 0;
    FIELD_OBJECT* o = entryOf(t);
    return o && (o->flags & OBJFLAG_IN_PARTY);
}

// Returns the draw record's index, or -1 when there is no picture yet. Sprites chained to the body
// and drawChara take this index, so the body has to be added first.
int drawBody(ACTION* t, float mapY, int dx, int dy, int front)
{
    if (t->graphicNo <= 0)
        return -1;
    return addMapDraw(t->graphicNo, t->mx, mapY, t->x + getAnimationOffset(t, 0) + dx,
                      t->y + getAnimationOffset(t, 1) + dy, front, &t->attr);
}

// A parent of -1 means the body was not drawn, and then its mount and dust are left out as well.
void chainSprite(int parent, ACTION* s, int x, int y, int front)
{
    if (parent < 0 || !s || s->graphicNo <= 0)
        return;
    addMapDrawExtra(parent, front, s->graphicNo, x + getAnimationOffset(s, 0), y + getAnimationOffset(s, 1), &s->attr);
}

// Walking half of the special motions.
void motionWalk(ACTION* t)
{
    // The own character is not walked here, just as runChara leaves it out of walkChara.
    if (!isOwn(t))
        walkChara(t);
    takePendingFacing(t);
    screenOf(t);
}

// The spin's start angle, chosen by the direction opposite the saved one.
int spinStartAngle(int saved)
{
    static constexpr int angles[8] = {45, 0, 315, 270, 225, 180, 135, 90};
    // The mask keeps the index in 0-7: saved direction 0 reads entry 4 (225), and saved direction
    // 6 wraps to entry 2 (315).
    return angles[(saved + 4) & 7];
}

// Jumps onto the mount along a parabola, one step per frame: lift is 0 at frame 0, -225 at frame
// 15 and would be 0 again at frame 30. The motion ends on the way down, at the first frame where
// lift is no longer above the seat. The mount must exist beforehand; without one the motion just
// ends.
int runMounting(ACTION* t, CHARA_WORK* w)
{
    motionWalk(t);
    if (!w->mount) {
        charaSpecialMotion(t) = MOTION_NONE;
        t->action = ridingAction(t->animNo);
        return 1;
    }
    int n = w->motionCount;
    ACTION* m = w->mount;
    m->dir = t->dir;
    stepAnimation(m, CHARA_DEFAULT_SPEED, 0, 0);
    int lift = (n - LIFT_FRAMES) * (n - LIFT_FRAMES) - 225;
    bool reached = false;
    // Only the falling half may end the jump, as the rising half starts at ground level, below the
    // seat. With a seat at -60, frame 27 gives -81 and goes on; frame 28 gives -56, which is
    // clamped to -60 and ends it.
    if (n > LIFT_FRAMES && lift >= m->frameOffY) {
        lift = m->frameOffY;
        reached = true;
    }
    int lx = m->frameOffX * n / 30;
    t->action = ACTION_MOUNTED;
    stepAnimation(t, CHARA_DEFAULT_SPEED, 0, 0);
    if (!w->dustSprite)
        w->dustSprite = createAttachedSprite(DUST_MOUNT_GRAPHIC);
    if (w->dustSprite)
        stepAnimation(w->dustSprite, CHARA_DEFAULT_SPEED, 1, 0);
    int idx = drawBody(t, t->my + 0.001f, lx, lift, 1);
    chainSprite(idx, m, t->x, t->y, 0);
    chainSprite(idx, w->dustSprite, t->x, t->y, 1);
    if (n == 0)
        playSe(SE_MOUNT_START, t->x);
    w->motionCount = n + 1;
    if (reached) {
        charaSpecialMotion(t) = MOTION_NONE;
        t->action = ridingAction(t->animNo);
        playSe(SE_MOUNT_END, t->x);
        deleteAction(w->dustSprite);
        w->dustSprite = nullptr;
    }
    return 1;
}

// The reverse jump, from the seat to the ground. The mount stays in place and drawn until landing;
// only then is it deleted and the owner's normal body graphic restored.
int runDismounting(ACTION* t, CHARA_WORK* w)
{
    motionWalk(t);
    if (!w->mount) {
        charaSpecialMotion(t) = MOTION_NONE;
        t->action = ACTION_STAND;
        t->animNo = ownerGraphic(t);
        return 1;
    }
    ACTION* m = w->mount;
    m->dir = t->dir;
    stepAnimation(m, CHARA_DEFAULT_SPEED, 0, 0);
    // For a seat at -60 the arc gives 0, -29, -56 and -81 at frames 0 to 3, so the jump starts at
    // frame 3. The skip stops at frame 14 at the latest, before the top of the arc.
    int n = w->motionCount;
    bool first = n == 0;
    // The jump starts at riding height: the arc is run on while it lies below
    // the seat.
    if (first)
        while ((n - LIFT_FRAMES) * (n - LIFT_FRAMES) - 225 > m->frameOffY && n + 1 < LIFT_FRAMES)
            n++;
    int lx = m->frameOffX - m->frameOffX * n / 30;
    int lift = (n - LIFT_FRAMES) * (n - LIFT_FRAMES) - 225;
    if (n > LIFT_FRAMES && lift > 0)
        lift = 0;
    t->action = ACTION_MOUNTED;
    stepAnimation(t, CHARA_DEFAULT_SPEED, 0, 0);
    if (!w->dustSprite)
        w->dustSprite = createAttachedSprite(DUST_DISMOUNT_GRAPHIC);
    if (w->dustSprite)
        stepAnimation(w->dustSprite, CHARA_DEFAULT_SPEED, 1, 0);
    int idx = drawBody(t, t->my + 0.001f, lx, lift, 1);
    chainSprite(idx, m, t->x, t->y, 0);
    chainSprite(idx, w->dustSprite, t->x, t->y, 1);
    // Tests the flag and not n, because n may already have been moved on from 0.
    if (first)
        playSe(SE_DISMOUNT_START, t->x);
    // Lift returns to 0 at frame 30, where the sideways offset has also shrunk to 0, so the body
    // lands exactly on its cell.
    bool landed = n > LIFT_FRAMES && lift >= 0;
    w->motionCount = n + 1;
    if (landed) {
        charaSpecialMotion(t) = MOTION_NONE;
        t->action = ACTION_STAND;
        deleteAction(w->mount);
        w->mount = nullptr;
        t->animNo = ownerGraphic(t);
        playSe(SE_DISMOUNT_END, t->x);
        deleteAction(w->dustSprite);
        w->dustSprite = nullptr;
    }
    return 1;
}

// Brings the character down in a shrinking spiral, then plays the end action once. It does not
// walk, so queued cells wait until it is over. motionCount must be 0 at the start, because the
// facing is saved only on that frame.
int runSpinIn(ACTION* t, CHARA_WORK* w)
{
    screenOf(t);
    int n = w->motionCount;
    int dx = 0, dy = 0;
    int mode = 0;
    if (n <= SPIN_FRAMES) {
        t->action = ACTION_RUN;
        int h = SPIN_FRAMES - n;
        if (n == 0)
            charaSavedDir(t) = (int16_t)(t->dir & 7);
        int saved = charaSavedDir(t) & 7;
        // The facing turns one direction every 15 frames, a full turn in 120. At h = 0 the
        // quotient is 8 / 15 = 0, so the spin ends on the saved direction.
        t->dir = ((saved - ((h + 8) % 120) / 15 + 8) % 8 + 8) % 8;
        float angle = (float)(3 * h + spinStartAngle(saved));
        dx = (int)(1.75f * (float)h * getCos(angle));
        // Both offsets scale with h: at frame 0 the sprite is 504 above its place plus a circle of
        // up to 630 by 216, and at frame 360 it is exactly on it.
        dy = (int)(-1.4f * (float)h) + (int)(-0.6f * (float)h * getSin(angle));
    } else {
        t->action = ACTION_SPIN_END;
        mode = 1;
    }
    int done = stepAnimation(t, CHARA_DEFAULT_SPEED, mode, 0);
    drawBody(t, t->my, dx, dy, 1);
    if (n > SPIN_FRAMES && (done == 1 || t->animLoop)) {
        charaSpecialMotion(t) = MOTION_NONE;
        w->motionCount = 0;
        t->action = ACTION_STAND;
        return 1;
    }
    w->motionCount = n + 1;
    return 1;
}

// Field n of the record as a decimal number; false when missing or not a number.
bool extraNumber(const char* record, int n, int* out)
{
    char buf[16];
    if (!fieldExists(record, '|', n))
        return false;
    getStringToken(record, '|', n, sizeof buf - 1, buf);
    const char* p = buf[0] == '-' ? buf + 1 : buf;
    // Rejects an empty field and a lone minus sign; at most nine digits keep the value within a
    // 32-bit int.
    if (!*p || std::strlen(p) > 9)
        return false;
    for (const char* q = p; *q; q++)
        if (*q < '0' || *q > '9')
            return false;
    *out = std::atoi(buf);
    return true;
}

void dropSub(ACTION*& sub)
{
    deleteAction(sub);
    sub = nullptr;
}

// Goes through deleteCharaTask, not deleteAction, because a companion is a full character with
// sub-tasks and speech text of its own.
void dropCompanion(CHARA_WORK* w)
{
    if (w->companion)
        deleteCharaTask(w->companion);
    w->companion = nullptr;
}

// Companion placement code c: facing c / 10 - 1, placed toward (c mod 10) - 1
// when c mod 10 is not 0. Only directions 0-7 are taken.
bool companionPlacement(int c, int* facing, int* stepDir)
{
    if (c < 0)
        return false;
    *facing = c / 10 - 1;
    *stepDir = c % 10 == 0 ? -1 : c % 10 - 1;
    // Code 35 faces direction 2 and stands one step toward direction 4; 30 faces 2 on the owner's
    // own cell; 5 is refused for facing -1, and 39 for step direction 8.
    return *facing >= 0 && *facing <= 7 && *stepDir <= 7;
}

// Reads five fields: graphic, placement code, level, value and escaped name. Any existing
// companion is replaced, and bad fields leave the character with none.
void makeCompanion(ACTION* t, CHARA_WORK* w, const char* record, int n)
{
    int graphic, code, level, value;
    if (!extraNumber(record, n, &graphic) || !extraNumber(record, n + 1, &code) ||
        !extraNumber(record, n + 2, &level) || !extraNumber(record, n + 3, &value)) {
        logOnce("C: companion fields missing or not numbers; no companion");
        dropCompanion(w);
        return;
    }
    int facing, stepDir;
    if (!companionPlacement(code, &facing, &stepDir)) {
        logOnce("C: companion placement %d; no companion", code);
        dropCompanion(w);
        return;
    }
    char name[EXTRA_FIELD_MAX + 1];
    getStringToken(record, '|', n + 4, EXTRA_FIELD_MAX, name);
    makeStringFromEscaped(name);
    dropCompanion(w);
    int x = t->gx, y = t->gy;
    if (stepDir >= 0) {
        x += dirStepX[stepDir];
        y += dirStepY[stepDir];
    }
    ACTION* c = createChara(graphic, x, y, facing);
    if (!c)
        return;
    // The companion carries its owner's index, with -1 marking the player's side, so that ownSide
    // and ownerGraphic resolve it to the owner.
    if (CHARA_WORK* cw = charaWork(c))
        cw->objectIndex = isOwn(t) ? -1 : (charaWork(t) ? charaWork(t)->objectIndex : 0);
    c->flags |= CHARA_NAMED_COMPANION;
    copyTextCut(c->charaText + CHARA_NAME, name, CHARA_NICK - CHARA_NAME);
    c->level = level;
    charaValue(c) = (int16_t)value;
    w->companion = c;
}

}   // namespace

CHARA_WORK* charaWork(ACTION* t) { return t ? static_cast<CHARA_WORK*>(t->yobi) : nullptr; }

const CHARA_WORK* charaWork(const ACTION* t) { return t ? static_cast<const CHARA_WORK*>(t->yobi) : nullptr; }

int isCharaMoving(const ACTION* t) { return t ? t->work4[3] : 0; }

void setCharaMoving(ACTION* t, int moving)
{
    if (t)
        charaMovingFlag(t) = (int16_t)(moving ? 1 : 0);
}

// Returns null when no task can be had. A direction outside 0-7 becomes 0. objectIndex is not set
// here, so the caller has to fill it in.
ACTION* createChara(int graphic, int gridX, int gridY, int dir)
{
    ACTION* t = GetAction(CHARA_TASK_PRIO, sizeof(CHARA_WORK));
    if (!t)
        return nullptr;
    t->func = runChara;
    t->dispPrio = CHARA_DISP_PRIO;
    t->flags = CHARA_TASK_FLAGS;
    t->animNo = graphic;
    t->action = ACTION_STAND;
    t->dir = dir >= 0 && dir <= 7 ? dir : 0;
    placeChara(t, gridX, gridY);
    t->stepCnt = 0;
    t->speed = CHARA_DEFAULT_SPEED;
    charaSpecialMotion(t) = MOTION_NONE;
    screenOf(t);
    return t;
}

// Each pointer is cleared after its deletion, so the task can live on, or be passed here again,
// without a stale sub-task.
void deleteCharaSubTasks(ACTION* t)
{
    CHARA_WORK* w = charaWork(t);
    if (!w)
        return;
    dropSub(w->leaderMark);
    dropSub(w->dustSprite);
    dropSub(w->flashMark);
    dropSub(w->waitMark);
    dropCompanion(w);
    dropSub(w->attached);
    dropSub(w->mount);
    dropSub(w->poseMark);
    std::free(w->speechText);
    w->speechText = nullptr;
}

// The sub-tasks go first because their pointers lie in the task's own work area.
void deleteCharaTask(ACTION* t)
{
    if (!t)
        return;
    deleteCharaSubTasks(t);
    deleteAction(t);
}

// The per-frame function of a character. Carried characters, and all of them during the flight
// steps, are neither moved nor drawn. A running special motion does its own drawing, so the rest
// of the frame is skipped.
void runChara(ACTION* t)
{
    if (procNo == PROC_FIELD && procSubNo >= FIELD_FLIGHT_START && procSubNo <= FIELD_LANDING)
        return;
    CHARA_WORK* w = charaWork(t);
    FIELD_OBJECT* o = isOwn(t) ? nullptr : objectOfTask(t);
    if (ownSide(t)) {
        if (playerStatus.stateFlags & PLAYER_CARRIED)
            return;
    } else if (o && (o->state & OBJSTATE_CARRIED)) {
        return;
    }
    if (runCharaMotion(t))
        return;
    if (!isOwn(t)) {
        FIELD_OBJECT* entry = entryOf(t);
        // Party members are not walked from their own queue here.
        if (!(entry && (entry->flags & OBJFLAG_IN_PARTY)))
            walkChara(t);
        takePendingFacing(t);
    }
    screenOf(t);
    int mode = animModeOf(t, o);
    bool mirror = false;
    if (mapKind == MAP_KIND_CUT && !isOwn(t) && (t->flags & DRAWCLASS_OTHER) &&
        !(t->flags & (DRAWCLASS_NO_MIRROR | DRAWCLASS_TYPE3 | DRAWCLASS_PLAYER | CHARA_OWN)))
        mirror = true;
    stepAnimation(t, CHARA_DEFAULT_SPEED, mode, mirror ? 1 : 0);
    int extra = 0;
    // Faster walkers get extra animation steps so the legs keep up: a character with 4 cells still
    // queued advances three times per frame, a party member at factor 1.2 twice.
    if (inParty(t)) {
        extra = (partySpeedFactor >= 1.2f) + (partySpeedFactor >= 1.6f);
    } else if (!isOwn(t)) {
        extra = (t->stepCnt >= 2) + (t->stepCnt >= 4);
    }
    for (int i = 0; i < extra; i++)
        stepAnimation(t, CHARA_DEFAULT_SPEED, mode, mirror ? 1 : 0);
    // Set or cleared anew each frame, since animNo changes when mounting and dismounting.
    if (inRange(t->animNo, OWN_PALETTE_FIRST, OWN_PALETTE_LAST))
        t->attr.drawFlags |= DRAW_BASE_PALETTE;
    else
        t->attr.drawFlags &= (uint8_t)~DRAW_BASE_PALETTE;

    if (w && w->mount) {
        ACTION* m = w->mount;
        m->dir = t->dir;
        stepAnimation(m, CHARA_DEFAULT_SPEED, mode, 0);
        // The rider is the main record, shifted to the seat, and the mount is chained to it at the
        // unshifted position, on the other side from front.
        int idx = drawBody(t, t->my, m->frameOffX, m->frameOffY, 1);
        chainSprite(idx, m, t->x, t->y, 0);
        drawChara(t, idx);
        return;
    }
    if ((t->flags & CHARA_ITEM) && !isOwn(t)) {
        // Items too far from the player on either axis are removed. The task may be gone after
        // this, so nothing below may touch t.
        if (std::abs(t->gx - playerGridX) > ITEM_KEEP_CELLS || std::abs(t->gy - playerGridY) > ITEM_KEEP_CELLS) {
            if (FIELD_OBJECT* item = entryOf(t))
                removeObject(item->id);
            else
                deleteCharaTask(t);
            return;
        }
        if (checkRecentItem(t->graphicNo, t->gx, t->gy)) {
            t->flags |= ACT_NO_SPRITE;
            drawChara(t, -1);
            return;
        }
        t->flags &= ~(uint32_t)ACT_NO_SPRITE;
        drawChara(t, drawBody(t, t->my, 0, 0, 0));
        return;
    }
    drawChara(t, drawBody(t, t->my, 0, 0, isOwn(t) ? 1 : 0));
}

namespace {

// A character too far behind: the queue restarts empty on the newest cell.
void jumpTo(ACTION* t, int gridX, int gridY)
{
    t->stepCnt = 0;
    placeChara(t, gridX, gridY);
}

}   // namespace

void pushCharaStep(ACTION* t, int gridX, int gridY)
{
    if (!t)
        return;
    if (t->stepCnt < 0 || t->stepCnt >= CHARA_STEP_MAX) {
        jumpTo(t, gridX, gridY);
        return;
    }
    t->stepX[t->stepCnt] = gridX;
    t->stepY[t->stepCnt] = gridY;
    t->stepCnt++;
}

// The gap is measured from the last queued cell, or from the current target when the queue is
// empty. From (10,10) to (12,11) it queues (11,11) and then (12,11). Gaps of three or more cells
// are not filled.
void pushCharaStep2(ACTION* t, int gridX, int gridY)
{
    if (!t)
        return;
    int n = t->stepCnt;
    if (n < 0 || n > CHARA_STEP_MAX) {
        jumpTo(t, gridX, gridY);
        return;
    }
    int lx = n > 0 ? t->stepX[n - 1] : t->destGx;
    int ly = n > 0 ? t->stepY[n - 1] : t->destGy;
    int dx = gridX - lx, dy = gridY - ly;
    bool gapX = std::abs(dx) == 2, gapY = std::abs(dy) == 2;
    bool middle = gapX || gapY;
    int mx = gapX ? lx + dx / 2 : gridX;
    int my = gapY ? ly + dy / 2 : gridY;
    // Both cells must fit: 8 queued plus 2 is accepted, 9 plus 2 places the character at once.
    if (n + (middle ? 2 : 1) > CHARA_STEP_MAX) {
        jumpTo(t, gridX, gridY);
        return;
    }
    if (middle) {
        t->stepX[n] = mx;
        t->stepY[n] = my;
        n++;
    }
    t->stepX[n] = gridX;
    t->stepY[n] = gridY;
    t->stepCnt = (int16_t)(n + 1);
}

void popCharaStep(ACTION* t)
{
    if (!t || t->stepCnt <= 0)
        return;
    // The clamp keeps the shift inside the table even if the count is too large.
    int n = t->stepCnt > CHARA_STEP_MAX ? CHARA_STEP_MAX : t->stepCnt;
    for (int i = 1; i < n; i++) {
        t->stepX[i - 1] = t->stepX[i];
        t->stepY[i - 1] = t->stepY[i];
    }
    t->stepCnt = (int16_t)(n - 1);
}

void clearCharaSteps(ACTION* t)
{
    if (t)
        t->stepCnt = 0;
}

float charaQueueFactor(int n)
{
    if (n <= 1)
        return 1.0f;
    if (n <= 3)
        return 1.2f;
    if (n <= 5)
        return 1.6f;
    return 2.0f;
}

namespace {

// Dividing by the length makes a diagonal step cover the same distance per frame as a straight
// one. When already on the cell the velocity becomes 0 and the facing and moving flag stay as they
// were.
void aim(ACTION* t, int gridX, int gridY, float perFrame)
{
    float dx = (float)(gridX * CELL_UNITS) - t->mx;
    float dy = (float)(gridY * CELL_UNITS) - t->my;
    float len = std::sqrt(dx * dx + dy * dy);
    float ux = 0.0f, uy = 0.0f;
    if (len > 0.0f) {
        ux = dx / len;
        uy = dy / len;
    }
    t->destGx = gridX;
    t->destGy = gridY;
    t->vx = ux * perFrame;
    t->vy = uy * perFrame;
    if (len > 0.0f) {
        t->dir = getDirection(dx, dy);
        setCharaMoving(t, 1);
    }
}

// Moves by the given velocity, which may be a scaled copy of the stored one. Standing is set one
// frame after arrival, so a character that takes its next cell at once walks on without a standing
// frame between.
void moveBy(ACTION* t, float vx, float vy)
{
    if (vx == 0.0f && vy == 0.0f) {
        if (isCharaMoving(t))
            setCharaMotion(t, ACTION_STAND, 0);
        setCharaMoving(t, 0);
    } else {
        float tx = (float)(t->destGx * CELL_UNITS), ty = (float)(t->destGy * CELL_UNITS);
        float ex = tx - t->mx, ey = ty - t->my;
        // When the rest of the way is no longer than this step, the position is set to the target
        // itself. walkChara compares floats for equality and would never release the next cell
        // after an overshoot.
        if (ex * ex + ey * ey <= vx * vx + vy * vy) {
            t->mx = tx;
            t->my = ty;
            t->vx = t->vy = 0.0f;
        } else {
            t->mx += vx;
            t->my += vy;
        }
        setCharaMotion(t, ACTION_WALK, 0);
    }
    // The cast cuts the fraction, so going from cell 5 to 4 gives gx 4 on the first step, while
    // going from 5 to 6 gives 6 only on arrival.
    t->gx = (int)(t->mx / CELL_UNITS);
    t->gy = (int)(t->my / CELL_UNITS);
}

}   // namespace

// A factor other than 0 is used as it stands and speed is ignored. With 0, three queued cells and
// speed 100 it is 1.2 * 100 * 0.01 = 1.2.
float setCharaStep(ACTION* t, int gridX, int gridY, int speed, float factor)
{
    if (!t)
        return factor;
    if (factor == 0.0f)
        factor = charaQueueFactor(t->stepCnt) * (float)speed * 0.01f;
    aim(t, gridX, gridY, factor * (float)WALK_UNITS_PER_FRAME);
    return factor;
}

void setCharaStepSpeed(ACTION* t, int gridX, int gridY, int speed)
{
    if (t)
        aim(t, gridX, gridY, (float)speed * (float)WALK_UNITS_PER_FRAME * 0.01f);
}

// Takes a new cell only when standing exactly on the current target; in between it just moves on.
void walkChara(ACTION* t)
{
    if (!t)
        return;
    if ((float)(t->destGx * CELL_UNITS) == t->mx && (float)(t->destGy * CELL_UNITS) == t->my && t->stepCnt > 0) {
        int fromX = t->gx, fromY = t->gy;
        // Called before the pop, so the cell being taken still counts toward the queue length. The
        // companion is sent to the cell being left, with the same factor, and so trails one cell
        // behind at equal pace.
        float f = setCharaStep(t, t->stepX[0], t->stepY[0], t->speed, 0.0f);
        popCharaStep(t);
        CHARA_WORK* w = charaWork(t);
        if (!(t->flags & CHARA_NO_FOLLOWER) && w && w->companion)
            setCharaStep(w->companion, fromX, fromY, w->companion->speed, f);
    }
    moveChara(t);
}

void moveChara(ACTION* t)
{
    if (t)
        moveBy(t, t->vx, t->vy);
}

// Scales only this frame's movement; the stored velocity is kept, so a changed factor takes effect
// on the next frame.
void moveCharaScaled(ACTION* t)
{
    if (t)
        moveBy(t, t->vx * partySpeedFactor, t->vy * partySpeedFactor);
}

// Sets target and position together, so walkChara sees an arrival and may take the next cell. The
// queue is left alone; jumpTo empties it first.
void placeChara(ACTION* t, int gridX, int gridY)
{
    if (!t)
        return;
    t->gx = t->destGx = gridX;
    t->gy = t->destGy = gridY;
    t->mx = (float)(gridX * CELL_UNITS);
    t->my = (float)(gridY * CELL_UNITS);
    t->vx = t->vy = 0.0f;
}

// With a mount the action goes to the mount and the rider gets a matching pose: action 4 gives a
// riding form pose 3, and a number outside the list makes both stand. Other mounted bodies keep to
// ACTION_MOUNTED.
void setCharaMotion(ACTION* t, int action, int restart)
{
    if (!t)
        return;
    CHARA_WORK* w = charaWork(t);
    ACTION* m = w ? w->mount : nullptr;
    if (!m) {
        t->action = action;
    } else {
        m->action = action;
        int g = t->animNo;
        if (inRange(g, RIDING_FORM_FIRST, RIDING_FORM_LAST)) {
            switch (action) {
            case 0: t->action = 0; break;
            case 1: t->action = 1; break;
            case 2:
            case 3:
            case 4: t->action = 3; break;
            case 5:
            case 6: t->action = 5; break;
            case 8:
            case 10: t->action = 8; break;
            case 9: t->action = 9; break;
            default:
                t->action = 0;
                m->action = 0;
                break;
            }
        } else if (mountedBody(g)) {
            t->action = ACTION_MOUNTED;
        } else {
            t->action = ACTION_STAND;
        }
        if (restart)
            m->actionLast = -1;
    }
    if (restart)
        t->actionLast = -1;
}

int runCharaMotion(ACTION* t)
{
    CHARA_WORK* w = charaWork(t);
    if (!w)
        return 0;
    switch (charaSpecialMotion(t)) {
    case MOTION_NONE: return 0;
    case MOTION_MOUNT: return runMounting(t, w);
    case MOTION_DISMOUNT: return runDismounting(t, w);
    case MOTION_SPIN_IN: return runSpinIn(t, w);
    // An unknown motion number is cleared, and 0 lets the normal frame run.
    default: charaSpecialMotion(t) = MOTION_NONE; return 0;
    }
}

// The sprite has no work area and is given no function here; the owner steps and draws its mount
// and dust itself.
ACTION* createAttachedSprite(int graphic)
{
    ACTION* s = GetAction(CHARA_TASK_PRIO, 0);
    if (!s)
        return nullptr;
    s->animNo = graphic;
    s->action = ACTION_STAND;
    s->dispPrio = CHARA_DISP_PRIO;
    s->flags = CHARA_TASK_FLAGS;
    return s;
}

// The leading number's bits say which fields follow, in a fixed order: one for the attached
// sprite, one for the mount, five for the companion. With 5 at field n, the companion starts at n
// + 2 and the result is n + 7. An unreadable sub-field still uses up its place, so later fields
// stay aligned.
int parseCharaExtra(ACTION* t, const char* record, int n)
{
    CHARA_WORK* w = charaWork(t);
    if (!w || !record)
        return n;
    int bits = 0;
    if (!extraNumber(record, n, &bits)) {
        logOnce("C: extra field %d is not a number; ignored", n);
        return n + 1;
    }
    n++;
    dropSub(w->attached);
    if (bits & EXTRA_ATTACHED) {
        int g;
        if (extraNumber(record, n, &g))
            w->attached = createAttachedSprite(g);
        n++;
    }
    if (bits & EXTRA_MOUNT) {
        int g;
        if (extraNumber(record, n, &g)) {
            // Derived from the owner's graphic, because t->animNo may already be a riding sprite
            // from an earlier record.
            int riding = getRidingSpriteNo(ownerGraphic(t));
            if (w->mount) {
                w->mount->animNo = g;
                t->animNo = riding;
            } else if ((w->mount = createAttachedSprite(g))) {
                t->animNo = riding;
                setCharaMotion(t, t->action, 0);
            }
        }
        n++;
    } else if (w->mount) {
        // The mount is not deleted here; the dismount motion still draws it and deletes it on
        // landing.
        charaSpecialMotion(t) = MOTION_DISMOUNT;
        w->motionCount = 0;
    }
    if (bits & EXTRA_COMPANION) {
        makeCompanion(t, w, record, n);
        n += 5;
    } else {
        dropCompanion(w);
    }
    return n;
}

// Works only on cut maps and for entries whose kind mask is exactly KIND_OTHER. Any difference on
// both axes gives a diagonal, however uneven: dx 300 and dy -1 gives direction 1.
void turnCharaToPlayer(ACTION* t)
{
    if (mapKind != MAP_KIND_CUT || !pPlayerChara || !t)
        return;
    FIELD_OBJECT* o = objectOfTask(t);
    if (!o || o->kindMask != KIND_OTHER)
        return;
    int dx = (int)playerMapX - (int)t->mx;
    int dy = (int)playerMapY - (int)t->my;
    if (dx == 0 && dy == 0)
        return;
    if (dx < 0)
        t->dir = dy < 0 ? 7 : dy == 0 ? 6 : 5;
    else if (dx == 0)
        t->dir = dy < 0 ? 0 : 4;
    else
        t->dir = dy < 0 ? 1 : dy == 0 ? 2 : 3;
}
