/*
 * Exercises the platform layer's message queue, message boxes and clock against an in-memory
 * backend, then the same calls with no backend at all. The fixture installs its own host before
 * each test and takes it out afterwards. Posted messages live outside the host, in state shared by
 * the whole program, so they are cleared on both sides of a test to keep one test's messages out
 * of the next.
 */
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace {

class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::clearPostedMessages();
        plat::setBackend(&host);
    }
    void TearDown() override
    {
        // The layer holds a plain pointer to a member of this fixture, so it is detached before
        // the host is destroyed.
        plat::setBackend(nullptr);
        plat::clearPostedMessages();
    }
    plat::HeadlessBackend host;
};

TEST_F(Messages, PostedComeFirstInOrderThenHostEvents)
{
    plat::Msg key;
    key.id = plat::MSG_KEYDOWN;
    key.wparam = plat::VKEY_ESCAPE;
    // Injected first but expected last: posted messages are handed out before host events,
    // whatever the order of arrival.
    host.inject(key);
    plat::postMessage(plat::MSG_CLOSE);
    plat::postMessage(plat::MSG_SIZE, plat::SIZE_MINIMIZED, 7);
    plat::postQuitMessage();

    const uint32_t expected[] = {plat::MSG_CLOSE, plat::MSG_SIZE, plat::MSG_QUIT, plat::MSG_KEYDOWN};
    for (uint32_t id : expected) {
        plat::Msg m;
        ASSERT_TRUE(plat::peekMessage(m));
        EXPECT_EQ(m.id, id);
        if (id == plat::MSG_SIZE) {
            EXPECT_EQ(m.wparam, plat::SIZE_MINIMIZED);
            EXPECT_EQ(m.lparam, 7);
        }
        if (id == plat::MSG_KEYDOWN) {
            EXPECT_EQ(m.wparam, plat::VKEY_ESCAPE);
        }
    }
    plat::Msg m;
    EXPECT_FALSE(plat::peekMessage(m));
}

TEST_F(Messages, MessageBoxConvertsCodePageAndReturnsScriptedAnswer)
{
    // The scripted answer serves one box only; the two boxes after it fall back to ID_OK.
    host.scriptBoxAnswer(plat::ID_CANCEL);
    // "한" in cp949, "你" in GBK.
    EXPECT_EQ(plat::messageBox("\xC7\xD1 ok", "cap", plat::MB_OK_CANCEL), plat::ID_CANCEL);
    EXPECT_EQ(plat::messageBox("\xC4\xE3", "\xC4\xE3", plat::MB_ICON_STOP, plat::Codepage::GBK), plat::ID_OK);
    // Korean text under a Chinese caption.
    EXPECT_EQ(plat::messageBox("\xC7\xD1", plat::Codepage::CP949, "\xC4\xE3", plat::Codepage::GBK, plat::MB_OK_ONLY),
              plat::ID_OK);
    ASSERT_EQ(host.boxes().size(), 3u);
    // The host records UTF-8, so cp949 C7 D1 comes back as ED 95 9C, while the ASCII tail is
    // unchanged.
    EXPECT_EQ(host.boxes()[0].text, "\xED\x95\x9C ok");
    EXPECT_EQ(host.boxes()[0].flags, plat::MB_OK_CANCEL);
    EXPECT_EQ(host.boxes()[1].caption, "\xE4\xBD\xA0");
    EXPECT_EQ(host.boxes()[2].text, "\xED\x95\x9C");
    EXPECT_EQ(host.boxes()[2].caption, "\xE4\xBD\xA0");
}

TEST_F(Messages, TickCountIsTheLow32BitsOfTheClock)
{
    // One full 32-bit wrap plus 25 ms: the 32-bit count shows 25, the 64-bit one keeps the whole
    // value.
    host.setTime((uint64_t{1} << 32) + 25);
    EXPECT_EQ(plat::getTickCount(), 25u);
    EXPECT_EQ(plat::getTick64(), (uint64_t{1} << 32) + 25);
    host.setSleepCost(3);
    plat::sleepMs(10);
    // 25 + 10 asked for + 3 of sleep cost = 38.
    EXPECT_EQ(plat::getTick64(), (uint64_t{1} << 32) + 38);
    EXPECT_EQ(host.sleepCalls(), 1);
}

TEST(NoBackend, CallsAreSafe)
{
    plat::setBackend(nullptr);
    plat::clearPostedMessages();
    plat::Msg m;
    EXPECT_FALSE(plat::peekMessage(m));
    EXPECT_FALSE(plat::createWindow("x", 0, 0, true));
    EXPECT_FALSE(plat::hasWindow());
    plat::present(nullptr, 0);
    plat::sleepMs(1);
    EXPECT_EQ(plat::getTick64(), 0u);
    EXPECT_EQ(plat::messageBox("text", "caption", plat::MB_OK_CANCEL), plat::ID_OK);
    // Posting needs no backend, since the queue belongs to the layer itself.
    plat::postQuitMessage();
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_EQ(m.id, plat::MSG_QUIT);
}

}   // namespace
