// The gathering window (12): felling, hunting and mining, one attempt after
// another.
#pragma once

struct ACTION;

// Opens the window for a gathering skill and ability row; the opening effect.
ACTION* startGather(int skill, int row);
// Show gatherResult when the window is open.
void refreshGatherResult();
