// The server's windows played in the real client against demo.script:
// walking into Hanne opens her message box, answered with OK, and her text
// input, answered with a typed name; walking out of reach closes her next
// box; walking into Mara opens her menu, whose "buy" opens the buy shop,
// where two of row 1 and one of row 3 are chosen and confirmed; her menu's
// "sell" opens the sell shop. Every reply is read back from the server's
// log, as written.
#include "battle_window.h"

namespace {

using namespace road;

constexpr int AWAY_X = 630, AWAY_Y = 445;
// A part of the map below the people's row and above the chat log: it
// scrolls while the player walks.
constexpr Box STILL_MAP = {200, 250, 440, 380};
// The message box (at 96, 108): its buttons' row, the one button's middle
// and OK of two (OK, Cancel).
constexpr Box MESSAGE_BOX = {96, 108, 544, 348};
constexpr Box MESSAGE_TEXT = {112, 124, 528, 180};
constexpr Box INPUT_ROW = {112, 282, 400, 298};
// The menu (at 209, 117) and its labels' rows: buy, sell, leave.
constexpr Box MENU = {209, 117, 431, 333};
constexpr int MENU_LABEL_X = 318, MENU_BUY_Y = 262, MENU_SELL_Y = 277;
// The shop (at 10, 30): the + of list line 0, a line lower each 55; the
// two totals over the list; OK; the confirmation's list of entries and its yes.
constexpr Box SHOP = {10, 30, 559, 396};
constexpr int LINE_STEP = 55;
constexpr int PLUS_X = 110, PLUS_Y = 125;
constexpr Box TOTALS = {100, 62, 272, 84};
constexpr int SHOP_OK_X = 337, SHOP_OK_Y = 371;
constexpr Box CONFIRM_LIST = {18, 60, 600, 330};
constexpr int YES_X = 141, YES_Y = 389;
constexpr int BUTTON_Y = 319, ONE_BUTTON_X = 320, TWO_BUTTONS_OK_X = 250;
// A cell's middle on the screen, the player standing on (px, py) in the
// middle of the screen: +x is (+32, -24), +y (+32, +24).
constexpr int cellScreenX(int px, int py, int x, int y) { return 320 + 32 * (x - px) + 32 * (y - py); }
constexpr int cellScreenY(int px, int py, int x, int y) { return 240 - 24 * (x - px) + 24 * (y - py); }

class ServiceWindows : public BattleScreen {
protected:
    static void moveTo(int x, int y)
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y));
    }
    void townShown(x11::Image& town)
    {
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, town, [&](const x11::Image& s) { return fieldWhole(s); }))
            << "the field's entry did not end: " << x11::keepImage(town, "service-0-town-timeout");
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
    // Walks to a cell by a click and waits until the map holds still.
    bool walkTo(int x, int y)
    {
        if (!clickCellUntil(x, y, "RECV W "))
            return false;
        bool over = stillAfterWalk("service-walk-" + std::to_string(x) + "-" + std::to_string(y));
        cellX = x;
        cellY = y;
        return over;
    }
    // Walks into the person on (x, y): the player halts on the cell in
    // front of it, below, and asks with "EV".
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
    // The next message box over the town: its text differs from the
    // last box's.
    bool nextMessage(const x11::Image& last, const x11::Image& town, x11::Image& shot, const std::string& name)
    {
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            return changedShare(last, s, MESSAGE_TEXT) > 5 && changedShare(town, s, MESSAGE_BOX) > 60;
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

    int cellX = 12, cellY = 12;
};

TEST_F(ServiceWindows, MessagesShopsAndChat)
{
    logInToTheTown();
    if (HasFatalFailure())
        return;
    x11::Image town, shot;
    townShown(town);
    if (HasFatalFailure())
        return;
    keep("service-1-town");
    ASSERT_TRUE(walkTo(10, 10)) << readAll(dir / "server.log");
    keep("service-2-walked");
    ASSERT_TRUE(walkTo(5, 7)) << readAll(dir / "server.log");
    ASSERT_TRUE(talkTo(6, 6)) << readAll(dir / "server.log");

    // Hanne's message box: its text and one OK button; OK answers button 1.
    ASSERT_TRUE(windowOpens(town, MESSAGE_BOX, shot, "service-3-message")) << "the message box did not open";
    ASSERT_TRUE(replyByClick(ONE_BUTTON_X, BUTTON_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(1, 320, 1, ""))) << readAll(dir / "server.log");

    // Her text input: the typed name shows in its row, OK sends it.
    x11::Image answered = shot;
    ASSERT_TRUE(nextMessage(answered, town, shot, "service-4-input")) << "the text input did not open";
    x11::Image input = shot;
    x11::xdo("type --delay 60 Arin");
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "service-5-typed", [&](const x11::Image& s) {
        return changedShare(input, s, INPUT_ROW) > 2;
    })) << "the typed name did not show";
    ASSERT_TRUE(replyByClick(TWO_BUTTONS_OK_X, BUTTON_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(2, 320, 1, "Arin"))) << readAll(dir / "server.log");

    // Her choice comes next; walking out of its reach, to the right of
    // it, closes it without an answer. Then Mara: her menu.
    x11::Image typed = shot;
    ASSERT_TRUE(nextMessage(typed, town, shot, "service-6-choice")) << "the choice did not open";
    ASSERT_TRUE(walkTo(10, 9)) << readAll(dir / "server.log");
    ASSERT_TRUE(talkTo(10, 6)) << readAll(dir / "server.log");
    ASSERT_TRUE(windowOpens(town, MENU, shot, "service-6-menu")) << "the menu did not open";
    ASSERT_TRUE(replyByClick(MENU_LABEL_X, MENU_BUY_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(10, 321, 0, "1"))) << readAll(dir / "server.log");
    x11::Image menu = shot;
    ASSERT_TRUE(windowOpens(menu, SHOP, shot, "service-8-buy")) << "the buy shop did not open";

    // Two of row 1 (the herb), one of row 3 (the armour): each press of a
    // row's + shows the new totals.
    for (int row : {1, 1, 3}) {
        x11::Image before = shot;
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        bool counted = false;
        while (!counted && Clock::now() < deadline) {
            clickAt(PLUS_X, PLUS_Y + LINE_STEP * row);
            counted = x11::grabUntil(3000, shot, [&](const x11::Image& s) { return changed(before, s, TOTALS) > 0; });
        }
        ASSERT_TRUE(counted) << x11::keepImage(shot, "service-9-quantity-timeout");
    }
    moveTo(AWAY_X, AWAY_Y);
    keep("service-9-chosen");
    // OK: the confirmation over the shop, its yes sends the one reply.
    x11::Image chosen = x11::grabScreen();
    clickAt(SHOP_OK_X, SHOP_OK_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(chosen, CONFIRM_LIST, shot, "service-10-confirm")) << "no confirmation";
    ASSERT_TRUE(replyByClick(YES_X, YES_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(11, 321, 0, R"(1\\z2\\z3\\z1)"))) << readAll(dir / "server.log");

    // The sell shop over the bag.
    ASSERT_TRUE(talkTo(10, 6)) << readAll(dir / "server.log");
    x11::Image bought = x11::grabScreen();
    ASSERT_TRUE(windowOpens(bought, MENU, shot, "service-12-menu")) << "the menu did not open";
    ASSERT_TRUE(replyByClick(MENU_LABEL_X, MENU_SELL_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(10, 321, 0, "2"))) << readAll(dir / "server.log");
    menu = shot;
    ASSERT_TRUE(windowOpens(menu, SHOP, shot, "service-13-sell")) << "the sell shop did not open";
}

}   // namespace
