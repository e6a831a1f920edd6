#include "net/handlers_items.h"

// The lines of this family are accepted and dropped: each handler takes its
// arguments and changes nothing.

void recvIA(int, const char*) { }
void recvI(int, const char*) { }
void recvSI(int, int, int) { }
void recvIR(int, int, const char*) { }
void recvKP(int, int, const char*) { }
void recvKP2(int, int, const char*) { }
void recvTITLE(int, const char*) { }
void recvCS(int, const char*) { }
void recvCT(int, int, const char*) { }
void recvPT(int, int, const char*) { }
void recvGFL(int, const char*) { }
void recvGPD(int, const char*) { }
void recvGFLI(int, const char*) { }
void recvGPDI(int, const char*) { }
void recvTU(int, int, int, const char*) { }
void recvPS(int, int, int, int, int) { }
