// The player's own character: one field character task drawn at the
// player's map position; its state lives in playerStatus.
#pragma once

#include <cstdint>

#include "field/chara.h"

// playerStatus.nameFlags
enum PlayerNameFlag : int16_t {
    PLAYER_FLAG_40 = 0x40,
    PLAYER_FLAG_80 = 0x80,
    PLAYER_LEADER = 0x100,
    PLAYER_IN_PARTY = 0x200,
    PLAYER_SPEECH = 0x2000,
    PLAYER_BATTLE2 = 0x4000,
    PLAYER_BATTLE3 = (int16_t)0x8000,
};
// playerStatus.stateFlags
enum PlayerStateFlag : int16_t {
    PLAYER_WAIT = 0x1,
    PLAYER_POSE = 0x2,
    PLAYER_FLASH = 0x24,
    PLAYER_COMPANION_WAIT = 0x8,
    PLAYER_COMPANION_FLASH = 0x50,
    PLAYER_CARRIED = 0x80,
};

// "PI" at most this often.
constexpr uint32_t FACING_INTERVAL_MS = 500;

extern ACTION* pPlayerChara;

void setPlayerChara(int graphic, int gridX, int gridY, int dir);
void deletePlayerChara();
void rebuildPlayerChara();
void setPlayerGraphic(int graphic, int dir);
void setPlayerPos(int gridX, int gridY);
void syncPlayerTask();
void setPlayerDir(int dir);
int playerObjectId();
// Motion on the task, restarted for every action but walking.
void setPlayerMotion(int action);
void setPlayerMoving();
void clearPlayerMoving();
int isPlayerMoving();
// The own companion task, or null.
ACTION* playerCompanion();
// The ride's end: the dismount motion starts and the ride steps are gone.
void endPlayerRide();
void setPlayerNames(const char* name, const char* titleText, int level, int value, int flag40, int flag80);
void reapplyPlayerNames();

void setPlayerLeader();
void clearPlayerLeader();
void setPlayerInParty();
void clearPlayerInParty();
void setPlayerBattleMark2();
void clearPlayerBattleMark2();
void setPlayerBattleMark3();
void clearPlayerBattleMark3();
void setPlayerWaitState();
void clearPlayerWaitState();
void setPlayerPoseState(int value);
void clearPlayerPoseState();
void setPlayerFlashState();
void setPlayerCompanionWaitState();
void clearPlayerCompanionWaitState();
void setPlayerCompanionFlashState();
void setPlayerCarried();
void clearPlayerCarried();

// Party slots: dissolution, and the task links dropped after the task list
// was emptied.
void clearPartySlots();
void forgetPartyTasks();

// "PI" toward the clicked cell when an object stands there next to the player
// and no server window is open.
void sendFacingObject();
// Tick of the last "PI".
extern uint32_t lastFacingTime;
// The "ACS" pose state.
void sendPlayerState(int value);
int getPlayerState();
