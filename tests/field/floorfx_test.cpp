/*
 * Tests the moving decoration of water floors, and the message handlers that set off map effects,
 * sounds, music, palettes and ambient sources. FloorTest builds a task list with a player on a
 * drifter floor; its tests then call the floor step, or recvSH as the server would, and let
 * runAction carry the tasks on frame by frame. What passes between the parts is global state such
 * as mapNo, procNo, pPlayerChara, dayPhase and the wind, so a test sets those before it steps.
 * AmbientTest adds a timed event on one special map. EffectHandlerTest stands on the sound fixture
 * instead and reads from the tone table what was played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/gameclock.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "core/status.h"
#include "field/field.h"
#include "field/floorfx.h"
#include "graphics/displist.h"
#include "graphics/hooks.h"
#include "graphics/palette.h"
#include "field/handlers.h"
#include "platform/audio_midi.h"
#include "platform/random.h"
#include "sound/sound_fixture.h"
#include "test_env.h"

namespace {

// The task list has to be up before GetAction can supply the player's task, and TearDown ends it
// before the base fixture goes. Tests may change mapNo, procNo and pPlayerChara freely, because
// SetUp writes all three again for the next test.
class FloorTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        procNo = PROC_FIELD;
        // A fixed seed gives the same drifters on every run, so checks that both kinds turn up do
        // not depend on luck.
        plat::seedRandom(11);
        player = GetAction(1, 0);
        // A map cell is 64 units wide, so the player stands on cell (100, 50).
        player->mx = 6400.0f;
        player->my = 3200.0f;
        pPlayerChara = player;
        cameraX = player->mx;
        cameraY = player->my;
        mapNo = 40500;
    }
    void TearDown() override
    {
        endAction();
        GameTest::TearDown();
    }

    // pActTop and pActBtm are end markers and are left out. A deleted task can still be linked
    // into the list, hence the test of the flag. The result is a separate vector, so callers may
    // delete tasks while they loop over it.
    static std::vector<ACTION*> tasksOf(ActionFunc proc)
    {
        std::vector<ACTION*> out;
        for (ACTION* t = pActTop->next; t != pActBtm; t = t->next)
            if (t->func == proc && !t->deleted)
                out.push_back(t);
        return out;
    }

    // Frames of the field: the floor step, then the tasks.
    void frames(int n)
    {
        // The display count is reset each time round, so after frames(n) it holds what the last
        // frame alone drew. The floor step comes before runAction so that a task it makes also
        // runs in that frame.
        for (int i = 0; i < n; i++) {
            dispCount = 0;
            spawnFloorDrifter();
            runAction();
        }
    }

    ACTION* player = nullptr;
};

// The rows sit on the edges of the ranges: 40000 to 40999 has waves and drifters, 41000 to 41999
// waves alone, and the numbers on either side neither. The 59000s are picked out more finely, with
// 59001 and 59100 differing in drifters.
TEST_F(FloorTest, FloorSets)
{
    struct Case {
        int map, wave, drifters;
    } cases[] = {
        {40000, 1, 1}, {40500, 1, 1}, {40999, 1, 1}, {41000, 1, 0}, {41500, 1, 0}, {41999, 1, 0},
        {42000, 0, 0}, {39999, 0, 0}, {59000, 1, 1}, {59001, 1, 1}, {59100, 1, 0}, {59529, 0, 0},
    };
    for (const Case& c : cases) {
        mapNo = c.map;
        EXPECT_EQ(isWaveFloor(), c.wave) << c.map;
        EXPECT_EQ(isDrifterFloor(), c.drifters) << c.map;
    }
    // The display list asks the field through the game's hook.
    mapNo = 41500;
    // Map 41500 has waves but no drifters, so a 1 from the hook can only be the answer of the wave
    // test. The null check is an ASSERT because the next line calls through the pointer.
    ASSERT_NE(graphicsHooks.waveFloorTest, nullptr);
    EXPECT_EQ(graphicsHooks.waveFloorTest(), 1);
}

TEST_F(FloorTest, WavePositionsFollowThePlayer)
{
    struct Case {
        float fromX, fromY, toX, toY;
        float driftX, driftY;
    } cases[] = {
        {640, 640, 640, 640, 0, 0},
        {640, 640, 640, 704, -4, -3},   // one cell along +y: (+32, +24) on screen
        {640, 640, 704, 640, -4, 3},    // one cell along +x: (+32, -24)
        {640, 640, 608, 640, 2, -1.5f},
    };
    // storeWavePosition keeps the player's place and getWaveDrift measures the way walked since
    // then. The drift is the shift on screen divided by -8: one cell along +y is (+32, +24) and
    // gives (-4, -3). The last row walks half a cell back along x, which is (-16, +12) on screen
    // and gives (2, -1.5).
    for (const Case& c : cases) {
        playerMapX = c.fromX;
        playerMapY = c.fromY;
        storeWavePosition();
        EXPECT_EQ(wavePrevX, (int)c.fromX);
        EXPECT_EQ(wavePrevY, (int)c.fromY);
        playerMapX = c.toX;
        playerMapY = c.toY;
        float dx, dy;
        getWaveDrift(&dx, &dy);
        EXPECT_FLOAT_EQ(dx, c.driftX);
        EXPECT_FLOAT_EQ(dy, c.driftY);
    }
    // A far jump turns the phase by whole turns at most.
    playerMapX = playerMapY = 0;
    // By the same rule 4.0e6 units along +x would give a dy of 187500. Staying below 64 shows that
    // whole turns of the 64-step wave are taken off.
    storeWavePosition();
    playerMapX = 4.0e6f;
    float dx, dy;
    getWaveDrift(&dx, &dy);
    EXPECT_LT(std::fabs(dy), 64.0f);
}

// Even phases give kinds 2 and 3, odd phases kinds 0 and 1. Each kind has its own starting side of
// the player and its own span of directions.
TEST_F(FloorTest, DriftersByDayPhase)
{
    struct Case {
        int phase;
        int kinds[2];
    } cases[] = {{0, {2, 3}}, {1, {0, 1}}, {2, {2, 3}}, {3, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase);
        // Drifters of the phase before would spoil the count of 30, and a tick left part way would
        // shift the moment of the first spawn.
        for (ACTION* t : tasksOf(runDrifter))
            deleteAction(t);
        dayPhase = c.phase;
        drifterTick = 0;
        // One drifter comes every 64 steps, so 64 x 30 steps make 30. runAction is left out on
        // purpose: the tasks never move, so the checks below see the places they were made at and
        // none has swum off.
        for (int i = 0; i < 64 * 30; i++)
            stepFloorEffects(player);
        std::vector<ACTION*> drifters = tasksOf(runDrifter);
        ASSERT_EQ(drifters.size(), 30u);
        int seen[4] = {};
        for (ACTION* t : drifters) {
            FLOOR_TASK* w = floorTask(t);
            ASSERT_TRUE(w->kind == c.kinds[0] || w->kind == c.kinds[1]) << w->kind;
            seen[w->kind]++;
            EXPECT_EQ(t->prio, 3);
            EXPECT_EQ(t->dispPrio, 30);
            EXPECT_EQ(w->mapNo, 40500);
            EXPECT_GE(w->speed, 2.0f);
            EXPECT_LE(w->speed, 4.0f);
            // Kinds 0 and 1 start exactly 550 units from the player along x, kinds 2 and 3 along
            // y. The zero marks the other axis, where the place is random within 1024 units.
            static constexpr float along[4][2] = {{550, 0}, {-550, 0}, {0, -550}, {0, 550}};
            // The direction is random within 40 degrees from these values, so kind 1 swims between
            // 33 and 73.
            static constexpr int firstDir[4] = {213, 33, 107, 287};
            EXPECT_GE(w->dir, firstDir[w->kind]);
            EXPECT_LE(w->dir, firstDir[w->kind] + 40);
            float dx = w->mapX - player->mx, dy = w->mapY - player->my;
            if (along[w->kind][0] != 0) {
                EXPECT_EQ(dx, along[w->kind][0]);
                EXPECT_LE(std::fabs(dy), 1024.0f);
            } else {
                EXPECT_EQ(dy, along[w->kind][1]);
                EXPECT_LE(std::fabs(dx), 1024.0f);
            }
        }
        EXPECT_GT(seen[c.kinds[0]], 0);
        EXPECT_GT(seen[c.kinds[1]], 0);
    }

    // A wave floor without drifters, and no player: none. The wave moves
    // only while the player's task exists.
    for (ACTION* t : tasksOf(runDrifter))
        deleteAction(t);
    mapNo = 41500;
    wavePhaseFloat = 0.0f;
    // 128 steps would bring two drifters on a drifter floor. The wave moves 0.25 a step, which
    // makes 32 here.
    for (int i = 0; i < 128; i++)
        stepFloorEffects(player);
    EXPECT_TRUE(tasksOf(runDrifter).empty());
    EXPECT_FLOAT_EQ(wavePhaseFloat, 32.0f);
    mapNo = 40500;
    // Back on a drifter floor, the missing player is now the only reason for no drifters. The
    // phase must stay at the 32 reached above.
    pPlayerChara = nullptr;
    frames(128);
    EXPECT_TRUE(tasksOf(runDrifter).empty());
    EXPECT_FLOAT_EQ(wavePhaseFloat, 32.0f);
}

TEST_F(FloorTest, DrifterSwimsAnimatesAndLeaves)
{
    dayPhase = 1;
    // With the tick at 63 the next step is the 64th and makes a drifter at once. Phase 1 limits it
    // to kinds 0 and 1, the two whose exits are tested below.
    drifterTick = 63;
    stepFloorEffects(player);
    std::vector<ACTION*> d = tasksOf(runDrifter);
    ASSERT_EQ(d.size(), 1u);
    ACTION* t = d[0];
    FLOOR_TASK* w = floorTask(t);

    // 8, 8, 8, 8, 4 and 4 frames a picture, then again from the first.
    std::vector<int> positions;
    // positions[i] is the picture after i + 1 frames. Entries 0 to 7 are picture 1, 32 to 35
    // picture 5, 36 to 39 picture 6, and entry 40 starts the round of 40 frames again.
    for (int i = 0; i < 41; i++) {
        runAction();
        positions.push_back(w->animPos);
    }
    EXPECT_EQ(positions[0], 1);
    EXPECT_EQ(positions[7], 1);
    EXPECT_EQ(positions[8], 2);
    EXPECT_EQ(positions[31], 4);
    EXPECT_EQ(positions[32], 5);
    EXPECT_EQ(positions[36], 6);
    EXPECT_EQ(positions[40], 1);

    // It swims along its direction at its speed, drawn where the map puts it.
    float a = 270.0f - w->dir;
    EXPECT_NEAR(w->offX, -getCos(a) * w->speed * 41, 0.01f);
    EXPECT_NEAR(w->offY, getSin(a) * w->speed * 41, 0.01f);
    float sx, sy;
    mapToScreen(w->mapX, w->mapY, &sx, &sy);
    EXPECT_EQ(t->x, (int)(sx + w->offX + 0.5f));
    EXPECT_EQ(t->y, (int)(sy + w->offY + 0.5f));

    // The loop stops at the frame that sets the flag, so x and y below are where the drifter
    // ended. The limit keeps a drifter that never leaves from hanging the test.
    for (int i = 0; i < 2000 && !t->deleted; i++)
        runAction();
    EXPECT_EQ(t->deleted, 1);
    // Each kind is tested against the two edges it swims towards: left or bottom for kind 0, right
    // or top for kind 1.
    bool far = w->kind == 0 ? (t->x < -150 || t->y > 630) : (t->x > 790 || t->y < -150);
    EXPECT_TRUE(far) << t->x << "," << t->y;

    // A map change ends every drifter at its next frame.
    drifterTick = 63;
    stepFloorEffects(player);
    ASSERT_EQ(tasksOf(runDrifter).size(), 1u);
    // 40501 is a drifter floor too, so it is the changed number and not the type of floor that
    // ends the task.
    mapNo = 40501;
    runAction();
    EXPECT_TRUE(tasksOf(runDrifter).empty());
}

// The last two digits of a kind select the state, and the rest selects the task: below 100 the
// ship, from 100 up mover A, and negative groups 100 and 101 mover B. So 203 is mover A in state 3
// and -10102 mover B in state 2. A remainder above 3 removes the task.
TEST_F(FloorTest, MapEffectKinds)
{
    struct Case {
        int kind;
        ActionFunc made;   // the task that exists afterwards, or null
        ActionFunc gone;   // the task that no longer exists, or null
        int state;
    } cases[] = {
        {101, runMoverA, nullptr, 1},    {102, runMoverA, nullptr, 2},    {203, runMoverA, nullptr, 3},
        {104, nullptr, runMoverA, 0},    {150, nullptr, runMoverA, 0},    {-10001, runMoverB, nullptr, 1},
        {-10102, runMoverB, nullptr, 2}, {-10004, nullptr, runMoverB, 0}, {-10050, nullptr, runMoverB, 0},
        {1, runShip, nullptr, 1},        {3, runShip, nullptr, 3},        {4, nullptr, runShip, 0},
        {77, nullptr, runShip, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // All three effects run before each row. A row that removes a task thus has one to remove,
        // and a row that makes one must reuse the running task, which the count of 1 below
        // confirms.
        startMapEffect(101, 0, mapNo, 1, 1);
        startMapEffect(-10001, 0, mapNo, 1, 1);
        startMapEffect(1, 0, mapNo, 1, 1);
        recvSH(0, c.kind, 0, mapNo, 3, 4);
        if (c.made) {
            ACTION* t = findTaskByProc(c.made);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(floorTask(t)->state, c.state);
            EXPECT_EQ(tasksOf(c.made).size(), 1u);
        }
        if (c.gone) {
            EXPECT_EQ(findTaskByProc(c.gone), nullptr);
        }
    }

    // Group numbers other than 100 and 101 make no mover B; kind 0 and
    // remainder 0 do nothing.
    for (ACTION* t : tasksOf(runMoverB))
        deleteAction(t);
    // -30001 is group 300, -10000 is group 100 with remainder 0, and -1 and -99 are group 0.
    for (int kind : {-30001, -10000, -1, -99})
        recvSH(0, kind, 0, mapNo, 3, 4);
    EXPECT_EQ(findTaskByProc(runMoverB), nullptr);
    // The last row, kind 77, removed the ship, so equality here means that kind 0 does not make a
    // new one.
    ACTION* ship = findTaskByProc(runShip);
    recvSH(0, 0, 0, mapNo, 3, 4);
    EXPECT_EQ(findTaskByProc(runShip), ship);

    // The movers' pictures and layers.
    recvSH(0, -10101, 0, mapNo, 3, 4);
    recvSH(0, 101, 0, mapNo, 3, 4);
    EXPECT_EQ(findTaskByProc(runMoverB)->dispPrio, 4);
    EXPECT_EQ(findTaskByProc(runMoverA)->dispPrio, 11);
    EXPECT_FLOAT_EQ(floorTask(findTaskByProc(runMoverA))->mapX, 192.0f);
    EXPECT_FLOAT_EQ(floorTask(findTaskByProc(runMoverA))->mapY, 256.0f);
}

TEST_F(FloorTest, FindTaskByProcSkipsDeletedTasks)
{
    recvSH(0, 101, 0, mapNo, 0, 0);
    ACTION* first = findTaskByProc(runMoverA);
    ASSERT_NE(first, nullptr);
    // No frame runs between this and the second message, so the first task has not been cleared
    // away yet. The search has to pass over it, and the new task must get a different address.
    deleteAction(first);
    EXPECT_EQ(findTaskByProc(runMoverA), nullptr);
    recvSH(0, 101, 0, mapNo, 0, 0);
    ACTION* second = findTaskByProc(runMoverA);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    // A mover for another map deletes itself on its first frame.
    for (ACTION* t : tasksOf(runMoverA))
        deleteAction(t);
    // The handler makes the task whatever map the message names; the comparison with mapNo comes
    // when the task runs. That is why it is found first and gone a frame later.
    recvSH(0, 101, 0, mapNo + 1, 0, 0);
    ASSERT_NE(findTaskByProc(runMoverA), nullptr);
    runAction();
    EXPECT_EQ(findTaskByProc(runMoverA), nullptr);
}

// Mover B is the mirror image of mover A. Multiplying its offsets by sign lets one set of checks
// serve both.
TEST_F(FloorTest, MoversArriveMoorAndLeave)
{
    struct Case {
        int arrive, leave;
        ActionFunc proc;
        float sign;
    } cases[] = {{101, 103, runMoverA, 1.0f}, {-10001, -10003, runMoverB, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.arrive);
        recvSH(0, c.arrive, 0, mapNo, 10, 10);
        ACTION* t = findTaskByProc(c.proc);
        ASSERT_NE(t, nullptr);
        FLOOR_TASK* w = floorTask(t);
        // The offset is the way left to the mooring. The mover starts 870 out and comes in on a
        // slope of 0.14, since 870 x 0.14 = 121.8.
        EXPECT_FLOAT_EQ(w->offX, c.sign * 870.0f);
        EXPECT_FLOAT_EQ(w->offY, c.sign * -121.8f);
        EXPECT_FLOAT_EQ(w->speed, 1.0f);
        int n = 0;
        float farthest = 0.0f;
        // With sign applied the offset falls from 870 to 0 and turns negative once the mover is
        // past its mooring, so the minimum records the overshoot.
        while (w->state == MOVER_ARRIVING && n < 2000) {
            runAction();
            farthest = std::min(farthest, c.sign * w->offX);
            n++;
        }
        ASSERT_EQ(w->state, MOVER_MOORED);
        // At speed 1 the 870th frame only just reaches the mooring. The overshoot and the way back
        // must cost some frames more, but fewer than 30.
        EXPECT_GT(n, 870);
        EXPECT_LT(n, 900);
        EXPECT_LT(farthest, -1.0f);   // it overshoots and comes back
        EXPECT_EQ(w->offX, 0.0f);
        EXPECT_EQ(w->offY, 0.0f);
        EXPECT_EQ(w->speed, 0.0f);
        float sx, sy;
        // Cell 10 is at 640 units. With both offsets at 0 the picture must lie exactly on the
        // rounded screen place of that cell.
        mapToScreen(640.0f, 640.0f, &sx, &sy);
        runAction();
        EXPECT_EQ(t->x, (int)(sx + 0.5f));
        EXPECT_EQ(t->y, (int)(sy + 0.5f));

        // The message changes the running task, so w stays valid. The mover leaves to the side it
        // came from, which is why the signs match those of the start, and it gathers speed up to
        // 1.5.
        recvSH(0, c.leave, 0, mapNo, 10, 10);
        EXPECT_EQ(w->state, MOVER_LEAVING);
        for (int i = 0; i < 1000; i++)
            runAction();
        EXPECT_FLOAT_EQ(w->speed, 1.5f);
        EXPECT_GT(c.sign * w->offX, 500.0f);
        EXPECT_LT(c.sign * w->offY, -100.0f);
    }
}

TEST_F(FloorTest, ShipSailsInWithItsCompanion)
{
    // Without amplitude the wave does not sway the ship, so its position can be compared exactly.
    waveAmp = 0;
    recvSH(0, 1, 0, mapNo, 10, 20);
    ACTION* ship = findTaskByProc(runShip);
    ACTION* mate = findTaskByProc(runShipCompanion);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(mate, nullptr);
    // The companion comes right after the ship, both in the task order and in the layers. One
    // runAction is enough to bring the two to the same spot.
    EXPECT_EQ(mate->prio, ship->prio + 1);
    EXPECT_EQ(mate->dispPrio, ship->dispPrio + 1);
    FLOOR_TASK* w = floorTask(ship);
    // The mooring is cell (10, 20), or (640, 1280). The ship starts ten cells off on both axes,
    // 640 more in x and 640 less in y, and sails in on the diagonal.
    EXPECT_FLOAT_EQ(w->mapX, 1280.0f);
    EXPECT_FLOAT_EQ(w->mapY, 640.0f);
    runAction();
    EXPECT_EQ(floorTask(mate)->animWait, 23);   // 24-frame steps while arriving
    EXPECT_EQ(mate->x, ship->x);
    EXPECT_EQ(mate->y, ship->y);
    // Counting starts at 1 because a frame has already run above.
    int n = 1;
    while (w->state == MOVER_ARRIVING && n < 2000) {
        runAction();
        n++;
    }
    EXPECT_EQ(w->state, MOVER_MOORED);
    EXPECT_EQ(n, 854);
    EXPECT_FLOAT_EQ(w->mapX, 640.0f);
    EXPECT_FLOAT_EQ(w->mapY, 1280.0f);
    // 30 frames outlast any 24-frame step begun while arriving, so the wait read afterwards
    // belongs to a 16-frame step.
    for (int i = 0; i < 30; i++)
        runAction();
    EXPECT_LE(floorTask(mate)->animWait, 15);   // 16-frame steps after

    // It sways on the wave after its first frame.
    waveAmp = 100;
    wavePhase = 9;
    runAction();
    float sx, sy;
    mapToScreen(640.0f, 1280.0f, &sx, &sy);
    int y = (int)(sy + 0.5f);
    // The sway depends on the height on screen: every 8 pixels move one entry on in the table, and
    // the mask keeps the index within its 64 entries. For y = 300 it is 9 + 37 = 46.
    EXPECT_EQ(ship->y, y - waveTbl[(9 + (y >> 3)) & 63]);

    // Kind 3 sails off up the map.
    recvSH(0, 3, 0, mapNo, 10, 20);
    runAction();
    // The ship leaves by half a unit a frame on both axes, starting from its mooring at (640,
    // 1280).
    EXPECT_FLOAT_EQ(w->mapX, 639.5f);
    EXPECT_FLOAT_EQ(w->mapY, 1279.5f);

    // Without the player the ship ends, and its companion after it.
    pPlayerChara = nullptr;
    // The ship sees the missing player in this frame. The companion is only required to be gone
    // after the next one, because it goes by the ship.
    runAction();
    EXPECT_EQ(findTaskByProc(runShip), nullptr);
    runAction();
    EXPECT_EQ(findTaskByProc(runShipCompanion), nullptr);

    // So does it when the floor is no longer water.
    pPlayerChara = player;
    recvSH(0, 2, 0, mapNo, 10, 20);
    mapNo = 42000;
    runAction();
    runAction();
    EXPECT_EQ(findTaskByProc(runShip), nullptr);
    EXPECT_EQ(findTaskByProc(runShipCompanion), nullptr);
}

// One frame on AMBIENT_MAP makes the floor step create the ambient task. The map number is set
// after the base SetUp, which would otherwise put 40500 back.
class AmbientTest : public FloorTest {
protected:
    void SetUp() override
    {
        FloorTest::SetUp();
        mapNo = AMBIENT_MAP;
        frames(1);
        ambient = findTaskByProc(runAmbientTask);
    }
    // Starts the event of 60 s so that ms milliseconds have passed.
    void at(int ms)
    {
        // The message carries whole seconds and the clock can only run forward, so the seconds are
        // rounded down and the rest is made up by advancing. For -1500 ms, (1500 + 999) / 1000 = 2
        // gives -2 s, and 500 ms are then added.
        int s = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        recvSH(0, 100, 60, s, 0, 0);
        host->advance((uint64_t)(ms - s * 1000));
    }
    ACTION* ambient = nullptr;
};

TEST_F(AmbientTest, TaskAndSky)
{
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->dispPrio, 1);
    EXPECT_TRUE(ambient->flags & ACT_NO_SPRITE);
    EXPECT_EQ(dispCount, 100);   // the sky over the screen
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(dispSortKeys[i].prio, 0);
    // The floor step runs in each of these frames and must not add a second task beside the first.
    frames(3);
    EXPECT_EQ(tasksOf(runAmbientTask).size(), 1u);

    // It ends with the map and with the field process.
    mapNo = 59530;
    frames(1);
    EXPECT_EQ(findTaskByProc(runAmbientTask), nullptr);
    mapNo = AMBIENT_MAP;
    frames(1);
    ASSERT_NE(findTaskByProc(runAmbientTask), nullptr);
    // The map is still AMBIENT_MAP, so only the change of process can end the task here.
    procNo = PROC_BATTLE;
    frames(1);
    EXPECT_EQ(findTaskByProc(runAmbientTask), nullptr);
}

TEST_F(AmbientTest, EventWind)
{
    struct Case {
        const char* what;
        int ms;
        float speed;   // of the ambient task before the frame
        bool calm;
    } cases[] = {
        {"before", -1500, 5.0f, true},      {"after", 61000, 5.0f, true},    {"15 to 16 s", 15500, 5.0f, true},
        {"44 to 45 s", 44500, 5.0f, true},  {"16 s on", 16001, 5.0f, false}, {"30 s", 30000, 5.0f, false},
        {"43 to 44 s", 43500, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wind starts at 9 so that a calm row must really write zeros, and does not pass
        // because nothing was touched.
        floorWindX = floorWindY = 9.0f;
        floorTask(ambient)->speed = c.speed;
        at(c.ms);
        frames(1);
        if (c.calm) {
            EXPECT_EQ(floorWindX, 0.0f);
            EXPECT_EQ(floorWindY, 0.0f);
            continue;
        }
        // The wind turns with ((t x 130 / 60000) + 250) mod 360 degrees.
        float a = (float)((c.ms * 130 / 60000 + 250) % 360);
        // Dividing by the length leaves the bare direction, whatever the strength. The ASSERT also
        // keeps a zero wind out of the divisions below.
        float s = std::hypot(floorWindX, floorWindY);
        ASSERT_GT(s, 1.0f);
        EXPECT_NEAR(floorWindX / s, getCos(a), 0.001f);
        EXPECT_NEAR(floorWindY / s, -getSin(a), 0.001f);
    }

    // From 16 s the speed grows by 0.1 a frame up to 15; in the last 25 s it
    // falls by 0.15 to 1.
    floorTask(ambient)->speed = 14.95f;
    at(20000);
    frames(2);
    EXPECT_FLOAT_EQ(floorTask(ambient)->speed, 15.0f);
    floorTask(ambient)->speed = 1.1f;
    at(40000);
    frames(1);
    EXPECT_FLOAT_EQ(floorTask(ambient)->speed, 1.0f);
}

TEST_F(AmbientTest, MoverBDrivesTheWindAtTheEnds)
{
    // Without mover B these rows leave the wind as it was.
    floorWindX = 2.0f;
    floorWindY = 3.0f;
    at(5000);
    frames(1);
    EXPECT_EQ(floorWindX, 2.0f);
    EXPECT_EQ(floorWindY, 3.0f);

    recvSH(0, -10001, 0, AMBIENT_MAP, 0, 0);
    struct Case {
        // The wind is the mover's speed times (-1, 0.14) in the opening seconds and the reverse
        // near the end. At 14.5 s the speed itself drops to 0.975 first, and the wind follows the
        // new value: 0.975 x 0.14 = 0.1365.
        int ms;
        float x, y, speedAfter;
    } cases[] = {
        {5000, -1.0f, 0.14f, 1.0f},
        {50000, 1.0f, -0.14f, 1.0f},
        {14500, -0.975f, 0.1365f, 0.975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // The speed is put back to 1 for each row, since the mover's own frames and the fading row
        // change it.
        floorTask(findTaskByProc(runMoverB))->speed = 1.0f;
        at(c.ms);
        frames(1);
        EXPECT_NEAR(floorWindX, c.x, 0.0001f);
        EXPECT_NEAR(floorWindY, c.y, 0.0001f);
        EXPECT_NEAR(floorTask(findTaskByProc(runMoverB))->speed, c.speedAfter, 0.0001f);
    }
}

// The handlers of sounds, music, palettes and ambient sources check the
// server's numbers against their tables.
class EffectHandlerTest : public SoundTest {
protected:
    // A tone counts as played while its guard is above 0, so the guards must be cleared before
    // each message whose sounds are to be read.
    static void clearGuards()
    {
        for (auto& t : tone_tbl)
            t.guard = 0;
    }
    // The list comes out in order of tone number, not of playing, and a tone played twice appears
    // once. Expected lists have to be sorted the same way.
    static std::vector<int> played()
    {
        std::vector<int> out;
        for (int i = 0; i < TONE_MAX; i++)
            if (tone_tbl[i].guard > 0)
                out.push_back(i);
        return out;
    }
};

TEST_F(EffectHandlerTest, SystemSoundsAndEffects)
{
    // These files cover the tones expected below and must be written before the sound system
    // starts. 500 is not among them, so that row has nothing to play.
    writeEffects({51, 65, 66, 67, 68, 69, 71, 72, 73, 454});
    ASSERT_EQ(t_music_init(), 1);
    struct Case {
        const char* what;
        // Lambdas without captures turn into plain function pointers, so both handlers fit into
        // one table.
        void (*send)(int);
        int value;
        std::vector<int> sounds;
    } cases[] = {
        {"SE 0", [](int v) { recvSE(0, v); }, 0, {71}},
        {"SE 1", [](int v) { recvSE(0, v); }, 1, {72}},
        {"SE 2", [](int v) { recvSE(0, v); }, 2, {68}},
        {"SE 3", [](int v) { recvSE(0, v); }, 3, {69}},
        {"SE 4", [](int v) { recvSE(0, v); }, 4, {68}},
        {"SE 5", [](int v) { recvSE(0, v); }, 5, {65}},
        {"SE 6", [](int v) { recvSE(0, v); }, 6, {66}},
        {"SE 7", [](int v) { recvSE(0, v); }, 7, {67}},
        {"SE 8", [](int v) { recvSE(0, v); }, 8, {73}},
        {"SE 9", [](int v) { recvSE(0, v); }, 9, {}},
        {"SE -1", [](int v) { recvSE(0, v); }, -1, {}},
        {"PLAYSE 454", [](int v) { recvPLAYSE(0, v, 100, 0); }, 454, {454}},
        {"PLAYSE 51", [](int v) { recvPLAYSE(0, v, 100, 0); }, 51, {51}},
        {"PLAYSE 500", [](int v) { recvPLAYSE(0, v, 100, 0); }, 500, {}},
        {"PLAYSE 999", [](int v) { recvPLAYSE(0, v, 100, 0); }, 999, {}},
        {"PLAYSE -7", [](int v) { recvPLAYSE(0, v, 100, 0); }, -7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SE 2 and SE 4 share tone 68, and a guard left from an earlier row would be read as a
        // sound of this one.
        clearGuards();
        c.send(c.value);
        EXPECT_EQ(played(), c.sounds);
    }
    // Logging out silences "SE" but not "PLAYSE".
    loggingOut = 1;
    clearGuards();
    recvSE(0, 0);
    EXPECT_TRUE(played().empty());
    // Tone 71 is the one SE 0 plays, so the silence before this comes from logging out and not
    // from the tone.
    recvPLAYSE(0, 71, 320, 0);
    EXPECT_EQ(played(), std::vector<int>{71});
}

// The movers' horns sound when one stops at its mooring and when it leaves.
TEST_F(EffectHandlerTest, MoverHorns)
{
    writeEffects({404, 443, 444});
    ASSERT_EQ(t_music_init(), 1);
    // The sound fixture sets up no task list for this test, so it starts one itself and ends it on
    // its last line.
    initAction();
    procNo = PROC_FIELD;
    mapNo = 40500;
    const std::vector<int> horns = {404, 443, 444};
    for (int kind : {101, -10001}) {
        SCOPED_TRACE(kind);
        clearGuards();
        recvSH(0, kind, 0, mapNo, 10, 10);
        ACTION* t = findTaskByProc(kind > 0 ? runMoverA : runMoverB);
        ASSERT_NE(t, nullptr);
        // The mover needs more than 870 frames to moor, so after 860 it is still arriving and must
        // be silent. The loop that follows ends with the frame that moors it.
        for (int i = 0; i < 860; i++)
            runAction();
        EXPECT_TRUE(played().empty());
        while (floorTask(t)->state == MOVER_ARRIVING)
            runAction();
        EXPECT_EQ(played(), horns);
        clearGuards();
        recvSH(0, kind > 0 ? 103 : -10003, 0, mapNo, 10, 10);
        EXPECT_EQ(played(), horns);
    }
    endAction();
}

TEST_F(EffectHandlerTest, MidiPieces)
{
    if (initDirectMusic() != 0)
        GTEST_SKIP() << "no General MIDI soundfont";
    recvPLAYSE(0, 1002, 0, 0);
    EXPECT_FALSE(plat::midiPlaying());
    // Piece 1002 above starts nothing. After 1000 some audio is pulled before the question is
    // asked, so that the player has run.
    recvPLAYSE(0, 1000, 0, 0);
    audio.pull(audio.rate() / 10);
    EXPECT_TRUE(plat::midiPlaying());
    recvPLAYSE(0, 1001, 0, 0);   // the silent piece replaces it
    // Half a second is pulled but only the last quarter is measured, which leaves the piece before
    // time to die away.
    audio.pull(audio.rate() / 2);
    EXPECT_EQ(audio.peak(audio.framesRecorded() - audio.rate() / 4, audio.framesRecorded()), 0);
}

TEST_F(EffectHandlerTest, PaletteMusicAndAmbientSources)
{
    // Capturing starts before the first refused value, so one log holds the messages of the
    // palette part and the ambient part.
    testing::internal::CaptureStderr();
    struct Case {
        int pal;
        int proc;
        int expect;
    } palettes[] = {{3, PROC_FIELD, 3},
                    {PAL_FILES - 1, PROC_FIELD, PAL_FILES - 1},
                    {PAL_FILES, PROC_FIELD, -5},
                    {-1, PROC_FIELD, -5},
                    {4, PROC_BATTLE, -5}};
    for (const Case& c : palettes) {
        // -5 is requested by no row, so finding it afterwards means that the request was refused.
        // The last row has a valid number and fails only for its process.
        palReqNo = -5;
        procNo = c.proc;
        recvPC(0, c.pal, 30);
        EXPECT_EQ(palReqNo, c.expect) << c.pal;
    }
    procNo = PROC_FIELD;

    struct Bgm {
        int code;
        bool taken;
    } codes[] = {{200, true}, {249, true}, {199, false}, {250, false}, {-200, false}};
    // Only codes 200 to 249 are taken. The rows test both ends and their neighbours, and a refused
    // code must leave both variables as they were.
    for (const Bgm& b : codes) {
        serverBgmCode = -1;
        serverBgmPending = 0;
        recvBGMW(0, b.code);
        EXPECT_EQ(serverBgmPending, b.taken ? 1 : 0) << b.code;
        EXPECT_EQ(serverBgmCode, b.taken ? b.code : -1) << b.code;
    }
    loggingOut = 1;
    // 210 is within the range, so logging out is the sole reason for the refusal.
    recvBGMW(0, 210);
    EXPECT_EQ(serverBgmPending, 0);
    loggingOut = 0;

    resetAmbientSe();
    recvES(0, 5, 10, 10);
    EXPECT_EQ(ambientSrc[5].source, 5);
    for (int n : {AMBIENT_SRC_MAX, -1, 1 << 30})
        recvES(0, n, 10, 10);
    int placed = 0;
    // A slot in use has a source of 0 or more. Just one may be in use, since the three numbers
    // outside the table must not end up in any slot.
    for (const auto& s : ambientSrc)
        placed += s.source >= 0;
    EXPECT_EQ(placed, 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("palette"), std::string::npos);
    EXPECT_NE(log.find("ambient source"), std::string::npos);
}

}   // namespace
