// The state of this floor: one place that defines it and one reset.
#pragma once

#include <array>
#include <cstdint>

// Puts every variable of this floor back to its start value.
void resetCoreState();

// Formats logOnce has already reported; a full table reports no more.
extern std::array<const char*, 64> reported;

// The real clock, the start value of gameClockSeconds.
int64_t realSeconds();
// Fills sinTbl and atanTbl.
void buildTables();
