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
