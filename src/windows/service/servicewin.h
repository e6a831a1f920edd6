// Server-opened windows, as far as the rest of the game calls them.
#pragma once

extern int serverWindowType;

void resetServerWindow();
