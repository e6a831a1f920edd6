// The profile and category files: short and damaged files, and the category
// lists as the server sends them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/charslot.h"
#include "core/profiles.h"
#include "test_env.h"

namespace {

// The text a comment holds when no profile has been read. It is six bytes long, which is the
// comment length expected for such rows below.
const char kUnset[] = "\xB9\xCC\xBC\xB3\xC1\xA4";

class Profiles : public GameTest { };

}   // namespace

TEST_F(Profiles, ShortProfileBytesFillWhatTheyHold)
{
    charSlotNo = 0;
    PROFILE full[2] = {};
    for (PROFILE& p : full) {
        // Filling with 'x' leaves no zero byte, so any terminator found later was put there by the
        // loader. The level is set afterwards because the fill overwrites it too.
        std::memset(&p, 'x', sizeof p);   // no terminator anywhere
        p.level = 7;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(full);
    // A profile takes 2088 bytes and its comment is the last 256 of them, from byte 1832. A cut at
    // 2000 therefore leaves 2000 - 1832 = 168 bytes of comment, and a full one is ended at 255.
    // With no bytes at all, both levels are -1 and the comment is the unset text.
    struct Case {
        int size;
        int level0, level1;
        size_t commentLength1;
        bool comment1Unset;
    } cases[] = {
        {0, -1, -1, 6, true},
        {2088 + 266, 7, -1, 6, true},      // cut inside profile 1's name
        {2088 + 2000, 7, 7, 168, false},   // cut inside the last comment
        {4176, 7, 7, 255, false},
    };
    for (const Case& c : cases) {
        loadProfileBytes(bytes, c.size);
        EXPECT_EQ(storedProfiles[0].level, c.level0) << c.size;
        EXPECT_EQ(storedProfiles[1].level, c.level1) << c.size;
        EXPECT_EQ(strnlen(storedProfiles[1].comment, 256), c.commentLength1) << c.size;
        EXPECT_EQ(std::strcmp(storedProfiles[1].comment, kUnset) == 0, c.comment1Unset) << c.size;
        EXPECT_LT(strnlen(storedProfiles[0].name, 256), 256u) << c.size;
        // Loading also copies profile 0 into the edit buffer, so the two must match byte for byte.
        EXPECT_EQ(std::memcmp(&editProfile, &storedProfiles[0], sizeof editProfile), 0);
    }
    // Cut inside profile 1's name: the bytes read stay, ended at the cut.
    loadProfileBytes(bytes, 2088 + 8 + 10);
    EXPECT_EQ(std::strlen(storedProfiles[1].name), 10u);
}

TEST_F(Profiles, DamagedCategoryFileIsClampedAndRoundTrips)
{
    std::vector<unsigned char> bytes(CATEGORY_FILE_SIZE, 0xB0);   // two-byte leads everywhere
    // The third and fourth numbers are the list counts. They are held to 0 to 100, so 5000 becomes
    // 100 and -9 becomes 0, while the cost of 50 passes unchanged.
    int32_t header[5] = {3, 4, 5000, -9, 50};
    std::memcpy(bytes.data(), header, sizeof header);
    loadCategoryBytes(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(categoryTable.saleCount, 100);
    EXPECT_EQ(categoryTable.aboutCount, 0);
    EXPECT_EQ(categoryTable.miniMailCost, 50);
    for (const CATEGORY& c : categoryTable.aboutList) {
        // The flag bytes in the file are 0xB0, yet used must come out as exactly 1.
        EXPECT_EQ(c.used, 1);
        EXPECT_EQ(std::strlen(c.name) % 2, 0u);   // no half character
    }
    ASSERT_EQ(writeCategoryFile(), 1);
    // The table is copied and wiped before reading, so a match can come from the file alone. The
    // compare covers the whole struct, so the file has to restore each byte.
    CATEGORY_TABLE written = categoryTable;
    std::memset(&categoryTable, 0, sizeof categoryTable);
    ASSERT_EQ(readCategoryFile(), 1);
    EXPECT_EQ(std::memcmp(&written, &categoryTable, sizeof written), 0);
}

TEST_F(Profiles, CategoryListsFromTheServer)
{
    // A sale list also fills buyList, but must leave the searchable mark already set there;
    // saleList keeps its own mark.
    categoryTable.buyList[1].searchable = 1;
    // The first number is the version; after it come groups of id, picture and name.
    parseCategoryList(CATEGORY_SALE, "12|7|246001|Cars|8|246002|Boats");
    EXPECT_EQ(categoryTable.saleVersion, 12);
    EXPECT_EQ(categoryTable.saleCount, 2);
    EXPECT_STREQ(categoryTable.buyList[1].name, "Boats");
    EXPECT_EQ(categoryTable.buyList[1].searchable, 1);
    EXPECT_EQ(categoryTable.saleList[1].searchable, 0);
    EXPECT_EQ(getCategoryPicture(8, 0), 246002);
    EXPECT_EQ(getCategoryPicture(9, 0), -1);
    // The second argument picks the list: 0 finds id 8 among the sale categories, 1 looks in the
    // other list, where it is absent.
    EXPECT_EQ(getCategoryPicture(8, 1), -1);
    std::string many = "1";
    // 150 groups are sent but the list stops at 100, and the sale list is not touched.
    for (int i = 0; i < 150; i++)
        many += "|" + std::to_string(i) + "|1|n";
    parseCategoryList(CATEGORY_ABOUT, many.c_str());
    EXPECT_EQ(categoryTable.aboutCount, 100);
    EXPECT_EQ(categoryTable.saleCount, 2);
}
