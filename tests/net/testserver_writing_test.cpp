// The test server's answers to the writing windows (writing.script in
// demo.script) against the client's senders: mail of every kind logged as
// it came and answered by an online friend, the guild master's title and
// name changes answered with the changed records, and the guild monster,
// the message board and the registry clerk opening their windows when
// walked into and answering each reply with the next window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/guild.h"
#include "core/mail.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/dispatcher.h"
#include "net/senders.h"
#include "server_fixture.h"

namespace {

std::vector<std::string> windowLines;
std::vector<std::string> mailLines;
std::vector<std::string> miniMailLines;

std::string text(const char* s) { return s ? s : ""; }

std::string windowLine(const SERVER_ARGS& a)
{
    return std::to_string(a.i[1]) + " " + std::to_string(a.i[2]) + " " + std::to_string(a.i[3]) + " " +
           std::to_string(a.i[4]) + " " + text(a.s[5]);
}

constexpr SERVER_HANDLER_ROW readers[] = {
    {"CP", [](int, const SERVER_ARGS& a) { fillStatusCP(a.s[1]); }},
    {"WN", [](int, const SERVER_ARGS& a) { windowLines.push_back(windowLine(a)); }},
    {"PRW", [](int, const SERVER_ARGS& a) { windowLines.push_back(windowLine(a)); }},
    {"MSG", [](int, const SERVER_ARGS& a) { mailLines.push_back(std::to_string(a.i[1]) + " " + text(a.s[2])); }},
    {"PRM", [](int, const SERVER_ARGS& a) { miniMailLines.push_back(std::to_string(a.i[1]) + " " + text(a.s[2])); }},
};

std::vector<std::string> fields(const std::string& t)
{
    std::vector<std::string> out(1);
    for (char c : t) {
        if (c == '|')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string escaped(const std::string& s)
{
    char out[1024];
    makeEscapeString(s.c_str(), out, sizeof out);
    return out;
}

// The objects of the row y = 14 and the cells the player halts on, west
// of each, facing east.
enum WritingObject : int { MOSS = 332, BOARD = 333, TOVE = 334 };
constexpr int ROW_Y = 14;
constexpr int MOSS_FRONT = 23, BOARD_FRONT = 27, TOVE_FRONT = 31;
constexpr int FACING_EAST = 2;
constexpr int MONSTER_NO = 62, BOARD_NO = 63, SEARCH_NO = 64;
constexpr int GOLD_AT_START = 2500, MINI_MAIL_COST = 50;
constexpr const char* kNoraWrites = "3001 2026/12/27 12:30|Thank you, I will keep the pearls.|-1";

class ServerWritingTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        windowLines.clear();
        mailLines.clear();
        miniMailLines.clear();
        registerServerHandlers(readers);
        listDemoCharacters("demo.script");
        requestCharLogin();
        ASSERT_EQ(poll(waitCharLogin), 1);
        ASSERT_EQ(poll([] { return guildInfo.guildMemberCount == 150 && playerStatus.gold == GOLD_AT_START; }), 1)
            << readFile("server.log");
    }

    std::string nextWindow()
    {
        poll([&] { return windowLines.size() > taken ? 1 : 0; });
        return windowLines.size() > taken ? windowLines[taken++] : "";
    }

    std::string walkInto(int frontX)
    {
        sendEV(netSocket, 2, seq++, frontX, ROW_Y, FACING_EAST);
        frontCell = frontX;
        return nextWindow();
    }

    // A window's reply as the windows send it: the text escaped once more.
    std::string reply(int windowNo, int object, int button, const std::string& answer)
    {
        sendWN(netSocket, frontCell, ROW_Y, windowNo, object, button, escaped(answer).c_str());
        return nextWindow();
    }

    bool logged(const std::string& line)
    {
        poll([&] { return ("\n" + readFile("server.log")).find("\n" + line + "\n") != std::string::npos ? 1 : 0; });
        return ("\n" + readFile("server.log")).find("\n" + line + "\n") != std::string::npos;
    }

    int seq = 0;
    int frontCell = 0;
    size_t taken = 0;
};

// Every kind of mail is logged in its wire form, the text with its field
// escapes; the card of an online friend (Dara, 0) writes back, an offline
// one's (Ivo, 2) does not; Nora answers a mini mail.
TEST_F(ServerWritingTest, MailOfEveryKindIsLoggedAndAnOnlineFriendWritesBack)
{
    // The five mails of the log-in first.
    ASSERT_EQ(poll([] { return mailLines.size() >= 5 ? 1 : 0; }), 1);
    mailLines.clear();
    const std::string body = escaped("Meet me at noon, by the pier|ok");
    sendMSG(netSocket, 2, body.c_str(), 0);
    sendMSG(netSocket, 0, body.c_str(), 0);
    sendGML(netSocket, 2004, body.c_str(), 0);
    sendGML(netSocket, 1024 + 2, body.c_str(), 0);
    sendPMSG(netSocket, 1, 0, 10, body.c_str(), 0);
    sendPGML(netSocket, 2008, 1, -1, body.c_str(), 0);
    char name[64], mail[256];
    escapeString("Nora", name, sizeof name);
    escapeString("Pearls, please", mail, sizeof mail);
    sendPRM(netSocket, escaped("3001|" + std::string(name) + "|" + mail).c_str(), 0);
    const std::string wire = R"(Meet\Sme\Sat\Snoon\\c\Sby\Sthe\Spier\\zok)";
    for (const std::string& line :
         {"RECV MSG 2 " + wire + " 0 ", "RECV MSG 0 " + wire + " 0 ", "RECV GML wk " + wire + " 0 ",
          "RECV GML gy " + wire + " 0 ", "RECV PMSG 1 0 a " + wire + " 0 ", "RECV PGML wo 1 -1 " + wire + " 0 ",
          std::string(R"(RECV PRM 3001\\zNora\\zPearls\\yc\Splease 0 )")})
        EXPECT_TRUE(logged(line)) << line << "\n" << readFile("server.log");
    ASSERT_EQ(poll([] { return mailLines.empty() ? 0 : 1; }), 1);
    EXPECT_EQ(mailLines, std::vector<std::string>{"0 2026/12/27 12:00|Thanks for your mail! - Dara|-1"});
    ASSERT_EQ(poll([] { return miniMailLines.empty() ? 0 : 1; }), 1);
    EXPECT_EQ(miniMailLines, std::vector<std::string>{kNoraWrites});
}

// "BGT" brings the member's record under the new title, "GT" the title as
// changed, "GI" 2 and 3 the new names; a key the roster lacks brings no
// member.
TEST_F(ServerWritingTest, TheGuildMastersChangesComeBackAsTheChangedRecords)
{
    int member = getGuildMemberIndex(2005);
    ASSERT_GE(member, 0);
    std::string name = guildMembers[member].memberName;
    ASSERT_EQ(guildMembers[member].memberNo, 2);
    sendBGT(netSocket, 2199, 3);
    sendBGT(netSocket, 2005, 3);
    ASSERT_EQ(poll([&] { return guildMembers[member].memberNo == 3 ? 1 : 0; }), 1) << readFile("server.log");
    EXPECT_EQ(guildMembers[member].memberName, name);
    EXPECT_EQ(guildInfo.guildMemberCount, 150);
    EXPECT_EQ(getGuildMemberIndex(2199), -1);

    sendGT(netSocket, 5, 0x11, escaped("Boat|swain").c_str());
    sendGT(netSocket, 1, 0x03, "Mate");
    sendGI(netSocket, 2, escaped("Tide, Watch").c_str());
    sendGI(netSocket, 3, "Harbourhouse");
    ASSERT_EQ(poll([] { return std::string(guildInfo.guildHouseName) == "Harbourhouse" ? 1 : 0; }), 1)
        << readFile("server.log");
    EXPECT_STREQ(guildTitles[5].name, "Boat|swain");
    EXPECT_EQ(guildTitles[5].permissionBits, 0x11);
    EXPECT_STREQ(guildTitles[1].name, "Mate");
    EXPECT_STREQ(guildTitles[0].name, "Master");
    EXPECT_STREQ(guildInfo.guildName, "Tide, Watch");
    EXPECT_EQ(guildInfo.guildId, 7001);
    EXPECT_EQ(guildInfo.ownTitleIndex, 0);
    EXPECT_EQ(guildInfo.ownMemberKey, 2000);
    for (const char* line : {"RECV BGT wl 3 ", "RECV BGT zt 3 ", R"(RECV GT 5 h Boat\\zswain )", "RECV GT 1 3 Mate ",
                             R"(RECV GI 2 Tide\\c\SWatch )", "RECV GI 3 Harbourhouse "})
        EXPECT_TRUE(logged(line)) << line << "\n" << readFile("server.log");
}

// The guild monster: its window with the name and the description, a meal
// and a new name (cut at 16 bytes before a two-byte character) each answered
// with the window again, the closing only logged.
TEST_F(ServerWritingTest, TheGuildMonsterIsFedAndRenamed)
{
    std::string opened = walkInto(MOSS_FRONT);
    ASSERT_EQ(opened.rfind(R"(32 0 62 332 Moss|Moss sleeps under the old pier.\nShe wakes when)", 0), 0u) << opened;
    EXPECT_EQ(fields(opened).size(), 2u);
    EXPECT_NE(opened.find("\\n\xb9\xd9\xb4\xd9\xc0\xc7 \xbc\xf6\xc8\xa3\xc0\xda\\n"), std::string::npos);
    const std::string hungry = "\\nMeals: 0", eaten = "\\nMeals: 1\\nShe ate the item of bag slot 12.";
    EXPECT_EQ(opened.substr(opened.size() - hungry.size()), hungry);

    std::string fed = reply(MONSTER_NO, MOSS, 0, "I|12");
    ASSERT_GT(fed.size(), eaten.size());
    EXPECT_EQ(fed.substr(fed.size() - eaten.size()), eaten) << fed;
    // The rename as the window sends it: the name escaped, then the reply.
    const std::string longName = "Moss \xb9\xd9\xb4\xd9\xb9\xec\xb9\xd9\xb4\xd9\xb9\xec";   // Moss 바다뱀바다뱀
    std::string renamed = reply(MONSTER_NO, MOSS, 0, escaped("N|" + escaped(longName)));
    EXPECT_EQ(fields(renamed)[0], "32 0 62 332 " + longName.substr(0, 15)) << renamed;
    EXPECT_NE(renamed.find("Meals: 1"), std::string::npos);
    sendWN(netSocket, frontCell, ROW_Y, MONSTER_NO, MOSS, 0, "C");
    for (const char* line : {R"(RECV WN n e 10 5m 0 I\\z12 )", "RECV WN n e 10 5m 0 C "})
        EXPECT_TRUE(logged(line)) << line << "\n" << readFile("server.log");
    EXPECT_EQ(nextWindow(), "");
}

// The board's pages of four messages: graphic, date, deletable, author and
// text each; the page buttons' mask bits; paging, writing and deleting each
// answered with a page; a message that may not go stays.
TEST_F(ServerWritingTest, TheBoardIsPagedWrittenAndDeletedFrom)
{
    auto authors = [](const std::string& line) {
        std::vector<std::string> f = fields(line), out;
        for (size_t k = 4; k < f.size(); k += 5)
            out.push_back(f[k]);
        return out;
    };
    std::string page = walkInto(BOARD_FRONT);
    std::vector<std::string> f = fields(page);
    ASSERT_EQ(f.size(), 21u) << page;
    EXPECT_EQ(f[0], "21 32 63 333 Harbour Board");
    EXPECT_EQ(authors(page), (std::vector<std::string>{"Arin", "Harbourmaster", "Dara", "\xc7\xcf\xb4\xc3"}));
    EXPECT_EQ(f[7], "0");   // the notice: no date,
    EXPECT_EQ(f[8], "0");   // not deletable
    EXPECT_EQ(f[3], "1");
    EXPECT_EQ(f[1], "240100");

    const struct {
        int button;
        const char* mask;
        std::vector<std::string> authors;
    } turns[] = {
        {32, "21 48", {"Eska", "Bert", "Mira", "Lina"}},
        {32, "21 16", {"Ivo", "Nora", "Olek", "Harbourmaster"}},
        {32, "21 16", {"Ivo", "Nora", "Olek", "Harbourmaster"}},
        {16, "21 48", {"Eska", "Bert", "Mira", "Lina"}},
    };
    for (const auto& t : turns) {
        page = reply(BOARD_NO, BOARD, t.button, "");
        EXPECT_EQ(page.rfind(t.mask, 0), 0u) << page;
        EXPECT_EQ(authors(page), t.authors);
    }
    EXPECT_EQ(fields(page)[20].size(), 140u);

    page = reply(BOARD_NO, BOARD, 1, "Selling a boat, ask Arin.");
    EXPECT_EQ(page.rfind("21 32", 0), 0u) << page;
    EXPECT_EQ(authors(page), (std::vector<std::string>{"Arin", "Arin", "Harbourmaster", "Dara"}));
    EXPECT_EQ(fields(page)[5], "Selling a boat, ask Arin.");
    // The notice (now message 2) may not go: the page comes unchanged.
    EXPECT_EQ(reply(BOARD_NO, BOARD, 64, "2"), page);
    page = reply(BOARD_NO, BOARD, 64, "0");
    EXPECT_EQ(authors(page), (std::vector<std::string>{"Arin", "Harbourmaster", "Dara", "\xc7\xcf\xb4\xc3"}));
    EXPECT_EQ(fields(page)[5], "Nets mended for free at the pier this week.");
    // Eleven messages stay: the oldest notice went with the writing, the
    // new message with its deletion.
    reply(BOARD_NO, BOARD, 32, "");
    page = reply(BOARD_NO, BOARD, 32, "");
    EXPECT_EQ(page.rfind("21 16", 0), 0u) << page;
    EXPECT_EQ(authors(page), (std::vector<std::string>{"Ivo", "Nora", "Olek"}));
    for (const char* line : {"RECV WN r e 11 5n w  ", R"(RECV WN r e 11 5n 1 Selling\Sa\Sboat\\c\Sask\SArin. )",
                             "RECV WN r e 11 5n 12 2 ", "RECV WN r e 11 5n 12 0 "})
        EXPECT_TRUE(logged(line)) << line << "\n" << readFile("server.log");
}

// The registry clerk: the category search's flags, a category's users
// twenty a page, the next page, a keyword, a user's profile, and the mini
// mail paid for and answered.
TEST_F(ServerWritingTest, TheClerkSearchesUsersAndShowsAProfile)
{
    EXPECT_EQ(walkInto(TOVE_FRONT), "38 0 64 334 3|3|1|2|1|1|0|1");
    std::string results = reply(SEARCH_NO, TOVE, 0, "0|12|");
    std::vector<std::string> f = fields(results);
    ASSERT_EQ(f.size(), 2u + 4 * 20) << results;
    EXPECT_EQ(f[0], "39 0 65 334 0");
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ((std::vector<std::string>(f.begin() + 2, f.begin() + 10)),
              (std::vector<std::string>{"3001", "28", "Nora", "Pearls", "3002", "45", "Olek", "Old maps"}));

    f = fields(reply(SEARCH_NO, TOVE, 32, "0|1|"));
    ASSERT_EQ(f.size(), 2u + 4 * 5);
    EXPECT_EQ(f[2], "3021");
    f = fields(reply(SEARCH_NO, TOVE, 32, "0|1|"));
    ASSERT_EQ(f.size(), 2u + 4 * 5);   // no page after the last
    f = fields(reply(SEARCH_NO, TOVE, 1, "2|1|Nora"));
    EXPECT_EQ(f, (std::vector<std::string>{"39 0 65 334 2", "1", "3001", "28", "Nora", "Trading by the sea"}));
    f = fields(reply(SEARCH_NO, TOVE, 0, "0|99|"));
    EXPECT_EQ(f, (std::vector<std::string>{"39 0 65 334 0", "-1"}));

    EXPECT_EQ(reply(SEARCH_NO, TOVE, 4, "3001|Nora"),
              "40 0 66 334 3001|Nora|28|Keeper|Lamp|Lighthouse|240800|14|Pearls|-1||22|Trading by the sea|"
              "Mini mail me about pearls.");
    char name[64], mail[256];
    escapeString("Nora", name, sizeof name);
    escapeString("Hello", mail, sizeof mail);
    sendWN(netSocket, frontCell, ROW_Y, SEARCH_NO + 2, TOVE, 8,
           escaped("3001|" + std::string(name) + "|" + mail + "|0").c_str());
    EXPECT_EQ(poll([] { return playerStatus.gold == GOLD_AT_START - MINI_MAIL_COST ? 1 : 0; }), 1);
    ASSERT_EQ(poll([] { return miniMailLines.empty() ? 0 : 1; }), 1);
    EXPECT_EQ(miniMailLines, std::vector<std::string>{kNoraWrites});
    for (const char* line : {R"(RECV WN v e 12 5o 0 0\\z12\\z )", R"(RECV WN v e 12 5o 4 3001\\zNora )",
                             R"(RECV WN v e 14 5o 8 3001\\zNora\\zHello\\z0 )"})
        EXPECT_TRUE(logged(line)) << line << "\n" << readFile("server.log");
    // Every block the rules ran was there and played.
    std::string log = readFile("server.log");
    EXPECT_EQ(log.find("MAP bad step"), std::string::npos) << log;
    EXPECT_EQ(log.find("MAP no block"), std::string::npos) << log;
}

}   // namespace
