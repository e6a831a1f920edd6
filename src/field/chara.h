// Field character tasks: every character, item and gold pile on the map is
// one task that walks a queue of cells, animates and draws itself.
#pragma once

#include <cstdint>

#include "core/action.h"

// The work area of a field character task.
struct CHARA_WORK {
    int32_t objectIndex;   // fieldObject index; -1 the own companion; the own task leaves it 0
    ACTION* leaderMark;
    ACTION* dustSprite;
    ACTION* flashMark;
    ACTION* waitMark;
    uint32_t speechEnd;
    int32_t itemExtra;
    char* speechText;   // malloc-allocated; freed with the task
    int32_t speechColour, speechLength, speechSize;
    ACTION* companion;
    ACTION* attached;
    ACTION* mount;
    int32_t motionCount;
    ACTION* poseMark;
};

constexpr int CHARA_TASK_PRIO = 2;
constexpr int CHARA_DISP_PRIO = 10;
// Map-drawn task bits: the task list only registers the picture for picking.
constexpr uint32_t CHARA_TASK_FLAGS = 0x34;
constexpr int CHARA_STEP_MAX = 10;
// The second text inside ACTION::charaText.
constexpr int CHARA_TEXT3 = 128;
constexpr int CHARA_DEFAULT_SPEED = 100;

// Task flags of field characters.
enum CharaTaskFlag : uint32_t {
    CHARA_OWN = 0x80,
    CHARA_ITEM = 0x400,
    CHARA_GOLD = 0x800,
    CHARA_COMPANION = 0x80000,
    CHARA_NAMED_COMPANION = 0x80100,
    CHARA_NO_FOLLOWER = 0x200000,
};

// Special motions.
enum CharaMotion : int16_t {
    MOTION_NONE = 0,
    MOTION_MOUNT = 1,
    MOTION_DISMOUNT = 2,
    MOTION_SPIN_IN = 3,
};

// Animation actions the field uses by number.
enum CharaAction : int32_t {
    ACTION_STAND = 0,
    ACTION_WALK = 1,
    ACTION_RUN = 3,
    ACTION_SPIN_END = 4,
    ACTION_MOUNTED = 11,
};

// Sprite number ranges.
constexpr int RIDING_FORM_FIRST = 114000, RIDING_FORM_LAST = 114169;
constexpr int OWN_PALETTE_FIRST = 110350, OWN_PALETTE_LAST = 110373;
constexpr int DUST_MOUNT_GRAPHIC = 110096, DUST_DISMOUNT_GRAPHIC = 110097;

// Fields of ACTION that field characters give a meaning.
inline int16_t& charaSpecialMotion(ACTION* t) { return t->work4[0]; }
inline int16_t& charaSavedDir(ACTION* t) { return t->work4[1]; }
inline int16_t& charaValue(ACTION* t) { return t->work4[2]; }
inline int16_t& charaMovingFlag(ACTION* t) { return t->work4[3]; }
// The work area, or null.
CHARA_WORK* charaWork(ACTION* t);
const CHARA_WORK* charaWork(const ACTION* t);

// The step table: cell offset of directions 0-7.
constexpr int dirStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int dirStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A character standing on the cell facing dir, or null.
ACTION* createChara(int graphic, int gridX, int gridY, int dir);
void runChara(ACTION* task);
// Deletes the eight sub-tasks of the work area, then the task.
void deleteCharaTask(ACTION* task);
void deleteCharaSubTasks(ACTION* task);

// Appends a cell; with 10 queued the queue empties and the character is
// placed on the cell at once.
void pushCharaStep(ACTION* task, int gridX, int gridY);
// The same, first inserting the middle cell of a two-cell gap.
void pushCharaStep2(ACTION* task, int gridX, int gridY);
void popCharaStep(ACTION* task);
void clearCharaSteps(ACTION* task);
// Aims at a neighbouring cell; factor 0 chooses it by the queue length.
// Returns the factor used.
float setCharaStep(ACTION* task, int gridX, int gridY, int speed, float factor);
void setCharaStepSpeed(ACTION* task, int gridX, int gridY, int speed);
// The queue factor of a queue of n cells (1.0, 1.2, 1.6, 2.0).
float charaQueueFactor(int n);
void walkChara(ACTION* task);
void moveChara(ACTION* task);
void moveCharaScaled(ACTION* task);
void placeChara(ACTION* task, int gridX, int gridY);
void setCharaMotion(ACTION* task, int action, int restart);
// 1 while a special motion ran this frame.
int runCharaMotion(ACTION* task);
ACTION* createAttachedSprite(int graphic);
// Reads the optional fields of a "C" character record from field n;
// returns the index after the last field read.
int parseCharaExtra(ACTION* task, const char* record, int n);
void turnCharaToPlayer(ACTION* task);
// Moving flag of the task.
int isCharaMoving(const ACTION* t);
void setCharaMoving(ACTION* t, int moving);

// Draws name, markers and balloon of a character whose body went into the
// map draw list as record drawIndex (the character drawing defines it).
void drawChara(ACTION* task, int drawIndex);
