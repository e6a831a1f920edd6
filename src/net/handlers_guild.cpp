#include "net/handlers_guild.h"

#include <cstdio>

#include "core/guild.h"
#include "core/mail.h"
#include "core/profiles.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/handlers_mail.h"
#include "net/handlers_windows.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/chatlog.h"

namespace {

constexpr int SE_MINI_MAIL = 63;
constexpr int MINI_MAIL_TEXT_COLOR = 4;
constexpr int MINI_MAIL_TEXT_SIZE = 3;
constexpr int SOUND_CENTER_X = 320;
const char kMiniMailArrived[] =
    "%s \x28\xC0\xB8\x29\xB7\xCE\xBA\xCE\xC5\xCD \xB9\xCC\xB4\xCF \xB8\xDE\xC0\xCF\xC0\xCC "
    "\xB5\xB5\xC2\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9! ";   // %s (으)로부터 미니 메일이 도착했습니다!

constexpr int MAIL_KIND_MINI = 2;
const char kGuildMailArrived[] =
    "%s \x28\xC0\xB8\x29\xB7\xCE\xBA\xCE\xC5\xCD \xB1\xE6\xB5\xE5 \xB8\xDE\xC0\xCF\xC0\xCC "
    "\xB5\xB5\xC2\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9! ";   // %s (으)로부터 길드 메일이 도착했습니다!
const char kGuildMonsterMailArrived[] =
    "%s \x28\xC0\xB8\x29\xB7\xCE\xBA\xCE\xC5\xCD \xB1\xE6\xB5\xE5 monster \xB8\xDE\xC0\xCF\xC0\xCC "
    "\xB5\xB5\xC2\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9! ";   // %s (으)로부터 길드 monster 메일이 도착했습니다!

void announceMiniMail(int card)
{
    char line[128];
    std::snprintf(line, sizeof line, kMiniMailArrived, miniMailSenders[card].name);
    addChatLine(line, MINI_MAIL_TEXT_COLOR, MINI_MAIL_TEXT_SIZE);
    playSe(SE_MINI_MAIL, SOUND_CENTER_X);
}

}   // namespace

// "PRV": the lists whose versions changed are asked for.
void recvPRV(int socket, const char* record)
{
    const char* r = record ? record : "";
    int bits = applyCategoryVersions(getIntegerToken(r, '|', 1), getIntegerToken(r, '|', 2), getIntegerToken(r, '|', 3),
                                     getIntegerToken(r, '|', 4));
    if (bits)
        sendPRV(socket, bits);
}

void recvPRL(int, const char* record) { parseCategoryList(CATEGORY_SALE, record); }

void recvPRA(int, const char* record) { parseCategoryList(CATEGORY_ABOUT, record); }

void recvPRM(int, int senderId, const char* record, int)
{
    int card = addMiniMail(senderId, record);
    if (card < 0)
        return;
    checkUnreadMail();
    if (netHooks.mailArrivedFor)
        netHooks.mailArrivedFor(MAIL_KIND_MINI, card);
    announceMiniMail(card);
}

void recvPRAD(int, const char* record)
{
    int own = 0;
    int card = addMiniMailCard(record, &own);
    if (card >= 0 && !own)
        announceMiniMail(card);
}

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

// "GML": a guild mail from the member of this key, kept unread in its box.
void recvGML(int, int memberKey, const char* record, int)
{
    char header[MAIL_HEADER_SIZE];
    char body[MAIL_BODY_SIZE];
    int kind = readMailRecord(record, header, body);
    addGuildMail(memberKey, 0, header, body);
    saveGuildMailData();
    char name[sizeof guildMembers[0].memberName] = {};
    int member = getGuildMemberIndex(memberKey);
    if (member >= 0)
        copyTextCut(name, guildMembers[member].memberName, sizeof name);
    char notice[128];
    std::snprintf(notice, sizeof notice, kind == PLAIN_MAIL ? kGuildMailArrived : kGuildMonsterMailArrived, name);
    playSe(SE_MINI_MAIL, SOUND_CENTER_X);
    addChatLine(notice, MINI_MAIL_TEXT_COLOR, MINI_MAIL_TEXT_SIZE);
}

// The other lines of this family are accepted and dropped: each handler takes its
// arguments and changes nothing.

void recvPRD(int, const char*, int, const char*, const char*, const char*, int, int, const char*, int, const char*, int,
             const char*, const char*)
{
}
void recvPRE(int, const char*) { }
void recvMAC(int, int, int) { }
