#include "windows/service/state.h"

void resetServiceWindowsState() {}
