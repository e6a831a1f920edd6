// The targets of the skills aimed at a player or a pet (disguise,
// transform, first aid, treatment): the server's list ("GFL") with the
// player and his party in the list selection (45), the chosen one's entries
// ("GPD"; for the player himself his own pets) in the character selection
// (46), and the choice sent with "TU".
#pragma once

#include <array>
#include <cstdint>

#include "ui/dialogs.h"

constexpr int SKILL_TARGET_ROWS = 10;
constexpr int SKILL_TARGET_NAME_SIZE = 17;
constexpr int SKILL_TARGET_DETAILS = 6;
constexpr int SKILL_TARGET_PICKED_SIZE = 20;

// The target skill by its kind code (221-224); -1 none.
enum TargetSkillKind : int {
    TSK_NONE = -1,
    TSK_DISGUISE = 0,
    TSK_TRANSFORM = 1,
    TSK_FIRST_AID = 2,
    TSK_TREATMENT = 3,
};

// Who a row of the list is.
enum SkillTargetFlag : int {
    STF_SELF = 0,
    STF_PARTY = 1,
    STF_LISTED = 2,
    STF_OTHER = 3,   // listed with the server's flag set (a monster)
};

// Who an entry of the details is.
enum SkillTargetEntryKind : int {
    STE_SELF = 0,
    STE_PARTY = 1,
    STE_LISTED = 2,
    STE_OTHER = 3,
    STE_OWN_PET = 4,
    STE_PARTY_PET = 5,
    STE_LISTED_PET = 6,
};

struct SKILL_TARGET {
    char name[SKILL_TARGET_NAME_SIZE];
    int level, health, lp, maxLp, fp, maxFp;
    int kind;          // SkillTargetEntryKind
    int targetIndex;   // what "TU" names
};

struct SKILL_TARGETS {
    int targetSkillKind = TSK_NONE;
    std::array<std::array<char, SKILL_TARGET_NAME_SIZE>, SKILL_TARGET_ROWS> skillTargetNames{};
    std::array<int, SKILL_TARGET_ROWS> skillTargetFlags{};
    int skillTargetCount = 0;
    // The row "GPD" was asked for.
    int skillTargetChoice = 0;
    std::array<SKILL_TARGET, SKILL_TARGET_DETAILS> skillTargetDetail{};
    int skillTargetDetailCount = 0;
    // The target finally picked, shown with the result.
    std::array<char, SKILL_TARGET_PICKED_SIZE> skillTargetName{};
    // The list answers its first pick only.
    uint8_t choiceMade = 0;
    // What the two popups show (they keep pointers to them while open).
    std::array<const char*, SKILL_TARGET_ROWS> rowTexts{};
    std::array<uint8_t, SKILL_TARGET_ROWS> rowColors{};
    std::array<CHAR_SEL_ROW, SKILL_TARGET_DETAILS> detailRows{};
};
extern SKILL_TARGETS skillTargets;

int getTargetSkillKind(int kindCode);
// The answers "GFL" and "GPD".
void parseSkillTargetList(const char* text);
void parseSkillTargetDetail(const char* text);
// Windows 45 and 46 on the lists, and their answers.
void openSkillTargetList();
int onSkillTargetListChoice(int row, const char* text);
void openSkillTargetDetail();
int onSkillTargetDetailChoice(int code, const char* name);

// Starts the lists afresh and fills the hooks of "GFL" and "GPD".
void installSkillTargets();
