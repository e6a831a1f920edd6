// The log-in road played in the real client: the client program in a window
// of a private X server against the test server, driven by real X input.
#include "client_road.h"

namespace {

using namespace road;
using LogInRoad = ClientRoad;

TEST_F(LogInRoad, AccountServerAndCharacterToTheFieldWait)
{
    playToLogIn("demo", "road");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
    auto listed = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    keep("road-4-characters");
    EXPECT_EQ(readAll(dir / "server.log").find("secret"), std::string::npos) << "the log masks the password";

    // Log in with the first character: the world-entry lines end the field
    // wait and the map comes up.
    auto loginClick = Clock::now();
    logInFirstCharacter();
    auto loggedIn = Clock::now();
    x11::Image field;
    bool shown = x11::grabUntil(SCREEN_WAIT_MS, field, [&](const x11::Image& s) { return fieldLit(s); });
    auto fieldShown = Clock::now();
    EXPECT_TRUE(shown) << "the field wait did not end";
    auto ms = [](auto a, auto b) { return (long)std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count(); };
    std::printf("server click to character list: %ld ms; log-in click to CharLogin: %ld ms; "
                "log-in click to the first field frame: %ld ms\n",
                ms(serverClick, listed), ms(loginClick, loggedIn), ms(loginClick, fieldShown));
    // The entry's effect is over when the field fills the screen; the
    // place-name box shows for a while after it.
    EXPECT_TRUE(x11::grabUntil(SCREEN_WAIT_MS, field, [&](const x11::Image& s) { return fieldWhole(s); }))
        << "the field's entry did not end: " << x11::keepImage(field, "road-5-field-timeout");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    field = x11::grabScreen();
    x11::keepImage(field, "road-5-field");

    // Esc opens the system menu; its log-out entry slides the drawer out and
    // the drawer's server-list button logs out. Each is in when a plain part
    // of its panel shows.
    x11::xdo("search --onlyvisible --name Vellorin windowfocus --sync key Escape");
    x11::Image menu, drawer;
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, menu, "road-6-system-menu", [&](const x11::Image& s) {
        return plainIn(s, {415, 105, 470, 145});
    })) << "no system menu";
    clickAt(500, 159);
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, drawer, "road-7-log-out-drawer", [&](const x11::Image& s) {
        return plainIn(s, {283, 113, 405, 127});
    })) << "no log-out drawer";
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] {
        if (!serverSaw("RECV CharLogout"))
            clickAt(349, 167);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return serverSaw("RECV CharLogout");
    })) << readAll(dir / "server.log");
    // The log-out leads back to the server selection.
    x11::Image back;
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, back, "road-8-servers-again", [&](const x11::Image& s) {
        return changedShare(field, s, {0, 0, 640, 480}) > 26;
    })) << "the field did not give way";
}

// A refused account: no character list is asked for, and the refusal is
// shown in a box over the server list.
TEST_F(LogInRoad, AWrongPasswordIsRefused)
{
    playToLogIn("second", "refused");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    keep("refused-4-message");
    EXPECT_FALSE(serverSaw("RECV CharList")) << readAll(dir / "server.log");
}

// A server that drops the link after the log-in: the client leaves the
// field wait for the disconnection notice.
class DroppedRoad : public LogInRoad {
protected:
    const char* script() const override { return "drop.script"; }
};

TEST_F(DroppedRoad, TheDisconnectionNoticeComesUp)
{
    playToLogIn("demo", "dropped");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    logInFirstCharacter();
    // The server closes 3 s after its answer; the notice opens with its
    // effect over the black field wait and holds still.
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("CLOSED"); })) << readAll(dir / "server.log");
    x11::Image shot, last;
    auto lit = [&](const x11::Image& s) {
        int n = 0;
        for (int y = 140; y < 340; y += 4)
            for (int x = 160; x < 480; x += 4)
                n += s.pixel(wx + x, wy + y) != 0;
        return n;
    };
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, shot, "dropped-4-notice", [&](const x11::Image& s) {
        bool still = lit(s) > 500 && !last.empty() && changedShare(last, s, {160, 140, 480, 340}) == 0;
        last = s;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return still;
    })) << "no notice over the black field wait";

    // Its OK leads back to the server selection.
    clickAt(343, 288);
    x11::Image back;
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, back, "dropped-5-servers", [&](const x11::Image& s) {
        return changedShare(shot, s, {0, 0, 640, 480}) > 26;
    })) << "the notice did not give way";
}

}   // namespace
