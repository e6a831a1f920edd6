#include "net/handlers_mail.h"

#include <cstdio>

#include "core/addresssort.h"
#include "core/album.h"
#include "core/mail.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/album.h"
#include "net/hooks.h"
#include "sound/sound.h"
#include "ui/chatlog.h"

// The album's lines keep the monster album in step and "MSG" stores mail;
// the other lines of this family are accepted and dropped: each handler takes its arguments and
// changes nothing.

namespace {

constexpr size_t ALBUM_TEXT_COPY = 512;

constexpr int SE_MAIL = 63;
constexpr int SOUND_CENTER_X = 320;
constexpr int MAIL_TEXT_COLOR = 4;
constexpr int MAIL_TEXT_SIZE = 3;
constexpr int MAIL_KIND_CARD = 0;
constexpr int MAIL_FIELD_READ = 1024;
const char kMailArrived[] = "%s \xB7\xCE\xBA\xCE\xC5\xCD \xB8\xDE\xC0\xCF\xC0\xCC "
                            "\xB5\xB5\xC2\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9! ";   // %s 로부터 메일이 도착했습니다!
const char kMonsterMailArrived[] =
    "%s \xB7\xCE\xBA\xCE\xC5\xCD monster \xB8\xDE\xC0\xCF\xC0\xCC "
    "\xB5\xB5\xC2\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9! ";   // %s 로부터 monster 메일이 도착했습니다!

void copyText(char (&to)[ALBUM_TEXT_COPY], const char* from) { std::snprintf(to, sizeof to, "%s", from ? from : ""); }

// Field n of a mail record into out (size bytes with its terminator), cut
// two-byte safe; unescaped first when asked.
void readMailField(const char* record, int n, bool unescape, char* out, int size)
{
    char field[MAIL_FIELD_READ];
    getStringToken(record, '|', n, sizeof field - 1, field);
    if (unescape)
        makeStringFromEscaped(field);
    copyTextCut(out, field, size);
}

}   // namespace

int readMailRecord(const char* record, char (&header)[MAIL_HEADER_SIZE], char (&body)[MAIL_BODY_SIZE])
{
    const char* r = record ? record : "";
    readMailField(r, 1, false, header, MAIL_HEADER_SIZE);
    readMailField(r, 2, true, body, MAIL_BODY_SIZE);
    return getIntegerToken(r, '|', 3);
}

// "MSG": a mail from address-book entry `entry`, kept unread in its box.
void recvMSG(int, int entry, const char* record, int)
{
    if (entry < 0 || entry >= ADDRESS_COUNT)
        return;
    char header[MAIL_HEADER_SIZE];
    char body[MAIL_BODY_SIZE];
    int kind = readMailRecord(record, header, body);
    bool stored = addressBook[entry].used != 0;
    addMail(entry, 0, header, body);
    char notice[128];
    char name[sizeof addressBook[entry].name];
    copyTextCut(name, addressBook[entry].name, sizeof name);
    std::snprintf(notice, sizeof notice, kind == PLAIN_MAIL ? kMailArrived : kMonsterMailArrived, name);
    saveMailData();
    checkUnreadMail();
    if (stored && netHooks.mailArrivedFor)
        netHooks.mailArrivedFor(MAIL_KIND_CARD, entry);
    playSe(SE_MAIL, SOUND_CENTER_X);
    addChatLine(notice, MAIL_TEXT_COLOR, MAIL_TEXT_SIZE);
}

// "AL": the presence masks of the current character's entries with their
// stamp; missing or older entries are asked for with "ALI".
void recvAL(int, int stamp, const char* masks) { checkAlbumFlags(stamp, masks ? masks : ""); }

// "ALI": one entry, its fourteen numbers, its description and its name.
void recvALI(int, int entryNo, int v2, int v3, int v4, int v5, int v6, int v7, int v8, int v9, int v10, int v11,
             int v12, int v13, int v14, int v15, const char* description, const char* name)
{
    const int values[14] = {v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15};
    // setAlbumData unescapes the texts in place; the entry keeps two short
    // lines and a 16-byte name, so longer texts lose nothing it keeps.
    char descriptionCopy[ALBUM_TEXT_COPY];
    char nameCopy[ALBUM_TEXT_COPY];
    copyText(descriptionCopy, description);
    copyText(nameCopy, name);
    setAlbumData(entryNo, values, descriptionCopy, nameCopy);
}

// The address book's lines wait while the game's messages are off after a
// log-out.

// "AB": every entry; the display order stays until the next "ABG" or "ABI".
void recvAB(int, const char* record)
{
    if (!loggingOut)
        fillAddressAB(record ? record : "");
}

// "ABG": the status texts of every entry, then the order rebuilt.
void recvABG(int, const char* record)
{
    if (loggingOut)
        return;
    fillAddressABG(record ? record : "");
    sortAddressBook();
}

// "ABI": one entry; an entry no longer in use is emptied and the order
// left as it was.
void recvABI(int, int entry, const char* record)
{
    if (loggingOut || entry < 0 || entry >= ADDRESS_COUNT)
        return;
    const char* r = record ? record : "";
    int clearMail = fillAddressABI(entry, r);
    if (getIntegerToken(r, '|', 1) <= 0)
        return;
    if (clearMail)
        clearAddressMail(entry);
    sortAddressBook();
}
