/*
 * Holds the key table's storage, all zero until input writes to it.
 */
#include "core/keystate.h"

uint8_t keyState[256];
