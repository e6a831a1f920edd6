// The profile state and the social files as the game wires them: the
// log-in sends the stored profile and its public flag, entering the world
// reads the profile file, start-up reads the category file, leaving writes
// both, and a new character's profile is reset in the file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/charslot.h"
#include "core/proc.h"
#include "core/profiles.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "net/hooks.h"
#include "net/login.h"
#include "net/logproc.h"
#include "net/rpc.h"
#include "server_lines.h"
#include "platform/files.h"
#include "test_env.h"
#include "ui/winsys.h"

namespace {

// Runs the real log-in, window reset, start-up and character creation code and checks what reaches
// the server or the disk. Profiles travel between the profile file, storedProfiles with one record
// per character slot, and editProfile as the working copy of the current one. Most of the code
// under test picks its action by procNo and its record by charSlotNo, so the tests set these
// before each call. Files are raw images of the structures and are compared byte by byte.
const char kUnset[] = "\xB9\xCC\xBC\xB3\xC1\xA4";   // 미설정
const char kProfilePath[] = "data\\0\\profile.dat";
const char kCategoryPath[] = "bin\\category.dat";

// A missing file gives an empty string, which the size checks of the callers catch.
std::string readAll(const char* gamePath)
{
    std::ifstream in(plat::hostPath(gamePath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ASSERT_TRUE can only leave a function that returns nothing. A failure ends this helper, not the
// test that called it.
void writeAll(const char* gamePath, const void* data, size_t size)
{
    ASSERT_TRUE(plat::writeWholeFile(gamePath, data, size));
}

// The same text goes into the name, the entries and the comment, so one look at a field tells
// whose profile it is. Fields not set here are zero.
PROFILE named(const char* name, int isPublic)
{
    PROFILE p{};
    std::strcpy(p.name, name);
    p.isPublic = isPublic;
    for (PROFILE_ENTRY& e : p.entries) {
        e.categoryId = 3;
        std::strcpy(e.text, name);
    }
    std::strcpy(p.comment, name);
    return p;
}

class SocialHooks : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The save data comes first, since the slot path checked next must not be null for the
        // files to be found.
        ASSERT_EQ(initSaveData(), 1);
        ASSERT_NE(currentSlotPath(), nullptr);
        ASSERT_EQ(initRpc(keepSent, RPC_WORK_SIZE, 0), 0);
        keptSent().clear();
        charSlotNo = 0;
    }
    void TearDown() override
    {
        freeRpcBuffers();
        GameTest::TearDown();
    }
};

}   // namespace

TEST_F(SocialHooks, LogInSendsTheStoredProfileThenItsPublicFlag)
{
    for (int isPublic : {0, 1}) {
        storedProfiles[0] = named("Kim", isPublic);
        // A different working copy, so that sending it in place of the stored profile would show
        // in the message.
        editProfile = named("Changed", 0);
        keptSent().clear();
        procNo = PROC_LOGIN;
        procSubNo = LOGIN_BOX;
        // Stands in for the login box and reports 1 at once, which lets a single run of the step
        // reach the sends.
        loginBoxFunc = [] { return 1; };
        runLoginProc();
        loginBoxFunc = nullptr;
        // Stops here unless there are exactly two messages, because both are indexed below.
        ASSERT_EQ(keptSent().size(), 2u) << isPublic;
        // Three pairs of category id and text, one for each entry, then one more text.
        EXPECT_EQ(keptSent()[0], "PRS 3 Kim 3 Kim 3 Kim Kim ");
        EXPECT_EQ(keptSent()[1], std::string("PRO ") + (isPublic ? "1 " : "0 "));
    }
}

TEST_F(SocialHooks, EnteringTheWorldReadsTheProfileFileAndEmptiesTheMiniMailBook)
{
    PROFILE file[PROFILE_SLOTS] = {named("Ann", 1), named("Bob", 0)};
    struct Case {
        bool written;
        int slot;
        const char* comment;
    };
    // The slot picks the record: 1 reads Bob, 0 reads Ann. Without a file the profile gets the
    // unset comment and category 0.
    const Case cases[] = {{true, 1, "Bob"}, {true, 0, "Ann"}, {false, 0, kUnset}};
    for (const Case& c : cases) {
        // Removes the file of the pass before, or the last case would still find Ann in it.
        std::remove(plat::hostPath(kProfilePath).c_str());
        if (c.written)
            writeAll(kProfilePath, file, sizeof file);
        charSlotNo = c.slot;
        // Marks in a card and its history, set again on each pass, that entering the world must
        // clear.
        miniMailSenders[4].used = 1;
        miniMailHistory[4][0].unread = 1;
        procNo = PROC_ENTRY_RESET;
        resetWindowsForProc();
        EXPECT_STREQ(editProfile.comment, c.comment) << c.slot;
        EXPECT_EQ(editProfile.entries[2].categoryId, c.written ? 3 : 0) << c.slot;
        EXPECT_EQ(miniMailSenders[4].used, 0);
        EXPECT_EQ(miniMailHistory[4][0].unread, 0);
    }
}

TEST_F(SocialHooks, StartUpReadsTheCategoryFileAndLeavingWritesBothFiles)
{
    // The folder and file must exist before initWindowSystem, which does the reading.
    plat::makeFolder("bin");
    CATEGORY_TABLE table{};
    table.saleVersion = 9;
    table.aboutCount = 1;
    table.aboutList[0] = {1, 12, 245100, "Cars", 0};
    writeAll(kCategoryPath, &table, sizeof table);
    initWindowSystem();
    EXPECT_EQ(categoryTable.saleVersion, 9);
    EXPECT_EQ(getCategoryPicture(12, 1), 245100);

    // Changed after loading, so the file can match only if leaving writes the table in memory.
    categoryTable.aboutVersion = 4;
    storedProfiles[1] = named("Bob", 1);
    procNo = PROC_LOGOUT;
    resetWindowsForProc();
    std::string profiles = readAll(kProfilePath);
    // The size is asserted first because memcmp would read past the end of a shorter string.
    ASSERT_EQ(profiles.size(), sizeof storedProfiles);
    EXPECT_EQ(std::memcmp(profiles.data(), storedProfiles, sizeof storedProfiles), 0);
    std::string categories = readAll(kCategoryPath);
    ASSERT_EQ(categories.size(), sizeof categoryTable);
    EXPECT_EQ(std::memcmp(categories.data(), &categoryTable, sizeof categoryTable), 0);
}

TEST_F(SocialHooks, NewCharacterProfileIsResetInTheFileBesideTheOther)
{
    PROFILE file[PROFILE_SLOTS] = {named("Ann", 1), named("Old", 1)};
    writeAll(kProfilePath, file, sizeof file);
    // Memory has not read the file: the other character must still reach it.
    std::memset(storedProfiles, 0, sizeof storedProfiles);
    charSlotNo = 1;
    ASSERT_NE(netHooks.resetCreateProfileHook, nullptr);
    // The hook takes no argument; charSlotNo tells it which record to reset. Writing the zeroed
    // memory straight out would erase Ann in slot 0.
    netHooks.resetCreateProfileHook();
    std::string bytes = readAll(kProfilePath);
    ASSERT_EQ(bytes.size(), sizeof file);
    PROFILE back[PROFILE_SLOTS];
    std::memcpy(back, bytes.data(), sizeof back);
    EXPECT_EQ(std::memcmp(&back[0], &file[0], sizeof back[0]), 0);
    EXPECT_STREQ(back[1].comment, kUnset);
    EXPECT_EQ(back[1].isPublic, 0);
    EXPECT_EQ(back[1].entries[0].categoryId, 0);
    EXPECT_EQ(back[1].entries[0].picture, PROFILE_PICTURE_UNSET);
    // The working copy is reset along with the file, so both show the new character.
    EXPECT_STREQ(editProfile.comment, kUnset);
}
