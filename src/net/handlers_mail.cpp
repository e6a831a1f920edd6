#include "net/handlers_mail.h"

// The handlers of this family take their arguments and change nothing yet.

void recvMSG(int, int, const char*, int) { }
void recvAL(int, int, const char*) { }
void recvALI(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, const char*, const char*)
{
}
void recvAB(int, const char*) { }
void recvABG(int, const char*) { }
void recvABI(int, int, const char*) { }
