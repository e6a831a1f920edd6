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

}   // namespace
