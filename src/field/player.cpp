#include "field/player.h"

#include <cmath>

#include "core/action.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "field/map.h"
#include "field/mapdraw.h"
#include "graphics/anim.h"
#include "net/net.h"
#include "net/senders.h"

namespace {

constexpr int DEFAULT_SPEED = 100;

int statusSpeed()
{
    int s = playerStatus.speedPercent;
    return s <= 0 ? DEFAULT_SPEED : s;
}

void screenOf(ACTION* t)
{
    float sx, sy;
    mapToScreen(t->mx, t->my, &sx, &sy);
    t->x = (int)std::floor(sx + 0.5f);
    t->y = (int)std::floor(sy + 0.5f);
}

// Actions that loop; every other plays once and holds its last frame.
bool loopingAction(int action)
{
    switch (action) {
    case 0: case 1: case 3: case 6: case 12: case 13: case 14: case 15: case 16:
        return true;
    default:
        return false;
    }
}

// The own task's frame: its animation at the player's map position goes
// into the map draw list, in front of whatever shares its place.
void runPlayerChara(ACTION* t)
{
    if (procNo == PROC_FIELD && procSubNo >= FIELD_FLIGHT_START && procSubNo <= FIELD_LANDING)
        return;
    if (playerStatus.stateFlags & PLAYER_CARRIED)
        return;
    screenOf(t);
    stepAnimation(t, DEFAULT_SPEED, loopingAction(t->action) ? 0 : 1, 0);
    if (t->graphicNo < 0)
        return;
    addMapDraw(t->graphicNo, t->mx, t->my, t->x + getAnimationOffset(t, 0), t->y + getAnimationOffset(t, 1), 1,
               &t->attr);
}

ACTION* createPlayerTask(int graphic, int x, int y, int dir)
{
    ACTION* t = GetAction(CHARA_TASK_PRIO, sizeof(CHARA_WORK));
    if (!t)
        return nullptr;
    t->func = runPlayerChara;
    t->dispPrio = MAP_PRIO_STANDING;
    t->flags = CHARA_TASK_FLAGS | CHARA_OWN;
    t->animNo = graphic;
    t->action = 0;
    t->dir = dir;
    t->gx = t->destGx = x;
    t->gy = t->destGy = y;
    t->mx = (float)(CELL_UNITS * x);
    t->my = (float)(CELL_UNITS * y);
    t->speed = statusSpeed();
    screenOf(t);
    return t;
}

} // namespace

void setPlayerChara(int graphic, int gridX, int gridY, int dir)
{
    playerStatus.graphicNo = graphic;
    playerStatus.direction = dir;
    if (!pPlayerChara) {
        pPlayerChara = createPlayerTask(graphic, gridX, gridY, dir);
        return;
    }
    setPlayerGraphic(graphic, dir);
    setPlayerPos(gridX, gridY);
    syncPlayerTask();
}

void deletePlayerChara()
{
    if (pPlayerChara) {
        if (auto* w = static_cast<CHARA_WORK*>(pPlayerChara->yobi))
            for (ACTION* sub : {w->leaderMark, w->dustSprite, w->flashMark, w->waitMark, w->companion, w->attached,
                                w->mount, w->poseMark})
                deleteAction(sub);
        deleteAction(pPlayerChara);
        pPlayerChara = nullptr;
    }
    playerStatus.nameFlags = (int16_t)(playerStatus.nameFlags & ~PLAYER_LEADER);
    if (playerStatus.stateFlags & PLAYER_POSE)
        sendPlayerState(0);
}

void rebuildPlayerChara()
{
    setPlayerChara(playerStatus.graphicNo, playerGridX, playerGridY, playerStatus.direction);
    if (pPlayerChara) {
        pPlayerChara->lp = playerStatus.lp;
        pPlayerChara->maxLp = playerStatus.maxLp;
    }
}

void setPlayerGraphic(int graphic, int dir)
{
    playerStatus.graphicNo = graphic;
    playerStatus.direction = dir;
    if (!pPlayerChara)
        return;
    pPlayerChara->animNo = graphic;
    pPlayerChara->dir = dir;
}

void setPlayerPos(int gridX, int gridY)
{
    setPlayerGrid(gridX, gridY);
}

void syncPlayerTask()
{
    if (!pPlayerChara)
        return;
    ACTION* t = pPlayerChara;
    t->mx = playerMapX;
    t->my = playerMapY;
    t->gx = playerGridX;
    t->gy = playerGridY;
    t->vx = stepVX;
    t->vy = stepVY;
    t->destGx = walkTargetX;
    t->destGy = walkTargetY;
}

void setPlayerDir(int dir)
{
    playerStatus.direction = dir;
    if (pPlayerChara)
        pPlayerChara->dir = dir;
}

int playerObjectId()
{
    return playerStatus.objectId;
}

void clearPlayerCarried()
{
    playerStatus.stateFlags = (int16_t)(playerStatus.stateFlags & ~PLAYER_CARRIED);
}

void sendPlayerState(int value)
{
    if ((playerStatus.stateFlags & PLAYER_POSE) && playerStatus.stateValue == value)
        return;
    sendACS(netSocket, walkTargetX, walkTargetY, value);
    playerStatus.stateFlags = (int16_t)(playerStatus.stateFlags | PLAYER_POSE);
    playerStatus.stateValue = value;
    if (value == 0)
        playerStatus.stateFlags = (int16_t)(playerStatus.stateFlags & ~PLAYER_POSE);
}

int getPlayerState()
{
    return (playerStatus.stateFlags & PLAYER_POSE) ? playerStatus.stateValue : 0;
}
