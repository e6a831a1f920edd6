/*
 * Checks the least gap between guarded screenshots, counted through a report hook, and the cycle
 * of the name label mode, read from both the live and the saved value.
 */
#include "core/savedata.h"
#include "graphics/display_fixture.h"
#include "graphics/hooks.h"
#include "graphics/primitives.h"
#include "ui/quickact.h"

namespace {

class QuickAction : public DisplayTest {
protected:
    // Static, so that the hook's lambda can count without a capture.
    static inline int shots = 0;
    void TearDown() override
    {
        graphicsHooks.screenShotReport = nullptr;
        DisplayTest::TearDown();
    }
};

TEST_F(QuickAction, ScreenshotAtMostEvery500Ms)
{
    startMode(1);
    shots = 0;
    graphicsHooks.screenShotReport = [](const char*, int, int) { shots++; };
    host->setTime(20000);
    takeScreenShotGuarded();
    // The request at 20499 is refused and the one at 20500 is taken, so a gap of exactly 500 ms is
    // enough.
    host->advance(499);
    takeScreenShotGuarded();
    EXPECT_EQ(shots, 1);
    host->advance(1);
    takeScreenShotGuarded();
    EXPECT_EQ(shots, 2);
}

TEST_F(QuickAction, NameLabelModeRunsZeroToFiveAndIsSaved)
{
    f11Mode = 4;
    stepNameLabelMode();
    EXPECT_EQ(f11Mode, 5);
    EXPECT_EQ(saveData.f11Mode, 5);
    stepNameLabelMode();
    EXPECT_EQ(f11Mode, 0);
}

}   // namespace
