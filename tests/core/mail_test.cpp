/*
 * Checks the mail boxes for address book entries and guild members, the search for unread mail,
 * and the two mail files. Adding a mail needs an entry in use, or for guild mail a used member
 * with that key. The fixture therefore empties those tables, and each test marks the entries it
 * needs. The file tests save or write files under data/0, load them and look at the boxes in
 * memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/mail.h"
#include "core/records.h"
#include "core/savedata.h"
#include "core/charslot.h"
#include "test_env.h"
#include "core/socialdata.h"

namespace {

class MailTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // This also creates the numbered data folders that the mail files are kept in.
        initSaveData();
        charSlotNo = 0;
        std::memset(addressBook, 0, sizeof addressBook);
        std::memset(guildMembers, 0, sizeof guildMembers);
        std::memset(miniMailSenders, 0, sizeof miniMailSenders);
        // The display order starts as the identity, so position and entry number agree until a
        // test swaps them.
        for (int i = 0; i < 60; i++)
            addressBookOrder[i] = i;
        clearMailData();
    }
};

}   // namespace

TEST_F(MailTest, EleventhMailDropsTheOldest)
{
    addressBook[3].used = 1;
    // A box holds ten mails with the newest first, so after h0 to h10 place 0 is h10, place 9 is
    // h1 and h0 is gone. Even numbers are received and arrive unread, odd ones are sent.
    for (int i = 0; i < 11; i++)
        addMail(3, i % 2, std::string("h").append(std::to_string(i)).c_str(), "body");
    EXPECT_STREQ(mailBox[0][3][0].header, "h10");
    EXPECT_STREQ(mailBox[0][3][9].header, "h1");
    EXPECT_EQ(mailBox[0][3][0].unread, 1);   // received
    EXPECT_EQ(mailBox[0][3][1].unread, 0);   // sent
    addMail(4, 0, "x", "y");                 // entry not in use
    EXPECT_EQ(mailBox[0][4][0].header[0], 0);
}

TEST_F(MailTest, CutsKeepTwoByteCharacters)
{
    addressBook[0].used = 1;
    // A header keeps at most 17 bytes. Cutting these 18 at 17 would leave half of the last
    // character, so the whole character goes and 16 remain; the 300-byte body drops from 299 to
    // 298 likewise.
    std::string header = std::string(16, 'a') + "\xb0\xa1";   // 18 bytes
    std::string body(298, 'b');
    body += "\xb0\xa1";
    addMail(0, 0, header.c_str(), body.c_str());
    EXPECT_EQ(std::strlen(mailBox[0][0][0].header), 16u);
    EXPECT_EQ(std::strlen(mailBox[0][0][0].body), 298u);
}

TEST_F(MailTest, GuildMailBoxes)
{
    addGuildMail(77, 0, "h", "b");
    EXPECT_EQ(getGuildMailBoxIndex(77), -1);   // no member with that key
    guildMembers[5].used = 1;
    guildMembers[5].memberKey = 77;
    addGuildMail(77, 0, "h", "b");
    EXPECT_EQ(getGuildMailBoxIndex(77), 0);
    EXPECT_EQ(isGuildMailUnread(5), 1);
    // Clearing frees the box, so the next mail for the same key gets box 0 again.
    clearGuildMail(77);
    EXPECT_EQ(getGuildMailBoxIndex(77), -1);
    addGuildMail(77, 1, "h", "b");
    EXPECT_EQ(getGuildMailBoxIndex(77), 0);
}

TEST_F(MailTest, UnreadSearchOrder)
{
    addressBook[9].used = 1;
    // Entry 9 now stands at position 5. The page found is that of the position, while the index
    // returned below is the entry number, 9.
    addressBookOrder[5] = 9;
    addressBookOrder[9] = 5;
    addMail(9, 0, "h", "b");
    guildMembers[0].used = 1;
    guildMembers[0].memberKey = 1;
    // Guild mail is unread as well, but the address book is searched first, so kind is 0.
    addGuildMail(1, 0, "h", "b");
    EXPECT_EQ(checkUnreadMail(), 1);
    EXPECT_EQ(unreadMailPage, 1);
    int kind, index;
    getUnreadMailPos(&kind, &index);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(index, 9);
    EXPECT_EQ(isAddressMailUnread(60), 0);
    EXPECT_EQ(isMiniMailUnread(-1), 0);
}

TEST_F(MailTest, MissingMailFileIsWrittenGuildMailStillLoaded)
{
    guildMailBox[0][3].used = 1;
    guildMailBox[0][3].memberKey = 42;
    saveGuildMailData();
    // Memory is emptied after the save, so the key 42 can come back from the file alone.
    clearMailData();
    loadMailData();
    EXPECT_EQ(guildMailBox[0][3].memberKey, 42);
    std::string mail = readFile("data/0/mail.dat");
    EXPECT_EQ(mail.size(), 384000u);
    EXPECT_EQ(mail.find_first_not_of('\0'), std::string::npos);
}

TEST_F(MailTest, MailTextsReadFromTheFilesEndInsideTheirFields)
{
    // Files with no terminator anywhere: two-byte leads, then the last mail's
    // body running to the end of the file.
    std::string mail(384000, '\xB0');
    // Two sets of 200 boxes at 3208 bytes each: ten mails of 320 bytes and 8 bytes more. The mail
    // file is 2 x 60 x 10 mails of 320 bytes, 384000.
    std::string guild(1283200, 'x');
    writeFile("data/0/mail.dat", mail);
    writeFile("data/0/guildmail.dat", guild);
    loadMailData();
    const MAIL_DATA& first = mailBox[0][0][0];
    EXPECT_EQ(std::strlen(first.header), 16u);   // 17 bytes would end inside a letter
    EXPECT_EQ(std::strlen(first.body), 298u);
    EXPECT_EQ(std::strlen(mailBox[1][59][9].body), 298u);
    EXPECT_EQ(std::strlen(guildMailBox[1][199].mails[9].body), 299u);
    EXPECT_EQ(std::strlen(guildMailBox[0][0].mails[0].header), 17u);
}
