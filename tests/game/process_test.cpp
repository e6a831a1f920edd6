#include "test_env.h"

#include <cstring>

#include "core/action.h"
#include "core/mapview.h"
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
    setProcSub(PROC_FIELD, FIELD_LOOP);
    requestProc(PROC_LOGOUT);
    EXPECT_EQ(procNo, PROC_FIELD);
    runProc();   // the log-out starts here, with sub-state 0
    EXPECT_EQ(procNo, PROC_LOGOUT);
    EXPECT_EQ(nextProcNo, -1);
}

TEST_F(Processes, SetProcRunsInTheSameFrame)
{
    setProcSub(PROC_FIELD, FIELD_LOOP);
    setProc(PROC_CONNECTION_LOST);   // as the network pump does before runProc
    EXPECT_EQ(procSubNo, LOST_START);
    runProc();
    EXPECT_EQ(procNo, PROC_CONNECTION_LOST);
    EXPECT_EQ(procSubNo, LOST_FADE);   // sub-state 0 ran in this frame
}

TEST_F(Processes, EntryResetMovesToLogInWithoutATaskPass)
{
    std::strcpy(mapName, "Harbour");
    setProc(PROC_ENTRY_RESET);
    runProc();
    EXPECT_EQ(procNo, PROC_LOGIN);
    // The place name of an earlier stay is gone; the next "MN" gives it.
    EXPECT_STREQ(mapName, "");
    EXPECT_EQ(taskRuns, 0);
    EXPECT_EQ(fieldDataWait, 3);
    runProc();
    EXPECT_EQ(taskRuns, 1);
}

TEST_F(Processes, FieldEntryWaitsForDataThenFiveBlankFrames)
{
    fieldDataWait = 3;   // as the entry reset leaves it
    setProc(PROC_FIELD);
    runProc();
    EXPECT_EQ(procSubNo, FIELD_DATA_WAIT);   // map and own character not there yet
    fieldDataWait = 0;
    runProc();
    EXPECT_EQ(procSubNo, FIELD_ENTRY_WAIT);
    for (int i = 0; i < 5; i++) {
        runProc();
        EXPECT_EQ(procSubNo, FIELD_ENTRY_WAIT) << i;
    }
    runProc();
    EXPECT_EQ(procSubNo, FIELD_ENTRY_TRANSITION);
}

TEST_F(Processes, BackFromBattleBeforeTheFieldWasShown)
{
    fieldShown = 0;
    setProcSub(PROC_FIELD, FIELD_BACK_FROM_BATTLE);
    runProc();
    for (int i = 0; i < 30; i++)
        runProc();
    EXPECT_EQ(procSubNo, FIELD_RETURN_WAIT);
    runProc();
    EXPECT_EQ(procSubNo, FIELD_LOOP);   // straight to the field loop, no transition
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

}   // namespace
