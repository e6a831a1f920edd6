/*
 * Moves a combatant one frame at a time: walking, running, fleeing, waiting and looking around,
 * together with the geometry, depth sorting and queue helpers the other code files share. moveCode
 * acts on the code it is given; a case that returns without calling nextActionCode or setting the
 * state stays in its code and goes on in the next frame. Position, angle and speed are kept on the
 * task, while home, entry point, counters and the queues of codes and entries are kept in
 * COMBATANT. A handler therefore sets angle and speed before stepForward, and clears a counter
 * before moving on, because the next code counts in the same field.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/combatant.h"
#include "battle/combatant_codes.h"
#include "battle/combatant_links.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "graphics/sprmgr.h"
#include "platform/random.h"

// ---- geometry ----

void normalizeTaskAngle(ACTION* task)
{
    float& a = angleOf(task);
    // Corrects by a single turn only: -30 becomes 330 and 400 becomes 40, but 800 becomes 440 and
    // stays out of range.
    if (a >= 360.0f)
        a -= 360.0f;
    else if (a < 0.0f)
        a += 360.0f;
}

// Picks one of eight directions from the angle. The sectors are uneven: the ones centred on 0 and
// 180 are 30 degrees wide, those around 90 and 270 are 60, and the four diagonals 45. An angle of
// 50 gives direction 4, 65 gives 5 and 350 gives 3.
void updateDirection(ACTION* task)
{
    normalizeTaskAngle(task);
    float a = angleOf(task);
    // An angle more than a turn out of range is still outside after the single correction; the old
    // direction is kept then.
    if (a < 0.0f || a >= 360.0f)
        return;
    int dir;
    if (a >= 15.0f && a < 60.0f)
        dir = 4;
    else if (a >= 60.0f && a < 120.0f)
        dir = 5;
    else if (a >= 120.0f && a < 165.0f)
        dir = 6;
    else if (a >= 165.0f && a < 195.0f)
        dir = 7;
    else if (a >= 195.0f && a < 240.0f)
        dir = 0;
    else if (a >= 240.0f && a < 300.0f)
        dir = 1;
    else if (a >= 300.0f && a < 345.0f)
        dir = 2;
    else
        dir = 3;
    task->dir = dir;
}

// A negative speed moves the figure backwards without touching its angle, which the dodge in
// combatant_react.cpp relies on.
void stepForward(ACTION* task)
{
    posX(task) += getCos(angleOf(task)) * speedOf(task);
    posY(task) += getSin(angleOf(task)) * speedOf(task);
}

// With limit 0 the angle jumps straight to the point; otherwise it turns by at most limit degrees
// in this call. With update 0 only the angle changes and the picture keeps its direction, as
// wanted for a fallen body that is being moved.
void turnToPoint(ACTION* task, float x, float y, int update, int limit)
{
    if (!task)
        return;
    float a = getAngle(x - posX(task), y - posY(task));
    float& angle = angleOf(task);
    if (limit == 0) {
        angle = a;
    } else {
        // Brings the difference into -180 to 180 so that the turn goes the short way round: from
        // 350 to 10 the raw difference is -340, which becomes +20, and a limit of 5 gives 355.
        float d = a - angle;
        if (d > 180.0f)
            d -= 360.0f;
        else if (d <= -180.0f)
            d += 360.0f;
        // The difference is cut to whole degrees before the test: with limit 5 a difference of 4.9
        // is taken whole, one of 5.5 turns by 5.
        if (std::abs((int)d) < limit)
            angle += d;
        else
            angle += d >= 0.0f ? (float)limit : (float)-limit;
    }
    if (update == 1)
        updateDirection(task);
}

void turnToTask(ACTION* task, ACTION* other, int update, int limit)
{
    if (!task || !other)
        return;
    turnToPoint(task, posX(other), posY(other), update, limit);
}

// The angle is that of the line from the entry point to the home place, so the result is the same
// wherever the figure stands at the moment.
void faceFront(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return;
    angleOf(combatant) = getAngle((float)(c->homeX - c->entryX), (float)(c->homeY - c->entryY));
    updateDirection(combatant);
}

int distanceToPoint(ACTION* task, float x, float y)
{
    float dx = x - posX(task), dy = y - posY(task);
    return (int)std::sqrt(dx * dx + dy * dy);
}

int distanceToTask(ACTION* task, ACTION* other)
{
    // A missing task gives 0, which reads as having arrived; a caller that must tell the two apart
    // checks for null first, as moveCode does.
    if (!task || !other)
        return 0;
    return distanceToPoint(task, posX(other), posY(other));
}

// slowOff in combatant_react.cpp uses this count to find out whether the figure letting go of slow
// motion is the last one holding it.
int countSlowMotionFallers()
{
    int n = 0;
    for (ACTION* t : pCombatant)
        if (COMBATANT* c = combatantOf(t); c && c->slowRequest == 1)
            n++;
    return n;
}

// The seed is the product of the figures present below POS_EXTRA_LOW, the length of the movie text
// and the factor: 4 figures, 300 characters and factor 7 give 8400. The same battle data thus
// gives the same random sequence, provided the figures and the text are in place before the call.
// An empty text gives seed 0.
int seedBattleRandom(int factor)
{
    int n = 0;
    for (int i = 0; i < POS_EXTRA_LOW; i++)
        if (pCombatant[i])
            n++;
    int len = (int)strnlen(battleMovieText, sizeof battleMovieText);
    // Multiplied unsigned, so that a large product wraps round instead of being a signed overflow.
    int seed = (int)((uint32_t)n * (uint32_t)len * (uint32_t)factor);
    plat::seedRandom((uint32_t)seed);
    return seed;
}

// A figure whose animation is frozen or is a still image never reaches an
// end: the run ahead stops after as many frames as an animation can have.
int skipToHitMark(ACTION* task)
{
    int hit = 0;
    for (int i = 0; i <= MAX_ANIME_FRAMES; i++) {
        // With the wait cleared, the loop runs through the frames and not through the time each
        // one is shown.
        task->animWait = 0;
        // The end is tested before the mark, so an effect number that turns up on the very step
        // reporting the end does not count as a hit.
        if (stepBattleAnimation(task, 1) != 0)
            break;
        if (task->animEffect >= 10000 && task->animEffect <= 19999) {
            hit = 1;
            break;
        }
    }
    // Undoes the run ahead: the motion starts again from its first frame, and the mark just found
    // is not left behind to be acted on a second time.
    task->actionLast = -1;
    task->animEffect = 0;
    return hit;
}

// Orders by the ground line, y2 for tasks that ask for it and y for the rest, so a figure lower on
// the screen is drawn later. work4[0] settles ties; without it two figures on one line could swap
// places from frame to frame, because std::sort does not keep the order of equals.
bool compareBattleDepth(const ACTION* a, const ACTION* b)
{
    int ka = (a->flags & ACT_DEPTH_GROUND_Y) ? a->y2 : a->y;
    int kb = (b->flags & ACT_DEPTH_GROUND_Y) ? b->y2 : b->y;
    if (ka != kb)
        return ka < kb;
    return a->work4[0] < b->work4[0];
}

void sortBattleTasksByDepth()
{
    // Emptied before the check of the task list, so that an early return leaves no pointers from
    // the previous frame counted as valid.
    battleDepthCount = 0;
    if (!pActTop)
        return;
    for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next) {
        if (!(a->flags & ACT_DEPTH_SORT))
            continue;
        // Tested before the write to stay inside the array. Tasks beyond the limit are not sorted
        // and keep the priority they had.
        if (battleDepthCount >= BATTLE_DEPTH_MAX) {
            logOnce("battle: more than %d depth-sorted tasks", BATTLE_DEPTH_MAX);
            break;
        }
        battleDepthList[battleDepthCount++] = a;
    }
    std::sort(battleDepthList.begin(), battleDepthList.begin() + battleDepthCount, compareBattleDepth);
    // Sorted tasks take the priorities from 9 upwards, the third one getting 11. The value is cut
    // to 8 bits, so the order holds only while BATTLE_DEPTH_MAX is no more than 247.
    for (int i = 0; i < battleDepthCount; i++)
        battleDepthList[i]->dispPrio = (uint8_t)(9 + i);
}

// ---- helpers of the code files ----

namespace combat {

int step(ACTION* me) { return stepBattleAnimation(me, 0); }

// Steps with 1 as second argument and folds the result to 0 or 1; the handlers take 1 to mean that
// the motion has ended.
int stepOnce(ACTION* me) { return stepBattleAnimation(me, 1) != 0 ? 1 : 0; }

COMBATANT_ARG& entry(COMBATANT* c)
{
    // An index outside the queue, on either side, is moved to the last slot and stored back, so
    // the reference returned lies inside the array.
    if (c->argRead < 0 || c->argRead >= COMBATANT_QUEUE)
        c->argRead = COMBATANT_QUEUE - 1;
    return c->args[c->argRead];
}

ACTION* positionTask(int position) { return combatantAt(position); }

// Looked up anew on each call, so after popActionArgs the result can be a different figure.
ACTION* entryTarget(COMBATANT* c) { return combatantAt(entry(c).target); }

// Tells a handler what was played before it: with codeRead at 5, back 2 reads codes[3]. Outside
// the queue the answer is -1, so a comparison with a real code simply fails.
int codeBack(const COMBATANT* c, int back)
{
    int i = c->codeRead - back;
    return i >= 0 && i < COMBATANT_QUEUE ? c->codes[i] : -1;
}

void setHalfAlpha(ACTION* t, bool on)
{
    // Without Direct3D, half transparency is imitated by drawing on alternate frames. The bit is
    // chosen by the mode at the time of the call, so a bit set in one mode is not cleared by a
    // call made in the other.
    uint32_t bit = isDirect3DActive() ? ACT_HALF_ALPHA : ACT_ODD_FRAMES;
    if (on)
        t->flags |= bit;
    else
        t->flags &= ~bit;
}

int imageWidth(ACTION* t)
{
    int16_t w = 0, h = 0;
    // A task without a picture, or one whose size cannot be read, counts as 0 wide.
    return t->graphicNo >= 0 && getGraphicSize(t->graphicNo, &w, &h) ? w : 0;
}

int imageHeight(ACTION* t)
{
    int16_t w = 0, h = 0;
    return t->graphicNo >= 0 && getGraphicSize(t->graphicNo, &w, &h) ? h : 0;
}

// Marks the figure as fallen and asks for slow motion on its behalf. The request stands until
// slowOff withdraws it, and the task must have a COMBATANT, since it is used unchecked.
void fellFigure(ACTION* t)
{
    COMBATANT* c = combatantOf(t);
    c->statusFlags |= CST_FALLEN;
    slowMotionFlag = 1;
    c->slowRequest = 1;
}

// The 640 by 480 screen with a margin of 200 pixels on each side, so a large figure is out of
// sight before it counts as gone.
bool offScreen(ACTION* t) { return posX(t) < -200.0f || posX(t) > 840.0f || posY(t) < -200.0f || posY(t) > 680.0f; }

// True while another figure in CODE_COMBO has this one as the target of its current entry; idle
// and the shudder then leave the pose alone.
bool comboTarget(const ACTION* me)
{
    for (ACTION* t : pCombatant)
        if (t && t != me && t->state == CODE_COMBO && entryTarget(combatantOf(t)) == me)
            return true;
    return false;
}

namespace {

void snapTo(ACTION* me, float x, float y)
{
    posX(me) = x;
    posY(me) = y;
}

// The remainder of a negative number is negative in C++: -2 % 8 is -2, and adding 8 before the
// second remainder gives 6.
int wrapDir(int d) { return ((d % 8) + 8) % 8; }

// Another figure found the target free a frame before and moves it on
// with its code 71 now: the target's wait is taken.
bool aboutToMoveOn(const ACTION* me, ACTION* target)
{
    for (ACTION* o : pCombatant) {
        if (o && o != me && o->state == 71 && entryTarget(combatantOf(o)) == target)
            return true;
    }
    return false;
}

// Doubles of one figure sent at one target named twice all find it free
// at once: a double goes only once the one sent before it at the same
// target is gone.
bool doubleBefore(ACTION* me, ACTION* target)
{
    // The figure registered at its position is the real one, not a double, and does not have to
    // queue here.
    if (combatantAt(combatantOf(me)->position) == me)
        return false;
    // Only tasks ahead of this one in the list are looked at. Of two doubles waiting for each
    // other the earlier one is therefore let through, and they cannot block each other.
    for (ACTION* o = pActTop; o && o != me; o = o->next) {
        if (o->func != runCombatant || o->deleted || o->link != me->link)
            continue;
        COMBATANT* oc = combatantOf(o);
        if (combatantAt(oc->position) != o && entryTarget(oc) == target)
            return true;
    }
    return false;
}

// What a figure does between actions. The order of the tests matters: a combo target keeps its
// pose, then a fallen figure keeps lying, and only after that is the standing motion applied.
void idle(ACTION* me, COMBATANT* c)
{
    // This one code is taken up even while idle, but only if it lies within the written part of
    // the queue. The rest of the idle handling still runs in this frame.
    if (c->codeRead >= 0 && c->codeRead < COMBATANT_QUEUE && c->codes[c->codeRead] == CODE_REBIRTH_TIME &&
        c->codeRead <= c->codeWrite)
        nextActionCode(me);
    setTime(me, 100);
    if (comboTarget(me))
        return;
    if (fallen(c)) {
        me->action = MOTION_FALLEN;
        stepOnce(me);
        return;
    }
    int prev = codeBack(c, 1);
    // After code 55 or 57 these two kinds of action keep the pose they ended in.
    if ((c->actionKind == 72 || c->actionKind == 113) && (prev == 55 || prev == 57))
        return;
    // The change to standing takes one step so that its picture appears; later frames move only
    // for figures with ACT_STAND_ANIM.
    if (me->action != MOTION_STAND) {
        me->action = MOTION_STAND;
        if (!frozen(c))
            step(me);
    } else if ((me->flags & ACT_STAND_ANIM) && !frozen(c)) {
        step(me);
    }
}

// Dust on every third frame of a flight attempt.
void fleeDust(ACTION* me, COMBATANT* c)
{
    if (c->frameCount == 0) {
        int r1 = getRandom(-10, 10);
        int r2 = getRandom(-10, 10);
        spawnSpriteAtPoint(posX(me) + (float)r1, posY(me) + (float)r2, 110006);
    }
    // Counts 0, 1, 2 and round again. A code that calls this needs frameCount to itself.
    c->frameCount = (c->frameCount + 1) % 3;
}

// Walks, runs or slides the figure to its home place. The speed is not set here: it is the one the
// code before left behind, which is why knockBack chooses it while moving on.
void returnHome(ACTION* me, COMBATANT* c)
{
    // With a fallen rider or mount the way home is skipped, and so is a fall queued directly after
    // it.
    if (c->riderSprite && isRidingPairFallen(me)) {
        nextActionCode(me);
        if (me->state == CODE_FALL)
            nextActionCode(me);
        return;
    }
    // A fallen figure that does not stay on the field turns to the fall at once, outside the
    // queue. The test of the motion lets a body already lying down slide home instead of falling
    // again.
    if (fallen(c) && !(c->statusFlags & (CST_STAYS_4 | CST_STAYS_8)) && me->action != MOTION_FALLEN) {
        me->state = CODE_FALL;
        return;
    }
    bool down = me->action == MOTION_FALLEN;
    if (!down)
        me->action = codeBack(c, 1) == CODE_FACE_PREPARE ? MOTION_RUN : MOTION_WALK;
    turnToPoint(me, (float)c->homeX, (float)c->homeY, down ? 0 : 1, 0);
    stepForward(me);
    // The 5-pixel radius catches a figure moving less than 10 pixels a frame: at speed 8 and 12
    // pixels away the step leaves 4. Snapping then removes the rest, so small errors do not add up
    // over many turns.
    if (distanceToPoint(me, (float)c->homeX, (float)c->homeY) < 5) {
        snapTo(me, (float)c->homeX, (float)c->homeY);
        nextActionCode(me);
    }
    if (down)
        stepOnce(me);
    else
        step(me);
}

// Looks around: direction changes at the given counts, before (-) or after
// (+) the count is raised.
struct LookTurn {
    int count;
    bool before;
    int delta;
};

// Plays a table of turns over 70 frames. An entry marked before is compared with the count as it
// stands, the others with the raised count, so {7, true} acts one frame later than {7, false}
// would.
void lookAround(ACTION* me, COMBATANT* c, const LookTurn* turns, int n)
{
    me->action = MOTION_STAND;
    if (c->frameCount > 69) {
        nextActionCode(me);
        c->frameCount = 0;
        step(me);
        return;
    }
    for (int i = 0; i < n; i++)
        if (turns[i].before && turns[i].count == c->frameCount)
            me->dir = wrapDir(me->dir + turns[i].delta);
    c->frameCount += 1;
    for (int i = 0; i < n; i++)
        if (!turns[i].before && turns[i].count == c->frameCount)
            me->dir = wrapDir(me->dir + turns[i].delta);
    step(me);
}

// The first table turns two steps one way, then four back, and ends two steps beyond the start:
// from direction 3 to 1, then to 5. The deltas of the second add up to 0, so it ends facing as it
// began.
constexpr LookTurn LOOK_WIDE[] = {{19, true, -2}, {50, false, 4}};
constexpr LookTurn LOOK_QUICK[] = {{7, true, -1},   {16, false, 1}, {24, false, 1}, {32, false, -1},
                                   {40, false, -1}, {48, false, 1}, {56, false, 1}, {64, false, -1}};

}   // namespace

// Runs one frame of a movement code. The target is looked up once, before the switch, so it
// remains the same figure for the whole call even when a case has already moved the queue on.
void moveCode(ACTION* me, COMBATANT* c, int code)
{
    // Code 201's entry carries a point, not a position.
    ACTION* target = code == 201 ? nullptr : entryTarget(c);
    const float homeX = (float)c->homeX, homeY = (float)c->homeY;
    switch (code) {
    case CODE_FALL_IDLE:
        me->state = CODE_IDLE;
        c->busy = 0;
        idle(me, c);
        break;
    case CODE_IDLE: idle(me, c); break;
    case CODE_STAND:
        setTime(me, 100);
        me->action = MOTION_STAND;
        if (!frozen(c))
            step(me);
        break;
    case 172:
        // The advance comes first and the state is set after it: the queue moves on, but the code
        // just reached is replaced by idle.
        nextActionCode(me);
        me->state = CODE_IDLE;
        break;
    case CODE_LEAVE_BATTLE:
        scanDone = 0;
        playbackEndFlag = 1;
        break;
    case CODE_WAIT_21:
    case CODE_WAIT_30:
    case CODE_WAIT_60:
    case CODE_WAIT_120: {
        // The 21-frame wait holds the picture still; the longer ones keep the animation running.
        if (code != CODE_WAIT_21 && !frozen(c))
            step(me);
        c->frameCount += 1;
        int limit = code == CODE_WAIT_21 ? 21 : code == CODE_WAIT_30 ? 30 : code == CODE_WAIT_60 ? 60 : 120;
        if (c->frameCount >= limit) {
            c->frameCount = 0;
            nextActionCode(me);
        }
        break;
    }
    // Holds the figure until its target is idle and not claimed by another one. A figure aimed at
    // itself passes at once, since it could not become idle while waiting here.
    case CODE_WAIT_TARGET:
        if (!target) {
            nextActionCode(me);
        } else if (target != me &&
                   (target->state != CODE_IDLE || aboutToMoveOn(me, target) || doubleBefore(me, target))) {
            me->action = MOTION_STAND;
            if (!frozen(c))
                step(me);
        } else {
            COMBATANT* tc = combatantOf(target);
            // Keeps the place where the target stood when it was found free, before the action can
            // move it.
            tc->savedX = target->x;
            tc->savedY = target->y;
            nextActionCode(me);
        }
        break;
    case 69:
        // Starts the queued codes of the targets listed in the entries, up to the one with target
        // -1, which the pop after the loop removes. A non-zero result of popActionArgs also ends
        // the loop.
        while (entry(c).target != -1) {
            startActionCodes(entryTarget(c));
            if (popActionArgs(me))
                break;
        }
        popActionArgs(me);
        nextActionCode(me);
        break;
    case 72:
        popActionArgs(me);
        nextActionCode(me);
        break;
    case 70:
        countPusherHit(me);
        nextActionCode(me);
        break;
    case 71:
        // The target goes on first, then this figure. While it is in this state, aboutToMoveOn
        // keeps others from claiming the same target.
        nextActionCode(target);
        nextActionCode(me);
        break;
    case 62:
        // The pose is reset: the next code's motion starts from its first
        // frame even when it is the motion played before.
        me->action = MOTION_STAND;
        me->actionLast = -1;
        nextActionCode(me);
        break;
    case 58:
        me->action = MOTION_SORROW;
        nextActionCode(me);
        break;

    case CODE_WALK_IN:
        me->action = MOTION_WALK;
        speedOf(me) = 4.0f;
        setTime(me, 100);
        turnToPoint(me, homeX, homeY, 1, 0);
        stepForward(me);
        step(me);
        if (distanceToPoint(me, homeX, homeY) < 5) {
            snapTo(me, homeX, homeY);
            // Walking in is not a queued action, so the state goes straight to idle without moving
            // the queue.
            me->state = CODE_IDLE;
            c->statusFlags |= CST_PLACED;
        }
        break;
    case CODE_WALK_TO_TARGET:
    case CODE_RUN_TO_TARGET: {
        bool walk = code == CODE_WALK_TO_TARGET;
        me->action = walk ? MOTION_WALK : MOTION_RUN;
        speedOf(me) = 8.0f;
        if (walk)
            setTime(me, 100);
        if (!target) {
            nextActionCode(me);
            break;
        }
        turnToTask(me, target, 1, 0);
        // A walk stops in front of the target, a run goes on until it is practically on top of it.
        // From 75 pixels a walk steps to 67 and moves on in the next frame.
        if (distanceToTask(me, target) < (walk ? 70 : 8))
            nextActionCode(me);
        else
            stepForward(me);
        break;
    }
    case CODE_RUN_ON:
        me->action = MOTION_RUN;
        speedOf(me) = 8.0f;
        stepForward(me);
        // Sixteen steps of 8 pixels carry the figure 128 pixels along the angle it already has.
        if (++c->frameCount >= 16) {
            c->frameCount = 0;
            nextActionCode(me);
        }
        break;
    case CODE_RUN_TO_DEST:
        me->action = MOTION_RUN;
        speedOf(me) = 8.0f;
        // Codes 201 and 202 fill in destX and destY and switch the state to this one directly, so
        // the advance on arrival continues with the code queued after them.
        turnToPoint(me, (float)c->destX, (float)c->destY, 1, 0);
        stepForward(me);
        if (distanceToPoint(me, (float)c->destX, (float)c->destY) < 5) {
            snapTo(me, (float)c->destX, (float)c->destY);
            nextActionCode(me);
        }
        break;
    case CODE_FACE_PREPARE:
    case CODE_FACE_DEST:
        me->action = MOTION_BEFORE_ATTACK;
        setTime(me, 100);
        if (code == CODE_FACE_DEST)
            turnToPoint(me, (float)c->destX, (float)c->destY, 1, 0);
        else if (entry(c).target == -1 || !target)
            turnToPoint(me, homeX, homeY, 1, 0);
        else
            turnToTask(me, target, 1, 0);
        if (stepOnce(me)) {
            if (fallen(c))
                setTime(me, 200);
            nextActionCode(me);
        }
        break;
    case CODE_RUN: {
        me->action = MOTION_RUN;
        speedOf(me) = 8.0f;
        // Two codes after a strike this run leads home; otherwise it leads to the target and stops
        // less than 70 pixels away.
        if (codeBack(c, 2) == CODE_STRIKE) {
            turnToPoint(me, homeX, homeY, 1, 0);
            stepForward(me);
            if (distanceToPoint(me, homeX, homeY) < 5)
                nextActionCode(me);
        } else if (!target) {
            nextActionCode(me);
        } else {
            turnToTask(me, target, 1, 0);
            stepForward(me);
            if (distanceToTask(me, target) < 70)
                nextActionCode(me);
        }
        step(me);
        break;
    }
    case CODE_RECOVER:
        me->action = MOTION_AFTER_ATTACK;
        setTime(me, 100);
        if (stepOnce(me)) {
            // Only a figure that has just come home and is still up turns to the front.
            if (codeBack(c, 1) == CODE_RETURN_HOME && !fallen(c))
                faceFront(me);
            nextActionCode(me);
        }
        break;
    case CODE_RETURN_HOME: returnHome(me, c); break;
    case CODE_FLEE_TRY:
        // A fallen figure makes no attempt: it is pointed at the entry place, given its speed and
        // passed on in the same frame.
        if (fallen(c)) {
            me->action = MOTION_FALLEN;
            stepOnce(me);
            turnToPoint(me, (float)c->entryX, (float)c->entryY, 0, 0);
            speedOf(me) = 6.0f;
            nextActionCode(me);
            break;
        }
        fleeDust(me, c);
        me->action = MOTION_WALK;
        step(me);
        turnToPoint(me, (float)c->entryX, (float)c->entryY, 1, 0);
        c->reactCount += 1;
        // The time value falls by one a frame, from 99 to 30 at the 70th, and stays there until
        // the attempt ends at 120.
        setTime(me, c->reactCount <= 70 ? 100 - c->reactCount : 30);
        if (c->reactCount >= 120) {
            c->reactCount = 0;
            c->frameCount = 0;
            speedOf(me) = 6.0f;
            nextActionCode(me);
        }
        break;
    case CODE_FLEE_OFF:
        if (fallen(c)) {
            me->action = MOTION_FALLEN;
            stepOnce(me);
            // Update 0 changes the course but not the picture, so the body does not turn while it
            // is carried off.
            turnToPoint(me, (float)c->entryX, (float)c->entryY, 0, 0);
        } else {
            fleeDust(me, c);
            me->action = MOTION_WALK;
            step(me);
            turnToPoint(me, (float)c->entryX, (float)c->entryY, 1, 0);
        }
        speedOf(me) = 6.0f;
        setTime(me, 20);
        stepForward(me);
        if (distanceToPoint(me, (float)c->entryX, (float)c->entryY) < 4) {
            snapTo(me, (float)c->entryX, (float)c->entryY);
            nextActionCode(me);
        }
        break;
    case 93:
        if (c->frameCount == 0) {
            me->action = MOTION_RUN;
            step(me);
        }
        speedOf(me) = 6.0f;
        stepForward(me);
        if (++c->frameCount >= 16) {
            c->frameCount = 0;
            nextActionCode(me);
            // Sixteen frames at speed 6 cover 96 pixels before the target loses its remaining
            // points.
            if (target)
                target->lp = 0;
        }
        break;
    case 99: {
        me->action = MOTION_RUN;
        speedOf(me) = 8.0f;
        setTime(me, 100);
        // Targets below 10 gather at one point and the others at a second one; on arrival each
        // side faces its own fixed point.
        bool low = entry(c).target < 10;
        float px = low ? 356.0f : 278.0f, py = low ? 276.0f : 278.0f;
        turnToPoint(me, px, py, 1, 0);
        stepForward(me);
        if (distanceToPoint(me, px, py) < 8) {
            snapTo(me, px, py);
            if (low)
                turnToPoint(me, 542.0f, 407.0f, 1, 0);
            else
                turnToPoint(me, 98.0f, 128.0f, 1, 0);
            nextActionCode(me);
            // Set after the advance, so that the guard pose is what the next code finds.
            me->action = MOTION_GUARD;
            c->frameCount = 0;
        }
        break;
    }
    case 204:
        me->action = MOTION_RUN;
        speedOf(me) = 16.0f;
        setTime(me, 50);
        if (!target) {
            nextActionCode(me);
            break;
        }
        turnToTask(me, target, 1, 0);
        // Leaves one of four pictures, 110004 to 110007, behind it on each frame of the dash.
        spawnSpriteAt(me, 110004 + (plat::random() & 3));
        if (distanceToTask(me, target) > 69) {
            stepForward(me);
        } else {
            nextActionCode(me);
            speedOf(me) = 8.0f;
            setTime(me, 100);
        }
        break;
    case 201:
        // Here the entry's target and flags fields hold x and y, and they have to be read before
        // the entry is popped.
        c->destX = entry(c).target;
        c->destY = entry(c).flags;
        popActionArgs(me);
        me->state = CODE_RUN_TO_DEST;
        break;
    case 202: {
        if (!target) {
            nextActionCode(me);
            break;
        }
        int tx = (int)posX(target), ty = (int)posY(target);
        // Compares the target with the screen diagonal from (0, 480) to (640, 0) and picks a spot
        // beside it on the side towards that line. A target at (400, 300) lies beyond it, as 300
        // is over 180, and gives (356, 270); one at (200, 150) gives (244, 190).
        if ((float)ty >= 480.0f - 0.75f * (float)tx) {
            c->destX = tx - 44;
            c->destY = ty - 30;
        } else {
            c->destX = tx + 44;
            c->destY = ty + 40;
        }
        me->state = CODE_RUN_TO_DEST;
        break;
    }
    case 92:
        if (target) {
            posX(me) = posX(target);
            posY(me) = posY(target);
            // Places the figure 50 pixels behind the target: onto its point, then one step
            // opposite to its angle, then turned to face it. A target at angle 90 gives -90, hence
            // the correction to 270.
            angleOf(me) = angleOf(target) - 180.0f;
            normalizeAngle(&angleOf(me));
            speedOf(me) = 50.0f;
            stepForward(me);
            turnToTask(me, target, 1, 0);
        }
        nextActionCode(me);
        break;

    case CODE_FACE_FRONT:
        faceFront(me);
        nextActionCode(me);
        break;
    case 39: {
        int p = toCombatantIndex(c->partner);
        if (p >= 0) {
            // Faces the partner's home place in the formation, not the spot where the partner
            // stands now.
            const BATTLE_FORMATION& f = battleFormation[battleFormationMap[p]];
            turnToPoint(me, (float)f.homeX, (float)f.homeY, 1, 0);
        }
        nextActionCode(me);
        break;
    }
    case 40:
        turnToTask(me, combatantAt(c->partner), 1, 0);
        nextActionCode(me);
        break;
    case 41:
        // This code does not advance the queue: the figure keeps turning after its link until its
        // state is changed from elsewhere.
        if (me->link)
            turnToTask(me, me->link, 1, 0);
        setTime(me, 100);
        me->action = MOTION_STAND;
        step(me);
        break;
    case 42:
        // Here the target turns towards this figure, not the other way round.
        turnToTask(target, me, 1, 0);
        nextActionCode(me);
        break;
    case 200:
        turnToTask(me, target, 1, 0);
        nextActionCode(me);
        break;
    case 61: lookAround(me, c, LOOK_WIDE, (int)std::size(LOOK_WIDE)); break;
    case 63: lookAround(me, c, LOOK_QUICK, (int)std::size(LOOK_QUICK)); break;
    default:   // 136, 212, 213: nothing
        break;
    }
}

}   // namespace combat
