// A battle played in the real client against battle.script: a step on the
// town map meets the encounter, the battle fades in, the player clicks a
// monster and the menu's buttons as a person does, the turns play back with
// their strikes and numbers, and after the escape the result window shows
// over the field. The server's log holds the exact commands the client sent.
#include "client_road.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace road;

struct Box {
    int x1, y1, x2, y2;
    int area() const { return (x2 - x1) * (y2 - y1); }
};

// Homes of the combatants of battle.script: the player on position 0,
// Slime on 10, Bat on 11. A 48 x 80 figure stands on its home point.
constexpr int PLAYER_X = 480, PLAYER_Y = 360;
constexpr int SLIME_X = 158, SLIME_Y = 178;
constexpr int BAT_X = 222, BAT_Y = 142;
Box figureAt(int x, int y)
{
    return {x - 24, y - 72, x + 24, y + 8};
}
// The command menu, slid in at the top right: its buttons and the target
// line below them.
constexpr Box MENU = {341, 0, 640, 130};
constexpr Box MENU_TOP = {345, 2, 636, 16};
// A turn plays back in this time at most, menu gone and back.
constexpr int MENU_WAIT_MS = 20000;
constexpr int GUARD_X = 386, GUARD_Y = 55;
constexpr int ESCAPE_X = 596, ESCAPE_Y = 55;
// A hit's number hops over the target's head and lands on its top; the
// box holds the target's head and no other figure.
Box numberOver(int x, int y)
{
    return {x - 22, y - 124, x + 22, y - 62};
}
// The result window of the experience over the field, a point of it that
// closes it, and a part of the field beside it.
constexpr Box RESULT = {60, 60, 500, 320};
constexpr int RESULT_CLICK_X = 286, RESULT_CLICK_Y = 191;
constexpr Box BESIDE_RESULT = {540, 140, 640, 280};
constexpr Box RESULT_PLAIN = {300, 260, 500, 320};
// A part of the battle screen no figure crosses.
constexpr Box STILL_GROUND = {260, 300, 340, 440};
// Where the player strikes Slime from: beside it, to the lower right.
constexpr Box BESIDE_SLIME = {SLIME_X + 33, SLIME_Y - 39, SLIME_X + 81, SLIME_Y + 41};
// The town's first step along +x from (20, 15): one cell is (+32, -24).
constexpr int STEP_X = 320 + 64, STEP_Y = 240 - 48;

long msSince(Clock::time_point t)
{
    return (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class BattleWindow : public ClientRoad {
protected:
    const char* script() const override { return "battle.script"; }
    int wx = 0, wy = 0;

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
    template <class Is>
    int pixelsIn(const Box& box, Is is) const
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
        return pixelsIn(box, [&](int x, int y) { return !std::binary_search(seen.begin(), seen.end(), shot.pixel(x, y)); });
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

    // Grabs until done(shot) holds, at most ms; the last grab is in shot.
    template <class Done>
    bool grabUntil(int ms, x11::Image& shot, Done done)
    {
        auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        do {
            shot = x11::grabScreen();
            if (done(shot))
                return true;
        } while (Clock::now() < deadline);
        return false;
    }

    // The menu is in: the top rows of its background are one colour that
    // the battle ground beside it does not have.
    bool menuIn(const x11::Image& shot) const
    {
        uint32_t c = 0;
        return oneColour(shot, MENU_TOP, &c) && c != shot.pixel(wx + MENU_TOP.x1 - 40, wy + MENU_TOP.y1);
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
        auto deadline = Clock::now() + std::chrono::milliseconds(8000);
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
    static void clickAway()
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 630 445");
    }

    void logInToTheTown()
    {
        ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
        playToLogIn("demo", "battle-login");
        ASSERT_TRUE(waitFor(15000, [&] { return serverSaw("RECV CharList"); })) << readAll(dir / "server.log");
        // The character list takes a moment to come up.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        logInFirstCharacter();
        // The field is up when the screen's middle rows are lit.
        x11::Image shot;
        ASSERT_TRUE(grabUntil(15000, shot, [&](const x11::Image& s) { return litPercent(s, {0, 236, 640, 244}) > 70; }))
            << x11::keepImage(shot, "battle-no-field");
    }

    // The battle screen once the transition is over.
    x11::Image bare;
};

TEST_F(BattleWindow, TheEncounterFiveTurnsAndTheResultOverTheField)
{
    logInToTheTown();
    if (HasFatalFailure())
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    x11::Image field = x11::grabScreen();
    x11::keepImage(field, "battle-1-field");

    // A step along +x meets the encounter: the client asks with "EN".
    auto walk = Clock::now();
    ASSERT_TRUE(waitFor(6000, [&] {
        if (!serverSaw("RECV EN "))
            clickAt(STEP_X, STEP_Y);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return serverSaw("RECV EN ");
    })) << readAll(dir / "server.log");
    long walkToEncounter = msSince(walk);
    auto encounter = Clock::now();
    clickAway();
    x11::Image shot;
    // The transition leaves the field; the battle background covers it.
    ASSERT_TRUE(grabUntil(3000, shot, [&](const x11::Image& s) {
        return mostlyChanged(field, s, {200, 200, 440, 440}, 30);
    })) << x11::keepImage(shot, "battle-fade-timeout");
    x11::keepImage(shot, "battle-2-fade-in");
    // The transition is over when the battle ground is lit and holds still;
    // the figures walk to their places.
    x11::Image last = shot;
    ASSERT_TRUE(grabUntil(5000, bare, [&](const x11::Image& s) {
        bool done = mostlyChanged(field, s, {0, 140, 640, 440}, 80) && litPercent(s, STILL_GROUND) > 90 &&
                    changed(last, s, STILL_GROUND) == 0;
        last = s;
        return done;
    })) << x11::keepImage(bare, "battle-background-timeout");

    // Turn 1: the menu slides in; a click on Slime attacks it.
    ASSERT_TRUE(menuShown(8000, shot, false)) << x11::keepImage(shot, "battle-menu-timeout");
    long encounterToMenu = msSince(encounter);
    x11::keepImage(shot, "battle-3-menu");
    EXPECT_TRUE(mostlyChanged(field, shot, figureAt(PLAYER_X, PLAYER_Y), 50)) << "no player on its home";
    x11::Image beforeClick = x11::grabScreen();
    long clickToCommand = 0;
    ASSERT_TRUE(commandByClick(SLIME_X, SLIME_Y - 36, 0, &clickToCommand)) << readAll(dir / "server.log");
    EXPECT_TRUE(commandsWere({"H|A"})) << readAll(dir / "server.log");
    auto turn = Clock::now();

    // The playback: the player runs to Slime, strikes, and the number of
    // the hit hops over Slime's head.
    ASSERT_TRUE(grabUntil(4000, shot, [&](const x11::Image& s) {
        return mostlyChanged(beforeClick, s, figureAt(PLAYER_X, PLAYER_Y), 50);
    })) << x11::keepImage(shot, "battle-leave-timeout");
    long commandToLeave = msSince(turn);
    ASSERT_TRUE(grabUntil(4000, shot, [&](const x11::Image& s) {
        return mostlyChanged(beforeClick, s, BESIDE_SLIME, 40);
    })) << x11::keepImage(shot, "battle-strike-timeout");
    x11::keepImage(shot, "battle-4-strike");
    ASSERT_TRUE(grabUntil(4000, shot, [&](const x11::Image& s) {
        return newColours(beforeClick, s, numberOver(SLIME_X, SLIME_Y)) > 30;
    })) << x11::keepImage(shot, "battle-number-timeout");
    long commandToNumber = msSince(turn);
    x11::keepImage(shot, "battle-5-number");

    // Turn 2: the guard button; Slime leaves its place to strike the
    // guarding player.
    ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, true)) << x11::keepImage(shot, "battle-menu2-timeout");
    long turnTime = msSince(turn);
    x11::Image turn2 = shot;
    long ms = 0;
    ASSERT_TRUE(commandByClick(GUARD_X, GUARD_Y, 1, &ms)) << readAll(dir / "server.log");
    EXPECT_TRUE(grabUntil(4000, shot, [&](const x11::Image& s) {
        return mostlyChanged(turn2, s, figureAt(SLIME_X, SLIME_Y), 50);
    })) << "Slime did not attack";
    x11::keepImage(shot, "battle-6-guard");

    // Turns 3 and 4: attacks on Bat; the second fells it.
    for (size_t done : {2u, 3u}) {
        ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, true)) << x11::keepImage(shot, "battle-menu-timeout");
        ASSERT_TRUE(commandByClick(BAT_X, BAT_Y - 36, done, &ms)) << readAll(dir / "server.log");
    }
    ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, true)) << x11::keepImage(shot, "battle-menu5-timeout");
    x11::keepImage(shot, "battle-7-fallen");
    // A figure lies flat: its standing box is mostly empty.
    EXPECT_TRUE(mostlyChanged(beforeClick, shot, figureAt(BAT_X, BAT_Y), 30)) << "Bat did not fall";

    // Turn 5: the escape; then the end and the result.
    ASSERT_TRUE(commandByClick(ESCAPE_X, ESCAPE_Y, 4, &ms)) << readAll(dir / "server.log");
    EXPECT_TRUE(commandsWere({"H|A", "G", "H|B", "H|B", "E"})) << readAll(dir / "server.log");
    auto escape = Clock::now();
    ASSERT_TRUE(waitFor(10000, [&] { return serverSaw("RECV EO 0"); })) << readAll(dir / "server.log");
    long escapeToEnd = msSince(escape);
    // The town comes back, and the result window over it: both hold still
    // once the transition is over.
    last = x11::grabScreen();
    ASSERT_TRUE(grabUntil(8000, shot, [&](const x11::Image& s) {
        bool done = resultIn(s) && mostlyChanged(bare, s, BESIDE_RESULT, 80) && litPercent(s, BESIDE_RESULT) > 90 &&
                    changed(last, s, BESIDE_RESULT) == 0 && changed(last, s, RESULT) == 0;
        last = s;
        return done;
    })) << x11::keepImage(shot, "battle-result-timeout");
    long endToResult = msSince(escape) - escapeToEnd;
    x11::keepImage(shot, "battle-8-result");
    // A click on the window closes it; the town stays.
    x11::Image back;
    EXPECT_TRUE(waitFor(5000, [&] {
        clickAt(RESULT_CLICK_X, RESULT_CLICK_Y);
        clickAway();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        back = x11::grabScreen();
        return !resultIn(back) && mostlyChanged(shot, back, RESULT, 50);
    })) << x11::keepImage(back, "battle-result-stays");
    x11::keepImage(back, "battle-9-field");
    EXPECT_EQ(count("RECV EO 0"), 1u) << readAll(dir / "server.log");
    EXPECT_EQ(count("RECV B "), 5u) << readAll(dir / "server.log");

    std::printf("TIMING walk click to EN %ld ms; EN to the menu %ld ms; click to \"B H|A\" %ld ms; "
                "command to the player leaving %ld ms, to the number %ld ms; a turn %ld ms; "
                "escape to EO %ld ms, EO to the result window %ld ms\n",
                walkToEncounter, encounterToMenu, clickToCommand, commandToLeave, commandToNumber, turnTime,
                escapeToEnd, endToResult);
}

}  // namespace
