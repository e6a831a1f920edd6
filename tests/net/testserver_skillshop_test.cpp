// The test server's skill masters (skillshop.script, in demo.script)
// against the client's requests: Gerd's menu, learning and forgetting
// answered with the skill records, and Pia's three pet steps with Back
// between them and the teaching paid at the chosen offer's price.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/dispatcher.h"
#include "net/senders.h"
#include "server_fixture.h"

namespace {

std::vector<std::string> windowLines;

std::string text(const char* s) { return s ? s : ""; }

constexpr SERVER_HANDLER_ROW readers[] = {
    {"CP", [](int, const SERVER_ARGS& a) { fillStatusCP(a.s[1]); }},
    {"CS", [](int, const SERVER_ARGS& a) { fillSkillsCS(a.s[1]); }},
    {"WN",
     [](int, const SERVER_ARGS& a) {
         windowLines.push_back(std::to_string(a.i[1]) + " " + std::to_string(a.i[2]) + " " + std::to_string(a.i[3]) +
                               " " + std::to_string(a.i[4]) + " " + text(a.s[5]));
     }},
};

constexpr int GERD_X = 30, PIA_X = 34, FRONT_Y = 27;
constexpr int GERD = 327, PIA = 328;

class ServerSkillShopTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        windowLines.clear();
        registerServerHandlers(readers);
        listDemoCharacters("demo.script");
        requestCharLogin();
        ASSERT_EQ(poll(waitCharLogin), 1);
        ASSERT_EQ(poll([] { return skillTable[14].name[0] && playerStatus.gold == 2500 ? 1 : 0; }), 1)
            << readFile("server.log");
    }

    std::string nextWindow()
    {
        poll([&] { return windowLines.size() > taken ? 1 : 0; });
        return windowLines.size() > taken ? windowLines[taken++] : "";
    }
    std::string talkTo(int x)
    {
        sendEV(netSocket, 2, seq++, x, FRONT_Y, 0);
        return nextWindow();
    }
    std::string answer(int windowNo, int object, int button, const char* text)
    {
        char escaped[64];
        makeEscapeString(text, escaped, sizeof escaped);
        sendWN(netSocket, GERD_X, FRONT_Y, windowNo, object, button, escaped);
        return nextWindow();
    }
    static bool startsWith(const std::string& line, const std::string& head) { return line.rfind(head, 0) == 0; }

    int seq = 0;
    size_t taken = 0;
};

// Learning Fishing pays 300 and fills record 14; the forgetting list names
// the demo character's skills in record order, and forgetting the third
// empties record 2; each answer ends with a message box.
TEST_F(ServerSkillShopTest, GerdTeachesAndMakesForgetWithTheSkillRecords)
{
    ASSERT_TRUE(startsWith(talkTo(GERD_X), "16 0 50 327 104006|Gerd the Master|"));
    ASSERT_TRUE(startsWith(answer(50, GERD, 0, "1"), "17 0 51 327 104006|Gerd the Master|"));
    EXPECT_TRUE(startsWith(answer(51, GERD, 0, "1"), "0 1 53 327 You know Fishing now."));
    EXPECT_EQ(poll([] { return playerStatus.gold == 2200 ? 1 : 0; }), 1);
    EXPECT_STREQ(skillTable[14].name, "Fishing");
    EXPECT_EQ(skillSlotCount(skillTable[14]), 2);

    ASSERT_TRUE(startsWith(talkTo(GERD_X), "16 0 50 327"));
    std::string forget = answer(50, GERD, 0, "2");
    ASSERT_TRUE(startsWith(forget, "18 0 52 327 "));
    std::string list = forget.substr(std::string("18 0 52 327 ").size());
    for (int k = 0; k < 14; k++) {
        char name[32];
        getStringToken(list.c_str(), '|', 4 + 3 * k, sizeof name - 1, name);
        EXPECT_STREQ(name, skillTable[k].name) << k;
        EXPECT_EQ(getIntegerToken(list.c_str(), '|', 5 + 3 * k), skillLevel(skillTable[k])) << k;
        EXPECT_EQ(getIntegerToken(list.c_str(), '|', 6 + 3 * k), skillSlotCount(skillTable[k])) << k;
    }
    EXPECT_TRUE(startsWith(answer(52, GERD, 0, "3"), "0 1 53 327 It is gone."));
    EXPECT_STREQ(skillTable[2].name, "");
    EXPECT_STREQ(skillTable[3].name, "Weapon Repair");
}

// The offers, the pets and the slots follow each answer, Back gives the
// step before, and the slot's answer pays the chosen offer's price.
TEST_F(ServerSkillShopTest, PiaRunsThePetStepsWithBack)
{
    ASSERT_TRUE(startsWith(talkTo(PIA_X), "24 0 54 328 104006|Pia the Tamer|"));
    const struct {
        int windowNo, button;
        const char* text;
        const char* next;
    } steps[] = {
        {54, 0, "1", "25 0 55 328 "}, {55, 2, "", "24 0 54 328 "}, {54, 0, "1", "25 0 55 328 "},
        {55, 0, "0", "26 0 56 328 "}, {56, 2, "", "25 0 55 328 "}, {55, 0, "0", "26 0 56 328 "},
        {56, 0, "5", "0 1 57 328 "},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.next);
        EXPECT_TRUE(startsWith(answer(s.windowNo, PIA, s.button, s.text), s.next));
    }
    EXPECT_EQ(poll([] { return playerStatus.gold == 2000 ? 1 : 0; }), 1) << "Rush costs 500";
}

}   // namespace
