// The guild's lines through the dispatcher as the game registers them:
// "GI", "GT", "GM", "GMI", "RGM", "GD" and "GC" fill and empty the guild's
// records and the current character's guild mail boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/charslot.h"
#include "core/guild.h"
#include "core/mail.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/dispatcher.h"
#include "net/hooks.h"
#include "net/rpc.h"
#include "test_env.h"

namespace {

// Stands in for the send function that initRpc takes. These tests only feed lines in, so whatever
// goes out is thrown away and reported as success.
int ignoreSent(int, const char*, int) { return 0; }

// Counts calls of the closeGuildDetailWindow hook. It is a global, so SetUp must zero it or a test
// would start with the calls of the one before.
int detailCloses = 0;
void countDetailClose() { detailCloses++; }

std::string esc(const std::string& text)
{
    // Escaping can turn one byte into two, so twice the length plus the terminator holds a text
    // made up of reserved characters alone.
    std::vector<char> out(text.size() * 2 + 1);
    escapeString(text.c_str(), out.data(), static_cast<int>(out.size()));
    return out.data();
}

// One "GM" record: flag, key, the nested name pair, join, level, server, face, title.
std::string member(int flag, int key, const std::string& name, const std::string& title, int level, int titleNo)
{
    // Name and title are escaped one by one, joined with a bar, and the pair is escaped again so
    // that it travels as a single field of the record. The handler has to undo both layers in the
    // reverse order. Join and face are derived from the key, so a value stored in the wrong field
    // shows: key 11 gives 1011 and 240011.
    return std::to_string(flag) + "|" + std::to_string(key) + "|" + esc(esc(name) + "|" + esc(title)) + "|" +
           std::to_string(key + 1000) + "|" + std::to_string(level) + "|3|" + std::to_string(240000 + key) + "|" +
           std::to_string(titleNo);
}

class GuildHandlers : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(initRpc(ignoreSent, RPC_WORK_SIZE, 0), 0);
        // The handlers work on the current character's mail boxes; slot 0 matches the first index
        // that mailBoxFor fills.
        charSlotNo = 0;
        detailCloses = 0;
    }
    void TearDown() override
    {
        // The hook and loggingOut are globals that outlive the fixture. Left set, they would call
        // this file's counter or hold back messages in a later test.
        netHooks.closeGuildDetailWindow = nullptr;
        loggingOut = 0;
        freeRpcBuffers();
        GameTest::TearDown();
    }

    static void line(const std::string& coded)
    {
        // Encoding makes the line longer, hence a buffer of three work sizes. Only the n bytes
        // that encodeLine reports are copied into a terminated string for the dispatcher.
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(coded.c_str(), out.data(), static_cast<int>(out.size()));
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), static_cast<size_t>(n)).c_str()), 0) << coded;
    }
    static void text(const char* command, const std::string& record)
    {
        line(std::string(command) + " " + encodeStrArg(record.c_str()));
    }
    static void number(const char* command, int value) { line(std::string(command) + " " + encodeIntArg(value)); }
    // "GMI" carries an integer argument before its record, unlike the other record messages, so it
    // cannot go through text().
    static void gmi(const std::string& record)
    {
        line(std::string("GMI ") + encodeIntArg(0) + encodeStrArg(record.c_str()));
    }
    // Fills key, used mark, unread mark and body, so that a test can tell a cleared box from one
    // that was left alone.
    static void mailBoxFor(int box, int key)
    {
        GUILD_MAIL_DATA& b = guildMailBox[0][box];
        b.memberKey = key;
        b.used = 1;
        b.mails[0].unread = 1;
        std::strcpy(b.mails[0].body, "hello");
    }
};

}   // namespace

// The first field is a mask in base 62 that says which items follow, in bit order and without
// gaps. "k" is 20, bits 2 and 4; "146" is 1*3844 + 4*62 + 6 = 4098, bits 1 and 12.
TEST_F(GuildHandlers, GuildInfoReadsTheItemsItsMaskNames)
{
    const std::string long41(41, 'x');
    struct Case {
        const char* record;
        int id, ownTitle, server, rights, key;
        const char* name;
        const char* house;
        const char* text3;
    };
    // The rows build on one another: an item that a mask does not name keeps its value from the
    // row before, such as "Nest" in all three and "Hawks" in the last. The third text also shows
    // unescaping, "t\z3" being stored as "t|3".
    const Case cases[] = {
        // bit 0: all twelve items from field 2 on
        {"1|7|Owls|Nest|3|8|9|5|255|t1|t2|t\\z3|42", 7, 3, 5, 255, 42, "Owls", "Nest", "t|3"},
        // bits 2 and 4: the name from field 2, the own title from field 3
        {"k|Hawks|9", 7, 9, 5, 255, 42, "Hawks", "Nest", "t|3"},
        // bits 1 and 12
        {"146|8|77", 8, 9, 5, 255, 77, "Hawks", "Nest", "t|3"},
    };
    for (const Case& c : cases) {
        text("GI", c.record);
        EXPECT_EQ(guildInfo.guildId, c.id) << c.record;
        EXPECT_EQ(guildInfo.ownTitleIndex, c.ownTitle) << c.record;
        EXPECT_EQ(guildInfo.guildServer, c.server) << c.record;
        EXPECT_EQ(guildInfo.ownGuildRights, c.rights) << c.record;
        EXPECT_EQ(guildInfo.ownMemberKey, c.key) << c.record;
        EXPECT_STREQ(guildInfo.guildName, c.name) << c.record;
        EXPECT_STREQ(guildInfo.guildHouseName, c.house) << c.record;
        EXPECT_STREQ(guildInfo.guildTexts[2], c.text3) << c.record;
    }
    // bits 2 and 3: a name of 41 bytes is dropped, the house still takes field 3
    text("GI", "c|" + long41 + "|Roost");
    EXPECT_STREQ(guildInfo.guildName, "Hawks");
    EXPECT_STREQ(guildInfo.guildHouseName, "Roost");
    // nothing while the game's messages are off
    loggingOut = 1;
    // This record names every item, so the id would become 9 if it were read; it stays at the 8 of
    // the last table row.
    text("GI", "1|9|Late|Late|1|0|0|1|1|a|b|c|1");
    EXPECT_EQ(guildInfo.guildId, 8);
}

TEST_F(GuildHandlers, TitlesStoreInRangeAndClearWithMinusOne)
{
    const std::string long41(41, 'n');
    // The first field is the number of groups, each being title index, permission bits and name.
    // Index 32 lies outside the table and must not be stored.
    text("GT", "3|0|129|Master|5|3|Elder|32|1|Nowhere");
    EXPECT_EQ(guildTitles[0].permissionBits, 129);
    EXPECT_STREQ(guildTitles[0].name, "Master");
    EXPECT_STREQ(guildTitles[5].name, "Elder");
    // Bits of -1 clear title 5 whatever name comes with them. For title 0 the name of 41 bytes
    // rejects the whole group, so the new bits of 1 are not stored either and 129 stays.
    text("GT", "3|5|-1|x|0|1|" + long41 + "|-1|1|Neg");
    EXPECT_EQ(guildTitles[5].permissionBits, 0);
    EXPECT_STREQ(guildTitles[5].name, "");
    EXPECT_EQ(guildTitles[0].permissionBits, 129);
    EXPECT_STREQ(guildTitles[0].name, "Master");
    // With a group count of 0 the group behind it is not read.
    text("GT", "0|0|1|Zero");
    EXPECT_STREQ(guildTitles[0].name, "Master");
}

TEST_F(GuildHandlers, RosterOfFiveClearsTheRestAndOrphanMail)
{
    mailBoxFor(0, 11);   // a member's
    mailBoxFor(1, 99);   // nobody's
    mailBoxFor(2, 15);
    const std::string seventeen(17, 'a');
    // Each record tries one rule: flag 0 leaves its place empty, a name or title of 17 bytes is
    // stored as an empty text without harming its partner, title numbers 40 and -1 are kept as
    // sent, and flag 2 counts as in use like flag 1.
    std::string record = member(1, 11, "Ann", "Elder", 30, 2) + "|" + member(0, 12, "Gone", "", 1, 0) + "|" +
                         member(1, 13, seventeen, "Elder", 31, 40) + "|" + member(1, 14, "Bo", seventeen, 32, -1) +
                         "|" + member(1, 15, "Cy", "x", 33, 0) + "|" + member(2, 16, "Di", "y", 34, 31);
    text("GM", record);
    EXPECT_EQ(guildInfo.guildMemberCount, 5);
    struct Row {
        int record, used, key, level, title;
        const char* name;
        const char* text;
    };
    // Members keep their place in the list, so the empty second record is not closed up. Records 6
    // and 199 lie past the end of the list and must be empty as well. A record emptied here has
    // title number 0, while "RGM" and "GD" leave -1.
    const Row rows[] = {
        {0, 1, 11, 30, 2, "Ann", "Elder"}, {1, 0, -1, 0, 0, "", ""},     {2, 1, 13, 31, 40, "", "Elder"},
        {3, 1, 14, 32, -1, "Bo", ""},      {4, 1, 15, 33, 0, "Cy", "x"}, {5, 1, 16, 34, 31, "Di", "y"},
        {6, 0, -1, 0, 0, "", ""},          {199, 0, -1, 0, 0, "", ""},
    };
    for (const Row& r : rows) {
        const GUILD_MEMBER& m = guildMembers[r.record];
        EXPECT_EQ(m.used, r.used) << r.record;
        EXPECT_EQ(m.memberKey, r.key) << r.record;
        EXPECT_EQ(m.memberValueD, r.level) << r.record;
        EXPECT_EQ(m.memberNo, r.title) << r.record;
        EXPECT_STREQ(m.memberName, r.name) << r.record;
        EXPECT_STREQ(m.memberText, r.text) << r.record;
    }
    EXPECT_EQ(guildMembers[0].memberValueB, 1011);
    EXPECT_EQ(guildMembers[0].memberValueC, 3);
    EXPECT_EQ(guildMembers[0].memberValueE, 240011);
    // Boxes are matched to the new roster by member key: 11 and 15 are still members and keep
    // their mail, while 99 is not and its box is wiped.
    EXPECT_EQ(guildMailBox[0][0].memberKey, 11);
    EXPECT_STREQ(guildMailBox[0][0].mails[0].body, "hello");
    EXPECT_EQ(guildMailBox[0][1].used, 0);
    EXPECT_EQ(guildMailBox[0][1].memberKey, 0);
    EXPECT_STREQ(guildMailBox[0][1].mails[0].body, "");
    EXPECT_EQ(guildMailBox[0][2].memberKey, 15);
    // the list ends at a key of -1
    text("GM", member(1, 21, "A", "", 1, 0) + "|" + member(1, -1, "B", "", 1, 0) + "|" + member(1, 23, "C", "", 1, 0));
    EXPECT_EQ(guildInfo.guildMemberCount, 1);
    EXPECT_EQ(guildMembers[2].used, 0);
}

TEST_F(GuildHandlers, RemovedMemberFreesHisRecordForTheNextNewOne)
{
    std::string full;
    // Fills every record with keys 100 to 299, so key 107 sits in record 7 and no record is free.
    for (int i = 0; i < GUILD_MEMBER_COUNT; i++)
        full += (i ? "|" : "") + member(1, 100 + i, "M" + std::to_string(i), "", i, 0);
    text("GM", full);
    ASSERT_EQ(guildInfo.guildMemberCount, 200);
    mailBoxFor(0, 107);
    gmi(member(1, 5000, "New", "", 1, 0));   // no free record: dropped
    EXPECT_EQ(getGuildMemberIndex(5000), -1);
    EXPECT_EQ(guildInfo.guildMemberCount, 200);

    // Removal empties the record where it stands, without moving later members up, and frees the
    // member's mail box too.
    number("RGM", 107);
    EXPECT_EQ(guildMembers[7].memberKey, -1);
    EXPECT_EQ(guildMembers[7].used, 0);
    EXPECT_EQ(guildMembers[7].memberNo, -1);
    EXPECT_STREQ(guildMembers[7].memberName, "");
    EXPECT_EQ(guildInfo.guildMemberCount, 199);
    EXPECT_EQ(guildMailBox[0][0].used, 0);
    number("RGM", 4242);   // no such member
    EXPECT_EQ(guildInfo.guildMemberCount, 199);

    // Record 7 is the only free one, so the new member must land there and the count returns to
    // 200.
    gmi(member(1, 5000, "New", "Elder", 9, 1));
    EXPECT_EQ(getGuildMemberIndex(5000), 7);
    EXPECT_STREQ(guildMembers[7].memberName, "New");
    EXPECT_EQ(guildInfo.guildMemberCount, 200);
    gmi(member(1, 5000, "Newer", "", 10, 1));   // same key: replaced in place
    EXPECT_STREQ(guildMembers[7].memberName, "Newer");
    // The key still picks the record to clear, so a change with flag 0 works like a removal and
    // lowers the count by one.
    gmi(member(0, 5000, "", "", 0, 0));   // flag 0: the record cleared
    EXPECT_EQ(guildMembers[7].memberKey, -1);
    EXPECT_EQ(guildInfo.guildMemberCount, 199);
}

TEST_F(GuildHandlers, DissolvingTakesOnlyTheOwnGuild)
{
    netHooks.closeGuildDetailWindow = countDetailClose;
    text("GI", "1|7|Owls|Nest|0|0|0|5|255|a|b|c|42");
    text("GT", "1|0|129|Master");
    text("GM", member(1, 11, "Ann", "Master", 30, 0));
    mailBoxFor(0, 11);
    struct Case {
        int id;
        int guildId, count, titleBits, used, mailUsed, closes;
    };
    // The rows share one state, so the matching id has to come last. Ids 8 and -1 leave guild 7
    // whole; id 7 empties the info, titles, roster and mail and calls the window hook once.
    const Case cases[] = {{8, 7, 1, 129, 1, 1, 0}, {-1, 7, 1, 129, 1, 1, 0}, {7, -1, 0, 0, 0, 0, 1}};
    // Set only after the records are filled, because "GI" is ignored while loggingOut is on.
    loggingOut = 1;   // "GD" is not held back
    for (const Case& c : cases) {
        number("GD", c.id);
        EXPECT_EQ(guildInfo.guildId, c.guildId) << c.id;
        EXPECT_EQ(guildInfo.guildMemberCount, c.count) << c.id;
        EXPECT_EQ(guildTitles[0].permissionBits, c.titleBits) << c.id;
        EXPECT_EQ(guildMembers[0].used, c.used) << c.id;
        EXPECT_EQ(guildMailBox[0][0].used, c.mailUsed) << c.id;
        EXPECT_EQ(detailCloses, c.closes) << c.id;
    }
    EXPECT_STREQ(guildInfo.guildName, "");
    EXPECT_EQ(guildInfo.ownTitleIndex, -1);
    EXPECT_EQ(guildMembers[0].memberNo, -1);
}

TEST_F(GuildHandlers, ClearingGuildMailKeepsTheRoster)
{
    text("GM", member(1, 11, "Ann", "", 30, 0));
    mailBoxFor(0, 11);
    // Only the current character's boxes, first index 0, may be emptied; this one must survive.
    guildMailBox[1][0].used = 1;   // the other character's
    line("GC");
    EXPECT_EQ(guildMailBox[0][0].used, 0);
    EXPECT_EQ(guildMailBox[1][0].used, 1);
    EXPECT_EQ(guildMembers[0].used, 1);
}
