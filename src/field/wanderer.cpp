/*
 * Runs a character that the client moves by itself for a short show and then replaces it with the
 * ordinary task of its object. createWanderer fills the task and its work block, and runWanderer,
 * set as the task's function, calls the code of one pattern on each run. The pattern's answer
 * decides whether the character is drawn the ordinary way, left as it is or ended. Timing comes
 * partly from startTick and partly from counters in the work block that advance with the calls.
 */
#include "field/wanderer.h"

#include <algorithm>
#include <cstdlib>

#include "core/action.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "field/chara.h"
#include "field/charadraw.h"
#include "field/map.h"
#include "field/mapdraw.h"
#include "field/objects.h"
#include "field/pass.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "platform/platform.h"

namespace {

constexpr int WANDER_PRIO = 2;
constexpr int COPY_PRIO = 11;
constexpr uint32_t WANDER_FLAGS = CHARA_TASK_FLAGS | CHARA_NO_FOLLOWER;

// KEEP_ON means the pattern did its own drawing or wants none, DRAW asks runWanderer for the
// ordinary drawing, and END hands over to the object's task.
enum Step { KEEP_ON, DRAW, END };

// Patterns without puffs keep their started flag in puff1.
bool started(const WANDER_WORK* w) { return w->puff1 != nullptr; }

// Only the address counts: a non-null puff1 reads as started, so patterns using this mark must not
// treat it as a real puff.
void markStarted(WANDER_WORK* w)
{
    static ACTION startedMark;
    w->puff1 = &startedMark;
}

bool loops(int action) { return action == 0 || action == 1 || (action >= 12 && action <= 16); }

// Rounds to the nearest pixel on both sides of zero: -3.6 becomes -4, where a bare cast would give
// -3.
void toScreen(float mx, float my, int* x, int* y)
{
    float sx, sy;
    mapToScreen(mx, my, &sx, &sy);
    *x = (int)(sx + (sx < 0 ? -0.5f : 0.5f));
    *y = (int)(sy + (sy < 0 ? -0.5f : 0.5f));
}

uint32_t elapsed(const WANDER_WORK* w) { return plat::getTickCount() - w->startTick; }

ACTION* puffAt(ACTION* t) { return createFieldOneShot(PUFF_GRAPHIC, t->gx, t->gy, 0, 0, t->dispPrio); }

void queueBody(ACTION* t, int x, int y)
{
    if (!(t->flags & ACT_NO_SPRITE))
        addDispBitmap(x + getAnimationOffset(t, 0), y + getAnimationOffset(t, 1), COPY_PRIO, t->graphicNo, 0, &t->attr);
}

Step walkPattern(ACTION* t, WANDER_WORK* w)
{
    int px = playerGridX, py = playerGridY;
    bool still = t->vx == 0.0f && t->vy == 0.0f;
    if (std::abs(t->gx - px) >= WANDER_FAR_CELLS || std::abs(t->gy - py) >= WANDER_FAR_CELLS)
        return END;
    // Even past the 8 seconds it waits until the velocity is zero, so that it does not end in the
    // middle of a step.
    if (elapsed(w) > WANDER_WALK_MS && still)
        return END;
    if (elapsed(w) > WANDER_PUFF1_MS && !w->puff1)
        w->puff1 = puffAt(t);
    if (elapsed(w) > WANDER_PUFF2_MS && !w->puff2)
        w->puff2 = puffAt(t);
    if (still)
        wanderStep(t);
    walkChara(t);
    return DRAW;
}

Step puffPattern(ACTION* t, WANDER_WORK* w)
{
    uint32_t e = elapsed(w);
    if (!w->puff1 && (int32_t)(plat::getTickCount() - w->startTick) > 0)
        w->puff1 = puffAt(t);
    if (!w->puff2 && e > PUFFS_SECOND_MS)
        w->puff2 = puffAt(t);
    return e > PUFFS_END_MS ? END : KEEP_ON;
}

void drawCopies(ACTION* t, WANDER_WORK* w, bool onMap)
{
    // Advances the animation before the return below, so it keeps its pace on frames where no
    // copies are drawn.
    stepAnimation(t, 100, loops(t->action) ? 0 : 1, 0);
    if (!onMap && !(frameParity & 1))
        return;
    for (int k = 0; k < 3; k++) {
        float a = w->angle + 120.0f * (float)k;
        float mx = t->mx + (float)w->radius * getCos(a);
        float my = t->my + (float)w->radius * getSin(a);
        int x, y;
        toScreen(mx, my, &x, &y);
        if (onMap)
            addMapDraw(t->graphicNo, mx, my, x + getAnimationOffset(t, 0), y + getAnimationOffset(t, 1), 0, &t->attr);
        else
            queueBody(t, x, y);
    }
}

Step spiralOut(ACTION* t, WANDER_WORK* w)
{
    if (w->radius > SPIRAL_RADIUS)
        return END;
    // For the first second the radius stays 0 and the three copies coincide. Then each call adds
    // 4, so the radius passes 800 after 201 such calls.
    if (elapsed(w) >= SPIRAL_WAIT_MS) {
        w->angle += 6.0f;
        w->radius += 4;
    }
    drawCopies(t, w, w->radius == 0);
    return KEEP_ON;
}

Step spiralIn(ACTION* t, WANDER_WORK* w)
{
    if (!started(w)) {
        markStarted(w);
        w->radius = SPIRAL_RADIUS;
    }
    if (w->radius <= 0)
        return DRAW;
    // Starting from 800, the 200th call reaches 0 and the one after it returns DRAW.
    w->radius -= 4;
    w->angle += 6.0f;
    drawCopies(t, w, false);
    return KEEP_ON;
}

Step blink(ACTION* t, WANDER_WORK* w, bool out)
{
    if (!started(w)) {
        markStarted(w);
        w->visible = 1;
        w->blinkStep = out ? 20 : -10;
        w->countdown = out ? 10 : 1;
    }
    if (frameParity != w->paritySeen && --w->countdown <= 0) {
        w->visible = !w->visible;
        // The wait is half of blinkStep, at least 1. Going out starts at 20, so the waits shrink
        // from 10 to 1 and it ends at the 40th switch. Coming in starts at -10, so it flickers
        // fast first, slows to waits of 14 and ends at the 41st.
        w->countdown = std::max(w->blinkStep / 2, 1);
        w->blinkStep += out ? -1 : 1;
    }
    w->paritySeen = frameParity;
    if (out ? w->blinkStep <= -20 : w->blinkStep >= 31)
        return END;
    stepAnimation(t, 100, loops(t->action) ? 0 : 1, 0);
    if (w->visible)
        queueBody(t, t->x, t->y);
    return KEEP_ON;
}

Step hop(ACTION* t, WANDER_WORK* w)
{
    if (!started(w)) {
        markStarted(w);
        t->vx = t->vy = 0;
        w->hopHeight = 0;
        w->hopSpeed = -15;
        for (int i = 0; i < WANDER_TRAIL; i++)
            w->trail[TRAIL_IMAGE][i] = -1;
    }
    if (w->hopFrames >= HOP_FRAMES)
        return END;
    if (w->hopFrames < HOP_RISE_FRAMES) {
        // Negative heights are up. The speeds -15 to -1 lift the body to -120 in 15 frames; after
        // 30 frames it is at -15, and the next frame puts it on 0.
        w->hopHeight += w->hopSpeed;
        w->hopSpeed += 1;
    } else {
        w->hopHeight = 0;
    }
    stepAnimation(t, 100, loops(t->action) ? 0 : 1, 0);
    queueBody(t, t->x, t->y + w->hopHeight);
    if (frameParity & 1)
        for (int i = 0; i < WANDER_TRAIL; i++)
            if (w->trail[TRAIL_IMAGE][i] >= 0)
                addDispBitmap(w->trail[TRAIL_SX][i] + getAnimationOffset(t, 0),
                              w->trail[TRAIL_SY][i] + getAnimationOffset(t, 1), COPY_PRIO, w->trail[TRAIL_IMAGE][i], 0,
                              nullptr);
    // Shifts from the far end, so no entry is overwritten before it has been copied, and entry 0
    // becomes free for this frame.
    for (int r = 0; r < 5; r++)
        for (int i = WANDER_TRAIL - 1; i > 0; i--)
            w->trail[r][i] = w->trail[r][i - 1];
    // Later frames push -1 instead of an image, so the trail runs out while the body stands still.
    bool keep = w->hopFrames <= HOP_RISE_FRAMES;
    w->trail[TRAIL_IMAGE][0] = keep ? t->graphicNo : -1;
    w->trail[TRAIL_SX][0] = t->x;
    w->trail[TRAIL_SY][0] = t->y + w->hopHeight;
    w->trail[TRAIL_MX][0] = (int)t->mx;
    w->trail[TRAIL_MY][0] = (int)t->my;
    w->hopFrames++;
    return KEEP_ON;
}

void drawOrdinary(ACTION* t)
{
    // Worked out again because walkChara may have moved the character since runWanderer did this.
    toScreen(t->mx, t->my, &t->x, &t->y);
    stepAnimation(t, 100, loops(t->action) ? 0 : 1, 0);
    if (!(t->flags & ACT_NO_SPRITE))
        addMapDraw(t->graphicNo, t->mx, t->my, t->x + getAnimationOffset(t, 0), t->y + getAnimationOffset(t, 1), 0,
                   &t->attr);
}

}   // namespace

WANDER_WORK* wanderWork(ACTION* t) { return t ? static_cast<WANDER_WORK*>(t->yobi) : nullptr; }

int makeOdd(int v) { return (v & 1) ? v : v + 1; }

int wrapDir(int d)
{
    while (d < 0)
        d += 8;
    while (d > 7)
        d -= 8;
    return d;
}

ACTION* createWanderer(int graphic, int gridX, int gridY, int dir, int pattern, int heading, int objectId)
{
    // The patterns count on a zeroed work block: puff1, radius, angle and hopFrames, among others,
    // are not set here.
    ACTION* t = GetAction(WANDER_PRIO, sizeof(WANDER_WORK));
    if (!t)
        return nullptr;
    t->func = runWanderer;
    t->dispPrio = CHARA_DISP_PRIO;
    t->flags = WANDER_FLAGS;
    t->animNo = graphic;
    t->action = 0;
    t->dir = wrapDir(dir);
    t->gx = t->destGx = gridX;
    t->gy = t->destGy = gridY;
    t->mx = (float)(CELL_UNITS * gridX);
    t->my = (float)(CELL_UNITS * gridY);
    t->speed = CHARA_DEFAULT_SPEED;
    toScreen(t->mx, t->my, &t->x, &t->y);
    WANDER_WORK* w = wanderWork(t);
    w->pattern = (int16_t)pattern;
    // Made odd before wrapping: 4 gives 5, and 8 gives 9, then 1. wanderStep changes it only by
    // even numbers, so a wanderer uses just four of the eight directions.
    w->heading = (int16_t)wrapDir(makeOdd(heading));
    w->lastHeading = w->heading;
    w->lastX = gridX;
    w->lastY = gridY;
    w->startTick = plat::getTickCount();
    w->objectId = objectId;
    return t;
}

void wanderStep(ACTION* t)
{
    WANDER_WORK* w = wanderWork(t);
    if (t->stepCnt != 0 || playerGridX != lastDrawnCellX || playerGridY != lastDrawnCellY)
        return;
    // Straight on, both sides, then back: heading 1 tries 1, 3, 7 and 5. The cell it came from is
    // passed over.
    static constexpr int tries[4] = {0, 2, -2, 4};
    for (int k : tries) {
        int d = wrapDir(w->heading + k);
        int x = t->gx + dirStepX[d], y = t->gy + dirStepY[d];
        if ((x == w->lastX && y == w->lastY) || isBlockedCell(x, y))
            continue;
        // After two changes of direction in a row the heading turns by -6, which equals +2: 1
        // becomes 3. The step already chosen stays; the new heading counts from the next search.
        if (w->turnCount >= 2) {
            w->turnCount = 0;
            w->heading = (int16_t)wrapDir(w->heading - 6);
        }
        w->turnCount = d == w->lastHeading ? 0 : (int16_t)(w->turnCount + 1);
        w->lastHeading = (int16_t)d;
        pushCharaStep(t, x, y);
        w->lastX = t->gx;
        w->lastY = t->gy;
        return;
    }
    // With no cell free, forgetting the last one allows a way back next time, and the search
    // starts from a turned heading.
    w->lastX = w->lastY = -1;
    w->heading = (int16_t)wrapDir(w->heading - 2);
}

void runWanderer(ACTION* t)
{
    WANDER_WORK* w = wanderWork(t);
    toScreen(t->mx, t->my, &t->x, &t->y);
    Step s = END;
    switch (w->pattern) {
    case WANDER_WALK: s = walkPattern(t, w); break;
    case WANDER_PUFFS: s = puffPattern(t, w); break;
    case WANDER_SPIRAL_OUT: s = spiralOut(t, w); break;
    case WANDER_SPIRAL_IN: s = spiralIn(t, w); break;
    case WANDER_BLINK_OUT: s = blink(t, w, true); break;
    case WANDER_BLINK_IN: s = blink(t, w, false); break;
    case WANDER_HOP:
    case WANDER_HOP_IN: s = hop(t, w); break;
    default: break;
    }
    if (s == KEEP_ON)
        return;
    if (s == DRAW)
        drawOrdinary(t);
    // A finished WANDER_SPIRAL_IN arrives here with DRAW, so it is drawn once more in the frame
    // that hands over. Nothing may use t after deleteAction.
    if (s == END || w->pattern == WANDER_SPIRAL_IN) {
        if (s == END || w->radius <= 0) {
            createObjectTask(w->objectId);
            deleteAction(t);
        }
    }
}
