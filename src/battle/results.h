// The windows around the battle: the spectate box (29), the ambush box
// (32), the battle result (30) and the DP result (31), and the record the
// result messages fill.
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

constexpr int RESULT_MEMBERS = 4;
constexpr int RESULT_ITEMS = 3;
constexpr int RESULT_SKILLS = 15;
constexpr int RESULT_NAME_SIZE = 29;
constexpr int RESULT_SKILL_ROWS = 14;
constexpr int RESULT_SKILL_ROWS_FILLED = 10;
constexpr int RESULT_CLOSE_MS = 5000;

// Who a member entry is: none, the player, else a pet row 0-4.
enum ResultMember : int {
    MEMBER_NONE = -1,
    MEMBER_PLAYER = -2,
};

struct RESULT_MEMBER {
    int16_t who;
    int16_t levelUp;
    int32_t gain;
};

struct RESULT_SKILL {
    int16_t levelUp;
    int32_t gain;
};

// The pending result's kind is the window system's pendingResultKind.
struct BATTLE_RESULT {
    std::array<RESULT_MEMBER, RESULT_MEMBERS> members;
    std::array<std::array<char, RESULT_NAME_SIZE>, RESULT_ITEMS> items;
    std::array<RESULT_SKILL, RESULT_SKILLS> skills;
    int32_t dpGained;
    int32_t dpTotal;
    std::array<int32_t, RESULT_ITEMS> itemGraphics;
};

extern BATTLE_RESULT battleResult;

void installBattleResultWindows();

// "RS" and "RD" records into battleResult.
void fillBattleResultRS(const char* record);
void fillBattleResultRD(const char* record);
int checkResultLevelUp();

// The ambush box opens while an ambushed side walks in.
void openBattleWaitBox();

int drawNoticeFrame(int input);
int onEndSpectate(int index, int flags);
int initBattleWaitBox(int input);
int fillBattleResult(int input);
int drawBattleResult(int input);
int onBattleResultClick(int index, int flags);
int openDpResult(int input);
int onDpResultOk(int index, int flags);
