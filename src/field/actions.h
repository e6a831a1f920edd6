// Character actions from the server ("CA"): walking steps, poses, marks,
// body changes, mounts and spins of field characters and of the own one.
#pragma once

struct ACTION;

// Action codes of "CA" the field switches on.
enum CharaActionCode : int {
    CA_STAND = 0,
    CA_WALK = 1,
    CA_POSE_FIRST = 2,
    CA_POSE_LAST = 19,
    CA_WALK_POSE = 30,
    CA_STAND_POSE = 31,
    CA_BATTLE = 40,
    CA_LEADER = 41,
    CA_BATTLE2 = 42,
    CA_BATTLE3 = 44,
    CA_WAIT = 45,
    CA_POSE_MARK = 46,
    CA_FLASH = 47,
    CA_COMPANION_WAIT = 48,
    CA_COMPANION_FLASH = 49,
    CA_WALK_FACING = 50,
    CA_STOP = 51,
    CA_BODY = 60,
    CA_POSE_ON = 63,
    CA_POSE_OFF = 64,
    CA_MOUNT = 70,
    CA_SPIN_IN = 80,
};

// Entry bit setters: each works on the entry of the task's work area; a
// missing task is ignored.
void setLeaderFlag(ACTION* task);
void clearLeaderFlag(ACTION* task);
void setPartyFlag(ACTION* task);
// Nothing while a carried party warps.
void clearPartyFlag(ACTION* task);
void setBattleMark(ACTION* task, int value);
void clearBattleMark(ACTION* task);
void setBattleMark2(ACTION* task, int value);
void clearBattleMark2(ACTION* task);
void setBattleMark3(ACTION* task, int value);
void clearBattleMark3(ACTION* task);
void setWaitState(ACTION* task);
void clearWaitState(ACTION* task);
void setPoseState(ACTION* task, int value);
void clearPoseState(ACTION* task);
void setFlashState(ACTION* task);
void setCompanionWaitState(ACTION* task);
void clearCompanionWaitState(ACTION* task);
void setCompanionFlashState(ACTION* task);
void setCarriedState(ACTION* task);
void clearCarriedState(ACTION* task);

void applyCharaAction(ACTION* task, int gridX, int gridY, int dir, int code, int value, int extra);
void applyPlayerAction(int gridX, int gridY, int dir, int code, int value, int extra);
// The mount sub-task of a character, made when missing.
ACTION* ensureMount(ACTION* task);
