#include "windows/character/produce.h"

void refreshCraftResult() { }
void refreshItemSkillResult() { }
