// The test server's service people (shop.script, in demo.script) against
// the client's requests: walking into one opens its windows with the texts
// written field by field as the openers read them, each reply brings the
// next window, and the shops' confirmed choices change the bag and the gold
// as the game server does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "core/tokens.h"
#include "net/dispatcher.h"
#include "net/senders.h"
#include "server_fixture.h"

namespace {

std::vector<std::string> windowLines;

std::string text(const char* s) { return s ? s : ""; }

constexpr SERVER_HANDLER_ROW readers[] = {
    {"IA", [](int, const SERVER_ARGS& a) { fillItemsIA(a.s[1]); }},
    {"I", [](int, const SERVER_ARGS& a) { fillItemsI(a.s[1]); }},
    {"CP", [](int, const SERVER_ARGS& a) { fillStatusCP(a.s[1]); }},
    {"WN",
     [](int, const SERVER_ARGS& a) {
         windowLines.push_back(std::to_string(a.i[1]) + " " + std::to_string(a.i[2]) + " " + std::to_string(a.i[3]) +
                               " " + std::to_string(a.i[4]) + " " + text(a.s[5]));
     }},
};

// The '|' fields of a text.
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

// The people's places in the row y = 6; the player halts below them.
enum Person : int { HANNE = 6, MARA = 10, OSWIN = 14, TOMAS = 18, ILSE = 22 };
constexpr int FRONT_Y = 7;
constexpr int FACING_UP = 0;

class ServerShopTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        windowLines.clear();
        registerServerHandlers(readers);
        listDemoCharacters("demo.script");
        requestCharLogin();
        ASSERT_EQ(poll(waitCharLogin), 1);
        ASSERT_EQ(poll([] { return itemTable[19].used && playerStatus.gold == 2500 ? 1 : 0; }), 1)
            << readFile("server.log");
    }

    // The next window line not taken yet ("" when none came).
    std::string nextWindow()
    {
        poll([&] { return windowLines.size() > taken ? 1 : 0; });
        return windowLines.size() > taken ? windowLines[taken++] : "";
    }

    // Walks up to a person: the stop tile's "EV" from the cell below it.
    std::string talkTo(Person p)
    {
        sendEV(netSocket, 2, seq++, p, FRONT_Y, FACING_UP);
        return nextWindow();
    }

    // A window's answer as the windows send it: the text escaped.
    void reply(int windowNo, int object, int button, const char* answer)
    {
        char escaped[512];
        makeEscapeString(answer, escaped, sizeof escaped);
        sendWN(netSocket, 12, FRONT_Y, windowNo, object, button, escaped);
    }

    // Frames until the gold is `g`; 1 when it came to be.
    int goldBecomes(int g)
    {
        return poll([g] { return playerStatus.gold == g ? 1 : 0; });
    }

    bool logged(const std::string& line) const
    {
        return ("\n" + readFile("server.log")).find("\n" + line + "\n") != std::string::npos;
    }

    int seq = 0;
    size_t taken = 0;
};

// Hanne's windows in turn, each reply bringing the next: the types, button
// masks, window numbers and texts as the message openers read them; the
// large box without buttons is closed by the server with mask -1.
TEST_F(ServerShopTest, TheMessengersWindowsFollowEachReply)
{
    ASSERT_EQ(talkTo(HANNE).rfind("0 1 1 320 Welcome to the harbour, traveller.", 0), 0u);
    const struct {
        int windowNo, button;
        const char* answer;
        const char* next;   // the beginning of the next window line
    } steps[] = {
        {1, 1, "", "1 3 2 320 Before you go on: what is your name?"},
        {2, 1, "Arin", "2 2 3 320 2\\nWhere are you going?\\nChoose a road.\\nTo the fields beyond the gate\\n"},
        {3, 0, "2", "35 3 4 320 Write your name"},
        {4, 1, "Arin|Harbour", "10 0 5 320 The harbour's book is long."},
        {-1, 0, "", "10 -1 5 320 "},
        {-1, 0, "", "11 3 6 320 One more line"},
        {6, 1, "the inn", "37 1 7 320 104003|This is me, Hanne"},
        {7, 1, "", "36 1 8 320 0|Arin|Would you like a new face?"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.next);
        if (s.windowNo > 0)
            reply(s.windowNo, 320, s.button, s.answer);
        std::string line = nextWindow();
        if (line.empty())
            line = nextWindow();   // the server's close comes seconds later
        EXPECT_EQ(line.rfind(s.next, 0), 0u) << line;
    }
    reply(8, 320, 1, "240101");
    ASSERT_EQ(poll([&] { return logged("MARK face chosen") ? 1 : 0; }), 1);
    // The replies are logged as they came, in wire form: the typed text,
    // the two inputs joined and escaped.
    EXPECT_TRUE(logged("RECV WN c 7 2 5a 1 Arin ")) << readFile("server.log");
    EXPECT_TRUE(logged(R"(RECV WN c 7 4 5a 1 Arin\\zHarbour )"));
}

// Mara's menu, the buy shop's twenty rows field by field, a purchase and a
// sale paid and put into the bag; a purchase beyond the gold is refused.
TEST_F(ServerShopTest, TheShopkeeperSellsAndBuysAgainstTheBagAndTheGold)
{
    EXPECT_EQ(talkTo(MARA), "5 0 10 321 104000|Mara's Goods|Fine wares from over the sea. What will it be?|3");
    reply(10, 321, 0, "1");
    std::vector<std::string> f = fields(nextWindow());
    ASSERT_EQ(f.size(), 5u + 20 * 6) << f[0];
    EXPECT_EQ(f[0], "6 0 11 321 104000");
    EXPECT_EQ(f[1], "Mara's Goods");
    EXPECT_EQ(f[4], "Your bag has no room for all that.");
    const struct {
        int row;
        const char *name, *graphic, *price, *usable, *limit;
    } rows[] = {
        {0, "Healing Potion", "26564", "30", "1", "10"},
        {4, "Short Sword", "26562", "200", "0", "1"},
        {19, "Copper", "26583", "10", "1", "20"},
    };
    for (const auto& r : rows) {
        size_t at = 5 + 6 * (size_t)r.row;
        EXPECT_EQ(f[at], r.name);
        EXPECT_EQ(f[at + 1], r.graphic);
        EXPECT_EQ(f[at + 2], r.price);
        EXPECT_EQ(f[at + 4], r.usable);
        EXPECT_EQ(f[at + 5], r.limit);
    }
    EXPECT_EQ(f[5 + 3], "Heals 20 LP.");

    // 20 stamps cost 10000: refused; two potions and an armour: 210.
    reply(11, 321, 0, "9|20");
    reply(11, 321, 0, "0|2|3|1");
    ASSERT_EQ(goldBecomes(2290), 1) << readFile("server.log");
    EXPECT_STREQ(itemTable[24].name, "Healing Potion");
    EXPECT_EQ(itemTable[24].count, 2);
    EXPECT_STREQ(itemTable[25].name, "Leather Armour");
    EXPECT_EQ(itemTable[26].used, 0);

    // The sell shop over the bag: name, count, graphic, price, slot, flags,
    // second name, text, the most that may be sold, the unit count.
    EXPECT_EQ(talkTo(MARA).rfind("5 0 10 321 ", 0), 0u);
    reply(10, 321, 0, "2");
    f = fields(nextWindow());
    EXPECT_EQ(f[0], "7 0 12 321 104000");
    EXPECT_EQ(f[2], "What will you sell me?");
    ASSERT_EQ((f.size() - 3) % 10, 0u);
    const struct {
        const char *name, *count, *price, *slot, *most;
    } sold[] = {
        {"Healing Potion", "5", "15", "8", "5"},   // half of the shop's price
        {"Family Amulet", "0", "20", "14", "0"},   // untradeable: not sold
        {"Iron Ore", "12", "4", "19", "12"},
        {"Leather Armour", "0", "75", "25", "1"},
    };
    for (const auto& s : sold) {
        SCOPED_TRACE(s.name);
        size_t at = 3;
        while (at < f.size() && f[at + 4] != s.slot)
            at += 10;
        ASSERT_LT(at, f.size());
        EXPECT_EQ(f[at], s.name);
        EXPECT_EQ(f[at + 1], s.count);
        EXPECT_EQ(f[at + 3], s.price);
        EXPECT_EQ(f[at + 8], s.most);
        EXPECT_EQ(f[at + 9], "1");
    }
    reply(12, 321, 0, "14|1");   // refused
    reply(12, 321, 0, "8|2|25|1");
    ASSERT_EQ(goldBecomes(2290 + 30 + 75), 1);
    EXPECT_EQ(itemTable[8].count, 3);
    EXPECT_EQ(itemTable[25].used, 0);
    EXPECT_EQ(itemTable[14].used, 1);
}

// The healer, the exchange and the appraisal, repair and give windows with
// their payloads; a healing, an exchange paid in ore and an appraisal.
TEST_F(ServerShopTest, TheHealerExchangerAndAppraiserServeTheirPayloads)
{
    EXPECT_EQ(talkTo(OSWIN), "19 2 20 322 12|30|Arin|40|5|60|Pochi|25|3|0|Tama|10");
    reply(20, 322, 0, "7");
    ASSERT_EQ(goldBecomes(2500 - 75), 1);

    EXPECT_EQ(talkTo(TOMAS), "27 0 30 323 104002|Old Tomas|Ore for tools, friend. I pay in tools.");
    reply(30, 323, 0, "1");
    std::vector<std::string> f = fields(nextWindow());
    ASSERT_EQ(f.size(), 7u + 3 * 5);
    EXPECT_EQ(f[5], "41");
    EXPECT_EQ(f[6], "Iron Ore");
    EXPECT_EQ(f[7], "Iron Sword");
    EXPECT_EQ(f[9], "4");   // ore pieces for one
    EXPECT_EQ(f[10], "1");
    // A sword and two charcoal for 6 of the 12 pieces of ore.
    reply(31, 323, 0, "0|1|1|2");
    ASSERT_EQ(poll([] { return itemTable[19].count == 6 && itemTable[25].used ? 1 : 0; }), 1) << readFile("server.log");
    EXPECT_STREQ(itemTable[24].name, "Iron Sword");
    EXPECT_STREQ(itemTable[25].name, "Charcoal");
    EXPECT_EQ(itemTable[25].count, 2);
    EXPECT_EQ(playerStatus.gold, 2500 - 75);

    // Only the unknown ring is appraised; the equipment is repaired; the
    // give window names the ore.
    EXPECT_EQ(talkTo(ILSE), "20 0 40 324 104003|Ilse the Appraiser|Ring|26567|30|11|0||Its power is not known yet.");
    reply(40, 324, 0, "11");
    ASSERT_EQ(goldBecomes(2500 - 75 - 30), 1);
    EXPECT_EQ(itemTable[11].valueI8, 1);
    f = fields(talkTo(ILSE));
    EXPECT_EQ(f[0], "22 0 41 324 104003");
    EXPECT_EQ(f[2], "Wooden Shield");
    EXPECT_EQ(f[4], "25");
    EXPECT_EQ(f[5], "10");
    f = fields(talkTo(ILSE));
    ASSERT_EQ(f.size(), 15u);
    EXPECT_EQ(f[0], "31 0 42 324 104003");
    EXPECT_EQ(f[8], "41");
    EXPECT_EQ(f[13], "10");
}

}   // namespace
