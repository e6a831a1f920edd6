// The server's windows played in the real client against demo.script:
// walking into Hanne opens her message box, answered with OK, and her text
// input, answered with a typed name; walking out of reach closes her next
// box; walking into Mara opens her menu, whose "buy" opens the buy shop,
// where two of row 1 and one of row 3 are chosen and confirmed; her menu's
// "sell" opens the sell shop, where the potions are sold and the shop opened
// again shows what the server left of them; walking out of its reach closes
// it, and the bag is free again. The chat window widens with Ctrl+Left and
// its log scrolls with Shift+Up and Shift+Down. Every reply is read back
// from the server's log, as written.
#include "town_people.h"

namespace {

using namespace road;

// The message box (at 96, 108): its buttons' row, the one button's middle
// and OK of two (OK, Cancel).
constexpr Box MESSAGE_BOX = {96, 108, 544, 348};
constexpr Box MESSAGE_TEXT = {112, 124, 528, 180};
constexpr Box INPUT_ROW = {112, 282, 400, 298};
// A strip inside the box between its tiles' numbers: one colour once the box
// is drawn, the map's tiles while it opens.
constexpr Box BOX_INSIDE = {176, 196, 464, 212};
// Between OK and Cancel: the plain tile, where a one-button box has its button.
constexpr Box BETWEEN_TWO_BUTTONS = {300, 314, 336, 324};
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
// The shop's - of list line 0, left of its +; the shop's top edge, plain
// while the shop is open.
constexpr int MINUS_X = 95;
constexpr Box SHOP_TOP = {20, 40, 560, 56};
// The bag beside the shop's list: cell i (slot 8 + i) has its middle here,
// five to a row, and its count below the middle.
constexpr int BAG_X = 326, BAG_Y = 181, BAG_STEP = 50;
constexpr int POTION_CELL = 0, HERB_CELL = 1;
constexpr Box bagCount(int cell)
{
    return {BAG_X + BAG_STEP * (cell % 5) - 4, BAG_Y + BAG_STEP * (cell / 5) + 5, BAG_X + BAG_STEP * (cell % 5) + 24,
            BAG_Y + BAG_STEP * (cell / 5) + 22};
}
// The item window (Ctrl+E, at 340, 120) and its first cell, the potion's.
constexpr Box ITEM_WINDOW = {340, 120, 618, 379};
constexpr int ITEM_POTION_X = 387, ITEM_POTION_Y = 193;
// The chat bar at its narrowest stands on (364, 428); a row through it,
// below the input line's caret, that the bar's own colour fills left of
// CHAT_BAR_INSIDE_X. Its log stands
// on the bar, the newest row lowest; a wider bar grows to the left by 12 a
// step.
constexpr int CHAT_BAR_ROW = 448, CHAT_BAR_INSIDE_X = 400, CHAT_UNIT_PX = 12;
constexpr Box CHAT_LOG = {280, 376, 620, 428};
constexpr Box CHAT_NEWEST = {280, 408, 620, 428};
constexpr Box CHAT_BAR_RIGHT = {500, 428, 640, 452};
// The colour of Dara's answer (colour 3), the last line of each round of
// the town's talk; the next round talks 9 s later.
constexpr uint32_t DARA_ANSWER = 0x0000FF;
constexpr int WIDER_STEPS = 4, SCROLL_STEPS = 2;

class ServiceWindows : public TownPeople {
protected:
    ServiceWindows() { shots = "service"; }
    // The next message box over the town: its text differs from the
    // last box's.
    bool nextMessage(const x11::Image& last, const x11::Image& town, x11::Image& shot, const std::string& name)
    {
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            return changedShare(last, s, MESSAGE_TEXT) > 5 && changedShare(town, s, MESSAGE_BOX) > 60;
        });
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
    // A click that leaves the mouse away from the windows.
    static void clickAndLeave(int x, int y)
    {
        clickAt(x, y);
        moveTo(AWAY_X, AWAY_Y);
    }
    // Standing in front of Mara, walks into her, chooses the menu's label
    // at labelY (the reply's text is choice) and waits for the shop; the
    // screens are kept as name-menu and name-shop.
    void shopFromMenu(int labelY, const std::string& choice, x11::Image& shot, const std::string& name)
    {
        x11::Image before = x11::grabScreen();
        ASSERT_TRUE(talkTo(10, 6)) << readAll(dir / "server.log");
        ASSERT_TRUE(windowOpens(before, MENU, shot, name + "-menu")) << "the menu did not open";
        ASSERT_TRUE(replyByClick(MENU_LABEL_X, labelY)) << readAll(dir / "server.log");
        EXPECT_TRUE(logHas(reply(10, 321, 0, choice))) << readAll(dir / "server.log");
        x11::Image menu = shot;
        ASSERT_TRUE(windowOpens(menu, SHOP, shot, name + "-shop")) << "the shop did not open";
    }
    // The chat bar's left edge: where the bar's colour ends along its row.
    int chatBarLeft(const x11::Image& s) const
    {
        uint32_t bar = s.pixel(wx + CHAT_BAR_INSIDE_X, wy + CHAT_BAR_ROW);
        int x = CHAT_BAR_INSIDE_X;
        while (x > 0 && s.pixel(wx + x - 1, wy + CHAT_BAR_ROW) == bar)
            x--;
        return x;
    }
    int daraAnswerPixels(const x11::Image& s) const
    {
        return pixelsIn(CHAT_NEWEST, [&](int x, int y) { return s.pixel(x, y) == DARA_ANSWER; });
    }
};

TEST_F(ServiceWindows, MessagesShopsAndChat)
{
    x11::Image town, shot;
    if (!inTown(town))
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
    // The text input itself before the name is typed, not its opening
    // outline (a key typed while it opens goes to the chat line) nor the
    // answered box, whose one button stands between the input's two.
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "service-4-input-drawn", [&](const x11::Image& s) {
        return plainIn(s, BOX_INSIDE) && plainIn(s, BETWEEN_TWO_BUTTONS);
    })) << "the text input was not drawn";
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
        ASSERT_TRUE(pressUntil([&] { clickAt(PLUS_X, PLUS_Y + LINE_STEP * row); }, shot,
                               [&](const x11::Image& s) { return changed(before, s, TOTALS) > 0; }))
            << x11::keepImage(shot, "service-9-quantity-timeout");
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
    shopFromMenu(MENU_SELL_Y, "2", shot, "service-12-sell");
}

TEST_F(ServiceWindows, SaleAndWalkingAway)
{
    x11::Image town, shot;
    if (!inTown(town))
        return;
    ASSERT_TRUE(walkTo(10, 7)) << readAll(dir / "server.log");
    shopFromMenu(MENU_SELL_Y, "2", shot, "service-sale-1");
    if (HasFatalFailure())
        return;
    const x11::Image sellShop = shot;

    // A double-click on the potions (five) puts all five on list line 0;
    // - twice and + once leave four, each press showing the new total.
    auto registerPotions = [] {
        doubleClickAt(BAG_X, BAG_Y);
        moveTo(AWAY_X, AWAY_Y);
    };
    x11::Image before = shot;
    ASSERT_TRUE(pressUntil(registerPotions, shot, [&](const x11::Image& s) { return changed(before, s, TOTALS) > 0; }))
        << x11::keepImage(shot, "service-sale-2-register-timeout");
    for (int x : {MINUS_X, MINUS_X, PLUS_X}) {
        before = shot;
        ASSERT_TRUE(pressUntil([&] { clickAndLeave(x, PLUS_Y); }, shot,
                               [&](const x11::Image& s) { return changed(before, s, TOTALS) > 0; }))
            << x11::keepImage(shot, "service-sale-2-quantity-timeout");
    }
    keep("service-sale-2-chosen");
    x11::Image chosen = x11::grabScreen();
    clickAndLeave(SHOP_OK_X, SHOP_OK_Y);
    ASSERT_TRUE(windowOpens(chosen, CONFIRM_LIST, shot, "service-sale-3-confirm")) << "no confirmation";
    ASSERT_TRUE(replyByClick(YES_X, YES_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(12, 321, 0, R"(8\\z4)"))) << readAll(dir / "server.log");

    // The server leaves one potion: the sell shop opened again shows the
    // potions' count changed and the herbs' as it was.
    shopFromMenu(MENU_SELL_Y, "2", shot, "service-sale-4");
    if (HasFatalFailure())
        return;
    EXPECT_GT(changed(sellShop, shot, bagCount(POTION_CELL)), 0) << "the potions' count stayed";
    EXPECT_EQ(changed(sellShop, shot, bagCount(HERB_CELL)), 0) << "the herbs' count changed";

    // Two cells and more from (10, 7), right of the shop on the screen:
    // the shop closes on the way and sends nothing.
    size_t replies = count("RECV WN ");
    const x11::Image open = shot;
    ASSERT_TRUE(walkTo(14, 11)) << readAll(dir / "server.log");
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "service-sale-5-walked-away", [&](const x11::Image& s) {
        return !plainIn(s, SHOP_TOP) && changedShare(open, s, SHOP) > 60;
    })) << "the shop stayed open";

    // Its locks are gone with it: the potion left is used from the item
    // window.
    const x11::Image walked = shot;
    ctrlKey('e');
    ASSERT_TRUE(windowOpens(walked, ITEM_WINDOW, shot, "service-sale-6-items")) << "the item window did not open";
    size_t uses = count("RECV ID ");
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] {
        if (count("RECV ID ") == uses)
            doubleClickAt(ITEM_POTION_X, ITEM_POTION_Y);
        return waitFor(2000, [&] { return count("RECV ID ") > uses; });
    })) << readAll(dir / "server.log");
    keep("service-sale-7-used");
    EXPECT_EQ(count("RECV WN "), replies) << readAll(dir / "server.log");
}

TEST_F(ServiceWindows, TheChatWindowWidensAndScrolls)
{
    x11::Image town, shot;
    if (!inTown(town))
        return;
    // The town talks in rounds; once a round's last line has come the log
    // holds still for the steps below.
    bool other = false;
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "service-chat-1-log", [&](const x11::Image& s) {
        bool answer = daraAnswerPixels(s) > 0, came = other && answer;
        other = other || !answer;
        return came;
    })) << "the round's last line did not come";
    const x11::Image narrow = shot;

    // Ctrl+Left a step at a time: the bar grows to the left, its right end
    // stays, and the log's lines start further left.
    const int left = chatBarLeft(narrow), wider = left - CHAT_UNIT_PX * WIDER_STEPS;
    for (int k = 1; k <= WIDER_STEPS; k++)
        ASSERT_TRUE(pressUntil([] { heldKey("ctrl", "Left"); }, shot,
                               [&](const x11::Image& s) { return chatBarLeft(s) <= left - CHAT_UNIT_PX * k; }))
            << x11::keepImage(shot, "service-chat-2-wider-timeout");
    keep("service-chat-2-wider");
    EXPECT_EQ(chatBarLeft(shot), wider);
    EXPECT_EQ(changed(narrow, shot, CHAT_BAR_RIGHT), 0) << "the bar's right end moved";
    EXPECT_GT(changed(narrow, shot, {wider, CHAT_LOG.y1, left, CHAT_LOG.y2}), 0) << "the log did not grow";

    // Shift+Up a line at a time: each step shows other lines, and the
    // newest (Dara's answer) is out of the view.
    std::vector<x11::Image> views{shot};
    for (int k = 1; k <= SCROLL_STEPS; k++) {
        ASSERT_TRUE(pressUntil([] { heldKey("shift", "Up"); }, shot,
                               [&](const x11::Image& s) { return changed(views.back(), s, CHAT_LOG) > 0; }))
            << x11::keepImage(shot, "service-chat-3-older-timeout");
        views.push_back(shot);
    }
    keep("service-chat-3-older");
    EXPECT_EQ(daraAnswerPixels(shot), 0);
    // Shift+Down as often: each step shows the view before it again.
    for (int k = SCROLL_STEPS - 1; k >= 0; k--)
        ASSERT_TRUE(pressUntil([] { heldKey("shift", "Down"); }, shot,
                               [&](const x11::Image& s) { return changed(views[(size_t)k], s, CHAT_LOG) == 0; }))
            << x11::keepImage(shot, "service-chat-4-newer-timeout");
    keep("service-chat-4-newer");
}

}   // namespace
