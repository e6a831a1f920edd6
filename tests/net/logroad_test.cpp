// The log-in and log-out processes: against the demo test server over
// loopback, and driven by hand for the server-started log-out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/charslot.h"
#include "core/proc.h"
#include "core/status.h"
#include "game/process.h"
#include "net/login.h"
#include "net/loginreq.h"
#include "net/logproc.h"
#include "net/net.h"
#include "server_fixture.h"

namespace {

// The log-in box's work without drawing: the request once, then the waiter.
int sentLogins;
// Stands in for loginBoxFunc, so the process calls it again and again until it returns something
// other than 0. The request needs both tests: reqState alone is also 0 once an answer has been
// taken, and a later call would then send a second request.
int fakeLoginBox()
{
    if (loginState.reqState == 0 && sentLogins == 0) {
        sentLogins++;
        requestCharLogin();
    }
    return waitCharLogin();
}

int sentLogouts;
// The log-out twin of fakeLoginBox with one more condition: a charLogoutResult of 2 means that the
// server logged the character out unasked. In that case nothing is sent and waitCharLogout alone
// passes the 2 on, so sentLogouts stays 0.
int fakeLogoutBox()
{
    if (loginState.reqState == 0 && sentLogouts == 0 && loginState.charLogoutResult != 2) {
        sentLogouts++;
        requestCharLogout();
    }
    return waitCharLogout();
}

class LogRoadTest : public ServerTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The counters are globals that outlive a test. A leftover 1 would keep the next test's
        // box from sending its request.
        sentLogins = sentLogouts = 0;
        loginBoxFunc = fakeLoginBox;
        logoutBoxFunc = fakeLogoutBox;
    }

    // For scripts kept in the source tree, named by full path because the tests write and read
    // their own files by bare name.
    static std::string demoScript(const char* name)
    {
        return std::string(VELLORIN_SOURCE_DIR) + "/tools/testserver/" + name;
    }

    // The connect machine with an account; its result.
    int connectAs(const char* account)
    {
        // Nothing bounds these copies, so the account has to fit the text fields. The copy gets
        // the same account, as both go out in the ClientLogin line.
        std::strcpy(loginTexts.loginAccount, account);
        std::strcpy(loginTexts.loginPassword, "any");
        std::strcpy(loginTexts.loginAccountCopy, account);
        return connect();
    }

    // Frames of the process manager until cond holds (bounded).
    template <class F> bool runUntil(F cond, int frames = 3000)
    {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all.
        for (int i = 0; i < frames && !cond(); i++) {
            frame();
            runProc();
        }
        // Asked once more, so that a change made by the very last frame still counts. The
        // condition is therefore evaluated more than once and must have no side effects.
        return cond();
    }
};

// One accepted account and two refused ones. A refusal gives connect() the result -7 in both
// cases, and just loginCode tells the reasons apart.
TEST_F(LogRoadTest, DemoServerAnswersEachAccount)
{
    startServerScript(demoScript("demo.script"));
    struct Case {
        const char* account;
        int result;
        int code;
    } cases[] = {{"demo", 1, 0}, {"second", -7, 1}, {"third", -7, 1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        EXPECT_EQ(connectAs(c.account), c.result);
        EXPECT_EQ(loginState.loginCode, c.code);
        // The server keeps running over all three rounds, so the link has to be closed here for
        // the next account to log in on a fresh one.
        closeNetwork();
    }
}

// Each change is checked through a newly requested list, so the test sees what the server now
// holds and not just what the client wrote into charSlot.
TEST_F(LogRoadTest, DemoListChangesWithDeleteAndCreate)
{
    startServerScript(demoScript("demo.script"));
    ASSERT_EQ(connectAs("demo"), 1);
    requestCharList();
    ASSERT_EQ(poll(waitCharList), 1);
    EXPECT_STREQ(charSlot[0].name, "Arin");
    EXPECT_STREQ(charSlot[1].name, "Belo");
    for (int s = 0; s < 2; s++) {
        EXPECT_GE(charSlot[s].lookGraphic, 240000);
        EXPECT_LE(charSlot[s].lookGraphic, 242799);
    }
    // requestCharDelete takes no argument: the slot to delete is the one charSlotNo names.
    charSlotNo = 0;
    requestCharDelete();
    ASSERT_EQ(poll(waitCharDelete), 1);
    requestCharList();
    ASSERT_EQ(poll(waitCharList), 1);
    // Deleting slot 0 leaves a gap. The other character keeps its index 1 and does not move up.
    EXPECT_FALSE(isCharSlotUsed(0));
    EXPECT_STREQ(charSlot[1].name, "Belo");
    const int values[11] = {240500, 0, 10, 10, 10, 10, 10, 3, 2, 1, 4};
    requestCreateNewChar(0, "Cato", values);
    ASSERT_EQ(poll(waitCreateNewChar), 1);
    // The new id is already in the slot from the answer to the creation, before any list is asked
    // for again. The list below must then agree with it.
    EXPECT_EQ(charSlot[0].charId, 1003);
    requestCharList();
    ASSERT_EQ(poll(waitCharList), 1);
    EXPECT_STREQ(charSlot[0].name, "Cato");
    EXPECT_EQ(charSlot[0].charId, 1003);
}

// The whole round over a real link: entry, field, log-out, server selection. The server's log is
// read at the end to prove that both requests reached it.
TEST_F(LogRoadTest, LogInProcessReachesTheFieldAndLogsOut)
{
    startServerScript(demoScript("demo.script"));
    ASSERT_EQ(connectAs("demo"), 1);
    requestCharList();
    ASSERT_EQ(poll(waitCharList), 1);
    // Has to be set before the process starts, since the log-in request is made for the chosen
    // slot. Slot 1 is the second character of the demo list.
    charSlotNo = 1;
    setProc(PROC_ENTRY_RESET);
    ASSERT_TRUE(runUntil([] { return procNo == PROC_FIELD; }));
    EXPECT_EQ(sentLogins, 1);
    EXPECT_EQ(loginState.charLoginResult, 1);
    // The world-entry lines follow the answer; the field waits for its data.
    for (int i = 0; i < 64; i++)
        frame();
    // Lines that arrive after the log-in answer must not upset the link, even though no process
    // step runs in these frames.
    EXPECT_TRUE(netConnected);
    EXPECT_EQ(netBroken, 0);

    // Only a wish for the next process, carried out when the process manager runs. setProc above
    // changes it at once.
    requestProc(PROC_LOGOUT);
    ASSERT_TRUE(runUntil([] { return procNo == PROC_SERVER_SELECT; }));
    EXPECT_EQ(sentLogouts, 1);
    EXPECT_EQ(loggingOut, 1);
    EXPECT_FALSE(netReady);
    closeNetwork();
    // The server is ended and waited for before its log is read, so that everything it wrote is in
    // the file. The pid is then cleared, because a reaped number must not be signalled again.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
    std::string log = readFile("server.log");
    EXPECT_NE(log.find("RECV CharLogin ga "), std::string::npos) << log;
    EXPECT_NE(log.find("RECV CharLogout"), std::string::npos) << log;
}

TEST_F(LogRoadTest, DropScriptLosesTheLinkInTheField)
{
    startServerScript(demoScript("drop.script"));
    ASSERT_EQ(connectAs("demo"), 1);
    requestCharList();
    ASSERT_EQ(poll(waitCharList), 1);
    charSlotNo = 0;
    setProc(PROC_ENTRY_RESET);
    ASSERT_TRUE(runUntil([] { return procNo == PROC_FIELD; }));
    // Three seconds later the server drops the link.
    ASSERT_TRUE(runUntil([] { return procNo == PROC_CONNECTION_LOST; }, 10000));
    // 2 is the final stage of a break. The pump first notes a lost link as 1 and turns it into 2
    // on a later call.
    EXPECT_EQ(netBroken, 2);
}

// The same close by the server means two things. After an answered log-out it is expected and
// leaves netBroken at 0; without one it is a lost link, giving 2 and the connection-lost process.
TEST_F(LogRoadTest, CloseAfterLogoutAnswerIsNoBrokenLink)
{
    struct Case {
        const char* script;
        bool logout;
        uint8_t broken;
    } cases[] = {
        {"accept\nexpect ClientLogin\nsend ClientLogin i:0 s:ok i:0\nexpect CharLogout\n"
         "send CharLogout s:successful s:x\nclose\nwait 2000\nend\n",
         true, 0},
        {"accept\nexpect ClientLogin\nsend ClientLogin i:0 s:ok i:0\nclose\nwait 2000\nend\n", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logout ? "after the answer" : "without log-out");
        writeFile("close.script", c.script);
        startServerScript("close.script");
        ASSERT_EQ(connectAs("demo"), 1);
        if (c.logout) {
            requestCharLogout();
            ASSERT_EQ(poll(waitCharLogout), 1);
        }
        // The server closes; the pump takes it on a later turn.
        for (int i = 0; i < 400 && netBroken != 2 && netSocket >= 0; i++)
            frame();
        // Some extra frames after the loop, so that a break or process change that comes late is
        // still caught by the checks.
        for (int i = 0; i < 16; i++)
            frame();
        EXPECT_EQ(netBroken, c.broken);
        EXPECT_EQ(procNo == PROC_CONNECTION_LOST, c.broken != 0);
        closeNetwork();
        // Closing also clears the log-out result. Left standing, it could make a break on the next
        // link look like an expected close.
        EXPECT_EQ(loginState.charLogoutResult, 0);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = 0;
        // The second round tests procNo against PROC_CONNECTION_LOST, so it must not begin with a
        // process left by the first.
        procNo = PROC_NONE;
        std::remove("port.txt");
    }
}

// The server sends the log-out answer unasked and closes 300 ms later. The close falls while the
// notice is up and must neither replace it nor count as a broken link.
TEST_F(LogRoadTest, ServerThatLogsOutAndClosesLeavesTheNoticeUp)
{
    writeFile("own.script", "accept\nexpect ClientLogin\nsend ClientLogin i:0 s:ok i:0\nwait 300\n"
                            "send CharLogout s:successful s:x\nwait 300\nclose\nwait 2000\nend\n");
    startServerScript("own.script");
    ASSERT_EQ(connectAs("demo"), 1);
    setProc(PROC_FIELD);
    // Puts the field straight into its loop, past the steps that setProc would start with.
    procSubNo = FIELD_LOOP;
    ASSERT_TRUE(runUntil([] { return procNo == PROC_LOGOUT && procSubNo == LOGOUT_NOTICE; }));
    EXPECT_EQ(sentLogouts, 0);
    // The server's close comes while the notice is shown.
    for (int i = 0; i < 600 && netSocket >= 0; i++) {
        frame();
        runProc();
    }
    // Shows that the close was really handled and that the loop did not just run out of frames.
    EXPECT_LT(netSocket, 0);
    for (int i = 0; i < 32; i++) {
        frame();
        runProc();
    }
    EXPECT_EQ(netBroken, 0);
    EXPECT_EQ(procNo, PROC_LOGOUT);
    EXPECT_EQ(procSubNo, LOGOUT_NOTICE);
}

// The same road without a server: the answer is handed to its handler and the log-out process is
// stepped by itself.
TEST_F(LogRoadTest, ServerStartedLogoutShowsTheNoticeWithoutAnotherRequest)
{
    // In the field, unasked: the server has logged the character out.
    setProc(PROC_FIELD);
    procSubNo = FIELD_LOOP;
    recvCharLogout(0, "successful", "x");
    // The handler does not switch the process itself. It leaves a request in nextProcNo, which
    // takeProcRequest then moves to procNo.
    EXPECT_EQ(nextProcNo, PROC_LOGOUT);
    takeProcRequest();
    ASSERT_EQ(procNo, PROC_LOGOUT);
    for (int i = 0; i < 600 && procSubNo != LOGOUT_NOTICE; i++) {
        // The clock is moved by hand, 16 ms a step, so the 600 steps cover at most 9.6 seconds of
        // game time.
        host->advance(16);
        runLogoutProc();
        // Game-state messages of the transition are ignored.
        if (procSubNo == LOGOUT_START) {
            EXPECT_EQ(loggingOut, 1);
        }
    }
    ASSERT_EQ(procSubNo, LOGOUT_NOTICE);
    EXPECT_EQ(sentLogouts, 0);
    // The 2 set by the handler has been used up on the way, so a later log-out starts from a clean
    // result.
    EXPECT_EQ(loginState.charLogoutResult, 0);
    // The start of the message, a line break and the reboot text are looked for, which leaves the
    // exact wording in between open.
    EXPECT_EQ(std::strncmp(logProcState.logoutMessage, "\xd3\xc9\xd3\xda", 4), 0);
    EXPECT_NE(std::strstr(logProcState.logoutMessage, "\n"), nullptr);
    EXPECT_NE(std::strstr(logProcState.logoutMessage, "Reboot..."), nullptr);
    EXPECT_EQ(loggingOut, 1);
}

TEST_F(LogRoadTest, FailedAnswersLeadToTheirMessages)
{
    // A sub of -1 is no step number. It marks the case that has to leave the log-in process for
    // the field.
    struct Case {
        const char* answer;
        int sub;
    } cases[] = {{"failed", LOGIN_MESSAGE}, {"successful", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        setProc(PROC_LOGIN);
        // Has to go back to 0 in each round, or fakeLoginBox would send no request and the answer
        // below would find nobody waiting for it.
        sentLogins = 0;
        charSlotNo = 0;
        runLoginProc();
        // No link: the log-in answer is given by hand.
        netConnected = 1;
        runLoginProc();
        recvCharLogin(0, c.answer, "x");
        runLoginProc();
        runLoginProc();
        if (c.sub < 0) {
            EXPECT_EQ(procNo, PROC_FIELD);
        } else {
            EXPECT_EQ(procNo, PROC_LOGIN);
            EXPECT_EQ(procSubNo, c.sub);
            // "로그인 처리에 실패했습니다. "
            EXPECT_EQ(std::strncmp(logProcState.loginMessage, "\xb7\xce\xb1\xd7\xc0\xce \xc3\xb3\xb8\xae\xbf\xa1", 12),
                      0);
        }
        // Each round makes its first step without a link, so the flag is taken back before the
        // next one.
        netConnected = 0;
    }
}

}   // namespace
