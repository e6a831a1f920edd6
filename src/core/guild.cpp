/*
 * Parses '|' separated guild records into the guild info, title and member tables, and answers
 * questions about rights from them. A member's memberNo is an index into the title table, so
 * rights and title names are found through it, and every such index is range-checked first.
 * Changes to the roster recount the members, and a full list or a removal also drops the mail of
 * members who are gone. The pet checks at the end look for a tech among a pet's used techs.
 */
#include "core/guild.h"

#include <cstring>

#include "core/charslot.h"
#include "core/log.h"
#include "core/mail.h"
#include "core/records.h"
#include "core/tokens.h"

namespace {

constexpr char SEP = '|';
constexpr int READ_SIZE = 255;   // texts are read into 256-byte buffers
constexpr int GUILD_TEXT_MAX = GUILD_NAME_SIZE - 1;
constexpr int MEMBER_FIELDS = 8;
constexpr int GI_ITEMS = 12;
constexpr int GI_ALL = 1;

// Each value is both the item's bit number in the mask of applyGuildInfo and its place in the
// record's order, so the entries cannot be rearranged.
enum GuildInfoItem : int {
    GI_ID = 1,
    GI_NAME,
    GI_HOUSE,
    GI_OWN_TITLE,
    GI_UNUSED_5,
    GI_UNUSED_6,
    GI_SERVER,
    GI_RIGHTS,
    GI_TEXT_1,
    GI_TEXT_2,
    GI_TEXT_3,
    GI_MEMBER_KEY,
};

bool validTitle(int t) { return t >= 0 && t < GUILD_TITLE_COUNT; }

// Field n, unescaped; the return is getStringToken's (1: the text ended).
int readText(const char* record, int n, char (&out)[READ_SIZE + 1])
{
    int last = getStringToken(record, SEP, n, READ_SIZE, out);
    makeStringFromEscaped(out);
    return last;
}

// Stores text into a field of size bytes when it fits; a longer text
// leaves the field as it was.
void keepIfFits(char* field, int size, const char* text)
{
    // One byte is kept back for the terminator, which the copy includes.
    if (std::strlen(text) <= static_cast<size_t>(size - 1))
        std::memcpy(field, text, std::strlen(text) + 1);
}

void clearMember(GUILD_MEMBER& m)
{
    std::memset(&m, 0, sizeof m);
    // -1 marks a free record, which applyGuildMember looks for when it adds a member.
    m.memberKey = -1;
}

// A member no longer shown: no title, not in use, no name or title text.
void leaveRoster(GUILD_MEMBER& m)
{
    // memberKey is not touched here; removeGuildMember frees the record itself by setting it to
    // -1.
    m.memberNo = -1;
    m.used = 0;
    m.memberName[0] = 0;
    m.memberText[0] = 0;
}

// One member from the eight fields at base: 1 stored, 0 the list ends here.
int readMember(const char* record, int base, GUILD_MEMBER& m)
{
    clearMember(m);
    // An empty place does not end the list: the caller stores a cleared record and goes on to the
    // next one.
    if (getIntegerToken(record, SEP, base) <= 0)
        return 1;   // left cleared
    int key = getIntegerToken(record, SEP, base + 1);
    if (key == -1)
        return 0;
    char pair[READ_SIZE + 1];
    // A non-zero return means the text ended with this field, so the member is incomplete and the
    // list stops.
    if (getStringToken(record, SEP, base + 2, READ_SIZE, pair) != 0)
        return 0;
    // Name and title text share one field that is escaped twice. This first pass brings out the
    // separator between them, and readText then unescapes each part.
    unescapeString(pair);
    char part[READ_SIZE + 1];
    readText(pair, 1, part);
    // The record was cleared above, so a text that is too long leaves the field empty.
    keepIfFits(m.memberName, sizeof m.memberName, part);
    readText(pair, 2, part);
    keepIfFits(m.memberText, sizeof m.memberText, part);
    m.used = 1;
    m.memberKey = key;
    m.memberValueB = getIntegerToken(record, SEP, base + 3);
    m.memberValueD = getIntegerToken(record, SEP, base + 4);
    m.memberValueC = static_cast<int16_t>(getIntegerToken(record, SEP, base + 5));
    m.memberValueE = getIntegerToken(record, SEP, base + 6);
    m.memberNo = getIntegerToken(record, SEP, base + 7);
    return 1;
}

GUILD_MAIL_DATA* currentGuildMail() { return guildMailBox[charSlotNo == 1 ? 1 : 0]; }

// Every guild mail box whose key is no member record's is emptied.
void clearOrphanGuildMail()
{
    GUILD_MAIL_DATA* boxes = currentGuildMail();
    for (int b = 0; b < GUILD_BOX_COUNT; b++) {
        bool member = false;
        for (const GUILD_MEMBER& m : guildMembers)
            member = member || m.memberKey == boxes[b].memberKey;
        if (!member)
            std::memset(&boxes[b], 0, sizeof boxes[b]);
    }
}

}   // namespace

int hasGuildRight(int bit)
{
    int t = guildInfo.ownTitleIndex;
    if (!validTitle(t)) {
        // -1 is the ordinary state without a title and is not logged; other bad indexes are.
        if (t != -1)
            logOnce("guild: own title %d", t);
        return 0;
    }
    // The rights come from the title table, not from ownGuildRights. If bit holds several bits,
    // one match is enough.
    return (guildTitles[t].permissionBits & bit) != 0 ? 1 : 0;
}

int isGuildMaster() { return hasGuildRight(GUILD_RIGHT_MASTER); }

int titleHasRight(int title, int bit)
{
    // Also needs a valid title of the player's own, though the rights tested are those of the
    // title passed in.
    if (!validTitle(guildInfo.ownTitleIndex) || !validTitle(title))
        return 0;
    return (guildTitles[title].permissionBits & bit) != 0 ? 1 : 0;
}

const char* guildMemberTitleName(int member)
{
    if (member < 0 || member >= GUILD_MEMBER_COUNT || !validTitle(guildMembers[member].memberNo))
        return "";
    return guildTitles[guildMembers[member].memberNo].name;
}

int recountGuildMembers()
{
    int n = 0;
    // Counted afresh from the table each time, so the stored total cannot drift from the records.
    for (const GUILD_MEMBER& m : guildMembers)
        n += m.used == 1 ? 1 : 0;
    guildInfo.guildMemberCount = n;
    return n;
}

void resetGuildData()
{
    guildInfo.guildId = -1;
    guildInfo.ownTitleIndex = -1;
    guildInfo.guildServer = -1;
    guildInfo.guildName[0] = 0;
    guildInfo.guildHouseName[0] = 0;
    for (GUILD_MEMBER& m : guildMembers)
        leaveRoster(m);
    for (GUILD_TITLE& t : guildTitles)
        t = GUILD_TITLE{};
    for (auto& text : guildInfo.guildTexts)
        text[0] = 0;
    guildInfo.guildMemberCount = 0;
}

void dissolveGuildData()
{
    resetGuildData();
    // Cleared before the save, so that the emptied boxes are what gets written.
    clearAllGuildMail();
    saveGuildMailData();
}

void applyGuildInfo(const char* record)
{
    if (!record)
        return;
    int mask = getInteger62Token(record, SEP, 1);
    if (mask < 0)
        return;
    int field = 2;
    char text[READ_SIZE + 1];
    for (int item = 1; item <= GI_ITEMS; item++) {
        // An item is present when its own bit or the all-items bit 0 is set. Only present items
        // take up a field: mask 130 has bits 1 and 7, so the guild id is field 2 and the server
        // field 3.
        if (!(mask & GI_ALL) && !(mask & (1 << item)))
            continue;
        int n = field++;
        switch (item) {
        case GI_ID: guildInfo.guildId = getIntegerToken(record, SEP, n); break;
        case GI_OWN_TITLE: guildInfo.ownTitleIndex = getIntegerToken(record, SEP, n); break;
        case GI_SERVER: guildInfo.guildServer = getIntegerToken(record, SEP, n); break;
        case GI_RIGHTS: guildInfo.ownGuildRights = getIntegerToken(record, SEP, n); break;
        case GI_MEMBER_KEY: guildInfo.ownMemberKey = getIntegerToken(record, SEP, n); break;
        case GI_NAME:
        case GI_HOUSE:
        case GI_TEXT_1:
        case GI_TEXT_2:
        case GI_TEXT_3: {
            readText(record, n, text);
            char* to = item == GI_NAME    ? guildInfo.guildName
                       : item == GI_HOUSE ? guildInfo.guildHouseName
                                          : guildInfo.guildTexts[item - GI_TEXT_1];
            keepIfFits(to, GUILD_TEXT_MAX + 1, text);
            break;
        }
        // Items 5 and 6 have already advanced the field counter, which keeps the items after them
        // aligned.
        default: break;   // read and not used
        }
    }
}

void applyGuildTitles(const char* record)
{
    if (!record)
        return;
    int count = getIntegerToken(record, SEP, 1);
    char name[READ_SIZE + 1];
    // Titles come in threes from field 2 (index, rights, name), so the second one starts at field
    // 5. The loop also ends when the fields run out, whatever the count says.
    for (int i = 0; i < count && fieldExists(record, SEP, 2 + 3 * i); i++) {
        int base = 2 + 3 * i;
        int t = getIntegerToken(record, SEP, base);
        if (!validTitle(t))
            continue;
        int bits = getIntegerToken(record, SEP, base + 1);
        // Rights of -1 delete the title.
        if (bits == -1) {
            guildTitles[t] = GUILD_TITLE{};
            continue;
        }
        readText(record, base + 2, name);
        // A name that is too long rejects the rights as well, so a title is updated as a whole or
        // not at all.
        if (std::strlen(name) <= GUILD_TEXT_MAX) {
            guildTitles[t].permissionBits = bits;
            keepIfFits(guildTitles[t].name, GUILD_NAME_SIZE, name);
        }
    }
}

void applyGuildMembers(const char* record)
{
    // The list replaces the whole roster, so a null record leaves it empty.
    for (GUILD_MEMBER& m : guildMembers)
        clearMember(m);
    if (record) {
        GUILD_MEMBER m;
        // Member i starts at field 8 * i + 1, so the third starts at field 17. An empty place in
        // the list keeps its index in the table.
        for (int i = 0; i < GUILD_MEMBER_COUNT && readMember(record, MEMBER_FIELDS * i + 1, m); i++)
            guildMembers[i] = m;
    }
    recountGuildMembers();
    // Needs the new roster in place, as a mail box survives only if its key matches a member
    // record.
    clearOrphanGuildMail();
}

void applyGuildMember(const char* record)
{
    if (!record)
        return;
    // The same key field that readMember reads at base + 1, fetched early to choose the record.
    int key = getIntegerToken(record, SEP, 2);
    int r = -1;
    for (int i = 0; i < GUILD_MEMBER_COUNT && r < 0; i++)
        if (guildMembers[i].memberKey == key)
            r = i;
    // A free record is taken only when the key is not known yet, which prevents duplicates; with
    // no free record the update is dropped.
    for (int i = 0; i < GUILD_MEMBER_COUNT && r < 0; i++)
        if (guildMembers[i].memberKey == -1)
            r = i;
    if (r < 0)
        return;
    GUILD_MEMBER m;
    // A record whose first field is 0 or less comes back cleared, so it frees the matching entry.
    // An incomplete one changes nothing.
    if (readMember(record, 1, m))
        guildMembers[r] = m;
    recountGuildMembers();
}

void removeGuildMember(int key)
{
    int i = getGuildMemberIndex(key);
    if (i < 0)
        return;
    leaveRoster(guildMembers[i]);
    guildMembers[i].memberKey = -1;
    recountGuildMembers();
    clearGuildMail(key);
}

int petKnowsTech(int slot, int tech)
{
    if (slot < 0 || slot >= PET_SLOT_COUNT || !petTable[slot].used)
        return 0;
    for (const PET_TECH& t : petTable[slot].techs)
        if (t.used && t.valueT2 == tech)
            return 1;
    return 0;
}

int canPetCarryMail(int slot)
{
    // Knowing any one of these techs is enough.
    for (int tech : PET_MAIL_TECHS)
        if (petKnowsTech(slot, tech))
            return 1;
    return 0;
}

int canPetWalk(int slot) { return petKnowsTech(slot, PET_WALK_TECH); }
