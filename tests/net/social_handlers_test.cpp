// The profile, mini-mail and address-book lines through the dispatcher as
// the game registers them: "PRV", "PRAD", "PRM", "PRE", "PRD", "AB", "ABG"
// and "ABI" fill the profile and address records, answer the server and
// announce new mail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/charslot.h"
#include "core/mail.h"
#include "core/profiles.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/hooks.h"
#include "net/rpc.h"
#include "server_lines.h"
#include "sound/sound_fixture.h"
#include "ui/chatlog.h"
#include "ui/clickcount.h"

namespace {

// Sends coded server lines through the dispatcher and checks what the handlers leave behind:
// profile, mail and address records, chat lines, the mail sound and the answers collected by
// keepSent. Text fields are escaped first, joined with '|' into a record, and then coded as one
// argument of the line. The records are globals picked by charSlotNo where they belong to a
// character, so the fixture sets slot 0 and starts sound, chat log and RPC before a line is sent.
constexpr int SE_MAIL = 63;
const char kArrived[] = " \x28\xC0\xB8\x29\xB7\xCE\xBA\xCE\xC5\xCD";   // " (으)로부터"
const std::string kHan = "\xB0\xA1";                                   // 가, two bytes

int profileOpens = 0;
void countProfileOpen() { profileOpens++; }

// Escapes one field so that a '|' inside it does not end the field: "hello there|you" must arrive
// as a single mail text. The buffer allows two bytes for each input byte and one for the
// terminator.
std::string esc(const std::string& text)
{
    std::vector<char> out(text.size() * 2 + 1);
    escapeString(text.c_str(), out.data(), static_cast<int>(out.size()));
    return out.data();
}

// The count is in copies, not bytes: eight copies of kHan make 16 bytes.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

// A "PRAD" record: sender, picture, level, name, long text, short text,
// author, date, mail text.
std::string newSender(int id, const std::string& name, int author, const std::string& text)
{
    // The date is plain text that cannot pass for a time, so a test can tell whether the handler
    // stored it or the local clock.
    return std::to_string(id) + "|245001|30|" + esc(name) + "|" + esc("long text") + "|" + esc("short") + "|" +
           std::to_string(author) + "|server date|" + esc(text);
}

class SocialHandlers : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // Written before t_music_init so that the mail effect is there when sound starts.
        writeEffects({SE_MAIL});
        ASSERT_EQ(t_music_init(), 1);
        initChatLog();
        // keepSent stands in for the socket, so an answer from a handler ends up in keptSent. That
        // list is static and outlives a test, hence the clear that follows.
        ASSERT_EQ(initRpc(keepSent, RPC_WORK_SIZE, 0), 0);
        keptSent().clear();
        charSlotNo = 0;
        profileOpens = 0;
    }
    void TearDown() override
    {
        // The hook and the log-out flag are globals; left set, they would change how handlers
        // behave in the next test.
        netHooks.openOwnProfileWindow = nullptr;
        loggingOut = 0;
        freeRpcBuffers();
        SoundTest::TearDown();
    }

    // 1 when the mail sound played since last asked.
    static int mailSoundPlayed()
    {
        // A guard above 0 is taken as the sign that the effect was started. Reading it also clears
        // it, so a test calls this once to discard earlier sounds and again to ask about the line
        // under test.
        int played = tone_tbl[SE_MAIL].guard > 0;
        tone_tbl[SE_MAIL].guard = 0;
        return played;
    }
    static std::string newestChatLine()
    {
        // chatLogPos is the slot to be written next, so the newest line is one before it. Adding
        // CHAT_LOG_LINES first keeps the index from going negative: position 0 gives the last
        // slot. An empty log gives an empty text.
        return chatLineCount ? chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES].text : "";
    }
};

}   // namespace

TEST_F(SocialHandlers, VersionsAskForTheStaleListsAndKeepCostAndProfileId)
{
    categoryTable.saleVersion = 5;
    categoryTable.aboutVersion = 7;
    struct Case {
        const char* record;
        std::vector<std::string> answer;
    };
    // The answer adds 1 for a differing sale version and 2 for a differing about version. Against
    // 5 and 7, "6|7" asks for 1, "5|-7" for 2 and "0|0" for 3, so a lower or negative version
    // counts as stale too.
    const Case cases[] = {
        {"5|7|30|900", {}},
        {"6|7|31|901", {"PRV 1 "}},
        {"5|-7|32|902", {"PRV 2 "}},
        {"0|0|33|903", {"PRV 3 "}},
    };
    for (const Case& c : cases) {
        keptSent().clear();
        serverText("PRV", c.record);
        EXPECT_EQ(keptSent(), c.answer) << c.record;
        // Tokens are counted from 1: in "6|7|31|901" the third is the cost 31 and the fourth the
        // profile id 901.
        EXPECT_EQ(categoryTable.miniMailCost, getIntegerToken(c.record, '|', 3)) << c.record;
        EXPECT_EQ(storedProfiles[0].profileId, getIntegerToken(c.record, '|', 4)) << c.record;
    }
    // Answering does not take the versions: only the lists do.
    EXPECT_EQ(categoryTable.saleVersion, 5);
    // The id goes to the current character's slot, which is 0 here; the other slot stays
    // untouched.
    EXPECT_EQ(storedProfiles[1].profileId, 0);
}

TEST_F(SocialHandlers, NewSenderGetsACardAndItsMailIsAnnouncedUnlessTheAuthorIsThePlayer)
{
    // Makes 900 the player's own profile id, which the author field of the second case then
    // matches.
    serverText("PRV", "0|0|30|900");
    struct Case {
        int id;
        int author;
        int sent, unread, announced;
    };
    // Author 55 is someone else, so the mail is unread and announced. Author 900 is the player, so
    // the mail is filed as sent, without chat line or sound.
    const Case cases[] = {{77, 55, 0, 1, 1}, {88, 900, 1, 0, 0}};
    for (size_t k = 0; k < std::size(cases); k++) {
        const Case& c = cases[k];
        int lines = chatLineCount;
        serverText("PRAD", newSender(c.id, "Ann", c.author, "hello there|you"));
        // The case index is also the card index, because new senders take the free cards from the
        // front.
        const MINI_MAIL_SENDER& card = miniMailSenders[k];
        EXPECT_EQ(card.used, 1) << c.id;
        EXPECT_EQ(card.senderId, c.id);
        // The two numbers swap places: the record has the picture before the level, the card keeps
        // the level in number1 and the picture in number2.
        EXPECT_EQ(card.number1, 30);
        EXPECT_EQ(card.number2, 245001);
        EXPECT_STREQ(card.name, "Ann");
        EXPECT_STREQ(card.longText, "long text");
        EXPECT_STREQ(card.shortText, "short");
        EXPECT_EQ(card.orderNo, static_cast<int>(k));
        const MINI_MAIL_ENTRY& m = miniMailHistory[k][0];
        EXPECT_EQ(m.sent, c.sent) << c.id;
        EXPECT_EQ(m.unread, c.unread) << c.id;
        EXPECT_STREQ(m.text, "hello there|you");
        EXPECT_EQ(std::strlen(m.date), 16u) << m.date;   // the local time, not the server's text
        EXPECT_EQ(m.date[4], '/');
        EXPECT_EQ(chatLineCount - lines, c.announced) << c.id;
        EXPECT_EQ(mailSoundPlayed(), c.announced) << c.id;
    }
    // rfind from position 0 tests for a beginning. The newest line is still the one from the first
    // case, as the second added none.
    EXPECT_EQ(newestChatLine().rfind(std::string("Ann") + kArrived, 0), 0u) << newestChatLine();
}

TEST_F(SocialHandlers, NewSenderCardTextsAreCutWholeAndAFullBookDropsTheMail)
{
    // "a" and eight two-byte letters: 17 bytes into a 16-byte name.
    serverText("PRAD", newSender(1, "a" + repeat(kHan, 8), 2, repeat(kHan, 200)));
    // One byte and seven letters are 15 bytes, which with the terminator fill the 16-byte name.
    EXPECT_EQ(std::string(miniMailSenders[0].name), "a" + repeat(kHan, 7));
    // The 400-byte text is cut to 149 whole letters, 298 bytes; no half letter may be left at the
    // end.
    EXPECT_EQ(std::string(miniMailHistory[0][0].text), repeat(kHan, 149));
    // Sender 1 already has a card, so senders 2 to 20 fill the remaining 19.
    for (int i = 2; i <= 20; i++)
        serverText("PRAD", newSender(i, "B", 0, "m"));
    ASSERT_EQ(findFreeMiniMailSender(), -1);
    // The copy has to span the whole history table, because the comparison below reads sizeof
    // miniMailHistory bytes from it.
    std::vector<MINI_MAIL_ENTRY> before(&miniMailHistory[0][0], &miniMailHistory[0][0] + 200);
    // Discards the sound of the mails that filled the book, so that the later check sees the
    // refused one alone.
    mailSoundPlayed();
    int lines = chatLineCount;
    serverText("PRAD", newSender(21, "Late", 0, "lost"));
    EXPECT_EQ(findMiniMailSender(21), -1);
    EXPECT_EQ(std::memcmp(before.data(), miniMailHistory, sizeof miniMailHistory), 0);
    EXPECT_EQ(chatLineCount, lines);
    EXPECT_EQ(mailSoundPlayed(), 0);
}

TEST_F(SocialHandlers, MiniMailReachesOnlyAKnownSender)
{
    serverText("PRAD", newSender(77, "Ann", 0, "first"));
    mailSoundPlayed();
    struct Case {
        int id;
        int announced;
    };
    // Sender 99 has no card: its mail is dropped and no card is made for it, unlike with "PRAD".
    for (const Case& c : {Case{99, 0}, Case{77, 1}}) {
        int lines = chatLineCount;
        serverNumberText("PRM", c.id, "2026/12/27 18:00|" + esc("again|more"));
        EXPECT_EQ(chatLineCount - lines, c.announced) << c.id;
        EXPECT_EQ(mailSoundPlayed(), c.announced) << c.id;
    }
    EXPECT_EQ(findMiniMailSender(99), -1);
    // New mail goes in at the front and pushes "first" to place 1. The '|' in its text survives
    // because the field was escaped.
    EXPECT_STREQ(miniMailHistory[0][0].text, "again|more");
    // Here the server's date is stored as sent, while a "PRAD" mail gets the local time.
    EXPECT_STREQ(miniMailHistory[0][0].date, "2026/12/27 18:00");
    EXPECT_EQ(miniMailHistory[0][0].unread, 1);
    EXPECT_STREQ(miniMailHistory[0][1].text, "first");
    EXPECT_STREQ(miniMailHistory[0][2].text, "");
    EXPECT_EQ(newestChatLine().rfind(std::string("Ann") + kArrived, 0), 0u) << newestChatLine();
}

TEST_F(SocialHandlers, RemovingASenderFreesOnlyItsCard)
{
    serverText("PRAD", newSender(77, "Ann", 0, "a"));
    serverText("PRAD", newSender(88, "Bob", 0, "b"));
    serverText("PRE", "99");   // no card: nothing changes
    EXPECT_EQ(miniMailSenders[0].used + miniMailSenders[1].used, 2);
    EXPECT_STREQ(miniMailHistory[1][0].text, "b");
    serverText("PRE", "88");
    EXPECT_EQ(miniMailSenders[1].used, 0);
    EXPECT_EQ(findMiniMailSender(88), -1);
    // The mails go with the card; otherwise the next sender given this card would inherit them.
    EXPECT_STREQ(miniMailHistory[1][0].text, "");
    EXPECT_EQ(miniMailHistory[1][0].unread, 0);
    EXPECT_EQ(miniMailSenders[0].used, 1);
    EXPECT_STREQ(miniMailHistory[0][0].text, "a");
}

TEST_F(SocialHandlers, ProfileViewTakesItsArgumentsInTheirPlacesWithCategoryPictures)
{
    netHooks.openOwnProfileWindow = countProfileOpen;
    auto category = [](CATEGORY* list, int at, int id, int picture) {
        list[at].used = 1;
        list[at].id = id;
        list[at].picture = picture;
    };
    // Id 12 stands in three lists with three different pictures, so the picture in an entry tells
    // which list was searched: 245100 can only come from the sale list.
    category(categoryTable.saleList, 3, 12, 245100);
    category(categoryTable.buyList, 3, 12, 245999);   // the buy entry looks in the sale list
    category(categoryTable.aboutList, 0, 12, 245200);
    category(categoryTable.aboutList, 1, 40, 245300);
    categoryTable.saleList[4] = categoryTable.saleList[3];
    categoryTable.saleList[4].used = 0;   // a free record does not count
    categoryTable.saleList[4].id = 40;
    // A name of "a" and 200 two-byte letters keeps 255 whole bytes.
    const std::string longName = "a" + repeat(kHan, 200);
    std::string m = "PRD ";
    // Each argument is appended before the next is coded, because the coded numbers share one
    // buffer and a second call would overwrite the first result.
    m += encodeStrArg(esc(longName).c_str());
    m += encodeIntArg(42);
    m += encodeStrArg(esc("third").c_str());
    m += encodeStrArg(esc("fourth|4").c_str());
    m += encodeStrArg(esc("fifth").c_str());
    m += encodeIntArg(240123);
    m += encodeIntArg(12);
    m += encodeStrArg(esc("sale").c_str());
    m += encodeIntArg(12);
    m += encodeStrArg(esc("buy").c_str());
    m += encodeIntArg(40);
    m += encodeStrArg(esc("about").c_str());
    m += encodeStrArg(esc("note\\line").c_str());
    serverLine(m);
    const PROFILE& p = displayedProfile;
    // The name is 401 bytes long; 1 + 127 * 2 = 255 bytes are kept.
    EXPECT_EQ(std::string(p.name), "a" + repeat(kHan, 127));
    EXPECT_EQ(p.level, 42);
    // The texts do not follow the order of the fields one might expect: the fourth argument is the
    // nickname and the third goes to titleText2.
    EXPECT_STREQ(p.nickname, "fourth|4");
    EXPECT_STREQ(p.titleText2, "third");
    EXPECT_STREQ(p.guildName, "fifth");
    EXPECT_EQ(p.picture, 240123);
    struct Entry {
        int id, picture;
        const char* text;
    };
    // Wanted entries in line order: sale, buy, about. Id 40 is found in the second about record,
    // so the search goes past the first one.
    const Entry want[] = {{12, 245100, "sale"}, {12, 245100, "buy"}, {40, 245300, "about"}};
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++) {
        EXPECT_EQ(p.entries[i].categoryId, want[i].id) << i;
        EXPECT_EQ(p.entries[i].picture, want[i].picture) << i;
        EXPECT_STREQ(p.entries[i].text, want[i].text) << i;
    }
    EXPECT_STREQ(p.comment, "note\\line");
    EXPECT_EQ(profileOpens, 1);

    // Categories no list holds: the unset picture.
    categoryTable.saleList[3].used = 0;
    categoryTable.aboutList[1].id = 41;
    serverLine(m);
    for (const PROFILE_ENTRY& e : displayedProfile.entries)
        EXPECT_EQ(e.picture, PROFILE_PICTURE_UNSET);
    EXPECT_EQ(profileOpens, 2);
}

TEST_F(SocialHandlers, AddressBookOrderFollowsEntryLinesButNotTheWholeBook)
{
    addressSortKey = 1;   // the stored order by name
    // The front of the order (the used entries: empty ones compare equal).
    auto order = [](size_t n) { return std::vector<int>(addressBookOrder, addressBookOrder + n); };
    // "AB" has seven fields for each entry, one entry after the other. It fills the book without
    // sorting, so the order stays 0, 1, 2, 3.
    serverText("AB", "1|Cid|t|30|10|1|0|1|Ann|t|31|10|1|0|1|Bob|t|32|10|1|0");
    EXPECT_STREQ(addressBook[1].name, "Ann");
    EXPECT_EQ(order(4), (std::vector<int>{0, 1, 2, 3}));
    // "ABG" has two status texts for each entry and does sort: Ann is entry 1, Bob 2 and Cid 0.
    serverText("ABG", "g0|s0|g1|s1|g2|s2");
    EXPECT_STREQ(addressBook[2].status1, "g2");
    EXPECT_EQ(order(3), (std::vector<int>{1, 2, 0}));

    // The first index is the character slot, the second the address entry; entry 2 is Bob.
    mailBox[0][2][0].unread = 1;
    mailBox[1][2][0].unread = 1;   // the other character's
    struct Case {
        int entry;
        const char* record;
        std::vector<int> order;
    };
    // The cases build on each other. Aaron in entry 3 moves to the front. Emptying entry 1 leaves
    // its place in the order, and indexes 60 and -1 leave the order alone. Filling entry 0 with
    // Abe sorts again: Aaron 3, Abe 0, Bob 2, with the emptied entry 1 now behind them.
    const Case cases[] = {
        {3, "1|Aaron|t|33|10|1|0|0|g|s", {3, 1, 2, 0}},
        {2, "1|Bob|t|32|11|2|0|1|g|s", {3, 1, 2, 0}},   // field 8: the entry's mail emptied
        {1, "0", {3, 1, 2, 0}},                         // emptied, the order kept
        {60, "1|Zed|t|34|10|1|0|0|g|s", {3, 1, 2, 0}},
        {-1, "1|Zed|t|34|10|1|0|0|g|s", {3, 1, 2, 0}},
        {0, "1|Abe|t|30|10|1|0|0|g|s", {3, 0, 2}},
    };
    for (const Case& c : cases) {
        serverNumberText("ABI", c.entry, c.record);
        EXPECT_EQ(order(c.order.size()), c.order) << c.entry << " " << c.record;
    }
    EXPECT_EQ(addressBook[1].used, 0);
    // Emptying clears the used mark but leaves the old registration number in the record.
    EXPECT_EQ(addressBook[1].regNo, 31);
    EXPECT_EQ(mailBox[0][2][0].unread, 0);
    EXPECT_EQ(mailBox[1][2][0].unread, 1);
    // The sixth field of Bob's second record.
    EXPECT_EQ(addressBook[2].online, 2);

    // After a log-out the lines change nothing.
    loggingOut = 1;
    serverText("AB", "1|Yul|t|40|10|1|0");
    serverText("ABG", "x|y");
    // "Aaa" would sort before Aaron, so an accepted line would show in the order as well as in
    // entry 5.
    serverNumberText("ABI", 5, "1|Aaa|t|41|10|1|0|0|g|s");
    EXPECT_STREQ(addressBook[0].name, "Abe");
    EXPECT_STREQ(addressBook[0].status1, "g");
    EXPECT_EQ(addressBook[5].used, 0);
    EXPECT_EQ(order(3), (std::vector<int>{3, 0, 2}));
}

TEST_F(SocialHandlers, ClickDetectorTakesTheServerSizeWithinItsRange)
{
    struct Case {
        int size, threshold;
        int listSize, listThreshold;
    };
    // Size and threshold are judged apart, and a refused one falls back to its own default, 100 or
    // 50. {9, 60} keeps the threshold and {10, 4} keeps the size; 10 and 5 are still accepted, 9
    // and 4 are not.
    const Case cases[] = {
        {500, 20, 500, 20}, {100, 5, 100, 5}, {10, 4, 10, 50}, {9, 60, 100, 60}, {5000, 7, 100, 7}, {-1, -1, 100, 50},
    };
    for (const Case& c : cases) {
        std::string m = "MAC ";
        m += encodeIntArg(c.size);   // one buffer for both numbers
        m += encodeIntArg(c.threshold);
        serverLine(m);
        EXPECT_EQ(clickCounter.clickListSize, c.listSize) << c.size;
        EXPECT_EQ(clickCounter.clickThreshold, c.listThreshold) << c.size;
        // A list of the built-in size uses the built-in nodes, so the heap pointer must be null
        // again after a change back from another size.
        EXPECT_EQ(clickCounter.clickHeapNodes != nullptr, c.listSize != CLICK_BUILTIN_NODES) << c.size;
        // Every node of the list is free to take.
        int free = 0;
        // This empties the free list, so the next "MAC" line must build a full one again, even for
        // a size used before.
        while (takeFreeClickNode())
            free++;
        EXPECT_EQ(free, c.listSize) << c.size;
    }
}
