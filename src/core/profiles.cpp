/*
 * Keeps the stored profiles per character slot, the copy being edited, the category lists and the
 * mini mail cards, and moves them between memory, files and server records. Files are raw struct
 * bytes: the loaders put defaults or zeros in place first, then readFields copies what the file
 * really holds. Record texts are unescaped and cut to their field. applyCategoryVersions tells
 * which lists are out of date, and parseCategoryList replaces one. Edits live in editProfile,
 * while the file writer takes storedProfiles, so they must be copied there before saving.
 */
#include "core/profiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/charslot.h"
#include "core/log.h"
#include "core/savedata.h"
#include "core/tokens.h"
#include "platform/files.h"

namespace {

const char kUnset[] = "\xB9\xCC\xBC\xB3\xC1\xA4";   // 미설정
const char kCategoryPath[] = "bin\\category.dat";
constexpr int MAIL_CARD_COUNT = 20;
constexpr int CATEGORY_FIELDS = 3;   // id, picture, name

// One field of a record stored on file.
struct FileField {
    // The offset is the same in the struct and in its file record, because the writers store the
    // structs whole.
    size_t offset;
    size_t size;
    // A text may be taken in part and gets a terminator; other fields are taken whole or not at
    // all.
    bool text;
};

// Must list the fields as PROFILE lays them out; one left out here would be written to the file
// but never read back.
constexpr FileField kProfileFields[] = {
    {offsetof(PROFILE, profileId), 4, false},
    {offsetof(PROFILE, isPublic), 4, false},
    {offsetof(PROFILE, name), PROFILE_TEXT_SIZE, true},
    {offsetof(PROFILE, level), 4, false},
    {offsetof(PROFILE, picture), 4, false},
    {offsetof(PROFILE, nickname), PROFILE_TEXT_SIZE, true},
    {offsetof(PROFILE, titleText2), PROFILE_TEXT_SIZE, true},
    {offsetof(PROFILE, guildName), PROFILE_TEXT_SIZE, true},
    {offsetof(PROFILE, entries) + 0 * sizeof(PROFILE_ENTRY), 4, false},
    {offsetof(PROFILE, entries) + 0 * sizeof(PROFILE_ENTRY) + 4, 4, false},
    {offsetof(PROFILE, entries) + 0 * sizeof(PROFILE_ENTRY) + 8, PROFILE_TEXT_SIZE, true},
    {offsetof(PROFILE, entries) + 1 * sizeof(PROFILE_ENTRY), 4, false},
    {offsetof(PROFILE, entries) + 1 * sizeof(PROFILE_ENTRY) + 4, 4, false},
    {offsetof(PROFILE, entries) + 1 * sizeof(PROFILE_ENTRY) + 8, PROFILE_TEXT_SIZE, true},
    {offsetof(PROFILE, entries) + 2 * sizeof(PROFILE_ENTRY), 4, false},
    {offsetof(PROFILE, entries) + 2 * sizeof(PROFILE_ENTRY) + 4, 4, false},
    {offsetof(PROFILE, entries) + 2 * sizeof(PROFILE_ENTRY) + 8, PROFILE_TEXT_SIZE, true},
    {offsetof(PROFILE, comment), PROFILE_TEXT_SIZE, true},
};
// The table above reaches the entry's text with a plain + 8, so the struct must keep it there.
static_assert(offsetof(PROFILE_ENTRY, text) == 8);

constexpr FileField kCategoryFields[] = {
    {offsetof(CATEGORY, used), 1, false},       {offsetof(CATEGORY, id), 4, false},
    {offsetof(CATEGORY, picture), 4, false},    {offsetof(CATEGORY, name), PROFILE_TEXT_SIZE, true},
    {offsetof(CATEGORY, searchable), 1, false},
};
// The part before the first list is copied as one block by loadCategoryBytes.
constexpr size_t CATEGORY_HEADER_SIZE = offsetof(CATEGORY_TABLE, saleList);
static_assert(CATEGORY_HEADER_SIZE == 20);

// The text ends inside its field, never inside a two-byte character.
void endTextInField(char* text, size_t size)
{
    size_t n = strnlen(text, size);
    // No terminator was found, so the text gives up its last byte, or two when the cut would split
    // a character.
    if (n == size)
        n = static_cast<size_t>(cp949CutLength(text, static_cast<int>(size) - 1));
    text[n] = '\0';
}

// Fields of a record at base read from the file's bytes [0, size) that lie
// at offset within the file: whole fields are taken, a text cut by the end
// keeps what was read, any other field cut short keeps its value.
void readFields(unsigned char* base, const FileField* fields, size_t count, const unsigned char* data, size_t size,
                size_t offset)
{
    for (size_t i = 0; i < count; i++) {
        const FileField& f = fields[i];
        // With 100 bytes of file, a 4-byte number at 98 would end at 102, so it keeps its earlier
        // value, while a text starting at 98 takes 2 bytes.
        size_t at = offset + f.offset;
        if (at + f.size <= size)
            std::memcpy(base + f.offset, data + at, f.size);
        else if (f.text && at < size) {
            std::memcpy(base + f.offset, data + at, size - at);
            // The bytes read are fewer than the field's size here, so the terminator lands inside
            // the field.
            base[f.offset + (size - at)] = 0;
        }
        // Done even when nothing was read, so each text leaves here terminated.
        if (f.text)
            endTextInField(reinterpret_cast<char*>(base + f.offset), f.size);
    }
}

// Leaves profileId and picture as they were. loadProfilesAtEntry zeroes them beforehand;
// resetProfile keeps them.
void setProfileDefaults(PROFILE& p)
{
    p.name[0] = p.nickname[0] = p.titleText2[0] = p.guildName[0] = 0;
    p.level = -1;
    p.isPublic = 0;
    for (PROFILE_ENTRY& e : p.entries) {
        e.categoryId = 0;
        e.picture = PROFILE_PICTURE_UNSET;
        copyTextCut(e.text, kUnset, sizeof e.text);
    }
    copyTextCut(p.comment, kUnset, sizeof p.comment);
}

int clampCount(int n) { return std::clamp(n, 0, CATEGORY_COUNT); }

bool profilePath(char (&path)[300])
{
    const char* folder = currentSlotPath();
    if (!folder)
        return false;
    std::snprintf(path, sizeof path, "%s\\%s", folder, "profile.dat");
    return true;
}

// Up to size bytes of a file; false when it does not open.
bool readFileFront(const char* path, std::vector<unsigned char>& out, size_t size)
{
    FILE* f = plat::openFile(path, "rb");
    if (!f)
        return false;
    out.assign(size, 0);
    // Shrinks the buffer to the bytes really read, so its size tells the loaders where a short
    // file ends.
    out.resize(std::fread(out.data(), 1, size, f));
    std::fclose(f);
    return true;
}

}   // namespace

namespace {

// Field n of a record unescaped and cut at size bytes, two-byte safe; as
// getStringToken, 1 when the record ended with it.
int readCardText(const char* record, int n, char* out, int size)
{
    char buffer[1024];
    int last = getStringToken(record, '|', n, sizeof buffer - 1, buffer);
    copyUnescapedCut(out, size, buffer);
    return last;
}

}   // namespace

void copyUnescapedCut(char* out, int size, const char* text)
{
    if (!out || size <= 0)
        return;
    // Works on a copy because the unescaping changes its buffer in place. Null text counts as
    // empty.
    char buffer[1024];
    copyTextCut(buffer, text ? text : "", sizeof buffer);
    // Comes before the cut to size, so that limit counts the final characters and cannot split an
    // escape sequence.
    makeStringFromEscaped(buffer);
    copyTextCut(out, buffer, size);
}

// A slot out of range is logged once and answered with profile 0, so callers always get a usable
// reference.
PROFILE& currentStoredProfile()
{
    if (charSlotNo < 0 || charSlotNo >= PROFILE_SLOTS) {
        logOnce("profile: character slot %d", charSlotNo);
        return storedProfiles[0];
    }
    return storedProfiles[charSlotNo];
}

// Compares the entries' category and text and the comment. A difference in picture, level or names
// does not count as a change.
int isProfileChanged()
{
    const PROFILE& s = currentStoredProfile();
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++) {
        const PROFILE_ENTRY& a = editProfile.entries[i];
        const PROFILE_ENTRY& b = s.entries[i];
        if (a.categoryId != b.categoryId || std::strncmp(a.text, b.text, PROFILE_TEXT_SIZE) != 0)
            return 1;
    }
    return std::strncmp(editProfile.comment, s.comment, PROFILE_TEXT_SIZE) != 0 ? 1 : 0;
}

void initProfileDefaults()
{
    setProfileDefaults(storedProfiles[0]);
    storedProfiles[1] = storedProfiles[0];
    // The edit copy is taken anew, so unsaved edits are lost here.
    editProfile = currentStoredProfile();
}

void resetProfile(int n)
{
    if (n >= 0 && n < PROFILE_SLOTS)
        setProfileDefaults(storedProfiles[n]);
    // Runs for a bad n too: no stored profile is reset then, but the edit copy still goes back to
    // the stored one.
    editProfile = currentStoredProfile();
}

// Leaves zeros, not defaults: level is 0 rather than -1 and the texts are empty. A load or
// initProfileDefaults has to follow before the profiles are used. Sender cards just lose their
// used flag.
void clearProfileData()
{
    for (MINI_MAIL_SENDER& s : miniMailSenders)
        s.used = 0;
    std::memset(miniMailHistory, 0, sizeof miniMailHistory);
    std::memset(storedProfiles, 0, sizeof storedProfiles);
    std::memset(&editProfile, 0, sizeof editProfile);
}

const CATEGORY* categoryList(int kind)
{
    switch (kind) {
    case CATEGORY_SALE: return categoryTable.saleList;
    case CATEGORY_BUY: return categoryTable.buyList;
    case CATEGORY_ABOUT: return categoryTable.aboutList;
    default: return nullptr;
    }
}

int categoryCount(int kind)
{
    // The buy list has no count of its own and shares that of the sale list, which it mirrors.
    int n = kind == CATEGORY_ABOUT ? categoryTable.aboutCount : categoryTable.saleCount;
    // An unknown kind has picked the sale count above, so it is turned into 0 here.
    if (!categoryList(kind))
        return 0;
    return clampCount(n);
}

// Here list is 0 for sale and 1 for about; another value gives -1, as does an id not found.
int getCategoryPicture(int id, int list)
{
    const CATEGORY* l = list == 0 ? categoryTable.saleList : list == 1 ? categoryTable.aboutList : nullptr;
    if (!l)
        return -1;
    // Scans the full table and relies on the used flags, not on the counts.
    for (int i = 0; i < CATEGORY_COUNT; i++)
        if (l[i].used && l[i].id == id)
            return l[i].picture;
    return -1;
}

// Returns a bit for each list whose version differs. The new versions are not stored here:
// parseCategoryList stores one with its list, so a list that never arrives is still reported next
// time.
int applyCategoryVersions(int saleVersion, int aboutVersion, int cost, int ownProfileId)
{
    categoryTable.miniMailCost = cost;
    currentStoredProfile().profileId = ownProfileId;
    int bits = 0;
    if (saleVersion != categoryTable.saleVersion)
        bits |= CATEGORY_LIST_SALE_BIT;
    if (aboutVersion != categoryTable.aboutVersion)
        bits |= CATEGORY_LIST_ABOUT_BIT;
    return bits;
}

void parseCategoryList(int kind, const char* record)
{
    if (!record || (kind != CATEGORY_SALE && kind != CATEGORY_ABOUT))
        return;
    bool sale = kind == CATEGORY_SALE;
    CATEGORY* list = sale ? categoryTable.saleList : categoryTable.aboutList;
    // All flags are cleared first, so a shorter list leaves no entries of the previous one in use.
    for (int i = 0; i < CATEGORY_COUNT; i++) {
        list[i].used = 0;
        if (sale)
            categoryTable.buyList[i].used = 0;
    }
    (sale ? categoryTable.saleVersion : categoryTable.aboutVersion) = getIntegerToken(record, '|', 1);
    int count = 0;
    for (int i = 0; i < CATEGORY_COUNT; i++) {
        // Field 1 is the version and each entry takes three fields: entry 0 has 2 to 4, entry 1
        // has 5 to 7.
        int field = 2 + CATEGORY_FIELDS * i;
        // An entry without its name field is incomplete and ends the list.
        if (!fieldExists(record, '|', field + 2))
            break;
        CATEGORY& c = list[i];
        c.used = 1;
        c.id = getIntegerToken(record, '|', field);
        c.picture = getIntegerToken(record, '|', field + 1);
        int last = readCardText(record, field + 2, c.name, sizeof c.name);
        // The sale record fills the buy list as well. The searchable flags are not in the record
        // and keep their values in both lists.
        if (sale) {
            CATEGORY& b = categoryTable.buyList[i];
            b.used = 1;
            b.id = c.id;
            b.picture = c.picture;
            std::memcpy(b.name, c.name, sizeof b.name);
        }
        count = i + 1;
        // The name was the record's last field, so no further entry can follow.
        if (last)
            break;
    }
    (sale ? categoryTable.saleCount : categoryTable.aboutCount) = count;
}

void loadProfileBytes(const unsigned char* data, int size)
{
    // Defaults come first, so fields beyond the end of a short file have sensible values.
    initProfileDefaults();
    // A negative size counts as 0 and extra bytes are ignored.
    size_t n = size > 0 ? static_cast<size_t>(std::min(size, PROFILE_FILE_SIZE)) : 0;
    // The record of slot s starts at s * sizeof(PROFILE), so a file cut in the second record still
    // gives the first one whole.
    for (int s = 0; s < PROFILE_SLOTS; s++)
        readFields(reinterpret_cast<unsigned char*>(&storedProfiles[s]), kProfileFields, std::size(kProfileFields),
                   data, n, sizeof(PROFILE) * static_cast<size_t>(s));
    editProfile = currentStoredProfile();
}

void loadCategoryBytes(const unsigned char* data, int size)
{
    // Whatever a short file lacks stays zero, which means unused entries and zero counts.
    std::memset(&categoryTable, 0, sizeof categoryTable);
    size_t n = size > 0 ? static_cast<size_t>(std::min(size, CATEGORY_FILE_SIZE)) : 0;
    std::memcpy(&categoryTable, data, std::min(n, CATEGORY_HEADER_SIZE));
    CATEGORY* lists[] = {categoryTable.saleList, categoryTable.buyList, categoryTable.aboutList};
    // The lists follow the header in the order sale, buy, about; at moves on by one CATEGORY for
    // each entry, also past the end of the data, where readFields takes nothing.
    size_t at = CATEGORY_HEADER_SIZE;
    for (CATEGORY* list : lists)
        for (int i = 0; i < CATEGORY_COUNT; i++, at += sizeof(CATEGORY)) {
            CATEGORY& c = list[i];
            readFields(reinterpret_cast<unsigned char*>(&c), kCategoryFields, std::size(kCategoryFields), data, n, at);
            // A file byte can hold any value, so both flags are brought to 0 or 1.
            c.used = c.used ? 1 : 0;
            c.searchable = c.searchable ? 1 : 0;
        }
    // Checked before the clamping so that the log shows the counts as the file had them.
    if (clampCount(categoryTable.saleCount) != categoryTable.saleCount ||
        clampCount(categoryTable.aboutCount) != categoryTable.aboutCount)
        logOnce("category file: counts %d and %d", categoryTable.saleCount, categoryTable.aboutCount);
    categoryTable.saleCount = clampCount(categoryTable.saleCount);
    categoryTable.aboutCount = clampCount(categoryTable.aboutCount);
}

// Returns 0 without touching the profiles when there is no slot folder or the file does not open.
// A short or empty file still counts as read.
int readProfileFile()
{
    char path[300];
    std::vector<unsigned char> bytes;
    if (!profilePath(path) || !readFileFront(path, bytes, PROFILE_FILE_SIZE))
        return 0;
    loadProfileBytes(bytes.data(), static_cast<int>(bytes.size()));
    return 1;
}

int writeProfileFile()
{
    char path[300];
    if (!profilePath(path))
        return 0;
    // Writes the profiles of all slots together, so those of other characters must be loaded first
    // or they are overwritten.
    return plat::writeWholeFile(path, storedProfiles, sizeof storedProfiles) ? 1 : 0;
}

int readCategoryFile()
{
    std::vector<unsigned char> bytes;
    if (!readFileFront(kCategoryPath, bytes, CATEGORY_FILE_SIZE))
        return 0;
    loadCategoryBytes(bytes.data(), static_cast<int>(bytes.size()));
    return 1;
}

int writeCategoryFile()
{
    // The file is created inside this folder, so the folder has to come first.
    plat::makeFolder("bin");
    return plat::writeWholeFile(kCategoryPath, &categoryTable, sizeof categoryTable) ? 1 : 0;
}

void resetCreatedProfile()
{
    // The file holds the other character's last profile; memory may not
    // have read it yet.
    int slot = charSlotNo;
    readProfileFile();
    // Resets one slot between the read and the write, so the other goes back as read. If the read
    // failed, it is written as memory holds it.
    resetProfile(slot);
    writeProfileFile();
}

void loadProfilesAtEntry()
{
    resetMiniMailSerial();
    clearProfileData();
    // A failed read leaves the zeros from the clearing, so the defaults are filled in here.
    if (!readProfileFile())
        initProfileDefaults();
}

void writeProfileAndCategoryFiles()
{
    writeProfileFile();
    writeCategoryFile();
}

// The order number for the next new card, counted from 0 again at each entry.
int miniMailSerial = 0;

void resetMiniMailSerial() { miniMailSerial = 0; }

void formatMailDate(char* out, int size)
{
    if (!out || size <= 0)
        return;
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char date[64];
    // Gives 16 characters for a four-digit year, as the numbers are padded, so the date fits an
    // 18-byte field with its terminator.
    std::snprintf(date, sizeof date, "%4d/%2d/%2d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min);
    copyTextCut(out, date, size);
}

int addMiniMailCard(const char* record, int* own)
{
    if (own)
        *own = 0;
    // The card is looked up before the record is checked, but nothing is changed until both are
    // good.
    int card = findFreeMiniMailSender();
    if (!record || card < 0)
        return -1;
    MINI_MAIL_SENDER& c = miniMailSenders[card];
    // The free card may hold the mails of its previous sender.
    std::memset(miniMailHistory[card], 0, sizeof miniMailHistory[card]);
    c.used = 1;
    c.senderId = getIntegerToken(record, '|', 1);
    // Mind the order: field 2 goes to number2 and field 3 to number1.
    c.number2 = getIntegerToken(record, '|', 2);
    c.number1 = getIntegerToken(record, '|', 3);
    readCardText(record, 4, c.name, sizeof c.name);
    readCardText(record, 5, c.longText, sizeof c.longText);
    readCardText(record, 6, c.shortText, sizeof c.shortText);
    c.orderNo = static_cast<int16_t>(miniMailSerial++);
    int author = getIntegerToken(record, '|', 7);
    char date[18];
    // The date is this machine's local time, not a field of the record.
    formatMailDate(date, sizeof date);
    char text[sizeof miniMailHistory[0][0].text];
    readCardText(record, 9, text, sizeof text);
    // The mail is the player's own when its author is the current profile's id. That id comes from
    // applyCategoryVersions or the file, so it must be set before cards arrive.
    int sent = author == currentStoredProfile().profileId ? 1 : 0;
    pushMiniMail(card, sent, date, text);
    if (own)
        *own = sent;
    return card;
}

// Adds to an existing card and returns -1 for an unknown sender; it never opens a card. The mail
// is stored as received, with the date the record gives.
int addMiniMail(int senderId, const char* record)
{
    int card = findMiniMailSender(senderId);
    if (card < 0 || !record)
        return -1;
    char date[32];
    getStringToken(record, '|', 1, 30, date);
    char text[sizeof miniMailHistory[0][0].text];
    readCardText(record, 2, text, sizeof text);
    pushMiniMail(card, 0, date, text);
    return card;
}
