#include <algorithm>
#include <vector>

#include "playback_fixture.h"

namespace {

using Codes = std::vector<int>;

class Attack : public PlaybackTest {
protected:
    // Plays the frames until the first action has queued its codes.
    static void queueOnly(const std::string& text)
    {
        play(text);
        for (int i = 0; i < 3; i++)
            frame();
    }
};

struct RangedCase {
    const char* text;
    int target;
    Codes actor;
    Codes targetCodes;
};

TEST_F(Attack, RangedFormsAndTheStandardReactions)
{
    const RangedCase cases[] = {
        // strong hit, then home
        {"M|SKL|0|0|1|0|A|2|5|FF|", 10, {38, 147, 53, 24, 15}, {0, 160, 11}},
        // form 2
        {"M|SKL|0|0|2|0|A|1|5|FF|", 10, {38, 147, 53, 24, 15, 41, 23}, {0, 26, 11}},
        // form 3
        {"M|SKL|0|0|3|0|A|1|5|FF|", 10, {38, 147, 53, 24, 18}, {0, 26, 11}},
        // knocked out: the player's own combatant leaves the battle
        {"M|SKL|0|0|1|A|0|42|A|FF|", 0, {38, 147, 53, 24, 15}, {0, 32, 221, 11}},
        // knocked out elsewhere
        {"M|SKL|0|0|1|0|A|42|A|FF|", 10, {38, 147, 53, 24, 15}, {0, 32, 50, 49, 11}},
        // counter: no return
        {"M|SKL|0|0|1|0|A|2001|5|FF|", 10, {38, 147, 53, 24, 15}, {0, 119}},
        // guard
        {"M|SKL|0|0|1|0|A|8001|5|FF|", 10, {38, 147, 53, 24, 15}, {0, 121}},
        // miss
        {"M|SKL|0|0|1|0|A|8|0|FF|", 10, {38, 147, 53, 24, 15}, {0, 11}},
        // dodge
        {"M|SKL|0|0|1|0|A|100|0|FF|", 10, {38, 147, 53, 24, 15}, {0, 11, 74}},
        // a fall
        {"M|SKL|0|0|1|0|A|21|3|FF|", 10, {38, 147, 53, 24, 15}, {0, 26, 11, 44}},
        // kind 95 flinches without a fall, falls with one
        {"M|SKL|251C|0|1|0|A|21|3|FF|", 10, {38, 147, 53, 24, 15}, {0, 26, 11, 44}},
        {"M|SKL|251C|0|1|0|A|1|3|FF|", 10, {38, 147, 53, 24, 15}, {0, 28}},
    };
    for (const RangedCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        queueOnly(c.text);
        int actor = c.target == 0 ? 10 : 0;
        EXPECT_EQ(codes(actor), c.actor);
        EXPECT_EQ(codes(c.target), c.targetCodes);
        TearDown();
    }
}

TEST_F(Attack, TheActorCarriesTheKindAndItsEntries)
{
    queueOnly("M|SKL|6A|7|1|0|A|2|5|B|1|3|FF|");   // kind 1, digit 6, FP 7
    COMBATANT* c = combatantOf(pCombatant[0]);
    EXPECT_EQ(c->fpCost, 7);
    EXPECT_EQ(c->attackForm, 1);
    ASSERT_GE(c->argWrite, 0);
    EXPECT_EQ(codes(11), (Codes{0, 26, 11}));
}

struct CloseCase {
    const char* text;
    Codes attacker;
    Codes target;
};

TEST_F(Attack, CloseCombatCountersFallsAndChains)
{
    const CloseCase cases[] = {
        // a plain hit: walk up, strike, back home
        {"M|SKL|0|0|0|0|A|1|5|FF|", {38, 147, 53, 24, 7, 9, 10, 14, 7, 11, 10}, {0, 26, 11}},
        // a counter: the attacker takes the hit
        {"M|SKL|0|0|0|0|A|2002|5|FF|", {38, 147, 53, 24, 7, 9, 10, 14, 160, 7, 11, 10}, {0, 119}},
        // a counter that knocks the attacker out
        {"M|SKL|0|0|0|1|A|2041|5|FF|", {}, {0, 119}},
        // the target falls
        {"M|SKL|0|0|0|0|A|21|5|FF|", {38, 147, 53, 24, 7, 9, 10, 14, 7, 11, 10}, {0, 26, 11, 44}},
        // two hits of the same attacker: the second walks on
        {"M|SKL|0|0|0|0|A|1|5|0|A|1|5|FF|",
         {38, 147, 53, 24, 7, 9, 10, 14, 24, 3, 14, 7, 11, 10},
         {0, 26, 11, 0, 26, 11}},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        queueOnly(c.text);
        if (!c.attacker.empty()) {
            EXPECT_EQ(codes(0), c.attacker);
        }
        EXPECT_EQ(codes(10), c.target);
        EXPECT_GT(playToEnd(), 0);
        TearDown();
    }
}

TEST_F(Attack, ACounterKnockOutTakesTheAttackerOut)
{
    queueOnly("M|SKL|0|0|0|1|A|2041|5|FF|");
    Codes a = codes(1);
    ASSERT_GE(a.size(), 3u);
    EXPECT_NE(std::find(a.begin(), a.end(), CODE_BLOWN_AWAY), a.end());
    EXPECT_NE(std::find(a.begin(), a.end(), 50), a.end());
    EXPECT_NE(std::find(a.begin(), a.end(), CODE_LEAVE), a.end());
}

TEST_F(Attack, AThirdCombatantCoversTheTarget)
{
    // 0 strikes at 10; 11 steps in and takes the hit
    queueOnly("M|SKL|0|0|0|0|A|201|5|B|FF|");
    EXPECT_EQ(codes(0), (Codes{38, 147, 53, 24, 7, 9, 10, 72, 24, 71, 0, 24, 14, 7, 11, 10}));
    EXPECT_EQ(codes(11), (Codes{0, 39, 78, 67, 34, 73, 7, 4, 42, 71, 10, 74, 72, 0, 26, 71, 72, 38, 11}));
    EXPECT_EQ(codes(10), (Codes{0, 27, 71, 72, 62, 1, 11}));
    EXPECT_EQ(combatantOf(pCombatant[11])->partner, 10);
    EXPECT_GT(playToEnd(), 0);
}

// Kind 260: the target throws the blow on to a second figure, which
// reacts and goes home; the target goes home after it.
TEST_F(Attack, TheBlowGoesOnToASecondTarget)
{
    queueOnly("M|SKL|6590|0|0|0|A|80001|5|B|1|7|FF|");
    EXPECT_EQ(codes(0), (Codes{38, 147, 53, 24, 202, 200, 14, 7, 11, 10}));
    EXPECT_EQ(codes(10), (Codes{0, 203, 11}));
    EXPECT_EQ(codes(11), (Codes{0, 26, 11}));
    EXPECT_GT(playToEnd(), 0);

    // With a cover of the target, the second target's entry comes first in
    // the text and the covering figure throws the blow on.
    TearDown();
    SetUp();
    queueOnly("M|SKL|6590|0|0|0|A|80201|5|1|1|7|B|FF|");
    Codes c = codes(11);
    EXPECT_NE(std::find(c.begin(), c.end(), 203), c.end()) << ::testing::PrintToString(c);
    EXPECT_EQ(codes(1), (Codes{0, 26, 11}));
    EXPECT_GT(playToEnd(), 0);
}

// A covering figure that attacks next in the chain goes on to its target
// instead of home first.
TEST_F(Attack, ACoverThatStrikesNextGoesOnToItsTarget)
{
    queueOnly("M|SKL|0|0|0|0|A|201|5|B|B|0|1001|5|FF|");
    Codes c = codes(11);
    const Codes onward{71, 72, 38, 3, 72};
    EXPECT_NE(std::search(c.begin(), c.end(), onward.begin(), onward.end()), c.end()) << ::testing::PrintToString(c);
    EXPECT_GT(playToEnd(), 0);
}

struct KindCase {
    const char* text;
    Codes attacker;
    Codes target{0, 26, 11};
};

TEST_F(Attack, KindStepsOfCloseCombat)
{
    const KindCase cases[] = {
        // kind 5: the effect graphic and code 66 before the strike
        {"M|SKL|1F4|0|0|0|A|1|5|FF|", {38, 147, 53, 24, 7, 9, 10, 66, 14, 7, 11, 10}},
        // kind 105: its own start and the combo codes
        {"M|SKL|2904|0|0|0|A|1|5|FF|", {38, 156, 53, 24, 7, 9, 10, 97, 98, 14, 7, 11, 10}},
        // kind 94 reads a mark
        {"M|SKL|24B8|0|0|0|A|1|5|3|FF|", {38, 147, 53, 24, 7, 9, 10, 78, 96, 14, 7, 11, 10}},
        // kind 110 pushes nothing at the start
        {"M|SKL|2AF8|0|0|0|A|1|5|FF|", {38, 53, 24, 7, 9, 10, 14, 7, 11, 10}},
        // kinds 72 and 113: the pair's finishing moves in place of the
        // strike, the second finish with 0x80000; the target only shivers
        {"M|SKL|1C20|0|0|0|A|1|5|FF|",
         {38, 147, 53, 24, 7, 9, 10, 61, 39, 73, 78, 71, 5, 39, 78, 5, 74, 79, 66, 58, 35, 72, 7, 11, 10},
         {0, 30}},
        {"M|SKL|2C24|0|0|0|A|80001|5|FF|",
         {38, 147, 53, 24, 7, 9, 10, 61, 39, 73, 78, 71, 5, 39, 78, 5, 74, 79, 66, 55, 72, 7, 11, 10},
         {0, 30}},
        // kind 96 stays where it is and plays its own moves
        {"M|SKL|2580|0|0|0|A|1|5|FF|",
         {38, 147, 53, 24, 78, 75, 34, 89, 34, 92, 90, 34, 76, 34, 73,
          79, 93,  74, 62, 80, 66, 95, 35, 94, 71, 72, 7,  11, 10},
         {0, 26}},
        // kind 260 whose second target ends the chain
        {"M|SKL|6590|0|0|0|A|80001|5|FF|", {38, 147, 53, 24, 202, 200, 14, 7, 11, 10}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        queueOnly(c.text);
        EXPECT_EQ(codes(0), c.attacker);
        EXPECT_EQ(codes(10), c.target);
        TearDown();
    }
}

}   // namespace
