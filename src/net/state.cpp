#include "net/state.h"

void resetNetState() {}
