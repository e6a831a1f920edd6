// End to end: the client's connect machine, log-in requests and pump against
// the local test server over loopback, and servers that misbehave.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/wait.h>

#include "game/process.h"
#include "core/charslot.h"
#include "net/loginreq.h"
#include "net/net.h"
#include "server_fixture.h"

namespace {

// Two pairs of a name and a record text; the records' own fields are
// escaped ('|' as backslash z).
const char* CHAR_LIST_TEXT =
    "Hero|0\\z11\\z3\\z1\\z2\\z3\\z4\\z5\\z100\\z200\\z300\\z400\\z42\\zx\\z901\\znote\\z1\\z9\\z1|"
    "Mage|1\\z12\\z4\\z5\\z4\\z3\\z2\\z1\\z10\\z20\\z30\\z40\\z7\\zx\\z902\\ztwo\\z0\\z0\\z1";

// Runs a scripted server as a child process beside the client. A test writes its script through
// startServer, drives the client with the helpers of ServerTest, then closes the network and
// collects the server's exit code with waitServer.
class E2eTest : public ServerTest {
protected:
    void startServer(const std::string& script)
    {
        writeFile("server.script", script);
        startServerScript("server.script");
        // The blank in the password is deliberate: it has to travel as an escape, which the first
        // script expects as pw\S1.
        std::strcpy(loginTexts.loginAccount, "acct");
        std::strcpy(loginTexts.loginPassword, "pw 1");
        std::strcpy(loginTexts.loginAccountCopy, "acct");
        // Clears what an earlier log-in left behind, which matters when one test starts several
        // servers in turn.
        std::memset(&loginState, 0, sizeof loginState);
    }

    // Exit code of the server once it ended (it is stopped after 10 s).
    int waitServer()
    {
        if (pid <= 0)
            return -1;
        int status = 0;
        for (int i = 0; i < 1000; i++) {
            // WNOHANG keeps the wait from blocking, so 1000 rounds of 10 ms give the limit of 10
            // seconds. Once the child is collected pid is set to 0, so it is not waited for again.
            // An end by a signal counts as -1.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            nap(10);
        }
        stopServer();
        return -1;
    }

    bool runUntilBroken()
    {
        // Bounded at 3000 frames, so a link that never breaks fails the test and does not hang it.
        for (int i = 0; i < 3000 && netBroken != 2; i++)
            frame();
        return netBroken == 2;
    }
};

TEST_F(E2eTest, LogsInListsAndEntersWithExactLines)
{
    // The steps run in order: each expect waits for a client line before the next send answers it.
    // The 5 in the log-in answer comes back as loginCode below.
    startServer(std::string("accept\n"
                            "expect ClientLogin acct pw\\S1 acct $LOGINKEY\n"
                            "send ClientLogin i:0 s:ok i:5\n"
                            "expect CharList\n"
                            "send CharList i:0 s:") +
                CHAR_LIST_TEXT +
                "\n"
                "expect CharLogin\n"
                "send CharLogin s:successful s:x\n"
                "wait 200\n"
                "end\n");
    ASSERT_EQ(connect(), 1);
    EXPECT_EQ(loginState.loginCode, 5);
    requestCharList();
    ASSERT_EQ(poll(waitCharList), 1);
    EXPECT_STREQ(charSlot[0].name, "Hero");
    EXPECT_STREQ(charSlot[1].name, "Mage");
    EXPECT_EQ(charSlot[1].charId, 902);
    // Picks Mage, whose id 902 is ey in base 62: 14 * 62 + 34.
    charSlotNo = 1;
    requestCharLogin();
    ASSERT_EQ(poll(waitCharLogin), 1);
    closeNetwork();
    EXPECT_EQ(waitServer(), 0);
    // Read only after the server has ended, so that the log is complete.
    std::string log = readFile("server.log");
    // The password was checked by the script's expect and is not logged;
    // 902, 0 and 12 in base 62.
    EXPECT_NE(log.find("RECV ClientLogin acct *** acct 2718281 \n"), std::string::npos) << log;
    EXPECT_EQ(log.find("pw"), std::string::npos) << log;
    EXPECT_NE(log.find("RECV CharList \n"), std::string::npos) << log;
    EXPECT_NE(log.find("RECV CharLogin ey 0 c \n"), std::string::npos) << log;
}

TEST_F(E2eTest, ServerAnswersByRules)
{
    // The on lines give a standing answer for each kind of request, so the list can be asked for
    // twice without scripting each exchange.
    startServer(std::string("on ClientLogin ClientLogin i:0 s:ok i:0\n"
                            "on CharList CharList i:0 s:") +
                CHAR_LIST_TEXT + "\naccept\nserve\nend\n");
    ASSERT_EQ(connect(), 1);
    for (int round = 0; round < 2; round++) {
        requestCharList();
        EXPECT_EQ(poll(waitCharList), 1);
    }
    closeNetwork();
    EXPECT_EQ(waitServer(), 0);
}

TEST_F(E2eTest, MisbehavingServersBreakTheLink)
{
    // step is put into the script after the list request; logged is the text that must then appear
    // in the system log.
    struct Case {
        const char* name;
        const char* step;
        const char* logged;
    } cases[] = {
        {"drop mid-line", "half CharList i:0 s:x\n", "RECV ERROR=0"},
        {"20000-byte line", "long 20000\nwait 1000\n", "received line too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startServer(std::string("accept\nexpect ClientLogin\nsend ClientLogin i:0 s:ok i:0\nexpect CharList\n") +
                    c.step + "end\n");
        ASSERT_EQ(connect(), 1);
        requestCharList();
        ASSERT_TRUE(runUntilBroken());
        EXPECT_EQ(procNo, PROC_CONNECTION_LOST);
        // With the link broken the wait still reports 0, no answer, so the loss shows in netBroken
        // and procNo and not here.
        EXPECT_EQ(waitCharList(), 0);
        EXPECT_NE(readFile("systemlog.txt").find(c.logged), std::string::npos);
        closeNetwork();
        waitServer();
        // Removes this server's port file before the next case starts another server.
        std::remove("port.txt");
    }
}

TEST_F(E2eTest, GarbageIsDroppedAndTheLinkGoesOn)
{
    // Undecodable bytes and an empty line come ahead of the real answer. The list must still
    // arrive with netBroken at 0.
    startServer(std::string("accept\nexpect ClientLogin\nsend ClientLogin i:0 s:ok i:0\nexpect CharList\n"
                            "garbage 3000\nraw @@@@\nraw \nsend CharList i:0 s:") +
                CHAR_LIST_TEXT + "\nwait 300\nend\n");
    ASSERT_EQ(connect(), 1);
    requestCharList();
    EXPECT_EQ(poll(waitCharList), 1);
    EXPECT_EQ(netBroken, 0);
}

TEST_F(E2eTest, NoLoginAnswerTimesOut)
{
    startServer("accept\nexpect ClientLogin\nhold\nend\n");
    // Steps the connection by hand, because the log-in is meant to hang halfway.
    ASSERT_EQ(initNetwork(), 1);
    resetConnect();
    int r = 0;
    for (int i = 0; i < 400 && r == 0; i++) {
        r = connectServer();
        pumpNetwork();
        nap(1);
    }
    EXPECT_EQ(r, 0);
    // Still 0 and in state 80 after the rounds: the machine is waiting for the log-in answer and
    // has not failed.
    EXPECT_EQ(netState.connectState, 80);
    // Moves the host's clock past the limit, so the test need not wait for it; the next step then
    // gives up with -1.
    host->advance(600001);
    EXPECT_EQ(connectServer(), -1);
    closeNetwork();
    EXPECT_EQ(waitServer(), 0);
}

}   // namespace
