// The game in the real SDL window on a private X server, driven by real X
// input (xdotool) and read back from the server (xwd).
#include "x11_world.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>

#include "core/action.h"
#include "core/config.h"
#include "core/keystate.h"
#include "datamaker.h"
#include "graphics/gfx_fixture.h"
#include "game/game.h"
#include "game/shell.h"
#include "game/startup.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "game/mainloop.h"
#include "game/process.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

using Clock = std::chrono::steady_clock;

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (x11::display().empty())
            GTEST_FAIL() << "no X server";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        oldDir = std::filesystem::current_path();
        char tmpl[] = "/tmp/vellorin-x11-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        plat::forgetFolderCache();
        resetAllState();
        sdl = plat::makeSdlBackend();
        ASSERT_NE(sdl, nullptr);
        plat::setBackend(sdl.get());
        windowMode = 1;
    }

    void TearDown() override
    {
        endAction();
        releaseDirectDraw();
        plat::destroyWindow();
        plat::setBackend(nullptr);
        sdl.reset();
        std::filesystem::current_path(oldDir);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        plat::forgetFolderCache();
    }

    // Pumps the window's messages until done() holds or ms pass.
    template <class Done> bool pumpUntil(Done done, int ms)
    {
        auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < deadline) {
            if (!pumpMessages())
                return false;
            if (done())
                return true;
            plat::sleepMs(5);
        }
        return false;
    }

    std::filesystem::path oldDir;
    std::string dir;
    std::unique_ptr<plat::Backend> sdl;
};

// The window is searched by its caption, "Vellorin".
const char* const FIND_WINDOW = "search --sync --onlyvisible --name Vellorin";
// How long the real input and the screen may take on a busy machine.
constexpr int INPUT_WAIT_MS = 20000;

TEST_F(RealWindow, PointerClicksAndKeysReachTheGame)
{
    createGameWindow();
    ASSERT_TRUE(plat::hasWindow());
    initMouse();
    pumpUntil([] { return false; }, 300);   // the window maps

    x11::xdoLater(0, std::string(FIND_WINDOW) + " mousemove --window %1 123 234");
    EXPECT_TRUE(pumpUntil([] { return mouse.x == 123 && mouse.y == 234; }, INPUT_WAIT_MS))
        << "pointer at " << mouse.x << "," << mouse.y;

    x11::xdoLater(0, std::string(FIND_WINDOW) + " mousemove --window %1 200 100 click 1");
    EXPECT_TRUE(pumpUntil([] { return mouse.leftReleaseX == 200 && mouse.leftReleaseY == 100; }, INPUT_WAIT_MS));
    EXPECT_EQ(mouse.leftPressX, 200);
    EXPECT_EQ(mouse.leftPressY, 100);

    x11::xdoLater(0, std::string(FIND_WINDOW) + " windowfocus --sync %1 key space");
    EXPECT_TRUE(pumpUntil([] { return (keyState[plat::VKEY_SPACE] & KEY_RELEASE) != 0; }, INPUT_WAIT_MS));
}

// Once clicked, the logos end within this time, where they would go on for
// far longer.
constexpr long SKIP_MS = 10000;

TEST_F(RealWindow, AClickSkipsTheOpeningLogosAndTheLogoWasOnScreen)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_TRUE(writeDataSet(set));
    createGameWindow();

    // The first logo stays 4 s, the whole sequence much longer: once a
    // grab shows the logo, a click ends the sequence within a moment.
    int wx = 0, wy = 0;
    x11::Image shot;
    Clock::time_point click;
    auto watcher = std::async(std::launch::async, [&] {
        if (!x11::windowOrigin("Vellorin", &wx, &wy))
            return false;
        bool shown = x11::grabUntil(INPUT_WAIT_MS, shot, [&](const x11::Image& s) {
            // The logo with its number drawn on it: not a black window.
            int lit = 0;
            for (int y = 0; y < 480; y += 4)
                for (int x = 0; x < 640; x += 4)
                    lit += s.pixel(wx + x, wy + y) != 0;
            return lit > 100;
        });
        click = Clock::now();
        x11::xdo(std::string(FIND_WINDOW) + " mousemove --window %1 320 240 click 1");
        return shown;
    });
    ASSERT_EQ(initGame(), 1);
    auto end = Clock::now();
    ASSERT_TRUE(watcher.get()) << "no logo on screen: " << x11::keepImage(shot, "opening-logo-timeout");
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end - click).count();
    x11::keepImage(shot, "opening-logo");
    std::printf("click to the title: %ld ms\n", (long)ms);
    EXPECT_LT(ms, SKIP_MS) << "the click did not skip the logos";
    endGame();
}

// Counts the grab's pixels inside a rectangle of the client area that are
// not black, every fourth pixel of every fourth row.
int litPixels(const x11::Image& shot, int wx, int wy, int x0, int y0, int x1, int y1)
{
    int lit = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4)
            if (shot.contains(wx + x, wy + y))
                lit += shot.pixel(wx + x, wy + y) != 0;
    return lit;
}

TEST_F(RealWindow, WindowsOpenAndOneIsDraggedByItsTitleBar)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_TRUE(writeDataSet(set));
    createGameWindow();
    x11::xdoLater(300, std::string(FIND_WINDOW) + " mousemove --window %1 600 20 click 1");   // skips the logos
    ASSERT_EQ(initGame(), 1);

    // The field with three windows of the descriptor table; their owners come
    // later, so each draws only its nine-slice frame.
    setProcSub(PROC_FIELD, FIELD_LOOP);
    for (int id : {WINDOW_CHAR_STATUS, WINDOW_ITEMS, WINDOW_SYSTEM_MENU})
        windowDescs[id].draw = [](int) {
            drawWindowFrame(245300, pCurWindow->x, pCurWindow->y, pCurWindow->w, pCurWindow->h, 100, -1, -1, 74, 54);
            return 1;
        };
    windowSaveTbl[WINDOW_CHAR_STATUS].x = 20;
    windowSaveTbl[WINDOW_CHAR_STATUS].y = 100;
    windowSaveTbl[WINDOW_ITEMS].x = 330;
    windowSaveTbl[WINDOW_ITEMS].y = 40;
    for (int id : {WINDOW_CHAR_STATUS, WINDOW_ITEMS, WINDOW_SYSTEM_MENU})
        openWindowAnim(id, 0, 0, nullptr);
    auto turns = [](int ms, auto done) {
        auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < deadline) {
            if (!mainLoopTurn())
                return false;
            if (done())
                return true;
        }
        return false;
    };
    ASSERT_TRUE(
        turns(INPUT_WAIT_MS, [] { return findOpenWindow(WINDOW_SYSTEM_MENU) != nullptr; }));   // the effects end
    turns(200, [] { return false; });
    WINDOW* dragged = findOpenWindow(WINDOW_CHAR_STATUS);
    ASSERT_NE(dragged, nullptr);
    int wx = 0, wy = 0;
    ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
    x11::Image before = x11::grabScreen();
    ASSERT_FALSE(before.empty());
    x11::keepImage(before, "windows-before-drag");
    int x0 = dragged->x, y0 = dragged->y, w = dragged->w, h = dragged->h;

    // Press on the title bar, move in steps, release: real X pointer events.
    x11::xdoLater(0, std::string(FIND_WINDOW) + " mousemove --window %1 " + std::to_string(x0 + 30) + " " +
                         std::to_string(y0 + 10) +
                         " mousedown 1 sleep 0.2 mousemove_relative 60 40 sleep 0.2 "
                         "mousemove_relative 100 60 sleep 0.2 mouseup 1");
    EXPECT_TRUE(turns(INPUT_WAIT_MS, [&] { return dragged->x == x0 + 160 && dragged->y == y0 + 100 && !mouse.held; }))
        << "window at " << dragged->x << "," << dragged->y;
    // The window's frame is drawn where it went, and its old place shows
    // something else now: frames go on until a grab shows both.
    int nx = dragged->x, ny = dragged->y;
    x11::Image after;
    auto moved = [&](const x11::Image& s) {
        int changed = 0;
        for (int y = y0; y < y0 + 40; y += 2)
            for (int x = x0; x < x0 + 150; x += 2)
                changed += before.pixel(wx + x, wy + y) != s.pixel(wx + x, wy + y);
        return litPixels(s, wx, wy, nx, ny, nx + w, ny + h) > w * h / 64 && changed > 100;
    };
    auto deadline = Clock::now() + std::chrono::milliseconds(INPUT_WAIT_MS);
    do {
        turns(100, [] { return false; });
        after = x11::grabScreen();
    } while (!after.empty() && !moved(after) && Clock::now() < deadline);
    std::string kept = x11::keepImage(after, "windows-after-drag");
    EXPECT_GT(litPixels(after, wx, wy, nx, ny, nx + w, ny + h), w * h / 64) << kept;
    int changed = 0;
    for (int y = y0; y < y0 + 40; y += 2)
        for (int x = x0; x < x0 + 150; x += 2)
            changed += before.pixel(wx + x, wy + y) != after.pixel(wx + x, wy + y);
    EXPECT_GT(changed, 100) << kept;
    endGame();
}

}   // namespace
