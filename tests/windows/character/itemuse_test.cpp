/*
 * Drives the windows that choose whom an item is used on, from the server's replies to the line
 * that names the choice. A list reply opens the target list, a press on one of its rows asks for
 * details with GPDI, and the details reply opens a selection whose row sends IDF. While that chain
 * stands, the item's slot is counted in itemSlotLock and the chain itself in itemTargetPopupCount.
 * The tests follow these counts through replacement, going back and closing, then compare the
 * chain with the other windows that hold an item.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

#include "core/records.h"
#include "core/serverwin.h"
#include "field/hooks.h"
#include "field/map.h"
#include "item_fixture.h"
#include "net/hooks.h"
#include "ui/dialogs.h"
#include "ui/hooks.h"
#include "windows/character/items.h"
#include "windows/character/itemuse.h"
#include "windows/character/skilluse.h"
#include "windows/service/servicewin.h"

namespace {

constexpr int POTION = 20010;
constexpr int ITEM_SLOT = 12;

class ItemUseTest : public ItemTest {
protected:
    // The list reply carries names and flags but no slot, so itemActionSlot has to be set before a
    // list arrives: the lock lands on that slot. Object id 7 is what lets a party entry be
    // recognised as the player himself.
    void SetUp() override
    {
        ItemTest::SetUp();
        std::snprintf(playerStatus.name, sizeof playerStatus.name, "Hero");
        playerStatus.objectId = 7;
        putItem(ITEM_SLOT, "Potion", POTION);
        itemTable[ITEM_SLOT].valueI6 = 1;
        itemSlots.itemActionSlot = ITEM_SLOT;   // "ID" was sent for it
    }

    // The table keeps the task pointer, so the ACTION must outlive the test's use of it; the
    // callers pass statics. At most 28 bytes of name and the terminator are written. With a null
    // task the name argument goes unused.
    static void member(int slot, int id, ACTION* task, const char* name)
    {
        partyTable[slot].used = 1;
        partyTable[slot].objectId = id;
        partyTable[slot].task = task;
        if (task)
            std::snprintf(task->charaText + CHARA_NAME, 29, "%s", name);
    }

    // The life points follow from the level, so a test can tell pets apart by them: level 7 gives
    // 70 of 140.
    static void pet(int slot, const char* name, int16_t state, int level)
    {
        PET_DATA& p = petTable[slot];
        p.used = 1;
        p.state = state;
        p.level = level;
        p.lp = 10 * level;
        p.maxLp = 20 * level;
        std::snprintf(p.name, sizeof p.name, "%s", name);
    }

    // Null when the window is not open. The press helpers below use the result unchecked, so a
    // test asserts the window first.
    static WINDOW* list() { return findOpenWindow(WINDOW_LIST_SELECT_2); }
    static WINDOW* details() { return findOpenWindow(WINDOW_CHAR_SELECT_LIST); }

    // Row k of the open list or character selection.
    static void pressListRow(int k) { at(list()->x + 45, list()->y + 55 + 20 * k + 5, MOUSE_LEFT_DOWN); }
    // Rows are 20 pixels high and the press lands 5 pixels into one: row 2 is pressed at 70 + 40 +
    // 5 = 115 below the window's top.
    static void pressDetailRow(int k) { at(details()->x + 45, details()->y + 70 + 20 * k + 5, MOUSE_LEFT_DOWN); }
    // Button 0 leaves the selection and button 1 goes back to the list; both sit at the same
    // height.
    static void pressDetailButton(int b)
    {
        at(details()->x + (b == 0 ? 155 : 307), details()->y + 205, MOUSE_LEFT_DOWN);
    }

    // The list arrives and its window opens.
    static WINDOW* listArrives(const char* text)
    {
        // The parser is called directly, as if the line had just come in. The window is not there
        // at once, hence the wait; a null result means it never opened.
        netHooks.parseItemTargetList(text);
        return waitOpen(WINDOW_LIST_SELECT_2);
    }
    static WINDOW* detailsArrive(const char* text)
    {
        netHooks.parseItemTargetDetail(text);
        return waitOpen(WINDOW_CHAR_SELECT_LIST);
    }

    // All three must hold together: a chain that forgot its slot but left a lock count behind
    // would keep the item unusable.
    static bool chainIdle()
    {
        return itemSlots.itemUseSlot == -1 && itemSlots.itemTargetPopupCount == 0 && locksClear();
    }
};

TEST_F(ItemUseTest, TheListHoldsThePlayerHisPartyAndUpToTenEntriesInAll)
{
    // Static because partyTable keeps their addresses after member() returns.
    static ACTION a{}, b{}, c{};
    member(0, 7, nullptr, "");   // the player himself
    member(1, 21, &a, "Mira");
    member(2, 22, &b, "Oren");
    member(3, 23, nullptr, "");   // no field character: no name
    (void)c;
    // The player and three party members take four places, so of the eight pairs sent only p1 to
    // p6 fit; p7 and p8 are dropped. Party slot 0 has the player's own id and adds no second
    // entry.
    ASSERT_NE(listArrives("p1|0|p2|1|p3|0|p4|0|p5|0|p6|0|p7|0|p8|0|"), nullptr);
    const ITEM_USE_STATE& s = itemUseState;
    ASSERT_EQ(s.targetCount, 10);
    const char* names[] = {"Hero", "Mira", "Oren", "", "p1", "p2", "p3", "p4", "p5", "p6"};
    // Kind 0 is the player, 1 a party member, and 2 or 3 a listed name by its flag: p2 came with
    // flag 1 and gets kind 3. The colour separates only the player, the party and the rest.
    const int16_t kinds[] = {0, 1, 1, 1, 2, 3, 2, 2, 2, 2};
    const uint8_t colors[] = {5, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; i++) {
        EXPECT_STREQ(s.targets[(size_t)i].name, names[i]) << i;
        EXPECT_EQ(s.targets[(size_t)i].kind, kinds[i]) << i;
        EXPECT_EQ(s.targetColors[(size_t)i], colors[i]) << i;
    }
    EXPECT_EQ(listSelect2Window.list2Count, 10);
    // Compares addresses: the window reads the names straight from itemUseState, so that array
    // must stay valid while the list is open.
    EXPECT_EQ(listSelect2Window.list2Texts, s.targetNames.data());
    EXPECT_EQ(itemSlots.itemUseSlot, ITEM_SLOT);
    EXPECT_EQ(itemSlotLock[ITEM_SLOT], 1);
    EXPECT_EQ(itemSlots.itemTargetPopupCount, 1);

    // A reply without pairs lists the player and his party only.
    ASSERT_NE(listArrives(""), nullptr);
    EXPECT_EQ(itemUseState.targetCount, 4);
    // The new list came while the old one was open. Two more frames give the old one time to go: a
    // lock of 2 would mean its count stayed behind, 0 that it took the new list's count with it.
    tick(2);
    EXPECT_EQ(itemSlotLock[ITEM_SLOT], 1) << "the replaced list gave its count back";
    EXPECT_EQ(itemSlots.itemTargetPopupCount, 1);
}

TEST_F(ItemUseTest, NamesAreCutAtTheirFieldsNeverInsideACharacter)
{
    // Ten two-byte characters, 20 bytes. A name here keeps at most 17 bytes, which would split the
    // ninth character, so the cut falls back to 16.
    std::string ten(20, '\0');
    for (int i = 0; i < 10; i++) {
        ten[(size_t)(2 * i)] = '\xB0';
        ten[(size_t)(2 * i + 1)] = '\xA1';
    }
    // The leading "a" shifts the pairs by one byte, so eight of them end exactly at 17. Plain
    // letters fill all 17. The sequence \z stands for a separator inside a name and comes out as
    // "|".
    std::string reply = ten + "|0|a" + ten + "|0|" + std::string(30, 'x') + "|0|a\\zb|0|";
    ASSERT_NE(listArrives(reply.c_str()), nullptr);
    EXPECT_EQ(std::string(itemUseState.targets[1].name), ten.substr(0, 16));
    EXPECT_EQ(std::string(itemUseState.targets[2].name), "a" + ten.substr(0, 16));
    EXPECT_EQ(std::string(itemUseState.targets[3].name), std::string(17, 'x'));
    EXPECT_STREQ(itemUseState.targets[4].name, "a|b");

    // The details of another player: names of up to 127 bytes into 20.
    pressListRow(4);
    EXPECT_EQ(sent(), std::vector<std::string>{line("GPDI", {4})});
    std::string longName;
    // 63 two-byte characters make 126 bytes, and the "x" below brings the name to 127.
    for (int i = 0; i < 63; i++)
        longName += "\xB0\xA1";
    longName += "x";
    // Each group is a name and six numbers. The level is the first number, the health the second
    // and maxFp the last, so 12, 30 and 7 are looked for below.
    std::string groups = longName + "|12|30|40|50|6|7|" + std::string(200, 'y') + "|3|0|1|2|3|4|";
    ASSERT_NE(detailsArrive(groups.c_str()), nullptr);
    ASSERT_EQ(itemUseState.detailCount, 2);
    const ITEM_TARGET_DETAIL& d = itemUseState.details[0];
    // The field holds 19 bytes and a terminator. The tenth character would need bytes 19 and 20,
    // so nine remain, 18 bytes; the single-byte name next to it keeps all 19.
    EXPECT_EQ(std::string(d.name), longName.substr(0, 18));
    EXPECT_EQ(d.level, 12);
    EXPECT_EQ(d.health, 30);
    EXPECT_EQ(d.maxFp, 7);
    EXPECT_EQ(std::string(itemUseState.details[1].name), std::string(19, 'y'));
    EXPECT_EQ(itemUseState.details[1].level, 3);
}

TEST_F(ItemUseTest, ChoosingOneselfListsThePetsNotInTheFieldAndTheChoiceNamesItsIndex)
{
    pet(0, "Wolf", 1, 5);
    pet(1, "Hawk", 3, 6);   // walking in the field: not listed
    pet(2, "Bear", 0, 7);
    std::snprintf(petTable[2].nickname, sizeof petTable[2].nickname, "Teddy");
    playerStatus.level = 30;
    ASSERT_NE(listArrives("p1|0|"), nullptr);
    pressListRow(0);
    EXPECT_EQ(sent(), std::vector<std::string>{line("GPDI", {0})});
    ASSERT_NE(list(), nullptr) << "the list waits for the reply";
    // For the player himself the reply only triggers the window. Its group is not shown: the rows
    // come from playerStatus and petTable, which gives one player and two pets.
    ASSERT_NE(detailsArrive("ignored|1|2|3|4|5|6|"), nullptr);
    // The list goes a frame after the selection has opened, so the slot's lock passes from one to
    // the other and still reads 1 below.
    tick();
    EXPECT_EQ(list(), nullptr);
    const ITEM_USE_STATE& s = itemUseState;
    ASSERT_EQ(s.detailCount, 3);
    EXPECT_STREQ(s.detailRows[0].name, "Hero");
    EXPECT_EQ(s.detailRows[0].level, 30);
    EXPECT_EQ(s.detailRows[0].nameColor, 5);
    EXPECT_STREQ(s.detailRows[1].name, "Wolf");
    // A nickname is shown in place of the pet's name.
    EXPECT_STREQ(s.detailRows[2].name, "Teddy");
    EXPECT_EQ(s.detailRows[2].lp, 70);
    EXPECT_EQ(s.detailRows[2].nameColor, 0);
    EXPECT_EQ(s.details[2].kind, DETAIL_OWN_PET);
    EXPECT_EQ(itemSlotLock[ITEM_SLOT], 1);

    pressDetailRow(2);
    // The line carries the player's square (40, 30), the item's slot and the chosen index. Sending
    // it ends the chain, so the lock is gone one frame later.
    EXPECT_EQ(sent(), std::vector<std::string>{line("IDF", {40, 30, ITEM_SLOT, 2})});
    tick();
    EXPECT_EQ(details(), nullptr);
    EXPECT_TRUE(chainIdle());
}

TEST_F(ItemUseTest, TheDetailsOfAnotherPlayerShowHowHeWasListed)
{
    static ACTION mate{};
    member(1, 21, &mate, "Mira");
    struct Case {
        int row;   // 1 the party member, 2 listed, 3 flagged
        // The first group is the player asked about and keeps the kind he was listed with. The
        // groups after him get another kind, 5 for a party member and 6 for a listed player, but a
        // flagged one gives 3 throughout.
        int32_t first, more;
        uint8_t firstColor;
    } cases[] = {{1, 1, 5, 1}, {2, 2, 6, 0}, {3, 3, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_NE(listArrives("p1|0|p2|1|"), nullptr);
        pressListRow(c.row);
        ASSERT_NE(detailsArrive("a|1|1|1|1|1|1|b|2|2|2|2|2|2|c|3|3|3|3|3|3|d|4|4|4|4|4|4|e|5|5|5|5|5|5|f|6|6|6|6|"
                                "6|6|g|7|7|7|7|7|7|"),
                  nullptr);
        const ITEM_USE_STATE& s = itemUseState;
        ASSERT_EQ(s.detailCount, 6) << "a seventh group is dropped";
        EXPECT_EQ(s.details[0].kind, c.first);
        EXPECT_EQ(s.details[5].kind, c.more);
        EXPECT_EQ(s.details[5].index, 5);
        EXPECT_EQ(s.detailRows[0].nameColor, c.firstColor);
        // Discards the GPDI line and closes the selection, so the next case starts with no chain
        // open.
        sent();
        closeAllWindows();
    }
    // A reply without groups opens the selection with no rows.
    ASSERT_NE(listArrives("p1|0|"), nullptr);
    // Row 2 is p1 here: the player is row 0 and Mira, still in the party, row 1.
    pressListRow(2);
    ASSERT_NE(detailsArrive(""), nullptr);
    EXPECT_EQ(charSelectWindow.charSelCount, 0);
}

TEST_F(ItemUseTest, TheBackButtonAsksForTheListAgainAndTheSelectionWaitsForIt)
{
    ASSERT_NE(listArrives("p1|0|"), nullptr);
    pressListRow(0);
    ASSERT_NE(detailsArrive(""), nullptr);
    sent();
    pressDetailButton(1);
    EXPECT_EQ(sent(), std::vector<std::string>{"GFLI "});
    // Without an answer the selection stays open, so the player is never left with neither window
    // while the request is under way.
    tick(3);
    ASSERT_NE(details(), nullptr);
    ASSERT_NE(listArrives("p1|0|p2|0|"), nullptr);
    tick();
    EXPECT_EQ(details(), nullptr);
    // The lock is handed from the selection back to the list. It must read 1 after the change,
    // neither doubled nor dropped.
    EXPECT_EQ(itemSlotLock[ITEM_SLOT], 1);
    EXPECT_EQ(itemSlots.itemTargetPopupCount, 1);

    // Cancelled, the chain frees the item: it can be used again.
    at(list()->x + 140, list()->y + 165, MOUSE_LEFT_DOWN);
    tick();
    EXPECT_TRUE(chainIdle());
    WINDOW* w = openItems();
    // Bag place 4 is slot 12, since the bag starts at slot 8. A use takes a plain press followed
    // by a double press, and it sends ID only because the slot is free again.
    at(bagPoint(w, 4), MOUSE_LEFT_DOWN);
    at(bagPoint(w, 4), MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    EXPECT_EQ(sent(), std::vector<std::string>{line("ID", {40, 30, ITEM_SLOT, 0})});
}

TEST_F(ItemUseTest, EveryLockTheseWindowsRaiseIsReleasedOnEveryWayOut)
{
    // What holds a lock (or, for the amount popup, the move waiting for its
    // amount), how it starts and whether it still stands.
    enum Holder { STAMP_PICK, SERVER_PICK, AMOUNT_POPUP, TARGET_LIST, TARGET_DETAILS, HOLDERS };
    // The rows of holds and the flags in Way::ends are both indexed by Holder, so a new holder
    // must be added at the same place in all of them.
    struct Hold {
        const char* name;
        int slot;   // the slot locked, -1 none
        std::function<void()> start;
        std::function<bool()> stands;
    };
    // Serves the stamp and the server pick alike, as both run through itemPickMode.
    auto picking = [] { return itemWindow.itemPickMode != ITEM_PICK_NONE; };
    // Either window counts, so the check does not depend on which step of the chain is showing.
    auto chainOpen = [] { return findOpenWindow(WINDOW_LIST_SELECT_2) || findOpenWindow(WINDOW_CHAR_SELECT_LIST); };
    const Hold holds[HOLDERS] = {
        {"stamp pick", 8,
         [] {
             putItem(8, "Stamp", STAMP_GRAPHIC);
             itemTable[8].valueI6 = 1;
             WINDOW* w = openItems();
             at(bagPoint(w, 0), MOUSE_LEFT_DOWN);
             at(bagPoint(w, 0), MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
         },
         picking},
        {"server pick", ITEM_SLOT, [] { openServerWindow(SERVER_WINDOW_ITEM_PICK, 0, 55, 501, "12"); }, picking},
        {"amount popup", -1,
         [] {
             // Moving part of a stack is what asks for an amount, so slot 10 gets five herbs and
             // slot 11 is emptied to receive them.
             putItem(10, "Herb", POTION, 5);
             itemTable[11] = ITEM_DATA{};
             openItems();
             requestItemMove(WINDOW_ITEMS, IW_BAG, 10, 11);
             waitOpen(WINDOW_AMOUNT_POPUP);
         },
         [] { return findOpenWindow(WINDOW_AMOUNT_POPUP) != nullptr; }},
        {"target list", ITEM_SLOT,
         [] {
             // Set again on each start, because all the pairs below run within a single SetUp.
             itemSlots.itemActionSlot = ITEM_SLOT;
             listArrives("p1|0|");
         },
         chainOpen},
        {"target details", ITEM_SLOT,
         [] {
             itemSlots.itemActionSlot = ITEM_SLOT;
             listArrives("p1|0|");
             // With no party in this test, row 1 is p1. The tick after the details lets the list
             // go, so that only the selection is left holding the lock.
             pressListRow(1);
             detailsArrive("a|1|1|1|1|1|1|");
             tick();
         },
         chainOpen},
    };
    // The trigger lasts one frame. Both keys are cleared afterwards, or the following ticks would
    // read the same press again.
    auto pressKeys = [](int modifier, int key) {
        keyState[modifier] = KEY_HOLD;
        keyState[key] = KEY_TRIGGER;
        tick();
        keyState[modifier] = keyState[key] = 0;
    };
    // Each way out, and whether it ends each holder; one it does not end
    // leaves its window open and the lock with it.
    struct Way {
        const char* name;
        std::function<void()> leave;
        std::array<bool, HOLDERS> ends;
    };
    const Way ways[] = {
        {"its close box or cancel",
         [] {
             // One function serves all five holders: it presses the close or cancel spot of
             // whichever of these windows is open and skips the others.
             if (WINDOW* w = findOpenWindow(WINDOW_ITEMS))
                 at(w->x + 260, w->y + 10, MOUSE_LEFT_DOWN);
             if (WINDOW* l = findOpenWindow(WINDOW_LIST_SELECT_2))
                 at(l->x + 140, l->y + 165, MOUSE_LEFT_DOWN);
             if (WINDOW* d = findOpenWindow(WINDOW_CHAR_SELECT_LIST))
                 at(d->x + 155, d->y + 205, MOUSE_LEFT_DOWN);
         },
         {false, true, true, true, true}},   // the stamp's drag holds the mouse: its close box is deaf
        {"its key (or the item window opening)",
         [&] {
             // Ctrl+E closes the item window when it is open and opens it otherwise; opening it
             // ends the target chain. The 15 frames give either change time to finish.
             pressKeys(plat::VKEY_CONTROL, 'E');
             tick(15);
         },
         {true, true, true, true, true}},
        {"Esc",
         [] {
             keyState[plat::VKEY_ESCAPE] = KEY_TRIGGER;
             tick();
             keyState[plat::VKEY_ESCAPE] = 0;
             tick(15);
         },
         {false, false, false, true, true}},   // the system menu closes the dialogs only
        {"Shift+Esc", [&] { pressKeys(plat::VKEY_SHIFT, plat::VKEY_ESCAPE); }, {true, true, true, true, true}},
        {"walking away",
         [] {
             // The square and the map position move together at 64 units a square: from 40 to 42
             // the position goes from 2560 to 2688.
             playerGridX += 2;
             playerMapX = (float)(playerGridX * 64);
             playerMapY = (float)(playerGridY * 64);
             tick(3);
         },
         {false, false, false, false, false}},   // none of them has a walk-away test
        {"the server closing it",
         [] {
             // A server pick already has its own type and keeps it; for the other holders a type
             // is put in, so that there is a server window to close.
             if (serverWindowState.serverWindowType < 0)
                 serverWindowState.serverWindowType = 5;   // a shop stands open
             openServerWindow(5, 0, 369, 900, "");         // a window number that closes the others
             resetServerWindow();
         },
         {true, true, true, true, true}},
        {"the server window going", [] { fieldHooks.boardCarrierHook(); }, {false, true, false, false, false}},
        {"log-out",
         [] {
             // The new state is set first, because resetWindowsForProc takes no argument and has
             // to find it in procNo.
             procNo = PROC_LOGOUT;
             resetWindowsForProc();
         },
         {true, true, true, true, true}},
        {"battle start",
         [] {
             procNo = PROC_FIELD;
             procSubNo = FIELD_BATTLE_CAPTURE;
             resetWindowsForProc();
         },
         {true, true, true, true, true}},
    };
    // Five holders by nine ways make 45 runs in one fixture, so each run must restore whatever it
    // changed before the next begins.
    for (int h = 0; h < HOLDERS; h++) {
        const Hold& hold = holds[h];
        for (const Way& way : ways) {
            SCOPED_TRACE(testing::Message() << hold.name << ", " << way.name);
            // Walking away moves the player, so he is put back on his square before each start.
            playerGridX = 40;
            playerMapX = 40 * 64.0f;
            playerMapY = 30 * 64.0f;
            hold.start();
            ASSERT_TRUE(hold.stands()) << "held";
            if (hold.slot >= 0) {
                ASSERT_EQ(itemSlotLock[hold.slot], 1) << "held";
            }
            way.leave();
            tick(2);
            // Checked in both directions: a way that ends too much fails just like one that ends
            // too little.
            EXPECT_EQ(!hold.stands(), way.ends[(size_t)h]);
            // When the holder is gone, no trace of any kind of hold may be left, not only of the
            // one that was started.
            if (!hold.stands()) {
                EXPECT_TRUE(chainIdle());
                EXPECT_EQ(itemWindow.itemPickMode, ITEM_PICK_NONE);
                EXPECT_NE(serverWindowState.serverWindowType, SERVER_WINDOW_ITEM_PICK);
                EXPECT_EQ(findOpenWindow(WINDOW_AMOUNT_POPUP), nullptr);
            } else if (hold.slot >= 0) {
                EXPECT_EQ(itemSlotLock[hold.slot], 1) << "still open, still held";
            }
            // Whatever stayed open goes now; nothing stays held.
            procNo = PROC_FIELD;
            // Log-out and battle start changed the proc state; it goes back to the plain field
            // before the windows are closed. The checks after the 15 frames also cover holders
            // that survived their way out.
            procSubNo = 0;
            closeAllWindows();
            resetServerWindow();
            tick(15);
            EXPECT_TRUE(chainIdle());
            EXPECT_EQ(itemWindow.itemPickMode, ITEM_PICK_NONE);
            EXPECT_EQ(findOpenWindow(WINDOW_AMOUNT_POPUP), nullptr);
            sent();
        }
    }
}

TEST_F(ItemUseTest, EitherHudStartsTheSkillSessionsAfreshOnlyTheFieldHudForgetsTheItemInUse)
{
    // Values that differ from the reset ones, -1 and 0, so that an untouched field can be told
    // from a cleared one.
    itemSlots.itemUseSlot = 5;
    itemSlots.itemTargetPopupCount = 2;
    // Either HUD starts the skill sessions afresh.
    skillUse.skillSessionCount = 2;
    skillUse.skillWorkCount = 1;
    skillUse.skillRowLock = 1;
    skillUse.workPoseCount = 1;
    uiHooks.resetHudWindowStates(1);
    EXPECT_EQ(itemSlots.itemUseSlot, 5);
    EXPECT_EQ(skillUse.skillSessionCount, 0);
    EXPECT_EQ(skillUse.skillWorkCount, 0);
    EXPECT_EQ(skillUse.skillRowLock, 0);
    EXPECT_EQ(skillUse.workPoseCount, 0);
    // Argument 0 is the field HUD. Only this call may drop the item in use; the one with 1 above
    // had to leave slot 5 alone.
    uiHooks.resetHudWindowStates(0);
    EXPECT_EQ(itemSlots.itemUseSlot, -1);
    EXPECT_EQ(itemSlots.itemTargetPopupCount, 0);
}

}   // namespace
