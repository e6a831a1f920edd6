/*
 * Moves the player and its party once a frame, starting at updateFieldWalk. Alone or leading,
 * walkPlayer takes up to two steps from the route, cuts them at a stop, reports them and starts
 * one whenever the player rests on its target cell. As a follower, walkParty takes cells from the
 * queues in the party members' tasks instead. In both cases a step only sets a target and a
 * velocity; movePlayer does the glide and changes the grid cell on arrival. A member starting a
 * step hands the cell it leaves to the next in the chain.
 */
#include "field/walk.h"

#include <cmath>
#include <cstdlib>

#include "core/action.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "field/chara.h"
#include "field/cursor.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapentry.h"
#include "field/pass.h"
#include "field/player.h"
#include "field/stops.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"

namespace {

constexpr int DEFAULT_SPEED = 100;

bool anyWalkWait() { return encountWait || eventWait || eventWait2; }

bool partyOn() { return partyFlag != 0; }

bool isLeader() { return (playerStatus.nameFlags & STATUS_PARTY_LEADER) != 0; }

ACTION* slotTask(int slot)
{
    if (slot < 0 || slot >= PARTY_SLOTS)
        return nullptr;
    return static_cast<ACTION*>(partyTable[slot].task);
}

ACTION* chainTask(int i) { return i < PARTY_SLOTS ? slotTask(walkState.partyOrder[i]) : nullptr; }

// A character at rest on its target cell.
bool charaAtRest(const ACTION* t)
{
    return (float)(t->destGx * CELL_UNITS) == t->mx && (float)(t->destGy * CELL_UNITS) == t->my;
}

bool charaHasSteps(const ACTION* t)
{
    return t->stepCnt > 0 && t->stepCnt <= (int16_t)(sizeof t->stepX / sizeof t->stepX[0]);
}

// The exact float comparison works because movePlayer, on arrival, assigns the position from this
// same expression.
bool playerAtWalkTarget()
{
    return (float)(walkTargetX * CELL_UNITS) == playerMapX && (float)(walkTargetY * CELL_UNITS) == playerMapY;
}

void takeRouteSteps()
{
    while (walkState.walkStepNum < WALK_BATCH_MAX && routeNum > 0) {
        walkState.walkStepDir[walkState.walkStepNum++] = routeDir[0];
        popRouteStep();
    }
}

void popWalkStep()
{
    if (walkState.walkStepNum <= 0)
        return;
    for (int i = 1; i < walkState.walkStepNum; i++)
        walkState.walkStepDir[i - 1] = walkState.walkStepDir[i];
    walkState.walkStepNum--;
}

// Directions become small letters, so 2 and 3 give "cd"; sendTurn uses capitals, so a turn to 2 is
// "C". The position sent is the cell the batch starts from.
void sendWalkSteps()
{
    if (walkState.walkStepNum <= 0 || !isWalkingLead())
        return;
    char text[WALK_BATCH_MAX + 1];
    for (int i = 0; i < walkState.walkStepNum; i++)
        text[i] = (char)('a' + (walkState.walkStepDir[i] & 7));
    text[walkState.walkStepNum] = 0;
    sendWalkRoute(playerGridX, playerGridY, text);
}

void sendTurn(int dir)
{
    char text[2] = {(char)('A' + dir), 0};
    sendWalkRoute(playerGridX, playerGridY, text);
}

bool leadingParty() { return partyOn() && isLeader(); }

void passStepToFollower(int x, int y)
{
    if (!leadingParty())
        return;
    if (ACTION* next = chainTask(1))
        pushCharaStep(next, x, y);
}

// Each follower at rest takes its next queued cell and hands the cell it
// leaves to the one behind.
void startFollowerSteps()
{
    // Goes front to back, so a follower can take a cell handed to it in this same pass. Index 0 is
    // left out because movePlayer moves the player itself.
    for (int i = 1; i < PARTY_SLOTS && walkState.partyOrder[i] >= 0; i++) {
        ACTION* t = chainTask(i);
        if (!t || !charaAtRest(t) || !charaHasSteps(t))
            continue;
        int leaveX = t->destGx, leaveY = t->destGy;
        setCharaStep(t, t->stepX[0], t->stepY[0], playerSpeedPercent(), 0.0f);
        popCharaStep(t);
        if (ACTION* next = chainTask(i + 1))
            pushCharaStep(next, leaveX, leaveY);
    }
}

void moveFollowers()
{
    for (int i = 1; i < PARTY_SLOTS && walkState.partyOrder[i] >= 0; i++)
        moveChara(chainTask(i));
}

// The party's speed factor from the length of the head's queue.
float headSpeedFactor(int queued)
{
    if (queued >= 6)
        return 2.0f;
    if (queued >= 4)
        return 1.6f;
    if (queued >= 2)
        return 1.2f;
    return 1.0f;
}

void followCameraAndView()
{
    updateViewWindow();
    cameraX = playerMapX;
    cameraY = playerMapY;
}

// The unit vector from the player's map position to the cell, (0, 0) there.
void unitToward(int x, int y, float* ux, float* uy)
{
    float dx = (float)(x * CELL_UNITS) - playerMapX, dy = (float)(y * CELL_UNITS) - playerMapY;
    float len = std::sqrt(dx * dx + dy * dy);
    *ux = len > 0 ? dx / len : 0;
    *uy = len > 0 ? dy / len : 0;
}

void aimPlayer(int x, int y, float scale)
{
    walkTargetX = x;
    walkTargetY = y;
    float ux, uy;
    unitToward(x, y, &ux, &uy);
    stepVX = ux * scale;
    stepVY = uy * scale;
    if (ux != 0 || uy != 0) {
        setPlayerDir(getDirection(ux, uy));
        setPlayerMoving();
    }
    syncPlayerTask();
}

// Counts arrivals, not steps begun, and ends the ride once, on the change from 1 to 0. A count
// already at 0 or below is left alone.
void countMountStep()
{
    int32_t& steps = playerStatus.speedSteps;
    if (steps <= 0)
        return;
    steps--;
    if (steps == 0 && pPlayerChara) {
        endPlayerRide();
        sendAC(netSocket, walkTargetX, walkTargetY, RIDE_END_ACTION);
    }
}

}   // namespace

int playerSpeedPercent() { return playerStatus.speedPercent > 0 ? playerStatus.speedPercent : DEFAULT_SPEED; }

bool isWalkingLead() { return !partyOn() || isLeader(); }

// Uses the walk target, so a step under way counts as done. The route, the batch and the held
// mouse state are dropped, or the old walk would go on after the wait.
void restorePlayerGrid()
{
    setPlayerGrid(walkTargetX, walkTargetY);
    updateViewWindow();
    routeNum = 0;
    walkState.walkStepNum = 0;
    routeWanted = 0;
    cursorState.mapHoldMs = 0;
    cursorState.mapPressTime = 0;
}

void buildPartyOrder()
{
    walkState.partyOrder.fill(-1);
    if (!partyOn())
        return;
    // Packs the chain without holes: with slots 0, 2 and 3 filled it becomes 0, 2, 3, -1, -1. The
    // loops over the party stop at the first -1.
    int n = 0;
    for (int s = 0; s < PARTY_SLOTS; s++)
        if (partyTable[s].used && partyTable[s].task)
            walkState.partyOrder[n++] = (int16_t)s;
}

void startPlayerStep(int x, int y, int speedPercent)
{
    // At 100 percent the player glides 4 units a frame, at 150 percent 6, before the party factor.
    // The companion is sent to the cell the player is leaving.
    float f = (float)speedPercent * 0.01f;
    if (ACTION* companion = playerCompanion())
        setCharaStep(companion, playerGridX, playerGridY, speedPercent, f);
    aimPlayer(x, y, f * WALK_UNITS_PER_FRAME);
}

void setFollowStep(int x, int y, int speedPercent)
{
    float scale = pPlayerChara ? (float)speedPercent * WALK_UNITS_PER_FRAME * 0.01f : (float)WALK_UNITS_PER_FRAME;
    aimPlayer(x, y, scale);
}

void movePlayer()
{
    // Both ways out of this method call storePosSum after the position is final, so that the next
    // checkPosSum meets a current sum.
    checkPosSum();
    ACTION* task = pPlayerChara;
    if (stepVX == 0 && stepVY == 0) {
        if (isPlayerMoving()) {
            setPlayerMotion(MOTION_STAND);
            clearPlayerMoving();
        }
        walkState.playerWalkDir = -1;
        storePosSum();
        syncPlayerTask();
        return;
    }
    float sx = partySpeedFactor * stepVX, sy = partySpeedFactor * stepVY;
    float dx = (float)(walkTargetX * CELL_UNITS) - playerMapX, dy = (float)(walkTargetY * CELL_UNITS) - playerMapY;
    // Arrives when the rest of the way is no longer than one step. With a step of 4 units, 3 left
    // gives 9 <= 16 and snaps, while 5 left gives 25 and glides on. Without the snap the player
    // could pass the cell and never rest exactly on it.
    if (dx * dx + dy * dy <= sx * sx + sy * sy) {
        playerMapX = (float)(walkTargetX * CELL_UNITS);
        playerMapY = (float)(walkTargetY * CELL_UNITS);
        stepVX = stepVY = 0;
        walkState.arrivedThisFrame = 1;
        playerGridX = walkTargetX;
        playerGridY = walkTargetY;
        countMountStep();
    } else {
        playerMapX += sx;
        playerMapY += sy;
    }
    setPlayerMotion(MOTION_WALK);
    setPlayerMoving();
    if (task)
        walkState.playerWalkDir = (int16_t)task->dir;
    storePosSum();
    syncPlayerTask();
}

void walkPlayer()
{
    partySpeedFactor = 1.0f;
    if (mapWait)
        return;
    // A wait holds back only new steps; a glide already begun goes on below.
    if (!anyWalkWait()) {
        if (fireRouteStop())
            return;
        if (playerAtWalkTarget()) {
            // A new route waits until the batch is used up, because those steps have already been
            // reported to the server.
            if (routeWanted && walkState.walkStepNum == 0) {
                routeWanted = 0;
                findRoute();
            }
            if (routeNum == 0 && walkState.walkStepNum == 0) {
                turnPlayer(pendingFaceDir);
                pendingFaceDir = -1;
            } else if (walkState.walkStepNum == 0) {
                // The order matters: findRouteStop may shorten the batch, and only the steps that
                // are left may be reported. A batch cut to 0 sends nothing.
                takeRouteSteps();
                if (walkState.walkStepNum > 0)
                    findRouteStop();
                sendWalkSteps();
            }
            if (walkState.walkStepNum > 0) {
                int dir = walkState.walkStepDir[0] & 7;
                requestAreas(dir);
                popWalkStep();
                startPlayerStep(playerGridX + dirOffset[dir].dx, playerGridY + dirOffset[dir].dy, playerSpeedPercent());
                // The grid cell is still the one being left, since movePlayer changes it only on
                // arrival. That is the cell the first follower has to head for.
                passStepToFollower(playerGridX, playerGridY);
            }
        }
    }
    bool leading = leadingParty();
    if (leading)
        startFollowerSteps();
    // Cleared after fireRouteStop has read it and before movePlayer may set it again.
    walkState.arrivedThisFrame = 0;
    if (mapWait)
        return;
    movePlayer();
    if (leading)
        moveFollowers();
    followCameraAndView();
}

void walkParty()
{
    ACTION* player = pPlayerChara;
    ACTION* head = chainTask(0);
    int headSpeed = head ? head->speed : DEFAULT_SPEED;
    for (int i = 0; i < PARTY_SLOTS && walkState.partyOrder[i] >= 0; i++) {
        ACTION* t = chainTask(i);
        if (!t)
            continue;
        ACTION* next = chainTask(i + 1);
        if (t != player) {
            if (!charaAtRest(t) || !charaHasSteps(t))
                continue;
            // Read before the pop, so the cell about to be taken counts: 5 queued cells give 1.6.
            // The factor must be set before the second loop, where movePlayer multiplies its
            // velocity by it.
            if (i == 0)
                partySpeedFactor = headSpeedFactor(t->stepCnt);
            int leaveX = t->destGx, leaveY = t->destGy;
            setCharaStepSpeed(t, t->stepX[0], t->stepY[0], headSpeed);
            popCharaStep(t);
            if (next)
                pushCharaStep(next, leaveX, leaveY);
        } else if (playerAtWalkTarget() && charaHasSteps(t)) {
            int leaveX = playerGridX, leaveY = playerGridY;
            setFollowStep(t->stepX[0], t->stepY[0], headSpeed);
            popCharaStep(t);
            if (next)
                pushCharaStep(next, leaveX, leaveY);
        }
    }
    for (int i = 0; i < PARTY_SLOTS && walkState.partyOrder[i] >= 0; i++) {
        ACTION* t = chainTask(i);
        if (t == player)
            movePlayer();
        else
            moveCharaScaled(t);
    }
    followCameraAndView();
}

void followPartyLeader(int n, int x, int y)
{
    // Works only while the member in slot 0 stands with nothing queued; a walking leader draws the
    // chain along by itself.
    ACTION* lead = slotTask(0);
    if (!lead || charaHasSteps(lead) || !charaAtRest(lead))
        return;
    // The leaving member's cell is -1 when it had no task: nothing to close.
    if (n < 0 || n >= PARTY_SLOTS || x < 0 || y < 0)
        return;
    ACTION* tn = slotTask(n);
    if (!tn)
        return;
    for (int m = n - 1; m >= 0; m--) {
        ACTION* tm = partyTable[m].used ? slotTask(m) : nullptr;
        if (!tm)
            continue;
        // Only the nearest filled slot ahead is compared. One cell away, diagonals included, is
        // close enough: a member on (5, 5) stays behind (6, 6) but moves up behind (7, 5).
        if (std::abs(tm->destGx - tn->destGx) < 2 && std::abs(tm->destGy - tn->destGy) < 2)
            return;
        break;
    }
    partySpeedFactor = 1.0f;
    int cx = x, cy = y;
    for (int k = n; k < PARTY_SLOTS; k++) {
        ACTION* t = partyTable[k].used ? slotTask(k) : nullptr;
        if (!t)
            continue;
        // Each member gets the cell the one before it gives up. With (6, 5) to fill, a member on
        // (5, 5) goes there and the next one is sent to (5, 5).
        int before = t->destGx, beforeY = t->destGy;
        pushCharaStep(t, cx, cy);
        cx = before;
        cy = beforeY;
    }
}

void turnPlayer(int dir)
{
    ACTION* task = pPlayerChara;
    if (dir < 0 || dir > 7 || !task || task->dir == dir || stepVX != 0 || stepVY != 0 || walkState.walkBlocked)
        return;
    // The unsigned difference stays right even when the tick count wraps around to 0.
    uint32_t now = plat::getTickCount();
    if (now - walkState.lastTurnTime <= TURN_INTERVAL_MS)
        return;
    setPlayerDir(dir);
    sendTurn(dir);
    walkState.lastTurnTime = now;
}

// Unlike turnPlayer, this reports a turn even when the player already faces that way, and it has
// its own timer.
void faceClickedCell()
{
    if (!pPlayerChara || stepVX != 0 || stepVY != 0 || walkState.walkBlocked)
        return;
    if (cursorState.cursorCellX == playerGridX && cursorState.cursorCellY == playerGridY)
        return;
    uint32_t now = plat::getTickCount();
    if (now - walkState.lastFaceTime <= TURN_INTERVAL_MS)
        return;
    int dir = getCellDirection(playerGridX, playerGridY, cursorState.cursorCellX, cursorState.cursorCellY);
    setPlayerDir(dir);
    sendTurn(dir);
    walkState.lastFaceTime = now;
}

void updateFieldWalk()
{
    if (!anyWalkWait())
        walkState.walkBlocked = 0;
    if (playerStatus.stateFlags & STATUS_CARRIED)
        return;
    handleMapClicks();
    // Must come before either walk, since chainTask finds the members through this order.
    buildPartyOrder();
    if (isWalkingLead())
        walkPlayer();
    else
        walkParty();
}
