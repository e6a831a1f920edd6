#include "net/handlers_mail.h"

// The lines of this family are accepted and dropped: each handler takes its
// arguments and changes nothing.

void recvMSG(int, int, const char*, int) { }
void recvAL(int, int, const char*) { }
void recvALI(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, const char*, const char*)
{
}
void recvAB(int, const char*) { }
void recvABG(int, const char*) { }
void recvABI(int, int, const char*) { }
