// Battle figures: the work area of every combatant task, the 22 battle
// positions, the combatant table and the queues the playback fills.
#pragma once

#include "graphics/anim.h"

#include <array>
#include <cstdint>

#include "core/action.h"

constexpr int BATTLE_POSITIONS = 22;
constexpr int COMBATANT_QUEUE = 200;   // entries of each queue
constexpr int COMBATANT_GRAPHIC = 100500;

// Battle positions: 0-9 lower right (0-4 back, 5-9 front), 10-19 upper
// left (10-14 back, 15-19 front), 20 and 21 extra places.
enum BattlePosition : int {
    POS_EXTRA_LOW = 20,
    POS_EXTRA_HIGH = 21,
    POS_TEXT_EXTRA_LOW = 50,    // how a text writes 20
    POS_TEXT_EXTRA_HIGH = 51,   // how a text writes 21
    POS_LIST_END = 255,
    POS_NONE = -1,
};

// Action codes a combatant plays (the task's state word). Only the codes
// other modules push by name are listed; the rest are numbers of the
// dispatch table in combatant.cpp.
enum CombatantCode : int {
    CODE_IDLE = 0,
    CODE_STAND = 1,
    CODE_WALK_IN = 2,
    CODE_WALK_TO_TARGET = 3,
    CODE_RUN_TO_TARGET = 4,
    CODE_RUN_ON = 5,
    CODE_RUN_TO_DEST = 6,
    CODE_FACE_PREPARE = 7,
    CODE_FACE_DEST = 8,
    CODE_RUN = 9,
    CODE_RECOVER = 10,
    CODE_RETURN_HOME = 11,
    CODE_FLEE_TRY = 12,
    CODE_FLEE_OFF = 13,
    CODE_STRIKE = 14,
    CODE_THROW = 15,
    CODE_PROJECTILE = 16,
    CODE_FLY_OFF = 17,
    CODE_SHOOT = 18,
    CODE_THROWN_OBJECT = 19,
    CODE_BOOMERANG_OUT = 20,
    CODE_BOOMERANG_THROUGH = 21,
    CODE_BOOMERANG_BACK = 22,
    CODE_WAIT_21 = 23,
    CODE_WAIT_TARGET = 24,
    CODE_SHUDDER = 25,
    CODE_KNOCK_BACK = 26,
    CODE_STAGGER = 27,
    CODE_FLINCH = 28,
    CODE_DODGE = 29,
    CODE_BLOWN_AWAY = 32,
    CODE_FLUNG_OFF = 33,
    CODE_WAIT_30 = 34,
    CODE_WAIT_60 = 35,
    CODE_WAIT_120 = 36,
    CODE_SPIN = 37,
    CODE_FACE_FRONT = 38,
    CODE_FALL = 44,
    CODE_SET_FALLEN = 45,
    CODE_DISSOLVE = 46,
    CODE_LEAVE = 49,
    CODE_COMBO = 98,
    CODE_DELETE = 105,
    CODE_LAUNCHED = 109,
    CODE_EFFECT_WAIT = 157,
    CODE_KNOCK_BACK_SPIN = 160,
    CODE_REBIRTH_TIME = 161,
    CODE_KNOCKED_INTO = 203,
    CODE_FALL_FOR_GOOD = 207,
    CODE_FALL_IDLE = 220,
    CODE_LEAVE_BATTLE = 221,
    CODE_LAST = 221,
};

// statusFlags bits
enum CombatantStatus : uint32_t {
    CST_PLACED = 0x1,
    CST_FALLEN = 0x2,
    CST_STAYS_4 = 0x4,
    CST_STAYS_8 = 0x8,
    CST_MARKS = 0x3f0,          // status marks 0x10-0x200
    CST_FREEZE = 0x20 | 0x40,   // the figure holds still
    CST_COMPANION = 0x400,
    CST_FLAT_MARK = 0x800,
    CST_ENLARGED = 0x1000,
    CST_EFFECTS = 0xfc000,   // attached effects 0x4000-0x80000
    CST_AURA_SHOWN = 0x10000000,
};

// sideFlags bits
enum CombatantSide : uint32_t {
    SIDE_KNOWN = 0x1,
    SIDE_FALLEN = 0x2,
};

// Result flags of an argument entry.
enum HitFlag : uint32_t {
    HIT_HEAVY = 0x2,
    HIT_SPARK_PLAIN = 0x4,
    HIT_MISS = 0x8,
    HIT_FELLS = 0x20,
    HIT_AFTERIMAGE_DODGE = 0x100,
    HIT_SPARK_WHIRL = 0x200,
    HIT_SPARK_ALT = 0x400,
    HIT_COUNTER = 0x2000,
    HIT_HEAL = 0x4000,
    HIT_GUARD = 0x8000,
    HIT_MARK = 0x80000,
    HIT_CLEAR_MARK = 0x100000,
    HIT_TRIPLE = 0x800000,
    HIT_ZERO_LABEL = 0x10000000,
    HIT_CAUGHT = 0x20000000,
};

// One argument entry: target -1 ends the list.
struct COMBATANT_ARG {
    int32_t target;
    int32_t flags;
    int32_t value;
    int32_t value2;
};
static_assert(sizeof(COMBATANT_ARG) == 16);

// The zero-filled work area of a combatant task.
struct COMBATANT {
    int32_t homeX, homeY;
    int32_t entryX, entryY;
    int32_t savedX, savedY;
    int32_t position;   // 0-21; -1 a clone that hits nothing
    COMBATANT_ARG args[COMBATANT_QUEUE];
    int32_t argRead, argWrite;
    int32_t codes[COMBATANT_QUEUE];
    int32_t codeRead, codeWrite;
    int32_t reactCount;
    int32_t pauseCount;
    int32_t holdCount;
    int32_t busy;
    uint32_t statusFlags;
    uint32_t sideFlags;
    int32_t lastResult;
    int32_t destX, destY;
    int32_t frameCount;
    int32_t attackForm;
    int32_t slowRequest;
    int32_t trailToggle, trailOn;
    int32_t fpCost;
    int32_t partner;
    int32_t effectGraphic;
    int32_t weaponGraphic;
    int32_t sound1, sound2, sound3;
    int32_t effectState;
    int32_t castGraphic, spellGraphic;
    int32_t numberValue, numberStyle;
    int32_t repeatHit;
    int32_t actionKind;
    int32_t kindDigit;
    int32_t subKind;
    int32_t markIndex;
    ACTION* statusMarkTask;
    ACTION* companionTask;
    ACTION* flatMarkTask;
    ACTION* linkTask;
    ACTION* extraTask;
    ACTION* effectTask;
    ACTION* auraTask0;
    ACTION* pusher;
    ACTION* auraTask1;
    ACTION* auraTask2;
    ACTION* auraTask3;
    uint8_t auraSet;
    int32_t values[COMBATANT_QUEUE];
    int32_t valueRead, valueWrite;
    int32_t savedGraphic;
    ACTION* secondSprite;
    ACTION* riderSprite;
    std::array<int16_t, 4> variantMarks;   // marks 1-4, each 1 or 0
    int32_t castReleased;                  // 1 once a cast reached its targets
};

// effectState
enum EffectState : int {
    EFFECT_NONE = 0,
    EFFECT_RUNNING = 1,
    EFFECT_ENDED = 2,
};

// One formation record: entry point off the screen and home point.
struct BATTLE_FORMATION {
    int32_t entryX, entryY;
    int32_t homeX, homeY;
};

extern const std::array<BATTLE_FORMATION, BATTLE_POSITIONS> battleFormation;
extern const std::array<int, BATTLE_POSITIONS> battleFormationMap;

// The combatant task of each position (null when empty).
extern std::array<ACTION*, BATTLE_POSITIONS> pCombatant;

// Where a combatant keeps the ACTION fields it uses.
inline float& posX(ACTION* t) { return t->fwork[0]; }
inline float& posY(ACTION* t) { return t->fwork[1]; }
inline float& angleOf(ACTION* t) { return t->fwork[2]; }
inline float& speedOf(ACTION* t) { return t->fwork[3]; }
// The ground y used by the depth order when flag ACT_DEPTH_GROUND_Y is set.
inline int32_t& groundY(ACTION* t) { return t->y2; }
inline int16_t& depthTie(ACTION* t) { return t->work4[0]; }

constexpr uint32_t ACT_STAND_ANIM = 0x40;
constexpr uint32_t ACT_DEPTH_SORT = 0x20000;
constexpr uint32_t ACT_DEPTH_GROUND_Y = 0x800000;
constexpr uint32_t COMBATANT_TASK_FLAGS = 0x60054;

inline COMBATANT* combatantOf(ACTION* t) { return t ? static_cast<COMBATANT*>(t->yobi) : nullptr; }

// A position from outside (a text, an entry) to an index 0-21: 50 and 51
// stand for 20 and 21; anything else outside 0-21 gives -1.
int toCombatantIndex(int position);
// A set of battle positions; any other value is never in it.
struct PositionSet {
    uint32_t bits = 0;
    bool has(int position) const
    {
        int i = toCombatantIndex(position);
        return i >= 0 && (bits & (1u << i)) != 0;
    }
    void add(int position)
    {
        if (int i = toCombatantIndex(position); i >= 0)
            bits |= 1u << i;
    }
};
static_assert(BATTLE_POSITIONS <= 32);
// The combatant task at a position from outside, or null (empty or bad).
ACTION* combatantAt(int position);

ACTION* createCombatant(int position);
// The home and entry points of a position (0-21) for a combatant that
// takes it; a hit before any attacker reached the figure puts it home.
void takeFormationPlace(COMBATANT* c, int position);
// Empties the code, argument and value queues: code 0 waits at their head.
void emptyQueues(COMBATANT* c);
void resetCombatantQueues(int position);
void pushActionCode(ACTION* actionTask, ACTION* combatant, int code);
void setActionCodeAt(ACTION* actionTask, ACTION* combatant, int code, int index);
// A fallen figure dissolving away or leaving: no later command plays on it.
bool dissolving(ACTION* combatant);
int startActionCodes(ACTION* combatant);
int nextActionCode(ACTION* combatant);
void pushActionArgs(ACTION* combatant, int target, int flags, int value);
void pushActionArgs4(ACTION* combatant, int target, int flags, int value, int value2);
int popActionArgs(ACTION* combatant);
void pushGraphicTriple(ACTION* combatant, int target, int flags, int g1, int g2, int g3);
int popGraphicTriple(ACTION* combatant, int* target, int* g1, int* g2, int* g3);
void pushCombatantValue(ACTION* combatant, int value);
int popCombatantValue(ACTION* combatant);
int sendTargetsHome(ACTION* actionTask, int key);
int getFrontBackPosition(int position);
void applyFpCost(ACTION* task);

// The procedure of every combatant task.
void runCombatant(ACTION* task);

// Geometry of the battle figures.
void updateDirection(ACTION* task);
void normalizeTaskAngle(ACTION* task);
void stepForward(ACTION* task);
void turnToPoint(ACTION* task, float x, float y, int update, int limit);
void turnToTask(ACTION* task, ACTION* other, int update, int limit);
void faceFront(ACTION* combatant);
int distanceToPoint(ACTION* task, float x, float y);
int distanceToTask(ACTION* task, ACTION* other);
int countSlowMotionFallers();
int seedBattleRandom(int factor);
int skipToHitMark(ACTION* task);

// The depth order of the battle's tasks, once a frame.
constexpr int BATTLE_DEPTH_MAX = 256;
extern std::array<ACTION*, BATTLE_DEPTH_MAX> battleDepthList;
extern int battleDepthCount;
void sortBattleTasksByDepth();
bool compareBattleDepth(const ACTION* a, const ACTION* b);

// The combo table: 10 rows of 20 motions; a negative byte ends a row.
constexpr int COMBO_ROWS = 10;
constexpr int COMBO_COLUMNS = 20;
extern const std::array<std::array<int8_t, COMBO_COLUMNS>, COMBO_ROWS> comboTable;
extern int comboStep;   // shared by all figures

// The base y of a lobbed object in flight.
inline float& lobBaseY(ACTION* t) { return t->fwork[4]; }
