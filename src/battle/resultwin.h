// The result windows that open back on the field after a battle: the battle
// result (30) with the experience of the player and his pets, the items
// found and the skill experience, and the DP result (31). Both show
// battleResult (results.h) and close by themselves after five seconds.
#pragma once

constexpr int RESULT_SKILL_ROWS = 14;
constexpr int RESULT_SKILL_ROWS_FILLED = 10;
constexpr int RESULT_CLOSE_MS = 5000;

// Window 30: one control a member row (0-3) or skill row (0-13) from each
// base.
enum BattleResultControl : int {
    RC_CLICK = 0,
    RC_MEMBER_MARK = 1,
    RC_MEMBER_ICON = 5,
    RC_MEMBER_NAME = 9,
    RC_MEMBER_GAIN = 13,
    RC_SKILL_MARK = 17,
    RC_SKILL_NAME = 31,
    RC_SKILL_GAIN = 45,
    RC_ITEM = 59,
    RC_BACKGROUND = 62,
    RC_PANEL = 63,
    RC_TITLE = 64,
    RC_SIDE = 65,
    RC_COUNT = 66,
};

// Window 31.
enum DpResultControl : int {
    DC_OK = 0,
    DC_TITLE = 1,
    DC_GAINED = 2,
    DC_TOTAL = 3,
    DC_COUNT = 4,
};

// Working ints of both windows' WINDOW_SAVE records.
enum ResultWindowWork : int {
    RESULT_WORK_CLOSE_TIME = 0,   // the tick count at which it closes
};

// Installs the descriptors of windows 30 and 31.
void installBattleResultWindows();

int fillBattleResult(int input);
int drawBattleResult(int input);
int onBattleResultClick(int index, int flags);
int openDpResult(int input);
int onDpResultOk(int index, int flags);
