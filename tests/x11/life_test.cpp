// The town's life in the real client: other players come, walk and talk,
// the player chats, right-clicks a gold pile and gestures, the weather turns
// and a map change takes the player's pose down, all against town.script,
// whose phases the server log marks ("MARK ...").
#include "client_road.h"

#include <algorithm>
#include <cstdlib>
#include <future>

namespace {

using namespace road;

// The player's cell in the town.
constexpr int PLAYER_X = 20, PLAYER_Y = 15;

// Screen point of a cell's foot: the player stands on the screen centre.
void cellOnScreen(int x, int y, int* sx, int* sy)
{
    int dx = x - PLAYER_X, dy = y - PLAYER_Y;
    *sx = 320 + 32 * (dx + dy);
    *sy = 240 - 24 * dx + 24 * dy;
}

// Where a 48 x 80 figure standing on the cell is drawn.
Box figureOn(int x, int y)
{
    int sx, sy;
    cellOnScreen(x, y, &sx, &sy);
    return {sx - 20, sy - 68, sx + 20, sy + 4};
}

// The band over a figure's head where its speech balloon shows.
Box balloonOver(int x, int y)
{
    int sx, sy;
    cellOnScreen(x, y, &sx, &sy);
    return {sx - 40, sy - 112, sx + 40, sy - 100};
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        n++;
    return n;
}

class TownLife : public ClientRoad {
protected:
    const char* script() const override { return "town.script"; }

    // Waits for the round's mark of a phase.
    bool waitMark(const std::string& name, int ms)
    {
        return waitFor(ms, [&] { return countOf(readAll(dir / "server.log"), "MARK " + name + "\n") >= round; });
    }

    // Whether the round's phase has been logged yet.
    bool marked(const std::string& name)
    {
        return countOf(readAll(dir / "server.log"), "MARK " + name + "\n") >= round;
    }

    // Pixels that differ between two grabs inside a box of the window.
    int changed(const x11::Image& a, const x11::Image& b, const Box& box) const
    {
        int n = 0;
        for (int y = std::max(box.y1, 0); y < std::min(box.y2, 480); y++)
            for (int x = std::max(box.x1, 0); x < std::min(box.x2, 640); x++)
                n += a.pixel(wx + x, wy + y) != b.pixel(wx + x, wy + y);
        return n;
    }

    x11::Image grabAfter(int ms, const std::string& name)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        auto t0 = Clock::now();
        x11::Image shot = x11::grabScreen();
        auto t1 = Clock::now();
        x11::keepImage(shot, name);
        auto t2 = Clock::now();
        std::printf("TIMING %s at %ld grab %ld keep %ld\n", name.c_str(),
                    (long)std::chrono::duration_cast<std::chrono::milliseconds>(t0 - lifeStart).count(),
                    (long)std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count(),
                    (long)std::chrono::duration_cast<std::chrono::milliseconds>(t2 - t1).count());
        return shot;
    }
    Clock::time_point lifeStart;

    // Grabs until done(shot) holds or ms pass, and keeps the last grab as
    // name, with its timing like grabAfter.
    template <class Done> x11::Image grabWhen(int ms, const std::string& name, Done done)
    {
        x11::Image shot;
        auto t0 = Clock::now();
        bool ok = x11::grabUntil(ms, shot, done);
        x11::keepImage(shot, ok ? name : name + "-timeout");
        std::printf("TIMING %s at %ld after %ld\n", name.c_str(),
                    (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lifeStart).count(),
                    (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
        return shot;
    }

    size_t round = 0;
};

// How long a phase's picture may take to show on a busy machine.
constexpr int PHASE_WAIT_MS = 10000;

TEST_F(TownLife, PlayersComeWalkAndTalkThePlayerChatsAndTheWeatherTurns)
{
    playToLogIn("demo", "life");
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    logInFirstCharacter();
    x11::Image field;
    ASSERT_TRUE(x11::grabUntil(SCREEN_WAIT_MS, field, [&](const x11::Image& s) { return fieldLit(s); }))
        << "the field did not come up";
    // A round starts 4 s after the log-in and every 22.5 s; the first one
    // that starts with the field on screen is followed.
    round = countOf(readAll(dir / "server.log"), "MARK life\n") + 1;
    ASSERT_TRUE(waitMark("life", 30000)) << readAll(dir / "server.log");
    lifeStart = Clock::now();
    // The town before the players come: the last grab taken before the
    // server sent them (the client shows what the server sent only later).
    x11::Image before;
    for (x11::Image shot = x11::grabScreen(); !shot.empty() && !marked("arrive"); shot = x11::grabScreen()) {
        before = shot;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(before.empty()) << "no grab of the town before the players came";
    x11::keepImage(before, "life-1-town");

    // The players stand where the server puts them.
    ASSERT_TRUE(waitMark("arrive", PHASE_WAIT_MS));
    struct Arrival {
        const char* name;
        int x, y;
    } arrivals[] = {{"Dara", 15, 13}, {"Eska", 23, 17}, {"Fenn", 23, 13}, {"Gale", 17, 17}};
    x11::Image arrived = grabWhen(PHASE_WAIT_MS, "life-2-arrived", [&](const x11::Image& s) {
        for (const Arrival& a : arrivals)
            if (changed(before, s, figureOn(a.x, a.y)) <= 400)
                return false;
        return true;
    });
    for (const Arrival& a : arrivals)
        EXPECT_GT(changed(before, arrived, figureOn(a.x, a.y)), 400)
            << a.name << " is not on (" << a.x << ", " << a.y << "): screenshots/life-2-arrived.bmp";

    // Dara walks four cells along +x, Eska three along +y: they stand on
    // their last cells and the floor shows again where they came from.
    ASSERT_TRUE(waitMark("walked", PHASE_WAIT_MS));
    struct Walk {
        const char* name;
        int fromX, fromY, toX, toY;
    } walks[] = {{"Dara", 15, 13, 19, 13}, {"Eska", 23, 17, 23, 20}};
    x11::Image walked = grabWhen(PHASE_WAIT_MS, "life-3-walked", [&](const x11::Image& s) {
        for (const Walk& w : walks)
            if (changed(before, s, figureOn(w.toX, w.toY)) <= 400 ||
                changed(before, s, figureOn(w.fromX, w.fromY)) * 4 >=
                    changed(before, arrived, figureOn(w.fromX, w.fromY)))
                return false;
        return true;
    });
    for (const Walk& w : walks) {
        int there = changed(before, walked, figureOn(w.toX, w.toY));
        int left = changed(before, walked, figureOn(w.fromX, w.fromY));
        EXPECT_GT(there, 400) << w.name << " did not reach (" << w.toX << ", " << w.toY << ")";
        EXPECT_LT(left * 4, changed(before, arrived, figureOn(w.fromX, w.fromY)))
            << w.name << " is still on (" << w.fromX << ", " << w.fromY << "): screenshots/life-3-walked.bmp";
    }

    // Dara's chat line: a balloon over her (the chat log's window, which
    // draws the log's lines, is not part of the field).
    ASSERT_TRUE(waitMark("talk", PHASE_WAIT_MS));
    x11::Image talk = grabWhen(PHASE_WAIT_MS, "life-4-talk",
                               [&](const x11::Image& s) { return changed(walked, s, balloonOver(19, 13)) > 150; });
    EXPECT_GT(changed(walked, talk, balloonOver(19, 13)), 150) << "no balloon over Dara: screenshots/life-4-talk.bmp";

    // The player types a line with a comma, a bar, a backslash and blanks;
    // it goes out as "TK" with the field escapes inside the line escapes, in
    // colour 0, the stored chat range 5 and text size 0. Shift+Left narrows
    // the range for the next line (modifiers are held over a few frames, as
    // a hand does).
    x11::xdo("search --onlyvisible --name Vellorin windowfocus --sync key Return");
    x11::xdo("type --delay 30 'hi, all|ok \\ yes'");
    x11::xdo("key Return");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] {
        return serverSaw(R"(RECV TK k f P|hi\\c\Sall\\zok\S\\y\Syes 0 5 0 )"
                         "\n");
    })) << readAll(dir / "server.log");
    x11::xdo("keydown shift sleep 0.15 key Left sleep 0.15 keyup shift");
    x11::xdo("type --delay 30 bye");
    x11::xdo("key Return");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV TK k f P|bye 0 4 0 \n"); }))
        << readAll(dir / "server.log");
    // Dara answers it; her balloon takes the new line.
    x11::Image reply = grabWhen(PHASE_WAIT_MS, "life-5-reply",
                                [&](const x11::Image& s) { return changed(talk, s, balloonOver(19, 13)) > 50; });
    // On a loaded machine the typing can run into the weather's turn.
    const bool rainedByReply = marked("weather");
    EXPECT_GT(changed(talk, reply, balloonOver(19, 13)), 50) << "Dara's balloon kept the old line";

    // The band kept still from the walk to Dara's answer, or to her line
    // where the rain came during the typing.
    const Box weatherBox{440, 40, 640, 140};
    int calmChange = changed(walked, talk, weatherBox);
    if (!rainedByReply)
        calmChange = std::max(calmChange, changed(talk, reply, weatherBox));

    // The weather turns from clear to rain: streaks fall through the band
    // under the top right corner, where nobody stands. They take a while to
    // fall into it: grabs in the background every 300 ms, while the player
    // gestures, until one shows them. Against the band before the weather;
    // a grab where the whole band changed caught the field scrolling (the
    // party's walk comes later).
    ASSERT_TRUE(waitMark("weather", PHASE_WAIT_MS));
    std::string samples;
    const auto weatherSeen = Clock::now();
    auto rain = std::async(std::launch::async, [&] {
        int best = 0;
        auto deadline = Clock::now() + std::chrono::milliseconds(PHASE_WAIT_MS);
        for (int ms = 300; Clock::now() < deadline && best <= std::max(100, 4 * calmChange); ms += 300) {
            std::this_thread::sleep_until(weatherSeen + std::chrono::milliseconds(ms));
            x11::Image shot = x11::grabScreen();
            int n = shot.empty() ? 0 : changed(talk, shot, weatherBox);
            samples.append(" ").append(std::to_string(n));
            if (n > best && n < 4000) {
                best = n;
                x11::keepImage(shot, "life-7-rain");
            }
        }
        return best;
    });

    // A right click on the gold pile next to the player asks for it ("PI",
    // facing +x: direction 2); Ctrl+1 is the first gesture ("AC" 11).
    x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 352 214 click 3");
    x11::xdo(
        "search --onlyvisible --name Vellorin windowfocus --sync keydown ctrl sleep 0.15 key 1 sleep 0.15 keyup ctrl");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV PI k f 2 \n"); })) << readAll(dir / "server.log");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV AC k f b \n"); })) << readAll(dir / "server.log");
    grabAfter(100, "life-6-gesture");

    int rainChange = rain.get();
    std::printf("weather band: %d pixels changed with the rain (grabs:%s), %d before\n", rainChange, samples.c_str(),
                calmChange);
    EXPECT_GT(rainChange, 100) << "no rain: screenshots/life-6-gesture.bmp";
    EXPECT_GT(rainChange, 4 * calmChange)
        << "the band changes without the weather: " << rainChange << " against " << calmChange;

    // A party forms with the player behind Hale, who walks; then a pose goes
    // on the player, and the map change to the harbour takes it down again.
    ASSERT_TRUE(waitMark("party", PHASE_WAIT_MS));
    grabAfter(1500, "life-8-party");
    ASSERT_TRUE(waitMark("pose", PHASE_WAIT_MS));
    grabAfter(400, "life-9-pose");
    ASSERT_TRUE(waitMark("harbour", PHASE_WAIT_MS));
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV ACS "); })) << readAll(dir / "server.log");
    ASSERT_TRUE(waitMark("ship", PHASE_WAIT_MS));
    grabAfter(800, "life-10-ship");

    for (const char* line : {"RECV TK ", "RECV PI ", "RECV ACS ", "RECV AC "})
        EXPECT_TRUE(serverSaw(line)) << line;
}

}   // namespace
