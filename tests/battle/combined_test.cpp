#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/numbers.h"
#include "graphics/palette.h"
#include "playback_fixture.h"

namespace {

using Codes = std::vector<int>;

struct Entry {
    int target, flags, value, value2;
    bool operator==(const Entry&) const = default;
};

constexpr int kGraphic = 0x186A0;
constexpr int kImage = 0x5F5E1;
// A close attack of 0 on 10 to follow a command that does not play.
constexpr char kCloseAttack[] = "SKL|0|0|0|0|A|1|5|FF|";

class CombinedTest : public PlaybackTest {
protected:
    // The argument entries queued on a position since its last reset.
    static std::vector<Entry> args(int position)
    {
        COMBATANT* c = combatantOf(pCombatant[position]);
        std::vector<Entry> out;
        for (int i = 0; c && i < c->argWrite; i++)
            out.push_back({c->args[i].target, c->args[i].flags, c->args[i].value, c->args[i].value2});
        return out;
    }

    // The test figures have no animations: a cast gets its hit frame here.
    static int castFrame()
    {
        for (ACTION* t : pCombatant)
            if (t && t->state == 65)
                t->animEffect = 10005;
        return frame();
    }

    static int castToEnd(int limit = 3000)
    {
        for (int i = 0; i < limit; i++)
            if (castFrame() != PLAYBACK_RUNNING)
                return i + 1;
        return -1;
    }

    // The text is taken, its first task started and its first step run.
    static void start(const std::string& text)
    {
        play("M|" + text);
        frame();
        frame();
        frame();
    }

    static void empty(int position)
    {
        deleteAction(pCombatant[position]);
        pCombatant[position] = nullptr;
    }

    static int count(ActionFunc func)
    {
        int n = 0;
        for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
            if (!a->deleted && a->func == func)
                n++;
        return n;
    }

    // What a figure made from the text holds.
    struct Figure {
        const char* name;
        int level, lp, maxLp, fp, maxFp;
        int position;
    };
    static void expectFigure(ACTION* t, const Figure& f)
    {
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->charaText + CHARA_NAME, f.name);
        EXPECT_EQ(t->animNo, kGraphic);
        EXPECT_EQ((std::vector<int>{t->level, t->lp, t->maxLp, t->fp, t->maxFp}),
                  (std::vector<int>{f.level, f.lp, f.maxLp, f.fp, f.maxFp}));
        EXPECT_EQ(combatantOf(t)->position, f.position);
    }

    static int stage()
    {
        MOVIE_ACTION* m = movieOf(actionSlots[0]);
        return m ? m->w[MW_STAGE] : -1;
    }
};

// ---- the combined attack ----

TEST_F(CombinedTest, CombinedAttackCarriesTheRunningValueAndRepeatsAllButTheLastStrike)
{
    place(2);
    start("CMB|A|0|1|A|1|1|14|2|1|1E|FF|");
    EXPECT_EQ(args(0), (std::vector<Entry>{{10, 1, 10, 0}}));
    EXPECT_EQ(args(1), (std::vector<Entry>{{10, 1, 30, 0}}));
    EXPECT_EQ(args(2), (std::vector<Entry>{{10, 1, 60, 0}}));
    EXPECT_EQ(combatantOf(pCombatant[0])->repeatHit, 1);
    EXPECT_EQ(combatantOf(pCombatant[1])->repeatHit, 1);
    EXPECT_EQ(combatantOf(pCombatant[2])->repeatHit, 0);
    for (int p : {0, 1, 2})
        EXPECT_EQ(codes(p), (Codes{24, 7, 9, 10, 70, 0, 14, 7, 11, 10})) << p;
    EXPECT_EQ(codes(10), (Codes{0, 26, 11}));
    MOVIE_ACTION* m = movieOf(actionSlots[0]);
    EXPECT_EQ(m->w[MW_LIST_COUNT], 3);
    EXPECT_EQ(m->w[MW_MAIN_ACTOR], 2);
    EXPECT_EQ(m->w[MW_RUNNING], 60);

    // The attackers gather, strike one after the other and go home.
    while (frame() == PLAYBACK_RUNNING && stage() != 3) { }
    EXPECT_EQ(stage(), 3);
    EXPECT_GT(count(runComboGlyph), 0);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    for (int p : {0, 1, 2, 10})
        EXPECT_TRUE(home(p)) << p;
    EXPECT_EQ(pCombatant[10]->lp, 40);   // the last strike takes the sum
}

// A fallen attacker strikes no more, but its value stays in the sum the
// later ones show.
TEST_F(CombinedTest, AFallenAttackerIsPassedOverButCountsInTheSum)
{
    place(2);
    combatantOf(pCombatant[1])->statusFlags |= CST_FALLEN;
    start("CMB|A|0|1|A|1|1|14|2|1|1E|FF|");
    EXPECT_EQ(args(0), (std::vector<Entry>{{10, 1, 10, 0}}));
    EXPECT_TRUE(codes(1).empty());
    EXPECT_EQ(args(2), (std::vector<Entry>{{10, 1, 60, 0}}));
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_LIST_COUNT], 2);
}

// One attacker (1, not the player's own) on 10: what the flags of the last
// strike queue on both.
TEST_F(CombinedTest, TheLastStrikeDecidesTheTargetsEnd)
{
    struct Case {
        const char* entry;
        Codes attacker;   // behind 24, 7, 9, 10, 70, 0, 14
        Codes target;
    };
    const Case cases[] = {
        {"1|5", {7, 11, 10}, {0, 26, 11}},
        {"2|5", {7, 11, 10}, {0, 160, 11}},
        {"21|5", {7, 11, 10}, {0, 26, 11, 44}},
        {"41|5", {7, 11, 10}, {0, 32, 50, 49, 11}},
        {"8|0", {7, 11, 10}, {0, 11}},
        {"1|0", {7, 11, 10}, {0}},
        // counter, heal and guard: the target's last code is dropped
        {"2001|5", {26, 7, 11, 10}, {0, 125}},
        {"2002|5", {160, 7, 11, 10}, {0, 125}},
        {"4001|5", {7, 11, 10}, {0, 126}},
        {"8001|5", {7, 11, 10}, {0, 127}},
        {"2021|5", {26, 11, 44}, {0, 125}},
        {"2041|5", {32, 50, 49, 7, 11, 10}, {0, 125}},
        {"2001|0", {7, 11, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SetUp();
        start(std::string("CMB|A|1|") + c.entry + "|FF|");
        Codes attacker{24, 7, 9, 10, 70, 0, 14};
        attacker.insert(attacker.end(), c.attacker.begin(), c.attacker.end());
        EXPECT_EQ(codes(1), attacker);
        EXPECT_EQ(codes(10), c.target);
        EXPECT_EQ(combatantOf(pCombatant[1])->repeatHit, 0);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        TearDown();
    }
}

TEST_F(CombinedTest, ACounteredStrikeKeepsItsOwnValueAndThePlayersOwnLeavesTheBattle)
{
    start("CMB|A|1|1|A|0|2041|5|FF|");
    EXPECT_EQ(args(1), (std::vector<Entry>{{10, 1, 10, 0}}));
    EXPECT_EQ(args(0), (std::vector<Entry>{{10, 0x2041, 5, 0}}));
    EXPECT_EQ(combatantOf(pCombatant[1])->repeatHit, 1);
    EXPECT_EQ(codes(0), (Codes{24, 7, 9, 10, 70, 0, 14, 32, 221, 7, 11, 10}));
    EXPECT_EQ(codes(10), (Codes{0, 125}));
}

TEST_F(CombinedTest, ThreeGraphicsFollowTheirEntryAndCarryOver)
{
    start("CMB|A|0|800001|5|B|C|D|1|1|5|FF|");
    EXPECT_EQ(args(0),
              (std::vector<Entry>{
                  {10, 0x800001, 5, 0xB}, {10, 0x800001, 0xB, 0xC}, {10, 0x800001, 0xD, 0}, {10, 0x800001, 5, 0xB}}));
    // the second entry has none of its own: the last ones read
    EXPECT_EQ(args(1), (std::vector<Entry>{{10, 1, 10, 0xB}}));
}

TEST_F(CombinedTest, TheComboBannerNeedsTwoAttackersAndAPlainLastHit)
{
    struct Case {
        const char* text;
        bool banner;
    };
    const Case cases[] = {
        {"CMB|A|1|1|5|FF|", false},
        {"CMB|A|1|1|5|0|1|5|FF|", true},
        {"CMB|A|1|1|5|0|5|5|FF|", false},
        {"CMB|A|1|1|5|0|401|5|FF|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        start(c.text);
        for (int i = 0; i < 3000 && actionSlots[0] && stage() != 3; i++)
            frame();
        EXPECT_EQ(stage(), 3);
        EXPECT_EQ(count(runComboGlyph) > 0, c.banner);
        TearDown();
    }
}

// Three plain attackers; one leaves while they gather, or a strike is
// counted twice: the others are still let go and the turn ends.
TEST_F(CombinedTest, ACombinedAttackDoesNotStallOnOneAttacker)
{
    for (bool leaves : {true, false}) {
        SCOPED_TRACE(leaves);
        SetUp();
        place(2);
        start("CMB|A|0|1|A|1|1|14|2|1|1E|FF|");
        ASSERT_EQ(stage(), 1);
        if (leaves) {
            empty(1);
        } else {
            while (frame() == PLAYBACK_RUNNING && stage() != 2) { }
            movieOf(actionSlots[0])->w[MW_PROGRESS] = 1;
        }
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        for (int p : {0, 2, 10})
            EXPECT_TRUE(home(p)) << p;
        TearDown();
    }
}

// Nothing is queued and the turn goes on: no figure is left waiting.
TEST_F(CombinedTest, ACombinedAttackWithoutTargetOrAttackersEndsAtOnce)
{
    for (const char* text : {"CMB|C|0|1|5|FF|", "CMB|FF|0|1|5|FF|", "CMB|A|2|1|5|FF|", "CMB|A|FF|"}) {
        SCOPED_TRACE(text);
        SetUp();
        start(text);
        for (int p : {0, 1, 10, 11})
            EXPECT_EQ(codes(p), Codes{}) << p;
        EXPECT_GT(playToEnd(10), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        TearDown();
    }
}

// A bad combined attack is passed over whole; the attack behind it plays.
TEST_F(CombinedTest, MalformedCombinedAttacksAreSkippedWhole)
{
    std::string tooMany = "CMB|A|";
    for (int p = 0; p < BATTLE_POSITIONS; p++) {
        char field[8];
        std::snprintf(field, sizeof field, "%X|", p);
        if (p != 10)
            tooMany += std::string(field) + "1|5|";   // 21 attackers
    }
    std::string cases[] = {
        "CMB|A|0|1|5|1|1|5|",   // no end mark
        "CMB|A|0|1|5|1|1|",     // cut inside an entry
        tooMany + "FF|",
        "CMB|A|0|1|5|0|1|5|FF|",    // one attacker twice
        "CMB|A|A|1|5|FF|",          // the target among its attackers
        "CMB|A|16|1|5|FF|",         // a position out of range
        "CMB|A|0|800001|5|1|FF|",   // its graphics missing
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        SetUp();
        start(bad + kCloseAttack);
        EXPECT_EQ(codes(10), (Codes{0, 26, 11}));
        EXPECT_EQ(codes(1), Codes{});
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        TearDown();
    }
}

// ---- the pet called out or back ----

TEST_F(CombinedTest, ThePetGaugeCodeComesWithTheOwnersRecallOrACallWithAValue)
{
    struct Case {
        int owner;
        const char* fields;
        bool gauge;
    };
    const Case cases[] = {
        {0, "1|FFFFFFFF|Pochi|186A0|5|64|64|32|32|0", false},
        {0, "1|5|Pochi|186A0|5|64|64|32|32|0", true},
        {0, "0|FFFFFFFF", true},
        {1, "1|5|Pochi|186A0|5|64|64|32|32|0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        SetUp();
        int pet = c.owner + 5;
        if (std::strncmp(c.fields, "0|", 2) == 0)
            place(pet);
        start("MON|" + std::to_string(c.owner) + "|" + c.fields + "|");
        Codes owner = c.gauge ? Codes{39, 216, 66, 65} : Codes{39, 66, 65};
        std::vector<Entry> entries{{pet, 0, 0, 0}, {-1, 0, 0, 0}};
        if (c.gauge)
            entries.insert(entries.begin(), Entry{-2, 0, 0, 0});
        EXPECT_EQ(codes(c.owner), owner);
        EXPECT_EQ(args(c.owner), entries);
        EXPECT_EQ(combatantOf(pCombatant[c.owner])->partner, pet);
        TearDown();
    }
}

TEST_F(CombinedTest, APetCalledOutGrowsInOnTheOwnersPartnerPlace)
{
    start("MON|0|1|5|Pochi|186A0|5|64|78|32|3C|3000000|");
    ACTION* pet = pCombatant[5];
    expectFigure(pet, {"Pochi", 5, 100, 120, 50, 60, 5});
    COMBATANT* c = combatantOf(pet);
    EXPECT_EQ(c->statusFlags, 0x3000000u);
    EXPECT_EQ(pet->scaleX, 0.0f);
    EXPECT_EQ(c->sound1, 204);
    EXPECT_EQ(codes(5), (Codes{78, 52}));
    EXPECT_TRUE(c->sideFlags & SIDE_KNOWN);   // the player's partner
    EXPECT_EQ(combatantOf(pCombatant[0])->effectGraphic, 22338);

    EXPECT_GT(castToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    EXPECT_EQ(pet->scaleX, 1.0f);
    EXPECT_TRUE(home(5));
    EXPECT_TRUE(home(0));
}

TEST_F(CombinedTest, ARecalledPetShrinksAndLeaves)
{
    for (bool fallen : {false, true}) {
        SCOPED_TRACE(fallen);
        SetUp();
        ACTION* pet = place(6);
        if (fallen) {
            // a fallen figure keeps its queue across actions
            COMBATANT* c = combatantOf(pet);
            c->statusFlags |= CST_FALLEN;
            c->codeRead = c->codeWrite = 7;
            c->codes[8] = -1;
        }
        start("MON|1|0|0|");
        EXPECT_EQ(codes(6), (Codes{78, 51, 49}));
        EXPECT_EQ(combatantOf(pet)->sound1, 205);
        EXPECT_EQ(combatantOf(pCombatant[1])->effectGraphic, 22339);
        EXPECT_GT(castToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        EXPECT_EQ(pCombatant[6], nullptr);
        TearDown();
    }
}

// Without a hit frame in the owner's cast the pet goes once the owner is
// done, instead of holding the turn.
TEST_F(CombinedTest, APetGoesEvenWhenTheOwnersCastHasNoHitFrame)
{
    for (const char* text : {"MON|1|0|0|", "MON|1|1|5|Pochi|186A0|5|64|64|32|32|0|"}) {
        SCOPED_TRACE(text);
        SetUp();
        bool recall = text[6] == '0';
        if (recall)
            place(6);
        start(text);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        if (recall)
            EXPECT_EQ(pCombatant[6], nullptr);
        else
            EXPECT_EQ(pCombatant[6]->scaleX, 1.0f);
        TearDown();
    }
}

TEST_F(CombinedTest, APetCommandWaitsWhileThePartnerPlaceIsBusy)
{
    ACTION* pet = place(6);
    combatantOf(pet)->busy = 1;
    start("MON|1|0|0|");
    frame();
    EXPECT_EQ(stage(), 2);
    EXPECT_EQ(codes(1), Codes{});
    combatantOf(pet)->busy = 0;
    frame();
    EXPECT_EQ(stage(), 1);
    EXPECT_EQ(codes(1), (Codes{39, 66, 65}));
    EXPECT_EQ(codes(6), (Codes{78, 51, 49}));
}

TEST_F(CombinedTest, APetCommandOfAnEmptyPlaceEndsAtOnce)
{
    start("MON|C|1|5|Pochi|186A0|5|64|64|32|32|0|");
    EXPECT_EQ(pCombatant[17], nullptr);
    EXPECT_GT(playToEnd(10), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
}

// ---- figures on the extra places ----

constexpr char kArrival[] = "|20|5F5E1|Golem|186A0|A|C8|C8|0|0|0|";

TEST_F(CombinedTest, ASummonedFigureRunsOntoPlace21AndItsSideStepsBack)
{
    palReqNo = 3;
    start(std::string("GMN|33|1|B") + kArrival);
    ACTION* t = pCombatant[21];
    expectFigure(t, {"Golem", 10, 200, 200, 0, 0, 21});
    COMBATANT* c = combatantOf(t);
    EXPECT_EQ(c->sound1, 0x20);
    EXPECT_EQ(t->attrFlagMask, 4);
    EXPECT_EQ(t->attrFlagBits, 4);
    EXPECT_EQ(t->work3, 3);   // the palette asked for again when it leaves
    EXPECT_EQ(c->destX, c->homeX);
    EXPECT_EQ(c->destY, c->homeY);
    EXPECT_EQ(codes(21), (Codes{78, 170, 169, 0, 35, 162, 6, 10, 24, 71, 72}));
    EXPECT_EQ(args(21), (std::vector<Entry>{{13, 0, 40, kImage}, {10, 0, 0, 0}}));
    // 10 is the focus, 11 the summoner
    EXPECT_EQ(codes(10), (Codes{35, 162, 71, 72, 167, 0}));
    EXPECT_EQ(args(10), (std::vector<Entry>{{21, 2, 0, kImage}}));
    EXPECT_EQ(codes(11), (Codes{35, 162, 168}));
    EXPECT_EQ(pCombatant[11]->colorOverride[3], 255);
    EXPECT_EQ(codes(0), Codes{});
    MOVIE_ACTION* m = movieOf(actionSlots[0]);
    EXPECT_EQ(m->w[MW_ACTOR], 11);
    EXPECT_EQ(stage(), 1);
    frame();
    EXPECT_EQ(stage(), 1);   // while 21 is busy
}

TEST_F(CombinedTest, ASummonedFigureOfModeTwoFadesInOrRunsIn)
{
    start(std::string("GMN|32|2|0") + kArrival);
    ACTION* t = pCombatant[20];
    ASSERT_NE(t, nullptr);
    int appearance = args(0).at(0).flags;
    if (appearance == 1) {
        EXPECT_EQ(codes(20), (Codes{78, 170, 169, 0, 35, 162, 166, 24, 71, 72}));
        EXPECT_TRUE(t->flags & ACT_NO_SPRITE);
        EXPECT_EQ(t->colorOverride[3], 0);
    } else {
        EXPECT_EQ(appearance, 2);
        EXPECT_EQ(codes(20), (Codes{78, 170, 169, 0, 35, 162, 6, 10, 24, 71, 72}));
    }
    EXPECT_EQ(codes(0), (Codes{35, 162, 71, 72, 168, 0}));   // focus and summoner
    EXPECT_EQ(codes(1), (Codes{35, 162, 167}));
}

// In, then out again: the side fades out while the newcomer stands there
// and comes back when it leaves.
TEST_F(CombinedTest, ASummonedFigureComesAndGoesWithinOneTurn)
{
    play(std::string("M|GMN|33|1|B") + kArrival);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    ASSERT_NE(pCombatant[21], nullptr);
    EXPECT_TRUE(home(21));
    for (int p : {10, 11})
        EXPECT_TRUE(pCombatant[p]->flags & ACT_NO_SPRITE) << p;
    EXPECT_FALSE(pCombatant[0]->flags & ACT_NO_SPRITE);

    play("M|GMN|33|0|");
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    EXPECT_EQ(pCombatant[21], nullptr);
    for (int p : {10, 11}) {
        EXPECT_FALSE(pCombatant[p]->flags & ACT_NO_SPRITE) << p;
        EXPECT_TRUE(home(p)) << p;
    }
}

// Who lets the newcomer go on: the first figure of its side, else the
// summoner; with neither the newcomer does not wait.
TEST_F(CombinedTest, TheFocusOfASummonedFigure)
{
    struct Case {
        std::vector<int> side;
        const char* summoner;
        int focus;
    };
    const Case cases[] = {
        {{10, 11}, "B", 10},
        {{12}, "0", 12},
        {{}, "0", 0},
        {{}, "FF", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summoner);
        SetUp();
        empty(10);
        empty(11);
        for (int p : c.side)
            place(p);
        start(std::string("GMN|33|1|") + c.summoner + kArrival);
        if (c.focus < 0) {
            EXPECT_EQ(codes(21), (Codes{78, 170, 169, 35, 162, 6, 10}));
            EXPECT_EQ(args(21), (std::vector<Entry>{{13, 0, 40, kImage}}));
        } else {
            EXPECT_EQ(args(21).back(), (Entry{c.focus, 0, 0, 0}));
            Codes focus = c.side.empty() ? Codes{35, 71, 72, 0} : Codes{35, 162, 71, 72, 167, 0};
            EXPECT_EQ(codes(c.focus), focus);
            EXPECT_EQ(args(c.focus), (std::vector<Entry>{{21, 2, 0, kImage}}));
        }
        TearDown();
    }
}

// The figure standing on the place goes, with what it owns.
TEST_F(CombinedTest, ASummonReplacesTheFigureOnItsPlace)
{
    COMBATANT* old = combatantOf(place(21));
    ACTION* mark = GetAction(0, 0);
    ACTION* overlay = GetAction(0, 0);
    old->statusMarkTask = mark;
    old->secondSprite = overlay;
    start(std::string("GMN|33|1|B") + kArrival);
    EXPECT_EQ(mark->deleted, 1);
    EXPECT_EQ(overlay->deleted, 1);
    ASSERT_NE(pCombatant[21], nullptr);
    EXPECT_STREQ(pCombatant[21]->charaText + CHARA_NAME, "Golem");
    EXPECT_EQ(combatantOf(pCombatant[21])->statusMarkTask, nullptr);
    int on21 = 0;
    for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
        if (!a->deleted && a->func == runCombatant && combatantOf(a)->position == 21)
            on21++;
    EXPECT_EQ(on21, 1);
}

// Place 20 written as 50 (hex 32) or as itself (hex 14).
TEST_F(CombinedTest, AFigureLeavesPlace20AndItsSideComesBack)
{
    for (const char* text : {"GMN|32|0|", "GMN|14|0|"}) {
        SCOPED_TRACE(text);
        SetUp();
        ACTION* t = place(20);
        t->work3 = 7;
        start(text);
        EXPECT_EQ(codes(20), (Codes{169, 171, 167, 163, 49}));
        EXPECT_EQ(args(20), (std::vector<Entry>{{7, 0, 40, 0}}));
        for (int p : {0, 1})
            EXPECT_EQ(codes(p), (Codes{166, 163})) << p;
        EXPECT_EQ(codes(10), Codes{});
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        EXPECT_EQ(pCombatant[20], nullptr);
        EXPECT_EQ(pCombatant[0]->colorOverride[3], 255);
        TearDown();
    }
}

// Passed over or ended: the attack behind it plays and the turn ends.
TEST_F(CombinedTest, NewCombatantCommandsThatCannotPlay)
{
    const char* cases[] = {
        "GMN|5|0|",   // not an extra place
        "GMN|FF|0|",
        "GMN|32|3|0|20|5F5E1|Golem|186A0|A|C8|C8|0|0|0|",   // no such mode
        "GMN|32|0|",                                        // nobody there to leave
        "GMN|32|1|0|20|5F5E1|Golem|",                       // cut
    };
    for (const char* bad : cases) {
        SCOPED_TRACE(bad);
        SetUp();
        start(std::string(bad) + kCloseAttack);
        EXPECT_EQ(pCombatant[20], nullptr);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        EXPECT_EQ(pCombatant[10]->lp, 95);   // the attack's hit
        TearDown();
    }
}

}   // namespace
