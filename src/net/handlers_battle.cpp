#include "net/handlers_battle.h"

// The handlers of this family take their arguments and change nothing yet.

void recvRS(int, const char*) {}
void recvRD(int, const char*) {}
void recvB(int, const char*) {}
