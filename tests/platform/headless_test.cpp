/*
 * Checks the backend that stands in for a real window: it keeps the last presented frame, the
 * window state and the message boxes for tests to read. Each test builds its own backend, so no
 * state passes between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"

namespace {

TEST(Headless, PresentCopiesRowsByPitch)
{
    plat::HeadlessBackend host;
    // Each source row is 16 pixels longer than the screen and the extra ones hold 0xFFFF. The
    // pattern stays below that value, so a copy that ignored the pitch would show.
    const int pitchPixels = plat::SCREEN_W + 16;
    std::vector<uint16_t> pixels(static_cast<size_t>(pitchPixels) * plat::SCREEN_H, 0xFFFF);
    for (int y = 0; y < plat::SCREEN_H; ++y)
        for (int x = 0; x < plat::SCREEN_W; ++x)
            pixels[y * pitchPixels + x] = static_cast<uint16_t>(x ^ (y << 5));
    // The pitch is given in bytes, two for each 16-bit pixel.
    host.present(pixels.data(), pitchPixels * 2);

    EXPECT_EQ(host.presentCount(), 1);
    const auto& frame = host.lastFrame();
    ASSERT_EQ(frame.size(), size_t(plat::SCREEN_W * plat::SCREEN_H));
    for (int y : {0, 1, 240, 479})
        for (int x : {0, 1, 320, 639})
            EXPECT_EQ(frame[y * plat::SCREEN_W + x], uint16_t(x ^ (y << 5))) << x << "," << y;
}

TEST(Headless, WindowStateFollowsCalls)
{
    plat::HeadlessBackend host;
    EXPECT_FALSE(host.hasWindow());
    ASSERT_TRUE(host.createWindow("Vellorin", 10, 20, true));
    EXPECT_TRUE(host.hasWindow());
    EXPECT_TRUE(host.windowed());
    EXPECT_EQ(host.title, "Vellorin");
    host.restyleWindow(false, 30, 40);
    EXPECT_FALSE(host.windowed());
    EXPECT_EQ(host.windowX, 30);
    EXPECT_EQ(host.windowY, 40);
    host.destroyWindow();
    EXPECT_FALSE(host.hasWindow());
}

TEST(Headless, BoxAnswersFollowTheScriptThenDefaultToOk)
{
    plat::HeadlessBackend host;
    host.scriptBoxAnswer(plat::ID_CANCEL);
    host.scriptBoxAnswer(plat::ID_OK);
    host.scriptBoxAnswer(plat::ID_CANCEL);
    // The first three answers come from the script in order. Once it is used up, OK is the answer,
    // here for the last two boxes.
    const int expected[] = {plat::ID_CANCEL, plat::ID_OK, plat::ID_CANCEL, plat::ID_OK, plat::ID_OK};
    for (int answer : expected)
        EXPECT_EQ(host.messageBox("t", "c", plat::MB_OK_CANCEL), answer);
    EXPECT_EQ(host.boxes().size(), 5u);
}

}   // namespace
