/*
 * Connects the field to the core, graphics, interface and network code through their hook tables,
 * so that those parts can call it without naming its functions. Some hooks are field functions
 * entered directly; the others are small lambdas that read the player's state when called, not
 * when installed.
 */
#include "field/hooks.h"

#include "core/hooks.h"
#include "core/status.h"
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
#include "graphics/hooks.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/hooks.h"

void installFieldHooks()
{
    // Runs ahead of deleteAllAction, so speech, cut objects and weather let go of their tasks
    // before all actions are deleted.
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
        CHARA_WORK* w = charaWork(pPlayerChara);
        return w && w->mount ? 1 : 0;
    };
    // Falls back to the graphic in playerStatus while no player character exists.
    uiHooks.playerModelGraphic = [] { return pPlayerChara ? pPlayerChara->animNo : playerStatus.graphicNo; };
    uiHooks.getFieldItemValue = [](const ACTION* t) {
        const CHARA_WORK* w = charaWork(t);
        return w ? (int)w->itemExtra : 0;
    };
    uiHooks.sendRebirthEnd = [] { return sendAC(netSocket, playerGridX, playerGridY, '>'); };
    netHooks.deleteWorldPartyChains = deletePartyChains;
}
