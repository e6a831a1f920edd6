// The state of this floor: one place that defines it and one reset.
#pragma once

#include <array>
#include <cstdint>

#include "field/mapcache.h"

// Puts every variable of this floor back to its start value.
void resetFieldState();

// The layers of the last received map area.
extern std::array<uint16_t, MAP_AREA_CELLS_MAX> areaTiles, areaObjects, areaFlags;
