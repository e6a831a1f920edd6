#include "net/handlers_mail.h"

#include <cstdio>

#include "core/addresssort.h"
#include "core/album.h"
#include "core/mail.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/album.h"

// The album's lines keep the monster album in step; the other lines of this
// family are accepted and dropped: each handler takes its arguments and
// changes nothing.

namespace {

constexpr size_t ALBUM_TEXT_COPY = 512;

void copyText(char (&to)[ALBUM_TEXT_COPY], const char* from) { std::snprintf(to, sizeof to, "%s", from ? from : ""); }

}   // namespace

void recvMSG(int, int, const char*, int) { }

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
