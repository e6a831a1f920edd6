#include "battle/combatant.h"
#include "battle/combatant_codes.h"

namespace combat {
void reactCode(ACTION*, COMBATANT*, int) {}
} // namespace combat
