// The trade played through the game's wiring: the server's trade lines
// through the dispatcher, the window answered as the player answers it, and
// every way out of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/action.h"
#include "core/chardata.h"
#include "core/proc.h"
#include "core/status.h"
#include "core/tradedata.h"
#include "game/process.h"
#include "net/net.h"
#include "platform/platform.h"
#include "service_fixture.h"
#include "ui/actionmenu.h"
#include "ui/dialogs.h"
#include "ui/winsys.h"
#include "windows/service/servicewin.h"
#include "windows/service/trade.h"

namespace {

// The arguments in a string each (the encoders answer in one buffer).
std::string num(int v) { return encodeIntArg(v); }
std::string str(const char* t) { return encodeStrArg(t); }

class TradeTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        putItem(9, "Ore", 31000, 5, 1);
        putItem(12, "Axe", 31001, 0, 1);
        putItem(14, "Ring", 31002, 0, 0);   // may not be traded
        std::snprintf(playerStatus.name, sizeof playerStatus.name, "Me");
        playerStatus.gold = 1000;
    }

    static WINDOW* trade() { return findOpenWindow(WINDOW_TRADE); }

    // A line through the dispatcher with its arguments in the line's order.
    static void raw(const std::string& m)
    {
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(m.c_str(), out.data(), (int)out.size());
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), (size_t)n).c_str()), 0) << m;
    }
    static void trs(const char* name) { raw(std::string("TRS ") + str(name) + num(0)); }
    static void troc(int state) { raw(std::string("TROC ") + num(state)); }
    static void bare(const char* name) { raw(std::string(name) + " "); }

    static WINDOW* startByServer()
    {
        trs("Bob");
        WINDOW* w = openAndRun(WINDOW_TRADE);
        sent();
        heardService();
        return w;
    }

    // A point of a pane's item cell i.
    static Point cell(int pane, int i)
    {
        const WINDOW* w = trade();
        const CONTROL& c = w->controls[pane];
        return {w->x + c.x + 13 + (i % 5) * 50 + 24, w->y + c.y + 26 + (i / 5) * 52 + 24};
    }
    static void doubleClick(Point p) { at(p, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE); }
    static void pressControl(int control)
    {
        const WINDOW* w = trade();
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 5, w->y + c.y + 5, MOUSE_LEFT_DOWN);
    }
    // A point of a pane's tab k (0 items, 1 pets, 2 gold).
    static Point tab(int pane, int k)
    {
        const WINDOW* w = trade();
        const CONTROL& c = w->controls[pane];
        return {w->x + c.x + 12 + 85 * k + 5, w->y + c.y + 245};
    }
    static void typeDigit(int d)
    {
        keyState[plat::VKEY_0 + d] = KEY_TRIGGER;
        tick();
        keyState[plat::VKEY_0 + d] = 0;
    }
    static bool chatHasFocus() { return pFocusEdit == &chatInput; }
    // The offer of slots 9 and 12, by double-clicks in the bag pane.
    static void offerTwo()
    {
        doubleClick(cell(TRW_BAG_PANE, 1));
        doubleClick(cell(TRW_BAG_PANE, 4));
    }
};

TEST_F(TradeTest, TheBagPaneOffersTradeableItemsAndShowSendsTheLists)
{
    WINDOW* w = startByServer();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(tradeData.tradePartnerName, "Bob");
    EXPECT_EQ(tradeData.tradeItems[OWN_TRADE_SIDE][1].used, 1);
    // The editing layout from the first run: the bag right, the partner hidden.
    EXPECT_EQ(w->controls[TRW_BAG_PANE].x, 287);
    EXPECT_EQ(w->controls[TRW_BAG_THUMB].x, 287 + 252);
    EXPECT_EQ(w->controls[TRW_PARTNER_PANE].active, 0);
    EXPECT_EQ(w->controls[TRW_CONFIRM].active, 0);
    offerTwo();
    doubleClick(cell(TRW_BAG_PANE, 6));   // the ring may not be traded
    EXPECT_EQ(heardService(), std::vector<int>{55});
    EXPECT_EQ(locksRaised(), 2);
    EXPECT_EQ(getTradeOfferItem(0), 9);
    EXPECT_EQ(getTradeOfferItem(1), 12);
    // Confirming before showing is refused.
    pressControl(TRW_CONFIRM);
    pressControl(TRW_SHOW);
    std::vector<std::string> lines = sent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "TROP 9|0|12|1  0 ");
    EXPECT_EQ(tradeData.tradeOwnState, TRADE_SHOWN);
    // The slide: the offer pane moves over the bag, the partner's pane shows.
    tick(21);
    EXPECT_EQ(w->controls[TRW_OFFER_PANE].x, 285);
    tick();
    EXPECT_EQ(tradeState.tradeSlideState, TRADE_SLIDE_SHOWN);
    EXPECT_EQ(w->controls[TRW_OFFER_PANE].x, 287);
    EXPECT_EQ(w->controls[TRW_BAG_PANE].active, 0);
    EXPECT_EQ(w->controls[TRW_PARTNER_PANE].active, CTL_ACTIVE);
    EXPECT_EQ(w->controls[TRW_CONFIRM].active, CTL_ACTIVE);
    EXPECT_EQ(w->controls[TRW_SHOW].active, 0);
}

TEST_F(TradeTest, ConfirmWaitsForThePartnerAndHalfASecond)
{
    startByServer();
    offerTwo();
    pressControl(TRW_SHOW);
    tick(21);
    sent();
    heardService();
    pressControl(TRW_CONFIRM);   // the partner has shown nothing yet
    EXPECT_EQ(heardService(), std::vector<int>{55});
    EXPECT_TRUE(sent().empty());
    bare("TROP");
    raw(std::string("TRLG ") + num(250));
    raw(std::string("TRLI ") + str("0|Gem||a gem|555|0|0|0|0|1|0|0|2|"));
    EXPECT_EQ(tradeData.tradePartnerState, TRADE_SHOWN);
    EXPECT_EQ(tradeData.tradePartnerGold, 250);
    EXPECT_STREQ(tradeData.tradeItems[PARTNER_SIDE][0].name, "Gem");
    lastActionRequestTick = 0;
    tradeState.tradeConfirmTick = 0;
    host->advance(1000);
    pressControl(TRW_CONFIRM);
    EXPECT_EQ(sent(), std::vector<std::string>{clientLine("TROC", {1})});
    EXPECT_EQ(tradeData.tradeOwnState, TRADE_CONFIRMED);
    pressControl(TRW_CONFIRM);   // within 500 ms
    EXPECT_TRUE(sent().empty());
    // The partner withdraws: back to shown, its side emptied, the own offer kept.
    bare("TRCL");
    EXPECT_EQ(tradeData.tradeOwnState, TRADE_SHOWN);
    EXPECT_EQ(tradeData.tradePartnerState, TRADE_EDITING);
    EXPECT_EQ(tradeData.tradePartnerGold, 0);
    EXPECT_EQ(tradeData.tradeItems[PARTNER_SIDE][0].used, 0);
    EXPECT_EQ(locksRaised(), 2);
    tick(5);
    EXPECT_EQ(tradeState.tradeSlideState, TRADE_SLIDE_SHOWN);
    // The partner confirms; the own confirm after confirming sends "TRCL".
    bare("TROP");
    troc(1);
    EXPECT_EQ(tradeData.tradePartnerState, TRADE_CONFIRMED);
    host->advance(600);
    pressControl(TRW_CONFIRM);
    EXPECT_EQ(sent(), std::vector<std::string>{clientLine("TROC", {1})});
    host->advance(600);
    pressControl(TRW_CONFIRM);
    EXPECT_EQ(sent(), std::vector<std::string>{clientLine("TRCL", {})});
    EXPECT_EQ(tradeData.tradeOwnState, TRADE_EDITING);
    EXPECT_EQ(tradeData.tradePartnerState, TRADE_SHOWN);
    troc(3);   // no such state
    EXPECT_EQ(tradeData.tradePartnerState, TRADE_SHOWN);
    EXPECT_NE(trade(), nullptr);
}

TEST_F(TradeTest, ServerItemUpdatesMoveOrDropOfferedSlots)
{
    startByServer();
    offerTwo();
    // "SI" moves the offered ore to slot 20; the mirror and the lock follow.
    raw(std::string("SI ") + num(9) + num(20));
    EXPECT_EQ(getTradeOfferItem(0), 20);
    EXPECT_EQ(itemSlotLock[20], 1);
    EXPECT_EQ(itemSlotLock[9], 0);
    EXPECT_EQ(tradeData.tradeItems[OWN_TRADE_SIDE][12].used, 1);
    // "I" empties the offered axe's slot: it leaves the offer with its lock.
    raw(std::string("I ") + str("12|||||||||||||||"));
    EXPECT_EQ(itemTable[12].used, 0);
    EXPECT_EQ(getTradeOfferItem(1), -1);
    EXPECT_EQ(locksRaised(), 1);
    pressControl(TRW_SHOW);
    std::vector<std::string> lines = sent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "TROP 20|0  0 ");
}

TEST_F(TradeTest, TradeLinesAreHeldWhereTheyMustBe)
{
    struct Case {
        const char* what;
        int loggingOut, inBattle, returnTown;
        bool opens, partnerShown;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"in the field", 0, 0, 0, true, true, {}},
        {"logged out", 1, 0, 0, false, false, {}},
        {"in battle", 0, 1, 0, false, false, {}},
        {"going back to town", 0, 0, 1, false, true, {clientLine("TROC", {0})}},
        {"going back to town in battle", 0, 1, 1, false, false, {clientLine("TROC", {0})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loggingOut = c.loggingOut;
        inBattle = c.inBattle;
        returnTownFlag = c.returnTown;
        trs("Bob");
        bare("TROP");
        EXPECT_EQ(tradeData.tradePartnerState, c.partnerShown ? TRADE_SHOWN : TRADE_EDITING);
        loggingOut = inBattle = 0;
        returnTownFlag = 0;
        EXPECT_EQ(waitOpen(WINDOW_TRADE) != nullptr, c.opens);
        EXPECT_EQ(sent(), c.sent);
        closeAllWindows();
        tradeData = {};
        sent();
    }
}

TEST_F(TradeTest, ThePartnerListAsksAndTheChosenRowStartsTheTrade)
{
    lastActionRequestTick = 0;
    raw(std::string("TRPL ") + str("Ann|Bob|"));
    ASSERT_NE(waitOpen(WINDOW_LIST_SELECT), nullptr);
    ASSERT_NE(listSelectWindow.listSelCallback, nullptr);
    EXPECT_STREQ(listSelectWindow.listSelEntries[1].data(), "Bob");
    listSelectWindow.listSelCallback(1, "Bob");
    EXPECT_EQ(sent(), std::vector<std::string>{clientLine("TRS", {1})});
    ASSERT_NE(waitOpen(WINDOW_TRADE), nullptr);
    EXPECT_STREQ(tradeData.tradePartnerName, "Bob");
}

// Every way out of the trade window: the locks all go back, "TROC" 0 goes
// out only when the player ended the trade, and the bag is as the server
// last sent it.
TEST_F(TradeTest, EveryWayOutReleasesTheOfferAndCancelsOnlyThePlayersOwn)
{
    enum Way { CLOSE_BUTTON, WALK_AWAY, SERVER_CANCEL, SERVER_DONE, OTHER_WINDOW, LOG_OUT, LINK_DROPPED };
    struct Case {
        const char* what;
        Way way;
        bool cancels;
    };
    const Case cases[] = {
        {"the close button", CLOSE_BUTTON, true},
        {"walking one cell away", WALK_AWAY, true},
        {"the server's cancel", SERVER_CANCEL, false},
        {"the server's finished trade", SERVER_DONE, false},
        {"a server window of the same group", OTHER_WINDOW, true},
        {"the log-out", LOG_OUT, false},
        {"the link dropped", LINK_DROPPED, false},
    };
    for (const Case& c : cases) {
        for (bool shown : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (shown ? ", offer shown" : ""));
            procNo = PROC_FIELD;
            procSubNo = 0;
            standOn(40, 30);
            ASSERT_NE(startByServer(), nullptr);
            offerTwo();
            if (shown) {
                pressControl(TRW_SHOW);
                tick(3);
            }
            EXPECT_EQ(locksRaised(), 2);
            sent();
            switch (c.way) {
            case CLOSE_BUTTON: pressControl(TRW_CLOSE); break;
            case WALK_AWAY: standOn(41, 30); break;
            case SERVER_CANCEL: troc(0); break;
            case SERVER_DONE: troc(2); break;
            case OTHER_WINDOW: wn(5, 0, 30, 905, "7|Mara|Welcome|3"); break;
            case LOG_OUT:
                loggingOut = 1;
                procNo = PROC_LOGOUT;
                resetWindowsForProc();
                break;
            case LINK_DROPPED:
                netBroken = 1;
                pumpNetwork();
                resetWindowsForProc();
                break;
            }
            tick(15);
            EXPECT_EQ(trade(), nullptr);
            EXPECT_EQ(locksRaised(), 0);
            std::vector<std::string> lines = sent();
            if (c.cancels)
                EXPECT_EQ(lines, std::vector<std::string>{clientLine("TROC", {0})});
            else
                EXPECT_TRUE(lines.empty()) << lines[0];
            for (int p = 0; p < TRADE_ITEM_COUNT; p++)
                EXPECT_EQ(getTradeOfferItem(p), -1);
            EXPECT_STREQ(itemTable[9].name, "Ore");
            EXPECT_STREQ(itemTable[12].name, "Axe");
            EXPECT_EQ(tradeData.tradeClosedByServer, 0);
            loggingOut = 0;
            netBroken = 0;
            procNo = PROC_FIELD;
            closeAllWindows();
            resetServerWindow();
            tick();
            ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
            sent();
        }
    }
}

// The gold tab hands the keyboard to the keypad; leaving the tab or the
// window hands it back to the chat line, and typed digits reach the keypad
// only while it has it.
TEST_F(TradeTest, TheGoldTabTakesTheKeyboardAndEveryCloseGivesItBack)
{
    enum Way { CLOSE_BUTTON, SERVER_DONE, WALK_AWAY };
    const struct {
        const char* what;
        Way way;
    } ways[] = {
        {"the close button", CLOSE_BUTTON}, {"the server's finished trade", SERVER_DONE}, {"walking away", WALK_AWAY}};
    for (const auto& c : ways) {
        SCOPED_TRACE(c.what);
        standOn(40, 30);
        WINDOW* w = startByServer();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(chatHasFocus());
        typeDigit(4);
        at(tab(TRW_BAG_PANE, TRADE_TAB_GOLD), MOUSE_LEFT_DOWN);
        ASSERT_EQ(tradeState.tradeBagTab, TRADE_TAB_GOLD);
        EXPECT_EQ(w->controls[TRW_KEYPAD].state, 0) << "typed while the chat line had the keyboard";
        EXPECT_EQ(pFocusEdit, &tradeState.tradeGoldField);
        EXPECT_LT(tradeState.tradeGoldField.y, 0) << "the field lies off the window";
        typeDigit(7);
        typeDigit(5);
        EXPECT_EQ(w->controls[TRW_KEYPAD].state, 75);
        at(tab(TRW_BAG_PANE, TRADE_TAB_ITEMS), MOUSE_LEFT_DOWN);
        EXPECT_TRUE(chatHasFocus());
        at(tab(TRW_BAG_PANE, TRADE_TAB_GOLD), MOUSE_LEFT_DOWN);
        ASSERT_EQ(pFocusEdit, &tradeState.tradeGoldField);
        switch (c.way) {
        case CLOSE_BUTTON: pressControl(TRW_CLOSE); break;
        case SERVER_DONE: troc(2); break;
        case WALK_AWAY: standOn(41, 30); break;
        }
        tick(15);
        ASSERT_EQ(trade(), nullptr);
        EXPECT_TRUE(chatHasFocus());
        sent();
    }
}

// The partner's pane and the own offer pane fade to half while their side
// has confirmed: background, tabs and item pictures alike.
TEST_F(TradeTest, AConfirmedSidesPaneIsDrawnAtHalfAlpha)
{
    const std::string gem = std::string("TRLI ") + str("0|Gem||a gem|31002|0|0|0|0|1|0|0|2|");
    startByServer();
    offerTwo();
    raw(gem);
    pressControl(TRW_SHOW);
    bare("TROP");
    tick(22);
    ASSERT_EQ(tradeState.tradeSlideState, TRADE_SLIDE_SHOWN);
    lastActionRequestTick = 0;
    tradeState.tradeConfirmTick = 0;
    host->advance(1000);
    enum Step { NONE, PARTNER_CONFIRMS, OWN_CONFIRM, PARTNER_WITHDRAWS };
    const struct {
        const char* what;
        Step step;
        int own, partner;   // the alpha of each pane's pieces
    } steps[] = {
        {"both shown", NONE, 255, 255},
        {"the partner confirms", PARTNER_CONFIRMS, 255, 127},
        {"the own confirm", OWN_CONFIRM, 127, 127},
        {"the partner withdraws and shows again", PARTNER_WITHDRAWS, 255, 255},
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.what);
        switch (c.step) {
        case NONE: break;
        case PARTNER_CONFIRMS: troc(1); break;
        case OWN_CONFIRM: pressControl(TRW_CONFIRM); break;
        case PARTNER_WITHDRAWS:
            bare("TRCL");
            bare("TROP");
            raw(gem);
            break;
        }
        tick();
        // The offer pane's items background, its ore, the partner's background and gem.
        const struct {
            int graphic, alpha;
        } pieces[] = {{244367, c.own}, {31000, c.own}, {244368, c.partner}, {31002, c.partner}};
        for (const auto& p : pieces) {
            std::vector<DISP_ENTRY> drawn = queued(p.graphic);
            ASSERT_EQ(drawn.size(), 1u) << p.graphic;
            EXPECT_EQ(drawn[0].attr.color[3], p.alpha) << p.graphic;
        }
        // The pane's colour word itself is left whole for the slide.
        EXPECT_EQ(tradePaneColour(TRADE_PANE_OFFER), 0xFFFFFFFFu);
    }
}

// A pet's detail panel lies on the screen half away from the mouse.
TEST_F(TradeTest, APetsPanelLiesOnTheHalfAwayFromTheMouse)
{
    petTable[0].used = 1;
    petOrder[0] = {1, 0, 0};
    WINDOW* w = startByServer();
    ASSERT_EQ(w->x, 20);
    at(tab(TRW_BAG_PANE, TRADE_TAB_PETS), MOUSE_LEFT_DOWN);
    const CONTROL& pane = w->controls[TRW_BAG_PANE];
    const struct {
        int x, panelX;
    } cases[] = {{319, 413}, {320, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        at(c.x, w->y + pane.y + 26 + 30);
        std::vector<DISP_ENTRY> panel = queued(244373);
        ASSERT_EQ(panel.size(), 1u);
        EXPECT_EQ(panel[0].x, c.panelX);
    }
}

}   // namespace

namespace {

// A second "TRS" while a trade stands: the open window starts over with the
// new partner, the old offer's locks go back and nothing is sent.
TEST_F(TradeTest, ANewTradeWhileOneStandsStartsTheWindowOver)
{
    WINDOW* w = startByServer();
    offerTwo();
    pressControl(TRW_SHOW);
    tick(5);
    sent();
    trs("Cid");
    tick();
    EXPECT_EQ(trade(), w);
    EXPECT_STREQ(tradeData.tradePartnerName, "Cid");
    EXPECT_EQ(locksRaised(), 0);
    EXPECT_EQ(tradeData.tradeOwnState, TRADE_EDITING);
    EXPECT_EQ(tradeState.tradeSlideState, TRADE_SLIDE_EDITING);
    EXPECT_EQ(w->controls[TRW_OFFER_PANE].x, 15);
    EXPECT_TRUE(sent().empty());
    offerTwo();
    EXPECT_EQ(locksRaised(), 2);
}

}   // namespace
