// The demo town's service people as the real-window tests reach them: the
// player walks by clicks on cells, walks into a person (who answers with a
// server window), and the window's replies are read back from the server's
// log as written.
#pragma once

#include <sstream>

#include "battle_window.h"

namespace road {

class TownPeople : public BattleScreen {
protected:
    // Where the mouse rests between clicks: on no window and no person.
    static constexpr int AWAY_X = 630, AWAY_Y = 445;
    // A part of the map below the people's row and above the chat log: it
    // scrolls while the player walks.
    static constexpr Box STILL_MAP = {200, 250, 440, 380};

    // A cell's middle on the screen, the player standing on (px, py) in the
    // middle of the screen: +x is (+32, -24), +y (+32, +24).
    static constexpr int cellScreenX(int px, int py, int x, int y) { return 320 + 32 * (x - px) + 32 * (y - py); }
    static constexpr int cellScreenY(int px, int py, int x, int y) { return 240 - 24 * (x - px) + 24 * (y - py); }

    static void moveTo(int x, int y)
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y));
    }
    static void doubleClickAt(int x, int y)
    {
        moveTo(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        x11::xdo("click --repeat 2 --delay 80 1");
    }
    // The town after the field's entry, the mouse away from it.
    void townShown(x11::Image& town)
    {
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, town, [&](const x11::Image& s) { return fieldWhole(s); }))
            << "the field's entry did not end: " << x11::keepImage(town, shots + "-0-town-timeout");
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        moveTo(AWAY_X, AWAY_Y);
        town = x11::grabScreen();
    }
    // Logs in and waits for the town; false when a step failed.
    bool inTown(x11::Image& town)
    {
        logInToTheTown();
        if (!HasFatalFailure())
            townShown(town);
        return !HasFatalFailure();
    }
    // Clicks the cell until the client sends a line that holds what; a
    // click the client has not taken (no walk began) is repeated at the
    // same point, one it took is waited on.
    bool clickCellUntil(int x, int y, const std::string& what)
    {
        size_t before = count(what), walks = count("RECV W ");
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(cellScreenX(cellX, cellY, x, y), cellScreenY(cellX, cellY, x, y));
            if (waitFor(1000, [&] { return count(what) > before || count("RECV W ") > walks; }))
                break;
        }
        moveTo(AWAY_X, AWAY_Y);
        return waitFor(LOG_WAIT_MS, [&] { return count(what) > before; });
    }
    // The map away from the figures and the windows holds still.
    bool stillAfterWalk(const std::string& name)
    {
        x11::Image shot, last;
        int still = 0;
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            still = !last.empty() && changedShare(last, s, STILL_MAP) == 0 ? still + 1 : 0;
            last = s;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return still >= 3;
        });
    }
    // Walks to a cell by a click and waits until the map holds still; the
    // last grab is kept as prefix-walk-x-y.
    bool walkTo(int x, int y, const std::string& prefix)
    {
        if (!clickCellUntil(x, y, "RECV W "))
            return false;
        bool over = stillAfterWalk(prefix + "-walk-" + std::to_string(x) + "-" + std::to_string(y));
        cellX = x;
        cellY = y;
        return over;
    }
    bool walkTo(int x, int y) { return walkTo(x, y, shots); }
    // Walks into the person on (x, y): the player halts on the cell in
    // front of it and asks with "EV".
    bool talkTo(int x, int y)
    {
        if (!clickCellUntil(x, y, "RECV EV 2 "))
            return false;
        // "RECV EV 2 SEQ X Y DIR", the cell in base 62.
        std::string log = readAll(dir / "server.log");
        std::istringstream line(log.substr(log.rfind("RECV EV 2 ")));
        std::string recv, ev, kind, seq, cx, cy;
        line >> recv >> ev >> kind >> seq >> cx >> cy;
        cellX = base62(cx);
        cellY = base62(cy);
        return true;
    }
    // The server's log line of a window reply sent where the player stands.
    std::string reply(int windowNo, int object, int button, const std::string& text) const
    {
        return "RECV WN " + b62(cellX) + " " + b62(cellY) + " " + b62(windowNo) + " " + b62(object) + " " +
               std::to_string(button) + " " + text + " \n";
    }
    static constexpr const char* kDigits62 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static std::string b62(int v)
    {
        std::string out;
        do {
            out.insert(out.begin(), kDigits62[v % 62]);
            v /= 62;
        } while (v > 0);
        return out;
    }
    static int base62(const std::string& s)
    {
        int v = 0;
        for (char c : s)
            v = v * 62 + (int)std::string(kDigits62).find(c);
        return v;
    }

    bool logHas(const std::string& line) { return readAll(dir / "server.log").find(line) != std::string::npos; }
    // Grabs until the box has changed from before over most of it and
    // holds still; kept as name. A box holding an animated picture holds
    // still only from one grab to the next; one without (settled) for
    // three grabs 100 ms apart, as a window's opening grows it over
    // several frames.
    bool windowOpens(const x11::Image& before, const Box& box, x11::Image& shot, const std::string& name,
                     bool settled = false)
    {
        x11::Image last = x11::grabScreen();
        const int grabs = settled ? 3 : 1;
        int still = 0;
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            bool same = changedShare(before, s, box) > 60 && changedShare(last, s, box) == 0;
            still = same ? still + 1 : 0;
            last = s;
            if (settled && still < grabs)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return still >= grabs;
        });
    }
    // Clicks until the server has one window reply more.
    bool replyByClick(int x, int y)
    {
        size_t before = count("RECV WN ");
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(x, y);
            if (waitFor(2000, [&] { return count("RECV WN ") > before; })) {
                moveTo(AWAY_X, AWAY_Y);
                return true;
            }
        }
        return false;
    }

    // The names of this test's screenshots begin with it.
    std::string shots = "town";
    int cellX = 12, cellY = 12;
};

}   // namespace road
