/*
 * Runs the main loop turn by turn on the test host and compares two counts: presented frames and
 * runs of one counting task. The fixture starts a process that runs the task list on every frame,
 * so a turn that raises only the task count has skipped its draw. The pacing tests shift
 * nextFrameTime, the active state or the host's clock, while the keep-alive test calls
 * sendKeepAlive directly and decodes the send buffer.
 */
#include "test_env.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "game/mainloop.h"
#include "game/process.h"
#include "game/shell.h"
#include "game/startup.h"
#include "graphics/display.h"
#include "net/net.h"
#include "net/rpc.h"

namespace {

int taskRuns = 0;
void countRun(ACTION*) { taskRuns++; }

class MainLoop : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        windowMode = 1;
        createGameWindow();
        ASSERT_EQ(createDisplayWithRetry(), 1);
        initAction();
        taskRuns = 0;
        GetAction(2, 0)->func = countRun;
        setProc(PROC_SERVER_SELECT);   // a process that runs the task list every frame
        displayActive = 2;
        netReady = 0;
        // These counters are globals, so an earlier test's turns would otherwise move the 3600th
        // call.
        keepAliveFrames = keepAliveLast = 0;
        skipCount = 1;
        setNextFrameTimeNow();
    }
    void TearDown() override
    {
        endAction();
        releaseDirectDraw();
        GameTest::TearDown();
    }
};

TEST_F(MainLoop, AStallSkipsAtMostNineteenDrawsInARow)
{
    // At 60 frames a second 2000 ms is about 120 frames, or six rounds of 19 skips and one draw,
    // so 200 turns leave room to catch up.
    nextFrameTime -= 2000;   // two seconds behind
    int run = 0, longest = 0, drawn = 0;
    for (int turn = 0; turn < 200; turn++) {
        int before = host->presentCount();
        ASSERT_EQ(mainLoopTurn(), 1);
        if (host->presentCount() == before) {
            longest = std::max(longest, ++run);
        } else {
            run = 0;
            drawn++;
        }
    }
    EXPECT_EQ(longest, 19);
    EXPECT_EQ(taskRuns, 200);   // logic ran every turn
    EXPECT_GT(drawn, 5);
    // Caught up: the last turns all draw and wait.
    int before = host->presentCount();
    for (int i = 0; i < 10; i++)
        mainLoopTurn();
    EXPECT_EQ(host->presentCount(), before + 10);
}

TEST_F(MainLoop, MinimisedRunsLogicAt60WithoutDrawing)
{
    displayActive = 0;
    uint64_t start = host->ticks64();
    for (int i = 0; i < 60; i++)
        mainLoopTurn();
    EXPECT_EQ(host->presentCount(), 0);
    EXPECT_EQ(taskRuns, 60);
    EXPECT_NEAR((double)(host->ticks64() - start), 1000.0, 20.0);
}

// The messages waiting in the send buffer, decoded; the buffer is emptied.
std::vector<std::string> takeSentMessages()
{
    std::vector<std::string> messages;
    std::string pending(sendBuf, (size_t)sendLen);
    sendLen = 0;
    size_t lf;
    while ((lf = pending.find('\n')) != std::string::npos) {
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = decodeLine(pending.substr(0, lf).c_str(), out.data());
        // The text ends at its terminator or after n bytes, whichever comes first.
        messages.emplace_back(out.data(), strnlen(out.data(), (size_t)n));
        pending.erase(0, lf + 1);
    }
    return messages;
}

TEST_F(MainLoop, KeepAliveEvery3600TurnsOnlyWhileConnected)
{
    // Turns before the network is up do not count towards the first line.
    for (int i = 0; i < 4000; i++)
        sendKeepAlive();
    // Had the 4000 calls counted, the first line would be due before the 3600th call from here.
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < 3599; i++)
            sendKeepAlive();
        EXPECT_TRUE(takeSentMessages().empty()) << round;
        sendKeepAlive();
        EXPECT_EQ(takeSentMessages(), std::vector<std::string>{"FC "}) << round;
    }
    closeNetwork();
}

TEST_F(MainLoop, QuitEndsTheTurn)
{
    plat::postQuitMessage();
    EXPECT_EQ(mainLoopTurn(), 0);
}

TEST_F(MainLoop, PacingSurvivesThe32BitTickWrap)
{
    // The 32-bit tick wraps after 101 ms, around the seventh of 30 turns; the frame time is set
    // again because SetUp took it from the clock before the jump.
    host->setTime(0xFFFFFFFFull - 100);
    setNextFrameTimeNow();
    uint64_t start = host->ticks64();
    for (int i = 0; i < 30; i++)
        mainLoopTurn();
    EXPECT_EQ(host->presentCount(), 30);
    EXPECT_NEAR((double)(host->ticks64() - start), 500.0, 20.0);
}

}   // namespace
