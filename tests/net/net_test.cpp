// The connection: server list, connect machine, line splitting, keep-alive,
// senders' exact lines, the dispatcher and the log-in answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/charslot.h"
#include "net/dispatcher.h"
#include "net/loginreq.h"
#include "net/net.h"
#include "net/rpc.h"
#include "net/senders.h"
#include "platform/net_socket.h"
#include "test_env.h"

namespace {

// Lets real time pass, so that bytes can cross the loopback. It does not move the game's clock,
// which the tests advance through host.
void nap(int ms = 2) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The peer side of a loopback connection, reading whole lines.
struct Peer {
    // -1 stands for no socket. A test that closes one of the two by itself must put -1 back, or
    // the destructor would close a number that may belong to another socket by then.
    int listener = -1;
    int sock = -1;
    uint16_t port = 0;
    std::string pending;

    bool listen(int backlog = 8)
    {
        // Port 0 lets the system choose a free port, which is written to port for the tests to
        // connect to.
        listener = plat::tcpListenLoopback(0, &port, backlog);
        return listener >= 0;
    }
    bool accept()
    {
        // Waits at most 200 turns of 10 ms, about two seconds, so a client that never connects
        // fails the test instead of hanging it.
        for (int i = 0; i < 200 && sock < 0; i++) {
            plat::PollResult pr;
            plat::tcpPoll(listener, pr, 10);
            if (pr.readable)
                sock = plat::tcpAccept(listener);
        }
        if (sock >= 0)
            plat::tcpSetNonBlocking(sock);
        return sock >= 0;
    }
    // Everything that arrived within a short wait, split at LF.
    std::vector<std::string> lines()
    {
        char buf[8192];
        // Runs all 20 turns of 5 ms even when data has come, since lines sent close together may
        // arrive in several pieces.
        for (int i = 0; i < 20; i++) {
            plat::PollResult pr;
            plat::tcpPoll(sock, pr, 5);
            if (!pr.readable)
                continue;
            int n = plat::tcpRecv(sock, buf, sizeof buf);
            // A closed link or an error ends the reading, but what came before it is still split
            // and returned.
            if (n <= 0)
                break;
            pending.append(buf, (size_t)n);
        }
        std::vector<std::string> out;
        size_t lf;
        // Only whole lines are handed out, without their LF. An unfinished rest stays in pending
        // and is completed by the next call.
        while ((lf = pending.find('\n')) != std::string::npos) {
            out.push_back(pending.substr(0, lf));
            pending.erase(0, lf + 1);
        }
        return out;
    }
    void send(const std::string& bytes) { plat::tcpSend(sock, bytes.data(), (int)bytes.size()); }
    ~Peer()
    {
        plat::tcpClose(sock);
        plat::tcpClose(listener);
    }
};

// The message text behind a coded line.
std::string messageOf(const std::string& line)
{
    std::vector<char> out(3 * RPC_WORK_SIZE);
    int n = decodeLine(line.c_str(), out.data());
    // The text ends at its first zero byte or after the n decoded bytes, whichever comes first.
    return std::string(out.data(), (size_t)strnlen(out.data(), (size_t)n));
}

// The opposite of messageOf, with the line end that the receive side splits at. encodeLine does
// not add one.
std::string coded(const std::string& message)
{
    std::vector<char> out(3 * RPC_WORK_SIZE);
    int n = encodeLine(message.c_str(), out.data(), (int)out.size());
    return std::string(out.data(), (size_t)n) + "\n";
}

class NetTest : public GameTest {
protected:
    void TearDown() override
    {
        // The link is closed while the game state it belongs to still exists, hence before the
        // base class.
        closeNetwork();
        GameTest::TearDown();
    }

    // A connected link without the connect machine.
    void connectDirect(Peer& peer)
    {
        // The peer must listen first, because its port is known only then. The socket is still
        // blocking at tcpConnect, so the connection stands when that returns, and it becomes
        // non-blocking afterwards for the pump. netConnected is set by hand, as the connect
        // machine would have done it.
        ASSERT_TRUE(peer.listen());
        ASSERT_EQ(initNetwork(), 1);
        netSocket = plat::tcpSocket();
        uint32_t addr = 0;
        plat::resolveIPv4("127.0.0.1", &addr);
        plat::tcpConnect(netSocket, addr, peer.port);
        ASSERT_TRUE(peer.accept());
        plat::tcpSetNonBlocking(netSocket);
        netConnected = 1;
    }
    // Runs the pump until its socket work has run once.
    static void pumpTurn()
    {
        // The pump does its socket work only on some of its calls. Eight in a row are enough to
        // include one of those.
        for (int i = 0; i < 8; i++)
            pumpNetwork();
    }
};

// Settings and the list live in the game's state.
class ServerList : public ::testing::Test {
protected:
    void SetUp() override { resetAllState(); }
};

TEST_F(ServerList, EntriesAndLimits)
{
    // Index 12 is out of range and ends the reading, so the correct entry for 4 behind it is not
    // taken either. The maximum is 11 with only two entries taken, so it is no count of them.
    parseServerList("x IP:3:host.a:1000 IP:11:10.0.0.9:2000 IP:12:bad:1 IP:4:late:5");
    EXPECT_EQ(netState.serverListMax, 11);
    EXPECT_STREQ(netState.serverList[3].host, "host.a");
    EXPECT_STREQ(netState.serverList[3].port, "1000");
    EXPECT_STREQ(netState.serverList[11].host, "10.0.0.9");
    EXPECT_EQ(netState.serverList[4].used, 0);
    char host[128];
    uint16_t port = 0;
    // 0 means that the entry was found and both outputs are filled. An index without an entry
    // gives -1.
    EXPECT_EQ(getServerAddress(11, host, &port), 0);
    EXPECT_EQ(port, 2000);
    EXPECT_EQ(getServerAddress(12, host, &port), -1);

    std::string longHost = "IP:0:" + std::string(130, 'h') + ":77";
    parseServerList(longHost.c_str());
    // Of the 130 letters 127 are kept and one is skipped as if it were the colon. That leaves two
    // letters and ":77" for the port text.
    EXPECT_EQ(std::strlen(netState.serverList[0].host), 127u);
    // The character after the cut is skipped: the rest is the port.
    EXPECT_STREQ(netState.serverList[0].port, "hh:77");
    parseServerList("IP:5:onlyhost");
    EXPECT_STREQ(netState.serverList[5].port, "");
}

TEST_F(ServerList, SettingsKeys)
{
    parseServerList("rpckey:12345 loginkey:7654321 updatehost:127.0.0.2 updateport:8080");
    EXPECT_EQ(rpcScrambleKey, 12345);
    EXPECT_STREQ(netState.loginKeyText, "7654321");
    EXPECT_STREQ(netState.updateHost, "127.0.0.2");
    EXPECT_EQ(netState.updatePort, 8080);
    // Values that are not accepted leave the earlier setting in place; they do not reset it to a
    // default.
    parseServerList("rpckey:-5 loginkey:12");
    EXPECT_EQ(rpcScrambleKey, 12345);
    EXPECT_STREQ(netState.loginKeyText, "7654321");
}

// Walks the connect machine from start to end. connectServer returns 0 as long as it has work left
// and takes one small step a call, so the peer is served between the calls.
TEST_F(NetTest, ConnectWaitsAnswersAndLogsIn)
{
    Peer peer;
    ASSERT_TRUE(peer.listen());
    parseServerList(("IP:0:127.0.0.1:" + std::to_string(peer.port)).c_str());
    selectedServer = 0;
    std::strcpy(loginTexts.loginAccount, "acct");
    std::strcpy(loginTexts.loginPassword, "pw 1");
    std::strcpy(loginTexts.loginAccountCopy, "acct");
    ASSERT_EQ(initNetwork(), 1);
    resetConnect();
    // The first step has to run before the peer accepts, since there is no connection to take
    // until then.
    ASSERT_EQ(connectServer(), 0);
    ASSERT_TRUE(peer.accept());
    for (int i = 0; i < 100 && netState.connectState < 71; i++)
        ASSERT_EQ(connectServer(), 0);
    ASSERT_EQ(netState.connectState, 71);
    EXPECT_EQ(netConnected, 1);
    EXPECT_NE(readFile("systemlog.txt").find("CONNECT OK"), std::string::npos);

    // ClientLogin goes out; with no answer the machine waits in 80.
    for (int i = 0; i < 30; i++) {
        // connectServer only puts the line into the send buffer. The pump beside it is what brings
        // it to the socket.
        EXPECT_EQ(connectServer(), 0);
        pumpNetwork();
    }
    EXPECT_EQ(netState.connectState, 80);
    auto lines = peer.lines();
    ASSERT_EQ(lines.size(), 1u);
    // Arguments are separated by spaces, so the space inside the password travels as \S.
    EXPECT_EQ(messageOf(lines[0]), "ClientLogin acct pw\\S1 acct 2718281 ");

    peer.send(coded("ClientLogin 0 ok 7 "));
    // reqState is 0 when idle, 1 while a request waits and 2 once its answer is there. Every
    // eighth pump is followed by a short sleep, as the bytes need real time to arrive.
    for (int i = 0; i < 200 && loginState.reqState != 2; i++) {
        pumpNetwork();
        if (i % 8 == 7)
            nap();
    }
    ASSERT_EQ(loginState.reqState, 2);
    EXPECT_EQ(loginState.loginOk, 1);
    EXPECT_EQ(loginState.loginCode, 7);
    EXPECT_EQ(connectServer(), 0);
    EXPECT_EQ(netState.connectState, 82);
    // The answer is not reported at once. With the call before this loop 18 calls return 0, and
    // the next one returns 1 and frees the request state.
    for (int i = 1; i < 18; i++)
        EXPECT_EQ(connectServer(), 0) << i;
    EXPECT_EQ(connectServer(), 1);
    EXPECT_EQ(loginState.reqState, 0);
}

TEST_F(NetTest, ConnectTimesOutWhileWaiting)
{
    // A listener whose queue is full: the next connect stays pending.
    Peer peer;
    ASSERT_TRUE(peer.listen(0));
    std::vector<int> fillers;
    uint32_t addr = 0;
    plat::resolveIPv4("127.0.0.1", &addr);
    // The sockets are non-blocking because some of these connects never finish. They stay open to
    // the end, as closing them would free places in the queue.
    for (int i = 0; i < 4; i++) {
        int s = plat::tcpSocket();
        plat::tcpSetNonBlocking(s);
        plat::tcpConnect(s, addr, peer.port);
        fillers.push_back(s);
    }
    nap(20);
    parseServerList(("IP:0:127.0.0.1:" + std::to_string(peer.port)).c_str());
    selectedServer = 0;
    ASSERT_EQ(initNetwork(), 1);
    resetConnect();
    for (int i = 0; i < 80; i++)
        ASSERT_EQ(connectServer(), 0);
    EXPECT_EQ(netState.connectState, 69);
    // One millisecond past the limit of 600000. Only the game's clock moves, so the test does not
    // really wait ten minutes.
    host->advance(600001);
    EXPECT_EQ(connectServer(), -1);
    for (int s : fillers)
        plat::tcpClose(s);
}

// Each kind of failure has its own code: -2 for a server that is not in the list and -4 for a name
// that cannot be resolved. The ending .invalid is reserved, so no name server should know the
// host.
TEST_F(NetTest, ConnectFailures)
{
    ASSERT_EQ(initNetwork(), 1);
    selectedServer = 12;
    resetConnect();
    EXPECT_EQ(connectServer(), -2);
    parseServerList("IP:0:no.such.host.invalid:1");
    selectedServer = 0;
    resetConnect();
    EXPECT_EQ(connectServer(), -4);
    // A closed port: refused, seen while connecting.
    Peer peer;
    // Listening for a moment gives a port that was free a moment ago. Once the listener is closed,
    // nobody answers there.
    ASSERT_TRUE(peer.listen());
    uint16_t port = peer.port;
    plat::tcpClose(peer.listener);
    peer.listener = -1;
    parseServerList(("IP:0:127.0.0.1:" + std::to_string(port)).c_str());
    resetConnect();
    int r = 0;
    for (int i = 0; i < 100 && r == 0; i++)
        r = connectServer();
    // Either code is accepted for a refusal. The socket must be given up in both cases.
    EXPECT_TRUE(r == -5 || r == -6) << r;
    EXPECT_EQ(netSocket, -1);
}

TEST_F(NetTest, LineSplitting)
{
    ASSERT_EQ(initNetwork(), 1);
    // No socket is needed here, but without this flag both buffer functions would return -100.
    netConnected = 1;
    char line[64];
    // A line may end in CR LF or in LF alone; neither is handed on. "thr" has no end yet and stays
    // in the buffer until "ee" completes it.
    ASSERT_EQ(appendRecvBuffer("one\r\ntwo\nthr", 12), 0);
    ASSERT_EQ(getRecvLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "one");
    ASSERT_EQ(getRecvLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "two");
    EXPECT_EQ(getRecvLine(line, sizeof line), -1);
    ASSERT_EQ(appendRecvBuffer("ee\n", 3), 0);
    ASSERT_EQ(getRecvLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "three");
    EXPECT_EQ(recvLen, 0);
    // A line end beyond the destination's size is not found.
    ASSERT_EQ(appendRecvBuffer("abcdefgh\n", 9), 0);
    // The LF is the ninth character and lies outside the first five. The answer is the same -1 as
    // for an unfinished line, and no cut line is handed out.
    EXPECT_EQ(getRecvLine(line, 5), -1);
    netConnected = 0;
    EXPECT_EQ(getRecvLine(line, sizeof line), -100);
    EXPECT_EQ(appendSendBuffer(0, "x", 1), -100);
}

TEST_F(NetTest, TwoLinesInOneReadAndOneOverTwoReads)
{
    Peer peer;
    connectDirect(peer);
    // As if a request were waiting. An answer is taken only in this state, so it has to be set
    // before the bytes arrive.
    loginState.reqState = 1;
    std::string a = coded("CharLogin successful x ");
    peer.send(a.substr(0, 5));
    pumpTurn();
    nap();
    pumpTurn();
    // Five bytes are no line yet. They are kept and joined with the rest, and until then the
    // request goes on waiting.
    EXPECT_EQ(loginState.reqState, 1);
    peer.send(a.substr(5));
    nap();
    pumpTurn();
    EXPECT_EQ(loginState.reqState, 2);
    EXPECT_EQ(loginState.charLoginResult, 1);

    // Two answers in one read: both handled in the same turn (the second,
    // unasked, is dropped by its handler).
    loginState.reqState = 1;
    loginState.charDeleteResult = 0;
    // Handling the first line sets reqState to 2, so the second finds no waiting request. It is
    // still removed from the buffer, as recvLen shows.
    peer.send(coded("CharDelete successful x ") + coded("CharList 0 x "));
    nap();
    pumpTurn();
    EXPECT_EQ(loginState.charDeleteResult, 1);
    EXPECT_EQ(recvLen, 0);
}

TEST_F(NetTest, EchoOnlyWhenIdle)
{
    Peer peer;
    connectDirect(peer);
    // Busy: a line every turn for 60 s never brings an Echo.
    for (int t = 0; t < 12; t++) {
        // Each line sent starts the idle time anew. With 5 seconds between them it never reaches
        // 30, though a minute passes in all.
        sendFC(netSocket);
        pumpTurn();
        host->advance(5000);
    }
    auto lines = peer.lines();
    EXPECT_EQ(lines.size(), 12u);
    for (auto& l : lines)
        EXPECT_EQ(messageOf(l), "FC ");
    // Idle for 30 s: Echo "nr", once.
    host->advance(30001);
    // Three turns and still one line: the Echo itself counts as sending, so the idle time begins
    // again with it.
    pumpTurn();
    pumpTurn();
    pumpTurn();
    lines = peer.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(messageOf(lines[0]), "Echo nr ");
}

// A break takes two steps. The turn that sees the close sets netBroken to 1, and the next call of
// the pump makes it 2. The 0 in the log is the receive result, which stands for an orderly close
// by the peer.
TEST_F(NetTest, PeerCloseBreaksTheLink)
{
    Peer peer;
    connectDirect(peer);
    plat::tcpClose(peer.sock);
    peer.sock = -1;
    nap();
    pumpTurn();
    EXPECT_EQ(netBroken, 1);
    pumpNetwork();
    EXPECT_EQ(netBroken, 2);
    EXPECT_NE(readFile("systemlog.txt").find("RECV ERROR=0"), std::string::npos);
}

TEST_F(NetTest, FullSendBufferBreaksInsteadOfLosing)
{
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;
    netSocket = -1;   // nothing can be flushed
    // Leaves 10 bytes free, two fewer than the next piece needs. A piece that does not fit must
    // break the link, because a gap in the stream would spoil the lines after it.
    std::string big(SEND_BUF_SIZE - 10, 'x');
    ASSERT_EQ(appendSendBuffer(0, big.data(), (int)big.size()), 0);
    EXPECT_EQ(appendSendBuffer(0, "0123456789ab", 12), -1);
    EXPECT_EQ(netBroken, 1);
    EXPECT_NE(readFile("systemlog.txt").find("send buffer full"), std::string::npos);
}

TEST_F(NetTest, SendersExactLines)
{
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;
    // Each argument is followed by a space, even the last. An empty text therefore leaves two
    // spaces in a row, as in the "W" line, where 62 also goes out as 10.
    struct Case {
        int (*send)();
        const char* message;
    } cases[] = {
        {[] { return sendCharList(netSocket); }, "CharList "},
        {[] { return sendW(netSocket, 62, -1, ""); }, "W 10 -1  "},
        {[] { return sendTK(netSocket, 3, 4, "P|hi there", 0, 2, 1); }, "TK 3 4 P|hi\\Sthere 0 2 1 "},
        {[] { return sendEcho(netSocket, "nr"); }, "Echo nr "},
    };
    for (const auto& c : cases) {
        // Empties the buffer by hand, so that each row finds only its own line in it.
        sendLen = 0;
        ASSERT_EQ(c.send(), 0);
        std::string line(sendBuf, (size_t)sendLen);
        ASSERT_EQ(line.back(), '\n');
        EXPECT_EQ(messageOf(line.substr(0, line.size() - 1)), c.message);
    }
}

// A missing argument is no error and counts as 0 or as empty. Unknown names, names in the wrong
// case and lines that make no sense give -1.
TEST_F(NetTest, DispatcherMatchingAndMissingArguments)
{
    ASSERT_EQ(initNetwork(), 1);
    EXPECT_EQ(serverCommandCount(), 99);
    loginState.reqState = 1;
    // "ClientLogin" without its third argument: value 0.
    EXPECT_EQ(dispatchServerLine(0, coded("ClientLogin 0 ok").c_str()), 0);
    EXPECT_EQ(loginState.loginOk, 1);
    EXPECT_EQ(loginState.loginCode, 0);
    EXPECT_EQ(dispatchServerLine(0, coded("xyd 1 2 3 ").c_str()), -1);
    EXPECT_EQ(dispatchServerLine(0, coded("XYD 1 2 ").c_str()), 0);
    EXPECT_EQ(dispatchServerLine(0, "garbage!!"), -1);
    // Known commands that have nothing to do here still return 0, which sets them apart from
    // unknown ones.
    for (const char* ignored : {"Echo nr ", "S x ", "ALN 1 x ", "ALO 1 ", "ProcGet x ", "PlayerNumGet 1 2 "})
        EXPECT_EQ(dispatchServerLine(0, coded(ignored).c_str()), 0) << ignored;
    // "ALI" carries its two texts in argument buffers 16 and 17.
    std::string ali = "ALI";
    // Arguments are counted from 1 and numbers and texts share the count. After 15 numbers the two
    // texts are therefore the 16th and 17th.
    for (int i = 1; i <= 15; i++)
        ali.append(" ").append(std::to_string(i));
    ali += " first\\Stext second ";
    EXPECT_EQ(dispatchServerLine(0, coded(ali).c_str()), 0);
    EXPECT_STREQ(pRpcArgBufs[16], "first text");
    EXPECT_STREQ(pRpcArgBufs[17], "second");
}

// After the start-up every command of the table has the handler its floor
// registered; a command left without one is dropped and logged once, and a
// registered name the table does not know changes nothing.
TEST_F(NetTest, DispatcherHandlersComeFromRegistration)
{
    // Registration belongs to the start-up, so by now the table must have no gaps.
    ASSERT_EQ(initNetwork(), 1);
    for (int i = 0; i < serverCommandCount(); i++)
        EXPECT_NE(dispatcherState.handlers[(size_t)i], nullptr) << serverCommandName(i);
    int xyd = findServerCommand("XYD");
    ASSERT_GE(xyd, 0);
    // One letter for each argument: three whole numbers.
    EXPECT_STREQ(serverCommandKinds(xyd), "iii");
    EXPECT_EQ(findServerCommand("xyd"), -1);

    dispatcherState.handlers[(size_t)xyd] = nullptr;
    testing::internal::CaptureStderr();
    // Sent twice, to show that both lines are refused but only the first is logged. The second
    // search starts behind the first hit and must find nothing.
    EXPECT_EQ(dispatchServerLine(0, coded("XYD 1 2 3 ").c_str()), -1);
    EXPECT_EQ(dispatchServerLine(0, coded("XYD 1 2 3 ").c_str()), -1);
    std::string log = testing::internal::GetCapturedStderr();
    size_t first = log.find("XYD has no handler");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("XYD has no handler", first + 1), std::string::npos) << log;

    // Static, because a lambda that captures nothing can use it and still serve as a plain
    // handler. It is set to 0 apart from its definition, since a repeated run would find the old
    // value.
    static int calls;
    calls = 0;
    const SERVER_HANDLER_ROW rows[] = {{"NOSUCH", [](int, const SERVER_ARGS&) { calls++; }},
                                       {"XYD", [](int, const SERVER_ARGS& a) { calls += a.i[3]; }}};
    testing::internal::CaptureStderr();
    // Also fills the gap made above, so "XYD" works again. The unknown name is logged and not
    // added to the table.
    registerServerHandlers(rows);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("NOSUCH is not in the table"), std::string::npos) << log;
    EXPECT_EQ(findServerCommand("NOSUCH"), -1);
    EXPECT_EQ(dispatchServerLine(0, coded("XYD 1 2 3 ").c_str()), 0);
    // The third argument of "XYD" is 3 and was added once. A call of the other handler would have
    // made the sum larger.
    EXPECT_EQ(calls, 3);
}

// With code 0 the login is accepted and loginCode takes the value, here 7. Otherwise it takes the
// code itself, except that the text "busy" turns it into 1234.
TEST_F(NetTest, LoginAnswers)
{
    ASSERT_EQ(initNetwork(), 1);
    struct Case {
        int code;
        const char* text;
        int value;
        int ok;
        int loginCode;
    } cases[] = {{0, "", 7, 1, 7}, {3, "busy", 0, 0, 1234}, {3, "other", 0, 0, 3}};
    for (const auto& c : cases) {
        // Starts each row from an empty state, so a loginOk left by the accepted row cannot show
        // up in a refused one.
        loginState = {};
        loginState.reqState = 1;
        recvClientLogin(0, c.code, c.text, c.value);
        EXPECT_EQ(loginState.loginOk, c.ok);
        EXPECT_EQ(loginState.loginCode, c.loginCode);
        // A refusal is an answer too. The waiting ends either way, and loginOk tells the
        // difference.
        EXPECT_EQ(loginState.reqState, 2);
    }
    // An answer nobody waits for changes nothing.
    loginState = {};
    // reqState is 0 here. Were the answer taken, code 0 would set loginOk to 1.
    recvClientLogin(0, 0, "", 9);
    EXPECT_EQ(loginState.loginOk, 0);
}

TEST_F(NetTest, CharListAndWaiters)
{
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;
    requestCharList();
    // Inside a character's entry the separator is written as \z, so that the plain | divides only
    // the entries' outer fields. The second name is empty, which leaves slot 1 unused.
    recvCharList(0, 0,
                 "Hero|0\\z11\\z3\\z1\\z2\\z3\\z4\\z5\\z100\\z200\\z300\\z400\\z42\\zx\\z901\\znote\\z1\\z9\\z1||");
    // Returning 1 also takes the answer and ends the request. That is why the late answer below is
    // ignored and the waiter says 0, nothing pending.
    EXPECT_EQ(waitCharList(), 1);
    EXPECT_STREQ(charSlot[0].name, "Hero");
    EXPECT_EQ(charSlot[0].charId, 901);
    EXPECT_EQ(charSlot[0].attributeValues[1], 20);
    EXPECT_STREQ(charSlot[0].listText, "note");
    EXPECT_EQ(isCharSlotUsed(1), 0);
    // A second answer after the first was taken is ignored.
    recvCharList(0, 1, "OUTOFSERVICE");
    EXPECT_EQ(waitCharList(), 0);

    requestCharList();
    // The error text decides the result: OUTOFSERVICE gives -3, any other failure -2.
    recvCharList(0, 1, "OUTOFSERVICE");
    EXPECT_EQ(waitCharList(), -3);
    requestCharList();
    recvCharList(0, 1, "nope");
    EXPECT_EQ(waitCharList(), -2);
    requestCharList();
    host->advance(600001);
    EXPECT_EQ(waitCharList(), -1);
    // A timed-out request is not cleared by asking, so the same -1 comes again. The next request
    // starts the waiting anew.
    EXPECT_EQ(waitCharList(), -1);

    requestCharDelete();
    recvCharDelete(0, "successful", "");
    EXPECT_EQ(waitCharDelete(), 1);
    requestCharLogout();
    recvCharLogout(0, "fail", "");
    // A refused log-out ends the request as well, so the next answer arrives unasked.
    EXPECT_EQ(waitCharLogout(), -2);
    // An unasked successful log-out starts the log-out process.
    recvCharLogout(0, "successful", "");
    // 2 keeps a log-out started by the server apart from one that was asked for, which gives 1.
    // The waiter passes it on though no request is open.
    EXPECT_EQ(loginState.charLogoutResult, 2);
    EXPECT_EQ(waitCharLogout(), 2);
}

}   // namespace
