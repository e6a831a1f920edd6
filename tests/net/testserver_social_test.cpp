// The test server's friends, guild and mail (social.script in demo.script)
// against the client's readers: after the log-in the name cards, the guild
// of 150, the mails, the mini-mail senders and the category lists the
// client asks for arrive and fill the records; the server answers a card
// deleted, a member expelled, a profile asked for and a sender removed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/guild.h"
#include "core/mail.h"
#include "core/profiles.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "datamaker.h"
#include "net/dispatcher.h"
#include "net/senders.h"
#include "server_fixture.h"
#include "social_assets.h"

namespace {

// The address-book, mail and profile lines as they arrived, each passed on
// to the dispatcher's own handler as well.
std::vector<std::pair<std::string, std::string>> heardLines;
std::array<ServerHandler, 6> passOn{};
constexpr std::array<const char*, 6> kTapped = {"AB", "ABG", "ABI", "MSG", "PRD", "PRE"};

std::string text(const char* s) { return s ? s : ""; }

template <size_t K> void tap(int socket, const SERVER_ARGS& a)
{
    std::string args;
    if (K == 2 || K == 3)
        args = std::to_string(a.i[1]) + " " + text(a.s[2]);
    else if (K == 4)
        args = text(a.s[1]) + " " + std::to_string(a.i[2]) + " " + text(a.s[3]) + " " + text(a.s[4]) + " " +
               text(a.s[5]) + " " + std::to_string(a.i[6]) + " " + std::to_string(a.i[7]) + " " + text(a.s[8]) + " " +
               std::to_string(a.i[9]) + " " + text(a.s[10]) + " " + std::to_string(a.i[11]) + " " + text(a.s[12]) +
               " " + text(a.s[13]);
    else
        args = text(a.s[1]);
    heardLines.emplace_back(kTapped[K], args);
    if (passOn[K])
        passOn[K](socket, a);
}

constexpr SERVER_HANDLER_ROW taps[] = {
    {"AB", tap<0>}, {"ABG", tap<1>}, {"ABI", tap<2>}, {"MSG", tap<3>}, {"PRD", tap<4>}, {"PRE", tap<5>},
};

constexpr int GUILD_SIZE = 150, OWN_KEY = 2000;
constexpr int NORA = 3001, OLEK = 3002, OWN_PROFILE = 1001;

class ServerSocialTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        heardLines.clear();
        for (size_t k = 0; k < kTapped.size(); k++)
            passOn[k] = dispatcherState.handlers[(size_t)findServerCommand(kTapped[k])];
        registerServerHandlers(taps);
        if (withCategoryFile) {
            std::vector<uint8_t> bytes = dm::makeCategoryFile();
            std::filesystem::create_directories("Bin");
            std::FILE* f = std::fopen("Bin/category.dat", "wb");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
            std::fclose(f);
            ASSERT_EQ(readCategoryFile(), 1);
        }
        listDemoCharacters("demo.script");
        requestCharLogin();
        ASSERT_EQ(poll(waitCharLogin), 1);
        // The last lines: the two mini mails and the lists asked for.
        ASSERT_EQ(poll([] { return miniMailSenders[1].used && categoryTable.aboutVersion == 2 ? 1 : 0; }), 1);
    }
    std::vector<std::string> heard(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const auto& [n, args] : heardLines)
            if (n == name)
                out.push_back(args);
        return out;
    }
    bool logged(const std::string& line) const
    {
        return ("\n" + readFile("server.log")).find("\n" + line + "\n") != std::string::npos;
    }
    bool withCategoryFile = false;
};

// As ./run starts: the demo's category file read before the log-in.
class ServerSocialFileTest : public ServerSocialTest {
protected:
    void SetUp() override
    {
        withCategoryFile = true;
        ServerSocialTest::SetUp();
    }
};

// The name cards and mails are read here by the records' own readers (the
// address book's and the mail boxes'), from the lines as they came.
void readCardsAndMail(const std::vector<std::string>& ab, const std::vector<std::string>& abg,
                      const std::vector<std::string>& abi, const std::vector<std::string>& msg)
{
    std::memset(addressBook, 0, sizeof addressBook);
    clearAllMail();
    ASSERT_EQ(ab.size(), 1u);
    ASSERT_EQ(abg.size(), 1u);
    ASSERT_EQ(abi.size(), 1u);
    fillAddressAB(ab[0].c_str());
    fillAddressABG(abg[0].c_str());
    ASSERT_EQ(abi[0].rfind("6 ", 0), 0u) << abi[0];
    EXPECT_EQ(fillAddressABI(6, abi[0].c_str() + 2), 0);
    for (const std::string& m : msg) {
        size_t blank = m.find(' ');
        int entry = std::stoi(m.substr(0, blank));
        std::string record = m.substr(blank + 1);
        char header[32], body[300];
        getStringToken(record.c_str(), '|', 1, 31, header);
        getStringToken(record.c_str(), '|', 2, 299, body);
        makeStringFromEscaped(body);
        EXPECT_EQ(getIntegerToken(record.c_str(), '|', 3), -1) << m;
        addMail(entry, 0, header, body);
    }
}

TEST_F(ServerSocialTest, TheLogInFillsTheCardsTheGuildTheMailsAndTheMiniMail)
{
    readCardsAndMail(heard("AB"), heard("ABG"), heard("ABI"), heard("MSG"));
    struct Card {
        const char* name;
        int online, level, face;
        const char* guild;
    };
    const Card cards[] = {
        {"Dara", 1, 24, 240100, "Tidewatch"}, {"Eska", 2, 31, 240200, "Tidewatch"},
        {"Ivo", 0, 40, 240300, "Merchants"},  {"Bert", 3, 55, 240400, "Coinkeepers"},
        {"Mira", 0, 12, 240500, ""},          {"\xc7\xcf\xb4\xc3", 2, 67, 240600, "\xb9\xd9\xb4\xd9"},
        {"Lina", 1, 19, 240700, "Tidewatch"},
    };
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    for (int e = 0; e < ADDRESS_COUNT; e++) {
        const ADDRESS_DATA& a = addressBook[e];
        if (e >= (int)std::size(cards)) {
            EXPECT_EQ(a.used, 0) << e;
            continue;
        }
        EXPECT_EQ(a.used, 1) << e;
        EXPECT_STREQ(a.name, cards[e].name) << e;
        EXPECT_EQ(a.online, cards[e].online) << e;
        EXPECT_EQ(a.valueA5, cards[e].level) << e;
        EXPECT_EQ(a.valueA7, cards[e].face) << e;
        EXPECT_EQ(a.regNo, e + 1) << e;
        EXPECT_STREQ(a.status1, cards[e].guild) << e;
        EXPECT_TRUE(dm::setHoldsGraphic(set, a.valueA7)) << e;
        EXPECT_EQ(isAddressMailUnread(e), e <= 1 ? 1 : 0) << e;
    }
    // Newest first: Dara's third mail, with its cp949 greeting.
    EXPECT_STREQ(mailBox[0][0][0].header, "2026/12/22 07:05");
    EXPECT_STREQ(mailBox[0][0][0].body, "\xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4! Bring the nets.");
    EXPECT_EQ(mailBox[0][0][2].unread, 1);
    EXPECT_EQ(mailBox[0][0][3].unread, 0);
    EXPECT_EQ(mailBox[0][1][1].unread, 1);
    EXPECT_EQ(mailBox[0][1][2].unread, 0);
    EXPECT_EQ(checkUnreadMail(), 1);

    // The guild: its master is the player, 150 members, every fourth online.
    EXPECT_EQ(guildInfo.guildId, 7001);
    EXPECT_STREQ(guildInfo.guildName, "Tidewatch");
    EXPECT_STREQ(guildInfo.guildHouseName, "Harbourhall");
    EXPECT_EQ(guildInfo.guildServer, 1);
    EXPECT_EQ(guildInfo.ownTitleIndex, 0);
    EXPECT_EQ(guildInfo.ownMemberKey, OWN_KEY);
    EXPECT_EQ(isGuildMaster(), 1);
    EXPECT_EQ(hasGuildRight(GUILD_RIGHT_EXPEL), 1);
    EXPECT_EQ(titleHasRight(1, GUILD_RIGHT_EXPEL), 1);
    EXPECT_EQ(titleHasRight(1, GUILD_RIGHT_MASTER), 0);
    EXPECT_EQ(titleHasRight(2, GUILD_RIGHT_ADMIT), 0);
    EXPECT_STREQ(guildTitles[3].name, "Recruit");
    EXPECT_EQ(guildInfo.guildMemberCount, GUILD_SIZE);
    int online = 0;
    for (int k = 0; k < GUILD_MEMBER_COUNT; k++) {
        const GUILD_MEMBER& m = guildMembers[k];
        if (k >= GUILD_SIZE) {
            EXPECT_EQ(m.used, 0) << k;
            continue;
        }
        ASSERT_EQ(m.used, 1) << k;
        EXPECT_EQ(m.memberKey, OWN_KEY + k);
        EXPECT_EQ(m.memberNo, k == 0 ? 0 : k <= 3 ? 1 : k % 7 == 0 ? 3 : 2) << k;
        EXPECT_NE(m.memberName[0], 0) << k;
        EXPECT_NE(m.memberText[0], 0) << k;
        EXPECT_TRUE(dm::setHoldsGraphic(set, m.memberValueE)) << k;
        online += m.memberValueC > 0;
    }
    EXPECT_STREQ(guildMembers[0].memberName, "Arin");
    EXPECT_EQ(online, 38);

    // The mini mails, received (their author is not the own profile).
    EXPECT_EQ(currentStoredProfile().profileId, OWN_PROFILE);
    EXPECT_EQ(categoryTable.miniMailCost, 50);
    const int senders[] = {NORA, OLEK};
    const char* names[] = {"Nora", "Olek"};
    for (int c = 0; c < 2; c++) {
        EXPECT_EQ(findMiniMailSender(senders[c]), c);
        EXPECT_STREQ(miniMailSenders[c].name, names[c]);
        EXPECT_TRUE(dm::setHoldsGraphic(set, miniMailSenders[c].number2));
        EXPECT_EQ(miniMailHistory[c][0].unread, 1);
        EXPECT_EQ(miniMailHistory[c][0].sent, 0);
    }
    EXPECT_STREQ(miniMailHistory[0][0].text, "Pearls for sale. Ask me.");
    EXPECT_EQ(miniMailSenders[2].used, 0);

    // No category file here: both lists were asked for and came, the sale
    // list as the demo's file holds it.
    EXPECT_TRUE(logged("RECV PRV 3 ")) << readFile("server.log");
    EXPECT_EQ(categoryTable.saleVersion, dm::demo::CATEGORY_SALE_VERSION);
    ASSERT_EQ(categoryTable.saleCount, (int)std::size(dm::SALE_CATEGORIES));
    EXPECT_EQ(categoryTable.aboutCount, 4);
    for (int i = 0; i < categoryTable.saleCount; i++) {
        EXPECT_EQ(categoryTable.buyList[i].id, dm::SALE_CATEGORIES[i].id);
        EXPECT_STREQ(categoryTable.saleList[i].name, dm::SALE_CATEGORIES[i].name);
        EXPECT_TRUE(dm::setHoldsGraphic(set, categoryTable.saleList[i].picture));
    }
    for (int i = 0; i < (int)std::size(dm::ABOUT_CATEGORIES); i++)
        EXPECT_EQ(getCategoryPicture(dm::ABOUT_CATEGORIES[i].id, 1), dm::ABOUT_CATEGORIES[i].picture);
}

// The server's answers, and what it logged of the client's lines.
TEST_F(ServerSocialTest, TheServerAnswersADeletedCardAnExpelledMemberAProfileAndARemovedSender)
{
    heardLines.clear();
    sendDAB(netSocket, 2);
    sendRGM(netSocket, OWN_KEY + 5);
    sendPRD(netSocket, 0, 0);
    sendPRD(netSocket, 2, NORA);
    sendPRD(netSocket, 1, OWN_KEY + 9);
    sendPRE(netSocket, NORA, "Nora");
    ASSERT_EQ(poll([this] { return heard("PRE").empty() ? 0 : 1; }), 1);
    EXPECT_EQ(heard("ABI"), std::vector<std::string>{"2 0"});
    EXPECT_EQ(heard("PRD"),
              (std::vector<std::string>{
                  "Dara 24 Sailor Seagull Tidewatch 240100 11 Old knives 13 Herbs and potions 21 Fishing at dawn "
                  "Ask me about the tides.",
                  "Nora 28 Keeper Lamp Lighthouse 240800 14 Pearls 0  22 Trading by the sea Mini mail me.",
                  "Passer-by 10 Wanderer Nobody  240000 0  0  0  Just passing.",
              }));
    EXPECT_EQ(heard("PRE"), std::vector<std::string>{"3001"});
    // The member expelled is gone from the roster.
    EXPECT_EQ(getGuildMemberIndex(OWN_KEY + 5), -1);
    EXPECT_EQ(guildInfo.guildMemberCount, GUILD_SIZE - 1);
    for (const char* line : {"RECV DAB 2 ", "RECV RGM wl ", "RECV PRD 0 0 ", "RECV PRD 2 Mp ", "RECV PRE Mp Nora "})
        EXPECT_TRUE(logged(line)) << line << "\n" << readFile("server.log");
}

}   // namespace

// With the demo's file the sale list is current: only the About list is
// asked for, and it comes with the category the file lacks.
TEST_F(ServerSocialFileTest, OnlyTheStaleAboutListIsAskedFor)
{
    EXPECT_TRUE(logged("RECV PRV 2 ")) << readFile("server.log");
    EXPECT_FALSE(logged("RECV PRV 3 "));
    EXPECT_EQ(categoryTable.saleVersion, dm::demo::CATEGORY_SALE_VERSION);
    EXPECT_EQ(categoryTable.saleCount, (int)std::size(dm::SALE_CATEGORIES));
    EXPECT_EQ(categoryTable.aboutCount, (int)std::size(dm::ABOUT_CATEGORIES) + 1);
    EXPECT_EQ(getCategoryPicture(24, 1), 246017);
}
