// Walking the demo town to its service people in the real client: clicks on
// cells until the client walks, waits until the map holds still, and walks
// into a person until the client asks with "EV".
#pragma once

#include <sstream>

#include "battle_window.h"

namespace road {

class ServiceRoad : public BattleScreen {
protected:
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
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        x11::xdo("click --repeat 2 --delay 80 1");
    }
    // The town after the field's entry, the mouse out of the way.
    void townShown(x11::Image& town, const std::string& shots)
    {
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, town, [&](const x11::Image& s) { return fieldWhole(s); }))
            << "the field's entry did not end: " << x11::keepImage(town, shots + "-town-timeout");
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        moveTo(AWAY_X, AWAY_Y);
        town = x11::grabScreen();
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
    // Walks to a cell by a click and waits until the map holds still.
    bool walkTo(int x, int y, const std::string& shots)
    {
        if (!clickCellUntil(x, y, "RECV W "))
            return false;
        x11::Image shot, last;
        int still = 0;
        bool over = shows(SCREEN_WAIT_MS, shot, shots + "-walk-" + std::to_string(x) + "-" + std::to_string(y),
                          [&](const x11::Image& s) {
                              still = !last.empty() && changedShare(last, s, STILL_MAP) == 0 ? still + 1 : 0;
                              last = s;
                              std::this_thread::sleep_for(std::chrono::milliseconds(100));
                              return still >= 3;
                          });
        cellX = x;
        cellY = y;
        return over;
    }
    // Walks into the person on (x, y): the player halts on the cell in
    // front of it and asks with "EV" ("RECV EV 2 SEQ X Y DIR", the cell in
    // base 62).
    bool talkTo(int x, int y)
    {
        if (!clickCellUntil(x, y, "RECV EV 2 "))
            return false;
        std::string log = readAll(dir / "server.log");
        std::istringstream line(log.substr(log.rfind("RECV EV 2 ")));
        std::string recv, ev, kind, seq, cx, cy;
        line >> recv >> ev >> kind >> seq >> cx >> cy;
        cellX = base62(cx);
        cellY = base62(cy);
        return true;
    }
    static int base62(const std::string& s)
    {
        static const std::string digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        int v = 0;
        for (char c : s)
            v = v * 62 + (int)digits.find(c);
        return v;
    }
    // Grabs until the box has changed from before over most of it and
    // holds still; kept as name.
    bool windowOpens(const x11::Image& before, const Box& box, x11::Image& shot, const std::string& name)
    {
        x11::Image last = x11::grabScreen();
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            bool ok = changedShare(before, s, box) > 60 && changedShare(last, s, box) == 0;
            last = s;
            return ok;
        });
    }

    int cellX = 12, cellY = 12;
};

}   // namespace road
