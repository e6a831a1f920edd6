#include "net/handlers_objects.h"

// The handlers of this family take their arguments and change nothing yet.

void recvPME(int, int, int, int, int, int, int, int, const char*) {}
void recvPP(int, const char*) {}
void recvCA(int, const char*) {}
void recvCD(int, const char*) {}
void recvEF(int, int, int, const char*) {}
void recvSE(int, int) {}
void recvBGMW(int, int) {}
void recvPC(int, int, int) {}
void recvSH(int, int, int, int, int, int) {}
void recvPLAYSE(int, int, int, int) {}
void recvES(int, int, int, int) {}
