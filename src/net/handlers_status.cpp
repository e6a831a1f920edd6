#include "net/handlers_status.h"

// The handlers of this family take their arguments and change nothing yet.

void recvBT(int, int, int) {}
void recvCP(int, const char*) {}
void recvCP2(int, const char*) {}
void recvCN(int, int, const char*) {}
void recvCJ(int, int, const char*) {}
void recvFS(int, int) {}
void recvHL(int, int) {}
void recvPR(int, int, int) {}
void recvLVUP(int, int) {}
void recvPLVUP(int, int, int) {}
void recvPOS(int, int) {}
