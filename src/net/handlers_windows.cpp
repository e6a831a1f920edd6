#include "net/handlers_windows.h"

// The lines of this family are accepted and dropped: each handler takes its
// arguments and changes nothing.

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
