// A test world with the local test server as a child process on loopback,
// and frames of the network pump on the fake clock.
#pragma once

#include <chrono>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/charslot.h"
#include "net/loginreq.h"
#include "net/net.h"
#include "test_env.h"

extern char** environ;

class ServerTest : public GameTest {
protected:
    void TearDown() override
    {
        closeNetwork();
        stopServer();
        GameTest::TearDown();
    }

    // The test server beside this program's folder.
    static std::string serverPath()
    {
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0)
            return "";
        exe[n] = 0;
        std::string dir(exe);
        dir.erase(dir.rfind('/'));
        return dir + "/../vellorin-testserver";
    }

    // Starts the server with a script file and makes it server 0.
    void startServerScript(const std::string& scriptPath)
    {
        std::string path = serverPath();
        ASSERT_EQ(access(path.c_str(), X_OK), 0) << path;
        std::vector<std::string> args = {path,    "--script",   scriptPath,  "--port-file", "port.txt",
                                         "--log", "server.log", "--timeout", "10000"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        for (int i = 0; i < 500 && readFile("port.txt").empty(); i++)
            nap(10);
        std::string port = readFile("port.txt");
        ASSERT_FALSE(port.empty());
        port.erase(port.find('\n'));
        parseServerList(("IP:0:127.0.0.1:" + port).c_str());
        selectedServer = 0;
    }

    void stopServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = 0;
        }
    }

    static void nap(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // One frame: the pump, a real millisecond and 16 ms of game time.
    void frame()
    {
        pumpNetwork();
        nap(1);
        host->advance(16);
    }

    // Frames until f gives a non-zero result (at most 3000); that result.
    template <class F> int poll(F f)
    {
        for (int i = 0; i < 3000; i++) {
            int r = f();
            if (r != 0)
                return r;
            frame();
        }
        return 0;
    }

    // The connect machine from the start; its result (-99: no network).
    int connect()
    {
        if (initNetwork() != 1)
            return -99;
        resetConnect();
        return poll(connectServer);
    }

    // The tools' script of that name as server 0: connected as "demo", the
    // character list read and its first character chosen.
    void listDemoCharacters(const std::string& script)
    {
        startServerScript(std::string(VELLORIN_SOURCE_DIR) + "/tools/testserver/" + script);
        std::strcpy(loginTexts.loginAccount, "demo");
        std::strcpy(loginTexts.loginPassword, "any");
        std::strcpy(loginTexts.loginAccountCopy, "demo");
        ASSERT_EQ(connect(), 1);
        requestCharList();
        ASSERT_EQ(poll(waitCharList), 1);
        charSlotNo = 0;
    }

    pid_t pid = 0;
};
