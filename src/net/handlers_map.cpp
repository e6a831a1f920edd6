#include "net/handlers_map.h"

// The handlers of this family take their arguments and change nothing yet.

void recvMC(int, int, int, int, int, int, int, int, int, int) {}
void recvM(int, int, int, int, int, int, int, const char*) {}
void recvLI(int, int, int, int, int) {}
void recvMN(int, const char*) {}
void recvCC(int, int, int, int, int, int, int, int, int, int, int, int) {}
