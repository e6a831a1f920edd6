#include "windows/character/workresult.h"

WORK_RESULT craftResult, itemSkillResult, targetSkillResult, gatherResult;
