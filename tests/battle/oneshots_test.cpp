/*
 * Tests the short-lived and attached battle tasks: sparks, missiles, boomerangs, status marks,
 * overlays, fades and afterimages. A test places figures, spawns a task for them and then usually
 * calls the task's procedure by hand, one call standing for one frame, so positions, flags and
 * lifetimes can be checked at exact frames. Figures, shots and effects share the global task list
 * between pActTop and pActBtm and the pCombatant table. Tests that loop over launch cases must
 * therefore rebuild both before the next case. One fixture runs without graphics; the other adds a
 * demo data set for tests that need real pictures.
 */
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "battle/attached.h"
#include "battle/oneshots.h"
#include "battle/playback_seam.h"
#include "combatant_fixture.h"
#include "graphics/gfx_fixture.h"
#include "graphics/graphicnumber.h"

namespace {

class OneShots : public CombatantTest {
protected:
    // A task that is no figure. Tests hand it to pushActionCode to queue codes on a figure, and
    // must fetch it again after the task list is rebuilt.
    ACTION* action = nullptr;

    void SetUp() override
    {
        CombatantTest::SetUp();
        action = GetAction(1, 176);
    }

    // A figure standing at a point, drawn there.
    static ACTION* standAt(int position, float x, float y)
    {
        // Sets the position twice, as floats through posX and posY and as the integers x and y,
        // because the tasks under test do not all read the same pair. The 100 life points make
        // results easy to follow: a hit of 30 leaves 70.
        ACTION* t = place(position);
        posX(t) = x;
        posY(t) = y;
        t->x = (int)x;
        t->y = (int)y;
        t->lp = t->maxLp = 100;
        return t;
    }

    // Deleted tasks stay linked until the list is next run, so they must be skipped here or ended
    // effects would still count.
    static int countTasksShowing(int graphic)
    {
        int n = 0;
        for (ACTION* a = pActTop->next; a != pActBtm; a = a->next)
            if (!a->deleted && a->animNo == graphic)
                n++;
        return n;
    }

    // Runs a task's procedure until it marks itself deleted; the frames it took.
    static int runUntilDeleted(ACTION* t, int limit = 600)
    {
        // The result counts the call that ended the task, so 1 means it ended on its very first
        // call. A task still alive after limit calls gives -1, which fails the callers' checks
        // instead of hanging the run.
        for (int i = 0; i < limit; i++) {
            t->func(t);
            if (t->deleted)
                return i + 1;
        }
        return -1;
    }
};

// The same scene with the demo set's graphics and animations.
class OneShotsWithData : public OneShots {
protected:
    // The demo set must be written to disk before the loaders run, because they open the files it
    // produces. A failed ASSERT here keeps the test body from running at all.
    void SetUp() override
    {
        OneShots::SetUp();
        dm::DataSet set;
        dm::buildDemoSet(set, false);
        ASSERT_TRUE(writeDataSet(set));
        ASSERT_EQ(initSpriteTables(), 1);
        ASSERT_EQ(loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]), 0);
        ASSERT_EQ(InitSprBinFileOpen(dataFilePath[DATA_ANIME], dataFilePath[DATA_ANIME_INFO]), 0);
        openCoordinateInfo(dataFilePath[DATA_CRD], dataFilePath[DATA_CRD_INFO]);
    }
    // Takes things down in the reverse of the set-up: tasks go first, while the animation and
    // graphic files they may refer to are still open, and the base fixture goes last.
    void TearDown() override
    {
        endAction();
        closeAnimeFiles();
        closeGraphicFiles();
        releaseSpriteTables();
        OneShots::TearDown();
    }
};

TEST_F(OneShotsWithData, OneShotPlaysItsFramesOnceThenEnds)
{
    ACTION* target = standAt(13, 300, 200);
    ACTION* spark = spawnHitSpark(target, 110001, 0);
    ASSERT_NE(spark, nullptr);
    // A set keeps distinct pictures only, so its size tells how many different frames were shown,
    // while the call count tells that they were held for longer than one call each on average.
    std::set<int> pictures;
    int frames = 0;
    while (!spark->deleted && frames < 600) {
        spark->func(spark);
        pictures.insert(spark->graphicNo);
        frames++;
    }
    EXPECT_TRUE(spark->deleted);
    EXPECT_EQ(pictures.size(), 3u);   // its three frames, each shown
    EXPECT_GT(frames, 3);
    EXPECT_LT(frames, 60);
    ACTION* onFigure = spawnOneShotOn(target, 110001);
    ASSERT_NE(onFigure, nullptr);
    EXPECT_EQ(onFigure->dispPrio, 204);
    // A timeout returns -1, so the lower bound also catches a one-shot that never ends.
    int n = runUntilDeleted(onFigure, 60);
    EXPECT_GT(n, 3);
    EXPECT_LT(n, 60);
}

// The graphics the one-shots and attachments name are in the demo set.
TEST_F(OneShotsWithData, DemoSetHoldsTheirGraphics)
{
    for (int n : {110075, 110080, 110152, 110468, 103018, 103023, 110004, 110016, 103000, 110169})
        EXPECT_GE(findAnime(n - ANIME_FIRST), 0) << n;
    for (int n : {22326, 22327, 22328, 22329, 22330, 28881, 28916, 22050, 22081, 22090, 22121}) {
        // Starting from 0 makes a lookup that finds nothing and leaves the variable alone fail the
        // check below.
        int i = 0;
        getGraphicIndex(n, &i);
        EXPECT_GT(i, 0) << n;
    }
}

// This fixture loads no animations, so none of the graphics can play. The spawners in the table
// still return a task, which must delete itself on its first call; otherwise a missing picture
// would leave a task in the list for good.
TEST_F(OneShots, OneShotThatCannotPlayStillEnds)
{
    ACTION* owner = standAt(3, 300, 300);
    struct Case {
        const char* what;
        std::function<ACTION*(int)> make;
    };
    // The lambdas give spawners with different parameters one signature, so they all run through
    // the same three graphics.
    const Case makers[] = {
        {"spark on a figure", [&](int g) { return spawnHitSpark(owner, g, 0); }},
        {"spark at a point", [&](int g) { return spawnOneShotAt(10, 10, g, 0); }},
        {"sprite at a figure", [&](int g) { return spawnSpriteAt(owner, g); }},
        {"sprite at a point", [&](int g) { return spawnSpriteAtPoint(5.0f, 5.0f, g); }},
        {"flash sprite", [&](int g) { return spawnFlashSprite(5.0f, 5.0f, g, 1, 204); }},
        {"burst", [&](int g) { return spawnBurstParticle(owner, g); }},
    };
    // No such animation, a still picture, no picture at all.
    for (const Case& m : makers)
        for (int g : {110999, 22050, 0}) {
            ACTION* t = m.make(g);
            ASSERT_NE(t, nullptr) << m.what;
            EXPECT_EQ(runUntilDeleted(t, 5), 1) << m.what << " " << g;
        }
    // The one-shot a code waits on is none at all: the code goes on.
    for (int g : {110999, 22050, 0})
        EXPECT_EQ(spawnOneShotOn(owner, g), nullptr) << g;
}

TEST_F(OneShots, HitSparkScattersOverTheUpperBody)
{
    // A figure without an image: the spark lands on its point exactly.
    ACTION* bare = standAt(13, 300, 200);
    // With no image to measure and no vertical offset the scatter range shrinks to nothing. The
    // loop repeats the spawn to show that the position does not vary.
    bare->graphicNo = -1;
    bare->offY = 0;
    for (int i = 0; i < 20; i++) {
        ACTION* s = spawnHitSpark(bare, 110001, 2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->x, 300);
        EXPECT_EQ(s->y, 200);
        EXPECT_EQ(s->dir, 2);
        EXPECT_EQ(s->dispPrio, 204);
        EXPECT_EQ(s->flags, ACT_SLOW | ACT_EVEN_FRAMES);
        EXPECT_EQ(s->attrFlagMask, 4);
        EXPECT_EQ(s->attrFlagBits, 4);
    }
    // The spark at a point takes the odd frames where the spark on a figure takes the even ones.
    // Without a target there is no place to put a spark, so the result is null.
    EXPECT_EQ(spawnOneShotAt(1, 2, 110001, 0)->flags, ACT_SLOW | ACT_ODD_FRAMES);
    EXPECT_EQ(spawnHitSpark(nullptr, 110001, 0), nullptr);
}

TEST_F(OneShotsWithData, HitSparkScattersWithinTheImage)
{
    ACTION* target = standAt(13, 300, 200);
    // The figure needs one animation step first: that gives it a picture, and with it the size and
    // the negative offY the scatter is worked out from.
    stepBattleAnimation(target, 0);
    int w = 0, h = 0;
    currentImageSize(target, &w, &h);
    ASSERT_GT(w, 0);
    int o = target->offY;
    ASSERT_LT(o, 0);
    for (int i = 0; i < 50; i++) {
        ACTION* s = spawnHitSpark(target, 110001, 0);
        // For example, with w = 40 and o = -60, x must lie in 290 to 310, the middle half of the
        // image. The y value may be at most 200 - 15 = 185 and must be above 185 - 20 - 1 = 164,
        // so the spark stays over the upper part. The extra 1 leaves room for rounding.
        EXPECT_GE(s->x, 300 - w / 4);
        EXPECT_LE(s->x, 300 - w / 4 + w / 2);
        EXPECT_LE(s->y, 200 + o / 4);
        EXPECT_GT(s->y, 200 + o / 4 + o / 3 - 1);
    }
}

TEST_F(OneShots, ShowHitMarksTakesTheTripleAndMountsTheFigure)
{
    ACTION* me = standAt(3, 300, 300);
    ACTION* target = standAt(13, 100, 100);
    COMBATANT* c = combatantOf(me);
    // A triple takes up four queue places: the entry itself, two that hold the three graphics, and
    // a copy of the entry. Reading must stop on the copy at index 3, so that the damage of 30 is
    // still there for the code that applies the hit.
    pushActionArgs4(me, 13, HIT_TRIPLE, 30, 0);
    pushGraphicTriple(me, 13, HIT_TRIPLE, 100000, 101000, 110270);
    showHitMarks(3, me);
    // Three entries on: the copy of the entry.
    EXPECT_EQ(c->argRead, 3);
    EXPECT_EQ(c->args[c->argRead].target, 13);
    EXPECT_EQ(c->args[c->argRead].value, 30);
    COMBATANT* tc = combatantOf(target);
    EXPECT_EQ(target->animNo, 101000);   // the mount is the body
    ASSERT_NE(tc->riderSprite, nullptr);
    EXPECT_EQ(tc->riderSprite->animNo, getRidingSpriteNo(100000));
    // The ties of 1 and 2 give the two overlays a fixed order between themselves, although they
    // share the figure's position.
    EXPECT_EQ(depthTie(tc->riderSprite), 1);
    ASSERT_NE(tc->secondSprite, nullptr);
    EXPECT_EQ(tc->secondSprite->animNo, 110270);
    EXPECT_EQ(depthTie(tc->secondSprite), 2);
    // No mount: the rider overlay goes and the body is the rider.
    setRiderSprite(target, 100000, 0);
    EXPECT_EQ(tc->riderSprite, nullptr);
    EXPECT_EQ(target->animNo, 100000);
    // A graphic of -1 removes the second sprite and empties its slot.
    setSecondSprite(target, -1);
    EXPECT_EQ(tc->secondSprite, nullptr);
}

TEST_F(OneShots, RiderOverlayMirrorsItsOwnerAndLeavesWithIt)
{
    ACTION* mount = standAt(7, 200, 300);
    COMBATANT* c = combatantOf(mount);
    setRiderSprite(mount, 100000, 101000);
    ACTION* rider = c->riderSprite;
    ASSERT_NE(rider, nullptr);
    struct Case {
        int motion, riderMotion;
    };
    // Several body motions share one rider motion: 2, 3 and 4 all give 3, 5 and 6 give 5, 8 and 10
    // give 8, while 7 and 12 fall back to 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 3},  {5, 5},
                          {6, 5}, {7, 0}, {8, 8}, {9, 9}, {10, 8}, {12, 0}};
    mount->state = CODE_RUN;   // a code is playing
    for (const Case& k : cases) {
        mount->action = k.motion;
        updateRiderSprite(rider);
        EXPECT_EQ(rider->action, k.riderMotion) << k.motion;
    }
    mount->dir = 5;
    mount->flags |= ACT_HALF_ALPHA;
    mount->scaleX = 1.3f;
    updateRiderSprite(rider);
    EXPECT_EQ(rider->dir, 5);
    EXPECT_TRUE(rider->flags & ACT_HALF_ALPHA);
    EXPECT_EQ(rider->flags & 0x820000u, 0x820000u);
    EXPECT_FLOAT_EQ(rider->scaleX, 1.3f);
    EXPECT_EQ(groundY(rider), mount->y);
    // At code 0 the rider stands.
    mount->state = CODE_IDLE;
    // The attack motion is set on purpose: in the idle state the rider must ignore the body's
    // motion and stand.
    mount->action = MOTION_ATTACK;
    updateRiderSprite(rider);
    EXPECT_EQ(rider->action, MOTION_STAND);
    // A row change moves the figure and tells its overlay: it stays on.
    pCombatant[2] = mount;
    pCombatant[7] = nullptr;
    // The overlay looks for its owner at the place number it was given. It has to learn the new
    // number before its next update, or it would look at place 7, now empty, and end itself.
    setOverlayOwner(rider, mount, 2);
    updateRiderSprite(rider);
    EXPECT_FALSE(rider->deleted);
    // The figure leaves its place: the overlay goes and the slot is free.
    pCombatant[2] = nullptr;
    updateRiderSprite(rider);
    EXPECT_TRUE(rider->deleted);
    EXPECT_EQ(c->riderSprite, nullptr);
}

TEST_F(OneShots, MissileSectorOfAnAngle)
{
    struct Case {
        float angle;
        int sector;
    };
    // Sixteen sectors of 22.5 degrees, each centred on its direction, so the borders lie half a
    // sector off. 11.25 is the first angle of sector 1, and from 348.75 on the result wraps back
    // to 0: 348.7 still gives 15, 349 gives 0.
    const Case cases[] = {{0.0f, 0},    {11.2f, 0},   {11.25f, 1}, {90.0f, 4}, {180.0f, 8},
                          {270.0f, 12}, {348.7f, 15}, {349.0f, 0}, {359.9f, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(missileSector(k.angle), k.sector) << k.angle;
}

TEST_F(OneShots, MissileShowsItsSectorAndHitsWithTheSprite)
{
    struct Case {
        float tx, ty;
        int sector;
    };
    // Screen y grows downwards, so a target below the shooter is at 90 degrees, sector 4, and one
    // above it at 270 degrees, sector 12.
    for (const Case& k : {Case{400, 200, 0}, Case{100, 400, 4}, Case{100, 0, 12}}) {
        ACTION* shooter = standAt(3, 100, 200);
        ACTION* target = standAt(13, k.tx, k.ty);
        COMBATANT* sc = combatantOf(shooter);
        // Values unlike the defaults, to show that the shot takes them over from its shooter.
        sc->actionKind = 7;
        sc->attackForm = 3;
        pushActionArgs(shooter, 13, 0, 30);
        // The target stands on the first code and keeps the flinch queued. The hit moves it on to
        // that second code, which is how the test sees that the shot arrived.
        pushActionCode(action, target, CODE_STAND);
        pushActionCode(action, target, CODE_FLINCH);
        startActionCodes(target);
        ACTION* shot = launchMissile(shooter, &sc->args[sc->argRead], 22050);
        ASSERT_NE(shot, nullptr);
        COMBATANT* c = combatantOf(shot);
        // The carrier and its visible sprite use two runs of sixteen pictures. For sector 4 the
        // carrier has 22050 + 16 + 4 = 22070 and the sprite 22054.
        EXPECT_EQ(shot->animNo, 22050 + 16 + k.sector);
        EXPECT_EQ(shot->state, CODE_PROJECTILE);
        EXPECT_EQ(shot->flags, ACT_SLOW | ACT_DEPTH_SORT);
        EXPECT_EQ(c->position, 3);
        EXPECT_EQ(c->actionKind, 7);
        EXPECT_EQ(c->attackForm, 3);
        EXPECT_EQ(c->args[0].target, 13);
        EXPECT_EQ(c->args[0].value, 30);
        // Its sprite flies at mid-height with it.
        ACTION* sprite = nullptr;
        // launchMissile returns the carrier only, so the sprite is found by its link to the
        // carrier and its procedure.
        for (ACTION* a = pActTop->next; a != pActBtm; a = a->next)
            if (a->link == shot && a->func == runMissileSprite)
                sprite = a;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->animNo, 22050 + k.sector);
        EXPECT_EQ(combatantOf(sprite)->homeX, (int)k.tx);
        int n = 0;
        while (!shot->deleted && n++ < 300) {
            // The carrier runs before its sprite, so the sprite sees the deletion in the same pass
            // and both are gone when the loop ends.
            runCombatant(shot);
            sprite->func(sprite);
        }
        EXPECT_TRUE(shot->deleted);
        EXPECT_TRUE(sprite->deleted);   // it ends with its carrier
        EXPECT_EQ(target->lp, 70);
        EXPECT_EQ(target->state, CODE_FLINCH);
        // Ending the tasks leaves pCombatant and action pointing at tasks that no longer exist, so
        // the table is cleared and action fetched anew before the next case.
        endAction();
        initAction();
        pCombatant.fill(nullptr);
        action = GetAction(1, 176);
    }
}

TEST_F(OneShots, ProjectileHitStopHoldsItsSprite)
{
    ACTION* shooter = standAt(3, 100, 200);
    ACTION* target = standAt(13, 300, 200);
    COMBATANT* sc = combatantOf(shooter);
    pushActionArgs(shooter, 13, 0, 30);
    pushActionCode(action, target, CODE_STAND);
    pushActionCode(action, target, CODE_FLINCH);
    startActionCodes(target);
    ACTION* shot = launchProjectile(shooter, &sc->args[sc->argRead], 110016);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->flags, 0x60002u);
    EXPECT_FLOAT_EQ(posX(shot), 120.0f);   // two steps on
    ACTION* sprite = shot->next;
    ASSERT_EQ(sprite->func, runMissileSprite);
    EXPECT_FLOAT_EQ(posX(sprite), 120.0f);
    COMBATANT* c = combatantOf(shot);
    // The loop ends either on the pause that a hit starts or on the shot's deletion; the check
    // after it makes sure it was the pause.
    while (c->pauseCount == 0 && !shot->deleted) {
        runCombatant(shot);
        sprite->func(sprite);
    }
    ASSERT_GT(c->pauseCount, 0);
    // One more pass during the pause must leave the sprite where it is, although both procedures
    // are called.
    float held = posX(sprite);
    runCombatant(shot);
    sprite->func(sprite);
    EXPECT_FLOAT_EQ(posX(sprite), held);
}

// A second shot at a target still playing the hit before waits in front
// of it and hits once the target stands again.
TEST_F(OneShots, AShotWaitsForATargetStillPlayingAnEarlierHit)
{
    ACTION* shooter = standAt(3, 100, 200);
    ACTION* target = standAt(13, 300, 200);
    for (int code : {CODE_STAND, CODE_FLINCH})
        pushActionCode(action, target, code);
    target->state = CODE_KNOCK_BACK;   // still playing the hit before
    pushActionArgs(shooter, 13, 1, 30);
    ACTION* shot = launchProjectile(shooter, &combatantOf(shooter)->args[0], 110016);
    ASSERT_NE(shot, nullptr);
    // Far more passes than the 200 pixels of flight need, so the shot has long arrived. It must
    // stay alive close to the target and do no damage yet.
    for (int i = 0; i < 300; i++)
        runCombatant(shot);
    EXPECT_FALSE(shot->deleted);
    EXPECT_EQ(target->lp, 100);
    EXPECT_LT(std::abs(posX(shot) - posX(target)), 20.0f);
    // Once the target stands, a single further pass is enough for the hit: 100 - 30 = 70, and the
    // queued flinch starts.
    target->state = CODE_STAND;
    runCombatant(shot);
    EXPECT_EQ(target->lp, 70);
    EXPECT_EQ(target->state, CODE_FLINCH);
}

TEST_F(OneShots, ShotCarriesTheThreeGraphicsBlock)
{
    ACTION* shooter = standAt(3, 100, 200);
    standAt(13, 300, 200);
    COMBATANT* sc = combatantOf(shooter);
    pushActionArgs4(shooter, 13, HIT_TRIPLE, 30, 0);
    pushGraphicTriple(shooter, 13, HIT_TRIPLE, 100000, 101000, 110270);
    ACTION* shot = launchProjectile(shooter, &sc->args[sc->argRead], 110016);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(sc->argRead, 3);   // the shooter is on the entry's copy
    // The shot holds its own copy of the whole four-place block from index 0, closed by a target
    // of -1, so it can show the triple on arrival without reading the shooter's queue.
    const COMBATANT_ARG* a = combatantOf(shot)->args;
    EXPECT_EQ(a[0].value, 30);
    EXPECT_EQ(a[1].value, 100000);
    EXPECT_EQ(a[1].value2, 101000);
    EXPECT_EQ(a[2].value, 110270);
    EXPECT_EQ(a[3].value, 30);
    EXPECT_EQ(a[4].target, -1);
}

TEST_F(OneShots, ShotsWithoutATargetOrAfterACounterEnd)
{
    ACTION* shooter = standAt(3, 100, 200);
    COMBATANT* sc = combatantOf(shooter);
    // An entry naming an empty place launches nothing.
    pushActionArgs(shooter, 17, 0, 30);
    EXPECT_EQ(launchProjectile(shooter, &sc->args[sc->argRead], 110016), nullptr);
    EXPECT_EQ(launchMissile(shooter, &sc->args[sc->argRead], 22050), nullptr);
    // A countered shot moves itself on: it ends instead of idling for ever.
    ACTION* target = standAt(13, 300, 200);
    // Drops the entry for the empty place 17, so that argRead points at the counter entry pushed
    // next.
    popActionArgs(shooter);
    pushActionArgs(shooter, 13, HIT_COUNTER, 10);
    pushActionCode(action, target, CODE_STAND);
    startActionCodes(target);
    ACTION* shot = launchProjectile(shooter, &sc->args[sc->argRead], 110016);
    ASSERT_NE(shot, nullptr);
    int n = 0;
    while (!shot->deleted && n++ < 300)
        runCombatant(shot);
    EXPECT_TRUE(shot->deleted);
    // The counter turns the damage of 10 back on the shooter, 100 - 10 = 90.
    EXPECT_EQ(shooter->lp, 90);
}

TEST_F(OneShots, BoomerangAimsBesideItsTarget)
{
    struct Case {
        int thrower, target;
        float bx, by, tx, ty;
        int aimX, aimY;
    };
    // The aim lies 100 to the right of the target for thrower 3 and 100 to the left for thrower
    // 13. If that point falls between the two figures, as 300 does between 400 and 200, y stays
    // the target's. If it lies past the target, as 400 does for a throw from 100 to 300, y is bent
    // as well. At equal heights the sideways shift is dropped too, and the aim is the target
    // itself.
    const Case cases[] = {
        {3, 13, 400, 300, 200, 100, 300, 100},   // shifted right, no bend
        {13, 3, 200, 100, 400, 300, 300, 300},   // shifted left, no bend
        {3, 13, 100, 300, 300, 100, 400, 200},   // bent down by at most 100
        {13, 3, 300, 100, 200, 300, 100, 0},     // bent up
        {3, 13, 300, 200, 100, 200, 100, 200},   // the same height: nothing to bend by
        {13, 3, 100, 200, 300, 200, 300, 200},
    };
    for (const Case& k : cases) {
        ACTION* thrower = standAt(k.thrower, k.bx, k.by);
        standAt(k.target, k.tx, k.ty);
        // Two entries with different values show that the boomerang takes the whole queue in order
        // and leaves the thrower's empty.
        pushActionArgs(thrower, k.target, 0, 5);
        pushActionArgs(thrower, k.target, 0, 6);
        ACTION* b = launchBoomerang(thrower);
        ASSERT_NE(b, nullptr);
        COMBATANT* c = combatantOf(b);
        EXPECT_EQ(c->homeX, k.aimX) << k.bx << "," << k.by << " -> " << k.tx << "," << k.ty;
        EXPECT_EQ(c->homeY, k.aimY) << k.bx << "," << k.by << " -> " << k.tx << "," << k.ty;
        EXPECT_EQ(b->state, CODE_BOOMERANG_OUT);
        EXPECT_EQ(b->link, thrower);
        EXPECT_EQ(b->animNo, 103000);
        EXPECT_EQ(b->dispPrio, 205);
        // It took every entry of the thrower.
        EXPECT_EQ(c->args[0].value, 5);
        EXPECT_EQ(c->args[1].value, 6);
        EXPECT_EQ(c->args[2].target, -1);
        EXPECT_EQ(combatantOf(thrower)->args[combatantOf(thrower)->argRead].target, -1);
        endAction();
        initAction();
        pCombatant.fill(nullptr);
    }
}

TEST_F(OneShots, FollowersKeepTheirPlaceAndEndWithTheirOwner)
{
    ACTION* owner = standAt(0, 200, 300);   // run priority 2, as the followers
    const std::array<int, 4> offsets{2, 1, -1, -2};
    std::vector<ACTION*> parts;
    for (int dy : offsets)
        parts.push_back(attachFollower(owner, 0, dy, 110426));
    // Only the integer position is moved, which is what these followers read.
    owner->x = 250;
    owner->y = 310;
    for (size_t i = 0; i < parts.size(); i++) {
        ACTION* p = parts[i];
        EXPECT_EQ(p->flags, ACT_SLOW | ACT_DEPTH_SORT);
        EXPECT_EQ(p->dispPrio, 9);
        p->func(p);
        EXPECT_EQ(p->x, 250);
        EXPECT_EQ(p->y, 310 + offsets[i]);
    }
    EXPECT_TRUE(compareBattleDepth(owner, parts[0]));   // +2 drawn over the owner
    EXPECT_TRUE(compareBattleDepth(parts[3], owner));   // -2 under it
    // The owner goes: each part ends in the pass that sees it, and the task
    // list frees all of them.
    deleteAction(owner);
    // Deletion only marks the owner, so its fields can still be read. The parts copy the new x
    // once more in the pass in which they end.
    owner->x = 260;
    for (ACTION* p : parts) {
        p->func(p);
        EXPECT_TRUE(p->deleted);
        EXPECT_EQ(p->x, 260);
    }
    runAction();
    runAction();
    EXPECT_EQ(pActTop->next->next, pActBtm);   // only the action task is left
}

TEST_F(OneShots, SlotsHoldOneTaskEach)
{
    ACTION* t = standAt(3, 200, 300);
    COMBATANT* c = combatantOf(t);
    ACTION* mark = attachStatusMark(t, 110076);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(c->statusMarkTask, mark);
    // Attaching a mark also records its bit in the status flags, here 0x20 for graphic 110076.
    EXPECT_EQ(c->statusFlags & CST_MARKS, 0x20u);
    // A taken slot: none, nothing changed, no second mark.
    EXPECT_EQ(attachStatusMark(t, 110078), nullptr);
    EXPECT_EQ(c->statusMarkTask, mark);
    EXPECT_EQ(c->statusFlags & CST_MARKS, 0x20u);
    EXPECT_EQ(countTasksShowing(110078), 0);
    // The macro takes the slot by reference and compares it after the attach call has filled it,
    // so the returned task is checked against the new slot value.
    EXPECT_EQ(attachFlatMark(t, 110152), c->flatMarkTask);
    EXPECT_EQ(attachFlatMark(t, 110152), nullptr);
    EXPECT_EQ(attachCentreFollower(t, 110169), c->extraTask);
    EXPECT_EQ(attachCentreFollower(t, 110169), nullptr);
    // The side marker changes its graphic in place.
    ACTION* marker = attachSideMarker(t, 1);
    EXPECT_EQ(marker->animNo, 22326);
    EXPECT_EQ(attachSideMarker(t, 2), marker);
    EXPECT_EQ(marker->animNo, 22327);
    // The marks follow at owner y + 1.
    posX(t) = 210.0f;
    mark->func(mark);
    EXPECT_FLOAT_EQ(posX(mark), 210.0f);
    EXPECT_FLOAT_EQ(posY(mark), 301.0f);
    // When the owner goes the mark frees its slot.
    deleteAction(t);
    mark->func(mark);
    EXPECT_TRUE(mark->deleted);
    EXPECT_EQ(c->statusMarkTask, nullptr);
}

TEST_F(OneShots, RefreshTakesTheFirstBitOfEachGroup)
{
    ACTION* t = standAt(3, 200, 300);
    COMBATANT* c = combatantOf(t);
    // Two bits are set in the mark group 0x30. Graphic 110076 goes with 0x20, so showing 110075
    // means that the lower bit wins; the other bit stays set but gets no task.
    c->statusFlags = 0x30 | CST_ENLARGED | CST_COMPANION | CST_FLAT_MARK | 0x8000 | 0x20000;
    refreshStatusEffects(t);
    ASSERT_NE(c->statusMarkTask, nullptr);
    EXPECT_EQ(c->statusMarkTask->animNo, 110075);
    EXPECT_EQ(c->statusFlags & 0x30u, 0x30u);   // both bits stay
    EXPECT_EQ(countTasksShowing(110076), 0);
    EXPECT_FLOAT_EQ(t->scaleX, 1.3f);
    ASSERT_NE(c->companionTask, nullptr);
    EXPECT_EQ(c->companionTask->animNo, 22326);
    ASSERT_NE(c->flatMarkTask, nullptr);
    ASSERT_NE(c->effectTask, nullptr);
    EXPECT_EQ(c->effectTask->animNo, 103019);
    // Cleared bits take the marker and the flat mark away.
    ACTION* marker = c->companionTask;
    c->statusFlags = 0x30;
    refreshStatusEffects(t);
    EXPECT_TRUE(marker->deleted);
    EXPECT_EQ(c->companionTask, nullptr);
    EXPECT_EQ(c->flatMarkTask, nullptr);
    EXPECT_FLOAT_EQ(t->scaleY, 1.0f);
}

TEST_F(OneShots, SideMarkerAndAuraMarkStandApart)
{
    ACTION* t = standAt(3, 200, 300);
    COMBATANT* c = combatantOf(t);
    ACTION* marker = attachSideMarker(t, 1);
    ACTION* aura = attachAuraMark(t, 2, 0);
    ASSERT_NE(aura, nullptr);
    EXPECT_TRUE(c->statusFlags & 0x10000);
    // Twelve calls are enough for both to slide to their places, 10 to either side of the owner's
    // x of 200. The aura rests at 300 - 5 = 295.
    for (int i = 0; i < 12; i++) {
        marker->func(marker);
        aura->func(aura);
    }
    EXPECT_FLOAT_EQ(posX(marker), 190.0f);
    EXPECT_FLOAT_EQ(posX(aura), 210.0f);
    EXPECT_FLOAT_EQ(posY(aura), 295.0f);
    EXPECT_FALSE(marker->flags & ACT_NO_SPRITE);
    // Outside the playback the marker hides and the aura moves back.
    procSubNo = 5;
    for (int i = 0; i < 12; i++) {
        marker->func(marker);
        aura->func(aura);
    }
    EXPECT_TRUE(marker->flags & ACT_NO_SPRITE);
    EXPECT_FLOAT_EQ(posX(aura), 200.0f);
}

TEST_F(OneShots, AuraMarkGrowsInAndDropsDown)
{
    ACTION* t = standAt(3, 200, 300);
    COMBATANT* c = combatantOf(t);
    ACTION* aura = attachAuraMark(t, 15, 1);
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->animNo, 103018);
    EXPECT_TRUE(c->statusFlags & 0x100000);
    EXPECT_FLOAT_EQ(aura->scaleX, 0.3f);
    EXPECT_FLOAT_EQ(posY(aura), 245.0f);   // 50 above
    int frames = 0;
    while (posY(aura) < 295.0f && frames < 200) {
        aura->func(aura);
        frames++;
    }
    EXPECT_FLOAT_EQ(aura->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(posY(aura), 295.0f);
    // 18 frames to grow, 30 held, then 8 frames of drop.
    EXPECT_GE(frames, 18 + 29 + 7);
    EXPECT_LE(frames, 18 + 30 + 8);
    // The first aura still holds the slot, so a different one is refused as well.
    EXPECT_EQ(attachAuraMark(t, 1, 0), nullptr);
}

TEST_F(OneShots, AttachedAlphaFollowsTheFigure)
{
    ACTION* t = standAt(3, 200, 300);
    COMBATANT* c = combatantOf(t);
    attachStatusMark(t, 110075);
    attachFlatMark(t, 110152);
    c->auraTask2 = attachFollower(t, 0, -1, 110428);
    struct Case {
        int alpha, delta;
        uint32_t clear, set;
        int start;
        int wantAlpha;
        bool override;
        uint32_t wantFlags;   // of the status mark
    };
    const uint32_t own = ACT_SLOW | ACT_DEPTH_SORT;
    // An alpha of -1 keeps the present value and adds delta, 100 - 4 = 96; other values are set
    // outright. The override bit is on below 255 and off at 255, where no blending is needed.
    // Flags are cleared and set as asked, but the alpha decides visibility: above 0 the sprite is
    // shown even if hiding was requested, and at 0 only the hide flag remains. 255 + 1 wraps to 0
    // and so hides the mark.
    const Case cases[] = {
        {-1, -4, 0, 0, 100, 96, true, own},
        {-1, 3, 0, 0, 252, 255, false, own},
        {255, 0, 0, 0, 10, 255, false, own},
        {-1, 0, 0, ACT_ODD_FRAMES, 128, 128, true, own | ACT_ODD_FRAMES},
        {-1, 0, ACT_SLOW, 0, 128, 128, true, ACT_DEPTH_SORT},
        {-1, 0, 0, ACT_NO_SPRITE, 128, 128, true, own},   // shown again at once
        {0, 0, 0, 0, 128, 0, true, ACT_NO_SPRITE},        // hidden, nothing else
        {-1, 1, 0, 0, 255, 0, true, ACT_NO_SPRITE},       // byte arithmetic
    };
    for (const Case& k : cases) {
        // The cases run on the same three tasks, so alpha, mask and flags are put back first; a
        // case that hid the mark would otherwise affect the next one.
        for (ACTION* a : {c->statusMarkTask, c->flatMarkTask, c->auraTask2}) {
            a->colorOverride[3] = (uint8_t)k.start;
            a->colorMask = 0;
        }
        c->statusMarkTask->flags = own;
        setAttachedAlpha(t, k.alpha, k.delta, k.clear, k.set);
        for (ACTION* a : {c->statusMarkTask, c->flatMarkTask, c->auraTask2}) {
            EXPECT_EQ(a->colorOverride[3], k.wantAlpha) << k.start << " " << k.delta;
            EXPECT_EQ((a->colorMask & 8) != 0, k.override) << k.start << " " << k.delta;
        }
        EXPECT_EQ(c->statusMarkTask->flags, k.wantFlags) << k.start << " " << k.delta;
    }
}

TEST_F(OneShots, ScreenFlashesComeEveryEighthFrame)
{
    startScreenFlashes(150);
    ACTION* driver = pActBtm->prev;   // the newest task
    ASSERT_NE(driver, action);
    EXPECT_EQ(driver->flags, (uint32_t)ACT_NO_SPRITE);
    std::vector<int> flashFrames;
    int frame = 0;
    while (!driver->deleted && frame < 400) {
        frame++;
        // Only the driver is run, so the flashes it spawns never end here, and a higher count
        // means a new flash in this frame.
        int before = countTasksShowing(110468);
        driver->func(driver);
        if (countTasksShowing(110468) > before)
            flashFrames.push_back(frame);
    }
    // A count of 150 gives 151 calls, the last of which ends the driver. The flashes fall on 7, 15
    // and so on up to 7 + 8 * 18 = 151, so the nineteenth comes in the ending call itself.
    EXPECT_EQ(frame, 151);
    ASSERT_EQ(flashFrames.size(), 19u);
    for (size_t i = 0; i < flashFrames.size(); i++)
        EXPECT_EQ(flashFrames[i], 7 + 8 * (int)i);
    // A count below zero ends at once.
    startScreenFlashes(-5);
    EXPECT_EQ(runUntilDeleted(pActBtm->prev, 3), 1);
}

TEST_F(OneShots, TileOverlayPhaseRunsUpAndDown)
{
    std::vector<int> shown;
    for (int i = 0; i < 34; i++) {
        // The picture is noted before the draw, because drawing moves the phase on.
        shown.push_back(tileOverlayGraphic(5, tileOverlayPhase));
        drawTileOverlay(5);
    }
    // The phase runs 0 to 15, back down to 0 and up again without repeating a turning point: 16 +
    // 15 + 3 = 34 steps. Four phases share a picture, so phase 7 shows 28913 + 1 = 28914. The test
    // relies on the shared phase being 0 when it starts.
    std::vector<int> want;
    for (int p = 0; p <= 15; p++)
        want.push_back(28913 + p / 4);
    for (int p = 14; p >= 0; p--)
        want.push_back(28913 + p / 4);
    for (int p = 1; p <= 3; p++)
        want.push_back(28913);
    EXPECT_EQ(shown, want);
    EXPECT_EQ(tileOverlayGraphic(0, 0), 28881);
    EXPECT_EQ(tileOverlayGraphic(0, 15), 28888);
    EXPECT_EQ(tileOverlayGraphic(3, 1), 28905);
    EXPECT_EQ(tileOverlayGraphic(4, 2), 28895);
    EXPECT_EQ(tileOverlayGraphic(4, 3), 28904);
    EXPECT_EQ(tileOverlayGraphic(6, 0), -1);
    int phase = tileOverlayPhase;
    drawTileOverlay(6);   // no such row: nothing drawn, no step
    EXPECT_EQ(tileOverlayPhase, phase);
}

TEST_F(OneShots, FadeImageFadesInThenOutAndEnds)
{
    ACTION* f = fadeImage(-1, 60);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->graphicNo, -1);
    // From 0 in steps of 60 the alpha is 240 after four calls and is capped at 255 on the fifth.
    // The sixth shows that it holds there and that the task lives on until its state is changed.
    for (int i = 0; i < 6; i++)
        f->func(f);
    EXPECT_EQ(f->colorOverride[3], 255);
    EXPECT_FALSE(f->deleted);
    f->state = FADE_OUT;
    // Four calls bring 255 down to 15 and the fifth reaches 0, which ends the task.
    EXPECT_EQ(runUntilDeleted(f, 10), 5);
    EXPECT_EQ(f->colorMask & 8, 0);
    // A step that would never finish is one a frame.
    ACTION* slow = fadeImage(-1, 0);
    slow->func(slow);
    EXPECT_EQ(slow->colorOverride[3], 1);
}

TEST_F(OneShots, AfterimageIsACopyForTwelveFrames)
{
    ACTION* t = standAt(3, 200, 300);
    COMBATANT* c = combatantOf(t);
    attachStatusMark(t, 110075);
    t->dir = 6;
    t->animNo = 100501;
    ACTION* copy = spawnAfterimage(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->dir, 6);
    EXPECT_EQ(copy->animNo, 100501);
    EXPECT_FLOAT_EQ(posX(copy), 200.0f);
    EXPECT_TRUE(copy->flags & ACT_ODD_FRAMES);
    EXPECT_EQ(combatantOf(copy)->position, 3);
    // The copy must not take over the slot: the mark belongs to the original figure, which keeps
    // it.
    EXPECT_EQ(combatantOf(copy)->statusMarkTask, nullptr);
    EXPECT_NE(c->statusMarkTask, nullptr);
    EXPECT_EQ(runUntilDeleted(copy, 20), 12);
    ACTION* twin = spawnCombatantDouble(t);
    ASSERT_NE(twin, nullptr);
    // The double differs from the afterimage: it runs the full figure procedure and is linked to
    // the figure it was made from.
    EXPECT_EQ(twin->func, runCombatant);
    EXPECT_EQ(twin->flags, ACT_DEPTH_SORT);
    EXPECT_EQ(twin->link, t);
    EXPECT_EQ(combatantOf(twin)->position, 3);
}

}   // namespace
