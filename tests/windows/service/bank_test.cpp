// The bank and the feed box through the game's wiring: the server's "WN"
// opens them with a whole storage, the grids and the keypad send their
// requests, and every way out closes what they opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/action.h"
#include "core/chardata.h"
#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "core/storage.h"
#include "game/shell.h"
#include "platform/keys.h"
#include "service_fixture.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/input.h"
#include "ui/winsys.h"
#include "windows/service/bank.h"
#include "windows/service/feedbox.h"
#include "windows/service/servicewin.h"
#include "windows/social/chat.h"

namespace {

// The two values differ, so a reply that swapped them would not match.
constexpr int OBJ = 907;
constexpr int NO = 44;

// A whole storage: the first `items` slots hold a stack of 3, the first
// `pets` stored pets are in use.
std::string wholeStorage(int items, int pets, int gold)
{
    // A used item is six fields, and an empty one is six as well, a 0 and five blanks, so the
    // records behind it keep their places. A pet is 5 + 28 = 33 fields. wholeStorage(2, 1, 500)
    // fills items 0 and 1 and the first pet, and ends in "|500".
    std::string s = "A";
    for (int n = 0; n < STORAGE_ITEM_COUNT; n++)
        s += n < items ? "|" + std::to_string(27000 + n) + "|3|0|Herb||A herb" : "|0|||||";
    for (int k = 0; k < STORAGE_PET_COUNT; k++) {
        // The -1 in the second field marks a free pet slot. The name is there either way, so it
        // cannot be what tells them apart.
        s += k < pets ? "|Pochi|5|1|80|20" : "|Pochi|-1|1|80|20";
        for (int f = 0; f < 28; f++)
            s += "|1";
    }
    return s + "|" + std::to_string(gold);
}

class BankTest : public ServiceTest {
protected:
    static WINDOW* bank() { return findOpenWindow(WINDOW_BANK); }
    static WINDOW* feedBox() { return findOpenWindow(WINDOW_FEED_BOX); }
    static WINDOW* popup() { return findOpenWindow(WINDOW_AMOUNT_POPUP); }

    static std::string bankReply(const char* text) { return reply(NO, OBJ, 0, onLine(text).c_str()); }

    // The centre of a grid cell: bank grids start at (13, 26), the feed box's at (12, 39).
    static void onCell(const WINDOW* w, int control, int n, int events)
    {
        // Both grids have five cells to a row, 50 apart across and 52 down, and 24 more reaches
        // the middle. Bank cell 7 is column 2, row 1: 13 + 100 + 24 = 137 and 26 + 52 + 24 = 102
        // from the control's corner.
        bool feed = w->id == WINDOW_FEED_BOX;
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + (feed ? 12 : 13) + 50 * (n % 5) + 24, w->y + c.y + (feed ? 39 : 26) + 52 * (n / 5) + 24,
           events);
    }
    static void doubleClick(const WINDOW* w, int control, int n)
    {
        // Press and double arrive together in one frame, with no first press before them. That is
        // enough for the item grids; the pet rows need the real sequence of hostClick.
        onCell(w, control, n, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    }
    static void pressOn(const WINDOW* w, int control, int events = MOUSE_LEFT_DOWN)
    {
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 3, w->y + c.y + 3, events);
    }
    // One message from the host per frame, pumped as the main loop does,
    // then a field frame: the focused field's keys, the windows.
    void hostFrame(plat::Msg m)
    {
        // The order matters: the message must be pumped before the edit field and the windows look
        // at the keys, and the triggers go last, so that one key press counts for a single frame.
        host->inject(m);
        pumpMessages();
        handleEditKeys();
        tick();
        clearKeyTriggers();
    }
    // A click as the host reports it: the move there, the press (the second
    // press of a double-click when `second`) and the release.
    void hostClick(int x, int y, bool second = false)
    {
        // Three frames, so the windows see the mouse arrive before the button goes down, and see
        // it down before it is released.
        hostFrame({plat::MSG_MOUSEMOVE, 0, 0, x, y});
        hostFrame({second ? plat::MSG_LBUTTONDBLCLK : plat::MSG_LBUTTONDOWN, 0, 0, x, y});
        hostFrame({plat::MSG_LBUTTONUP, 0, 0, x, y});
    }
    void hostKey(uint32_t key)
    {
        hostFrame({plat::MSG_KEYDOWN, key});
        hostFrame({plat::MSG_KEYUP, key});
    }
    static WINDOW* openBank(int items, int pets, int gold, int type = BANK_TYPE)
    {
        wn(type, 0, NO, OBJ, wholeStorage(items, pets, gold).c_str());
        WINDOW* w = openAndRun(WINDOW_BANK);
        // Drops the lines and sounds of opening, so a test sees just what its own actions cause.
        sent();
        heardService();
        return w;
    }
};

// A storage text starting with "A" opens the bank, while one starting with "I", for a single item,
// must not. The loop then runs both bank types, which share the window and its behaviour but have
// their own pictures.
TEST_F(BankTest, OpensOnlyOnAWholeStorageAndARefreshKeepsThePage)
{
    wn(BANK_TYPE, 0, NO, OBJ, "I|3|27000|1|0|Herb||d");
    tick(15);
    EXPECT_EQ(bank(), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW) << "a partial record opens nothing";

    struct Case {
        int type;
        int window, items, pets, money;
    } cases[] = {{BANK_TYPE, 244390, 244391, 244392, 244393}, {BANK_TYPE_ALT, 244320, 244321, 244323, 244322}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        WINDOW* w = openBank(2, 1, 500, c.type);
        ASSERT_NE(w, nullptr);
        // Reads the picture at the time of the call, so the same lambda shows the change after a
        // page button is pressed.
        auto picture = [&](int i) { return static_cast<CTL_IMAGE_DATA*>(w->controls[i].data)->graphicNo; };
        EXPECT_EQ(picture(BKW_PICTURE), c.window);
        EXPECT_EQ(picture(BKW_LEFT_PANEL), c.items);
        pressOn(w, BKW_ITEM_PAGE);
        // Pressing the button of the open page gives the refusal sound 55, the one the refused
        // moves below give too.
        EXPECT_EQ(heardService(), std::vector<int>{55}) << "the page shown already";
        pressOn(w, BKW_PET_PAGE);
        EXPECT_EQ(picture(BKW_LEFT_PANEL), c.pets);
        EXPECT_EQ(picture(BKW_RIGHT_PANEL), 243145);
        pressOn(w, BKW_WITHDRAW);
        EXPECT_EQ(picture(BKW_LEFT_PANEL), c.money);
        EXPECT_EQ(picture(BKW_RIGHT_PANEL), 243144);
        // A mark typed by nobody: if the refresh rebuilt the window or reset the page, the 7 would
        // be gone.
        w->controls[BKW_WITHDRAW_PAD].state = 7;
        // The same type again: the view takes it, the page and amount stay.
        wn(c.type, 0, NO, OBJ, wholeStorage(5, 0, 900).c_str());
        tick();
        // The pointer must be the same, so the reply updated the open window and did not replace
        // it.
        ASSERT_EQ(bank(), w);
        EXPECT_EQ(storageView.bankGold, 900);
        EXPECT_EQ(picture(BKW_RIGHT_PANEL), 243144);
        EXPECT_EQ(w->controls[BKW_WITHDRAW_PAD].state, 7);
        EXPECT_TRUE(sent().empty());
        closeAllWindows();
        EXPECT_EQ(sent(), std::vector<std::string>{bankReply("C")});
        tick();
    }
}

// Bag slots keep their own numbers and storage slots count from 100. Bag cell 0 is slot 8, so with
// two items stored the deposit is "I|8|102|-1": from 8 to the first free storage slot, 102. The
// withdrawal takes stored cell 1 to bag slot 10, as 8 and 9 are taken. The -1 stands for the whole
// stack.
TEST_F(BankTest, DoubleClicksMoveToTheFirstFreeSlotOrAreRefused)
{
    putItem(8, "Sword", 30001);
    putItem(9, "Bound", 30002, 0, 0x40);
    // A full target or an empty cell is refused with sound 55, but the item with flag 0x40 is
    // refused in silence.
    struct Case {
        const char* what;
        int storedItems;
        int control, cell;
        bool bagFull;
        std::vector<std::string> want;
        std::vector<int> heard;
    } cases[] = {
        {"a deposit", 2, BKW_RIGHT_PANEL, 0, false, {"I|8|102|-1"}, {51}},
        {"into a full storage", 20, BKW_RIGHT_PANEL, 0, false, {}, {55}},
        {"an empty cell", 2, BKW_RIGHT_PANEL, 5, false, {}, {55}},
        {"an item that may not be stored", 2, BKW_RIGHT_PANEL, 1, false, {}, {}},
        {"a withdrawal", 2, BKW_LEFT_PANEL, 1, false, {"I|101|10|-1"}, {51}},
        {"into a full bag", 2, BKW_LEFT_PANEL, 1, true, {}, {55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slots 8 and 9 stay used throughout, so filling or freeing those from 10 up decides
        // whether the bag has room.
        for (int s = 10; s < ITEM_SLOT_COUNT; s++)
            itemTable[s].used = c.bagFull ? 1 : 0;
        WINDOW* w = openBank(c.storedItems, 0, 0);
        ASSERT_NE(w, nullptr);
        keyState[plat::VKEY_CONTROL] = KEY_HOLD;   // the whole stack, no amount popup
        doubleClick(w, c.control, c.cell);
        keyState[plat::VKEY_CONTROL] = 0;
        std::vector<std::string> want;
        for (const std::string& t : c.want)
            want.push_back(bankReply(t.c_str()));
        EXPECT_EQ(sent(), want);
        EXPECT_EQ(heardService(), c.heard);
        closeAllWindows();
        tick();
        sent();
    }
}

// The maximum is the smaller of the gold on the giving side and the room left up to 1000000 on the
// taking side. With 999000 stored, a deposit of 5000 is held to 1000; with 999990 in hand, a
// withdrawal of 500 is held to 10.
TEST_F(BankTest, TheKeypadsStopAtTheirMaxima)
{
    struct Case {
        int control;
        int playerGold, storedGold;
        int max;
    } cases[] = {
        {BKW_DEPOSIT, 5000, 1000000, 0}, {BKW_DEPOSIT, 5000, 999000, 1000}, {BKW_DEPOSIT, 300, 10, 300},
        {BKW_WITHDRAW, 999990, 500, 10}, {BKW_WITHDRAW, 0, 800, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " " << c.playerGold << " " << c.storedGold);
        playerStatus.gold = c.playerGold;
        WINDOW* w = openBank(0, 0, c.storedGold);
        ASSERT_NE(w, nullptr);
        pressOn(w, c.control);
        EXPECT_EQ(pFocusEdit, &bankState.bankAmountField) << "the typed digits go to the keypad";
        int pad = c.control == BKW_DEPOSIT ? BKW_DEPOSIT_PAD : BKW_WITHDRAW_PAD;
        // An amount far over, taken back one digit: held to the maximum.
        w->controls[pad].state = 999999999;
        // Losing a digit leaves 99999999, still above each maximum in the table, so the result
        // shows the limit and not the typed number. The key is set for one tick and then cleared,
        // or the next case would start with it down.
        keyState[plat::VKEY_BACK] = KEY_TRIGGER;
        tick();
        keyState[plat::VKEY_BACK] = 0;
        EXPECT_EQ(w->controls[pad].state, c.max);
        sent();
        closeAllWindows();
        tick();
        sent();
    }
}

// The chat line and the keypad both take typed keys, and the focused field decides which one gets
// them. The digits 4 and 2 go through the host and make 42, so the whole path from key message to
// amount is covered.
TEST_F(BankTest, BackspaceReachesTheKeypadOnlyWhileItHasTheKeyboard)
{
    playerStatus.gold = 5000;
    ASSERT_EQ(setChatInputFocus(), 1);
    host->injectText("ab");
    pumpMessages();
    tick();
    ASSERT_STREQ(chatInput.text, "ab");
    WINDOW* w = openBank(0, 0, 0);
    ASSERT_NE(w, nullptr);
    pressOn(w, BKW_DEPOSIT);
    ASSERT_EQ(pFocusEdit, &bankState.bankAmountField);
    hostKey(plat::VKEY_0 + 4);
    hostKey(plat::VKEY_0 + 2);
    // A reference into the window, so it follows the amount as keys arrive. It must not be used
    // after the window is closed.
    int& amount = w->controls[BKW_DEPOSIT_PAD].state;
    ASSERT_EQ(amount, 42);
    // Backspace typed in the chat line, then, after a press on the window,
    // in the keypad's field.
    struct Case {
        // The cases run in order on the same window. The first turns "ab" into "a" and leaves 42;
        // the second turns 42 into 4 and leaves "a".
        bool chatFocused;
        int amount;
        const char* chat;
    } cases[] = {{true, 42, "a"}, {false, 4, "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chatFocused);
        if (c.chatFocused)
            setChatInputFocus();
        else
            pressOn(w, BKW_LEFT_PANEL);
        hostKey(plat::VKEY_BACK);
        EXPECT_EQ(amount, c.amount);
        EXPECT_STREQ(chatInput.text, c.chat);
    }
    closeAllWindows();
    tick();
    sent();
}

// Own pets are numbered from 0 and stored ones from 100. With two on each side, a double-click on
// stored row 1 sends "P|101|2", into the first free own slot. Five pets fill a side, and then
// nothing is sent.
TEST_F(BankTest, APetRowDoubleClickedOrCarriedMovesThePet)
{
    for (int p = 0; p < PET_SLOT_COUNT; p++)
        petOrder[p] = {1, (int16_t)p, p};
    struct Case {
        const char* what;
        int ownPets, storedPets;
        int from, to;         // row controls; to -1: a double-click on from
        const char* wanted;   // nullptr: nothing sent
    } cases[] = {
        {"a stored pet double-clicked", 2, 2, BKW_STORED_ROW + 1, -1, "P|101|2"},
        {"an own pet double-clicked", 2, 2, BKW_OWN_ROW + 1, -1, "P|1|102"},
        {"a stored pet, no free own slot", 5, 2, BKW_STORED_ROW, -1, nullptr},
        {"an own pet, no free stored slot", 2, 5, BKW_OWN_ROW, -1, nullptr},
        {"a stored pet carried to an empty own row", 2, 2, BKW_STORED_ROW, BKW_OWN_ROW + 2, "P|100|2"},
        {"an own pet carried to an empty stored row", 2, 2, BKW_OWN_ROW, BKW_STORED_ROW + 2, "P|0|102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int p = 0; p < PET_SLOT_COUNT; p++)
            petTable[p].used = p < c.ownPets ? 1 : 0;
        WINDOW* w = openBank(0, c.storedPets, 0);
        ASSERT_NE(w, nullptr);
        pressOn(w, BKW_PET_PAGE);
        heardService();
        auto rowX = [&](int control) { return w->x + w->controls[control].x + 30; };
        auto rowY = [&](int control) { return w->y + w->controls[control].y + 30; };
        hostClick(rowX(c.from), rowY(c.from));
        // A single press already starts a drag, so the second press of a double-click arrives
        // while the pet is being carried. It has to move the pet to the other side, not drop it
        // where it was.
        EXPECT_TRUE(isDragOn()) << "the first press picks the pet up";
        if (c.to < 0)
            hostClick(rowX(c.from), rowY(c.from), true);
        else
            hostClick(rowX(c.to), rowY(c.to));
        std::vector<std::string> want;
        if (c.wanted)
            want.push_back(bankReply(c.wanted));
        EXPECT_EQ(sent(), want);
        // Holds for the refused cases as well: a pet that cannot move must not stay on the mouse.
        EXPECT_FALSE(isDragOn());
        closeAllWindows();
        tick();
        sent();
    }
}

TEST_F(BankTest, TheFeedBoxTakesKind54AndRefusesKinds38And52)
{
    // Kind 54 is taken though it bears the mark checked below, so the mark does not by itself mean
    // refused. Kind 10 shows the flag's part: with 0x20 it is refused, without it taken.
    struct Case {
        int kind, flags;
        bool sent;
    } cases[] = {{54, 0, true}, {38, 0, false}, {52, 0, false}, {10, 0x20, false}, {10, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.flags);
        putItem(8, "Food", 30005, 0, c.flags);
        itemTable[8].valueI12 = c.kind;
        wn(FEED_BOX_TYPE, 0, NO, OBJ, wholeStorage(3, 0, 0).c_str());
        WINDOW* w = openAndRun(WINDOW_FEED_BOX);
        ASSERT_NE(w, nullptr);
        sent();
        // Opening is cleared away first, so an empty sound list below proves the refusal itself
        // was silent.
        heardService();
        doubleClick(w, FBW_BAG, 0);
        std::vector<std::string> want;
        if (c.sent)
            want.push_back(bankReply("I|8|103|-1"));
        EXPECT_EQ(sent(), want);
        EXPECT_EQ(heardService(), c.sent ? std::vector<int>{51} : std::vector<int>{}) << "refused silently";
        // The mark: kinds 38, 52, 54 and the bits 0x60.
        EXPECT_EQ(!queued(23040).empty(), c.kind != 10 || c.flags != 0);
        closeAllWindows();
        EXPECT_TRUE(sent().empty()) << "the feed box sends nothing as it closes";
        tick();
    }
}

// The screen is split at x = 320: with the mouse at 319 the panel is drawn at 413, and one pixel
// further at 0. The third case does the same from a stored pet's row.
TEST_F(BankTest, APetsPanelLiesOnTheScreenHalfAwayFromTheMouse)
{
    petTable[0].used = 1;
    petOrder[0] = {1, 0, 0};
    WINDOW* w = openBank(0, 1, 0);
    ASSERT_NE(w, nullptr);
    // The mouse positions 319 and 320 are fixed screen values that must fall on the own pet's row,
    // so the window has to open at this place.
    ASSERT_EQ(w->x, 20);
    pressOn(w, BKW_PET_PAGE);
    const CONTROL& own = w->controls[BKW_OWN_ROW];
    const CONTROL& stored = w->controls[BKW_STORED_ROW];
    struct Case {
        int x, y;
        int panelX;
    } cases[] = {
        {319, w->y + own.y + 30, 413},
        {320, w->y + own.y + 30, 0},
        {w->x + stored.x + 30, w->y + stored.y + 30, 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        at(c.x, c.y);
        std::vector<DISP_ENTRY> panel = queued(244373);
        ASSERT_EQ(panel.size(), 1u);
        EXPECT_EQ(panel[0].x, c.panelX);
    }
    // The next row is 69 lower, and with one pet stored it is empty.
    at(w->x + stored.x + 30, w->y + stored.y + 69 + 30);   // an empty stored row: no panel
    EXPECT_TRUE(queued(244373).empty());
}

// Three kinds of window times seven ways out. Each run has the amount popup open on top, since
// closing the storage must take that with it. The two bank types send a single "C" whichever way
// they close, and the feed box sends nothing.
TEST_F(BankTest, EveryWayOutFreesTheTypeClosesThePopupAndSendsOneClose)
{
    enum Way { CLOSE_BOX, CLOSE_BUTTON, WALK_AWAY, SERVER_CLOSE, SCREEN_CHANGE, LOG_OUT, LINK_DROPPED };
    struct WayCase {
        const char* what;
        Way way;
    } ways[] = {
        {"the close box", CLOSE_BOX},         {"the close button", CLOSE_BUTTON}, {"one cell away", WALK_AWAY},
        {"the server's close", SERVER_CLOSE}, {"a battle", SCREEN_CHANGE},        {"the log-out", LOG_OUT},
        {"the link dropped", LINK_DROPPED},
    };
    struct Kind {
        int type, window, closeBox, closeButton, bag;
        bool sendsClose;
    } kinds[] = {
        {BANK_TYPE, WINDOW_BANK, BKW_CLOSE_BOX, BKW_CLOSE, BKW_RIGHT_PANEL, true},
        {BANK_TYPE_ALT, WINDOW_BANK, BKW_CLOSE_BOX, BKW_CLOSE, BKW_RIGHT_PANEL, true},
        {FEED_BOX_TYPE, WINDOW_FEED_BOX, FBW_CLOSE_BOX, FBW_CLOSE, FBW_BAG, false},
    };
    putItem(8, "Potion", 30003, 5);
    for (const Kind& k : kinds)
        for (const WayCase& wc : ways) {
            SCOPED_TRACE(testing::Message() << k.type << ", " << wc.what);
            // The battle, log-out and lost-link cases leave these changed, and walking away moves
            // the player to 41, so the field state is rebuilt before the next window opens.
            inBattle = loggingOut = 0;
            procNo = PROC_FIELD;
            procSubNo = 0;
            standOn(40, 30);
            wn(k.type, 0, NO, OBJ, wholeStorage(1, 1, 100).c_str());
            WINDOW* w = openAndRun(k.window);
            ASSERT_NE(w, nullptr);
            // A stack double-clicked into the storage asks for its amount.
            doubleClick(w, k.bag, 0);
            ASSERT_NE(waitOpen(WINDOW_AMOUNT_POPUP), nullptr);
            tick();
            EXPECT_NE(popup(), nullptr);
            // Whatever opening sent is dropped, so the comparison at the end covers the closing
            // alone.
            sent();
            switch (wc.way) {
            case CLOSE_BOX: pressOn(w, k.closeBox); break;
            case CLOSE_BUTTON: pressOn(w, k.closeButton); break;
            case WALK_AWAY: standOn(41, 30); break;
            // The -1 makes this message a close. A bank still answers it with its own "C".
            case SERVER_CLOSE: wn(k.type, -1, NO, OBJ); break;
            case SCREEN_CHANGE:
                inBattle = 1;
                // The screen cases change the state first and then call the reset themselves,
                // because the reset acts on the state it finds.
                procSubNo = FIELD_BATTLE_CAPTURE;
                resetWindowsForProc();
                break;
            case LOG_OUT:
                loggingOut = 1;
                procNo = PROC_LOGOUT;
                resetWindowsForProc();
                break;
            case LINK_DROPPED:
                procNo = PROC_CONNECTION_LOST;
                resetWindowsForProc();
                break;
            }
            // Several frames, as a closing window and its popup may not be gone in the first one.
            tick(15);
            EXPECT_EQ(findOpenWindow(k.window), nullptr);
            EXPECT_EQ(popup(), nullptr);
            EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
            // No lock may outlast the windows, whichever way they were closed.
            EXPECT_EQ(locksRaised(), 0);
            std::vector<std::string> want;
            if (k.sendsClose)
                want.push_back(bankReply("C"));
            EXPECT_EQ(sent(), want);
            // Back on the field for the next case, the chat bar up again.
            closeAllWindows();
            resetServerWindow();
            ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
        }
}

}   // namespace
