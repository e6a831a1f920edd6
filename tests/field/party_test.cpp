/*
 * Drives party chains from server records to the end of a flight. A test builds a record, passes
 * it to recvCA or applyCarrierAction, then runs frames and watches the chain's phase, counter,
 * seats and the riders' carried bits. Chains hang in one list headed by partyChainTop and
 * findPartyChain looks them up there by rider id, so tests that make several chains must empty the
 * list between steps. The second fixture loads the demo data set, because take-off and seat height
 * depend on real animation frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/chardata.h"
#include "field/field.h"
#include "life_fixture.h"
#include "field/handlers.h"
#include "windows/service/servicewin.h"

namespace {

class PartyChainTest : public LifeTest {
protected:
    static void ca(const std::string& r) { recvCA(0, r.c_str()); }
    // The player's carried bit is kept in playerStatus, while other characters keep theirs in the
    // state of their object entry. A check on the entry alone would miss the player. Other ids
    // must already have an entry, since the result of entry(id) is dereferenced.
    static bool carried(int id)
    {
        if (id == OWN_ID)
            return (playerStatus.stateFlags & PLAYER_CARRIED) != 0;
        return (entry(id)->state & OBJSTATE_CARRIED) != 0;
    }
};

TEST_F(PartyChainTest, PickUpCarriesThePlayerAndSurvivesOffScreen)
{
    own(50, 50);
    // The last argument, 2, is the carrier's direction. The record itself carries no direction for
    // a pick-up, so the 2 expected in party.dir further down can only come from this character.
    ACTION* carrier = chara(5, 51, 50, 2);
    chara(9, 49, 50);
    // These three start away from their idle values so that the pick-up has something to reset:
    // the window type must end at -1, the other two at 0.
    serverWindowState.serverWindowType = 3;
    rebirthOn = 1;
    itemSlotLock[7] = 1;
    // carrier 5, 4 seconds, riders: the player and 9
    ca(carrierRecord(OWN_ID, 50, 50, CARRIER_PICK_UP, 0, {5, 4, OWN_ID, 9, 0, 0, 0}));
    ACTION* chain = findPartyChain(OWN_ID);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(findPartyChain(9), chain);
    EXPECT_EQ(chain->animNo, 100000);
    EXPECT_EQ(carrier->animNo, 0) << "only the chain draws the carrier";
    EXPECT_TRUE(carried(OWN_ID));
    EXPECT_TRUE(carried(9));
    EXPECT_EQ(serverWindowState.serverWindowType, -1);
    EXPECT_EQ(rebirthOn, 0);
    EXPECT_EQ(itemSlotLock[7], 0);

    FLIGHT_PARTY party{};
    // The chain is turned back into a flight description. The carrier's id 5 is left out, so the
    // riders start at memberIds[0], and the zero ids of the record stay as empty seats.
    ASSERT_EQ(describeCarrierChain(chain, &party), 1);
    EXPECT_EQ(party.seconds, 4);
    EXPECT_EQ(party.dir, 2);
    EXPECT_EQ(party.memberIds[0], OWN_ID);
    EXPECT_EQ(party.memberIds[1], 9);
    EXPECT_EQ(party.memberIds[2], 0);

    // Boarding, take-off and a long spiral: the player's chain stays.
    bool tookOff = false;
    // Take-off is only a passing phase, so it is noted during the loop; a look at the phase after
    // 3000 frames would find the spiral. The same number of frames is enough for a chain without
    // the player to end, which the next test shows.
    for (int i = 0; i < 3000; i++) {
        frame();
        tookOff = tookOff || chainPhase(chain) == CHAIN_TAKE_OFF;
    }
    EXPECT_TRUE(tookOff);
    EXPECT_EQ(findPartyChain(OWN_ID), chain);
    EXPECT_GT(chainWork(chain)->counter, 300);
    EXPECT_TRUE(carried(OWN_ID));
    // Both riders sit on the carrier in riding form.
    PARTY_CHAIN* w = chainWork(chain);
    for (int seat : {0, 1}) {
        ASSERT_NE(w->members[seat], nullptr);
        EXPECT_EQ(memberPhase(w->members[seat]), MEMBER_ABOARD);
        EXPECT_EQ(w->members[seat]->action, ACTION_RUN);
    }
    EXPECT_EQ(w->members[2], nullptr);
    deletePartyChains();
    EXPECT_EQ(partyChainTop, nullptr);
    EXPECT_EQ(findPartyChain(OWN_ID), nullptr);
}

// With the player not among the riders, the chain ends by itself instead of spiralling on. Its end
// does not clear the rider's carried bit: that bit outlives the chain, so code that removes a
// chain must not take it for a landing.
TEST_F(PartyChainTest, PickUpWithoutThePlayerFliesOffAndGoes)
{
    own(50, 50);
    chara(5, 51, 50, 2);
    chara(9, 49, 50);
    ca(carrierRecord(9, 49, 50, CARRIER_PICK_UP, 0, {5, 4, 9, 0, 0, 0, 0}));
    ASSERT_NE(findPartyChain(9), nullptr);
    EXPECT_FALSE(carried(OWN_ID));
    for (int i = 0; i < 3000 && findPartyChain(9); i++)
        frame();
    EXPECT_EQ(findPartyChain(9), nullptr);
    EXPECT_TRUE(carried(9)) << "the rider stays hidden until the server says more";
}

TEST_F(PartyChainTest, SwoopTouchesDownOnFrameFiftyAndRidersReappear)
{
    own(50, 50);
    chara(9, 52, 50);
    // carrier graphic 110790, direction 3 (angle 0), riders 9 and the player
    ca(carrierRecord(9, 51, 51, CARRIER_SWOOP, 0, {110790, 3, 9, OWN_ID, 0, 0, 0}));
    ACTION* chain = findPartyChain(9);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(carried(9));
    EXPECT_TRUE(carried(OWN_ID));
    int touchdown = -1, firstBack = -1, bothBack = -1;
    // The counter is read before frame() so that a touchdown is booked under the count the frame
    // began with. Down means that x2, y2 has met x, y. firstBack takes the first frame with either
    // rider visible, bothBack the first with both, and the "< 0" tests keep the earliest frame of
    // each.
    for (int f = 0; f < 400 && findPartyChain(9); f++) {
        int c = chainWork(chain)->counter;
        frame();
        if (chain->x2 == chain->x && chain->y2 == chain->y && touchdown < 0)
            touchdown = c;
        if (firstBack < 0 && (!carried(9) || !carried(OWN_ID)))
            firstBack = c;
        if (bothBack < 0 && !carried(9) && !carried(OWN_ID))
            bothBack = c;
    }
    EXPECT_EQ(touchdown, 50);
    EXPECT_GT(firstBack, 50) << "nobody jumps off before the carrier is down";
    EXPECT_GT(bothBack, 50);
    EXPECT_LT(bothBack, 90);
    EXPECT_EQ(findPartyChain(9), nullptr) << "the carrier flew off and went";
}

TEST_F(PartyChainTest, RiderWithoutATaskWaitsForIt)
{
    own(50, 50);
    chara(9, 52, 50);
    // This makes the entry for character 10 but no task, as happens when a character is known
    // before it can be drawn. The carried bit can be set at once because it lives on the entry;
    // the seat has to stay null.
    ASSERT_EQ(addObjectEntry(10, 100000, 53, 50, 4, "Late", "", 1, 0, 0, 0, 1), 1);
    ca(carrierRecord(9, 51, 51, CARRIER_SWOOP, 0, {110790, 3, 9, 10, 0, 0, 0}));
    ACTION* chain = findPartyChain(10);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(carried(10)) << "hidden on its entry";
    frame();
    EXPECT_NE(chainWork(chain)->members[0], nullptr);
    EXPECT_EQ(chainWork(chain)->members[1], nullptr);
    // Seats without a member are tried again on later frames, so the one frame after the task
    // appears is enough to fill seat 1. Filling seats only when the chain is made would leave this
    // rider out of the landing.
    createObjectTask(10);
    frame();
    EXPECT_NE(chainWork(chain)->members[1], nullptr);
    for (int f = 0; f < 200 && findPartyChain(10); f++)
        frame();
    EXPECT_FALSE(carried(10));
}

TEST_F(PartyChainTest, SwoopSeatsByCarrierKind)
{
    own(50, 50);
    for (int id : {11, 12, 13, 14, 15})
        chara(id, 40 + id, 60);
    ca(carrierRecord(11, 51, 51, CARRIER_SWOOP, 0, {110790, 3, 11, 12, 13, 14, 15}));
    ACTION* chain = findPartyChain(11);
    ASSERT_NE(chain, nullptr);
    // One frame is needed before the seats can be read, because members are attached and placed
    // while the chain runs, not when the record arrives.
    frame();
    PARTY_CHAIN* w = chainWork(chain);
    // No animation data: every offset but the seat's is 0.
    struct {
        int seat, dx, dy;
    } cases[] = {{0, 0, 0}, {1, -47, 2}, {2, -97, 0}, {3, 0, 0}, {4, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.seat);
        ACTION* m = w->members[c.seat];
        ASSERT_NE(m, nullptr);
        // Seats are measured from the carrier's current drawing place, x2 and y2, so the result
        // does not depend on how far the swoop has come. For seat 1 the rider is 47 to the left of
        // that place and 2 below it.
        EXPECT_EQ(m->x2 - chain->x2, c.dx);
        EXPECT_EQ(m->y2 - chain->y2, c.dy);
    }
}

TEST_F(PartyChainTest, MembersAreChainedLowestOnScreenFirst)
{
    own(50, 50);
    for (int id : {11, 12, 13})
        chara(id, 40 + id, 60);
    // Seats 0, 1 and 2 of a kind-2 carrier facing 0: y offsets 0, 15, 27.
    ca(carrierRecord(11, 51, 51, CARRIER_SWOOP, 0, {110790, 0, 11, 12, 13, 0, 0}));
    frame();
    ACTION* chain = findPartyChain(11);
    ASSERT_NE(chain, nullptr);
    // The index points to the carrier's record in the draw list of the frame just run, and the
    // riders hang from it through frontExtras. It is checked for a negative value before it is
    // used as an index.
    int record = chainDrawIndex(chain);
    ASSERT_GE(record, 0);
    std::vector<int> ys;
    for (MAP_DRAW* e = mapDrawList[record].frontExtras; e; e = e->frontExtras)
        ys.push_back(e->screenY);
    ASSERT_EQ(ys.size(), 3u);
    // A larger screen y is lower on the screen, so seat 2 with 27 comes first, then seat 1 with 15
    // and seat 0 with 0: the reverse of the order in which the record names them.
    EXPECT_EQ(ys[0] - chain->y2, 27);
    EXPECT_EQ(ys[1] - chain->y2, 15);
    EXPECT_EQ(ys[2] - chain->y2, 0);
}

TEST_F(PartyChainTest, RecordsThatAreNotCarriersOrAreBadAreLeftOrDropped)
{
    own(50, 50);
    chara(9, 52, 50);
    struct Case {
        // f6 and f7 are the first two numbers after the record's header and their meaning depends
        // on the code. A swoop reads them as graphic and direction, a pick-up as carrier id and
        // seconds, so 4242 is searched for as a character.
        int code, f6, f7;
        bool consumed, chain;
    } cases[] = {
        {80, 110790, 3, false, false},
        {0, 110790, 3, false, false},
        {CARRIER_SWOOP, 110790, 8, true, false},   // direction outside 0-7
        {CARRIER_SWOOP, 110790, -1, true, false},
        {CARRIER_PICK_UP, 4242, 3, true, false},   // no such carrier
        {CARRIER_SWOOP, 110790, 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string r = carrierRecord(9, 51, 51, c.code, 0, {c.f6, c.f7, 9, 0, 0, 0, 0});
        // A return of 0 leaves the record to the caller, as with code 80, one below the pick-up's
        // 81. A bad carrier record still returns 1, so it counts as handled although no chain is
        // made.
        EXPECT_EQ(applyCarrierAction(9, 51, 51, 0, c.code, r.c_str()), c.consumed ? 1 : 0);
        EXPECT_EQ(findPartyChain(9) != nullptr, c.chain);
        deletePartyChains();
    }
    // A record about a character without a task is consumed and does nothing.
    std::string r = carrierRecord(77, 51, 51, CARRIER_SWOOP, 0, {110790, 3, 9, 0, 0, 0, 0});
    EXPECT_EQ(applyCarrierAction(77, 51, 51, 0, CARRIER_SWOOP, r.c_str()), 1);
    EXPECT_EQ(partyChainTop, nullptr);
    // Empty seats never match.
    EXPECT_EQ(findPartyChain(0), nullptr);
}

// Id 21 is put on two chains to show the order of the search. The chain made first is found first;
// once a is unlinked, the same search reaches b. The ids sit in slots 0, 2 and 4, so a search that
// stopped at the first slot would fail.
TEST_F(PartyChainTest, ChainListKeepsOrderAndForgets)
{
    ACTION* a = createCarrierSprite(110790, 1, 1, 0);
    ACTION* b = createCarrierSprite(110790, 2, 2, 0);
    ACTION* c = createCarrierSprite(110790, 3, 3, 0);
    chainWork(a)->memberIds[0] = 21;
    chainWork(b)->memberIds[2] = 21;
    chainWork(c)->memberIds[4] = 22;
    EXPECT_EQ(findPartyChain(21), a);
    unlinkPartyChain(a);
    EXPECT_EQ(findPartyChain(21), b);
    EXPECT_EQ(findPartyChain(22), c);
    clearPartyChains();
    EXPECT_EQ(findPartyChain(22), nullptr);
}

TEST_F(PartyChainTest, FlightTaskIsAChainThatDeletePartyChainsRemoves)
{
    FLIGHT_PARTY p{};
    p.graphic = 110782;
    p.dir = 3;
    p.seconds = 5;
    p.memberIds = {OWN_ID, 0, 0, 0, 0};
    // createFlightTask takes no argument and works from the stored party, so the party must be
    // stored first. The new task joins the same list as carrier chains and is found by its rider's
    // id.
    storeFlightParty(p);
    ACTION* f = createFlightTask();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(findPartyChain(OWN_ID), f);
    deletePartyChains();
    EXPECT_EQ(partyChainTop, nullptr);
}

TEST_F(PartyChainTest, RidingRule)
{
    // The numbers sit on both sides of the range ends: 114169 still gives 3 and 114170 gives 0,
    // just as 110373 gives 11 and 110374 gives 0. Graphics outside the ranges give 0.
    struct {
        int graphic, action;
    } cases[] = {
        {114000, 3},  {114169, 3}, {114170, 0},  {100000, 11}, {100999, 11}, {101000, 0}, {105000, 11},
        {106800, 11}, {106801, 0}, {110350, 11}, {110373, 11}, {110374, 0},  {0, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(ridingAction(c.graphic), c.action) << c.graphic;
}

}   // namespace

#include "graphics/anim.h"
#include "graphics/gfx_fixture.h"
#include "net/rpc.h"

namespace {

class LifeDemoTest : public GfxTest {
protected:
    // The order counts here: the data set is loaded before the animations, and the map size and
    // the player's cell are set before the view window is worked out from them.
    void SetUp() override
    {
        GfxTest::SetUp();
        initAction();
        procNo = PROC_FIELD;
        procSubNo = 0;
        dm::DataSet set;
        dm::buildDemoSet(set, false);
        ASSERT_EQ(load(set), 0);
        ASSERT_EQ(loadAnime(), 0);
        mapWidth = mapHeight = 100;
        setPlayerGrid(50, 50);
        updateViewWindow();
        playerStatus.objectId = 7;
    }
    void TearDown() override
    {
        releaseAllSpeech();
        endAction();
        GfxTest::TearDown();
    }
};

TEST_F(LifeDemoTest, DemoSetAnimatesCarriersMarkersAndPuff)
{
    struct Anim {
        // Each row is a range of numbers with its actions and directions. The first one covers 12
        // numbers, 4 actions and 8 directions, which makes 384 combinations; the whole table makes
        // 400.
        int first, last, actions, dirs;
    } anims[] = {{110782, 110793, 4, 8}, {103100, 103100, 1, 1}, {110401, 110414, 1, 1}, {100610, 100610, 1, 1}};
    for (const Anim& a : anims)
        for (int n = a.first; n <= a.last; n++)
            for (int act = 0; act < a.actions; act++)
                for (int dir = 0; dir < a.dirs; dir++) {
                    ACTION* t = GetAction(3, 0);
                    t->animNo = n;
                    t->action = act;
                    t->dir = dir;
                    ASSERT_EQ(stepAnimation(t, 100, 0, 0), 0) << n << " " << act << " " << dir;
                    EXPECT_GE(t->graphicNo, 1);
                    if (a.first == 110782) {
                        EXPECT_EQ(t->frameOffY, -24) << "the riders' seat";
                    }
                }
    for (int n : {22335, 245230, 245231, 245232})
        EXPECT_GE(indexOf(n), 1) << n;
}

TEST_F(LifeDemoTest, PickUpPlaysItsTakeOffOnceThenSpirals)
{
    setPlayerChara(100000, 50, 50, 4);
    setCharaObject(5, 110782, 51, 50, 2, "Car", "", "", 1, 0, 0, 0, 1);
    char code[16];
    // The code field travels in base 62, where 81 is 1 * 62 + 19 and so takes two digits. The
    // small ids 5 and 7 read the same in both bases and are written directly.
    encodeBase62(CARRIER_PICK_UP, code, sizeof code);
    // id 7, code 81: carrier 5, 3 s, the player
    std::string r = std::string("7|0|0|") + code + "|0|5|3|7|0|0|0|0";
    recvCA(0, r.c_str());
    ACTION* chain = findPartyChain(7);
    ASSERT_NE(chain, nullptr);
    int takeOff = -1, spiral = -1;
    // The counter's sign tells the stages apart: it is below 0 during take-off and above 0 in the
    // spiral. Both first frames are kept, so their difference is the length of the take-off.
    for (int f = 0; f < 200 && spiral < 0; f++) {
        resetDrawLists();
        runAction();
        if (takeOff < 0 && chainWork(chain)->counter < 0)
            takeOff = f;
        if (takeOff >= 0 && chainWork(chain)->counter > 0)
            spiral = f;
    }
    ASSERT_GE(takeOff, 0);
    // Action 2 plays through its two pictures before the spiral starts.
    EXPECT_GT(spiral - takeOff, 2);
    resetDrawLists();
    runAction();
    EXPECT_EQ(chain->action, ACTION_RUN);
    // The player sits on the seat over the carrier's back.
    ACTION* m = chainWork(chain)->members[0];
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(memberPhase(m), MEMBER_ABOARD);
}

}   // namespace
