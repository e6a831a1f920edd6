// The log-in road played in the real client: the client program in a window
// of a private X server against the test server, driven by real X input.
#include "client_road.h"

namespace {

using namespace road;
using LogInRoad = ClientRoad;

TEST_F(LogInRoad, AccountServerAndCharacterToTheFieldWait)
{
    playToLogIn("demo", "road");
    EXPECT_TRUE(waitFor(15000, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
    auto listed = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    keep("road-4-characters");
    EXPECT_EQ(readAll(dir / "server.log").find("secret"), std::string::npos) << "the log masks the password";

    // Log in with the first character: the world-entry lines end the field
    // wait and the map comes up.
    auto loginClick = Clock::now();
    logInFirstCharacter();
    auto loggedIn = Clock::now();
    int wx = 0, wy = 0;
    ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
    x11::Image field;
    // The field's first frame: the screen's middle row is no longer black.
    bool shown = waitFor(15000, [&] {
        field = x11::grabScreen();
        int lit = 0;
        for (int x = 0; x < 640; x += 8)
            lit += field.pixel(wx + x, wy + 240) != 0;
        return lit > 60;
    });
    auto fieldShown = Clock::now();
    EXPECT_TRUE(shown) << "the field wait did not end";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    keep("road-5-field");
    auto ms = [](auto a, auto b) { return (long)std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count(); };
    std::printf("server click to character list: %ld ms; log-in click to CharLogin: %ld ms; "
                "log-in click to the first field frame: %ld ms\n",
                ms(serverClick, listed), ms(loginClick, loggedIn), ms(loginClick, fieldShown));

    // Esc opens the system menu; its log-out entry slides the drawer out and
    // the drawer's server-list button logs out.
    x11::xdo("search --onlyvisible --name Vellorin windowfocus --sync key Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    keep("road-6-system-menu");
    clickAt(500, 159);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    keep("road-7-log-out-drawer");
    EXPECT_TRUE(waitFor(10000, [&] {
        if (!serverSaw("RECV CharLogout"))
            clickAt(349, 167);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return serverSaw("RECV CharLogout");
    })) << readAll(dir / "server.log");
    // The log-out leads back to the server selection.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    x11::Image back = x11::grabScreen();
    std::string kept = x11::keepImage(back, "road-8-servers-again");
    int changed = 0;
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4)
            changed += back.pixel(wx + x, wy + y) != field.pixel(wx + x, wy + y);
    EXPECT_GT(changed, 5000) << "the field did not give way: " << kept;
}

// A refused account: no character list is asked for, and the refusal is
// shown in a box over the server list.
TEST_F(LogInRoad, AWrongPasswordIsRefused)
{
    playToLogIn("second", "refused");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    x11::Image shot = x11::grabScreen();
    std::string kept = x11::keepImage(shot, "refused-4-message");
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
    EXPECT_TRUE(waitFor(15000, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    logInFirstCharacter();
    // The server closes 3 s after its answer; the notice opens with its effect.
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    x11::Image shot = x11::grabScreen();
    std::string kept = x11::keepImage(shot, "dropped-4-notice");
    int wx = 0, wy = 0;
    ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
    int lit = 0;
    for (int y = 140; y < 340; y += 4)
        for (int x = 160; x < 480; x += 4)
            lit += shot.pixel(wx + x, wy + y) != 0;
    EXPECT_GT(lit, 500) << "no notice over the black field wait: " << kept;

    // Its OK leads back to the server selection.
    clickAt(343, 288);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    x11::Image back = x11::grabScreen();
    kept = x11::keepImage(back, "dropped-5-servers");
    int changed = 0;
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4)
            changed += back.pixel(wx + x, wy + y) != shot.pixel(wx + x, wy + y);
    EXPECT_GT(changed, 5000) << "the notice did not give way: " << kept;
}

}   // namespace
