#include <gtest/gtest.h>

#include <vector>

#include "core/action.h"
#include "draw_fixture.h"
#include "field/field.h"
#include "sound/sound_fixture.h"

namespace {

// The special motions a character draws itself: where its body goes into
// the map draw list each frame, and what it sounds.
class CharaMotionTest : public DrawTestOn<SoundTest> {
protected:
    static constexpr int STILL = 41000, STILL_BMP = 1050;
    static constexpr int SE_MOUNT_START = 465, SE_MOUNT_END = 462, SE_DISMOUNT_START = 463, SE_DISMOUNT_END = 457;
    // The mount's seat: 40 pixels up, 30 to the right of its anchor.
    static constexpr int SEAT_X = 30, SEAT_Y = -40;

    void SetUp() override
    {
        DrawTestOn<SoundTest>::SetUp();
        writeEffects({SE_MOUNT_START, SE_MOUNT_END, SE_DISMOUNT_START, SE_DISMOUNT_END});
        ASSERT_EQ(t_music_init(), 1);
        graphic(STILL, STILL_BMP, 48, 80, -24, -72);
        enter(1, 100, 100, 10, 10);
    }

    static std::vector<int> played()
    {
        std::vector<int> out;
        for (int n : {SE_MOUNT_START, SE_MOUNT_END, SE_DISMOUNT_START, SE_DISMOUNT_END}) {
            if (tone_tbl[n].guard > 0)
                out.push_back(n);
            tone_tbl[n].guard = 0;
        }
        return out;
    }

    struct Drawn {
        int dx, dy;   // the body's place against the character's screen point
    };
    // One frame of the character's task; where its body went.
    static Drawn frame(ACTION* t)
    {
        resetDrawLists();
        runChara(t);
        EXPECT_GE(mapDrawCount, 1);
        const MAP_DRAW& r = mapDrawList[0];
        return {r.screenX - t->x - getAnimationOffset(t, 0), r.screenY - t->y - getAnimationOffset(t, 1)};
    }

    // A character on (10, 10) that rides a mount with the seat above.
    static ACTION* rider()
    {
        ACTION* t = createChara(STILL, 10, 10, 4);
        applyCharaAction(t, 10, 10, 4, CA_MOUNT, 0, 0);
        ACTION* m = charaWork(t)->mount;
        EXPECT_NE(m, nullptr);
        // The mount has no picture, so its seat stays where the test put it.
        m->frameOffX = SEAT_X;
        m->frameOffY = SEAT_Y;
        return t;
    }

    static int framesUntilStill(ACTION* t, Drawn* last)
    {
        int n = 0;
        while (charaSpecialMotion(t) != MOTION_NONE && n < 100) {
            *last = frame(t);
            n++;
        }
        return n;
    }
};

TEST_F(CharaMotionTest, TheRiderJumpsOnFromTheGroundAndOffFromTheSeat)
{
    ACTION* t = rider();
    Drawn d = frame(t);
    EXPECT_EQ(d.dx, 0);
    EXPECT_EQ(d.dy, 0);
    EXPECT_EQ(played(), std::vector<int>{SE_MOUNT_START});
    EXPECT_EQ(framesUntilStill(t, &d), 29);
    EXPECT_EQ(d.dx, SEAT_X * 29 / 30);
    EXPECT_EQ(d.dy, SEAT_Y);
    EXPECT_EQ(played(), std::vector<int>{SE_MOUNT_END});

    // Off again: the first frame is at riding height (the arc's first point
    // above the seat), not on the ground.
    applyCharaAction(t, 10, 10, 4, CA_MOUNT, -1, 0);
    ASSERT_EQ(charaSpecialMotion(t), MOTION_DISMOUNT);
    d = frame(t);
    EXPECT_EQ(d.dy, -56);
    EXPECT_LE(d.dy, SEAT_Y);
    EXPECT_EQ(d.dx, SEAT_X - SEAT_X * 2 / 30);
    EXPECT_EQ(played(), std::vector<int>{SE_DISMOUNT_START});
    EXPECT_EQ(framesUntilStill(t, &d), 28);
    EXPECT_EQ(d.dy, 0);
    EXPECT_EQ(played(), std::vector<int>{SE_DISMOUNT_END});
    EXPECT_EQ(charaWork(t)->mount, nullptr);
    EXPECT_EQ(t->animNo, STILL);
    EXPECT_EQ(t->action, ACTION_STAND);
}

TEST_F(CharaMotionTest, TheSpinInStartsOppositeTheDirectionItFaced)
{
    // h = 360 on the first frame: the start angle alone decides the place,
    // (1.75 h cos a, -1.4 h - 0.6 h sin a); a is 225 for direction 0, 135 for
    // 2, 45 for 4 and 315 for 6.
    struct Case {
        int dir, dx, dy;
    };
    const Case cases[] = {{0, -445, -352}, {2, -445, -656}, {4, 445, -656}, {6, 445, -352}};
    for (const Case& c : cases) {
        ACTION* t = createChara(STILL, 10, 10, c.dir);
        applyCharaAction(t, 10, 10, c.dir, CA_SPIN_IN, STILL, 0);
        ASSERT_EQ(charaSpecialMotion(t), MOTION_SPIN_IN);
        Drawn d = frame(t);
        EXPECT_EQ(d.dx, c.dx) << c.dir;
        EXPECT_EQ(d.dy, c.dy) << c.dir;
        EXPECT_EQ(t->dir, c.dir) << c.dir;
        EXPECT_EQ(t->action, ACTION_RUN) << c.dir;
        deleteCharaTask(t);
    }
    EXPECT_TRUE(played().empty());
}

}   // namespace
