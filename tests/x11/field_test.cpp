// The field played in the real client: after the log-in the player walks the
// test server's town by mouse clicks, opens the location bar with its
// auto-map and the hotkey window by their keys, steps on an event tile and
// then on the warp to the second map. The server's log holds the exact
// walk and event lines the client sent.
#include "client_road.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace road;

// The town of field.script: entered on (20, 15); an event tile on (14, 12)
// answered with no map change and a warp on (25, 12) to the fields, map 2.
constexpr int START_X = 20, START_Y = 15;
constexpr int EVENT_X = 14, EVENT_Y = 12;
constexpr int WARP_X = 25, WARP_Y = 12;
// At speed 100 a cell takes 16 frames.
constexpr int CELL_MS = 16 * 1000 / 60;

// Base-62 digits as the wire writes small numbers.
std::string b62(int v)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    do {
        s.insert(s.begin(), digits[v % 62]);
        v /= 62;
    } while (v > 0);
    return s;
}

class FieldWalk : public ClientRoad {
protected:
    const char* script() const override { return "field.script"; }

    // Where the player's cell is now; the screen centre shows it.
    int cellX = START_X, cellY = START_Y;

    size_t count(const std::string& what)
    {
        std::string log = readAll(dir / "server.log");
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            n++;
        return n;
    }

    // The screen point of a cell while the player stands still: one cell
    // along +x is (+32, -24), along +y (+32, +24) from the centre.
    void cellToScreen(int x, int y, int* sx, int* sy) const
    {
        int d = x - cellX, e = y - cellY;
        *sx = 320 + (d + e) * 32;
        *sy = 240 + (e - d) * 24;
    }

    // Clicks the cell until the client sends a walk line; a click the
    // client has not taken leaves the player on its cell, so it may be
    // repeated at the same point. True when a "W" came.
    bool clickCell(int x, int y)
    {
        int sx = 0, sy = 0;
        cellToScreen(x, y, &sx, &sy);
        EXPECT_TRUE(sx >= 0 && sx < 640 && sy >= 0 && sy < 456) << "cell " << x << ", " << y << " is off the map";
        size_t before = count("RECV W ");
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(sx, sy);
            if (waitFor(1000, [&] { return count("RECV W ") > before; }))
                return true;
        }
        return false;
    }

    // The server's log line of a walk batch: the cell it starts on and one
    // letter 'a' + direction a step.
    bool sawWalk(int x, int y, const std::string& letters)
    {
        return serverSaw("RECV W " + b62(x) + " " + b62(y) + " " + letters + " \n");
    }

    // The log line of an event tile's "EV": its kind, any sequence number,
    // the cell and -1.
    bool sawEvent(int kind, int x, int y)
    {
        std::string log = readAll(dir / "server.log");
        std::string head = "RECV EV " + std::to_string(kind) + " ";
        std::string tail = std::string(" ").append(b62(x)).append(" ").append(b62(y)).append(" -1 ");
        for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
            size_t end = log.find('\n', at);
            std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        }
        return false;
    }

    // The map away from the figure and the HUD: it scrolls while the
    // player walks.
    int scrolledIn(const x11::Image& a, const x11::Image& b) const
    {
        return changedIn(a, b, 200, 300, 440, 440) + changedIn(a, b, 40, 60, 280, 200);
    }

    // Walks to a cell by a click and waits until the walk is over: the map
    // has scrolled and holds still again, however slowly a busy machine
    // lets the client walk.
    bool walkTo(int x, int y)
    {
        x11::Image start = x11::grabScreen();
        bool sent = clickCell(x, y);
        int steps = std::max(std::abs(x - cellX), std::abs(y - cellY));
        std::this_thread::sleep_for(std::chrono::milliseconds(steps * CELL_MS));
        x11::Image shot, last;
        bool moved = false;
        int still = 0;
        bool over = x11::grabUntil(SCREEN_WAIT_MS, shot, [&](const x11::Image& s) {
            moved = moved || scrolledIn(start, s) > 1000;
            still = !last.empty() && scrolledIn(last, s) < 50 ? still + 1 : 0;
            last = s;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return moved && still >= 3;
        });
        EXPECT_TRUE(over) << "the walk to " << x << ", " << y
                          << " did not end: " << x11::keepImage(shot, "field-walk-timeout");
        cellX = x;
        cellY = y;
        return sent;
    }

    // Pixels that differ between two grabs inside a rectangle of the
    // client's screen, sampled every other pixel.
    int changedIn(const x11::Image& a, const x11::Image& b, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                n += a.pixel(wx + x, wy + y) != b.pixel(wx + x, wy + y);
        return n;
    }

    // The player's figure stands at the screen centre: the demo figures are
    // flat-coloured, and below its label the figure's body covers the top
    // corner of the player's cell, where two floor tiles and their border
    // meet when no figure is drawn.
    bool figureAtCentre(const x11::Image& shot) const
    {
        std::vector<uint32_t> body;
        for (int y = 198; y < 220; y++)
            for (int x = 306; x < 334; x++)
                body.push_back(shot.pixel(wx + x, wy + y));
        std::sort(body.begin(), body.end());
        size_t most = 0;
        for (size_t i = 0, j = 0; i < body.size(); i = j) {
            for (j = i; j < body.size() && body[j] == body[i]; j++) { }
            most = std::max(most, j - i);
        }
        return most * 10 >= body.size() * 9;
    }

    void logInToTheField()
    {
        playToLogIn("demo", "field-login");
        ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        logInFirstCharacter();
        x11::Image field;
        ASSERT_TRUE(x11::grabUntil(SCREEN_WAIT_MS, field, [&](const x11::Image& s) { return fieldLit(s); }))
            << "the field wait did not end";
        // The entry's effect is over when the field fills the screen.
        ASSERT_TRUE(x11::grabUntil(SCREEN_WAIT_MS, field, [&](const x11::Image& s) { return fieldWhole(s); }))
            << "the field's entry did not end: " << x11::keepImage(field, "field-entry-timeout");
    }
};

TEST_F(FieldWalk, WalkWindowsEventAndWarp)
{
    logInToTheField();
    if (HasFatalFailure())
        return;
    // The place-name box shows for two seconds after the entry.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    keep("field-1-entry");
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));

    // Three cells along -x: a batch of two steps from (20, 15), then one
    // from (18, 15); direction 6 is the letter 'g'.
    x11::Image before = x11::grabScreen();
    ASSERT_TRUE(walkTo(START_X - 3, START_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return sawWalk(START_X, START_Y, "gg"); })) << readAll(dir / "server.log");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return sawWalk(START_X - 2, START_Y, "g"); }))
        << readAll(dir / "server.log");
    x11::Image walked = x11::grabScreen();
    // The map scrolled under the player: most of the screen away from the
    // figure and the HUD changed.
    int scrolled = scrolledIn(before, walked);
    EXPECT_GT(scrolled, 8000) << "the screen did not scroll: " << x11::keepImage(walked, "field-walked");
    EXPECT_TRUE(figureAtCentre(walked)) << "no figure on the player's cell: " << x11::keepImage(walked, "field-walked");

    // Ctrl+S opens the location bar with the auto-map in its frame; Ctrl+D
    // the hotkey window at its place on the left.
    x11::Image plain = x11::grabScreen();
    ctrlKey('s');
    x11::Image automap, hotkeys, closed;
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, automap, "field-2-automap", [&](const x11::Image& s) {
        return changedIn(plain, s, 340, 20, 536, 214) > 2000;
    })) << "no location bar";
    // The bar slides in: it is in when it holds still.
    x11::Image last = automap;
    x11::grabUntil(5000, automap, [&](const x11::Image& s) {
        bool still = changedIn(last, s, 340, 20, 536, 214) == 0;
        last = s;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return still;
    });
    ctrlKey('d');
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, hotkeys, "field-3-hotkeys", [&](const x11::Image& s) {
        return changedIn(automap, s, 15, 117, 301, 350) > 4000;
    })) << "no hotkey window";
    // Both close again by their keys, out of the way of the next clicks.
    ctrlKey('d');
    ctrlKey('s');
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, closed, "field-closed", [&](const x11::Image& s) {
        return changedIn(plain, s, 15, 117, 301, 350) + changedIn(plain, s, 340, 20, 536, 214) < 500;
    })) << "the windows did not close";

    // Onto the event tile, three diagonal steps (direction 7, 'h'): the
    // client sends "EV" with the tile's kind 3 and its cell; the answer
    // keeps the player in the town.
    ASSERT_TRUE(walkTo(EVENT_X, EVENT_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(sawWalk(START_X - 3, START_Y, "hh")) << readAll(dir / "server.log");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return sawEvent(3, EVENT_X, EVENT_Y); })) << readAll(dir / "server.log");
    // The answer ends the wait after the map-change screens; the player
    // walks on from the event tile.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(count("SEND CC "), 1u) << readAll(dir / "server.log");

    // Along +x to (20, 12), then onto the warp: the last batch is the one
    // step from (24, 12) onto it.
    ASSERT_TRUE(walkTo(WARP_X - 5, WARP_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(sawWalk(EVENT_X, EVENT_Y, "cc")) << readAll(dir / "server.log");
    x11::Image town = x11::grabScreen();
    EXPECT_TRUE(figureAtCentre(town)) << "no figure on the player's cell: " << x11::keepImage(town, "field-town");
    ASSERT_TRUE(walkTo(WARP_X, WARP_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return sawWalk(WARP_X - 1, WARP_Y, "c"); })) << readAll(dir / "server.log");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return sawEvent(3, WARP_X, WARP_Y); })) << readAll(dir / "server.log");
    // The server moves the player to the fields, map 2 of 200 x 200 cells;
    // the client asks for their areas and shows them.
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("SEND CC 0 2 200 200 100 100 "); }))
        << readAll(dir / "server.log");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV M 0 2 "); })) << readAll(dir / "server.log");
    x11::Image fields;
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, fields, "field-4-second-map", [&](const x11::Image& s) {
        return changedIn(town, s, 0, 60, 640, 440) > 20000;
    })) << "the fields did not show";
}

}   // namespace
