// The town of demo.script as a person walks it: walks by clicks on cells,
// talks to the people by walking into them, and answers their windows by
// clicks read back from the server's log ("RECV WN ...").
#pragma once

#include "battle_window.h"

namespace road {

// A corner of the screen away from the windows, where the mouse rests.
constexpr int TOWN_AWAY_X = 630, TOWN_AWAY_Y = 445;
// A part of the map below the people's row and above the chat log: it
// scrolls while the player walks.
constexpr Box TOWN_STILL_MAP = {200, 250, 440, 380};

class TownPeople : public BattleScreen {
protected:
    static void moveTo(int x, int y)
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y));
    }
    static void leaveMouse() { moveTo(TOWN_AWAY_X, TOWN_AWAY_Y); }
    // A cell's middle on the screen, the player standing in the middle of
    // the screen: +x is (+32, -24), +y (+32, +24).
    int cellScreenX(int x, int y) const { return 320 + 32 * (x - cellX) + 32 * (y - cellY); }
    int cellScreenY(int x, int y) const { return 240 - 24 * (x - cellX) + 24 * (y - cellY); }

    // Logs in and waits for the town, the entry's effect over; false when
    // a step failed. The town is in town, named as shots-0-town.
    bool inTown(x11::Image& town, const std::string& shots)
    {
        logInToTheTown();
        if (HasFatalFailure())
            return false;
        EXPECT_TRUE(grabUntil(SCREEN_WAIT_MS, town, [&](const x11::Image& s) { return fieldWhole(s); }))
            << "the field's entry did not end: " << x11::keepImage(town, shots + "-0-town-timeout");
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        leaveMouse();
        town = x11::grabScreen();
        x11::keepImage(town, shots + "-0-town");
        return !HasFailure();
    }
    // Clicks the cell until the client sends a line that holds what; a
    // click the client has not taken (no walk began) is repeated at the
    // same point, one it took is waited on.
    bool clickCellUntil(int x, int y, const std::string& what)
    {
        size_t before = count(what), walks = count("RECV W ");
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(cellScreenX(x, y), cellScreenY(x, y));
            if (waitFor(1000, [&] { return count(what) > before || count("RECV W ") > walks; }))
                break;
        }
        leaveMouse();
        return waitFor(LOG_WAIT_MS, [&] { return count(what) > before; });
    }
    // Walks to a cell by a click and waits until the map holds still.
    bool walkTo(int x, int y, const std::string& shots)
    {
        if (!clickCellUntil(x, y, "RECV W "))
            return false;
        x11::Image shot, last;
        int still = 0;
        bool over = shows(SCREEN_WAIT_MS, shot, shots + "-walk-" + std::to_string(x) + "-" + std::to_string(y),
                          [&](const x11::Image& s) {
                              still = !last.empty() && changedShare(last, s, TOWN_STILL_MAP) == 0 ? still + 1 : 0;
                              last = s;
                              std::this_thread::sleep_for(std::chrono::milliseconds(100));
                              return still >= 3;
                          });
        cellX = x;
        cellY = y;
        return over;
    }
    // Walks into the person on (x, y): the player halts in front of it and
    // asks with "EV"; the player's cell is read from that line.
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

    // Grabs until the box has changed from before over more than share
    // percent and holds still; kept as name. A box holding an animated
    // picture holds still only from one grab to the next; one without
    // (settled) for three grabs 100 ms apart, as a window's opening grows
    // it over several frames.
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
    // Clicks until the server has one window reply more; the mouse is
    // left away from the windows.
    bool replyByClick(int x, int y)
    {
        size_t before = count("RECV WN ");
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(x, y);
            if (waitFor(2000, [&] { return count("RECV WN ") > before; })) {
                leaveMouse();
                return true;
            }
        }
        return false;
    }
    // Does press() until done holds for a grab, a press each 3 s at most
    // (one the client has not taken yet is repeated); that grab is in shot.
    template <class Press, class Done> bool pressUntil(Press press, x11::Image& shot, Done done)
    {
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        while (Clock::now() < deadline) {
            press();
            if (x11::grabUntil(3000, shot, done))
                return true;
        }
        return false;
    }

    // The player's cell.
    int cellX = 12, cellY = 12;
};

}   // namespace road
