#include "field/state.h"

void resetFieldState() {}
