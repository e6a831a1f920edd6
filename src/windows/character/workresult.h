// The results of the work skills: the server's "TU" answer of each kind is
// kept in its record and handed to the window that shows it.
#pragma once

constexpr int WORK_ITEM_NAME_SIZE = 29;

struct WORK_RESULT {
    int success = 0;
    int skillExp = 0;
    int levelUp = 0;
    int stmGain = 0;
    int dexGain = 0;
    int intGain = 0;
    int soulLost = 0;
    int itemGraphic = 0;
    int outcome = 0;
    char itemName[WORK_ITEM_NAME_SIZE] = {};
};

// Crafting and the gem insertion; repair, appraisal and engraving; the
// target skills; gathering.
extern WORK_RESULT craftResult, itemSkillResult, targetSkillResult, gatherResult;

// "TU" of result types 1 to 4: the success argument and the '|' text.
void showCraftResult(int success, const char* text);
void showItemSkillResult(int success, const char* text);
void showTargetSkillResult(int success, const char* text);
void showGatherResult(int success, const char* text);

// The two lines every result window ends with: the level-up or the skill
// experience gained, and the STM, DEX and INT gains that are not 0.
void writeResultExpLine(const WORK_RESULT& r, char* out, int size);
void writeResultGainLine(const WORK_RESULT& r, char* out, int size);

// The work windows and the target popups hold a skill use, the skill rows
// lock and the working pose while open. One more holder; the production,
// gathering and target-skill windows and the target popups are asked to
// close.
void beginWorkHold();
// One holder lets go; with the last one the working pose is withdrawn when
// the pose in force is one of firstPose..lastPose.
void endWorkHold(int firstPose, int lastPose);

// Starts the four records afresh and fills the hooks of "TU".
void installWorkResults();
