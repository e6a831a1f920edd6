// Hangul typed through a real input method (the Hangul engine of the input
// method daemon) reaches the game as cp949 bytes.
#include "x11_world.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {

class RealInputMethod : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (x11::display().empty())
            GTEST_FAIL() << "no X server";
        ASSERT_TRUE(x11::startHangulInput());
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sdl = plat::makeSdlBackend();
        ASSERT_NE(sdl, nullptr);
        plat::setBackend(sdl.get());
    }
    void TearDown() override
    {
        plat::destroyWindow();
        plat::setBackend(nullptr);
        sdl.reset();
        x11::stopHangulInput();
    }
    std::unique_ptr<plat::Backend> sdl;
};

TEST_F(RealInputMethod, HangulArrivesAsCp949Bytes)
{
    ASSERT_TRUE(plat::createWindow("Vellorin", 0, 0, true));
    plat::startTextInput();
    // 한 = g k s, 글 = r m f on the two-set layout; the space commits the last syllable.
    x11::xdoLater(1000, "search --sync --onlyvisible --name Vellorin mousemove --window %1 100 100 "
                       "type --delay 120 gksrmf");
    x11::xdoLater(2500, "key space");
    std::string typed;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (std::chrono::steady_clock::now() < deadline && typed.size() < 4) {
        plat::Msg m;
        while (plat::peekMessage(m))
            if (m.id == plat::MSG_CHAR)
                typed += (char)(m.wparam & 0xFF);
        plat::sleepMs(5);
    }
    EXPECT_EQ(typed, "\xc7\xd1\xb1\xdb");   // 한글
    plat::stopTextInput();
}

}  // namespace
