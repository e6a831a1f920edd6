#include "game/game.h"

#include "battle/state.h"
#include "core/action.h"
#include "core/log.h"
#include "core/state.h"
#include "field/field.h"
#include "field/state.h"
#include "game/process.h"
#include "game/state.h"
#include "graphics/anim.h"
#include "graphics/state.h"
#include "net/net.h"
#include "net/senders.h"
#include "net/state.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/state.h"
#include "ui/mouse.h"
#include "ui/state.h"
#include "ui/winhooks.h"
#include "windows/service/state.h"

void installGameHooks()
{
    plat::boxNotShownLog = writeSystemLog;
    animSoundCue = playSe;
    beforeDeleteAllAction = freeCutObjectTasks;
    resultWindowOpened = [] { backFromBattle = 0; };
    sendClickReport = [] { return sendCH(netSocket, 1); };
    returnToTown = [] { sendCharLoginGate(netSocket); returnTownFlag = 1; };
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
    installGameHooks();
}
