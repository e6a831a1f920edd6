#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {

// Drains every waiting message; true when nothing asked to close.
bool pump() {
    bool closeAsked = false;
    plat::Msg m;
    while (plat::peekMessage(m))
        closeAsked |= m.id == plat::MSG_SYSCOMMAND || m.id == plat::MSG_QUIT;
    return !closeAsked;
}

TEST(SdlWindow, RunsAWindowOnTheDummyDriver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto sdl = plat::makeSdlBackend();
    ASSERT_NE(sdl, nullptr);
    plat::setBackend(sdl.get());
    EXPECT_FALSE(plat::hasDisplay());

    ASSERT_TRUE(plat::createWindow("Vellorin", 100, 100, true));
    EXPECT_TRUE(plat::hasWindow());

    std::vector<uint16_t> frame(plat::SCREEN_W * plat::SCREEN_H);
    for (int y = 0; y < plat::SCREEN_H; ++y)
        for (int x = 0; x < plat::SCREEN_W; ++x)
            frame[y * plat::SCREEN_W + x] =
                static_cast<uint16_t>(((x * 31 / 639) << 11) | ((y * 63 / 479) << 5));
    uint64_t start = plat::getTick64();
    for (int i = 0; i < 3; ++i) {
        plat::present(frame.data(), plat::SCREEN_W * 2);
        EXPECT_TRUE(pump());
        plat::sleepMs(5);
    }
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
    plat::present(frame.data(), plat::SCREEN_W * 2);  // no window: ignored
    plat::setBackend(nullptr);
    sdl.reset();
}

} // namespace
