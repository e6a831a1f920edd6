// The record the battle's result messages fill ("RS" and "RD"), which the
// result windows (resultwin.h) show back on the field, and its level-up
// test.
#pragma once

#include <array>
#include <cstdint>

constexpr int RESULT_MEMBERS = 4;
constexpr int RESULT_ITEMS = 3;
constexpr int RESULT_SKILLS = 15;
constexpr int RESULT_NAME_SIZE = 29;

// Who a member entry is: none, the player, else a pet row 0-4.
enum ResultMember : int {
    MEMBER_NONE = -1,
    MEMBER_PLAYER = -2,
};

struct RESULT_MEMBER {
    int16_t who = MEMBER_NONE;
    int16_t levelUp = 0;
    int32_t gain = 0;
};

struct RESULT_SKILL {
    int16_t levelUp = 0;
    int32_t gain = 0;
};

// The pending result's kind is the window system's pendingResultKind.
struct BATTLE_RESULT {
    std::array<RESULT_MEMBER, RESULT_MEMBERS> members{};
    std::array<std::array<char, RESULT_NAME_SIZE>, RESULT_ITEMS> items{};
    std::array<RESULT_SKILL, RESULT_SKILLS> skills{};
    int32_t dpGained = 0;
    int32_t dpTotal = 0;
    std::array<int32_t, RESULT_ITEMS> itemGraphics{-1, -1, -1};
};

extern BATTLE_RESULT battleResult;

// "RS" and "RD" records into battleResult.
void fillBattleResultRS(const char* record);
void fillBattleResultRD(const char* record);
// 1 when a member or a skill of the result levelled up.
int checkResultLevelUp();
