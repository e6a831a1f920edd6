/*
 * Looks ahead along the steps about to be walked, cuts them at the first cell that concerns the
 * server, and sends the request once the player has arrived. findRouteStop records the kind of
 * stop and a countdown of arrivals; fireRouteStop, called on later frames, lowers the countdown
 * and picks the sender. Each sender first snaps the player onto its target cell, then sets a wait
 * flag that keeps walkPlayer from starting further steps.
 */
#include "field/stops.h"

#include "core/gameclock.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "field/hooks.h"
#include "field/map.h"
#include "field/mapentry.h"
#include "field/pass.h"
#include "field/walk.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/winsys.h"

namespace {

// Day phases of the game clock.
enum DayPhase : int { PHASE_DAY = 0, PHASE_EVENING = 1, PHASE_NIGHT = 2, PHASE_MORNING = 3 };

constexpr int STOP_TILE_EVENT_KIND = 2;

int flagKind(int x, int y)
{
    int i = viewIndex(x, y);
    return i < 0 ? 0 : viewFlags[i] & FLAG_KIND_MASK;
}

void keepBatchSteps(int n)
{
    if (n < walkState.walkStepNum)
        walkState.walkStepNum = (int16_t)n;
}

}   // namespace

void rememberMapWindow()
{
    if (!mapWndHidden)
        mapWndHidden = isWndOpen(WND_MAP) == 1 ? 1 : 0;
}

void clearRouteStop()
{
    stopPending = 0;
    stopCountdown = 0;
    stopKind = STOP_NONE;
}

int isStopTile(int x, int y) { return flagKind(x, y) == FLAG_STOP; }

// Stores the tested kind in gateKind even when the answer is 0, because sendTileEvent later sends
// it. The search must end at the gate it found: testing another cell before the request would
// change the number sent.
int isGateTile(int x, int y)
{
    int kind = flagKind(x, y);
    gateKind = (int16_t)kind;
    switch (kind) {
    case GATE_ALWAYS_1:
    case GATE_ALWAYS_2:
    case GATE_ALWAYS_3:
    case GATE_ALWAYS_4:
    case GATE_ALWAYS_5: return 1;
    case GATE_MORNING: return getDayPhase(&gameTime) == PHASE_MORNING;
    case GATE_DAY: {
        int phase = getDayPhase(&gameTime);
        return phase == PHASE_DAY || phase == PHASE_EVENING;
    }
    case GATE_NIGHT: return getDayPhase(&gameTime) == PHASE_NIGHT;
    default: return 0;
    }
}

int checkEncount()
{
    if (!isWalkingLead())
        return 0;
    int v = getRandomTableValue();
    int hit = encountRate > v;
    if (hit) {
        encountSteps = 0;
        rememberMapWindow();
    }
    // From 0, six rolls only count, and the seventh is the first to raise the rate, up to
    // encountRateMax. A hit is counted too, so it leaves encountSteps at 1.
    if (encountSteps < ENCOUNT_STEPS_BEFORE_RISE)
        encountSteps++;
    else if (encountRate < encountRateMax)
        encountRate++;
    return hit;
}

void findRouteStop()
{
    int x = playerGridX, y = playerGridY;
    for (int i = 0; i < walkState.walkStepNum; i++) {
        int dir = walkState.walkStepDir[i] & 7;
        x += dirOffset[dir].dx;
        y += dirOffset[dir].dy;
        if (isStopTile(x, y)) {
            stopKind = STOP_TILE;
            // The stop tile is not entered, so only the i steps before it stay. On the second step
            // i is 1: one step is walked and one arrival awaited. On the first step nothing is
            // walked, and the next fireRouteStop sends at once.
            stopCountdown = (int16_t)i;
            stopDir = dir;
            keepBatchSteps(i);
        } else if (isGateTile(x, y)) {
            stopKind = STOP_EVENT;
            stopCountdown = (int16_t)(i + 1);
            keepBatchSteps(i + 1);
        } else if (checkEncount()) {
            stopKind = STOP_ENCOUNT;
            stopCountdown = (int16_t)(i + 1);
            keepBatchSteps(i + 1);
        } else {
            continue;
        }
        stopPending = 1;
        routeNum = 0;
        return;
    }
}

int fireRouteStop()
{
    if (!stopPending)
        return 0;
    // Here arrivedThisFrame still holds the result of an earlier movePlayer, since walkPlayer
    // clears it only afterwards.
    if (walkState.arrivedThisFrame && stopCountdown > 0)
        stopCountdown--;
    if (stopCountdown > 0)
        return 0;
    switch (stopKind) {
    case STOP_EVENT: sendTileEvent(); break;
    case STOP_ENCOUNT: sendEncount(); break;
    case STOP_TILE: sendStopTileEvent(); break;
    default: break;
    }
    stopPending = 0;
    stopCountdown = 0;
    return 1;
}

void sendTileEvent()
{
    rememberMapWindow();
    restorePlayerGrid();
    // Kept before eventSeqNo moves on, so the pending number equals the one sent.
    eventSeqPending = eventSeqNo;
    eventWait = 1;
    walkState.walkBlocked = 1;
    sendEV(netSocket, gateKind, eventSeqNo, playerGridX, playerGridY, -1);
    eventSeqNo++;
    procSubNo = FIELD_MAP_CHANGE;
    if (fieldHooks.startWarpHook)
        fieldHooks.startWarpHook();
    warpByEvent = 1;
    eventAnswerWait = 1;
    warpAreaWait = 1;
}

void sendStopTileEvent()
{
    rememberMapWindow();
    restorePlayerGrid();
    eventWait2 = 1;
    walkState.walkBlocked = 1;
    event2SeqPending = eventSeqNo;
    sendEV(netSocket, STOP_TILE_EVENT_KIND, eventSeqNo, playerGridX, playerGridY, stopDir);
    eventSeqNo++;
}

void sendEncount()
{
    restorePlayerGrid();
    encountWait = 1;
    walkState.walkBlocked = 1;
    sendEN(netSocket, playerGridX, playerGridY);
}

void resetEncounterChance() { encountRate = encountRateBase; }

void resetEncounterSteps() { encountSteps = 0; }

void clearFieldWaits()
{
    walkState.walkBlocked = 0;
    clearRouteStop();
}
