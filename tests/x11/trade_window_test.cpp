// A trade played in the real client against demo.script: walking into Ivo
// he asks and the trade window opens; the shield goes into the offer by a
// double-click in the bag pane and fifty gold by the gold tab's keypad
// (typed); the show sends the offer, Ivo's offer shows in the partner's
// pane, the confirm goes out once however quickly it is pressed twice, and
// Ivo's finished trade closes the window. A second trade takes the same
// shield again (its lock went back) and the close button cancels it.
#include "town_people.h"

namespace {

using namespace road;

// The trade window (at 20, 25) and its pieces on the screen.
constexpr Box TRADE = {20, 25, 587, 364};
constexpr int SHIELD_X = 444, SHIELD_Y = 103;   // the bag pane's cell 2: slot 10
constexpr Box OFFER_CELL = {48, 79, 96, 127};   // the offer pane's first cell while editing
constexpr int GOLD_TAB_X = 529, GOLD_TAB_Y = 300;
constexpr int PAD_OK_X = 454, PAD_OK_Y = 228;
constexpr Box BAG_PANE = {307, 53, 580, 290};   // above its counters
constexpr Box GOLD_ENTRY = {400, 130, 490, 160};
constexpr int SHOW_X = 500, SHOW_Y = 342;
constexpr int CONFIRM_X = 470, CONFIRM_Y = 342;
constexpr int CLOSE_X = 572, CLOSE_Y = 39;
// The partner's pane once shown: its first item cell and its gold counter.
constexpr Box PARTNER_CELL = {48, 79, 96, 127};
constexpr Box PARTNER_PANE = {35, 53, 308, 333};
// Ivo on his stop tile, and the way there.
constexpr int IVO_X = 26, IVO_Y = 6;

class TradeWindow : public TownPeople {
protected:
    TradeWindow() { shots = "trade"; }
    std::string log() { return readAll(dir / "server.log"); }
    // Clicks until the server has one more line that holds what.
    bool clickUntil(int x, int y, const std::string& what)
    {
        size_t before = count(what);
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(x, y);
            if (waitFor(2000, [&] { return count(what) > before; }))
                return true;
        }
        return false;
    }
    // Walks into Ivo until the trade window stands over the town.
    bool tradeOpens(const x11::Image& before, x11::Image& shot, const std::string& name)
    {
        if (!talkTo(IVO_X, IVO_Y))
            return false;
        if (!windowOpens(before, TRADE, shot, name))
            return false;
        // Each "EV" brings Ivo's ask and, 1.5 s later, his offer: a walk
        // that asked twice starts the window over once more.
        size_t asks = 0;
        do {
            asks = count("RECV EV 2 ");
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        } while (count("RECV EV 2 ") != asks);
        return true;
    }
    // Double-clicks the shield until the offer pane's first cell shows it.
    bool shieldOffered(x11::Image& shot, const std::string& name)
    {
        x11::Image before = x11::grabScreen();
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        while (Clock::now() < deadline) {
            doubleClickAt(SHIELD_X, SHIELD_Y);
            moveTo(AWAY_X, AWAY_Y);
            if (x11::grabUntil(3000, shot, [&](const x11::Image& s) { return changed(before, s, OFFER_CELL) > 200; }))
                break;
        }
        x11::keepImage(shot, name);
        return changed(before, shot, OFFER_CELL) > 200;
    }
};

TEST_F(TradeWindow, OfferShowConfirmAndTheServersClose)
{
    x11::Image town, shot;
    if (!inTown(town))
        return;
    keep("trade-1-town");
    for (auto [x, y] : {std::pair{10, 10}, {15, 9}, {21, 9}})
        ASSERT_TRUE(walkTo(x, y, "trade-2")) << log();
    x11::Image before = x11::grabScreen();
    ASSERT_TRUE(tradeOpens(before, shot, "trade-3-open")) << "the trade window did not open\n" << log();

    // The shield by a double-click, fifty gold typed into the keypad.
    ASSERT_TRUE(shieldOffered(shot, "trade-4-shield")) << "the shield did not go into the offer";
    x11::Image items = x11::grabScreen();
    auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
    bool goldTab = false;
    while (!goldTab && Clock::now() < deadline) {
        clickAt(GOLD_TAB_X, GOLD_TAB_Y);
        goldTab =
            x11::grabUntil(3000, shot, [&](const x11::Image& s) { return changedShare(items, s, BAG_PANE) > 30; });
    }
    ASSERT_TRUE(goldTab) << x11::keepImage(shot, "trade-5-gold-tab-timeout");
    x11::Image keypad = x11::grabScreen();
    x11::xdo("type --delay 150 50");
    ASSERT_TRUE(x11::grabUntil(SCREEN_WAIT_MS, shot, [&](const x11::Image& s) {
        return changed(keypad, s, GOLD_ENTRY) > 4;
    })) << x11::keepImage(shot, "trade-5-typed-timeout");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickAt(PAD_OK_X, PAD_OK_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    moveTo(AWAY_X, AWAY_Y);
    keep("trade-5-gold");

    // Show: the lists as the offer holds them (slot 10 at position 0, no
    // pets, 50 gold: "O" in base 62); the partner's pane slides in.
    x11::Image editing = x11::grabScreen();
    ASSERT_TRUE(clickUntil(SHOW_X, SHOW_Y, "RECV TROP ")) << log();
    moveTo(AWAY_X, AWAY_Y);
    EXPECT_TRUE(logHas("RECV TROP 10|0  O \n")) << log();
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "trade-6-shown", [&](const x11::Image& s) {
        return changed(editing, s, PARTNER_CELL) > 200 && changedShare(editing, s, PARTNER_PANE) > 30;
    })) << "the partner's offer did not show";

    // Ivo confirms a second after the show; the own confirm goes out once,
    // a second press 250 ms later sends nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    keep("trade-7-partner-confirmed");
    x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(CONFIRM_X) + " " +
             std::to_string(CONFIRM_Y) + " click 1 sleep 0.25 click 1");
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("RECV TROC ") > 0; })) << log();
    moveTo(AWAY_X, AWAY_Y);
    x11::Image confirmed = x11::grabScreen();
    x11::keepImage(confirmed, "trade-8-confirmed");

    // Ivo's finished trade closes the window: the town shows where it
    // stood; nothing more is sent.
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "trade-9-closed", [&](const x11::Image& s) {
        return changedShare(confirmed, s, TRADE) > 50;
    })) << "the window did not close";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(count("RECV TROC "), 1u) << log();
    EXPECT_TRUE(logHas("RECV TROC 1 \n")) << log();
    EXPECT_EQ(count("RECV TRCL"), 0u) << log();

    // A second trade: the shield's lock went back, so it goes into the
    // offer again; the close button cancels.
    x11::Image closed = x11::grabScreen();
    ASSERT_TRUE(tradeOpens(closed, shot, "trade-10-again")) << "the second trade did not open\n" << log();
    ASSERT_TRUE(shieldOffered(shot, "trade-11-shield-again")) << "the shield was still locked";
    ASSERT_TRUE(clickUntil(SHOW_X, SHOW_Y, "RECV TROP ")) << log();
    EXPECT_EQ(count("RECV TROP 10|0  0 "), 1u) << log();
    moveTo(AWAY_X, AWAY_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    x11::Image shown = x11::grabScreen();
    ASSERT_TRUE(clickUntil(CLOSE_X, CLOSE_Y, "RECV TROC 0")) << log();
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "trade-12-cancelled", [&](const x11::Image& s) {
        return changedShare(shown, s, TRADE) > 50;
    })) << "the window did not close";
    EXPECT_EQ(count("RECV TROC "), 2u) << log();
}

}   // namespace
