// The mail lines through the dispatcher as the game registers them: "MSG"
// into a name card's box and "GML" into a guild member's, their notices,
// sound and files, and the reading window that keeps showing its mail when
// "MSG" or "PRM" pushes one onto the shown box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/charslot.h"
#include "core/guild.h"
#include "core/mail.h"
#include "core/records.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "net/dispatcher.h"
#include "net/rpc.h"
#include "sound/sound_fixture.h"
#include "ui/chatlog.h"
#include "ui/window.h"
#include "windows/social/mailread.h"

namespace {

constexpr int SE_MAIL = 63;
// Two of these are positions and two are keys. CARD indexes addressBook and SENDER indexes
// miniMailSenders, while MEMBER_KEY and SENDER_ID are what the server sends and must be looked up
// first.
constexpr int CARD = 5, MEMBER_KEY = 70, SENDER_ID = 777, SENDER = 3;

// The send function initRpc asks for. These tests only receive, so it drops the bytes and reports
// no error.
int ignoreSent(int, const char*, int) { return 0; }

// 로부터 메일이 도착했습니다! and its monster form, after "Card ".
const std::string kPlain = "Card \xB7\xCE\xBA\xCE\xC5\xCD \xB8\xDE\xC0\xCF\xC0\xCC "
                           "\xB5\xB5\xC2\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9! ";
// Differs from the plain form just by the word "monster" before the mail text. Chat lines are
// compared whole, so the trailing space counts in both.
const std::string kMonster = "Card \xB7\xCE\xBA\xCE\xC5\xCD monster \xB8\xDE\xC0\xCF\xC0\xCC "
                             "\xB5\xB5\xC2\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9! ";
// (으)로부터 길드 메일이 도착했습니다!
const std::string kGuild = " \x28\xC0\xB8\x29\xB7\xCE\xBA\xCE\xC5\xCD \xB1\xE6\xB5\xE5 \xB8\xDE\xC0\xCF\xC0\xCC "
                           "\xB5\xB5\xC2\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9! ";

// Escapes a text that goes into one field of a record. A body such as "hi there|you" holds the
// field separator and would otherwise be split in two. An escaped character takes at most two
// bytes, hence twice the length plus the terminator.
std::string esc(const std::string& text)
{
    std::vector<char> out(text.size() * 2 + 1);
    escapeString(text.c_str(), out.data(), static_cast<int>(out.size()));
    return out.data();
}

class MailHandlers : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // The effect table has to be on disk before t_music_init starts the sound, or the mail
        // sound would be unknown and its guard would never rise.
        writeEffects({SE_MAIL});
        ASSERT_EQ(t_music_init(), 1);
        ASSERT_EQ(initRpc(ignoreSent, RPC_WORK_SIZE, 0), 0);
        initSaveData();
        initChatLog();
        // The slot picks both the first index of mailBox and the folder of the files, so the tests
        // look in mailBox[0] and data/0.
        charSlotNo = 0;
        for (int i = 0; i < ADDRESS_COUNT; i++)
            addressBookOrder[i] = i;
        // Just the entries the tests address are filled: one card, one guild member and one
        // sender. The positions differ from the keys, so a handler that mixed them up would store
        // in the wrong place.
        addressBook[CARD].used = 1;
        std::strcpy(addressBook[CARD].name, "Card");
        guildMembers[0].used = 1;
        guildMembers[0].memberKey = MEMBER_KEY;
        std::strcpy(guildMembers[0].memberName, "Bora");
        miniMailSenders[SENDER].used = 1;
        miniMailSenders[SENDER].senderId = SENDER_ID;
        std::strcpy(miniMailSenders[SENDER].name, "Mini");
    }

    void TearDown() override
    {
        // Windows go first, while the state they were opened on still exists; then the buffers,
        // then what the base class set up.
        releaseOpenWindows();
        freeRpcBuffers();
        SoundTest::TearDown();
    }

    // A mail line: command, number, record, and the trailing unused number.
    static void mail(const char* command, int number, const std::string& record)
    {
        // The encoders put the separator after each argument, so only the command needs a space of
        // its own.
        std::string coded =
            std::string(command) + " " + encodeIntArg(number) + encodeStrArg(record.c_str()) + encodeIntArg(0);
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(coded.c_str(), out.data(), static_cast<int>(out.size()));
        ASSERT_GT(n, 0);
        // The line goes to the dispatcher without a line end, as the receive side would hand it
        // over. A failed ASSERT here leaves only this helper, and the calling test runs on with
        // the failure recorded.
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), static_cast<size_t>(n)).c_str()), 0) << coded;
    }

    static std::string lastChatLine()
    {
        // chatLogPos is where the next line will go, so the newest line is one before it. Adding
        // CHAT_LOG_LINES first keeps the index from going negative: at position 0 the last entry
        // of the ring is read.
        return chatLineCount ? chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES].text : "";
    }

    // Playing a sound raises its guard above 0. The guard is cleared on reading, so each call
    // tells only of the time since the last one.
    static bool mailSoundPlayed()
    {
        bool played = tone_tbl[SE_MAIL].guard > 0;
        tone_tbl[SE_MAIL].guard = 0;
        return played;
    }

    // The reading window open on a partner, showing mail `index`.
    static void showing(int kind, int entry, int index)
    {
        // Kind and entry must stand before the window opens on them. The index is written
        // afterwards, so that whatever opening does to it cannot change the case.
        mailReadWindow.mailReadKind = kind;
        mailReadWindow.mailReadEntry = entry;
        ASSERT_NE(openWindow(WINDOW_MAIL_READ), nullptr);
        mailReadWindow.mailReadIndex = index;
    }
};

// The third field of the record picks the notice: -1 or no field at all gives the plain one, 5 the
// monster one.
TEST_F(MailHandlers, MailFromACardIsStoredUnreadWithItsNotice)
{
    struct Case {
        std::string record;
        const char* header;
        const char* body;
        const std::string& notice;
    } cases[] = {
        {"2026/12/27|" + esc("hi there|you") + "|-1", "2026/12/27", "hi there|you", kPlain},
        {"12/27|monster mail|5", "12/27", "monster mail", kMonster},
        {"12/27|no kind", "12/27", "no kind", kPlain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        mail("MSG", CARD, c.record);
        // New mail goes in at position 0 and pushes the others back, so each round looks in the
        // same place.
        const MAIL_DATA& m = mailBox[0][CARD][0];
        EXPECT_EQ(m.unread, 1);
        EXPECT_EQ(m.sent, 0);
        EXPECT_STREQ(m.header, c.header);
        EXPECT_STREQ(m.body, c.body);
        EXPECT_EQ(lastChatLine(), c.notice);
        EXPECT_EQ(chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES].color, 4);
        EXPECT_EQ(chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES].size, 3);
        EXPECT_TRUE(mailSoundPlayed());
        // The page follows from the card's place in the book at four cards a page: card 5 is on
        // page 1, counted from 0. It relies on the order set up as the identity.
        EXPECT_EQ(unreadMailPage, CARD / 4);
        std::string file = readFile("data/0/mail.dat");
        ASSERT_EQ(file.size(), sizeof mailBox);
        // The file is a plain image of mailBox. Character 0 adds nothing to the offset, so CARD
        // full boxes are skipped, and then the 20 bytes that stand before the body in a mail.
        EXPECT_EQ(file.substr((size_t)CARD * MAIL_BOX_SIZE * sizeof(MAIL_DATA) + 20, std::strlen(c.body)), c.body);
    }
    // Three mails have come in, so the first of them has been pushed to position 2.
    EXPECT_STREQ(mailBox[0][CARD][2].body, "hi there|you");
}

TEST_F(MailHandlers, LongTextsAreCutWholeAndBadEntriesIgnored)
{
    // 150 two-byte characters: the body keeps 149 (298 bytes), the header 8.
    std::string wide;
    for (int i = 0; i < 150; i++)
        wide += "\xB0\xA1";
    // The header is sent as it is, because it holds no separator. Both fields are 300 bytes long
    // and must be cut between characters, never inside a two-byte one.
    mail("MSG", CARD, wide + "|" + esc(wide) + "|-1");
    EXPECT_EQ(std::strlen(mailBox[0][CARD][0].body), 298u);
    EXPECT_EQ(std::strlen(mailBox[0][CARD][0].header), 16u);
    // Also clears the guard, without which the first refused entry below would seem to have played
    // a sound.
    EXPECT_TRUE(mailSoundPlayed());

    int lines = chatLineCount;
    // Numbers on both sides of the valid range. The dispatcher still returns 0 for them, as the
    // line itself is well formed; it is the handler that drops the mail without a notice or sound.
    for (int entry : {-1, 60, 1000}) {
        mail("MSG", entry, "h|b|-1");
        EXPECT_EQ(chatLineCount, lines) << entry;
        EXPECT_FALSE(mailSoundPlayed()) << entry;
    }
    // Position 1 is still empty, so just the one valid mail has been pushed into the box.
    EXPECT_STREQ(mailBox[0][CARD][1].body, "");
}

// The index moves by one only if the window shows the very box that grew, in kind and in entry.
// Thus 2 becomes 3 for the same card, stays 2 for card 6 or for a mini mail, and 9 stays 9 because
// it is not moved any further.
TEST_F(MailHandlers, ShownMailStaysShownWhenItsBoxGrows)
{
    struct Case {
        const char* command;
        int kind, entry, index, after;
    } cases[] = {
        {"MSG", MAIL_KIND_CARD, CARD, 9, 9},   {"MSG", MAIL_KIND_CARD, CARD, 2, 3},
        {"MSG", MAIL_KIND_CARD, 6, 2, 2},      {"MSG", MAIL_KIND_MINI, CARD, 2, 2},
        {"PRM", MAIL_KIND_MINI, SENDER, 0, 1}, {"PRM", MAIL_KIND_MINI, SENDER, 9, 9},
        {"PRM", MAIL_KIND_CARD, SENDER, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + std::to_string(c.kind * 100 + c.entry * 10 + c.index));
        showing(c.kind, c.entry, c.index);
        // "MSG" carries the card's position but "PRM" the sender's id, while the window holds
        // positions for both. The id 777 must therefore be turned into entry 3 before it is
        // compared.
        mail(c.command, c.command[0] == 'M' ? CARD : SENDER_ID, "12/27|hello|-1");
        EXPECT_EQ(mailReadWindow.mailReadIndex, c.after);
        // The next round needs the window closed so that it can be opened on another partner.
        closeWindowGroup(WG_OWN);
    }
    // Closed, the window's index stays.
    mailReadWindow.mailReadIndex = 2;
    mail("MSG", CARD, "12/27|hello|-1");
    EXPECT_EQ(mailReadWindow.mailReadIndex, 2);
}

TEST_F(MailHandlers, GuildMailIsStoredForTheMemberKeyWithItsNotice)
{
    mail("GML", MEMBER_KEY, "2026/12/27|" + esc("a guild|mail") + "|-1");
    // The box is not at the member's own position, so it is looked up by key. A negative result
    // means that the key has no box.
    int box = getGuildMailBoxIndex(MEMBER_KEY);
    ASSERT_GE(box, 0);
    const MAIL_DATA& m = guildMailBox[0][box].mails[0];
    EXPECT_EQ(m.unread, 1);
    EXPECT_STREQ(m.header, "2026/12/27");
    EXPECT_STREQ(m.body, "a guild|mail");
    EXPECT_EQ(lastChatLine(), "Bora" + kGuild);
    EXPECT_TRUE(mailSoundPlayed());
    std::string file = readFile("data/0/guildmail.dat");
    ASSERT_EQ(file.size(), sizeof guildMailBox);
    // A guild box has 8 bytes in front of its mails and a mail has 20 in front of its body. The
    // text compared is 12 bytes long.
    EXPECT_EQ(file.substr((size_t)box * sizeof(GUILD_MAIL_DATA) + 8 + 20, 12), "a guild|mail");

    // A key no member holds: nothing stored, the notice without a name.
    mail("GML", 99, "12/27|lost|5");
    EXPECT_LT(getGuildMailBoxIndex(99), 0);
    // rfind from position 0 is a test for how the line begins: it starts with the space before the
    // particle, so no name stands in front. The 5 in the record still picks the monster form.
    EXPECT_EQ(lastChatLine().rfind(" \x28\xC0\xB8\x29", 0), 0u);
    EXPECT_NE(lastChatLine().find("monster"), std::string::npos);
}

}   // namespace
