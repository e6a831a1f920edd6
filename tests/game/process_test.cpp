#include "test_env.h"

#include "core/action.h"
#include "game/process.h"
#include "game/shell.h"
#include "game/startup.h"
#include "graphics/display.h"

namespace {

int taskRuns = 0;
void countRun(ACTION*) { taskRuns++; }

class Processes : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(createDisplayWithRetry(), 1);
        initAction();
        taskRuns = 0;
        GetAction(2, 0)->func = countRun;
        nextProcNo = -1;
    }
    void TearDown() override
    {
        endAction();
        releaseDirectDraw();
        GameTest::TearDown();
    }
};

TEST_F(Processes, RequestTakesEffectAtTheNextFrame)
{
    setProcSub(9, 3);
    requestProc(7);
    EXPECT_EQ(procNo, 9);
    runProc();   // the log-out starts here, with sub-state 0
    EXPECT_EQ(procNo, 7);
    EXPECT_EQ(nextProcNo, -1);
}

TEST_F(Processes, SetProcRunsInTheSameFrame)
{
    setProcSub(9, 3);
    setProc(11);   // as the network pump does before runProc
    EXPECT_EQ(procSubNo, 0);
    runProc();
    EXPECT_EQ(procNo, 11);
    EXPECT_EQ(procSubNo, 1);   // sub-state 0 ran in this frame
}

TEST_F(Processes, EntryResetMovesToLogInWithoutATaskPass)
{
    setProc(5);
    runProc();
    EXPECT_EQ(procNo, 6);
    EXPECT_EQ(taskRuns, 0);
    EXPECT_EQ(fieldDataWait, 3);
    runProc();
    EXPECT_EQ(taskRuns, 1);
}

TEST_F(Processes, FieldEntryWaitsForDataThenFiveBlankFrames)
{
    fieldDataWait = 3;   // as the entry reset leaves it
    setProc(9);
    runProc();
    EXPECT_EQ(procSubNo, 101);   // map and own character not there yet
    fieldDataWait = 0;
    runProc();
    EXPECT_EQ(procSubNo, 104);
    for (int i = 0; i < 5; i++) {
        runProc();
        EXPECT_EQ(procSubNo, 104) << i;
    }
    runProc();
    EXPECT_EQ(procSubNo, 103);
}

TEST_F(Processes, BackFromBattleBeforeTheFieldWasShown)
{
    fieldShown = 0;
    setProcSub(9, 1);
    runProc();
    for (int i = 0; i < 30; i++)
        runProc();
    EXPECT_EQ(procSubNo, 11);
    runProc();
    EXPECT_EQ(procSubNo, 3);   // straight to the field loop, no transition
    EXPECT_EQ(fieldShown, 1);
    EXPECT_EQ(backFromBattle, 1);
}

TEST_F(Processes, MapPaletteRequests)
{
    mapPaletteReq = -5;
    applyMapPalette();
    EXPECT_EQ(mapPaletteReq, -5);
    mapPaletteReq = 4;
    applyMapPalette();
    EXPECT_EQ(mapPaletteReq, -2);
}

} // namespace
