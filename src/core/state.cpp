#include "core/state.h"

void resetCoreState() {}
