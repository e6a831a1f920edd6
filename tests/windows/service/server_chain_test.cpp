// The server's windows played whole through the game's wiring: "WN" lines
// through the dispatcher, each window answered as the player answers it,
// the server's next line arriving in the next frame's pump (before the
// window manager frees the window that answered), and every way out of
// each window: walking away, the server's close, a group-closing number, a
// battle starting and the log-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/action.h"
#include "core/chardata.h"
#include "core/proc.h"
#include "core/status.h"
#include "core/tokens.h"
#include "masked.h"
#include "service_fixture.h"
#include "ui/edit.h"
#include "ui/winsys.h"
#include "windows/character/items.h"
#include "windows/service/faceedit.h"
#include "windows/service/msgbox.h"
#include "windows/service/npcmenu.h"
#include "windows/service/servicewin.h"
#include "windows/service/shop.h"
#include "ui/layout.h"
#include "windows/social/chat.h"

namespace {

constexpr int OBJ = 905;
constexpr int CP_GOLD_BIT = 27;

// A buy shop of n rows "Ware<i>", price 10, five to a bag slot.
std::string buyText(int rows)
{
    std::string t = "7|Mara|Welcome|Poor|Full";
    for (int i = 0; i < rows; i++)
        t += "|Ware" + std::to_string(i) + "|" + std::to_string(30000 + i) + "|10|desc|1|5";
    return t + "|";
}

const std::string kSellOre = "7|Buyer|Hi|Ore|1|31000|5|9|0||d|3|1|";

// An "I" group: the slot, then the item's thirteen fields.
std::string itemGroup(int slot, const char* name, int count, int graphic)
{
    return std::to_string(slot) + "|" + name + "|" + std::to_string(count) + "|d|" + std::to_string(graphic) +
           "|0|0|0|0|0|0|0|0||";
}

class ServerChainTest : public ServiceTest {
protected:
    static WINDOW* box() { return findOpenWindow(WINDOW_SERVER_DIALOG_2); }
    static WINDOW* menu() { return findOpenWindow(WINDOW_NPC_MENU); }
    static WINDOW* shop() { return findOpenWindow(WINDOW_SHOP); }

    static void pressOn(const WINDOW* w, int control, int events = MOUSE_LEFT_DOWN)
    {
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 5, w->y + c.y + 5, events);
    }
    static void pressLabel(const WINDOW* w, int i) { at(w->x + 110, w->y + 142 + 14 * i + 5, MOUSE_LEFT_DOWN); }
    static void pressRow(const WINDOW* w, int row, int lineHeight)
    {
        at(w->x + 40, w->y + 18 + row * lineHeight + 8, MOUSE_LEFT_DOWN);
    }
    static int openCount(int id)
    {
        int n = 0;
        for (const WINDOW* w : openWindowTbl)
            n += w && w->id == id;
        return n;
    }
    // No window but the chat bar, no request in use, the player on 40, 30.
    static void startAfresh()
    {
        closeAllWindows();
        resetServerWindow();
        tick();
        ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
        setChatInputFocus();
        standOn(40, 30);
        sent();
    }
    // A server window of one step: its request, and the player's answer
    // with the button and text the reply carries.
    struct Step {
        const char* what;
        int type, buttons, window;
        std::string text;
        void (*answer)();
        int button;
        std::string (*replyText)();
    };
    static std::vector<Step> steps()
    {
        playerStatus.valueD16 = 240369;
        playerStatus.gold = 1000;
        auto one = [] { return std::string("1"); };
        return {
            {"a box's OK", 0, 1, WINDOW_SERVER_DIALOG_2, "Hello.", [] { pressOn(box(), DB_BUTTON); }, 1,
             [] { return std::string(); }},
            {"a choice's row", 2, 0, WINDOW_SERVER_DIALOG_2, "1\nPick one\nApple\nPear", [] { pressRow(box(), 1, 20); },
             0, one},
            {"the healer's row", 19, 2, WINDOW_SERVER_DIALOG_2, "10|3|Arin|40|", [] { pressRow(box(), 2, 16); }, 0,
             one},
            {"a picture message's OK", 37, 1, WINDOW_SERVER_DIALOG_2, "24001|It is me",
             [] { pressOn(box(), DB_BUTTON); }, 1, [] { return std::string("24001"); }},
            {"the face editor's OK", 36, 1, WINDOW_NPC_TALK, "5|Barber|Pick a face",
             [] { pressOn(findOpenWindow(WINDOW_NPC_TALK), FE_OK); }, 1,
             [] { return std::to_string(composeFaceNumber(faceEditor.face)); }},
            {"the menu's label", 5, 0, WINDOW_NPC_MENU, "7|Mara|Welcome|3", [] { pressLabel(menu(), 0); }, 0, one},
            {"the buy shop's purchase", 6, 0, WINDOW_SHOP, buyText(3),
             [] {
                 pulse(SHW_PLUS + 1, 1);
                 pressOn(shop(), SHW_OK);
                 at(110, 383, MOUSE_LEFT_DOWN);
             },
             0, [] { return onLine("1|1"); }},
        };
    }
    static bool chatHasFocus() { return pFocusEdit == &chatInput; }
    // Ctrl+Home for one frame of the windows.
    static void ctrlHome()
    {
        keyState[plat::VKEY_CONTROL] = KEY_HOLD;
        keyState[plat::VKEY_HOME] = KEY_TRIGGER;
        tick();
        keyState[plat::VKEY_CONTROL] = 0;
        keyState[plat::VKEY_HOME] = 0;
    }
};

// A box with an input answered with typed text; the server's next box comes
// in the next frame's pump, before the answered one is freed. Each box
// answers with its own number, the second input starts empty, and the chat
// line has the keyboard between the boxes and after them.
TEST_F(ServerChainTest, BoxAfterBoxEachAnswersWithItsOwnNumberAndTheChatLineGetsTheKeyboardBack)
{
    wn(1, 1 | 2, 1, OBJ, "What is your name?");
    WINDOW* w = openAndRun(WINDOW_SERVER_DIALOG_2);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(pFocusEdit, &dialogBoxWindow.dialogEdit);
    typeString("Arin");
    sent();
    pressOn(w, DB_BUTTON);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(1, OBJ, 1, "Arin")});
    wn(11, 1, 2, OBJ, "And where from?");
    EXPECT_EQ(serverWindowState.serverWindowType, 11) << "the next box is taken";
    tick();
    EXPECT_TRUE(chatHasFocus()) << "between the boxes";
    w = openAndRun(WINDOW_SERVER_DIALOG_2);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(pFocusEdit, &dialogBoxWindow.dialogEdit);
    EXPECT_STREQ(dialogBoxWindow.dialogEdit.text, "") << "the first answer stays with the first box";
    typeString("the harbour");
    pressOn(w, DB_BUTTON);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(2, OBJ, 1, "the\\Sharbour")});
    wn(0, 1, 3, OBJ, "Welcome.");
    tick();
    w = openAndRun(WINDOW_SERVER_DIALOG_2);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(chatHasFocus()) << "a box without input leaves the keyboard to the chat line";
    pressOn(w, DB_BUTTON);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(3, OBJ, 1, "")});
    tick(2);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(chatHasFocus());
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
}

// The shopkeeper's menu, "buy", two of row 1 and one of row 3, yes: the one
// reply; the server answers each step in the next frame's pump, the
// purchase with the bag and the gold and a new menu.
TEST_F(ServerChainTest, TheMenuTheBuyShopAndThePurchaseFollowEachOtherWithoutADroppedStep)
{
    playerStatus.gold = 100;
    wn(5, 0, 10, OBJ, "7|Mara|Welcome to my shop|3");
    WINDOW* w = openAndRun(WINDOW_NPC_MENU);
    ASSERT_NE(w, nullptr);
    sent();
    pressLabel(w, 0);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(10, OBJ, 0, "1")});
    wn(6, 0, 11, OBJ, buyText(4).c_str());
    ASSERT_NE(openAndRun(WINDOW_SHOP), nullptr) << "the shop answering the menu was dropped";
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, 6);
    pulse(SHW_PLUS + 1, 2);
    pulse(SHW_PLUS + 3, 1);
    sent();
    pressOn(shop(), SHW_OK);
    at(110, 383, MOUSE_LEFT_DOWN);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(11, OBJ, 0, onLine("1|2|3|1").c_str())});
    serverLine("I", {}, (itemGroup(8, "Ware1", 2, 30001) + itemGroup(9, "Ware3", 1, 30003)).c_str());
    serverLine("CP", {}, (maskOf({CP_GOLD_BIT}) + "|70").c_str());
    wn(5, 0, 12, OBJ, "7|Mara|Anything else?|3");
    ASSERT_NE(openAndRun(WINDOW_NPC_MENU), nullptr) << "the menu answering the purchase was dropped";
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowNo, 12);
    EXPECT_EQ(playerStatus.gold, 70);
    EXPECT_STREQ(itemTable[8].name, "Ware1");
    EXPECT_EQ(itemTable[9].count, 1);
    EXPECT_EQ(locksRaised(), 0);
    // The server's close of the shop that is gone leaves the menu alone.
    wn(6, -1, 11, OBJ);
    tick();
    EXPECT_NE(menu(), nullptr);
    EXPECT_TRUE(sent().empty());
}

// The sell shop and the item window exclude each other: whichever opens
// closes the other. While the shop stands its locks refuse the item
// window's moves; a move waiting in the amount popup goes with the item
// window and is never sent; after the shop every slot moves again.
TEST_F(ServerChainTest, TheSellShopsLocksHoldOffTheItemWindowAndGoWithTheShop)
{
    putItem(9, "Ore", 31000, 5);
    WINDOW* items = openItems();
    ASSERT_NE(items, nullptr);
    tick();
    requestItemMove(WINDOW_ITEMS, IW_BAG, 9, 15);
    ASSERT_NE(waitOpen(WINDOW_AMOUNT_POPUP), nullptr);
    sent();
    wn(7, 0, 20, OBJ, kSellOre.c_str());
    ASSERT_NE(openAndRun(WINDOW_SHOP), nullptr);
    tick();
    EXPECT_EQ(findOpenWindow(WINDOW_ITEMS), nullptr);
    EXPECT_EQ(findOpenWindow(WINDOW_AMOUNT_POPUP), nullptr);
    EXPECT_EQ(locksRaised(), 28);
    // A move now is refused, with or without the amount popup.
    for (bool ctrl : {false, true}) {
        keyState[plat::VKEY_CONTROL] = ctrl ? KEY_HOLD : 0;
        requestItemMove(WINDOW_ITEMS, IW_BAG, 9, 15);
        tick(12);
        EXPECT_EQ(findOpenWindow(WINDOW_AMOUNT_POPUP), nullptr) << ctrl;
    }
    keyState[plat::VKEY_CONTROL] = 0;
    EXPECT_TRUE(sent().empty());
    // Opening the item window closes the shop without an answer.
    ASSERT_NE(openItems(), nullptr);
    tick(2);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
    EXPECT_EQ(locksRaised(), 0);
    EXPECT_TRUE(sent().empty());
    keyState[plat::VKEY_CONTROL] = KEY_HOLD;
    requestItemMove(WINDOW_ITEMS, IW_BAG, 9, 15);
    keyState[plat::VKEY_CONTROL] = 0;
    EXPECT_EQ(sent(), std::vector<std::string>{line("MI", {9, 15, -1})});
}

// A sale answered, and the server's sell shop again in the next frame's
// pump: the shop that answered goes without taking the new one's request
// or its locks with it.
TEST_F(ServerChainTest, ASellShopAfterASaleStandsWithItsOwnRequestAndLocks)
{
    putItem(9, "Ore", 31000, 5);
    wn(7, 0, 20, OBJ, kSellOre.c_str());
    WINDOW* w = openAndRun(WINDOW_SHOP);
    ASSERT_NE(w, nullptr);
    const CONTROL& cell = w->controls[SHW_BAG];
    at(w->x + cell.x + 50 + 26, w->y + cell.y + 26, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    sent();
    pressOn(w, SHW_OK);
    at(110, 383, MOUSE_LEFT_DOWN);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(20, OBJ, 0, onLine("9|3").c_str())});
    wn(7, 0, 21, OBJ, kSellOre.c_str());
    tick();
    ASSERT_NE(openAndRun(WINDOW_SHOP), nullptr);
    tick(3);
    EXPECT_NE(shop(), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, 7);
    EXPECT_EQ(serverWindowState.serverWindowNo, 21);
    EXPECT_EQ(locksRaised(), 28);
    pressOn(shop(), SHW_CANCEL);
    tick();
    EXPECT_EQ(locksRaised(), 0);
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
}

// Every server window left every way while it stands, and while it still
// opens: nothing is sent, nothing stays locked, the type is free (or the
// group-closing request's), the chat line has the keyboard where the chat
// bar is up, and no window opens late.
TEST_F(ServerChainTest, EachServerWindowLeftAnyWayReleasesEverythingAndSendsNothingLate)
{
    struct Kind {
        const char* what;
        int type, buttons, window;
        std::string text;
        int locks;
    } kinds[] = {
        {"a box with an input", 1, 1, WINDOW_SERVER_DIALOG_2, "Your name?", 0},
        {"the healer", 19, 2, WINDOW_SERVER_DIALOG_2, "10|3|Arin|40|", 0},
        {"a picture message", 37, 1, WINDOW_SERVER_DIALOG_2, "24001|It is me", 0},
        {"the menu", 5, 0, WINDOW_NPC_MENU, "7|Mara|Welcome|3", 0},
        {"the buy shop", 6, 0, WINDOW_SHOP, buyText(3), 0},
        {"the sell shop", 7, 0, WINDOW_SHOP, kSellOre, 28},
        {"the face editor", 36, 1, WINDOW_NPC_TALK, "5|Barber|Pick a face", 0},
    };
    enum Way { ONE_CELL, BETWEEN_CELLS, TWO_CELLS, SERVER_CLOSE, GROUP_NUMBER, BATTLE, LOG_OUT };
    struct WayCase {
        const char* what;
        Way way;
        bool stays;
    } ways[] = {
        {"one cell away", ONE_CELL, true},
        {"stepping to the second cell", BETWEEN_CELLS, true},
        {"two cells away", TWO_CELLS, false},
        {"the server's close", SERVER_CLOSE, false},
        {"a group-closing number", GROUP_NUMBER, false},
        {"a battle starting", BATTLE, false},
        {"the log-out", LOG_OUT, false},
    };
    putItem(9, "Ore", 31000, 5);
    for (const Kind& k : kinds)
        for (const WayCase& wc : ways)
            for (bool opening : {false, true}) {
                SCOPED_TRACE(std::string(k.what) + ", " + wc.what + (opening ? ", while it opens" : ""));
                procNo = PROC_FIELD;
                procSubNo = 0;
                standOn(40, 30);
                wn(k.type, k.buttons, 30, OBJ, k.text.c_str());
                if (!opening) {
                    ASSERT_NE(openAndRun(k.window), nullptr);
                    EXPECT_EQ(locksRaised(), k.locks);
                }
                sent();
                bool chatBarUp = true;
                switch (wc.way) {
                case ONE_CELL: standOn(41, 31); break;
                case BETWEEN_CELLS:
                    playerGridX = 42;
                    playerMapX = 41.5f * 64;
                    break;
                case TWO_CELLS: standOn(40, 28); break;
                case SERVER_CLOSE: wn(k.type, -1, 30, OBJ); break;
                case GROUP_NUMBER: wn(5, 0, 369, OBJ + 1, "7|Oswin|Something else?|3"); break;
                case BATTLE:
                    inBattle = 1;
                    procSubNo = FIELD_BATTLE_CAPTURE;
                    resetWindowsForProc();
                    deleteAllAction();
                    chatBarUp = false;
                    break;
                case LOG_OUT:
                    loggingOut = 1;
                    procNo = PROC_LOGOUT;
                    resetWindowsForProc();
                    chatBarUp = false;
                    break;
                }
                tick(15);
                bool stays = wc.stays;
                EXPECT_EQ(findOpenWindow(k.window) != nullptr, stays || (wc.way == GROUP_NUMBER && k.type == 5));
                EXPECT_TRUE(sent().empty());
                EXPECT_EQ(locksRaised(), stays ? k.locks : 0);
                int type = stays ? k.type : wc.way == GROUP_NUMBER ? 5 : NO_SERVER_WINDOW;
                EXPECT_EQ(serverWindowState.serverWindowType, type);
                if (wc.way == GROUP_NUMBER) {
                    EXPECT_NE(menu(), nullptr);
                    EXPECT_EQ(serverWindowState.serverWindowNo, 369);
                }
                if (chatBarUp) {
                    EXPECT_EQ(pFocusEdit, stays && k.type == 1 ? &dialogBoxWindow.dialogEdit : &chatInput);
                }
                inBattle = loggingOut = 0;
                procNo = PROC_FIELD;
                procSubNo = 0;
                closeAllWindows();
                resetServerWindow();
                tick();
                ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
                chatBarMode = 0;
                setChatInputFocus();
                sent();
            }
}

// Each window answered frees its type as it answers: the server's next
// window, arriving in the next frame's pump before the answered one is
// freed, opens and stays, whether a plain box or of the same kind, and
// answers with its own number.
TEST_F(ServerChainTest, EachAnsweredWindowLetsTheServersNextWindowOpenAndStay)
{
    const std::vector<Step> kinds = steps();
    for (const Step& first : kinds)
        for (const Step* next : {&kinds[0], &first}) {
            if (next == &first && &first == &kinds[0])
                continue;
            SCOPED_TRACE(std::string(first.what) + ", then " + next->what);
            startAfresh();
            wn(first.type, first.buttons, 30, OBJ, first.text.c_str());
            ASSERT_NE(openAndRun(first.window), nullptr);
            first.answer();
            EXPECT_EQ(sent(), std::vector<std::string>{reply(30, OBJ, first.button, first.replyText().c_str())});
            wn(next->type, next->buttons, 31, OBJ, next->text.c_str());
            EXPECT_EQ(serverWindowState.serverWindowType, next->type) << "the next window was dropped as busy";
            tick();
            ASSERT_NE(openAndRun(next->window), nullptr);
            tick(3);
            ASSERT_EQ(openCount(next->window), 1);
            EXPECT_EQ(serverWindowState.serverWindowType, next->type);
            next->answer();
            EXPECT_EQ(sent(), std::vector<std::string>{reply(31, OBJ, next->button, next->replyText().c_str())});
            tick(2);
            EXPECT_EQ(openCount(next->window), 0);
            EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
        }
}

// A group-closing request while the server's window still opens or
// stands: one window, showing and answering the newest request, and none
// opening late.
TEST_F(ServerChainTest, AGroupClosingRequestEndsInOneWindowAnsweringTheNewestRequest)
{
    const std::vector<Step> kinds = steps();
    const Step firsts[] = {kinds[0], kinds[4], kinds[5], kinds[6]};
    Step newest[] = {kinds[0], kinds[4], kinds[5], kinds[6]};
    newest[0].text = "Oswin here.";
    newest[1].text = "5|Oswin|Another face";
    newest[2].text = "7|Oswin|Something else?|3";
    newest[3].text = buyText(4);
    for (const Step& first : firsts)
        for (const Step& n : newest)
            for (bool opening : {true, false}) {
                SCOPED_TRACE(std::string(first.what) + (opening ? ", opening" : ", open") + ", then " + n.what);
                startAfresh();
                wn(first.type, first.buttons, 30, OBJ, first.text.c_str());
                if (!opening) {
                    ASSERT_NE(openAndRun(first.window), nullptr);
                }
                wn(n.type, n.buttons, 369, OBJ + 1, n.text.c_str());
                tick(15);
                ASSERT_EQ(openCount(n.window), 1);
                if (first.window != n.window) {
                    EXPECT_EQ(findOpenWindow(first.window), nullptr);
                }
                EXPECT_EQ(serverWindowState.serverWindowType, n.type);
                EXPECT_EQ(serverWindowState.serverWindowNo, 369);
                EXPECT_EQ(locksRaised(), 0);
                if (n.window == WINDOW_NPC_MENU) {
                    EXPECT_STREQ(serverMenu.title, "Oswin");
                }
                n.answer();
                EXPECT_EQ(sent(), std::vector<std::string>{reply(369, OBJ + 1, n.button, n.replyText().c_str())});
                tick(15);
                EXPECT_EQ(openCount(n.window), 0) << "a second window opened late";
                EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
            }
}

// The chat bar swapped by Ctrl+Home while a box's input has the keyboard:
// the new form takes the keyboard, the box keeps what was typed into it,
// a click on the input gives it back, and the answer is the box's text
// alone, the chat line keeping its own.
TEST_F(ServerChainTest, SwappingTheChatBarWhileABoxInputTypesKeepsEachTextWithItsOwner)
{
    wn(1, 1, 40, OBJ, "Your name?");
    WINDOW* w = openAndRun(WINDOW_SERVER_DIALOG_2);
    ASSERT_NE(w, nullptr);
    typeString("Ar");
    ctrlHome();
    tick();
    EXPECT_EQ(chatBarMode, 1);
    ASSERT_NE(findOpenWindow(WINDOW_CHAT_BAR_COLLAPSED), nullptr);
    EXPECT_TRUE(chatHasFocus());
    typeString("hi");
    EXPECT_STREQ(dialogBoxWindow.dialogInputs[0].data(), "Ar");
    at(w->x + 100, w->y + dialogBoxWindow.dialogBox.inputY[0] + 8, MOUSE_LEFT_DOWN);
    ASSERT_EQ(pFocusEdit, &dialogBoxWindow.dialogEdit);
    typeString("in");
    sent();
    pressOn(w, DB_BUTTON);
    EXPECT_EQ(sent(), std::vector<std::string>{reply(40, OBJ, 1, "Arin")});
    tick(2);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(chatHasFocus());
    EXPECT_STREQ(chatInput.text, "hi");
    // Swapped back while a box types, the full bar takes the keyboard too.
    wn(1, 1, 41, OBJ, "Your town?");
    ASSERT_NE(openAndRun(WINDOW_SERVER_DIALOG_2), nullptr);
    ctrlHome();
    tick();
    EXPECT_EQ(chatBarMode, 0);
    EXPECT_TRUE(chatHasFocus());
    EXPECT_EQ(pFocusEditCtl, findOpenWindow(WINDOW_CHAT_BAR)->controls[0].data);
}

}   // namespace
