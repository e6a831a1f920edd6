#include "windows/character/gather.h"

ACTION* startGather(int, int) { return nullptr; }
void refreshGatherResult() { }
