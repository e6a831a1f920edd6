#include "sound/midi.h"

// No synthesizer yet: MIDI requests do nothing.
int initDirectMusic()
{
    return 1;
}

void releaseDirectMusic() {}
