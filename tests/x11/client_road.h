// The real client in a window of the private X server against the test
// server, driven by real X input: the fixture the road and field tests share.
// The server's log holds the client's exact lines; a grab of each screen is
// kept under screenshots/.
#pragma once

#include "x11_world.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// A box of the client's screen, in its own coordinates.
struct Box {
    int x1, y1, x2, y2;
    int area() const { return (x2 - x1) * (y2 - y1); }
};

// How long the road's steps may take on a busy machine: the client is slow
// then, and its screens come late, but they come.
constexpr int SCREEN_WAIT_MS = 30000;
constexpr int LOG_WAIT_MS = 30000;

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
        server = x11::spawn({(bin / "vellorin-testserver").string(), "--script",
                             std::string(VELLORIN_SOURCE_DIR) + "/tools/testserver/" + script(), "--port-file",
                             "server.port", "--http-port", "0", "--http-port-file", "server.http", "--log",
                             "server.log", "--timeout", "60000"},
                            dir.string());
        ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] {
            return !readAll(dir / "server.port").empty() && !readAll(dir / "server.http").empty();
        }));
        std::string port = readAll(dir / "server.port"), http = readAll(dir / "server.http");
        while (!port.empty() && (port.back() == '\n' || port.back() == '\r'))
            port.pop_back();
        while (!http.empty() && (http.back() == '\n' || http.back() == '\r'))
            http.pop_back();
        ASSERT_TRUE(waitFor(LOG_WAIT_MS, [] { return x11::xdo("getmouselocation") == 0; }))
            << "the X server " << x11::display() << " does not answer";
        std::vector<std::string> args{
            (bin / "vellorin").string(), "updated",           "windowmode", "IP:0:127.0.0.1:" + port,
            "updatehost:127.0.0.1",      "updateport:" + http};
        startClient(args);
        // A client the display refused at its start is started once more.
        bool ended = false, again = false;
        bool up = waitFor(SCREEN_WAIT_MS, [&] {
            if (x11::xdo("search --onlyvisible --name Vellorin") == 0)
                return true;
            if (!ended && waitpid(client, nullptr, WNOHANG) == client) {
                client = 0;
                ended = true;
                if (!again && readAll(dir / "client.err").find("x11 not available") != std::string::npos) {
                    std::fprintf(stderr, "the display refused the client; starting it again\n");
                    again = true;
                    ended = false;
                    startClient(args);
                }
            }
            return false;
        });
        if (!up) {
            bool answers = x11::xdo("getmouselocation") == 0;
            FAIL() << "the client's window did not come up; it " << (ended ? "ended" : "runs") << "; the X server "
                   << x11::display() << (answers ? " answers" : " does not answer") << "; its errors:\n"
                   << readAll(dir / "client.err");
        }
        ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
    }
    void TearDown() override
    {
        x11::stop(client);
        x11::stop(server);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Starts the client with its errors kept in client.err.
    void startClient(const std::vector<std::string>& args)
    {
        int err = open((dir / "client.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        client = x11::spawn(args, dir.string(), -1, err);
        if (err >= 0)
            close(err);
    }
    bool serverSaw(const std::string& line) { return readAll(dir / "server.log").find(line) != std::string::npos; }
    static void clickAt(int x, int y)
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y) + " click 1");
    }
    static void keep(const std::string& name) { x11::keepImage(x11::grabScreen(), name); }
    // A modifier (ctrl, shift) and a key (an xdotool key name) to the
    // client's window, held as a person holds them: the client reads the
    // modifier in the frame that sees the key.
    static void heldKey(const std::string& modifier, const std::string& key)
    {
        auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(80)); };
        x11::xdo("search --onlyvisible --name Vellorin windowfocus --sync keydown " + modifier);
        pause();
        x11::xdo("keydown " + key);
        pause();
        x11::xdo("keyup " + key);
        pause();
        x11::xdo("keyup " + modifier);
        pause();
    }
    static void ctrlKey(char letter) { heldKey("ctrl", std::string(1, letter)); }

    // The share of a box's pixels, every other one of every other row, that
    // differ between two grabs, in percent.
    int changedShare(const x11::Image& a, const x11::Image& b, const Box& box) const
    {
        int n = 0, all = 0;
        for (int y = box.y1; y < box.y2; y += 2)
            for (int x = box.x1; x < box.x2; x += 2, all++)
                n += a.pixel(wx + x, wy + y) != b.pixel(wx + x, wy + y);
        return all ? n * 100 / all : 0;
    }
    // The colour most of a box shows, and its share in percent.
    uint32_t mainColour(const x11::Image& shot, const Box& box, int* share) const
    {
        std::vector<uint32_t> seen;
        for (int y = box.y1; y < box.y2; y += 2)
            for (int x = box.x1; x < box.x2; x += 2)
                seen.push_back(shot.pixel(wx + x, wy + y));
        std::sort(seen.begin(), seen.end());
        uint32_t best = 0;
        size_t most = 0;
        for (size_t i = 0, j = 0; i < seen.size(); i = j) {
            for (j = i; j < seen.size() && seen[j] == seen[i]; j++) { }
            if (j - i > most) {
                most = j - i;
                best = seen[i];
            }
        }
        *share = seen.empty() ? 0 : (int)(most * 100 / seen.size());
        return best;
    }
    // A plain panel covers the box: one colour, not black, over nearly all
    // of it (the field's tiles and their numbers never are).
    bool plainIn(const x11::Image& shot, const Box& box) const
    {
        int share = 0;
        uint32_t c = mainColour(shot, box, &share);
        return share >= 90 && c != 0;
    }
    // A panel stands in the box: most of it is one colour, and not the
    // colour of the ground beside it.
    bool panelIn(const x11::Image& shot, const Box& box, const Box& ground) const
    {
        int inside = 0, beside = 0;
        uint32_t c = mainColour(shot, box, &inside);
        return inside > 60 && c != mainColour(shot, ground, &beside);
    }
    // Grabs until done(shot) holds, at most ms; the last grab is kept as
    // name, or as name-timeout when done never held.
    template <class Done> bool shows(int ms, x11::Image& shot, const std::string& name, Done done)
    {
        bool ok = x11::grabUntil(ms, shot, done);
        x11::keepImage(shot, ok ? name : name + "-timeout");
        return ok;
    }

    fs::path dir;
    pid_t server = 0, client = 0;
    // The client area's place on the screen.
    int wx = 0, wy = 0;

    // The title's form and the server list: panels on the plain ground.
    static constexpr Box TITLE_FORM = {170, 420, 470, 446};
    static constexpr Box TITLE_GROUND = {0, 300, 150, 340};
    static constexpr Box SERVER_LIST = {60, 260, 300, 330};
    static constexpr Box SERVER_GROUND = {320, 300, 520, 340};

    // Clicks the logos away until the title's form is up and holds still,
    // types the account and a password, clicks OK and then the first
    // server row until the client sends its log-in.
    void playToLogIn(const std::string& account, const std::string& shots)
    {
        x11::Image shot, last;
        auto click = Clock::now() - std::chrono::seconds(1);
        ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, shots + "-1-title", [&](const x11::Image& s) {
            bool up = panelIn(s, TITLE_FORM, TITLE_GROUND) && !last.empty() && changedShare(last, s, TITLE_FORM) == 0;
            last = s;
            if (!up && Clock::now() - click > std::chrono::milliseconds(250)) {
                // The opening logos give way to a click.
                clickAt(600, 20);
                click = Clock::now();
                last = x11::Image{};
            }
            return up;
        })) << "the title's form did not come up";
        x11::xdo("type --delay 60 " + account);
        x11::xdo("key Tab");
        x11::xdo("type --delay 60 secret");
        keep(shots + "-2-account");
        clickAt(263, 460);   // OK
        ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, shots + "-3-servers", [&](const x11::Image& s) {
            return panelIn(s, SERVER_LIST, SERVER_GROUND);
        })) << "the server list did not come up";
        serverClick = Clock::now();
        EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] {
            if (!serverSaw("RECV ClientLogin " + account))
                clickAt(205, 123);
            return serverSaw("RECV ClientLogin " + account);
        })) << readAll(dir / "server.log");
    }

    // Clicks the first character's log-in until the client sends it.
    void logInFirstCharacter()
    {
        EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] {
            if (!serverSaw("RECV CharLogin"))
                clickAt(123, 328);
            return serverSaw("RECV CharLogin");
        })) << readAll(dir / "server.log");
    }

    // The field's first frame: the screen's middle row is no longer black.
    bool fieldLit(const x11::Image& shot) const
    {
        int lit = 0;
        for (int x = 0; x < 640; x += 8)
            lit += shot.pixel(wx + x, wy + 240) != 0;
        return lit > 60;
    }

    // The field fills the screen: no row of it is mostly black, as rows are
    // while the entry's effect plays.
    bool fieldWhole(const x11::Image& shot) const
    {
        for (int y = 0; y < 480; y += 4) {
            int dark = 0, all = 0;
            for (int x = 0; x < 640; x += 8, all++)
                dark += shot.pixel(wx + x, wy + y) == 0;
            if (dark * 5 > all * 4)
                return false;
        }
        return true;
    }

    Clock::time_point serverClick;
};

}   // namespace road
