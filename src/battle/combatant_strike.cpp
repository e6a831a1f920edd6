#include "battle/combatant.h"
#include "battle/combatant_codes.h"

const std::array<std::array<int8_t, COMBO_COLUMNS>, COMBO_ROWS> comboTable = {{
    {7, 8, 16, 15, 10, 11, 13, 12, 14, -1},
    {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, -1},
}};

namespace combat {
void strikeCode(ACTION*, COMBATANT*, int) {}
} // namespace combat
