#include "net/handlers_guild.h"

#include "core/guild.h"
#include "core/mail.h"
#include "core/status.h"
#include "net/handlers_windows.h"
#include "net/hooks.h"

// "PRW": the profile windows, with no close by mask.
void recvPRW(int, int type, int buttons, int windowNo, int objectId, const char* text)
{
    if (!serverWindowRequestsHeld() && netHooks.openProfileServerWindow)
        netHooks.openProfileServerWindow(type, buttons, windowNo, objectId, text ? text : "");
}

// The guild's lines: all but "GD" wait while the game's messages are off
// after a log-out.

void recvGC(int)
{
    if (loggingOut)
        return;
    clearAllGuildMail();
    saveGuildMailData();
}

void recvGI(int, const char* record)
{
    if (!loggingOut)
        applyGuildInfo(record);
}

void recvGT(int, const char* record)
{
    if (!loggingOut)
        applyGuildTitles(record);
}

void recvGM(int, const char* record)
{
    if (!loggingOut)
        applyGuildMembers(record);
}

void recvGMI(int, int, const char* record)
{
    if (!loggingOut)
        applyGuildMember(record);
}

void recvRGM(int, int key)
{
    if (!loggingOut)
        removeGuildMember(key);
}

// "GD": only the own guild's id dissolves it.
void recvGD(int, int guildId)
{
    if (guildId != guildInfo.guildId)
        return;
    dissolveGuildData();
    if (netHooks.closeGuildDetailWindow)
        netHooks.closeGuildDetailWindow();
}

// The other lines of this family are accepted and dropped: each handler takes its
// arguments and changes nothing.

void recvGML(int, int, const char*, int) { }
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
