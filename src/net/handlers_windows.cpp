#include "net/handlers_windows.h"

// The handlers of this family take their arguments and change nothing yet.

void recvTRPL(int, const char*) { }
void recvTRS(int, const char*, int) { }
void recvTROP(int) { }
void recvTRLI(int, const char*) { }
void recvTRLG(int, int) { }
void recvTRLP(int, int, const char*) { }
void recvTRLPS(int, int, const char*) { }
void recvTRCL(int) { }
void recvTROC(int, int) { }
void recvWN(int, int, int, int, int, const char*) { }
