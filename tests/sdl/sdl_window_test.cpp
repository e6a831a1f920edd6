/*
 * Runs the SDL backend on SDL's dummy video driver, first through the life of a window and then
 * through message boxes that cannot be shown. The first test creates, draws to, restyles and
 * destroys a window, pumping messages in between to see that none of this asks the program to
 * close. The second changes the environment and the working directory, which belong to the whole
 * process, so it saves them first and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/log.h"
#include "game/game.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {

// Drains every waiting message; true when nothing asked to close.
bool pump()
{
    // The flag is collected instead of returning at once, so the queue is empty afterwards even
    // when a close request was in it.
    bool closeAsked = false;
    plat::Msg m;
    while (plat::peekMessage(m))
        closeAsked |= m.id == plat::MSG_SYSCOMMAND || m.id == plat::MSG_QUIT;
    return !closeAsked;
}

TEST(SdlWindow, RunsAWindowOnTheDummyDriver)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto sdl = plat::makeSdlBackend();
    ASSERT_NE(sdl, nullptr);
    plat::setBackend(sdl.get());
    EXPECT_FALSE(plat::hasDisplay());

    ASSERT_TRUE(plat::createWindow("Vellorin", 100, 100, true));
    EXPECT_TRUE(plat::hasWindow());

    // A 16-bit test picture: red in the top five bits reaches 31 at x = 639, green in the middle
    // six reaches 63 at y = 479, and blue stays 0. Two bytes a pixel make the row pitch SCREEN_W *
    // 2.
    std::vector<uint16_t> frame(plat::SCREEN_W * plat::SCREEN_H);
    for (int y = 0; y < plat::SCREEN_H; ++y)
        for (int x = 0; x < plat::SCREEN_W; ++x)
            frame[y * plat::SCREEN_W + x] = static_cast<uint16_t>(((x * 31 / 639) << 11) | ((y * 63 / 479) << 5));
    uint64_t start = plat::getTick64();
    for (int i = 0; i < 3; ++i) {
        plat::present(frame.data(), plat::SCREEN_W * 2);
        EXPECT_TRUE(pump());
        plat::sleepMs(5);
    }
    // Three sleeps of 5 ms make 15; asking for only 10 leaves room for millisecond rounding.
    EXPECT_GE(plat::getTick64(), start + 10);

    plat::restyleWindow(false, 0, 0);
    plat::present(frame.data(), plat::SCREEN_W * 2);
    EXPECT_TRUE(pump());
    plat::restyleWindow(true, 50, 60);
    plat::present(frame.data(), plat::SCREEN_W * 2);
    EXPECT_TRUE(pump());

    plat::startTextInput();
    plat::stopTextInput();
    plat::showSystemCursor(false);
    plat::showSystemCursor(true);

    plat::destroyWindow();
    EXPECT_FALSE(plat::hasWindow());
    plat::present(frame.data(), plat::SCREEN_W * 2);   // no window: ignored
    // Detached before the reset, as the layer would otherwise keep a pointer to a destroyed
    // backend.
    plat::setBackend(nullptr);
    sdl.reset();
}

// Where no box can be shown, the box's default answer is taken, and the
// layer says so on standard error and, through the game, in systemlog.txt.
TEST(SdlWindow, BoxNotShownTakesItsDefaultAnswerAndIsLogged)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const char* const names[] = {"DISPLAY", "WAYLAND_DISPLAY", "PATH"};
    // An unset variable is kept as an empty string, and the loop at the end unsets whatever is
    // empty. A variable that was set but empty therefore ends up unset.
    std::vector<std::string> kept;
    for (const char* n : names)
        kept.push_back(std::getenv(n) ? std::getenv(n) : "");
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/vellorin-box-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(tmpl);
    plat::forgetFolderCache();
    auto sdl = plat::makeSdlBackend();
    ASSERT_NE(sdl, nullptr);
    plat::setBackend(sdl.get());
    resetAllState();

    // No display at all; a display without a server (and no helper program
    // to fall back on), where SDL itself fails.
    const char* const displays[] = {nullptr, ":97"};
    // The order matters: PATH is replaced only in the second round and is not put back until the
    // end, so the first round still runs with the real one.
    for (const char* d : displays) {
        unsetenv("WAYLAND_DISPLAY");
        if (d) {
            setenv("DISPLAY", d, 1);
            setenv("PATH", tmpl, 1);
        } else {
            unsetenv("DISPLAY");
        }
        // Emptied in each round, so the text found below was written by this round's box.
        clearSystemLog();
        EXPECT_EQ(plat::messageBox("Text", "Caption", plat::MB_OK_CANCEL | plat::MB_ICON_STOP), plat::ID_OK);
        std::ifstream in("systemlog.txt");
        std::string log((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(log.find("message box not shown"), std::string::npos) << log;
        EXPECT_NE(log.find("Caption: Text"), std::string::npos) << log;
    }

    plat::setBackend(nullptr);
    sdl.reset();
    // The working directory is moved back before the temporary one is deleted, so the process is
    // not left in a folder that no longer exists.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(tmpl);
    plat::forgetFolderCache();
    for (size_t i = 0; i < kept.size(); i++)
        if (kept[i].empty())
            unsetenv(names[i]);
        else
            setenv(names[i], kept[i].c_str(), 1);
}

}   // namespace
