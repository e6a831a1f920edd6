// Keys: the per-frame upkeep of the key-state table.
#pragma once

#include "core/keystate.h"

void clearKeyTriggers();
void clearKeyStates();
int getKeyTrigger(int key);
int getKeyRepeat(int key);
