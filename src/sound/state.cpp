#include "sound/state.h"

void resetSoundState() {}
