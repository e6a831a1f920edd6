// The guild rights tests over the own title and the pets' technique tests.
#include <gtest/gtest.h>

#include <cstring>

#include "core/guild.h"
#include "core/records.h"
#include "test_env.h"

namespace {

// Starts each test from reset guild data with rights on three titles: the first, one in the middle
// and the last valid one, 31. The own title is left unset, so a test that needs one sets it.
class GuildRights : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        resetGuildData();
        guildTitles[0].permissionBits = GUILD_RIGHT_ADMIT | GUILD_RIGHT_MASTER;
        guildTitles[2].permissionBits = GUILD_RIGHT_EXPEL;
        guildTitles[31].permissionBits = GUILD_RIGHT_FEED;
    }
};

}   // namespace

TEST_F(GuildRights, OwnTitleDecidesAndBadIndexesGiveNone)
{
    // One row gives the own title and the right asked for, then the answers expected from
    // hasGuildRight, isGuildMaster and titleHasRight.
    struct Case {
        int ownTitle, bit, has, master, title0Master, title31Feed, title32;
    };
    // With an own title outside 0 to 31, titleHasRight gives 0 even for titles 0 and 31, which do
    // hold the rights asked about. The row for title 0 with the expel right shows that being
    // master does not imply the other rights.
    const Case cases[] = {
        {0, GUILD_RIGHT_ADMIT, 1, 1, 1, 1, 0},  {0, GUILD_RIGHT_EXPEL, 0, 1, 1, 1, 0},
        {2, GUILD_RIGHT_EXPEL, 1, 0, 1, 1, 0},  {31, GUILD_RIGHT_FEED, 1, 0, 1, 1, 0},
        {-1, GUILD_RIGHT_ADMIT, 0, 0, 0, 0, 0}, {32, GUILD_RIGHT_ADMIT, 0, 0, 0, 0, 0},
        {-7, GUILD_RIGHT_ADMIT, 0, 0, 0, 0, 0}, {1 << 30, GUILD_RIGHT_ADMIT, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        guildInfo.ownTitleIndex = c.ownTitle;
        EXPECT_EQ(hasGuildRight(c.bit), c.has) << c.ownTitle;
        EXPECT_EQ(isGuildMaster(), c.master) << c.ownTitle;
        EXPECT_EQ(titleHasRight(0, GUILD_RIGHT_MASTER), c.title0Master) << c.ownTitle;
        EXPECT_EQ(titleHasRight(31, GUILD_RIGHT_FEED), c.title31Feed) << c.ownTitle;
        EXPECT_EQ(titleHasRight(32, GUILD_RIGHT_FEED), c.title32) << c.ownTitle;
        // The title asked about is range checked on its own, so -1 and 32 give 0 even when the own
        // title is valid.
        EXPECT_EQ(titleHasRight(-1, GUILD_RIGHT_FEED), 0) << c.ownTitle;
    }
}

TEST_F(GuildRights, MemberTitleLineIsEmptyOutsideTheTitles)
{
    std::strcpy(guildTitles[2].name, "Elder");
    std::strcpy(guildTitles[31].name, "Last");
    const struct {
        int title;
        const char* line;
    } cases[] = {{2, "Elder"}, {31, "Last"}, {-1, ""}, {32, ""}, {100000, ""}};
    for (const auto& c : cases) {
        // For the title line, memberNo serves as the index into guildTitles: 2 gives "Elder",
        // while -1, 32 and 100000 must give an empty line instead of reading past the table.
        guildMembers[4].memberNo = c.title;
        EXPECT_STREQ(guildMemberTitleName(4), c.line) << c.title;
    }
    // The member index has its own bounds: one below the first and one past the last also give an
    // empty string, not a null pointer.
    EXPECT_STREQ(guildMemberTitleName(-1), "");
    EXPECT_STREQ(guildMemberTitleName(GUILD_MEMBER_COUNT), "");
}

TEST_F(GuildRights, LogInResetKeepsKeysAndEmptiesNames)
{
    guildInfo.guildId = 7;
    guildInfo.ownTitleIndex = 0;
    guildInfo.ownMemberKey = 55;
    guildInfo.guildMemberCount = 3;
    std::strcpy(guildInfo.guildName, "Owls");
    std::strcpy(guildInfo.guildTexts[2], "text");
    // Each field gets a value that differs from its reset state, so the checks below can tell the
    // cleared fields from the kept ones.
    guildMembers[3] = GUILD_MEMBER{2, 9, 1, 4, 77, 30, 1200, "Ann", "Elder", "x", "y"};
    resetGuildData();
    EXPECT_EQ(guildInfo.guildId, -1);
    EXPECT_EQ(guildInfo.ownTitleIndex, -1);
    EXPECT_EQ(guildInfo.guildServer, -1);
    EXPECT_EQ(guildInfo.ownMemberKey, 55);
    EXPECT_EQ(guildInfo.guildMemberCount, 0);
    EXPECT_STREQ(guildInfo.guildName, "");
    EXPECT_STREQ(guildInfo.guildTexts[2], "");
    EXPECT_EQ(guildTitles[0].permissionBits, 0);
    // The reset empties the name and the text and marks the member unused, but leaves the key, the
    // other values and memberText2 as they were. Code that finds a member by key must therefore
    // look at used as well.
    const GUILD_MEMBER& m = guildMembers[3];
    EXPECT_EQ(m.memberNo, -1);
    EXPECT_EQ(m.used, 0);
    EXPECT_STREQ(m.memberName, "");
    EXPECT_STREQ(m.memberText, "");
    EXPECT_EQ(m.memberKey, 77);
    EXPECT_EQ(m.memberValueB, 9);
    EXPECT_EQ(m.memberValueD, 30);
    EXPECT_STREQ(m.memberText2, "x");
}

TEST_F(GuildRights, PetTechniqueTests)
{
    // A row sets up one pet with one technique, then lists what the three questions about that
    // slot must answer.
    struct Case {
        int slot;
        int petUsed;
        int techUsed;
        int tech;
        int knows, mail, walk;
    };
    // Techniques 8900 and 8903 let a pet carry mail, 8904 is known but does not, and 25600 lets it
    // walk. An unused pet or an unused technique answers 0 to all three, and so do slots 5 and -1.
    const Case cases[] = {
        {0, 1, 1, 8900, 1, 1, 0}, {1, 1, 1, 8903, 1, 1, 0}, {4, 1, 1, 25600, 1, 0, 1}, {2, 1, 0, 8901, 0, 0, 0},
        {3, 0, 1, 8902, 0, 0, 0}, {2, 1, 1, 8904, 1, 0, 0}, {5, 1, 1, 8900, 0, 0, 0},  {-1, 1, 1, 25600, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(petTable, 0, sizeof petTable);
        // For a bad slot the pet is put in slot 0, so the setup stays inside the table while the
        // calls below still get the bad number.
        int s = c.slot >= 0 && c.slot < PET_SLOT_COUNT ? c.slot : 0;
        petTable[s].used = static_cast<int16_t>(c.petUsed);
        // The technique goes in the last place, so a search that stops early would miss it.
        petTable[s].techs[PET_TECH_COUNT - 1].used = static_cast<int16_t>(c.techUsed);
        petTable[s].techs[PET_TECH_COUNT - 1].valueT2 = static_cast<int16_t>(c.tech);
        EXPECT_EQ(canPetCarryMail(c.slot), c.mail) << c.slot << " " << c.tech;
        EXPECT_EQ(canPetWalk(c.slot), c.walk) << c.slot << " " << c.tech;
        EXPECT_EQ(petKnowsTech(c.slot, c.tech), c.knows) << c.slot << " " << c.tech;
    }
}
