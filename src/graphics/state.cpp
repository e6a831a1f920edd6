#include "graphics/state.h"

void resetGraphicsState() {}
