// The production window (11): crafting, the item skills and the gem
// insertion, with the materials taken from the bag.
#pragma once

// Show craftResult / itemSkillResult when the window is open.
void refreshCraftResult();
void refreshItemSkillResult();
