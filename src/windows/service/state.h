// The state of this floor: one place that defines it and one reset.
#pragma once

// The trade partner's name as the server sent it ("???" when too long).
extern char tradePartnerName[17];

// Puts every variable of this floor back to its start value.
void resetServiceWindowsState();
