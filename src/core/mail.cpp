/*
 * Keeps two sets of mail boxes, chosen by character slot, newest mail first, and stores them whole
 * in files of the slot folder. Address mail is found by address book entry, guild mail by member
 * key in a box claimed on the first mail. Both kinds enter through pushMail, and findUnread looks
 * through address, guild and mini mail in that order. Adding and clearing change memory alone, so
 * a save must follow for the change to last.
 */
#include "core/mail.h"

#include <cstdio>
#include <cstring>

#include "core/records.h"
#include "core/savedata.h"
#include "core/tokens.h"
#include "core/charslot.h"
#include "platform/files.h"
#include "core/socialdata.h"

namespace {

// Slot 1 uses set 1; any other value, an unset slot included, falls back to set 0, so the index
// stays in range.
int current() { return charSlotNo == 1 ? 1 : 0; }

// Path of a file in the slot folder in use; false when there is no slot.
bool slotFile(const char* name, char (&path)[300])
{
    const char* folder = currentSlotPath();
    if (!folder)
        return false;
    std::snprintf(path, sizeof path, "%s\\%s", folder, name);
    return true;
}

void readInto(const char* name, void* data, size_t size, void (*save)())
{
    char path[300];
    if (!slotFile(name, path))
        return;
    FILE* f = plat::openFile(path, "rb");
    if (!f) {
        // A file that does not open is created from what memory holds now, so the caller's boxes
        // should be in their starting state before loading.
        save();
        return;
    }
    size_t n = std::fread(data, 1, size, f);
    (void)n;   // a short file fills only the front
    std::fclose(f);
}

// A text read from a file ends inside its field, never inside a two-byte
// character.
template <size_t N> void endInField(char (&text)[N])
{
    // No zero byte within N means the text is unterminated. An 18-byte header is then cut at 17
    // bytes, or at 16 when the 17th would be half a character.
    if (strnlen(text, N) == N)
        text[cp949CutLength(text, static_cast<int>(N) - 1)] = '\0';
}

void endMailTexts(MAIL_DATA* mails, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        endInField(mails[i].header);
        endInField(mails[i].body);
    }
}

void writeFrom(const char* name, const void* data, size_t size)
{
    char path[300];
    if (slotFile(name, path))
        plat::writeWholeFile(path, data, size);
}

void pushMail(MAIL_DATA* box, int sent, const char* header, const char* body)
{
    // Moves the nine newest mails down one place and drops the tenth. The ranges overlap, which
    // memmove allows and memcpy does not.
    std::memmove(&box[1], &box[0], sizeof(MAIL_DATA) * (MAIL_BOX_SIZE - 1));
    MAIL_DATA& m = box[0];
    std::memset(&m, 0, sizeof m);
    // Mail the player sent counts as read from the start.
    m.unread = sent ? 0 : 1;
    m.sent = static_cast<uint8_t>(sent);
    copyTextCut(m.header, header, sizeof m.header);
    copyTextCut(m.body, body, sizeof m.body);
}

bool anyUnread(const MAIL_DATA* box, int n)
{
    for (int i = 0; i < n; i++)
        if (box[i].unread)
            return true;
    return false;
}

bool anyUnreadMini(int sender)
{
    for (const auto& m : miniMailHistory[sender])
        if (m.unread)
            return true;
    return false;
}

}   // namespace

void clearMailData()
{
    std::memset(mailBox, 0, sizeof mailBox);
    std::memset(guildMailBox, 0, sizeof guildMailBox);
    unreadMailPage = 0;
}

void saveMailData() { writeFrom("mail.dat", mailBox, sizeof mailBox); }

void saveGuildMailData() { writeFrom("guildmail.dat", guildMailBox, sizeof guildMailBox); }

void loadMailData()
{
    readInto("mail.dat", mailBox, sizeof mailBox, saveMailData);
    readInto("guildmail.dat", guildMailBox, sizeof guildMailBox, saveGuildMailData);
    // The three-dimensional array is walked as one run of 2 * 60 * 10 = 1200 mails. Guild mails
    // need the nested loop below because each box has a key and a flag before them.
    endMailTexts(&mailBox[0][0][0], sizeof mailBox / sizeof(MAIL_DATA));
    for (auto& boxes : guildMailBox)
        for (GUILD_MAIL_DATA& b : boxes)
            endMailTexts(b.mails, MAIL_BOX_SIZE);
}

void addMail(int entry, int sent, const char* header, const char* body)
{
    if (entry < 0 || entry >= ADDRESS_COUNT || !addressBook[entry].used)
        return;
    pushMail(mailBox[current()][entry], sent ? 1 : 0, header, body);
}

int getGuildMemberIndex(int key)
{
    for (int i = 0; i < GUILD_BOX_COUNT; i++)
        if (guildMembers[i].used == 1 && guildMembers[i].memberKey == key)
            return i;
    return -1;
}

int getGuildMailBoxIndex(int key)
{
    const GUILD_MAIL_DATA* boxes = guildMailBox[current()];
    for (int i = 0; i < GUILD_BOX_COUNT; i++)
        if (boxes[i].used && boxes[i].memberKey == key)
            return i;
    return -1;
}

void addGuildMail(int memberKey, int sent, const char* header, const char* body)
{
    // The key must belong to a member in the roster, so a box is not opened for someone who has
    // left.
    if (getGuildMemberIndex(memberKey) < 0)
        return;
    GUILD_MAIL_DATA* boxes = guildMailBox[current()];
    int b = getGuildMailBoxIndex(memberKey);
    if (b < 0) {
        // The test on b ends the loop at the first free box.
        for (int i = 0; i < GUILD_BOX_COUNT && b < 0; i++)
            if (!boxes[i].used)
                b = i;
        // With all 200 boxes taken the new mail is dropped and the existing boxes stay as they
        // are.
        if (b < 0)
            return;
        // A free box may still hold old bytes from a file, so it is emptied before it gets its new
        // owner.
        std::memset(&boxes[b], 0, sizeof boxes[b]);
        boxes[b].memberKey = memberKey;
        boxes[b].used = 1;
    }
    pushMail(boxes[b].mails, sent ? 1 : 0, header, body);
}

// Clears the current set alone: 60 boxes of 10 mails, 192000 bytes. The other character's set and
// the file are untouched.
void clearAllMail() { std::memset(mailBox[current()], 0, sizeof mailBox[0]); }

void clearAddressMail(int entry)
{
    if (entry < 0 || entry >= ADDRESS_COUNT)
        return;
    std::memset(mailBox[current()][entry], 0, sizeof mailBox[0][0]);
}

void clearAllGuildMail() { std::memset(guildMailBox[current()], 0, sizeof guildMailBox[0]); }

void clearGuildMail(int memberKey)
{
    // Looks for the box and not the member, so this still works after the member has left the
    // roster.
    int b = getGuildMailBoxIndex(memberKey);
    if (b >= 0)
        std::memset(&guildMailBox[current()][b], 0, sizeof(GUILD_MAIL_DATA));
}

int isAddressMailUnread(int entry)
{
    if (entry < 0 || entry >= ADDRESS_COUNT || !addressBook[entry].used)
        return 0;
    return anyUnread(mailBox[current()][entry], MAIL_BOX_SIZE) ? 1 : 0;
}

// Takes a roster index. The member's box can stand at another index, so it is looked up by key.
int isGuildMailUnread(int memberIndex)
{
    if (memberIndex < 0 || memberIndex >= GUILD_BOX_COUNT || !guildMembers[memberIndex].used)
        return 0;
    int b = getGuildMailBoxIndex(guildMembers[memberIndex].memberKey);
    if (b < 0)
        return 0;
    return anyUnread(guildMailBox[current()][b].mails, MAIL_BOX_SIZE) ? 1 : 0;
}

int isMiniMailUnread(int sender)
{
    if (sender < 0 || sender >= 20 || !miniMailSenders[sender].used)
        return 0;
    return anyUnreadMini(sender) ? 1 : 0;
}

namespace {

// The first unread mail: kind, index as getUnreadMailPos gives it, and the
// list position that picks the mail window's page.
void findUnread(int& kind, int& index, int& position)
{
    kind = -1;
    index = -1;
    position = -1;
    for (int p = 0; p < ADDRESS_COUNT; p++) {
        // Walks the book in its listed order: p is the place in that list and e the entry shown
        // there. The page needs p, the mail box needs e.
        int e = addressBookOrder[p];
        if (isAddressMailUnread(e)) {
            kind = 0;
            index = e;
            position = p;
            return;
        }
    }
    for (int i = 0; i < GUILD_BOX_COUNT; i++) {
        if (isGuildMailUnread(i)) {
            kind = 1;
            index = position = i;
            return;
        }
    }
    for (int i = 0; i < 20; i++) {
        if (isMiniMailUnread(i)) {
            kind = 2;
            index = position = i;
            return;
        }
    }
}

}   // namespace

// Either pointer may be null; with nothing unread both results are -1.
void getUnreadMailPos(int* kind, int* index)
{
    int k, i, p;
    findUnread(k, i, p);
    if (kind)
        *kind = k;
    if (index)
        *index = i;
}

int checkUnreadMail()
{
    int kind, index, pos;
    findUnread(kind, index, pos);
    if (kind < 0) {
        // With nothing unread, the page follows the one the mail window is on.
        unreadMailPage = mailWindowPage;
        return 0;
    }
    // Four rows make a page, so position 9 gives page 2. The position counts within its own kind
    // of mail.
    unreadMailPage = pos / 4;
    return 1;
}
