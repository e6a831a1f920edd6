#include "net/handlers_guild.h"

#include "net/handlers_windows.h"
#include "net/hooks.h"

// "PRW": the profile windows, with no close by mask.
void recvPRW(int, int type, int buttons, int windowNo, int objectId, const char* text)
{
    if (!serverWindowRequestsHeld() && netHooks.openProfileServerWindow)
        netHooks.openProfileServerWindow(type, buttons, windowNo, objectId, text ? text : "");
}

// The other lines of this family are accepted and dropped: each handler takes its
// arguments and changes nothing.

void recvGC(int) { }
void recvGI(int, const char*) { }
void recvGT(int, const char*) { }
void recvGM(int, const char*) { }
void recvGMI(int, int, const char*) { }
void recvRGM(int, int) { }
void recvGML(int, int, const char*, int) { }
void recvGD(int, int) { }
void recvPRV(int, const char*) { }
void recvPRL(int, const char*) { }
void recvPRA(int, const char*) { }
void recvPRD(int, const char*, int, const char*, const char*, const char*, int, int, const char*, int, const char*, int,
             const char*, const char*)
{
}
void recvPRE(int, const char*) { }
void recvPRM(int, int, const char*, int) { }
void recvPRAD(int, const char*) { }
void recvMAC(int, int, int) { }
