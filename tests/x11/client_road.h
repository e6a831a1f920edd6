// The real client in a window of the private X server against the test
// server, driven by real X input: the fixture the road and field tests share.
// The server's log holds the client's exact lines; a grab of each screen is
// kept under screenshots/.
#pragma once

#include "x11_world.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "datamaker.h"

namespace road {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline pid_t start(const std::vector<std::string>& args, const fs::path& dir)
{
    pid_t pid = fork();
    if (pid == 0) {
        fs::current_path(dir);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        FILE* null = std::fopen("/dev/null", "w");
        if (null) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

inline void stop(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

inline std::string readAll(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits at most ms for done(), checking every 50 ms.
template <class Done> inline bool waitFor(int ms, Done done)
{
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

class ClientRoad : public ::testing::Test {
protected:
    // The test server's script of this test.
    virtual const char* script() const { return "demo.script"; }

    void SetUp() override
    {
        if (x11::display().empty())
            GTEST_FAIL() << "no X server";
        char tmpl[] = "/tmp/vellorin-road-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(dm::makeDemoSet(dir.string(), false, nullptr), 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        fs::path bin = VELLORIN_BINARY_DIR;
        server =
            start({(bin / "vellorin-testserver").string(), "--script",
                   std::string(VELLORIN_SOURCE_DIR) + "/tools/testserver/" + script(), "--port-file", "server.port",
                   "--http-port", "0", "--http-port-file", "server.http", "--log", "server.log", "--timeout", "60000"},
                  dir);
        ASSERT_TRUE(waitFor(
            5000, [&] { return !readAll(dir / "server.port").empty() && !readAll(dir / "server.http").empty(); }));
        std::string port = readAll(dir / "server.port"), http = readAll(dir / "server.http");
        while (!port.empty() && (port.back() == '\n' || port.back() == '\r'))
            port.pop_back();
        while (!http.empty() && (http.back() == '\n' || http.back() == '\r'))
            http.pop_back();
        client = start({(bin / "vellorin").string(), "updated", "windowmode", "IP:0:127.0.0.1:" + port,
                        "updatehost:127.0.0.1", "updateport:" + http},
                       dir);
        ASSERT_EQ(x11::xdo("search --sync --onlyvisible --name Vellorin"), 0);
    }
    void TearDown() override
    {
        stop(client);
        stop(server);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    bool serverSaw(const std::string& line) { return readAll(dir / "server.log").find(line) != std::string::npos; }
    static void clickAt(int x, int y)
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y) + " click 1");
    }
    static void keep(const std::string& name) { x11::keepImage(x11::grabScreen(), name); }

    fs::path dir;
    pid_t server = 0, client = 0;

    // Skips the logos, types the account and a password, clicks OK and
    // then the first server row until the client sends its log-in.
    void playToLogIn(const std::string& account, const std::string& shots)
    {
        // The opening logos give way to a click; the title's form then waits.
        for (int i = 0; i < 20; i++) {
            clickAt(600, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        keep(shots + "-1-title");
        x11::xdo("type --delay 60 " + account);
        x11::xdo("key Tab");
        x11::xdo("type --delay 60 secret");
        keep(shots + "-2-account");
        clickAt(263, 460);   // OK
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        keep(shots + "-3-servers");
        serverClick = Clock::now();
        EXPECT_TRUE(waitFor(15000, [&] {
            if (!serverSaw("RECV ClientLogin " + account))
                clickAt(205, 123);
            return serverSaw("RECV ClientLogin " + account);
        })) << readAll(dir / "server.log");
    }

    // Clicks the first character's log-in until the client sends it.
    void logInFirstCharacter()
    {
        EXPECT_TRUE(waitFor(15000, [&] {
            if (!serverSaw("RECV CharLogin"))
                clickAt(123, 328);
            return serverSaw("RECV CharLogin");
        })) << readAll(dir / "server.log");
    }

    Clock::time_point serverClick;
};

}   // namespace road
