// The battle screen of the real client as the battle tests see it: the
// homes of the figures, the command menu and the result window, grabs of
// the screen checked box by box, commands given by clicks and read back
// from the server's log, and the road from the log-in through the
// encounter to the result over the field.
#pragma once

#include "client_road.h"

#include <algorithm>
#include <sstream>

namespace road {

// Homes of the combatants: the player on position 0, A on 10, B on 11. A
// 48 x 80 figure stands on its home point.
constexpr int PLAYER_X = 480, PLAYER_Y = 360;
constexpr int SLIME_X = 158, SLIME_Y = 178;
constexpr int BAT_X = 222, BAT_Y = 142;
inline Box figureAt(int x, int y) { return {x - 24, y - 72, x + 24, y + 8}; }
// Where Slime is struck from: beside it, to the lower right.
constexpr Box BESIDE_SLIME = {SLIME_X + 33, SLIME_Y - 39, SLIME_X + 81, SLIME_Y + 41};
// The command menu, slid in at the top right: its buttons and the target
// line below them.
constexpr Box MENU = {341, 0, 640, 130};
constexpr Box MENU_TOP = {345, 2, 636, 16};
// A turn plays back in this time at most, menu gone and back, on a busy
// machine too.
constexpr int MENU_WAIT_MS = 40000;
constexpr int GUARD_X = 386, GUARD_Y = 55;
constexpr int ESCAPE_X = 596, ESCAPE_Y = 55;
// A hit's number hops over the target's head and lands on its top; the
// box holds the target's head and no other figure.
inline Box numberOver(int x, int y) { return {x - 22, y - 124, x + 22, y - 62}; }
// The result window of the experience over the field, a point of it that
// closes it, and a part of the field beside it.
constexpr Box RESULT = {60, 60, 500, 320};
constexpr int RESULT_CLICK_X = 286, RESULT_CLICK_Y = 191;
constexpr Box BESIDE_RESULT = {540, 140, 640, 280};
constexpr Box RESULT_PLAIN = {300, 260, 500, 320};
// A part of the battle screen no figure crosses.
constexpr Box STILL_GROUND = {260, 300, 340, 440};
// The town's first step along +x from (20, 15): one cell is (+32, -24).
constexpr int STEP_X = 320 + 64, STEP_Y = 240 - 48;

inline long msSince(Clock::time_point t)
{
    return (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class BattleScreen : public ClientRoad {
protected:
    // Lines of the server's log that hold the text.
    size_t count(const std::string& what)
    {
        std::istringstream log(readAll(dir / "server.log"));
        size_t n = 0;
        for (std::string line; std::getline(log, line);)
            n += (line + "\n").find(what) != std::string::npos;
        return n;
    }

    // The server received these commands, one "B" line each, in this order
    // and no other.
    bool commandsWere(const std::vector<std::string>& commands)
    {
        std::string log = readAll(dir / "server.log");
        size_t at = 0;
        for (const std::string& c : commands) {
            at = log.find("RECV B " + c + " \n", at);
            if (at == std::string::npos)
                return false;
            at++;
        }
        return count("RECV B ") == commands.size();
    }

    // The pixels of a box (window coordinates) for which is(x, y) holds,
    // called with screen coordinates.
    template <class Is> int pixelsIn(const Box& box, Is is) const
    {
        int n = 0;
        for (int y = box.y1; y < box.y2; y++)
            for (int x = box.x1; x < box.x2; x++)
                n += is(wx + x, wy + y) ? 1 : 0;
        return n;
    }
    int changed(const x11::Image& a, const x11::Image& b, const Box& box) const
    {
        return pixelsIn(box, [&](int x, int y) { return a.pixel(x, y) != b.pixel(x, y); });
    }
    bool mostlyChanged(const x11::Image& a, const x11::Image& b, const Box& box, int percent) const
    {
        return changed(a, b, box) * 100 > box.area() * percent;
    }
    // Pixels in a box whose colour the same box of the reference lacks: a
    // figure or a number that was not there.
    int newColours(const x11::Image& reference, const x11::Image& shot, const Box& box) const
    {
        std::vector<uint32_t> seen;
        pixelsIn(box, [&](int x, int y) {
            seen.push_back(reference.pixel(x, y));
            return false;
        });
        std::sort(seen.begin(), seen.end());
        return pixelsIn(box,
                        [&](int x, int y) { return !std::binary_search(seen.begin(), seen.end(), shot.pixel(x, y)); });
    }
    int litPercent(const x11::Image& shot, const Box& box) const
    {
        return pixelsIn(box, [&](int x, int y) { return shot.pixel(x, y) != 0; }) * 100 / box.area();
    }
    // The whole box is one colour.
    bool oneColour(const x11::Image& shot, const Box& box, uint32_t* colour) const
    {
        *colour = shot.pixel(wx + box.x1, wy + box.y1);
        return pixelsIn(box, [&](int x, int y) { return shot.pixel(x, y) != *colour; }) == 0;
    }

    template <class Done> static bool grabUntil(int ms, x11::Image& shot, Done done)
    {
        return x11::grabUntil(ms, shot, done);
    }

    // The menu is in: the top rows of its background are one colour that
    // the battle ground beside it does not have.
    bool menuIn(const x11::Image& shot) const
    {
        uint32_t c = 0;
        return oneColour(shot, MENU_TOP, &c) && c != shot.pixel(wx + MENU_TOP.x1 - 40, wy + MENU_TOP.y1);
    }
    // The battle ground shows where no figure crosses: nearly one colour,
    // where the field's tiles show many.
    bool battleGround(const x11::Image& shot) const
    {
        int share = 0;
        mainColour(shot, STILL_GROUND, &share);
        return share >= 90;
    }
    // The result window is in: a plain part of its background, not black.
    bool resultIn(const x11::Image& shot) const
    {
        uint32_t c = 0;
        return oneColour(shot, RESULT_PLAIN, &c) && c != 0;
    }

    // Waits for the menu of the next turn: after a command it first slides
    // out; it is in when it holds still.
    bool menuShown(int ms, x11::Image& shot, bool afterCommand)
    {
        if (afterCommand && !grabUntil(ms, shot, [&](const x11::Image& s) { return !menuIn(s); }))
            return false;
        x11::Image last = x11::grabScreen();
        return grabUntil(ms, shot, [&](const x11::Image& s) {
            bool in = menuIn(s) && changed(last, s, MENU) == 0;
            last = s;
            return in;
        });
    }

    // Clicks a point until the server has one command more; the time from
    // the click that was taken to the line in the log.
    bool commandByClick(int x, int y, size_t before, long* ms)
    {
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            auto click = Clock::now();
            clickAt(x, y);
            auto until = Clock::now() + std::chrono::milliseconds(400);
            while (Clock::now() < until) {
                if (count("RECV B ") > before) {
                    *ms = msSince(click);
                    // Out of the way of the figures and the menu.
                    clickAway();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return false;
    }
    static void clickAway() { x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 630 445"); }

    void logInToTheTown()
    {
        ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
        playToLogIn("demo", "battle-login");
        ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
        // The character list takes a moment to come up.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        logInFirstCharacter();
        // The field is up when the screen's middle rows are lit.
        x11::Image shot;
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, shot, [&](const x11::Image& s) {
            return litPercent(s, {0, 236, 640, 244}) > 70;
        })) << x11::keepImage(shot, "battle-no-field");
    }

    // Logs in, steps into the encounter and waits for the battle screen
    // (in bare) once the transition is over; the field is kept as <shots>-1-field
    // and the fade as <shots>-2-fade-in.
    void meetTheEncounter(const std::string& shots)
    {
        logInToTheTown();
        if (HasFatalFailure())
            return;
        stepIntoTheEncounter(shots);
    }

    // The same from the town, once logged in.
    void stepIntoTheEncounter(const std::string& shots)
    {
        // The entry's effect is over when the field fills the screen; the
        // place-name box shows for two seconds after the entry.
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, field, [&](const x11::Image& s) { return fieldWhole(s); }))
            << "the field's entry did not end: " << x11::keepImage(field, shots + "-1-field-timeout");
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        field = x11::grabScreen();
        x11::keepImage(field, shots + "-1-field");

        // A step along +x meets the encounter: the client asks with "EN".
        auto walk = Clock::now();
        ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] {
            if (!serverSaw("RECV EN "))
                clickAt(STEP_X, STEP_Y);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            return serverSaw("RECV EN ");
        })) << readAll(dir / "server.log");
        walkToEncounter = msSince(walk);
        encounter = Clock::now();
        clickAway();
        x11::Image shot, last;
        // The transition leaves the field; the battle background covers it.
        // (The step's scroll changes as much: a grab of the field is none.)
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, shot, [&](const x11::Image& s) {
            return mostlyChanged(field, s, {200, 200, 440, 440}, 30) && (!fieldWhole(s) || battleGround(s));
        })) << x11::keepImage(shot, shots + "-fade-timeout");
        x11::keepImage(shot, shots + "-2-fade-in");
        // The transition is over when the battle ground is lit and holds
        // still; the figures walk to their places.
        last = shot;
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, bare, [&](const x11::Image& s) {
            bool done = mostlyChanged(field, s, {0, 140, 640, 440}, 80) && battleGround(s) &&
                        litPercent(s, STILL_GROUND) > 90 && changed(last, s, STILL_GROUND) == 0;
            last = s;
            return done;
        })) << x11::keepImage(bare, shots + "-background-timeout");
    }

    // After the last command: "EO 0", then the field and the result window
    // over it, both still once the transition is over (kept as <result>); a
    // click closes the window and the field stays (kept as <after>). The
    // battle took one "EO 0" and this many commands.
    void resultOverTheField(const std::string& result, const std::string& after, size_t commands)
    {
        auto sent = Clock::now();
        ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return serverSaw("RECV EO 0"); })) << readAll(dir / "server.log");
        commandToEnd = msSince(sent);
        x11::Image shot, last = x11::grabScreen();
        // How many grabs showed each part, for the message when they never
        // came together.
        int grabs = 0, windowIn = 0, fieldBeside = 0, stillBeside = 0, stillWindow = 0;
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, shot,
                              [&](const x11::Image& s) {
                                  bool in = resultIn(s), beside = mostlyChanged(bare, s, BESIDE_RESULT, 80) &&
                                                                  litPercent(s, BESIDE_RESULT) > 90;
                                  bool besideStill = changed(last, s, BESIDE_RESULT) == 0,
                                       windowStill = changed(last, s, RESULT) == 0;
                                  grabs++;
                                  windowIn += in;
                                  fieldBeside += beside;
                                  stillBeside += besideStill;
                                  stillWindow += in && windowStill;
                                  if (in)
                                      x11::keepImage(s, result + "-window-seen");
                                  last = s;
                                  return in && beside && besideStill && windowStill;
                              }))
            << x11::keepImage(shot, result + "-timeout") << ": of " << grabs << " grabs " << windowIn
            << " showed the window (" << stillWindow << " still), " << fieldBeside << " the field beside it, "
            << stillBeside << " a still field";
        endToResult = msSince(sent) - commandToEnd;
        x11::keepImage(shot, result);
        x11::Image back;
        EXPECT_TRUE(waitFor(SCREEN_WAIT_MS, [&] {
            clickAt(RESULT_CLICK_X, RESULT_CLICK_Y);
            clickAway();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            back = x11::grabScreen();
            return !resultIn(back) && mostlyChanged(shot, back, RESULT, 50);
        })) << x11::keepImage(back, after + "-result-stays");
        x11::keepImage(back, after);
        EXPECT_EQ(count("RECV EO 0"), 1u) << readAll(dir / "server.log");
        EXPECT_EQ(count("RECV B "), commands) << readAll(dir / "server.log");
    }

    // The field before the encounter and the battle screen once the
    // transition is over.
    x11::Image field, bare;
    long walkToEncounter = 0, commandToEnd = 0, endToResult = 0;
    Clock::time_point encounter;
};

}   // namespace road
