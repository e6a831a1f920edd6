// The test server's generated action texts played through the playback:
// every well-formed turn ends by itself, every malformed one is skipped
// without harm and the next turn plays.
#include <gtest/gtest.h>

#include <string>

#include "battlegen.h"
#include "playback_fixture.h"

namespace {

class GeneratedTexts : public PlaybackTest {
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        for (int p : bgen::kFigures) {
            if (!pCombatant[p])
                place(p);
            pCombatant[p]->lp = pCombatant[p]->maxLp = 100;
        }
    }
};

TEST_F(GeneratedTexts, DISABLED_WellFormedTurnsEndByThemselves)
{
    for (uint32_t seed = 1; seed <= 200; seed++) {
        std::string text = bgen::randomActionText(seed);
        SCOPED_TRACE(text);
        ASSERT_LE(text.size(), 4095u);
        TearDown();
        SetUp();
        play(text);
        int frames = playToEnd(PLAYBACK_FRAME_LIMIT);
        EXPECT_GT(frames, 0);
        EXPECT_LT(playbackFrames, playbackFrameLimit);   // not dropped
    }
    EXPECT_EQ(bgen::randomActionText(7), bgen::randomActionText(7));
    EXPECT_NE(bgen::randomActionText(7), bgen::randomActionText(8));
    std::string closed = bgen::randomActionText(9, 4095, true);
    EXPECT_EQ(closed.substr(closed.size() - 4), "END|");
}

TEST_F(GeneratedTexts, MalformedTurnsAreSkippedAndTheNextPlays)
{
    for (const std::string& text : bgen::malformedActionTexts()) {
        SCOPED_TRACE(text.substr(0, 60));
        TearDown();
        SetUp();
        play(text);
        EXPECT_GT(playToEnd(PLAYBACK_FRAME_LIMIT), 0);
        play("M|SKL|0|0|0|0|A|1|5|FF|");   // a close attack of 0 on 10
        EXPECT_GT(playToEnd(), 0);
    }
}

} // namespace
