// The test server's skills and work (skills.script with work.script, also
// in demo.script) against the client's requests: the skills, abilities and
// recipes arrive as core's fill rules read them, and each work request gets
// the result lines the script writes, the bag changing with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/status.h"
#include "net/dispatcher.h"
#include "net/senders.h"
#include "server_fixture.h"

namespace {

// The lines read by the readers below, as "NAME args".
std::vector<std::string> heardLines;

void heard(const std::string& line) { heardLines.push_back(line); }

std::string text(const char* s) { return s ? s : ""; }

constexpr SERVER_HANDLER_ROW readers[] = {
    {"IA", [](int, const SERVER_ARGS& a) { fillItemsIA(a.s[1]); }},
    {"I",
     [](int, const SERVER_ARGS& a) {
         heard("I " + text(a.s[1]));
         fillItemsI(a.s[1]);
     }},
    {"CS",
     [](int, const SERVER_ARGS& a) {
         heard("CS " + text(a.s[1]));
         fillSkillsCS(a.s[1]);
     }},
    {"CT", [](int, const SERVER_ARGS& a) { fillSkillTechs(a.i[1], a.s[2]); }},
    {"PT", [](int, const SERVER_ARGS& a) { fillPetTechs(a.i[1], a.s[2]); }},
    {"IR",
     [](int, const SERVER_ARGS& a) {
         heard("IR " + std::to_string(a.i[1]));
         fillRecipes(a.i[1], a.s[2]);
     }},
    {"TU",
     [](int, const SERVER_ARGS& a) {
         heard("TU " + std::to_string(a.i[1]) + " " + std::to_string(a.i[2]) + " " + text(a.s[3]));
     }},
    {"GFL", [](int, const SERVER_ARGS& a) { heard("GFL " + text(a.s[1])); }},
    {"GPD", [](int, const SERVER_ARGS& a) { heard("GPD " + text(a.s[1])); }},
    {"BT", [](int, const SERVER_ARGS& a) { heard("BT " + std::to_string(a.i[1]) + " " + std::to_string(a.i[2])); }},
    {"CP2", [](int, const SERVER_ARGS& a) { fillStatusCP2(a.s[1]); }},
    {"B", [](int, const SERVER_ARGS& a) { heard("B " + text(a.s[1])); }},
};

class ServerSkillsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        heardLines.clear();
        registerServerHandlers(readers);
    }

    // Logs in to a tools script as "demo" and waits for the skills and the
    // work's status.
    void enter(const char* script)
    {
        listDemoCharacters(script);
        requestCharLogin();
        ASSERT_EQ(poll(waitCharLogin), 1);
        ASSERT_EQ(poll([] { return skillTable[14].techs[0].present && playerStatus.rebirthValue == 6; }), 1)
            << readFile("server.log");
        ASSERT_EQ(hear("BT 3600 0"), 1);
    }

    // Frames until the line was read; 1 when it came.
    int hear(const std::string& line)
    {
        return poll([&] {
            for (const auto& l : heardLines)
                if (l == line)
                    return 1;
            return 0;
        });
    }

    // The next line read after the ones heard so far, whatever it is.
    std::string next()
    {
        size_t before = heardLines.size();
        poll([&] { return heardLines.size() > before ? 1 : 0; });
        return heardLines.size() > before ? heardLines[before] : "";
    }

    // The first "TU" result read after the first `before` lines ("" when
    // none came).
    std::string resultAfter(size_t before)
    {
        std::string out;
        poll([&] {
            for (size_t k = before; k < heardLines.size(); k++)
                if (heardLines[k].rfind("TU ", 0) == 0) {
                    out = heardLines[k];
                    return 1;
                }
            return 0;
        });
        return out;
    }

    bool logged(const std::string& line) const
    {
        return ("\n" + readFile("server.log")).find("\n" + line + "\n") != std::string::npos;
    }
};

TEST_F(ServerSkillsTest, SkillsOfEveryCategoryArriveWithTheirValuesInPlace)
{
    enter("skills.script");
    const struct {
        int skill, kind, category, level, maxLevel, slots, fpPercent;
    } skills[] = {
        {0, 1, 0, 3, 10, 2, 100},    {1, 200, 1, 2, 10, 2, 80},   {2, 255, 1, 1, 10, 1, 100},
        {3, 217, 2, 2, 10, 1, 100},  {6, 220, 2, 1, 10, 1, 100},  {7, 221, 3, 1, 10, 1, 100},
        {10, 224, 3, 1, 10, 1, 100}, {11, 225, 4, 2, 10, 1, 100}, {13, 227, 4, 1, 10, 1, 100},
        {14, 230, 5, 1, 1, 1, 100},
    };
    for (const auto& k : skills) {
        SCOPED_TRACE(k.skill);
        const SKILL_DATA& s = skillTable[k.skill];
        EXPECT_EQ(skillKindCode(s), k.kind);
        EXPECT_EQ(s.category, k.category);
        EXPECT_EQ(skillLevel(s), k.level);
        EXPECT_EQ(skillMaxLevel(s), k.maxLevel);
        EXPECT_EQ(skillSlotCount(s), k.slots);
        EXPECT_EQ(skillFpPercent(s), k.fpPercent);
    }
    EXPECT_STREQ(skillTable[1].name, "Smithing");
    EXPECT_EQ(skillExp(skillTable[0]), 120);
    EXPECT_EQ(skillNextExp(skillTable[0]), 300);
    // The battle skill's abilities: two usable, aimed at one foe; the third
    // not usable yet.
    const SKILL_TECH* t = skillTable[0].techs;
    EXPECT_STREQ(t[1].name, "Double Slash");
    EXPECT_EQ(techFpCost(t[1]), 8);
    EXPECT_EQ(techLevel(t[1]), 2);
    EXPECT_EQ(techTargetFlags(t[1]), 0x475);
    EXPECT_TRUE(isTechUsable(t[1]));
    EXPECT_FALSE(isTechUsable(t[2]));
    EXPECT_EQ(t[3].present, 0);
    // The pet's techniques, the status the work needs, the materials.
    EXPECT_STREQ(petTable[0].techs[1].name, "Howl");
    EXPECT_EQ(playerStatus.valueD17, 20);
    EXPECT_EQ(itemTable[21].valueI12, 25);
    EXPECT_EQ(itemTable[23].flags, 0x800);
    EXPECT_EQ(itemTable[24].used, 0);

    // The recipes, the same with and without the rebirth's +100.
    for (int asked : {1, 101}) {
        SCOPED_TRACE(asked);
        std::memset(skillTable[1].recipes, 0, sizeof skillTable[1].recipes);
        sendIR(netSocket, asked);
        ASSERT_EQ(next(), "IR 1") << readFile("server.log");
        const RECIPE* r = skillTable[1].recipes;
        EXPECT_STREQ(r[0].name, "Iron Sword");
        EXPECT_EQ(recipeId(r[0]), 1);
        EXPECT_EQ(recipeTime(r[0]), 1);
        EXPECT_EQ(recipeItemKey(r[0]), 3);
        EXPECT_EQ(recipeFpCost(r[0]), 10);
        EXPECT_TRUE(isRecipeMakeable(r[0]));
        EXPECT_EQ(r[0].ingredients[0].id, 41);
        EXPECT_EQ(r[0].ingredients[0].amount, 2);
        EXPECT_EQ(r[0].ingredients[2].id, -1);
        EXPECT_FALSE(isRecipeMakeable(r[1]));
        EXPECT_EQ(recipeTime(r[2]), 0);
        EXPECT_EQ(recipeId(r[3]), -1);
    }

    // "SKSW": the two skills exchange their display places, once each way.
    sendSKSW(netSocket, 0, 13);
    ASSERT_EQ(next().rfind("CS 0|1|Sword Mastery|", 0), 0u);
    EXPECT_EQ(skillTable[0].displayKey, 13);
    EXPECT_EQ(skillTable[13].displayKey, 0);
    EXPECT_EQ(skillOrder[0].index, 13);
    sendSKSW(netSocket, 13, 0);
    ASSERT_EQ(next().rfind("CS ", 0), 0u);
    EXPECT_EQ(skillOrder[0].index, 0);
}

// Each work request and the result the script answers it with, in turn:
// every work alternates between its results, the rebirth variant (+100)
// takes the same turns.
TEST_F(ServerSkillsTest, WorkRequestsGetTheirResultsInTurn)
{
    enter("skills.script");
    const struct {
        int skill, row, target;
        const char* text;
        const char* result;
    } work[] = {
        {1, 0, -1, "1|19|20", "TU 1 1 12|0|0|1|0|0|0|26580"},    // a sword made
        {101, 0, -1, "1|19|20", "TU 0 1 5|0|0|0|0|0|0|26580"},   // failed, with rebirth
        {1, 0, -1, "1|19|20", "TU 1 1 30|0|1|0|1|2|0|26580"},    // a level-up
        {2, 0, -1, "23|21", "TU 1 1 8|0|0|0|1|0|0|26580"},       // a gem set
        {2, 0, -1, "23|22", "TU 0 1 2|0|0|0|0|0|1|0"},           // its soul lost
        {5, 0, 11, "", "TU 1 2 6|0|0|0|0|1|0"},                  // appraised
        {6, 0, 10, "Arin", "TU 0 2 1|0|1|0|0|0|0"},              // an engraving failed
        {3, 1, 10, "", "TU 1 2 6|0|0|0|0|1|0"},                  // repaired
        {7, 0, 2, "", "TU 1 3 4|0|0|0|0|0|0"},                   // disguised
        {108, 0, 3, "", "TU 0 3 1|0|0|0|0|0|0"},                 // transform failed
        {9, 1, 1, "", "TU 1 3 5|0|0|1|0|0|12"},                  // first aid: 12 LP
        {9, 0, 0, "", "TU 0 3 1|0|0|0|0|0|0"},                   // not possible
        {10, 0, 2, "", "TU 1 3 6|0|1|0|0|1|4"},                  // healed
        {110, 0, 2, "", "TU 0 3 1|0|0|0|0|0|2"},                 // worse
        {10, 0, 2, "", "TU 1 3 3|0|0|0|0|0|1"},                  // a little
        {10, 0, 2, "", "TU 0 3 1|0|0|0|0|0|3"},                  // the soul off
        {12, 0, -1, "", "TU 1 4 3|0|0|0|1|0|26582|Hide"},        // found
        {112, 0, -1, "", "TU 0 4 "},                             // nothing
        {13, 0, -1, "", "TU 1 4 4|0|1|0|0|1|26583|Copper"},
    };
    for (const auto& w : work) {
        SCOPED_TRACE(w.result);
        size_t before = heardLines.size();
        sendTU(netSocket, w.skill, w.row, w.target, w.text);
        EXPECT_EQ(resultAfter(before), w.result) << readFile("server.log");
    }
    // Each craft used a piece of each material and its success put a sword
    // into the bag; the gems are used up, the finds took their slots.
    ASSERT_EQ(poll([] { return itemTable[22].used; }), 1);
    EXPECT_EQ(itemTable[19].count, 9);
    EXPECT_EQ(itemTable[20].count, 2);
    for (int s : {24, 25}) {
        EXPECT_STREQ(itemTable[s].name, "Iron Sword") << s;
        EXPECT_EQ(itemTable[s].flags, 0x800) << s;
    }
    EXPECT_STREQ(itemTable[23].name, "Iron Sword");
    EXPECT_STREQ(itemTable[21].name, "Hide");
    EXPECT_STREQ(itemTable[22].name, "Copper");
    EXPECT_EQ(itemTable[26].used, 0);
    // The riding skill is only logged; every request is, in wire form (an
    // empty text leaves a second blank).
    sendTU(netSocket, 14, 0, -1, "");
    ASSERT_EQ(poll([&] { return logged("MARK riding") ? 1 : 0; }), 1) << readFile("server.log");
    for (const char* line : {"RECV TU 1 0 -1 1|19|20 ", "RECV TU 1D 0 -1 1|19|20 ", "RECV TU 6 0 a Arin ",
                             "RECV TU 1O 0 -1  ", "RECV TU e 0 -1  "})
        EXPECT_TRUE(logged(line)) << line << "\n" << readFile("server.log");
}

// Gathering finds go into the bag until it is full; a find then brings the
// result but no item.
TEST_F(ServerSkillsTest, GatheringFillsTheBag)
{
    enter("skills.script");
    int finds = 0;
    for (int attempt = 0; attempt < 12; attempt++) {
        size_t before = heardLines.size();
        sendTU(netSocket, 11, 0, -1, "");
        std::string result = resultAfter(before);
        if (result == "TU 1 4 3|0|0|1|0|0|26581|Wood")
            finds++;
        else
            EXPECT_EQ(result, "TU 0 4 ") << attempt;
    }
    EXPECT_EQ(finds, 6);
    ASSERT_EQ(poll([] { return itemTable[27].used; }), 1);
    for (int s = 24; s < ITEM_SLOT_COUNT; s++)
        EXPECT_STREQ(itemTable[s].name, "Wood") << s;
    EXPECT_EQ(std::count_if(heardLines.begin(), heardLines.end(),
                            [](const std::string& l) { return l.rfind("I 2", 0) == 0; }),
              4);
}

// The target lists, rebirth's switch and the battle with the skill.
TEST_F(ServerSkillsTest, TargetsRebirthAndTheSkillInBattle)
{
    enter("skills.script");
    sendGFL(netSocket, 9);
    ASSERT_EQ(hear("GFL Eska|0|Slime|1|Bat|1"), 1) << readFile("server.log");
    const struct {
        int row;
        const char* answer;
    } details[] = {
        {1, "GPD Dara|9|0|38|40|12|12|Kiki|2|0|15|15|4|4"},
        {2, "GPD Eska|20|1|70|80|30|30|Mimi|6|0|22|25|8|8|Toto|4|2|10|18|3|6"},
        {0, "GPD "},
    };
    for (const auto& d : details) {
        sendGPD(netSocket, d.row);
        EXPECT_EQ(next(), d.answer);
    }
    sendAC(netSocket, 20, 15, '=');
    EXPECT_EQ(next(), "BT 3600 1");
    sendAC(netSocket, 20, 15, '>');
    EXPECT_EQ(next(), "BT 3600 0");

    sendEN(netSocket, 20, 16);
    ASSERT_EQ(hear("B P|0|10|1|0|0|FFFFFFFF"), 1) << readFile("server.log");
    sendB(netSocket, "S|0|1|A");
    ASSERT_EQ(hear("B M|SKL|0|0|0|0|A|21|1E|FF|END|"), 1);
    for (const char* line : {"RECV GFL 9 ", "RECV GPD 2 ", "RECV AC k f Z ", "RECV AC k f 10 ", "RECV B S|0|1|A "})
        EXPECT_TRUE(logged(line)) << line << "\n" << readFile("server.log");
}

// The default script gives the demo character the same skills and answers
// its work.
TEST_F(ServerSkillsTest, DemoScriptHasTheSkills)
{
    enter("demo.script");
    EXPECT_STREQ(skillTable[11].name, "Felling");
    sendTU(netSocket, 13, 0, -1, "");
    EXPECT_EQ(hear("TU 1 4 4|0|1|0|0|1|26583|Copper"), 1) << readFile("server.log");
    sendGFL(netSocket, 9);
    EXPECT_EQ(hear("GFL Eska|0|Slime|1|Bat|1"), 1);
}

}   // namespace
