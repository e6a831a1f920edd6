// The social files and lines. The first byte of an input picks what the
// rest is:
//   even  the files of a damaged install: "profile.dat", "mail.dat" and
//         "guildmail.dat" of the save slot and "bin\category.dat" (the
//         last takes what the others leave; see fuzz_files.h for the
//         cut), each read by the game's reader, every text checked to end
//         inside its field, then written, read back and compared equal;
//   odd   '\n'-separated lines of the profile, mini-mail, address-book,
//         mail and guild messages (NAME<TAB>arg... or a whole line, as in
//         fuzz_serverwin.cpp), each followed by a few window frames with
//         the chat bar open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/charslot.h"
#include "core/mail.h"
#include "core/profiles.h"
#include "core/savedata.h"
#include "fuzz_files.h"
#include "fuzz_steps.h"

namespace {

constexpr const char* kFamily[] = {"PRD", "PRE", "PRAD", "PRM", "PRV", "PRL", "PRA", "PRW", "MAC", "AB", "ABG",
                                   "ABI", "MSG", "GML",  "GI",  "GT",  "GM",  "GMI", "RGM", "GD",  "GC"};
constexpr int kWindows[] = {WINDOW_CHAT_BAR};
constexpr int kMaxSteps = 96;

std::string slotFile(const char* name) { return std::string(currentSlotPath()) + "\\" + name; }

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// A text field ends inside itself.
template <size_t N> void checkEnded(const char (&text)[N]) { check(strnlen(text, N) < N); }

void checkProfiles()
{
    for (const PROFILE& p : storedProfiles) {
        checkEnded(p.name);
        checkEnded(p.nickname);
        checkEnded(p.titleText2);
        checkEnded(p.guildName);
        for (const PROFILE_ENTRY& e : p.entries)
            checkEnded(e.text);
        checkEnded(p.comment);
    }
}

void checkCategories()
{
    check(categoryTable.saleCount >= 0 && categoryTable.saleCount <= CATEGORY_COUNT);
    check(categoryTable.aboutCount >= 0 && categoryTable.aboutCount <= CATEGORY_COUNT);
    for (int kind = 0; kind < CATEGORY_KINDS; kind++)
        for (int i = 0; i < CATEGORY_COUNT; i++)
            checkEnded(categoryList(kind)[i].name);
}

void checkMails(const MAIL_DATA* mails, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        checkEnded(mails[i].header);
        checkEnded(mails[i].body);
    }
}

void checkMailBoxes()
{
    checkMails(&mailBox[0][0][0], sizeof mailBox / sizeof(MAIL_DATA));
    for (const auto& boxes : guildMailBox)
        for (const GUILD_MAIL_DATA& b : boxes)
            checkMails(b.mails, MAIL_BOX_SIZE);
}

// What was read, written and read again is what was read.
template <class T> void checkSame(const T& before, const T& after)
{
    check(std::memcmp(&before, &after, sizeof before) == 0);
}

void roundTripFiles(const uint8_t* data, size_t size)
{
    // The lines' inputs start from a state with no save slot.
    if (!currentSlotPath())
        initSaveData();
    static const std::string profile = slotFile("profile.dat"), mail = slotFile("mail.dat"),
                             guildMail = slotFile("guildmail.dat");
    static const char* const paths[] = {profile.c_str(), mail.c_str(), guildMail.c_str(), "bin\\category.dat"};
    fz::writePieces(data, size, paths);

    charSlotNo = size & 1;
    check(readProfileFile() == 1);
    checkProfiles();
    static PROFILE profiles[PROFILE_SLOTS];
    std::memcpy(profiles, storedProfiles, sizeof profiles);
    check(writeProfileFile() == 1);
    std::memset(storedProfiles, 0, sizeof storedProfiles);
    check(readProfileFile() == 1);
    checkSame(profiles, storedProfiles);

    check(readCategoryFile() == 1);
    checkCategories();
    static CATEGORY_TABLE table;
    table = categoryTable;
    check(writeCategoryFile() == 1);
    std::memset(&categoryTable, 0, sizeof categoryTable);
    check(readCategoryFile() == 1);
    checkSame(table, categoryTable);

    clearMailData();
    loadMailData();
    checkMailBoxes();
    static MAIL_DATA mails[2][60][MAIL_BOX_SIZE];
    static GUILD_MAIL_DATA guildMails[2][GUILD_BOX_COUNT];
    std::memcpy(mails, mailBox, sizeof mails);
    std::memcpy(guildMails, guildMailBox, sizeof guildMails);
    saveMailData();
    saveGuildMailData();
    clearMailData();
    loadMailData();
    checkSame(mails, mailBox);
    checkSame(guildMails, guildMailBox);
}

void step(const std::string& text)
{
    if (!text.empty() && text[0] != '.')
        fz::messageStep(kFamily, text);
    fz::runFrames();
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fz::startWorld();
    initSaveData();
    check(currentSlotPath() != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0) {
        roundTripFiles(data + 1, size - 1);
        return 0;
    }
    fz::startInput(kWindows);
    fz::eachStep(data + 1, size - 1, kMaxSteps, step);
    return 0;
}
