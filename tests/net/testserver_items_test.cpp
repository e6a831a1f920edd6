// The test server's demo character (character.script, in items.script and
// demo.script) against the client: its status, bag, pets, titles and album
// arrive after the log-in, and the requests that change them get the
// updates the game server sends. The item, pet, title and album lines are
// read here by core's fill rules; the status lines by the client's own
// handlers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/album.h"
#include "core/records.h"
#include "core/status.h"
#include "net/dispatcher.h"
#include "net/senders.h"
#include "server_fixture.h"
#include "ui/winsys.h"

namespace {

// The lines read by the readers below, as "NAME text".
std::vector<std::string> heardLines;

void heard(const char* name, const char* text) { heardLines.push_back(std::string(name) + " " + (text ? text : "")); }

constexpr SERVER_HANDLER_ROW readers[] = {
    {"IA", [](int, const SERVER_ARGS& a) { fillItemsIA(a.s[1]); }},
    {"I",
     [](int, const SERVER_ARGS& a) {
         heard("I", a.s[1]);
         fillItemsI(a.s[1]);
     }},
    {"SI",
     [](int, const SERVER_ARGS& a) {
         heard("SI", std::to_string(a.i[1]).append(" ").append(std::to_string(a.i[2])).c_str());
         swapItems(a.i[1], a.i[2]);
     }},
    {"KP", [](int, const SERVER_ARGS& a) { fillPetKP(a.i[1], a.s[2]); }},
    {"KP2", [](int, const SERVER_ARGS& a) { fillPetKP2(a.i[1], a.s[2]); }},
    {"PT", [](int, const SERVER_ARGS& a) { fillPetTechs(a.i[1], a.s[2]); }},
    {"TITLE", [](int, const SERVER_ARGS& a) { fillTitles(a.s[1]); }},
    {"GFLI", [](int, const SERVER_ARGS& a) { heard("GFLI", a.s[1]); }},
    {"GPDI", [](int, const SERVER_ARGS& a) { heard("GPDI", a.s[1]); }},
    {"B", [](int, const SERVER_ARGS& a) { heard("B", a.s[1]); }},
    {"ALI",
     [](int, const SERVER_ARGS& a) {
         char description[1024], name[1024];
         std::strcpy(description, a.s[16]);
         std::strcpy(name, a.s[17]);
         setAlbumData(a.i[1], &a.i[2], description, name);
     }},
};

class ServerItemsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        heardLines.clear();
        registerServerHandlers(readers);
    }

    // Logs in to a tools script as "demo" and waits for the bag.
    void enter(const char* script)
    {
        listDemoCharacters(script);
        requestCharLogin();
        ASSERT_EQ(poll(waitCharLogin), 1);
        ASSERT_EQ(poll([] { return itemTable[8].used && petTable[1].techs[0].used && titleTable[3].id >= 0; }), 1)
            << readFile("server.log");
    }

    // Frames until a line that begins with text was read; 1 when it came.
    int hear(const std::string& text)
    {
        return poll([&] {
            for (const auto& l : heardLines)
                if (l.rfind(text, 0) == 0)
                    return 1;
            return 0;
        });
    }

    // Whether the server logged the line (a received one ends in a blank).
    bool logged(const std::string& line) const
    {
        return ("\n" + readFile("server.log")).find("\n" + line + "\n") != std::string::npos;
    }
};

TEST_F(ServerItemsTest, TheCharacterArrivesWhole)
{
    enter("items.script");
    // The bag's kinds: equipped, stackable and usable, on a target,
    // unidentified, two-handed, the stamp, untradeable, bound, marked, two
    // description pages.
    EXPECT_STREQ(itemTable[2].name, "Short Sword");
    EXPECT_EQ(itemTable[2].flags, 0x80);
    EXPECT_EQ(itemTable[3].used, 0);
    EXPECT_STREQ(itemTable[8].name, "Healing Potion");
    EXPECT_EQ(itemTable[8].count, 5);
    EXPECT_EQ(itemTable[8].stackCount, 5);
    EXPECT_EQ(itemTable[8].valueI6 & 1, 1);
    EXPECT_EQ(itemTable[9].valueI9 & 1, 1);
    EXPECT_EQ(itemTable[11].valueI8, 0);
    EXPECT_EQ(itemTable[12].flags, 0x08);
    EXPECT_EQ(itemTable[13].graphicNo, 26569);
    EXPECT_EQ(itemTable[14].flags, 0x20);
    EXPECT_EQ(itemTable[15].flags, 0x40);
    EXPECT_STREQ(itemTable[16].name2, "Moon Pearl");
    EXPECT_EQ(itemTable[16].flags, 0x100);
    EXPECT_EQ(itemTable[17].flags, 0x200);
    EXPECT_EQ(itemTable[18].pageCount, 2);
    for (int s = 20; s < ITEM_SLOT_COUNT; s++)
        EXPECT_EQ(itemTable[s].used, 0) << s;
    // The status through the client's handlers.
    EXPECT_STREQ(playerStatus.name, "Arin");
    EXPECT_STREQ(playerStatus.nickname, "Wanderer");
    EXPECT_EQ(playerStatus.gold, 2500);
    EXPECT_EQ(playerStatus.pointStats[0], 12);
    EXPECT_EQ(playerStatus.level, 12);
    EXPECT_EQ(playerStatus.valueD16, 240100);
    EXPECT_EQ(unspentBonusPoints, 5);
    EXPECT_EQ(playerStatus.battleRow, 1);
    // Two pets with their second records and techniques; the titles.
    EXPECT_STREQ(petTable[0].name, "Pochi");
    EXPECT_EQ(petTable[0].state, 1);
    EXPECT_EQ(petTable[0].graphicNo, 100510);
    EXPECT_EQ(petTable[0].valueK10[5], 100);
    EXPECT_EQ(petTable[0].valueP1[0], 14);
    EXPECT_STREQ(petTable[1].nickname, "Whiskers");
    EXPECT_EQ(petTable[1].state, 0);
    EXPECT_EQ(petTable[1].techs[0].valueT2, 25600);
    EXPECT_STREQ(petTable[1].techs[0].text, "Walks beside its owner.");
    EXPECT_EQ(petTable[2].used, 0);
    EXPECT_STREQ(titleTable[1].name, "Harbour Friend");
    EXPECT_EQ(titleTable[3].id, 9);
    EXPECT_EQ(titleTable[4].id, -1);
    // The album's entries, asked for as the client asks after "AL".
    for (int n = 1; n <= 3; n++)
        sendALI(netSocket, n);
    ASSERT_EQ(poll([] { return albumFile.entries[0][2].present; }), 1) << readFile("server.log");
    EXPECT_STREQ(albumFile.entries[0][0].name, "Slime");
    EXPECT_EQ(albumFile.entries[0][0].value2, 100501);
    EXPECT_EQ(std::string(albumFile.entries[0][1].line1).rfind("It hunts at dusk", 0), 0u);
    EXPECT_EQ(albumFile.entries[0][2].values6[6], 70);
}

// Each request and the update it brings, in the order a player might send
// them; the server's log holds every request in wire form.
TEST_F(ServerItemsTest, RequestsGetTheirUpdates)
{
    enter("items.script");
    // The potion stack to a free slot whole, then two of it on.
    sendMI(netSocket, 8, 20, -1);
    ASSERT_EQ(poll([] { return itemTable[20].used; }), 1) << readFile("server.log");
    EXPECT_EQ(itemTable[8].used, 0);
    EXPECT_EQ(heardLines.back(), "SI 8 20");
    sendMI(netSocket, 20, 21, 2);
    ASSERT_EQ(poll([] { return itemTable[21].used; }), 1);
    EXPECT_EQ(itemTable[20].count, 3);
    EXPECT_EQ(itemTable[21].count, 2);
    EXPECT_EQ(itemTable[21].stackCount, 2);
    // Used: one piece less; the herb asks for its target first.
    sendID(netSocket, 20, 15, 21, 0);
    ASSERT_EQ(poll([] { return itemTable[21].count == 1; }), 1);
    sendID(netSocket, 20, 15, 9, 0);
    ASSERT_EQ(hear("GFLI Dara|0"), 1);
    EXPECT_EQ(itemTable[9].count, 3);
    sendGPDI(netSocket, 1);
    ASSERT_EQ(hear("GPDI Dara|9|0|38|40|12|12|Kiki"), 1);
    sendIDF(netSocket, 20, 15, 9, 1);
    ASSERT_EQ(poll([] { return itemTable[9].count == 2; }), 1);
    // The stamp marks the shield and is used up; the ore is dropped.
    sendIH(netSocket, 10, 13);
    ASSERT_EQ(poll([] { return itemTable[13].used == 0; }), 1);
    EXPECT_EQ(itemTable[10].flags, 0x400);
    sendDI(netSocket, 20, 15, 19);
    ASSERT_EQ(poll([] { return itemTable[19].used == 0; }), 1);
    // Gold, a bonus point, the battle row, a title and the free title.
    sendDG(netSocket, 20, 15, 500);
    ASSERT_EQ(poll([] { return playerStatus.gold == 2000; }), 1);
    sendLVUP(netSocket, 2);
    ASSERT_EQ(poll([] { return unspentBonusPoints == 4; }), 1);
    EXPECT_EQ(playerStatus.pointStats[2], 9);
    EXPECT_EQ(playerStatus.pointStats[0], 12);
    sendPOS(netSocket);
    ASSERT_EQ(poll([] { return playerStatus.battleRow == 0; }), 1);
    sendST(netSocket, 2);
    ASSERT_EQ(poll([] { return playerStatus.titleInUse == 2; }), 1);
    sendFT(netSocket, "Navigator");
    ASSERT_EQ(poll([] { return std::strcmp(playerStatus.nickname, "Navigator") == 0; }), 1);
    // Pet states: Pochi to battle, Tama to standby walking beside.
    sendKS(netSocket, 2, 0x11, 0, 0, 0);
    ASSERT_EQ(poll([] { return petTable[1].state == 1; }), 1);
    EXPECT_EQ(petTable[0].state, 2);
    EXPECT_EQ(petTable[1].marked, 1);
    EXPECT_STREQ(petTable[1].nickname, "Whiskers");
    EXPECT_EQ(petTable[2].used, 0);
    // Pochi renamed and moved to the empty slot 2.
    sendKN(netSocket, 0, "Rex");
    ASSERT_EQ(poll([] { return std::strcmp(petTable[0].nickname, "Rex") == 0; }), 1);
    sendMP(netSocket, 0, 2);
    ASSERT_EQ(poll([] { return petTable[2].used; }), 1);
    EXPECT_EQ(petTable[0].used, 0);
    EXPECT_STREQ(petTable[2].nickname, "Rex");
    EXPECT_EQ(petTable[2].state, 2);

    std::string log = readFile("server.log");
    for (const char* line : {"RECV MI 8 k -1 ", "RECV MI k l 2 ", "RECV ID k f l 0 ", "RECV IDF k f 9 1 ",
                             "RECV IH a d ", "RECV DG k f 84 ", "RECV LVUP 2 ", "RECV KS 2 h 0 0 0 ", "SEND SI 8 20"})
        EXPECT_TRUE(logged(line)) << line << "\n" << log;
}

// The battle: an item command plays the item and uses one piece, a pet
// command calls the pet out, any other ends the battle.
TEST_F(ServerItemsTest, BattleCommandsPlayAsTheirKind)
{
    enter("items.script");
    sendEN(netSocket, 20, 16);
    ASSERT_EQ(hear("B C|0|0|Arin|18894|C|28|40|14|20|0|0|0|A|Slime"), 1) << readFile("server.log");
    sendB(netSocket, "I|8|0");
    ASSERT_EQ(hear("B M|ITM|0|0|0|0|14|FF|"), 1);
    ASSERT_EQ(poll([] { return itemTable[8].count == 4; }), 1);
    sendB(netSocket, "M|0");
    ASSERT_EQ(hear("B C|0|0|Arin|18894|C|3C|40|14|20|0|0|0|5|Pochi|1889E|5|3C|3C|14|14|0|0|0|A|Slime"), 1);
    sendB(netSocket, "M|FF");
    ASSERT_EQ(hear("B M|MON|0|0|FFFFFFFF|"), 1);
    sendB(netSocket, "H|A");
    ASSERT_EQ(hear("B M|SKL|0|0|0|0|A|21|1E|FF|END|"), 1);
    EXPECT_TRUE(logged("RECV B I|8|0 "));
    EXPECT_TRUE(logged("RECV B M|0 "));
}

// Both scripts give the character its things, and each log-in starts from
// the bag as declared.
TEST_F(ServerItemsTest, DemoScriptGivesTheSameBelongingsAfreshEachTime)
{
    enter("demo.script");
    EXPECT_STREQ(petTable[0].name, "Pochi");
    sendDI(netSocket, 12, 12, 8);
    ASSERT_EQ(poll([] { return itemTable[8].used == 0; }), 1);
    closeNetwork();
    std::memset(itemTable, 0, sizeof itemTable);
    ASSERT_EQ(connect(), 1);
    requestCharList();
    ASSERT_EQ(poll(waitCharList), 1);
    requestCharLogin();
    ASSERT_EQ(poll(waitCharLogin), 1);
    ASSERT_EQ(poll([] { return itemTable[8].used; }), 1) << readFile("server.log");
    EXPECT_EQ(itemTable[8].count, 5);
}

}   // namespace

// A declaration the server cannot take ends the script before any client,
// with its reason in the log.
TEST_F(ServerTest, BadCharacterDeclarationsFailTheScript)
{
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"item 28 Stone|0", "FAIL slot out of range"},
        {"pet -1 100510|1", "FAIL slot out of range"},
        {"targetitem x Herb|3", "FAIL no slot"},
        {"item 8 A|0|t|1|0|0|1|0|0|0|0|0|n|extra", "FAIL more than 13 fields"},
        {"bonus many", "FAIL not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::remove("port.txt");
        writeFile("bad.script", std::string(c.line) + "\naccept\n");
        startServerScript("bad.script");
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        pid = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        EXPECT_NE(readFile("server.log").find(c.why), std::string::npos) << readFile("server.log");
    }
}
