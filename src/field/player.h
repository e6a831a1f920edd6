// The player's own character: one field character task drawn at the
// player's map position; its state lives in playerStatus.
#pragma once

#include <cstdint>

struct ACTION;

// The work area of a field character task.
struct CHARA_WORK {
    int32_t objectIndex;   // the own task leaves it 0
    ACTION* leaderMark;
    ACTION* dustSprite;
    ACTION* flashMark;
    ACTION* waitMark;
    uint32_t speechEnd;
    int32_t itemExtra;
    char* speechText;
    int32_t speechColour, speechLength, speechSize;
    ACTION* companion;
    ACTION* attached;
    ACTION* mount;
    int32_t motionCount;
    ACTION* poseMark;
};

constexpr int CHARA_TASK_PRIO = 2;
// Map-drawn task bits: the task list only registers the picture for picking.
constexpr uint32_t CHARA_TASK_FLAGS = 0x34;
constexpr uint32_t CHARA_OWN = 0x80;

// playerStatus.nameFlags
enum PlayerNameFlag : int16_t {
    PLAYER_LEADER = 0x100,
    PLAYER_IN_PARTY = 0x200,
};
// playerStatus.stateFlags
enum PlayerStateFlag : int16_t {
    PLAYER_POSE = 0x2,
    PLAYER_CARRIED = 0x80,
};

extern ACTION* pPlayerChara;

void setPlayerChara(int graphic, int gridX, int gridY, int dir);
void deletePlayerChara();
void rebuildPlayerChara();
void setPlayerGraphic(int graphic, int dir);
void setPlayerPos(int gridX, int gridY);
void syncPlayerTask();
void setPlayerDir(int dir);
int playerObjectId();
void clearPlayerCarried();
// The "ACS" pose state.
void sendPlayerState(int value);
int getPlayerState();
