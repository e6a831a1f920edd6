// The bank window played in the real client against demo.script: walking
// into Bert opens it over his storage; a double-click on the shield in the
// bag stores it in the first free storage slot; the deposit keypad stores
// 100 gold; the pet page shows the pets and a double-click on a stored pet
// brings it to the first free own slot; the close button closes the
// window. Every reply is read back from the server's log
// as written, every step is judged on the screen after the server's answer.
#include "town_people.h"

namespace {

using namespace road;

// Bert on (16, 10); his window's number and object.
constexpr int BANKER_X = 16, BANKER_Y = 10;
constexpr int BANK_NO = 60, BANK_OBJ = 330;
// The window at (20, 25).
constexpr Box BANK = {20, 25, 587, 364};
// The grids' cell middles: the bag's (slot 8 + n) and the storage's.
constexpr int BAG_X = 343, STORE_X = 71, GRID_Y = 103, GRID_STEP_X = 50, GRID_STEP_Y = 52;
constexpr int bagCellX(int n) { return BAG_X + GRID_STEP_X * (n % 5); }
constexpr int storeCellX(int n) { return STORE_X + GRID_STEP_X * (n % 5); }
constexpr int gridY(int n) { return GRID_Y + GRID_STEP_Y * (n / 5); }
// The shield in bag cell 2 (slot 10, no stack: a stack would ask for its
// count), the first free storage slot 3, a free bag cell.
constexpr int SHIELD_CELL = 2, FREE_STORE_CELL = 3, FREE_BAG_CELL = 19;
// The page buttons, the close button.
constexpr int PET_PAGE_X = 443, DEPOSIT_X = 529, PAGE_Y = 296;
constexpr int CLOSE_X = 529, CLOSE_Y = 341;
// The deposit keypad's keys 1 and 0 and its OK; the amount displays.
constexpr int KEY_1_X = 405, KEY_1_Y = 207, KEY_0_X = 405, KEY_OK_X = 453, KEY_LOW_Y = 227;
constexpr Box KEYPAD = {395, 160, 501, 245};
constexpr Box AMOUNTS = {100, 130, 560, 160};
// The counters under the grids: the storage's gold and the player's.
constexpr Box STORE_GOLD = {175, 300, 280, 322};
constexpr Box OWN_GOLD = {447, 300, 552, 322};
// The first stored pet's row (Rex), the third own row (pet slot 2, the
// first free one).
constexpr Box STORED_ROW_0 = {45, 78, 285, 147};
constexpr Box OWN_ROW_2 = {317, 216, 557, 285};
constexpr int STORED_ROW_0_X = 165, STORED_ROW_0_Y = 112;

class BankWindow : public TownPeople {
protected:
    void SetUp() override
    {
        shots = "bank";
        TownPeople::SetUp();
    }
    // The colour a picture shows around (x, y), or 0 when its corners
    // differ (no picture, or one partly covered).
    uint32_t iconAt(const x11::Image& s, int x, int y) const
    {
        uint32_t a = s.pixel(wx + x - 15, wy + y - 15), b = s.pixel(wx + x + 15, wy + y - 15);
        return a == b ? a : 0;
    }
    std::string bankReply(const std::string& text) const { return reply(BANK_NO, BANK_OBJ, 0, text); }
    // Waits until the server has answered as often as it has been asked
    // by the window: each answer ends with the storage's "WN" refresh.
    bool answered(size_t refreshes)
    {
        return waitFor(LOG_WAIT_MS, [&] { return count("SEND WN 23 0 60 330 ") >= refreshes; });
    }
    // Clicks at (x, y) until the box has changed from before, kept as name.
    bool clickShows(int x, int y, const Box& box, x11::Image& shot, const std::string& name)
    {
        x11::Image before = x11::grabScreen();
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(x, y);
            if (x11::grabUntil(2000, shot, [&](const x11::Image& s) { return changed(before, s, box) > 0; })) {
                x11::keepImage(shot, name);
                return true;
            }
        }
        x11::keepImage(shot, name + "-timeout");
        return false;
    }
};

TEST_F(BankWindow, StoresAnItemAndGoldAndCloses)
{
    logInToTheTown();
    if (HasFatalFailure())
        return;
    x11::Image town, shot;
    townShown(town);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(talkTo(BANKER_X, BANKER_Y)) << readAll(dir / "server.log");
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("SEND WN 23 0 60 330 A|") == 1; }))
        << readAll(dir / "server.log");
    ASSERT_TRUE(stillAfterWalk("bank-1-walked"));
    ASSERT_TRUE(windowOpens(town, BANK, shot, "bank-1-open")) << "the bank window did not open";

    // The shield, double-clicked, goes to storage slot 3 whole.
    uint32_t shield = iconAt(shot, bagCellX(SHIELD_CELL), gridY(SHIELD_CELL));
    uint32_t ground = iconAt(shot, bagCellX(FREE_BAG_CELL), gridY(FREE_BAG_CELL));
    ASSERT_NE(shield, 0u) << x11::keepImage(shot, "bank-2-no-shield");
    ASSERT_NE(shield, ground);
    doubleClickAt(bagCellX(SHIELD_CELL), gridY(SHIELD_CELL));
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(answered(2)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(bankReply(R"(I\\z10\\z103\\z-1)"))) << readAll(dir / "server.log");
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, shot, "bank-2-stored", [&](const x11::Image& s) {
        return iconAt(s, bagCellX(SHIELD_CELL), gridY(SHIELD_CELL)) == ground &&
               iconAt(s, storeCellX(FREE_STORE_CELL), gridY(FREE_STORE_CELL)) == shield;
    })) << "the shield did not move to the storage";

    // 100 gold through the deposit keypad: the displays show each digit,
    // OK sends the amount and the counters show the server's answer.
    ASSERT_TRUE(clickShows(DEPOSIT_X, PAGE_Y, KEYPAD, shot, "bank-3-keypad")) << "the keypad did not show";
    for (auto [x, y] : {std::pair{KEY_1_X, KEY_1_Y}, std::pair{KEY_0_X, KEY_LOW_Y}, std::pair{KEY_0_X, KEY_LOW_Y}})
        ASSERT_TRUE(clickShows(x, y, AMOUNTS, shot, "bank-4-amount")) << "the amount did not change";
    moveTo(AWAY_X, AWAY_Y);
    x11::Image typed = x11::grabScreen();
    clickAt(KEY_OK_X, KEY_LOW_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(answered(3)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(bankReply(R"(G\\z100)"))) << readAll(dir / "server.log");
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, shot, "bank-5-gold", [&](const x11::Image& s) {
        return changed(typed, s, STORE_GOLD) > 0 && changed(typed, s, OWN_GOLD) > 0;
    })) << "the gold counters did not change";

    // The pet page shows the stored and the own pets in their rows.
    ASSERT_TRUE(clickShows(PET_PAGE_X, PAGE_Y, STORED_ROW_0, shot, "bank-6-pets")) << "the pet page did not show";
    moveTo(AWAY_X, AWAY_Y);

    // Rex, double-clicked, goes to own slot 2: "P|100|2" is sent once and,
    // after the server's refresh, his row empties and the own list's third
    // row shows him, and both hold still.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x11::Image pets = x11::grabScreen();
    doubleClickAt(STORED_ROW_0_X, STORED_ROW_0_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(answered(4)) << readAll(dir / "server.log");
    EXPECT_EQ(count(bankReply(R"(P\\z100\\z2)")), 1u) << readAll(dir / "server.log");
    x11::Image last = x11::grabScreen();
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, shot, "bank-7-pet-withdrawn", [&](const x11::Image& s) {
        bool moved = changed(pets, s, STORED_ROW_0) > 0 && changed(pets, s, OWN_ROW_2) > 0;
        bool still = changed(last, s, STORED_ROW_0) == 0 && changed(last, s, OWN_ROW_2) == 0;
        last = s;
        return moved && still;
    })) << "the pet did not move to the own list";

    // The close button: the window goes (the town shows in its place),
    // "C" is sent once.
    x11::Image open = x11::grabScreen();
    clickAt(CLOSE_X, CLOSE_Y);
    moveTo(AWAY_X, AWAY_Y);
    EXPECT_TRUE(windowOpens(open, BANK, shot, "bank-8-closed")) << "the bank window did not close";
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return logHas(bankReply("C")); })) << readAll(dir / "server.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(count(bankReply("C")), 1u) << readAll(dir / "server.log");
}

}   // namespace
