#include "net/handlers_chat.h"

// The handlers of this family take their arguments and change nothing yet.

void recvTK(int, int, const char*, int, int) {}
void recvSTK(int, const char*) {}
void recvIP(int, const char*) {}
