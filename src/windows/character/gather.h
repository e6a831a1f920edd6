// The gathering window (12): felling, hunting and mining, one attempt after
// another.
#pragma once

#include <cstdint>

struct ACTION;

// Window 12.
enum GatherControl : int {
    GW_CLOSE_BOX = 0,
    GW_FIGURE = 1,
    GW_LINE = 2,   // 2-5
    GW_WORKING = 6,
    GW_RESULT = 7,
    GW_FOUND = 8,
    GW_RESUME = 9,
    GW_PAUSE = 10,
    GW_BACK = 11,
    GW_SIDE = 12,
    GW_COUNT = 13,
};
constexpr int GW_LINES = 4;

enum GatherKind : uint8_t {
    GATHER_FELLING = 0,
    GATHER_HUNTING = 1,
    GATHER_MINING = 2,
};

enum GatherState : uint8_t {
    GS_IDLE = 0,
    GS_WORKING = 1,
    GS_WAITING = 2,       // "TU" sent
    GS_RESULT = 3,        // after an attempt: the next one follows
    GS_RESULT_IDLE = 4,   // a late result while idle
};

// The working poses ("ACS") by kind.
enum GatherPose : int {
    POSE_FELLING = 5,
    POSE_MINING = 6,
    POSE_HUNTING = 7,
};

// The first attempt waits the repeat time more; the result is shown this
// long before the next attempt.
constexpr int GATHER_FIRST_REPEAT_MS = 2000;
constexpr int GATHER_ATTEMPT_MS = 4500;
constexpr int GATHER_RESULT_MS = 2000;
// The figure sets to work this long after the attempt started.
constexpr int GATHER_SET_OUT_MS = 2000;

struct GATHER_WINDOW {
    int8_t gatherSkill = 0;
    uint8_t gatherAbility = 0;
    uint8_t gatherKind = GATHER_FELLING;
    int repeatTime = GATHER_FIRST_REPEAT_MS;
    uint8_t workState = GS_IDLE;
    uint8_t animPhase = 0;
    // Milliseconds of the clock: the attempt's (or the result's) start and
    // the attempt's end.
    uint32_t workStart = 0;
    uint32_t workDeadline = 0;
};
extern GATHER_WINDOW gatherWindow;

// Opens the window for a gathering skill and ability row; the opening effect.
ACTION* startGather(int skill, int row);
// Show gatherResult when the window is open.
void refreshGatherResult();

int updateGatherWindow(int input);
int closeGatherWindow();
int onGatherFound(int index, int flags);
int onGatherResume(int index, int flags);
int onGatherPause(int index, int flags);

// Starts the state afresh and installs window 12.
void installGatherWindow();
