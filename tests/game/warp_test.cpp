/*
 * Follows a map change through the field process, from the recvCC message that starts it to the
 * arrival on the new map. Tests play the server by calling the recv functions directly and advance
 * the game with runProc, reading the global procSubNo to see where the process stands. The process
 * stays in FIELD_EVENT_WAIT until recvM delivers an area of the new map, and weather received
 * during that wait decides what becomes of the particles.
 */
#include "test_env.h"

#include "core/action.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "field/field.h"
#include "field/hooks.h"
#include "game/process.h"
#include "game/startup.h"
#include "graphics/display.h"
#include "field/handlers.h"

namespace {

class Warp : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(createDisplayWithRetry(), 1);
        initAction();
    }
    void TearDown() override
    {
        endAction();
        releaseDirectDraw();
        GameTest::TearDown();
    }

    // Frames until the field process reaches sub-state sub (at most 600).
    static bool runUntil(int sub)
    {
        // The state is tested before each frame, so nothing runs if it is already reached, and the
        // final comparison still counts a change made by the 600th frame.
        for (int i = 0; i < 600 && procSubNo != sub; i++)
            runProc();
        return procSubNo == sub;
    }
};

TEST_F(Warp, MapChangeInTheFieldWaitsForTheNewMapsArea)
{
    EXPECT_EQ(fieldHooks.startWarpHook, startWarp);
    recvCC(0, 0, 5, 60, 60, 30, 30, 0, 0, 0, 0, -1);
    fieldDataWait = 0;
    // The field loop is entered by hand, which skips the normal arrival on map 5; the next recvCC
    // then names a different map and starts the change.
    setProcSub(PROC_FIELD, FIELD_LOOP);
    recvCC(0, 0, 6, 60, 60, 30, 30, 0, 0, 0, 0, -1);
    EXPECT_EQ(procSubNo, FIELD_MAP_CHANGE);
    ASSERT_TRUE(runUntil(FIELD_EVENT_WAIT));
    for (int i = 0; i < 20; i++)
        runProc();
    EXPECT_EQ(procSubNo, FIELD_EVENT_WAIT);
    // An area of another map does not end the wait; one of the new map does.
    recvM(0, 0, 5, 30, 30, 31, 31, "1|0|0");
    runProc();
    EXPECT_EQ(procSubNo, FIELD_EVENT_WAIT);
    recvM(0, 0, 6, 30, 30, 31, 31, "1|0|0");
    runProc();
    EXPECT_EQ(procSubNo, FIELD_MAP_WAIT);
}

TEST_F(Warp, AMapChangeClearsTheWindAndRestartsOrCatchesUpTheFallingWeather)
{
    recvCC(0, 0, 5, 60, 60, 30, 30, 0, 0, 0, 0, -1);
    fieldDataWait = 0;
    struct Case {
        int before, after;
        bool fresh, caughtUp;
    };
    // From 0 to 4 streaks must already be falling on arrival, from 3 to 0 the particle list must
    // be empty, and from 3 to 5 the old streaks carry on with their count unchanged.
    const Case cases[] = {{0, 4, false, true}, {3, 0, true, false}, {3, 5, false, false}};
    int map = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        // The previous case ended in FIELD_MAP_ARRIVE, so the loop state is set again.
        setProcSub(PROC_FIELD, FIELD_LOOP);
        // Rain falling, a cloud piece and the drifting object on this map.
        recvEF(0, WEATHER_STREAK, c.before, "");
        advanceParticles(10);
        recvEF(0, WEATHER_DRIFT, 0, "");
        updateParticles();
        spawnWindParticle(PARTICLE_CLOUD_LOW, 1, 1, 0, 1000, 0);
        // Without a live drift object here, the null check after the warp would prove nothing.
        ASSERT_NE(particleState.driftTask, nullptr);
        int fallingBefore = particleState.particleCount1;
        EXPECT_EQ(fallingBefore > 0, c.before > 0);

        recvCC(0, 0, map, 60, 60, 30, 30, 0, 0, 0, 0, -1);
        ASSERT_EQ(procSubNo, FIELD_MAP_CHANGE);
        ASSERT_TRUE(runUntil(FIELD_EVENT_WAIT));
        recvEF(0, WEATHER_STREAK, c.after, "");   // the new map's weather
        recvM(0, 0, map, 30, 30, 31, 31, "1|0|0");
        ASSERT_TRUE(runUntil(FIELD_MAP_ARRIVE));

        EXPECT_EQ(particleState.windParticleCount, 0);
        EXPECT_EQ(particleState.driftTask, nullptr);
        for (PARTICLE* p = particleState.particleUsed; p; p = p->next)
            EXPECT_EQ(p->kind, PARTICLE_STREAK);
        if (c.fresh) {
            EXPECT_EQ(particleState.particleUsed, nullptr);
        } else if (c.caughtUp) {
            EXPECT_GT(particleState.particleCount1, 0);
        } else {
            EXPECT_EQ(particleState.particleCount1, fallingBefore);
        }
        // A new number for each case (6, 7, 8) keeps every recvCC a real change of map.
        map++;
    }
}

}   // namespace
