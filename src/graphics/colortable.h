// The cache of converted colour tables.
#pragma once

void initColorCache();
void releaseColorCache();
