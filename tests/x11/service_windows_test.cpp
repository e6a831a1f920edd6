// The server's windows played in the real client against demo.script:
// walking into Hanne opens her message box, answered with OK, and her text
// input, answered with a typed name; walking out of reach closes her next
// box; walking into Mara opens her menu, whose "buy" opens the buy shop,
// where two of row 1 and one of row 3 are chosen and confirmed; her menu's
// "sell" opens the sell shop. Every reply is read back from the server's
// log, as written.
#include "town_people.h"

namespace {

using namespace road;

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

class ServiceWindows : public TownPeople {
protected:
    void SetUp() override
    {
        shots = "service";
        TownPeople::SetUp();
    }
    // The next message box over the town: its text differs from the
    // last box's.
    bool nextMessage(const x11::Image& last, const x11::Image& town, x11::Image& shot, const std::string& name)
    {
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            return changedShare(last, s, MESSAGE_TEXT) > 5 && changedShare(town, s, MESSAGE_BOX) > 60;
        });
    }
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
