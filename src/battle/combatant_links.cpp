#include "battle/combatant_links.h"

#include "battle/combatant.h"

// Stand-ins for the effects and one-shots that come with their own modules;
// a module that defines one of these deletes its stand-in here.


void setOverlayOwner(ACTION*, ACTION*, int) {}
