// The newest-version check against a small HTTP responder on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "game/shell.h"
#include "net/net.h"
#include "net/newest.h"
#include "platform/net_socket.h"
#include "test_env.h"

namespace {

// Answers every request with the same note until stopped.
class NoteServer {
public:
    // The thread starts last in the constructor body, when every member is initialised and port is
    // filled in, so run() sees a complete object and a test can read port straight away.
    explicit NoteServer(std::string note)
        : note_(std::move(note))
    {
        listener_ = plat::tcpListenLoopback(0, &port);
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: run() uses the listener until it sees stop_, so the join must come before
    // the close. The short poll timeout in run() keeps that wait brief.
    ~NoteServer()
    {
        stop_ = true;
        thread_.join();
        plat::tcpClose(listener_);
    }
    uint16_t port = 0;
    std::atomic<int> requests{0};

private:
    void run()
    {
        while (!stop_) {
            plat::PollResult pr;
            plat::tcpPoll(listener_, pr, 10);
            if (!pr.readable)
                continue;
            int s = plat::tcpAccept(listener_);
            if (s < 0)
                continue;
            std::string req;
            char buf[1024];
            // Reads until a blank line ends the request, with either LF or CR LF line ends. After
            // 100 polls, or once the peer closes, it goes on and answers whatever came.
            for (int i = 0;
                 i < 100 && req.find("\n\n") == std::string::npos && req.find("\r\n\r\n") == std::string::npos; i++) {
                plat::PollResult p;
                plat::tcpPoll(s, p, 10);
                if (p.readable) {
                    int n = plat::tcpRecv(s, buf, sizeof buf);
                    if (n <= 0)
                        break;
                    req.append(buf, (size_t)n);
                }
            }
            // Counted before the reply goes out, so a test that has read the reply already sees
            // its request in the count.
            requests++;
            std::string reply =
                "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(note_.size()) + "\r\n\r\n" + note_;
            plat::tcpSend(s, reply.data(), (int)reply.size());
            plat::tcpClose(s);
        }
    }
    std::string note_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class NewestTest : public GameTest {
protected:
    // The path, host and port are globals that the tests overwrite, so they are put back here
    // before the next test runs.
    void TearDown() override
    {
        closeNewestSocket();
        std::strcpy(newestPath, "/ZEB3/newest.txt");
        std::strcpy(netState.updateHost, "127.0.0.1");
        netState.updatePort = 80;
        GameTest::TearDown();
    }
    void choose(const NoteServer& server)
    {
        std::strcpy(netState.updateHost, "127.0.0.1");
        netState.updatePort = server.port;
        parseServerList(("IP:0:10.1.2.3:9065 updateport:" + std::to_string(server.port)).c_str());
        selectedServer = 0;
    }
    // The whole check as the connect step runs it: 1 passed, else failed.
    int runCheck()
    {
        // Zero ends the check here. A note without the address gives non-zero and goes on to the
        // fallback connection.
        if (NewestInitNetWork() == 0)
            return 0;
        if (connectNewestHost() != 1)
            return -2;
        sendNewestRequest();
        // Zero from readNewestReply means no result yet. If all 2000 tries pass, -9 tells a
        // timeout from a refusal, and TearDown closes the socket.
        for (int i = 0; i < 2000; i++) {
            int r = readNewestReply();
            if (r != 0) {
                closeNewestSocket();
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -9;
    }
};

TEST_F(NewestTest, FoundInsideALongerLine)
{
    NoteServer server("servers: a:1 10.1.2.3:9065,b:2\n");
    choose(server);
    EXPECT_EQ(NewestInitNetWork(), 1);
    EXPECT_EQ(newestState.newestOk, 1);
    EXPECT_EQ(server.requests, 1);
}

TEST_F(NewestTest, OtherPortFailsTwice)
{
    NoteServer server("10.1.2.3:9066\n");
    choose(server);
    EXPECT_EQ(runCheck(), -1);
    EXPECT_EQ(newestState.newestOk, 0);
    EXPECT_EQ(server.requests, 2);   // over HTTP, then the fallback
    EXPECT_EQ(newestState.newestSocket, -1);
}

TEST_F(NewestTest, TooLongGivesTheOverflowBox)
{
    // The right address does follow the filler, so the result of 0 comes from the length and not
    // from a missing entry.
    NoteServer server(std::string(14337, 'x') + "10.1.2.3:9065");
    choose(server);
    EXPECT_EQ(NewestInitNetWork(), 0);
    ASSERT_EQ(host->boxes().size(), 1u);
    EXPECT_EQ(host->boxes()[0].caption, "NewestInitNetWork");
}

TEST_F(NewestTest, UnsafePathRefused)
{
    NoteServer server("10.1.2.3:9065\n");
    choose(server);
    for (const char* bad : {"/a b", "/a\r\nHost: x", "/a\x01", "noslash"}) {
        std::strcpy(newestPath, bad);
        EXPECT_EQ(NewestInitNetWork(), 0) << bad;
    }
    // Still zero after all four paths: each was refused before any request reached the server.
    EXPECT_EQ(server.requests, 0);
}

TEST_F(NewestTest, NoHostFailsAndClosesTheSocket)
{
    // A port nobody listens on: the fallback connect fails.
    uint16_t port = 0;
    int l = plat::tcpListenLoopback(0, &port);
    plat::tcpClose(l);
    parseServerList("IP:0:10.1.2.3:9065");
    selectedServer = 0;
    // Set after the list is parsed, so the dead port holds whatever the parse leaves in
    // updatePort.
    netState.updatePort = port;
    EXPECT_EQ(runCheck(), -2);
    EXPECT_EQ(newestState.newestSocket, -1);
}

}   // namespace
