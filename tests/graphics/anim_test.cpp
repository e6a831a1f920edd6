#include <cstring>
#include <memory>

#include "core/action.h"
#include "game/process.h"
#include "gfx_fixture.h"

namespace {

class AnimTest : public GfxTest {
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        task = std::make_unique<ACTION>();
        std::memset(task.get(), 0, sizeof(ACTION));
        task->animNoLast = -1;
    }
    // Edition 0: graphics 1000.. (40x30, offset -10,-20), and animations.
    void build(dm::DataSet& set, int graphics = 12)
    {
        for (int i = 0; i < graphics; i++) {
            dm::GraphicDef g = graphic(1000 + i, 40, 30, (uint8_t)(20 + i));
            g.offX = -10;
            g.offY = -20;
            set.ed[0].addGraphic(g);
        }
        set.ed[3].addGraphic(graphic(2, 4, 4, 30));
    }
    static dm::ActionDef action(int16_t dir, int16_t act, int32_t duration, int frames, uint16_t cueAt2 = 0)
    {
        dm::ActionDef a{dir, act, duration, 0, 0, -1, {}};
        for (int i = 0; i < frames; i++)
            a.frames.push_back({i % 12, (int16_t)i, 0, (uint16_t)(i == 2 ? cueAt2 : 0)});
        return a;
    }
    // Steps until the frame index changes; returns the calls it took.
    int callsPerFrame(int speed)
    {
        int start = task->animFrame, calls = 0;
        while (task->animFrame == start && calls < 100) {
            stepAnimation(task.get(), speed, 0, 0);
            calls++;
        }
        return calls;
    }
    std::unique_ptr<ACTION> task;
};

}   // namespace

TEST_F(AnimTest, FrameTimingAtSpeeds)
{
    dm::DataSet set;
    build(set);
    set.ed[0].addAnimation({100000, 0, {action(0, 0, 320, 10)}});
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    task->animNo = 100000;
    ASSERT_EQ(stepAnimation(task.get(), 100, 0, 0), 0);
    EXPECT_EQ(task->animFrame, 1);
    EXPECT_EQ(task->graphicNo, 0);
    EXPECT_EQ(task->offX, 0 - 10);
    // Frame time 320 / (10 x 16) = 2; the wait of a frame is set when it is shown.
    EXPECT_EQ(callsPerFrame(100), 2);
    callsPerFrame(50);
    EXPECT_EQ(callsPerFrame(50), 1);
    EXPECT_EQ(callsPerFrame(50), 1);
    callsPerFrame(200);
    EXPECT_EQ(callsPerFrame(200), 4);

    // A new direction restarts at frame 0 at once (no such action: 1).
    task->dir = 3;
    EXPECT_EQ(stepAnimation(task.get(), 100, 0, 0), 1);
    EXPECT_EQ(task->animFrame, 0);
}

TEST_F(AnimTest, PlayOnceEndsAndRepeatsItsEnd)
{
    dm::DataSet set;
    build(set);
    set.ed[0].addAnimation({100001, 0, {action(0, 2, 3 * 16, 3)}});   // frame time 1
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    task->animNo = 100001;
    task->action = 2;
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(stepAnimation(task.get(), 100, 1, 0), 0) << i;
    EXPECT_EQ(task->graphicNo, 2);
    EXPECT_EQ(stepAnimation(task.get(), 100, 1, 0), 1);
    EXPECT_EQ(task->animLoop, 1);
    EXPECT_EQ(task->graphicNo, 2);   // stays on the last frame
    for (int i = 0; i < 255; i++)
        ASSERT_EQ(stepAnimation(task.get(), 100, 1, 0), 0);
    EXPECT_EQ(stepAnimation(task.get(), 100, 1, 0), 1);

    // Looping instead: back to frame 0 with the loop counted.
    task->animNo = 100001;
    task->animNoLast = -1;
    for (int i = 0; i < 4; i++)
        stepAnimation(task.get(), 100, 0, 0);
    EXPECT_EQ(task->animLoop, 1);
    EXPECT_EQ(task->graphicNo, 0);
}

TEST_F(AnimTest, LeastRecentlyUsedEviction)
{
    dm::DataSet set;
    build(set);
    for (int i = 0; i < 257; i++)
        set.ed[0].addAnimation({100000 + i, 0, {action(0, 0, 160, 1)}});
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    auto show = [&](int n) {
        task->animNo = n;
        return stepAnimation(task.get(), 100, 0, 0);
    };
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(show(100000 + i), 0);
    EXPECT_EQ(loadedAnimeCount(), 256);
    show(100000);                 // now the most recent
    ASSERT_EQ(show(100256), 0);   // evicts 100001
    EXPECT_EQ(pAnimeIndex[findAnime(1)].actions, nullptr);
    EXPECT_NE(pAnimeIndex[findAnime(0)].actions, nullptr);
    EXPECT_EQ(show(100001), 0);   // reloaded
    EXPECT_NE(pAnimeIndex[findAnime(1)].actions, nullptr);
    EXPECT_EQ(pAnimeIndex[findAnime(2)].actions, nullptr);
    EXPECT_EQ(loadedAnimeCount(), 256);
}

TEST_F(AnimTest, MirroredOffsetsCuesAndCoordinates)
{
    dm::DataSet set;
    build(set);
    dm::ActionDef a = action(0, 0, 640, 4, 12000);
    a.drawFlags = 0x1;
    a.palSlot = 7;
    a.color = (int32_t)0x80FF0000;
    a.frames[0].x = 0;   // graphic offset -10 -> drawn at -10
    dm::ActionDef b = action(1, 0, 640, 4, 5);
    set.ed[0].addAnimation({100002, 1, {a, b}});
    set.coordSets.push_back({100002, {{0, 3, 4}}});
    set.ed[3].addGraphic(graphic(3, 4, 4, 30));
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    task->animNo = 100002;
    ASSERT_EQ(stepAnimation(task.get(), 100, 0, 0), 0);
    EXPECT_EQ(task->offX, -30);   // -(40 + -10)
    EXPECT_EQ(task->offY, -20);
    EXPECT_EQ(task->frameOffX, -3);   // coordinate offset, negated by the mirror
    EXPECT_EQ(task->frameOffY, 4);
    EXPECT_EQ(task->attr.drawFlags, 1);
    EXPECT_EQ(task->attr.palSlot, 7);
    EXPECT_EQ(task->attr.color[3], 0x80);
    EXPECT_EQ(task->attr.color[2], 0xFF);
    EXPECT_EQ(getAnimationOffset(task.get(), 0), -20);
    task->animEffect = 0;
    for (int i = 0; i < 100 && task->animFrame < 3; i++)
        stepAnimation(task.get(), 100, 0, 0);
    EXPECT_EQ(task->animEffect, 12000);

    // A sound cue leaves the effect alone.
    task->dir = 1;
    task->animEffect = 0;
    for (int i = 0; i < 100 && task->animFrame < 3; i++)
        stepAnimation(task.get(), 100, 0, 0);
    EXPECT_EQ(task->animEffect, 0);
}

TEST_F(AnimTest, StillImagesAndRefusals)
{
    dm::DataSet set;
    build(set);
    set.ed[0].addAnimation({100003, 0, {action(0, 0, 320, 2)}});
    // A broken animation: more frames than allowed.
    dm::ActionDef huge = action(0, 0, 320, 1);
    set.ed[0].addAnimation({100004, 0, {huge}});
    size_t countAt = set.ed[0].anime.size() - 10 - 4;   // frame count of its one action
    set.ed[0].anime[countAt] = 0x10;                    // 10000 frames
    set.ed[0].anime[countAt + 1] = 0x27;
    set.ed[0].addAnimation({99999, 0, {action(0, 0, 320, 1)}});   // outside the index
    set.ed[0].addAnimation({100005, 0, {action(0, 0, 320, 1)}});
    set.coordSets.push_back({100005, std::vector<dm::CoordDef>(1001, {0, 1, 1})});
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);
    EXPECT_EQ(findAnime(99999 - 100000), -1);

    task->animNo = 1003;
    task->dir = 3;
    EXPECT_EQ(stepAnimation(task.get(), 100, 0, 1), 0);
    EXPECT_EQ(task->graphicNo, 3);
    EXPECT_EQ(task->attr.drawFlags, 1);
    EXPECT_EQ(task->offX, -30);
    EXPECT_EQ(stepAnimation(task.get(), 100, 0, 1), 0);   // no further stepping

    task->animNo = 500;
    stepAnimation(task.get(), 100, 0, 0);
    EXPECT_EQ(task->graphicNo, 0);
    // Played once, no picture and a still are over at once.
    EXPECT_EQ(stepAnimation(task.get(), 100, 1, 0), 1);
    task->animNo = 1003;
    EXPECT_EQ(stepAnimation(task.get(), 100, 1, 1), 1);
    task->animNo = 100004;
    EXPECT_EQ(stepAnimation(task.get(), 100, 0, 0), -1);
    host->clearBoxes();
    task->animNo = 100005;
    EXPECT_EQ(stepAnimation(task.get(), 100, 0, 0), -1);
    ASSERT_EQ(host->boxes().size(), 1u);
    EXPECT_EQ(host->boxes()[0].text, "1001 / 1000");
    EXPECT_EQ(loadedAnimeCount(), 0);
    task->animNo = 120600;
    EXPECT_EQ(stepAnimation(task.get(), 100, 0, 0), 1);
    task->animNo = 110000;
    EXPECT_EQ(stepAnimation(task.get(), 100, 0, 0), 1);

    // The battle's variant plays every number from 100000 as an animation.
    task->animNo = 200000;
    task->animSpeed = 100;
    task->graphicNo = 77;
    EXPECT_EQ(stepBattleAnimation(task.get(), 0), 1);
    EXPECT_EQ(task->graphicNo, 77);
}

TEST_F(AnimTest, LongActionsAndWildNumbersInTheFiles)
{
    dm::DataSet set;
    build(set);
    // Far more frames than the old 200-frame working area.
    set.ed[0].addAnimation({100006, 0, {action(0, 0, 9000 * 16, 9000)}});
    // Numbers from the file at the ends of the int range are refused or
    // stored without overflow.
    dm::ActionDef wild = action(0, 0, 16, 1);
    wild.frames[0].bmpNo = 0x7FFFFFFF;   // plus edition 3's base of 12
    set.ed[3].addAnimation({100007, 0, {wild}});
    set.ed[0].addAnimation({(int)0x80000000, 0, {action(0, 0, 16, 1)}});
    ASSERT_EQ(load(set), 0);
    ASSERT_EQ(loadAnime(), 0);

    task->animNo = 100006;
    for (int i = 0; i < 8999; i++)
        ASSERT_EQ(stepAnimation(task.get(), 1, 0, 0), 0);
    EXPECT_EQ(task->animFrame, 8999);
    EXPECT_EQ(task->graphicNo, 8998 % 12);
    EXPECT_EQ(task->offX, 8998 - 10);

    task->animNo = 100007;
    EXPECT_EQ(stepAnimation(task.get(), 100, 0, 0), 0);
    EXPECT_LT(task->graphicNo, 0);   // an index no table holds: drawn as nothing
    EXPECT_EQ(animeIndexCount, 2);
}
