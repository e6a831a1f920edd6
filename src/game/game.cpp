#include "game/game.h"

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/handlers.h"
#include "battle/command.h"
#include "battle/process.h"
#include "battle/state.h"
#include "battle/status.h"
#include "battle/targets.h"
#include "core/action.h"
#include "core/log.h"
#include "core/state.h"
#include "field/field.h"
#include "field/handlers.h"
#include "field/player.h"
#include "field/state.h"
#include "game/process.h"
#include "game/mainloop.h"
#include "game/state.h"
#include "game/transition.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/primitives.h"
#include "graphics/state.h"
#include "net/dispatcher.h"
#include "net/handlers_chat.h"
#include "net/logproc.h"
#include "net/net.h"
#include "net/senders.h"
#include "net/serverlist.h"
#include "net/state.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/state.h"
#include "ui/edit.h"
#include "ui/fieldhooks.h"
#include "ui/hud.h"
#include "ui/mouse.h"
#include "ui/notices.h"
#include "ui/state.h"
#include "ui/winhooks.h"
#include "windows/service/servicewin.h"
#include "windows/service/state.h"

namespace {

// The HUD's requests to the game server.
int sendHudRequestNow(int request, int a, int b, int c)
{
    switch (request) {
    case HREQ_DUEL: return sendDU(netSocket, a, b);
    case HREQ_WATCH: return sendLB(netSocket, a, b);
    case HREQ_PARTY: return sendPR(netSocket, a, b, c);
    case HREQ_CARD: return sendAAB(netSocket, a, b);
    case HREQ_TRADE: return sendTRPL(netSocket);
    case HREQ_GUILD_INVITE: return sendAGM(netSocket, a, b);
    case HREQ_PERMISSIONS: return sendFS(netSocket, a);
    case HREQ_GESTURE: return sendAC(netSocket, a, b, c);
    default: return 0;
    }
}

}   // namespace

void installGameHooks()
{
    plat::boxNotShownLog = writeSystemLog;
    animSoundCue = playSe;
    beforeDeleteAllAction = [] {
        releaseAllSpeech();
        freeCutObjectTasks();
        forgetWeatherTasks();
    };
    startWarpHook = startWarp;
    returnTownPending = [] { return returnTownFlag; };
    startEncounterBattle = beginBattle;
    drawAutoMapHook = drawAutoMap;
    getPlayerChara = [] { return pPlayerChara; };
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
    // "PI" only while no server window is open.
    sendFacingObjectHook = [] {
        if (serverWindowType == -1)
            sendFacingObject();
    };
    fieldObjectAt = isObjectAt;
    fieldObjectAtWith = isObjectAtWith;
    fieldObjectAtWithout = isObjectAtWithout;
    showPlayerMotion = setPlayerMotion;
    resultWindowOpened = [] { backFromBattle = 0; };
    sendClickReport = [] { return sendCH(netSocket, 1); };
    sendChatLineHook = sendChatLine;
    getCombatantHoverInfo = combatantHoverInfo;
    setChatInputFocus = [] { setEditFocus(&chatInput); };
    beginLogoutTransition = [] {
        captureTransitionScreen();
        frameMode = 2;
        newTransition = 1;
    };
    playLogoutTransition = [] {
        if (playTransition(14, 8, 2.0f) != 1)
            return 0;
        frameMode = 0;
        return 1;
    };
    deleteWorldPartyChains = deletePartyChains;
    boardCarrierHook = [] { serverWindowType = -1; };
    removeWorldObjects = dropWorldObjects;
    returnToTown = [] {
        sendCharLoginGate(netSocket);
        returnTownFlag = 1;
    };
    markWalkOrigin = [] { setServerWindowOrigin(serviceWalkMapX / 64, serviceWalkMapY / 64); };
    walkedAway = isWalkedAway;
    markNewTransition = [] { newTransition = 1; };
    buildFieldHud = openFieldHud;
    rebuildFieldHud = reopenFieldHud;
    buildBattleHud = openBattleHud;
    runShortcutAction = runHudShortcutAction;
    sendHudRequest = sendHudRequestNow;
    markWalkOriginAt = setServerWindowOrigin;
    playerRidesMount = [] {
        return pPlayerChara && pPlayerChara->yobi && static_cast<CHARA_WORK*>(pPlayerChara->yobi)->mount ? 1 : 0;
    };
    gatherParticles = drawParticles;
    waveFloorTest = isWaveFloor;
    wavePlayerPosition = [](float* x, float* y) {
        *x = playerMapX;
        *y = playerMapY;
    };
    noticeServerName = [] {
        return (const char*)serverDisplayName[selectedServer >= 0 && selectedServer < 12 ? selectedServer : 0];
    };
    sendRebirthEnd = [] { return sendAC(netSocket, playerGridX, playerGridY, '>'); };
    // battle
    checkAnyLevelUp = checkResultLevelUp;
    setBattleFrameMode = [](int mode) { frameMode = mode; };
    playBattleTransition = [](int kind) { return playTransition(kind, 8, 2.0f); };
    markBattleTransition = [] { newTransition = 1; };
    returnToTownPending = [] { return returnTownFlag == 1 ? 1 : 0; };
    canChooseBattleCommand = [](int which) {
        switch (which) {
        case 0: return canChooseBattleSkill();
        case 1: return canChooseBattleItem();
        case 2: return canChooseBattlePet();
        default: return 0;
        }
    };
    // The status panel shows the own combatant's points while it stands.
    getOwnCombatantPoints = [](int* lp, int* maxLp, int* fp, int* maxFp) {
        if (ownBattlePosition < 0 || ownBattlePosition >= BATTLE_WATCHING)
            return 0;
        const ACTION* t = pCombatant[(size_t)ownBattlePosition];
        if (!t)
            return 0;
        *lp = t->lp;
        *maxLp = t->maxLp;
        *fp = t->fp;
        *maxFp = t->maxFp;
        return 1;
    };
}

void installGame()
{
    // server messages, by the floor that handles them
    registerNetHandlers();
    registerFieldHandlers();
    registerBattleHandlers();

    // windows of the ui floor

    // windows of the battle

    // windows of the character, social and service floors

    // the hooks each floor answers for the floors below it
    installGameHooks();
}

void resetAllState()
{
    resetCoreState();
    resetGraphicsState();
    resetSoundState();
    resetUiState();
    resetNetState();
    resetFieldState();
    resetBattleState();
    resetServiceWindowsState();
    resetGameState();
    installGame();
}
