#include "field/hooks.h"

#include "core/hooks.h"
#include "field/automap.h"
#include "field/chara.h"
#include "field/charadraw.h"
#include "field/cursor.h"
#include "field/cutmap.h"
#include "field/field.h"
#include "field/floorfx.h"
#include "field/objects.h"
#include "field/particles.h"
#include "field/party.h"
#include "field/player.h"
#include "field/walk.h"
#include "graphics/hooks.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/hooks.h"

void installFieldHooks()
{
    coreHooks.beforeDeleteAllAction = [] {
        releaseAllSpeech();
        freeCutObjectTasks();
        forgetWeatherTasks();
    };
    graphicsHooks.drawAutoMapHook = drawAutoMap;
    graphicsHooks.gatherParticles = drawParticles;
    graphicsHooks.waveFloorTest = isWaveFloor;
    graphicsHooks.wavePlayerPosition = [](float* x, float* y) {
        *x = playerMapX;
        *y = playerMapY;
    };
    uiHooks.getPlayerChara = [] { return pPlayerChara; };
    uiHooks.fieldObjectAt = isObjectAt;
    uiHooks.fieldObjectAtWith = isObjectAtWith;
    uiHooks.fieldObjectAtWithout = isObjectAtWithout;
    uiHooks.showPlayerMotion = setPlayerMotion;
    uiHooks.playerRidesMount = [] {
        return pPlayerChara && pPlayerChara->yobi && static_cast<CHARA_WORK*>(pPlayerChara->yobi)->mount ? 1 : 0;
    };
    uiHooks.sendRebirthEnd = [] { return sendAC(netSocket, playerGridX, playerGridY, '>'); };
    netHooks.deleteWorldPartyChains = deletePartyChains;

    // the walk's own-character and character-task calls
    playerTaskHook = [] { return pPlayerChara; };
    setPlayerDirHook = setPlayerDir;
    syncPlayerTaskHook = syncPlayerTask;
    setPlayerMotionHook = setPlayerMotion;
    setPlayerMovingHook = setPlayerMovingTo;
    isPlayerMovingHook = isPlayerMoving;
    endPlayerRideHook = endPlayerRide;
    playerCompanionHook = playerCompanion;
    pushCharaStepHook = pushCharaStep;
    popCharaStepHook = popCharaStep;
    setCharaStepHook = [](ACTION* t, int x, int y, int speed, float factor) { setCharaStep(t, x, y, speed, factor); };
    setCharaStepSpeedHook = setCharaStepSpeed;
    moveCharaHook = moveChara;
    moveCharaScaledHook = moveCharaScaled;
    objectIdAtHook = getObjectIdAt;
}
