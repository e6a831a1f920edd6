#include "core/transition.h"

int newTransition = 0;

// The transition effects come with the display module; until then a
// transition ends on its first frame.
int playTransition(int, signed char, float)
{
    newTransition = 0;
    return 1;
}
