// The bank, the feed box and the trade played across each other through the
// game's wiring: the server's item, storage and trade lines arriving while
// another window or a drag stands, the windows excluding each other, and
// what each leaves behind for the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/action.h"
#include "core/chardata.h"
#include "core/proc.h"
#include "core/status.h"
#include "core/storage.h"
#include "core/tradedata.h"
#include "masked.h"
#include "service_fixture.h"
#include "ui/controls.h"
#include "ui/winsys.h"
#include "windows/character/itemslots.h"
#include "windows/service/bank.h"
#include "windows/service/servicewin.h"
#include "windows/service/trade.h"

namespace {

constexpr int OBJ = 909;
constexpr int NO = 46;

std::string num(int v) { return encodeIntArg(v); }
std::string str(const char* t) { return encodeStrArg(t); }

// An "I" group: the slot, then the item's thirteen fields with its flags.
std::string itemGroup(int slot, const char* name, int count, int graphic, int flags)
{
    return std::to_string(slot) + "|" + name + "|" + std::to_string(count) + "|d|" + std::to_string(graphic) +
           "|0|0|0|0|" + std::to_string(flags) + "|0|0|0||";
}

// An "IA" record: every slot empty but slot 9, the ore.
std::string wholeBagWithOre()
{
    std::string s = "0";
    for (int slot = 0; slot < ITEM_SLOT_COUNT; slot++)
        s += slot == 9 ? "|Ore|5|d|31000|0|0|0|0|1|0|0|0|" : std::string(13, '|');
    return s + "|";
}

// A whole storage: the first `items` slots hold a stack of 3.
std::string wholeStorage(int items, int gold)
{
    std::string s = "A";
    for (int n = 0; n < STORAGE_ITEM_COUNT; n++)
        s += n < items ? "|" + std::to_string(27000 + n) + "|3|0|Herb||A herb" : "|0|||||";
    for (int k = 0; k < STORAGE_PET_COUNT; k++) {
        s += "|Pochi|-1|1|80|20";
        for (int f = 0; f < 28; f++)
            s += "|1";
    }
    return s + "|" + std::to_string(gold);
}

class StorageTradeChainTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        putItem(9, "Ore", 31000, 5, 1);
        putItem(12, "Axe", 31001, 0, 1);
        putItem(3, "Helm", 31003, 0, 1);
        playerStatus.gold = 1000;
    }

    static WINDOW* trade() { return findOpenWindow(WINDOW_TRADE); }
    static WINDOW* bank() { return findOpenWindow(WINDOW_BANK); }

    static void raw(const std::string& m)
    {
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(m.c_str(), out.data(), (int)out.size());
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), (size_t)n).c_str()), 0) << m;
    }
    static WINDOW* startTradeByServer()
    {
        raw(std::string("TRS ") + str("Bob") + num(0));
        WINDOW* w = openAndRun(WINDOW_TRADE);
        sent();
        heardService();
        return w;
    }
    static WINDOW* openBank(int items)
    {
        wn(BANK_TYPE, 0, NO, OBJ, wholeStorage(items, 100).c_str());
        WINDOW* w = openAndRun(WINDOW_BANK);
        sent();
        heardService();
        return w;
    }
    // The centre of a trade pane's item cell, and of a bank grid's cell.
    static void onTradeCell(int pane, int i, int events)
    {
        const WINDOW* w = trade();
        const CONTROL& c = w->controls[pane];
        at(w->x + c.x + 13 + (i % 5) * 50 + 24, w->y + c.y + 26 + (i / 5) * 52 + 24, events);
    }
    static void onBankCell(int control, int n, int events)
    {
        const WINDOW* w = bank();
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 13 + 50 * (n % 5) + 24, w->y + c.y + 26 + 52 * (n / 5) + 24, events);
    }
    static void pressTrade(int control)
    {
        const WINDOW* w = trade();
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 5, w->y + c.y + 5, MOUSE_LEFT_DOWN);
    }
    static std::string bankReply(const char* text) { return reply(NO, OBJ, 0, onLine(text).c_str()); }
    // The own side of the trade shows what the bag holds, slot by slot.
    static std::string ownViewMismatch()
    {
        std::string out;
        for (int n = 0; n < TRADE_ITEM_COUNT; n++)
            if ((tradeData.tradeItems[OWN_TRADE_SIDE][n].used != 0) != (itemTable[8 + n].used != 0))
                out += " " + std::to_string(8 + n);
        return out;
    }
};

// The server changes the bag under an open trade with slots 9 and 12
// offered: the offer follows the items that stay in the bag and lets go of
// those that leave it, each offered slot keeps exactly its one lock, the
// own side shows the bag as it is, and the show line names what is
// offered.
TEST_F(StorageTradeChainTest, TheServersBagChangesUnderAnOpenTradeKeepOfferLocksAndOwnSideInStep)
{
    struct Case {
        const char* what;
        std::string line;
        std::string shown;
    } cases[] = {
        {"\"I\" refilling an offered slot", "I " + str(itemGroup(9, "Ore", 2, 31000, 1).c_str()), "TROP 9|0|12|1  0 "},
        {"\"I\" emptying an offered slot", "I " + str("9|||||||||||||||"), "TROP 12|1  0 "},
        {"\"SI\" to an empty bag slot", "SI " + num(9) + num(20), "TROP 20|0|12|1  0 "},
        {"\"SI\" between two offered slots", "SI " + num(9) + num(12), "TROP 12|0|9|1  0 "},
        {"\"SI\" of an offered item onto the body", "SI " + num(9) + num(2), "TROP 12|1  0 "},
        {"\"SI\" of the body's item into the bag", "SI " + num(3) + num(15), "TROP 9|0|12|1  0 "},
        {"\"SI\" of an offered item with the body's", "SI " + num(3) + num(12), "TROP 9|0  0 "},
        {"\"IA\" of the whole bag", "IA " + str(wholeBagWithOre().c_str()), "TROP 9|0  0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putItem(9, "Ore", 31000, 5, 1);
        putItem(12, "Axe", 31001, 0, 1);
        putItem(3, "Helm", 31003, 0, 1);
        for (int s : {2, 15, 20})
            itemTable[s] = ITEM_DATA{};
        ASSERT_NE(startTradeByServer(), nullptr);
        onTradeCell(TRW_BAG_PANE, 1, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
        onTradeCell(TRW_BAG_PANE, 4, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
        ASSERT_EQ(locksRaised(), 2);
        raw(c.line);
        tick();
        int offered = 0;
        for (int p = 0; p < TRADE_ITEM_COUNT; p++)
            if (int slot = getTradeOfferItem(p); slot >= 0) {
                offered++;
                EXPECT_EQ(itemSlotLock[slot], 1) << slot;
                EXPECT_NE(itemTable[slot].used, 0) << slot;
            }
        EXPECT_EQ(locksRaised(), offered);
        EXPECT_EQ(ownViewMismatch(), "");
        sent();
        pressTrade(TRW_SHOW);
        EXPECT_EQ(sent(), std::vector<std::string>{c.shown});
        pressTrade(TRW_CLOSE);
        tick(3);
        EXPECT_EQ(trade(), nullptr);
        EXPECT_EQ(locksRaised(), 0);
        sent();
    }
}

// The bank and the trade exclude each other: a trade asked while the bank
// stands with a move waiting in the amount popup closes the bank (one "C",
// the popup gone, the type free); the bank's request during the trade
// cancels the trade ("TROC" 0) and opens on the server's storage with no
// lock of the offer left.
TEST_F(StorageTradeChainTest, TheBankAndTheTradeCloseEachOtherWithoutLeavingALockOrAType)
{
    ASSERT_NE(openBank(1), nullptr);
    onBankCell(BKW_RIGHT_PANEL, 1, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    ASSERT_NE(waitOpen(WINDOW_AMOUNT_POPUP), nullptr);
    tick();
    sent();
    raw(std::string("TRS ") + str("Bob") + num(0));
    ASSERT_NE(openAndRun(WINDOW_TRADE), nullptr);
    tick(3);
    EXPECT_EQ(bank(), nullptr);
    EXPECT_EQ(findOpenWindow(WINDOW_AMOUNT_POPUP), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
    onTradeCell(TRW_BAG_PANE, 1, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    EXPECT_EQ(locksRaised(), 1);
    std::vector<std::string> lines = sent();
    EXPECT_EQ(lines, std::vector<std::string>{bankReply("C")}) << "the bank's close, once, and nothing more";
    wn(BANK_TYPE, 0, NO, OBJ, wholeStorage(2, 100).c_str());
    ASSERT_NE(openAndRun(WINDOW_BANK), nullptr);
    tick(3);
    EXPECT_EQ(trade(), nullptr);
    EXPECT_EQ(locksRaised(), 0);
    EXPECT_EQ(getTradeOfferItem(0), -1);
    EXPECT_EQ(sent(), std::vector<std::string>{clientLine("TROC", {0})});
    EXPECT_EQ(serverWindowState.serverWindowType, BANK_TYPE);
    EXPECT_EQ(storageView.bankItems[STORAGE_SIDE][1].used, 1);
    // The bank moves the ore the offer held.
    keyState[plat::VKEY_CONTROL] = KEY_HOLD;
    onBankCell(BKW_RIGHT_PANEL, 1, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    keyState[plat::VKEY_CONTROL] = 0;
    EXPECT_EQ(sent(), std::vector<std::string>{bankReply("I|9|102|-1")});
}

// A drag from a bank grid whose slot the server empties before the drop:
// the drop asks to move nothing, and a move of the slot's new item goes out
// as usual.
TEST_F(StorageTradeChainTest, ADragWhoseSlotTheServerEmptiedDropsWithoutARequest)
{
    struct Case {
        const char* what;
        int fromControl, fromCell, toControl, toCell;
        std::string empty;
        std::vector<std::string> sends;
    } cases[] = {
        {"from the storage", BKW_LEFT_PANEL, 0, BKW_RIGHT_PANEL, 10, "", {bankReply("I|100|18|-1")}},
        {"from the storage, emptied", BKW_LEFT_PANEL, 0, BKW_RIGHT_PANEL, 10, "WN", {}},
        {"from the bag", BKW_RIGHT_PANEL, 1, BKW_LEFT_PANEL, 5, "", {bankReply("I|9|105|-1")}},
        {"from the bag, emptied", BKW_RIGHT_PANEL, 1, BKW_LEFT_PANEL, 5, "I", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putItem(9, "Ore", 31000, 5, 1);
        ASSERT_NE(openBank(1), nullptr);
        onBankCell(c.fromControl, c.fromCell, MOUSE_LEFT_DOWN);
        ASSERT_TRUE(isDragOn());
        if (c.empty == "WN")
            wn(BANK_TYPE, 0, NO, OBJ, "I|0|0|0|||||");
        else if (c.empty == "I")
            raw("I " + str("9|||||||||||||||"));
        tick();
        keyState[plat::VKEY_CONTROL] = KEY_HOLD;
        onBankCell(c.toControl, c.toCell, 0);
        onBankCell(c.toControl, c.toCell, MOUSE_LEFT_DOWN);
        tick(2);
        keyState[plat::VKEY_CONTROL] = 0;
        EXPECT_EQ(sent(), c.sends);
        EXPECT_EQ(findOpenWindow(WINDOW_AMOUNT_POPUP), nullptr);
        cancelDrag();
        closeAllWindows();
        resetServerWindow();
        tick();
        sent();
    }
}

// A pet offered in the trade that the server takes from the pet slots
// ("KP" with an empty record): it leaves the offer and the own side, as an
// emptied item slot does.
TEST_F(StorageTradeChainTest, APetTheServerTakesLeavesTheOfferAndTheOwnSide)
{
    petTable[1] = PET_DATA{};
    petTable[1].used = 1;
    std::snprintf(petTable[1].name, sizeof petTable[1].name, "Pochi");
    ASSERT_NE(startTradeByServer(), nullptr);
    ASSERT_EQ(tradeData.tradePets[OWN_TRADE_SIDE][1].used, 1);
    ASSERT_EQ(addTradeOfferPet(0, 1), 1);
    raw(std::string("KP ") + num(1) + str((maskOf({}) + "|").c_str()));
    tick();
    ASSERT_EQ(petTable[1].used, 0);
    EXPECT_EQ(getTradeOfferPet(0), -1);
    EXPECT_EQ(tradeData.tradePets[OWN_TRADE_SIDE][1].used, 0);
    sent();
    pressTrade(TRW_SHOW);
    EXPECT_EQ(sent(), std::vector<std::string>{"TROP   0 "});
    petTable[1] = PET_DATA{};
}

// A pet the server changes while it is offered ("KP" with a new level):
// it stays in the offer and the own side shows its new record.
TEST_F(StorageTradeChainTest, APetTheServerChangesStaysOfferedWithItsNewRecord)
{
    petTable[1] = PET_DATA{};
    petTable[1].used = 1;
    petTable[1].level = 5;
    ASSERT_NE(startTradeByServer(), nullptr);
    ASSERT_EQ(addTradeOfferPet(0, 1), 1);
    raw(std::string("KP ") + num(1) + str((maskOf({9}) + "|12").c_str()));
    tick();
    EXPECT_EQ(getTradeOfferPet(0), 1);
    EXPECT_EQ(tradeData.tradePets[OWN_TRADE_SIDE][1].used, 1);
    EXPECT_EQ(tradeData.tradePets[OWN_TRADE_SIDE][1].level, 12);
    sent();
    pressTrade(TRW_SHOW);
    EXPECT_EQ(sent(), std::vector<std::string>{"TROP  1|0 0 "});
    petTable[1] = PET_DATA{};
}

}   // namespace
