/*
 * Drives the weather particles through whole frames and checks what is left in the shared
 * particleState. A message passed to recvEF sets strengths, wind or a waiting drifting object;
 * each frame then moves the clock on and calls updateParticles, which spawns, moves and releases
 * records taken from a fixed pool. Falling kinds reach the screen as dots through drawParticles,
 * while wind-blown pieces go to the display list and are counted apart in windParticleCount. The
 * outcome also depends on globals set beside the messages: procNo picks field or battle strengths,
 * and walkState, the camera and the floor wind shift the pieces.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/action.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "field/field.h"
#include "field/floorfx.h"
#include "field/particles.h"
#include "graphics/displist.h"
#include "graphics/hooks.h"
#include "graphics/primitives.h"
#include "field/handlers.h"
#include "platform/random.h"
#include "test_env.h"

namespace {

// Fixture that starts each test in the field with a task list and a known random sequence. Its
// helpers read and fill the particle lists directly, so a test can set up a single record without
// waiting for a spawn.
class ParticleTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The task list has to exist before the first frame, because a drifting object creates a
        // task in it. TearDown ends it before the base class takes down the rest.
        initAction();
        procNo = PROC_FIELD;
        // A fixed seed makes spawn positions and the wandering of blocks the same on every run, so
        // the range checks below cannot pass one time and fail the next.
        plat::seedRandom(7);
    }
    void TearDown() override
    {
        endAction();
        GameTest::TearDown();
    }

    // Counts by walking the used list, not by reading the counters, so tests can compare the two.
    // A negative kind counts every record.
    static int countLive(int kind = -1)
    {
        int n = 0;
        for (PARTICLE* p = particleState.particleUsed; p; p = p->next)
            if (kind < 0 || p->kind == kind)
                n++;
        return n;
    }

    // Both lists walk forwards and backwards and hold every record once.
    static void expectListsWhole()
    {
        // One set serves both lists, so a record linked into both fails the insert just like one
        // linked twice in the same list. The size check at the end then shows that no record
        // dropped out of both.
        std::set<const PARTICLE*> seen;
        for (PARTICLE* head : {particleState.particleUsed, particleState.particleFree}) {
            const PARTICLE* prev = nullptr;
            for (PARTICLE* p = head; p; p = p->next) {
                EXPECT_EQ(p->prev, prev);
                EXPECT_TRUE(seen.insert(p).second);
                EXPECT_EQ(p->kind != PARTICLE_FREE, head == particleState.particleUsed);
                prev = p;
            }
        }
        EXPECT_EQ(seen.size(), (size_t)MAX_PARTICLES);
    }

    // A frame at 60 frames a second: the clock moves on, then the step.
    void frame(int n = 1)
    {
        for (int i = 0; i < n; i++) {
            // Three frames take 17 + 16 + 16 = 49 ms. Spawning at low strengths depends on elapsed
            // time, so the clock must move before the step.
            host->advance(i % 3 == 0 ? 17 : 16);
            // Emptied for each frame, so that dispCount and dispSortKeys[0] describe the last
            // frame alone.
            dispCount = 0;
            updateParticles();
        }
    }

    // Takes a record from the pool and fills in the basics; the pool must not be empty, as the
    // result is used unchecked. No counter is raised here, so tests that place a counted kind and
    // rely on its counter set that themselves. For falling kinds dx and dy are pixels per step;
    // for wind pieces they hold the position times 65536.
    static PARTICLE* place(int kind, int x, int y, int dx, int dy)
    {
        PARTICLE* p = takeParticle();
        p->kind = (int16_t)kind;
        p->x = x;
        p->y = y;
        p->dx = dx;
        p->dy = dy;
        return p;
    }
};

TEST_F(ParticleTest, WeatherMessageDecoding)
{
    // The flag bits 1, 2 and 4 choose the strengths, 8 and 0x10 the two winds, 0x20 the drifting
    // object. A wind value packs speed, three digits of direction and one of level: 123456 is
    // speed 12, direction 345, level 6. A drift value packs a delay digit, a direction digit and
    // four digits of amount: 312345 gives 3 * 60 = 180, direction 1 and 2345. A direction digit of
    // 9 comes out as 1.
    struct Case {
        int flags, value;
        int16_t level1, level2, level4, wind6, wind7, dir;
        float speed;
        int16_t timer, driftDirection, amount;
    } cases[] = {
        {8, 123456, 0, 0, 0, 6, 0, 345, 12.0f, -1, 0, 0},
        {0x10, 98765, 0, 0, 0, 0, 5, 876, 9.0f, -1, 0, 0},
        {0x18, 20907, 0, 0, 0, 7, 7, 90, 2.0f, -1, 0, 0},
        {2, 5, 0, 5, 0, 0, 0, 315, 5.0f, -1, 0, 0},
        {7, 3, 3, 3, 3, 0, 0, 315, 5.0f, -1, 0, 0},
        {0x20, 312345, 0, 0, 0, 0, 0, 315, 5.0f, 180, 1, 2345},
        {0x20, 190007, 0, 0, 0, 0, 0, 315, 5.0f, 60, 1, 7},
        {0x20, -1, 0, 0, 0, 0, 0, 315, 5.0f, -1, 0, 0},
        // Strengths are 0-9 and the drifting object's value is -1 or more:
        // others are dropped.
        {1, 12, 0, 0, 0, 0, 0, 315, 5.0f, -1, 0, 0},
        {4, -1, 0, 0, 0, 0, 0, 315, 5.0f, -1, 0, 0},
        {0x20, -312345, 0, 0, 0, 0, 0, 315, 5.0f, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " value " << c.value);
        // Each case starts from the defaults, so the expected 315, 5.0 and -1 show that a message
        // left the fields outside its flags alone.
        resetAllState();
        initAction();
        recvEF(0, c.flags, c.value, "");
        EXPECT_EQ(particleState.particleLevel1, c.level1);
        EXPECT_EQ(particleState.particleLevel2, c.level2);
        EXPECT_EQ(particleState.particleLevel4, c.level4);
        EXPECT_EQ(particleState.windLevel6, c.wind6);
        EXPECT_EQ(particleState.windLevel7, c.wind7);
        EXPECT_EQ(particleState.windDir, c.dir);
        EXPECT_EQ(particleState.windSpeed, c.speed);
        EXPECT_EQ(particleState.driftTimer, c.timer);
        EXPECT_EQ(particleState.driftDir, c.driftDirection);
        EXPECT_EQ(particleState.driftAmount, c.amount);
    }

    // Flags 0 clears the strengths, both winds and the timer.
    recvEF(0, 7, 4, "");
    recvEF(0, 0x18, 20907, "");
    recvEF(0, 0x20, 312345, "");
    recvEF(0, 0, 999, "");
    EXPECT_EQ(particleState.particleLevel1 + particleState.particleLevel2 + particleState.particleLevel4 +
                  particleState.windLevel6 + particleState.windLevel7,
              0);
    EXPECT_EQ(particleState.driftTimer, -1);
    EXPECT_EQ(particleState.windSpeed, 2.0f);   // speed and direction stay
}

TEST_F(ParticleTest, FallingKindsMoveScrollAndLeave)
{
    // scroll is the walking direction, -1 for standing still. Walking adds a shift to the
    // particle's own step: direction 3 gives (-2, 0), so 100 + 3 - 2 = 101; 0 gives (+1, +1), 5
    // gives (0, -2) and 7 gives (+2, 0). The edge rows sit on both sides of a limit: a flake from
    // 738 reaches 739 and stays, one from 739 reaches 740 and is released.
    struct Case {
        const char* what;
        int kind, x, y, dx, dy, scroll;
        int x1, y1;   // after one frame; x1 -999: released
    } cases[] = {
        {"streak", PARTICLE_STREAK, 100, 100, 3, 9, -1, 103, 109},
        {"flake", PARTICLE_FLAKE, 100, 100, 1, 4, -1, 101, 104},
        {"walking 3 moves 2 left", PARTICLE_STREAK, 100, 100, 3, 9, 3, 101, 109},
        {"walking 0", PARTICLE_FLAKE, 100, 100, 0, 3, 0, 101, 104},
        {"walking 5", PARTICLE_FLAKE, 100, 100, 0, 3, 5, 100, 101},
        {"walking 7", PARTICLE_STREAK, 100, 100, 2, 9, 7, 104, 109},
        {"streak leaves at x 640", PARTICLE_STREAK, 637, 100, 3, 9, -1, -999, 0},
        {"streak leaves at y 480", PARTICLE_STREAK, 100, 471, 3, 9, -1, -999, 0},
        {"flake stays up to x 739", PARTICLE_FLAKE, 738, 100, 1, 4, -1, 739, 104},
        {"flake leaves at x 740", PARTICLE_FLAKE, 739, 100, 1, 4, -1, -999, 0},
        {"flake leaves at y 480", PARTICLE_FLAKE, 100, 476, 1, 4, -1, -999, 0},
        {"block leaves only at the bottom", PARTICLE_BLOCK, 2000, 100, -1, 2, -1, 1999, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        initParticles();
        walkState.playerWalkDir = (int16_t)c.scroll;
        PARTICLE* p = place(c.kind, c.x, c.y, c.dx, c.dy);
        // With 4 steps left on the timer a block keeps its shape during the single frame tested
        // here.
        p->shapeTimer = 4;
        frame();
        // The record is back in the free list at this point, so its fields are not looked at.
        if (c.x1 == -999) {
            EXPECT_EQ(countLive(), 0);
            continue;
        }
        ASSERT_EQ(countLive(), 1);
        if (c.kind == PARTICLE_BLOCK) {
            // Blocks wander by one pixel either way.
            EXPECT_NEAR(p->x, c.x1, 1);
            EXPECT_NEAR(p->y, c.y1, 1);
        } else {
            EXPECT_EQ(p->x, c.x1);
            EXPECT_EQ(p->y, c.y1);
        }
        EXPECT_EQ(particleState.particleDrawFlag, 1);
    }

    // A block takes a new size and shade every fifth step.
    initParticles();
    PARTICLE* b = place(PARTICLE_BLOCK, 300, 0, -1, 2);
    b->shapeTimer = 4;
    // The timer runs from 4 down to 0 in four steps without touching the shape; the fifth step
    // picks a new one and sets the timer to 4 again.
    frame(4);
    EXPECT_EQ(b->width, 0);
    frame();
    EXPECT_GE(b->width, 1);
    EXPECT_LE(b->width, 8);
    EXPECT_GE(b->height, 1);
    EXPECT_LE(b->height, 8);
    EXPECT_EQ(b->shapeTimer, 4);
}

// The player walks in direction 3 in these tests, so no new particle
// leaves by the right edge in its first frames.
TEST_F(ParticleTest, SpawnRatesByStrength)
{
    // "EF" 2, 5: six flakes a frame across -200 to 739, nothing else.
    recvEF(0, 2, 5, "");
    walkState.playerWalkDir = 3;
    frame();
    EXPECT_EQ(particleState.particleCount2, 6);
    EXPECT_EQ(countLive(PARTICLE_FLAKE), 6);
    EXPECT_EQ(particleState.particleCount1 + particleState.particleCount4, 0);
    for (PARTICLE* p = particleState.particleUsed; p; p = p->next) {
        // Flakes start between -200 and 739. The first step adds the walking shift of -2 and up to
        // 1 pixel of drift, so the bounds are -202 and 738.
        EXPECT_GE(p->x, -200 - 2);
        EXPECT_LE(p->x, 739 + 1 - 2);
        EXPECT_EQ(p->y, 0);   // one step down from above the top edge
    }

    // Strengths 1 and 2 spawn single particles by time: at strength 1 one frame of 16 or 17 ms is
    // short of the 26 ms needed and two are enough, giving about 30 in 60 frames. The rows from
    // strength 3 up follow (level - 2) times 4 for streaks and times 2 for flakes and blocks, so 9
    // gives 28 and 14.
    struct Case {
        int flags, level, frames;
        int16_t* count;
        int low, high;
    } cases[] = {
        {4, 1, 60, &particleState.particleCount4, 29, 31},   // 26 ms: every second frame
        {4, 2, 60, &particleState.particleCount4, 59, 60},   // every frame
        {2, 1, 60, &particleState.particleCount2, 29, 31}, {2, 2, 60, &particleState.particleCount2, 59, 60},
        {1, 3, 1, &particleState.particleCount1, 4, 4},    {1, 9, 1, &particleState.particleCount1, 28, 28},
        {2, 9, 1, &particleState.particleCount2, 14, 14},  {4, 6, 1, &particleState.particleCount4, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " level " << c.level);
        resetAllState();
        initAction();
        procNo = PROC_FIELD;
        recvEF(0, c.flags, c.level, "");
        walkState.playerWalkDir = 3;
        frame(c.frames);
        EXPECT_GE(*c.count, c.low);
        EXPECT_LE(*c.count, c.high);
        // The counter for the kind must match the list, which also shows that no other kind was
        // spawned.
        EXPECT_EQ(countLive(), *c.count);
    }
}

TEST_F(ParticleTest, BattleUsesItsOwnStrengthsAndNoWind)
{
    // The field strength and field wind are set high on purpose: in battle neither may have an
    // effect. Strength 3 in battleWeather gives 2 flakes a frame, so 6 after three frames.
    particleState.particleLevel1 = 5;
    battleWeather = {0, 3, 0, 0};
    particleState.windLevel6 = 9;
    particleState.windSpeed = 50.0f;
    procNo = PROC_BATTLE;
    walkState.playerWalkDir = 3;
    frame(3);
    EXPECT_EQ(particleState.particleCount1, 0);
    EXPECT_EQ(particleState.particleCount2, 6);
    EXPECT_EQ(particleState.windParticleCount, 0);
    EXPECT_EQ(dispCount, 0);
}

TEST_F(ParticleTest, PoolExhaustion)
{
    recvEF(0, 6, 9, "");
    walkState.playerWalkDir = 3;
    frame(40);
    // 14 + 14 a frame for 40 frames is beyond the pool.
    EXPECT_EQ(countLive(), MAX_PARTICLES);
    EXPECT_EQ(particleState.particleFree, nullptr);
    EXPECT_EQ(particleState.particleCount2 + particleState.particleCount4, MAX_PARTICLES);
    // An empty pool is reported as null, and callers that spawn have to cope with it.
    EXPECT_EQ(takeParticle(), nullptr);
    expectListsWhole();

    // The wind spawner finds nothing either; the drifting object's task is
    // still made.
    EXPECT_EQ(spawnWindParticle(PARTICLE_CLOUD_LOW, 1, 0, 5, 1000, 0), nullptr);
    recvEF(0, 0x20, 0, "");
    frame();
    EXPECT_NE(particleState.driftTask, nullptr);
    EXPECT_EQ(countLive(PARTICLE_DRIFT_OBJECT), 0);

    // The plotter gets at most its buffer; the rest waits for room.
    std::vector<PARTICLE_DOT> dots(MAX_PARTICLE_DOTS);
    // Set by hand so the plotter has something to do whatever the frames before left in the flag.
    // The second argument is the room in the buffer and caps the result.
    particleState.particleDrawFlag = 1;
    EXPECT_EQ(drawParticles(dots.data(), 100), 100);

    // Strength 0: everything falls out and the pool is whole again.
    recvEF(0, 0, 0, "");
    // Strength 0 stops new particles but does not remove those in flight, so there must be enough
    // frames for the slowest to cross the 480 rows. Each release has to lower the counter of its
    // kind, or the sum would not return to 0.
    frame(400);
    EXPECT_EQ(countLive(), 0);
    EXPECT_EQ(particleState.particleCount1 + particleState.particleCount2 + particleState.particleCount4, 0);
    expectListsWhole();
}

TEST_F(ParticleTest, CatchUpSteps)
{
    // advanceParticles runs steps without the clock, so spawning goes by step number. The
    // strengths above 2 use the per-frame amounts: streaks at 4 give 8 a step, 24 in three steps,
    // and flakes at 5 give 6 a step, 12 in two.
    struct Case {
        int flags, level, steps, expect1, expect2;
    } cases[] = {
        {1, 1, 10, 0, 0},                                        // streaks need strength 2
        {1, 2, 10, 10, 0}, {1, 4, 3, 24, 0}, {2, 1, 10, 0, 4},   // steps 3, 5, 7 and 9
        {2, 2, 10, 0, 10}, {2, 5, 2, 0, 12}, {4, 9, 10, 0, 0},   // blocks have no catch-up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " level " << c.level);
        initParticles();
        recvEF(0, c.flags, c.level, "");
        walkState.playerWalkDir = 3;
        advanceParticles(c.steps);
        EXPECT_EQ(particleState.particleCount1, c.expect1);
        EXPECT_EQ(particleState.particleCount2, c.expect2);
        EXPECT_EQ(countLive(), c.expect1 + c.expect2);
    }
    // 80 steps of heavy rain spread the drops over the screen.
    initParticles();
    recvEF(0, 1, 3, "");
    advanceParticles(80);
    int low = 480, high = -1;
    for (PARTICLE* p = particleState.particleUsed; p; p = p->next) {
        low = std::min(low, p->y);
        high = std::max(high, p->y);
    }
    // The newest drops must still be near the top while older ones are past row 400; a catch-up
    // that spawned without moving would leave them all in one row.
    EXPECT_LE(low, 9);
    EXPECT_GE(high, 400);
}

TEST_F(ParticleTest, PlotterGetsTheFallingKindsOncePerStep)
{
    PARTICLE* s = place(PARTICLE_BLOCK, 10, 20, 0, 0);
    s->width = 3;
    s->height = 5;
    s->shade = 2;
    s->look = 1;
    // A cloud piece between the two falling ones must be skipped by the plotter, which therefore
    // returns 2 and not 3.
    place(PARTICLE_CLOUD_LOW, 0, 0, 0, 0);
    place(PARTICLE_FLAKE, 30, 40, 0, 0)->look = 1;
    PARTICLE_DOT dots[4];
    EXPECT_EQ(drawParticles(dots, 4), 0);   // nothing moved yet
    particleState.particleDrawFlag = 1;
    ASSERT_EQ(drawParticles(dots, 4), 2);
    // Drawing uses up the flag, so a second call before the next step returns 0 dots.
    EXPECT_EQ(particleState.particleDrawFlag, 0);
    EXPECT_EQ(drawParticles(dots, 4), 0);
    // The flake was placed last and comes out first: new records go to the head of the used list,
    // and the plotter walks from there.
    EXPECT_EQ(dots[0].kind, PARTICLE_FLAKE);
    EXPECT_EQ(dots[0].variant, 1);
    EXPECT_EQ(dots[1].kind, PARTICLE_BLOCK);
    EXPECT_EQ(dots[1].x, 10);
    EXPECT_EQ(dots[1].y, 20);
    EXPECT_EQ(dots[1].blockWidth, 3);
    EXPECT_EQ(dots[1].blockHeight, 5);
    EXPECT_EQ(dots[1].subKind, 2);
    EXPECT_EQ(dots[1].variant, 1);
    // The display list plots through the game's hook.
    EXPECT_EQ(graphicsHooks.gatherParticles, &drawParticles);
}

TEST_F(ParticleTest, CloudPiecesEnterFromTheUpwindEdges)
{
    // sx and sy are the signs of the movement, y growing downwards. place runs along the upwind
    // edge and wraps: the top is 1040 long, from -400 to 639, so 1139 becomes 99 and x is 99 - 400
    // = -301. Diagonal wind joins two edges: 1500 is 460 past the horizontal one, which gives y
    // -400 + 460 = 60 when falling and 480 - 460 = 20 when rising.
    struct Case {
        int sx, sy, place;
        int x, y;
    } cases[] = {
        {0, 1, 100, -300, -400},                             // falling: along the top
        {0, 1, 1139, -301, -400}, {1, 0, 100, -400, -300},   // blowing right: along the left edge
        {-1, 0, 100, 640, -300},                             // blowing left: along the right edge
        {1, 1, 1500, -400, 60},   {1, -1, 1500, -400, 20},   // rising: along the bottom
        {0, -1, 1039, 639, 480},  {-1, -1, 200, 440, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " place " << c.place);
        initParticles();
        PARTICLE* p = spawnWindParticle(PARTICLE_CLOUD_LOW, c.sx, c.sy, c.place, 1000, 2);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
        // Wind pieces keep their exact position in dx and dy with 16 fraction bits, so slow
        // movement adds up across frames. x and y must agree with it from the start.
        EXPECT_EQ(p->dx, c.x * 65536);
        EXPECT_EQ(p->dy, c.y * 65536);
        EXPECT_EQ(particleState.windParticleCount, 1);
    }
}

TEST_F(ParticleTest, WindCarriesCloudsWithTheFloorWindAndTheCamera)
{
    // The step is the wind along dir in degrees, 90 being up, plus the floor wind, all scaled by
    // factor / 1000. So 10 at factor 500 moves 5 pixels, and a floor wind of (3, -2) at factor
    // 2000 moves (6, -4).
    struct Case {
        const char* what;
        int16_t dir;
        float speed, floorX, floorY;
        int factor;
        int x1, y1;   // from (0, 0) after one frame
    } cases[] = {
        {"right", 0, 10.0f, 0, 0, 1000, 10, 0},
        {"up the screen", 90, 10.0f, 0, 0, 1000, 0, -10},
        {"half speed piece", 180, 10.0f, 0, 0, 500, -5, 0},
        {"floor wind only", 0, 0.0f, 3.0f, -2.0f, 2000, 6, -4},
        {"both", 0, 4.0f, 1.0f, 0.0f, 1000, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAllState();
        initAction();
        procNo = PROC_FIELD;
        particleState.windDir = c.dir;
        particleState.windSpeed = c.speed;
        floorWindX = c.floorX;
        floorWindY = c.floorY;
        PARTICLE* p = place(PARTICLE_CLOUD_LOW, 0, 0, 0, 0);
        p->factor = c.factor;
        // place does not count the piece, so the counter is brought into line with the list by
        // hand.
        particleState.windParticleCount = 1;
        frame();
        EXPECT_NEAR(p->x, c.x1, 1);
        EXPECT_NEAR(p->y, c.y1, 1);
        ASSERT_EQ(dispCount, 1);
        // Integer division: factor 500 gives priority 17, 1000 gives 20 and 2000 gives 25, so
        // faster pieces have higher priorities.
        EXPECT_EQ(dispSortKeys[0].prio, c.factor / 200 + 15);
    }

    // Without wind nothing spawns, but the pieces follow the camera; a piece
    // pushed out of the area is released.
    resetAllState();
    initAction();
    procNo = PROC_FIELD;
    // Both levels are at their highest, so it is the wind speed of 0 that keeps new pieces away.
    particleState.windLevel6 = particleState.windLevel7 = 9;
    particleState.windSpeed = 0.0f;
    PARTICLE* p = place(PARTICLE_CLOUD_HIGH, 600, 0, 600 * 65536, 0);
    p->factor = 700;
    particleState.windParticleCount = 1;
    frame();   // the first frame only records the camera
    EXPECT_EQ(p->x, 600);
    cameraX -= 64.0f;   // one cell along -x: the map moves (+32, -24)
    frame();
    // The camera shift is applied whole, not scaled by the factor of 700.
    EXPECT_EQ(p->x, 632);
    EXPECT_EQ(p->y, -24);
    // The high kind does not use the factor formula, which would give 700 / 200 + 15 = 18.
    EXPECT_EQ(dispSortKeys[0].prio, 1);
    // A second cell would take the piece to 632 + 32 = 664, past the right edge at 640.
    cameraX -= 64.0f;
    frame();
    EXPECT_EQ(countLive(), 0);
    EXPECT_EQ(particleState.windParticleCount, 0);
}

TEST_F(ParticleTest, WindBlowsPiecesOfBothLayers)
{
    // The value packs speed 4, direction 0 and level 9, and the flags give that level to both
    // layers at once.
    recvEF(0, 0x18, 9 + 10000 * 4, "");
    frame(300);
    int low = 0, high = 0;
    for (PARTICLE* p = particleState.particleUsed; p; p = p->next) {
        EXPECT_GE(p->variant, 0);
        EXPECT_LE(p->variant, 2);
        if (p->kind == PARTICLE_CLOUD_LOW) {
            low++;
            EXPECT_GE(p->factor, 1000);
            EXPECT_LE(p->factor, 1999);
        } else {
            ASSERT_EQ(p->kind, PARTICLE_CLOUD_HIGH);
            high++;
            EXPECT_GE(p->factor, 500);
            EXPECT_LE(p->factor, 1499);
        }
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
    EXPECT_EQ(particleState.windParticleCount, low + high);

    // Level 0 of both layers: nothing new.
    removeWindParticles();
    // The speed stays 4 here, so it is the level of 0 that stops the spawning.
    recvEF(0, 0x18, 10000 * 4, "");
    frame(300);
    EXPECT_EQ(particleState.windParticleCount, 0);
}

TEST_F(ParticleTest, DriftingObjectComesOnceAndGoesWithTheWeather)
{
    recvEF(0, 0x20, 20007, "");   // at once, direction 2, place 7
    ASSERT_EQ(particleState.driftTimer, 0);
    frame();
    ASSERT_NE(particleState.driftTask, nullptr);
    EXPECT_EQ(particleState.driftTask->animNo, DRIFT_OBJECT_GRAPHIC);
    EXPECT_EQ(particleState.driftTask->action, 3);
    EXPECT_EQ(particleState.driftTask->dir, 2);
    // One more than the 2000 / 200 + 15 = 25 of a low cloud piece with this factor.
    EXPECT_EQ(particleState.driftTask->dispPrio, 26);
    EXPECT_EQ(particleState.driftTask->func, nullptr);
    ASSERT_EQ(countLive(PARTICLE_DRIFT_OBJECT), 1);
    PARTICLE* p = particleState.particleUsed;
    EXPECT_EQ(p->factor, 2000);
    EXPECT_EQ(p->variant, 7 % 3);
    // The task has no function of its own; its position is taken from the particle, 150 pixels
    // right and down.
    EXPECT_EQ(particleState.driftTask->x, p->x + 150);
    EXPECT_EQ(particleState.driftTask->y, p->y + 150);
    // Making the object sets the timer back to -1, which is why the five frames below bring no
    // second one.
    EXPECT_EQ(particleState.driftTimer, -1);
    ACTION* first = particleState.driftTask;
    frame(5);
    EXPECT_EQ(particleState.driftTask, first);
    EXPECT_EQ(countLive(PARTICLE_DRIFT_OBJECT), 1);

    // Clearing the weather deletes the task; the piece flies on as a cloud.
    recvEF(0, 0, 0, "");
    EXPECT_EQ(particleState.driftTask, nullptr);
    // Deletion is a mark on the task record, so the saved pointer can still be read here although
    // driftTask is already null.
    EXPECT_EQ(first->deleted, 1);
    EXPECT_EQ(countLive(PARTICLE_DRIFT_OBJECT), 0);
    EXPECT_EQ(countLive(PARTICLE_CLOUD_LOW), 1);

    // A scene change empties the task list: the weather forgets its task.
    recvEF(0, 0x20, 0, "");
    frame();
    ASSERT_NE(particleState.driftTask, nullptr);
    deleteAllAction();
    runAction();
    EXPECT_EQ(particleState.driftTask, nullptr);
    // With the task gone and the timer at -1, further frames must bring the object back in no
    // form.
    frame(3);
    EXPECT_EQ(countLive(PARTICLE_DRIFT_OBJECT), 0);

    // A map change removes every wind-blown piece.
    recvEF(0, 0x20, 0, "");
    frame();
    ACTION* t = particleState.driftTask;
    removeWindParticles();
    EXPECT_EQ(countLive(), 0);
    EXPECT_EQ(particleState.windParticleCount, 0);
    EXPECT_EQ(t->deleted, 1);
    EXPECT_EQ(particleState.driftTask, nullptr);
}

TEST_F(ParticleTest, MapChangeRefresh)
{
    // Only the streak and flake strengths decide the outcome. Weather before and none after clears
    // the falling particles, as in 3, 0 to 0, 0; none before and some after runs catch-up steps so
    // the new map does not start empty; the same weather on both sides leaves them as they are.
    struct Case {
        int before1, before2, after1, after2;
        bool cleared, advanced;
    } cases[] = {
        {0, 0, 0, 0, false, false}, {3, 0, 0, 0, true, false}, {0, 3, 0, 0, true, false},
        {0, 0, 3, 0, false, true},  {0, 0, 0, 2, false, true}, {3, 3, 3, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before1 << c.before2 << " -> " << c.after1 << c.after2);
        initParticles();
        // The strengths when the warp began, then those of the new map.
        particleState.particleLevel1 = (int16_t)c.before1;
        particleState.particleLevel2 = (int16_t)c.before2;
        // Has to run before the new strengths are stored, since the refresh compares against what
        // is remembered here.
        rememberParticleLevels();
        place(PARTICLE_BLOCK, 0, 0, 0, 0);
        place(PARTICLE_CLOUD_LOW, 0, 0, 0, 0);
        particleState.particleCount4 = particleState.windParticleCount = 1;
        floorWindX = floorWindY = 2.0f;
        particleState.particleLevel1 = (int16_t)c.after1;
        particleState.particleLevel2 = (int16_t)c.after2;
        // Set in every case to show that blocks have no say in the choice: when the weather is
        // cleared, this strength goes to 0 with the others.
        particleState.particleLevel4 = 5;
        refreshParticlesAfterMapChange();
        EXPECT_EQ(floorWindX, 0.0f);
        EXPECT_EQ(floorWindY, 0.0f);
        // Wind pieces go in every case, even where the falling particles stay.
        EXPECT_EQ(countLive(PARTICLE_CLOUD_LOW), 0);
        EXPECT_EQ(countLive(PARTICLE_BLOCK), c.cleared ? 0 : 1);
        EXPECT_EQ(particleState.particleLevel4, c.cleared ? 0 : 5);
        EXPECT_EQ(particleState.particleCount1 + particleState.particleCount2 > 0, c.advanced);
    }
}

}   // namespace
