#include "net/handlers_battle.h"

// The handlers of this family take their arguments and change nothing yet.

void recvEV(int, int, int) {}
void recvEP(int, int, int) {}
void recvEN(int, int, int) {}
