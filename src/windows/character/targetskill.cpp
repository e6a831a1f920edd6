#include "windows/character/targetskill.h"

void openTargetSkillWindow() { }
