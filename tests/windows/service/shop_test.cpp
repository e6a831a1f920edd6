// The shop window from its "WN" lines, run by the window manager: each
// mode's request read into the rows, the locks on every way out, the
// limits of the quantities, the exchange's bag room, and the reply of each
// mode in row order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chardata.h"
#include "core/proc.h"
#include "core/status.h"
#include "core/tokens.h"
#include "service_fixture.h"
#include "ui/winsys.h"
#include "windows/service/servicewin.h"
#include "windows/service/shop.h"

namespace {

constexpr int NO = 88, OBJ = 902;

// n buy rows "Item<i>|<graphic>|<price>|desc|1|<limit>" after the three messages.
std::string buyText(int rows, int price = 10, int limit = 5, bool trailing = true)
{
    std::string t = "7|Shop|Hello|Poor|Full";
    for (int i = 0; i < rows; i++)
        t += "|Item" + std::to_string(i) + "|" + std::to_string(30000 + i) + "|" + std::to_string(price) + "|desc|1|" +
             std::to_string(limit);
    if (!trailing)
        t += "|Last";
    return t;
}

// A sell row: name, shown count, graphic, price, bag slot, flags, second name, description, sell count, units.
std::string sellRow(const char* name, int slot, int price, int count, const char* second = "")
{
    return std::string("|") + name + "|1|31000|" + std::to_string(price) + "|" + std::to_string(slot) + "|0|" + second +
           "|d|" + std::to_string(count) + "|1";
}

class ShopTest : public ServiceTest {
protected:
    static WINDOW* shop() { return findOpenWindow(WINDOW_SHOP); }

    static WINDOW* open(int type, const std::string& text)
    {
        closeAllWindows();
        resetServerWindow();
        wn(type, 0, NO, OBJ, text.c_str());
        WINDOW* w = openAndRun(WINDOW_SHOP);
        sent();
        heardService();
        return w;
    }

    static void doubleClickBag(int cell)
    {
        WINDOW* w = shop();
        ASSERT_NE(w, nullptr);
        at(w->x + 290 + 50 * (cell % 5) + 26, w->y + 125 + 50 * (cell / 5) + 26, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    }
    // Confirm, then yes on the panel.
    static void confirmYes()
    {
        press(SHW_OK);
        at(110, 383, MOUSE_LEFT_DOWN);
    }
    static void fillBag()
    {
        for (int s = 8; s < 28; s++)
            putItem(s, "Stone", 30500);
    }
};

TEST_F(ShopTest, EachModeReadsItsRequestWithinTheTables)
{
    std::string longDesc;
    for (int i = 0; i < 20; i++)
        longDesc += "line" + std::to_string(i) + "\n";
    std::string tooLong2 = "ABCDEFGHIJKLMNOPQR\xB0\xA1xyz";   // byte 19 starts a two-byte character
    struct Case {
        const char* what;
        int type;
        std::string text;
        int rows;       // rows in use
        int rowCount;   // shopRowCount
    } cases[] = {
        {"21 buy rows", 6, buyText(21), 20, 20},
        {"a last name with nothing after it", 6, buyText(3, 10, 5, false), 3, 3},
        {"no rows", 6, "7|Shop|Hello", 0, 0},
        {"exchange", 28, "7|X|a|b|c|55|Shells|Cap|30001|4|0|d|Hat|30002|4|-1|" + longDesc + "|", 2, 2},
        {"sell", 7, "7|Buyer|Hi" + sellRow("Ore", 9, 5, 256) + sellRow("Gem", 10, 5, 200) + sellRow("Rock", 11, 5, 0),
         3, 20},
        {"sell's second name", 7, "7|Buyer|Hi" + sellRow("Ore", 9, 5, 3, tooLong2.c_str()), 1, 20},
        {"appraise", 20, "7|Sage|Ring|30003|50|9|0||" + longDesc + "|", 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 8; s < 28; s++)
            itemTable[s] = ITEM_DATA{};
        putItem(9, "Ring", 30003);
        putItem(12, "Rope", 30004);
        ASSERT_NE(open(c.type, c.text), nullptr);
        int inUse = 0;
        for (const SHOP_ROW& r : shopRows)
            inUse += r.inUse;
        EXPECT_EQ(inUse, c.rows);
        EXPECT_EQ(shopState.shopRowCount, c.rowCount);
    }
    // The exchange limits of 0 and -1 are 1; a long description keeps 16 lines.
    open(28, cases[3].text);
    EXPECT_EQ(shopRows[0].limit, 1);
    EXPECT_EQ(shopRows[1].limit, 1);
    EXPECT_STREQ(shopRows[1].lines[15], "line15");
    EXPECT_EQ(shopState.currencyKind, 55);
    EXPECT_STREQ(shopState.currencyName, "Shells");
    // The sell count is kept whole.
    open(7, cases[4].text);
    EXPECT_EQ(shopRows[0].limit, 256);
    EXPECT_EQ(shopRows[0].usable, 1);
    EXPECT_EQ(shopRows[1].limit, 200);
    EXPECT_EQ(shopRows[2].usable, 0);
    EXPECT_EQ(shopState.bagSlotRowMap[1], 0);
    EXPECT_EQ(shopState.bagSlotRowMap[4], -1);
    // A second name past 19 bytes is cut before the two-byte character.
    open(7, cases[5].text);
    EXPECT_STREQ(shopRows[0].secondName, "ABCDEFGHIJKLMNOPQR");
    // Appraise: a bag item without a row is 20, an empty slot -1.
    open(20, cases[6].text);
    EXPECT_EQ(shopState.bagSlotRowMap[1], 0);
    EXPECT_EQ(shopState.bagSlotRowMap[4], 20);
    EXPECT_EQ(shopState.bagSlotRowMap[5], -1);
    EXPECT_STREQ(shopRows[0].lines[15], "line15");
}

TEST_F(ShopTest, TheLocksAreRaisedByTheOpenWindowAndReleasedOnEveryWayOut)
{
    putItem(9, "Ore", 31000, 5);
    const std::string sell = "7|Buyer|Hi" + sellRow("Ore", 9, 5, 3);
    struct Way {
        const char* what;
        void (*leave)();
    } ways[] = {
        {"yes on the confirmation",
         [] {
             doubleClickBag(1);
             confirmYes();
         }},
        {"cancel", [] { press(SHW_CANCEL); }},
        {"the close box", [] { press(SHW_CLOSE); }},
        {"walking away", [] { standOn(42, 30); }},
        {"the server's close", [] { wn(7, -1, NO, OBJ); }},
        {"a group-closing number", [] { wn(5, 0, 369, OBJ, "7|Shop|Again?|3"); }},
        {"log-out",
         [] {
             procNo = PROC_LOGOUT;
             resetWindowsForProc();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        procNo = PROC_FIELD;
        standOn(40, 30);
        closeAllWindows();
        resetServerWindow();
        wn(7, 0, NO, OBJ, sell.c_str());
        EXPECT_EQ(locksRaised(), 0) << "nothing is held before the window stands";
        ASSERT_NE(openAndRun(WINDOW_SHOP), nullptr);
        EXPECT_EQ(locksRaised(), 28);
        way.leave();
        tick(2);
        EXPECT_EQ(shop(), nullptr);
        EXPECT_EQ(locksRaised(), 0);
    }
    // Buy holds no slot.
    procNo = PROC_FIELD;
    ASSERT_NE(open(6, buyText(2)), nullptr);
    EXPECT_EQ(locksRaised(), 0);
}

TEST_F(ShopTest, QuantitiesStayWithinTheirLimits)
{
    // Buy: 20 pieces a row at most, none below 0.
    ASSERT_NE(open(6, buyText(2)), nullptr);
    pulse(SHW_PLUS, 22);
    EXPECT_EQ(shopRows[0].quantity, 20);
    EXPECT_EQ(heardService().back(), 55);
    pulse(SHW_MINUS, 21);
    EXPECT_EQ(shopRows[0].quantity, 0);

    // Sell: registering takes the limit, minus stops at 1, and the gold cap
    // refuses a row with the second message (heard once).
    putItem(9, "Ore", 31000, 5);
    putItem(12, "Gem", 31001);
    playerStatus.gold = 999000;
    ASSERT_NE(open(7, "7|Buyer|Hi" + sellRow("Ore", 9, 100, 3) + sellRow("Gem", 12, 5000, 1)), nullptr);
    doubleClickBag(1);
    EXPECT_EQ(shopState.shopSelection[0], 0);
    EXPECT_EQ(shopRows[0].quantity, 3);
    pulse(SHW_MINUS, 3);
    EXPECT_EQ(shopRows[0].quantity, 1);
    heardService();
    doubleClickBag(4);
    EXPECT_EQ(shopState.shopSelection[1], -1);
    EXPECT_EQ(shopState.shopMessage, SHOP_MSG_SECOND);
    EXPECT_EQ(heardService(), std::vector<int>{55});
    playerStatus.gold = 999990;   // now the total itself stands over the cap
    tick(3);
    EXPECT_EQ(heardService(), std::vector<int>{55});
    playerStatus.gold = 0;
}

TEST_F(ShopTest, TheExchangeStepFollowsTheBagRoom)
{
    // Currency kind 55: a stack of 3 in slot 8; every other bag slot full.
    struct Case {
        const char* what;
        int stack;     // the currency stack's count
        int price;     // per piece
        int held;      // pieces of currency held beyond the stack (slot 9)
        int step;      // what one plus press adds
        int message;   // what it leaves shown
    } cases[] = {
        {"one more piece empties the stack", 1, 1, 0, 1, SHOP_MSG_FIRST},
        {"a partial stack: enough pieces to empty it", 3, 1, 1, 3, SHOP_MSG_FIRST},
        {"a partial stack the currency cannot empty", 3, 2, 0, 0, SHOP_MSG_THIRD},
        {"not enough currency", 1, 5, 0, 0, SHOP_MSG_SECOND},
        {"a price of 0", 1, 0, 0, 0, SHOP_MSG_FIRST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillBag();
        putItem(8, "Shell", 30600, c.stack);
        itemTable[8].valueI12 = 55;
        if (c.held) {
            putItem(9, "Shell", 30600, c.held);
            itemTable[9].valueI12 = 55;
        }
        std::string text = "7|X|a|b|c|55|Shells|Cap|30001|" + std::to_string(c.price) + "|10|d|";
        ASSERT_NE(open(28, text), nullptr);
        EXPECT_EQ(shopState.heldCurrency, c.stack + c.held);
        pulse(SHW_PLUS);
        EXPECT_EQ(shopRows[0].quantity, c.step);
        EXPECT_EQ(shopState.shopMessage, c.message);
    }
}

TEST_F(ShopTest, YesSendsEachModesChoiceInRowOrder)
{
    putItem(9, "Ore", 31000, 5);
    putItem(12, "Gem", 31001);
    playerStatus.gold = 5000;
    const std::string sell = "7|Buyer|Hi" + sellRow("Gem", 12, 7, 1) + sellRow("Ore", 9, 5, 2);
    const std::string appraise = "7|Sage|Gem|31001|50|12|0||d|Ore|31000|60|9|0||d|";
    struct Case {
        const char* what;
        int type;
        std::string text;
        void (*choose)();
        const char* reply;
    } cases[] = {
        {"buy: two of row 1, one of row 3", 6, buyText(4),
         [] {
             // Row 3 first: the reply still follows the rows.
             pulse(SHW_PLUS + 3);
             pulse(SHW_PLUS + 1, 2);
         },
         "1|2|3|1"},
        {"sell: the bag slots and counts", 7, sell,
         [] {
             doubleClickBag(1);   // slot 9, row 1, first in the list
             doubleClickBag(4);   // slot 12, row 0
         },
         "12|1|9|2"},
        {"appraise: the bag slots", 20, appraise,
         [] {
             doubleClickBag(1);
             doubleClickBag(4);
         },
         "12|9"},
        {"exchange: rows and counts", 28, "7|X|a|b|c|-5|Shells|Cap|30001|1|10|d|Hat|30002|1|10|d|",
         [] {
             putItem(8, "Shell", 30600, 50);
             itemTable[8].valueI12 = -5;
             tick();
             pulse(SHW_PLUS + 1, 2);
         },
         "1|2"},
        {"give: the count", 31, "7|Clerk|0|a|b|c|d|1|55|Shell|desc|5|30600|10|0", [] { pulse(SHW_PLUS, 3); }, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 13; s < 28; s++)
            itemTable[s] = ITEM_DATA{};
        ASSERT_NE(open(c.type, c.text), nullptr);
        c.choose();
        confirmYes();
        EXPECT_EQ(sent(), std::vector<std::string>{reply(NO, OBJ, 0, onLine(c.reply).c_str())});
        tick();
        EXPECT_EQ(shop(), nullptr);
        EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
    }
}

TEST_F(ShopTest, RefusedConfirmationsAndCancel)
{
    struct Case {
        const char* what;
        int gold, freeSlots;
        int message;   // shown after the press; 0: the panel opens
    } cases[] = {
        {"too little gold", 10, 20, SHOP_MSG_SECOND},
        {"too little bag room", 1000, 0, SHOP_MSG_THIRD},
        {"both enough", 1000, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 8; s < 28; s++)
            itemTable[s] = ITEM_DATA{};
        if (c.freeSlots == 0)
            fillBag();
        playerStatus.gold = c.gold;
        ASSERT_NE(open(6, buyText(2, 10, 5)), nullptr);
        pulse(SHW_PLUS, 2);
        heardService();
        press(SHW_OK);
        WINDOW* w = shop();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->controls[SHW_CONFIRM_PANEL].active == CTL_ACTIVE, c.message == 0);
        if (c.message) {
            EXPECT_EQ(shopState.shopMessage, c.message);
        }
        // No keeps the choice and the window.
        if (c.message == 0) {
            at(473, 383, MOUSE_LEFT_DOWN);
            EXPECT_EQ(w->controls[SHW_CONFIRM_PANEL].active == CTL_ACTIVE, false);
            EXPECT_EQ(shopRows[0].quantity, 2);
            EXPECT_TRUE(sent().empty());
        }
    }
    press(SHW_CANCEL);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(NO, OBJ, 2, onLine("\r").c_str())});
    tick();
    EXPECT_EQ(shop(), nullptr);
}

TEST_F(ShopTest, AGroupClosingNumberClosesTheShopAndOpensTheMenu)
{
    ASSERT_NE(open(6, buyText(2)), nullptr);
    wn(5, 0, 369, OBJ, "7|Shop|Again?|3");
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, 5);
    EXPECT_NE(openAndRun(WINDOW_NPC_MENU), nullptr);
}

}   // namespace
