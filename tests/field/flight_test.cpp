#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/action.h"
#include "core/proc.h"
#include "field/field.h"
#include "field/flight.h"
#include "field/floorfx.h"
#include "field/particles.h"
#include "graphics/displist.h"
#include "test_env.h"

namespace {

class FlightTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        procNo = PROC_FIELD;
        procSubNo = FIELD_FLIGHT;
    }
    void TearDown() override
    {
        endAction();
        GameTest::TearDown();
    }

    static FLIGHT_PARTY party(int graphic, int dir, int seconds)
    {
        FLIGHT_PARTY p{};
        p.graphic = graphic;
        p.dir = dir;
        p.seconds = seconds;
        return p;
    }

    // The flight task at frame t of its flight, after one step.
    static ACTION* flightAt(int t)
    {
        ACTION* f = createFlightTask();
        static_cast<FLIGHT_CHAIN*>(f->yobi)->counter = t;
        runFlight(f);
        return f;
    }
};

TEST_F(FlightTest, CarrierCrossesOnItsArc)
{
    struct Case {
        int seconds, dir, t;
        int x, y;
    } cases[] = {
        // Direction 3 flies along the screen's x (angle 0).
        {5, 3, 0, 80, 237},
        {5, 3, 120, 272, 290},   // p 40: the top of the arc
        {5, 3, 150, 320, 287},   // p 50: the screen centre
        {5, 3, 300, 560, 171},
        {5, 3, 360, 656, 77},   // late map change: p goes on past 100
        // Direction 2 crosses at 45 degrees.
        {5, 2, 300, 489, 2},
        // A flight of no time counts as one frame.
        {0, 3, 0, 80, 237},
        {0, 3, 1, 560, 171},
        {-2, 3, 1, 560, 171},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, dir " << c.dir << ", frame " << c.t);
        storeFlightParty(party(110782, c.dir, c.seconds));
        ACTION* f = flightAt(c.t);
        EXPECT_EQ(f->x, c.x);
        EXPECT_EQ(f->y, c.y);
        EXPECT_EQ(static_cast<FLIGHT_CHAIN*>(f->yobi)->counter, c.t + 1);
    }
    // The arc turns at p 40, the lowest point on the screen.
    storeFlightParty(party(110782, 3, 5));
    int turn = flightAt(120)->y;
    EXPECT_GT(turn, flightAt(90)->y);
    EXPECT_GT(flightAt(90)->y, flightAt(60)->y);
    EXPECT_GT(turn, flightAt(200)->y);
    EXPECT_GT(flightAt(200)->y, flightAt(300)->y);
}

TEST_F(FlightTest, FlightTimeInFrames)
{
    const std::pair<int, int> cases[] = {{5, 300}, {0, 0}, {1, 60}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    for (auto [seconds, frames] : cases) {
        storeFlightParty(party(1, 0, seconds));
        EXPECT_EQ(flightTime, frames) << seconds;
    }
}

TEST_F(FlightTest, RidersTakeTheirSeats)
{
    FLIGHT_PARTY p = party(110782, 3, 5);
    p.memberIds = {7, 0, 9, 11, 0};
    p.memberGraphics = {100000, 0, 0, 100001, 0};
    storeFlightParty(p);
    ACTION* f = createFlightTask();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->prio, 2);
    EXPECT_EQ(f->dispPrio, 10);
    EXPECT_EQ(f->flags, ACT_DISP_KIND255);
    EXPECT_EQ(f->action, 3);
    EXPECT_EQ(f->animNo, 110782);
    EXPECT_EQ(f->x, -100);
    auto* w = static_cast<FLIGHT_CHAIN*>(f->yobi);
    const bool seated[FLIGHT_SEATS] = {true, false, true, true, false};
    for (int s = 0; s < FLIGHT_SEATS; s++) {
        SCOPED_TRACE(s);
        ASSERT_EQ(w->members[s] != nullptr, seated[s]);
        EXPECT_EQ(w->memberIds[s], p.memberIds[s]);
        if (!seated[s])
            continue;
        ACTION* m = w->members[s];
        EXPECT_EQ(m->func, nullptr);
        EXPECT_EQ(m->flags, ACT_NO_SPRITE);
        EXPECT_EQ(m->action, 3);
        EXPECT_EQ(m->dir, 3);
        EXPECT_EQ(m->animNo, p.memberGraphics[s]);
    }
    runFlight(f);
    // Seat 0 of this carrier facing 3 is (0, -15), seat 3 (-45, -9); seat 2
    // is not listed and sits on the attachment point.
    EXPECT_EQ(w->members[0]->x, f->x);
    EXPECT_EQ(w->members[0]->y, f->y - 15);
    EXPECT_EQ(w->members[2]->x, f->x);
    EXPECT_EQ(w->members[2]->y, f->y);
    EXPECT_EQ(w->members[3]->x, f->x - 45);
    EXPECT_EQ(w->members[3]->y, f->y - 9);

    // The scene's end takes the carrier and its riders with it.
    procSubNo = FIELD_LANDING;
    runAction();
    runAction();
    int live = 0;
    for (ACTION* t = pActTop->next; t != pActBtm; t = t->next)
        live += !t->deleted;
    EXPECT_EQ(live, 0);
}

TEST_F(FlightTest, SeatAndAngleTablesTakeOnlyDirections0To7)
{
    struct Case {
        int graphic, seat, dir;
        SEAT_OFFSET offset;
    } cases[] = {
        {110782, 0, 0, {-41, 15}},    {110787, 1, 7, {0, -15}}, {110784, 3, 4, {-31, -21}}, {110788, 1, 3, {-47, 2}},
        {110793, 2, 1, {0, 38}},      {110788, 0, 3, {0, 0}},   {110781, 0, 0, {0, 0}},     {110794, 2, 1, {0, 0}},
        {110782, 5, 0, {0, 0}},       {110782, -1, 0, {0, 0}},  {110782, 0, 8, {0, 0}},     {110782, 0, -1, {0, 0}},
        {110782, 0, 1 << 20, {0, 0}},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SEAT_OFFSET o = seatOffset(c.graphic, c.seat, c.dir);
        EXPECT_EQ(o.x, c.offset.x) << c.graphic << " " << c.seat << " " << c.dir;
        EXPECT_EQ(o.y, c.offset.y) << c.graphic << " " << c.seat << " " << c.dir;
    }
    const std::pair<int, int> angles[] = {{0, 135}, {3, 0}, {7, 180}, {8, 0}, {-1, 0}, {INT_MIN, 0}};
    for (auto [dir, angle] : angles)
        EXPECT_EQ(swoopAngle(dir), angle) << dir;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("outside 0-7"), std::string::npos);

    // A carrier with a direction from outside the table still flies, at 0
    // degrees, with the wind at 0.
    FLIGHT_PARTY p = party(110782, 12, 5);
    p.memberIds = {3, 0, 0, 0, 0};
    storeFlightParty(p);
    ACTION* f = flightAt(150);
    EXPECT_EQ(f->x, 320);
    EXPECT_EQ(f->y, 287);
    drawSkyScreen();
    EXPECT_EQ(particleState.windDir, 0);
}

TEST_F(FlightTest, SkyScreenSetsTheFlightWind)
{
    const int winds[8] = {315, 270, 225, 180, 135, 90, 45, 0};
    for (int dir = 0; dir < 8; dir++) {
        SCOPED_TRACE(dir);
        storeFlightParty(party(110782, dir, 5));
        particleState.windLevel6 = particleState.windLevel7 = 0;
        dispCount = 0;
        drawSkyScreen();
        EXPECT_EQ(particleState.windDir, winds[dir]);
        EXPECT_EQ(particleState.windLevel6, 2);
        EXPECT_EQ(particleState.windLevel7, 2);
        EXPECT_EQ(particleState.windSpeed, 6.0f);
        int sky = 0;
        for (int i = 0; i < dispCount; i++)
            if (dispSortKeys[i].prio == 0 && dispList[i].attr.partOnly == 1 && dispList[i].attr.srcW == 64)
                sky++;
        EXPECT_EQ(sky, 100);
    }
}

TEST_F(FlightTest, WarpingSubStates)
{
    const std::pair<int, int> cases[] = {{FIELD_FLIGHT_START, 1}, {FIELD_FLIGHT, 1},     {FIELD_LANDING, 1},
                                         {FIELD_LOOP, 0},         {FIELD_MAP_CHANGE, 0}, {253, 0}};
    for (auto [sub, warping] : cases) {
        procSubNo = sub;
        EXPECT_EQ(isWarping(), warping) << sub;
    }
}

TEST_F(FlightTest, StartWithoutAChain)
{
    // Until the party chains can describe the carrier, a warp keeps the
    // flight as it was.
    storeFlightParty(party(110790, 4, 2));
    saveFlightParty();
    EXPECT_EQ(flightGraphic, 110790);
    EXPECT_EQ(flightDir, 4);
    EXPECT_EQ(flightTime, 120);
    procSubNo = FIELD_FLIGHT_START;
    startFlight();
    ACTION* f = findTaskByProc(runFlight);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->dir, 4);
    runAction();
    EXPECT_EQ(f->deleted, 0);
}

}   // namespace

#include "graphics/anim.h"
#include "graphics/gfx_fixture.h"

namespace {

class FloorDemoTest : public GfxTest {
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        initAction();
        procNo = PROC_FIELD;
        dm::DataSet set;
        dm::buildDemoSet(set, false);
        ASSERT_EQ(load(set), 0);
        ASSERT_EQ(loadAnime(), 0);
    }
    void TearDown() override
    {
        endAction();
        GfxTest::TearDown();
    }
};

TEST_F(FloorDemoTest, DemoSetHoldsTheFloorEffectPieces)
{
    struct Piece {
        int first, count, w, h;
    } pieces[] = {
        {14645, 3, 240, 140}, {14648, 1, 640, 960}, {230058, 1, 160, 120}, {232508, 24, 48, 32}, {232532, 16, 96, 64},
    };
    for (const Piece& p : pieces)
        for (int n = p.first; n < p.first + p.count; n++) {
            int16_t w = 0, h = 0;
            ASSERT_GE(indexOf(n), 1) << n;
            ASSERT_EQ(getGraphicSize(indexOf(n), &w, &h), 1);
            EXPECT_EQ(w, p.w) << n;
            EXPECT_EQ(h, p.h) << n;
        }
    // The drifting object flies in motion 3, in every direction; the dust
    // stands in motion 0.
    const std::pair<int, int> anims[] = {{DRIFT_OBJECT_GRAPHIC, 3}, {110096, 0}, {110097, 0}};
    for (auto [anim, motion] : anims)
        for (int dir = 0; dir < 8; dir++) {
            ACTION* t = GetAction(3, 0);
            t->animNo = anim;
            t->action = motion;
            t->dir = dir;
            EXPECT_EQ(stepAnimation(t, 100, 0, 0), 0) << anim << " " << dir;
            EXPECT_GE(t->graphicNo, 1);
        }
}

TEST_F(FloorDemoTest, SkyCoversTheScreen)
{
    startDisplay();
    drawFrame();
    EXPECT_EQ(pixelAt(5, 5), 0);
    storeFlightParty(FLIGHT_PARTY{110782, 2, 5, {}, {}});
    drawSkyScreen();
    drawFrame();
    for (auto [x, y] : {std::pair{5, 5}, {320, 240}, {639, 479}, {63, 47}, {64, 48}})
        EXPECT_NE(pixelAt(x, y), 0) << x << "," << y;
}

}   // namespace
