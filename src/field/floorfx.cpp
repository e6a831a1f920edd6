/*
 * Runs the floor effects as tasks that share FLOOR_TASK as their work area. The frame step starts
 * the ambient task and the drifters, while startMapEffect starts, changes or deletes the ship and
 * the two movers, or sets the event clock. The tasks find one another by their procedure, which is
 * why the ship and each mover exist once at most. The ambient task turns the event time into the
 * shared floor wind and reads, and for a while also brakes, the speed of mover B. A task ends
 * itself when its map is left, the companion when its ship is gone.
 */
#include "field/floorfx.h"

#include <array>
#include <cstdint>

#include "core/draw_attr.h"
#include "core/gameclock.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "field/field.h"
#include "graphics/displist.h"
#include "graphics/sprmgr.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

// One step of a floor animation: a graphic shown for some frames, or a jump.
constexpr int16_t ANIM_REPEAT = -1;
struct FLOOR_ANIM_STEP {
    int16_t frames;   // ANIM_REPEAT: jump to entry `graphic`
    int32_t graphic;
};

using DrifterAnim = std::array<FLOOR_ANIM_STEP, 7>;
// Six successive graphics, then a jump back to entry 0: four of 8 frames and two of 4 make a round
// of 40 frames.
constexpr DrifterAnim drifterAnim(int first)
{
    return {
        {{8, first}, {8, first + 1}, {8, first + 2}, {8, first + 3}, {4, first + 4}, {4, first + 5}, {ANIM_REPEAT, 0}}};
}
// Indexed by drifter kind; the graphics are not in rising order, as kind 1 starts at 232520 and
// kind 2 at 232514.
constexpr std::array<DrifterAnim, 4> drifterAnims = {drifterAnim(232508), drifterAnim(232520), drifterAnim(232514),
                                                     drifterAnim(232526)};

constexpr int SHIP_FRAMES_FIRST = 232532, SHIP_FRAME_COUNT = 16;
using ShipAnim = std::array<FLOOR_ANIM_STEP, SHIP_FRAME_COUNT + 1>;
// One round takes 16 times the given frames: 384 for the arriving ship, 256 otherwise.
constexpr ShipAnim shipAnim(int frames)
{
    ShipAnim a{};
    for (int i = 0; i < SHIP_FRAME_COUNT; i++)
        a[i] = {(int16_t)frames, SHIP_FRAMES_FIRST + i};
    a[SHIP_FRAME_COUNT] = {ANIM_REPEAT, 0};
    return a;
}
constexpr ShipAnim shipArrivingAnim = shipAnim(24), shipAnim16 = shipAnim(16);

// How far from the player, in map units of 64 to a cell, a drifter starts on the side it comes
// from.
constexpr int DRIFTER_DISTANCE = 550;

// Draw attributes of the sky pieces: a 64 x 48 cut of the cloud sheet.
DRAW_ATTR skyAttr()
{
    DRAW_ATTR a = defaultDrawAttr();
    a.srcX = -320;
    a.srcY = 340;
    a.srcW = 64;
    a.srcH = 48;
    a.partOnly = 1;
    return a;
}

// The task shows a fixed graphic with its draw offsets plus (addX, addY).
void setFloorImage(ACTION* t, int graphic, int addX, int addY)
{
    int bmp = 0;
    getGraphicIndex(graphic, &bmp);
    int16_t ox = 0, oy = 0;
    getGraphicOffset(bmp, &ox, &oy);
    t->graphicNo = bmp;
    t->offX = ox + addX;
    t->offY = oy + addY;
}

// Advances the task's animation; 1 at an end mark.
template <size_t N> int stepFloorAnimation(ACTION* t, const std::array<FLOOR_ANIM_STEP, N>& table, int kind)
{
    FLOOR_TASK* w = floorTask(t);
    // A new kind restarts the animation at entry 0. The -1 from newFloorTask forces this on the
    // first step, and the ship's companion uses it to change tables.
    if (kind != w->lastKind) {
        w->lastKind = kind;
        w->animPos = 0;
        w->animWait = 0;
    }
    if (w->animWait == 0) {
        // Reached only by a table that does not close with a jump.
        if ((size_t)w->animPos >= N)
            return 1;
        // The entry jumped to is shown in this same call, so a loop has no empty frame.
        if (table[w->animPos].frames == ANIM_REPEAT)
            w->animPos = table[w->animPos].graphic;
        const FLOOR_ANIM_STEP& s = table[w->animPos];
        setFloorImage(t, s.graphic, 0, 0);
        // The count drops below in the same call, so a step of 8 frames is shown for exactly 8
        // calls.
        w->animWait = s.frames;
        w->animPos++;
    }
    w->animWait--;
    return 0;
}

ACTION* newFloorTask(uint8_t prio, ActionFunc proc, uint8_t dispPrio)
{
    ACTION* t = GetAction(prio, sizeof(FLOOR_TASK));
    if (!t)
        return nullptr;
    t->func = proc;
    t->dispPrio = dispPrio;
    FLOOR_TASK* w = floorTask(t);
    w->mapNo = mapNo;
    w->lastKind = -1;
    return t;
}

void deleteTaskByProc(ActionFunc proc)
{
    if (ACTION* t = findTaskByProc(proc))
        deleteAction(t);
}

void placeOnMap(ACTION* t, float mapX, float mapY, float offX, float offY)
{
    float sx, sy;
    // Only the map position is projected; offX and offY are added afterwards and are therefore
    // screen pixels.
    mapToScreen(mapX, mapY, &sx, &sy);
    t->x = roundPixel(sx + offX);
    t->y = roundPixel(sy + offY);
}

void spawnDrifter(const ACTION* player)
{
    // The parity of dayPhase chooses the pair of kinds, and with it the diagonal along which the
    // drifters cross the screen.
    int kind = (dayPhase & 1) ? getRandom(0, 1) : getRandom(2, 3);
    float speed = (float)getRandom(0, 200) * 0.01f + 2.0f;
    float offset = (float)(getRandom(0, 2048) - 1024);
    ACTION* t = newFloorTask(3, runDrifter, 30);
    if (!t)
        return;
    FLOOR_TASK* w = floorTask(t);
    w->kind = kind;
    w->speed = speed;
    float d = (float)DRIFTER_DISTANCE;
    // Each kind starts on one side of the player, shifted at random along that side, with a
    // heading spread over 40 degrees. In runDrifter these headings lead left and down for kind 0,
    // right and up for 1, right and down for 2, left and up for 3.
    switch (kind) {
    case 0:
        w->dir = (float)(getRandom(0, 40) + 213);
        w->mapX = player->mx + d;
        w->mapY = player->my + offset;
        break;
    case 1:
        w->dir = (float)(getRandom(0, 40) + 33);
        w->mapX = player->mx - d;
        w->mapY = player->my + offset;
        break;
    case 2:
        w->dir = (float)(getRandom(0, 40) + 107);
        w->mapX = player->mx + offset;
        w->mapY = player->my - d;
        break;
    default:
        w->dir = (float)(getRandom(0, 40) + 287);
        w->mapX = player->mx + offset;
        w->mapY = player->my + d;
        break;
    }
}

// Tests only the two edges the kind drifts towards, 150 pixels outside a 640 x 480 screen. The
// other two must not count, since a drifter may start beyond them.
bool drifterGone(int kind, int x, int y)
{
    switch (kind) {
    case 0: return x < -150 || y > 630;
    case 1: return x > 790 || y < -150;
    case 2: return x > 790 || y > 630;
    default: return x < -150 || y < -150;
    }
}

void startAmbientTask()
{
    // Called every frame, so the search for a running task is what keeps it single.
    if (procNo != PROC_FIELD || mapNo != AMBIENT_MAP || findTaskByProc(runAmbientTask))
        return;
    ACTION* t = newFloorTask(3, runAmbientTask, 1);
    if (!t)
        return;
    t->flags |= ACT_NO_SPRITE;
    t->attr = skyAttr();
}

void slowDown(float* speed, float by, float floor) { *speed = std::max(*speed - by, floor); }

// The spectacle's wind and sounds at t ms of an event of f ms.
void runAmbientEvent(FLOOR_TASK* w, int64_t t, int64_t f)
{
    // The wind angle turns by 130 degrees over the event: 250 at the start, 315 at half time, 20
    // at the end.
    int64_t turn = f > 0 ? t * 130 / f : 0;
    float a = (float)((turn + 250) % 360);
    ACTION* moverB = findTaskByProc(runMoverB);
    // Points into mover B's own work area, so slowing *m brakes the mover itself and not just the
    // wind.
    float* m = moverB ? &floorTask(moverB)->speed : nullptr;
    float& s = w->speed;
    auto sound = [](int n) { playSe(n, 320); };
    auto blowAngle = [&] {
        floorWindX = getCos(a) * s;
        floorWindY = -getSin(a) * s;
    };
    // Takes the wind from mover B's speed, with the same 0.14 slope as its approach path. Without
    // a mover B the wind keeps its last value.
    auto blowB = [&](float sign) {
        if (m) {
            floorWindX = sign * *m;
            floorWindY = -0.14f * sign * *m;
        }
    };
    auto calm = [] { floorWindX = floorWindY = 0.0f; };

    // The closing phases are tested before the opening ones and win when the event is short: with
    // f = 20000 the last phase already begins after 5000 ms. With f = 60000, mover B sets the wind
    // up to 15000, calm follows to 16000, the turning wind blows to 44000, calm returns to 45000,
    // and mover B sets the wind again to the end.
    if (t < 0 || t > f) {
        calm();
    } else if (f - 15000 < t) {
        if (t % 40 == 0 && t < f - 2000)
            sound(454);
        blowB(1.0f);
    } else if (f - 16000 < t) {
        calm();
    } else if (f - 17000 < t) {
        if (t % 40 == 0)
            sound(454);
        slowDown(&s, 0.025f, 0.0f);
        blowAngle();
    } else if (t <= 14000) {
        if (t >= 13000 && t % 120 == 0)
            sound(455);
        if (t % 40 == 0)
            sound(454);
        blowB(-1.0f);
    } else if (t <= 15000) {
        if (t % 120 == 0)
            sound(455);
        if (t % 40 == 0)
            sound(454);
        if (m)
            slowDown(m, 0.025f, 0.0f);
        blowB(-1.0f);
    } else if (t <= 16000) {
        if (t % 120 == 0)
            sound(455);
        calm();
    } else {
        if (t <= f - 30000 && t % 120 == 0)
            sound(455);
        if (t % 120 == 80)
            sound(454);
        blowAngle();
        // Gains 0.1 a frame up to 15, then in the last stretch loses 0.15 a frame down to 1, so
        // that little speed is left for the final slowdown.
        if (t > f - 25000)
            slowDown(&s, 0.15f, 1.0f);
        else
            s = std::min(s + 0.1f, 15.0f);
    }
}

// The two movers: A comes from the right (sign 1), B mirrors it (-1).
void moveMover(ACTION* t, float sign)
{
    FLOOR_TASK* w = floorTask(t);
    if (mapNo != w->mapNo) {
        deleteAction(t);
        return;
    }
    // Multiplying by sign makes u positive on the side the mover comes from, so both movers share
    // the code below; it is turned back when offX is stored.
    float u = sign * w->offX;
    if (w->state == MOVER_ARRIVING) {
        if (u >= 0.0f) {
            u -= w->speed;
            w->offY += sign * 0.14f * w->speed;
        } else {
            // True once, at the turning point. The mover has run past its anchor and loses 0.11 a
            // frame; from speed 1.0 the tenth such frame makes it negative, and the mover starts
            // back.
            if (w->speed > 0.0f && !(w->speed - 0.11f > 0.0f)) {
                playSe(444, 320);
                playSe(443, 320);
                playSe(404, 320);
            }
            w->speed -= 0.11f;
            u -= w->speed;
            w->offY += sign * 0.14f * w->speed;
            // Back over the anchor: the offsets are set to exactly 0, which removes the overshoot
            // and rounding left in them.
            if (u > 0.0f) {
                u = 0.0f;
                w->offY = 0.0f;
                w->speed = 0.0f;
                w->state = MOVER_MOORED;
            }
        }
    } else if (w->state == MOVER_LEAVING) {
        // From rest it takes 750 frames to reach the top speed of 1.5.
        w->speed = std::min(w->speed + 0.002f, 1.5f);
        u += w->speed;
        w->offY -= sign * 0.2f * w->speed;
    }
    w->offX = sign * u;
    placeOnMap(t, w->mapX, w->mapY, w->offX, w->offY);
}

void startMover(ActionFunc proc, int graphic, int addX, int addY, uint8_t dispPrio, float sign, int state, int map,
                int cellX, int cellY)
{
    // A running mover is reused, so a repeated command changes its state instead of adding a
    // second one.
    ACTION* t = findTaskByProc(proc);
    if (!t) {
        t = newFloorTask(3, proc, dispPrio);
        if (!t)
            return;
        floorTask(t)->speed = 0.25f;
    }
    FLOOR_TASK* w = floorTask(t);
    setFloorImage(t, graphic, addX, addY);
    t->dispPrio = dispPrio;
    w->mapNo = map;
    w->mapX = (float)cellX * 64.0f;
    w->mapY = (float)cellY * 64.0f;
    w->state = state;
    if (state == MOVER_ARRIVING) {
        w->offX = sign * 870.0f;
        // 0.14 times 870, so at the slope used in moveMover the height reaches 0 together with the
        // distance.
        w->offY = sign * -121.8f;
        w->speed = 1.0f;
    } else if (state == MOVER_MOORED) {
        w->offX = 0.0f;
        w->speed = 0.0f;
    } else {
        playSe(444, 320);
        playSe(443, 320);
        playSe(404, 320);
        w->offX = w->offY = 0.0f;
        w->speed = 0.0f;
    }
}

void startShip(int state, int map, int cellX, int cellY)
{
    ACTION* ship = findTaskByProc(runShip);
    if (!ship) {
        ship = newFloorTask(3, runShip, 3);
        if (!ship)
            return;
        floorTask(ship)->speed = 0.25f;
    }
    FLOOR_TASK* w = floorTask(ship);
    setFloorImage(ship, SHIP_GRAPHIC, 0, 0);
    ship->dispPrio = 3;
    w->mapNo = map;
    w->state = state;
    // Unlike the movers, the ship moves its map position itself. It starts 10 cells off on both
    // axes, 640 units, which at 0.75 a frame takes about 854 frames.
    if (state == MOVER_ARRIVING) {
        w->targetX = (float)cellX * 64.0f;
        w->targetY = (float)cellY * 64.0f;
        w->mapX = ((float)cellX + 10.0f) * 64.0f;
        w->mapY = ((float)cellY - 10.0f) * 64.0f;
    } else {
        w->mapX = (float)cellX * 64.0f;
        w->mapY = (float)cellY * 64.0f;
    }
    if (!findTaskByProc(runShipCompanion))
        newFloorTask((uint8_t)(ship->prio + 1), runShipCompanion, (uint8_t)(ship->dispPrio + 1));
}

}   // namespace

int isWaveFloor() { return (mapNo >= 40000 && mapNo <= 41999) || mapNo == 59000 || mapNo == 59001 || mapNo == 59100; }

// These floors all lie within isWaveFloor, so the wave test in runDrifter cannot end a drifter on
// the floor that spawned it.
int isDrifterFloor() { return (mapNo >= 40000 && mapNo <= 40999) || mapNo == 59000 || mapNo == 59001; }

ACTION* findTaskByProc(ActionFunc proc)
{
    if (!pActTop || !pActBtm)
        return nullptr;
    // The top and bottom entries only bound the list and are not examined. Tasks already marked
    // deleted are passed over, so a replacement can be started while the old one is still linked.
    for (ACTION* t = pActTop->next; t && t != pActBtm; t = t->next)
        if (t->func == proc && !t->deleted)
            return t;
    return nullptr;
}

void spawnFloorDrifter() { stepFloorEffects(pPlayerChara); }

void stepFloorEffects(ACTION* player)
{
    if (!player)
        return;
    startAmbientTask();
    // Advanced before the drifter test because the ship also rides the waves on floors without
    // drifters.
    advanceWavePhase();
    if (!isDrifterFloor())
        return;
    drifterTick++;
    // One call in 64 spawns a drifter; the 8-bit counter wraps at 256, a multiple of 64, so the
    // rhythm holds.
    if ((drifterTick & 63) == 0)
        spawnDrifter(player);
}

void queueSkyTiles()
{
    DRAW_ATTR a = skyAttr();
    for (int y = 0; y <= 432; y += 48)
        for (int x = 0; x <= 576; x += 64)
            addDispSpriteRec(x, y, 0, SKY_GRAPHIC, 0, 1, &a);
}

void runDrifter(ACTION* t)
{
    FLOOR_TASK* w = floorTask(t);
    if (!isWaveFloor() || mapNo != w->mapNo) {
        deleteAction(t);
        return;
    }
    // With dir 213 the angle is 57, and the drifter moves left by its cosine and down by its sine,
    // times speed.
    float a = 270.0f - w->dir;
    w->offX += -getCos(a) * w->speed;
    w->offY += getSin(a) * w->speed;
    stepFloorAnimation(t, drifterAnims[(unsigned)w->kind % drifterAnims.size()], w->kind);
    placeOnMap(t, w->mapX, w->mapY, w->offX, w->offY);
    if (drifterGone(w->kind, t->x, t->y))
        deleteAction(t);
}

void runAmbientTask(ACTION* t)
{
    FLOOR_TASK* w = floorTask(t);
    if (procNo != PROC_FIELD || (mapNo != AMBIENT_MAP && mapNo != w->mapNo)) {
        deleteAction(t);
        return;
    }
    // The unsigned difference stays right when the tick counter wraps; read as signed, a start
    // still to come is negative, which runAmbientEvent answers with calm.
    int64_t elapsed = (int32_t)(plat::getTickCount() - (uint32_t)eventStartTick);
    runAmbientEvent(w, elapsed, (int64_t)eventSeconds * 1000);
    queueSkyTiles();
}

void runMoverA(ACTION* t) { moveMover(t, 1.0f); }

void runMoverB(ACTION* t) { moveMover(t, -1.0f); }

void runShip(ACTION* t)
{
    FLOOR_TASK* w = floorTask(t);
    if (!isWaveFloor() || mapNo != w->mapNo || !pPlayerChara) {
        deleteAction(t);
        return;
    }
    if (w->state == MOVER_ARRIVING) {
        w->mapX -= 0.75f;
        w->mapY += 0.75f;
        // Both axes must have reached the target, compared in whole units; the position then snaps
        // to it to drop the last fraction.
        if (w->targetX >= (float)(int)w->mapX && w->targetY <= (float)(int)w->mapY) {
            w->mapX = w->targetX;
            w->mapY = w->targetY;
            w->state = MOVER_MOORED;
        }
    } else if (w->state == MOVER_LEAVING) {
        w->mapX -= 0.5f;
        w->mapY -= 0.5f;
    }
    placeOnMap(t, w->mapX, w->mapY, 0.0f, 0.0f);
    // Bobs the ship by the wave table: the entry depends on the phase and on every 8 pixels of
    // screen height, and waveAmp scales it in percent.
    if (w->frames > 0)
        t->y -= waveTbl[(wavePhase + (t->y >> 3)) & 63] * waveAmp / 100;
    w->frames++;
}

void runShipCompanion(ACTION* t)
{
    ACTION* ship = findTaskByProc(runShip);
    if (!ship || !isWaveFloor()) {
        deleteAction(t);
        return;
    }
    if (floorTask(ship)->state == MOVER_ARRIVING)
        stepFloorAnimation(t, shipArrivingAnim, 0);
    else
        stepFloorAnimation(t, shipAnim16, 1);
    t->x = ship->x;
    t->y = ship->y;
}

void startMapEffect(int kind, int value, int map, int cellX, int cellY)
{
    // From 100 up, only the last two digits count: 00 sets the event clock, 01 to 03 give mover A
    // that state, anything else removes it.
    if (kind >= 100) {
        int k = kind % 100;
        if (k == 0) {
            eventSeconds = value;
            // Here map carries the seconds already elapsed: 20 puts the start 20 seconds back, so
            // the event resumes at 20000 ms.
            eventStartTick = (int)(plat::getTickCount() - (uint32_t)map * 1000u);
        } else if (k >= MOVER_ARRIVING && k <= MOVER_LEAVING) {
            startMover(runMoverA, MOVER_A_GRAPHIC, 86, -93, 11, 1.0f, k, map, cellX, cellY);
        } else {
            deleteTaskByProc(runMoverA);
        }
    } else if (kind < 0) {
        // Negative kinds drive mover B: the last two digits are the state, the rest is the group.
        // -10102 gives state 2 of group 101. Widening first keeps the lowest int from overflowing
        // when negated.
        int64_t n = -(int64_t)kind;
        int r = (int)(n % 100);
        int64_t g = n / 100;
        if (r == 0)
            return;
        // State 4 removes mover B for any group; the other states need group 100 or 101, which
        // also keeps the index i below at 0 or 1.
        if (r != 4 && g != 100 && g != 101)
            return;
        if (r >= MOVER_ARRIVING && r <= MOVER_LEAVING) {
            static constexpr int addX[2] = {-189, -215}, addY[2] = {217, -220};
            int i = (int)(g - 100);
            startMover(runMoverB, MOVER_B_GRAPHICS[i], addX[i], addY[i], 4, -1.0f, r, map, cellX, cellY);
        } else {
            deleteTaskByProc(runMoverB);
        }
    } else if (kind >= MOVER_ARRIVING && kind <= MOVER_LEAVING) {
        startShip(kind, map, cellX, cellY);
    } else if (kind >= 4) {
        // The companion is not deleted here; it ends itself once it no longer finds the ship.
        deleteTaskByProc(runShip);
    }
}
