// The game in the real SDL window on a private X server, driven by real X
// input (xdotool) and read back from the server (xwd).
#include "x11_world.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "ui/mouse.h"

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
    template <class Done>
    bool pumpUntil(Done done, int ms)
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
const char* const WINDOW = "search --sync --onlyvisible --name Vellorin";

TEST_F(RealWindow, PointerClicksAndKeysReachTheGame)
{
    createGameWindow();
    ASSERT_TRUE(plat::hasWindow());
    initMouse();
    pumpUntil([] { return false; }, 300);   // the window maps

    x11::xdoLater(0, std::string(WINDOW) + " mousemove --window %1 123 234");
    EXPECT_TRUE(pumpUntil([] { return mouse.x == 123 && mouse.y == 234; }, 5000))
        << "pointer at " << mouse.x << "," << mouse.y;

    x11::xdoLater(0, std::string(WINDOW) + " mousemove --window %1 200 100 click 1");
    EXPECT_TRUE(pumpUntil([] { return mouse.leftReleaseX == 200 && mouse.leftReleaseY == 100; }, 5000));
    EXPECT_EQ(mouse.leftPressX, 200);
    EXPECT_EQ(mouse.leftPressY, 100);

    x11::xdoLater(0, std::string(WINDOW) + " windowfocus --sync %1 key space");
    EXPECT_TRUE(pumpUntil([] { return (keyState[plat::VKEY_SPACE] & KEY_RELEASE) != 0; }, 5000));
}

TEST_F(RealWindow, AClickSkipsTheOpeningLogosAndTheLogoWasOnScreen)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_TRUE(writeDataSet(set));
    createGameWindow();

    // The first logo stays 4 s: grab it after 1.5 s, click at 2.5 s.
    std::string grab = x11::grabLater(1500);
    x11::xdoLater(2500, std::string(WINDOW) + " mousemove --window %1 320 240 click 1");
    auto start = Clock::now();
    ASSERT_EQ(initGame(), 1);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_LT(ms, 5500) << "the click did not skip the logos";

    x11::Image shot = x11::readGrab(grab, 5000);
    ASSERT_GT(shot.width, 0);
    std::string kept = x11::keepImage(shot, "opening-logo");
    int wx = 0, wy = 0;
    ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
    ASSERT_LE(wx + 640, shot.width);
    ASSERT_LE(wy + 480, shot.height);
    // The logo with its number drawn on it: not a black window.
    int lit = 0;
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4)
            lit += shot.pixel(wx + x, wy + y) != 0;
    EXPECT_GT(lit, 100) << kept;
    endGame();
}

}  // namespace
