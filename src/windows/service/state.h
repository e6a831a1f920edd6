// The state of this floor: one place that defines it and one reset.
#pragma once

// Puts every variable of this floor back to its start value.
void resetServiceWindowsState();
