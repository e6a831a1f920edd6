#include "graphics/anim.h"

// The animation files are read by the animation player, which comes later:
// until then edition 0's files count as missing.
int InitSprBinFileOpen(char* const*, char* const*)
{
    return 2;
}

void openCoordinateInfo(char* const*, char* const*) {}
