// The town's life in the real client: other players come, walk and talk,
// the player chats, right-clicks a gold pile and gestures, the weather turns
// and a map change takes the player's pose down, all against town.script,
// whose phases the server log marks ("MARK ...").
#include "client_road.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace road;

// The player's cell in the town.
constexpr int PLAYER_X = 20, PLAYER_Y = 15;

struct Box {
    int x1, y1, x2, y2;
};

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

    size_t round = 0;
    int wx = 0, wy = 0;
};

TEST_F(TownLife, PlayersComeWalkAndTalkThePlayerChatsAndTheWeatherTurns)
{
    playToLogIn("demo", "life");
    ASSERT_TRUE(waitFor(15000, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    logInFirstCharacter();
    ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
    ASSERT_TRUE(waitFor(10000, [&] {
        x11::Image field = x11::grabScreen();
        int lit = 0;
        for (int x = 0; x < 640; x += 8)
            lit += field.pixel(wx + x, wy + 240) != 0;
        return lit > 60;
    })) << "the field did not come up";
    // A round starts 4 s after the log-in and every 22.5 s; the first one
    // that starts with the field on screen is followed.
    round = countOf(readAll(dir / "server.log"), "MARK life\n") + 1;
    ASSERT_TRUE(waitMark("life", 25000)) << readAll(dir / "server.log");
    lifeStart = Clock::now();
    x11::Image before = grabAfter(500, "life-1-town");

    // The players stand where the server puts them.
    ASSERT_TRUE(waitMark("arrive", 3000));
    x11::Image arrived = grabAfter(600, "life-2-arrived");
    struct Arrival {
        const char* name;
        int x, y;
    } arrivals[] = {{"Dara", 15, 13}, {"Eska", 23, 17}, {"Fenn", 23, 13}, {"Gale", 17, 17}};
    for (const Arrival& a : arrivals)
        EXPECT_GT(changed(before, arrived, figureOn(a.x, a.y)), 400)
            << a.name << " is not on (" << a.x << ", " << a.y << "): screenshots/life-2-arrived.bmp";

    // Dara walks four cells along +x, Eska three along +y: they stand on
    // their last cells and the floor shows again where they came from.
    ASSERT_TRUE(waitMark("walked", 4000));
    x11::Image walked = grabAfter(500, "life-3-walked");
    struct Walk {
        const char* name;
        int fromX, fromY, toX, toY;
    } walks[] = {{"Dara", 15, 13, 19, 13}, {"Eska", 23, 17, 23, 20}};
    for (const Walk& w : walks) {
        int there = changed(before, walked, figureOn(w.toX, w.toY));
        int left = changed(before, walked, figureOn(w.fromX, w.fromY));
        EXPECT_GT(there, 400) << w.name << " did not reach (" << w.toX << ", " << w.toY << ")";
        EXPECT_LT(left * 4, changed(before, arrived, figureOn(w.fromX, w.fromY)))
            << w.name << " is still on (" << w.fromX << ", " << w.fromY << "): screenshots/life-3-walked.bmp";
    }

    // Dara's chat line: a balloon over her (the chat log's window, which
    // draws the log's lines, is not part of the field).
    ASSERT_TRUE(waitMark("talk", 3000));
    x11::Image talk = grabAfter(500, "life-4-talk");
    EXPECT_GT(changed(walked, talk, balloonOver(19, 13)), 150) << "no balloon over Dara: screenshots/life-4-talk.bmp";

    // The player types a line with a comma, a bar, a backslash and blanks;
    // it goes out as "TK" with the field escapes inside the line escapes, in
    // colour 0, the stored chat range 5 and text size 0. Shift+Left narrows
    // the range for the next line (modifiers are held over a few frames, as
    // a hand does).
    x11::xdo("search --onlyvisible --name Vellorin windowfocus --sync key Return");
    x11::xdo("type --delay 30 'hi, all|ok \\ yes'");
    x11::xdo("key Return");
    EXPECT_TRUE(waitFor(2000, [&] {
        return serverSaw(R"(RECV TK k f P|hi\\c\Sall\\zok\S\\y\Syes 0 5 0 )"
                         "\n");
    })) << readAll(dir / "server.log");
    x11::xdo("keydown shift sleep 0.15 key Left sleep 0.15 keyup shift");
    x11::xdo("type --delay 30 bye");
    x11::xdo("key Return");
    EXPECT_TRUE(waitFor(2000, [&] { return serverSaw("RECV TK k f P|bye 0 4 0 \n"); })) << readAll(dir / "server.log");
    // Dara answers it; her balloon takes the new line.
    x11::Image reply = grabAfter(700, "life-5-reply");
    // On a loaded machine the typing can run into the weather's turn.
    const bool rainedByReply = marked("weather");
    EXPECT_GT(changed(talk, reply, balloonOver(19, 13)), 50) << "Dara's balloon kept the old line";

    // The weather turns from clear to rain: streaks fall through the band
    // under the top right corner, where nobody stands. They take a while to
    // fall into it: grabs in the background over two seconds, while the
    // player gestures.
    ASSERT_TRUE(waitMark("weather", 4000));
    std::vector<std::string> rainGrabs;
    for (int ms = 300; ms <= 2100; ms += 300)
        rainGrabs.push_back(x11::grabLater(ms));

    // A right click on the gold pile next to the player asks for it ("PI",
    // facing +x: direction 2); Ctrl+1 is the first gesture ("AC" 11).
    x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 352 214 click 3");
    x11::xdo(
        "search --onlyvisible --name Vellorin windowfocus --sync keydown ctrl sleep 0.15 key 1 sleep 0.15 keyup ctrl");
    EXPECT_TRUE(waitFor(2000, [&] { return serverSaw("RECV PI k f 2 \n"); })) << readAll(dir / "server.log");
    EXPECT_TRUE(waitFor(2000, [&] { return serverSaw("RECV AC k f b \n"); })) << readAll(dir / "server.log");
    grabAfter(100, "life-6-gesture");

    // Against the band before the weather; a grab where the whole band
    // changed caught the field scrolling (the party's walk comes next).
    const Box weatherBox{440, 40, 640, 140};
    int rainChange = 0;
    std::string samples;
    for (const std::string& path : rainGrabs) {
        x11::Image shot = x11::readGrab(path, 10000);
        int n = shot.width ? changed(talk, shot, weatherBox) : 0;
        samples.append(" ").append(std::to_string(n));
        if (n > rainChange && n < 4000) {
            rainChange = n;
            x11::keepImage(shot, "life-7-rain");
        }
    }
    // The band kept still from the walk to Dara's answer, or to her line
    // where the rain came during the typing.
    int calmChange = changed(walked, talk, weatherBox);
    if (!rainedByReply)
        calmChange = std::max(calmChange, changed(talk, reply, weatherBox));
    std::printf("weather band: %d pixels changed with the rain (grabs:%s), %d before\n", rainChange, samples.c_str(),
                calmChange);
    EXPECT_GT(rainChange, 100) << "no rain: screenshots/life-6-gesture.bmp";
    EXPECT_GT(rainChange, 4 * calmChange)
        << "the band changes without the weather: " << rainChange << " against " << calmChange;

    // A party forms with the player behind Hale, who walks; then a pose goes
    // on the player, and the map change to the harbour takes it down again.
    ASSERT_TRUE(waitMark("party", 4000));
    grabAfter(1500, "life-8-party");
    ASSERT_TRUE(waitMark("pose", 3000));
    grabAfter(400, "life-9-pose");
    ASSERT_TRUE(waitMark("harbour", 3000));
    EXPECT_TRUE(waitFor(3000, [&] { return serverSaw("RECV ACS "); })) << readAll(dir / "server.log");
    ASSERT_TRUE(waitMark("ship", 4000));
    grabAfter(800, "life-10-ship");

    for (const char* line : {"RECV TK ", "RECV PI ", "RECV ACS ", "RECV AC "})
        EXPECT_TRUE(serverSaw(line)) << line;
}

}   // namespace
