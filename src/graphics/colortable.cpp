#include "graphics/colortable.h"

// The colour tables come with the blitters; there is nothing to cache yet.
void initColorCache() {}
void releaseColorCache() {}
