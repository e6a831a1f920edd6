/*
 * Drives the item window with scripted frames and checks what comes out: queued sprites, texts and
 * boxes, lines sent to the server, sounds, and the windows' saved work values. A test fills
 * itemTable with putItem, opens the window, feeds mouse states with at() and then compares. Slots
 * 0 to 7 are equipment and the bag starts at slot 8, so bag cell n is slot 8 + n. Calling sent()
 * or heard() also empties what it returns, so a bare call discards what earlier steps left behind.
 * The game state is global, so looped cases set again what they depend on and close the windows
 * between rounds.
 */
#include <gtest/gtest.h>

#include "core/serverwin.h"
#include "graphics/font.h"
#include "item_fixture.h"
#include "ui/controls.h"
#include "ui/shortcuts.h"
#include "windows/character/amount.h"
#include "windows/character/items.h"
#include "windows/service/servicewin.h"

namespace {

// Three different graphic numbers let queued() find an item's icon by number alone. Tests reuse
// them under other item names, as the name plays no part in that lookup.
constexpr int POTION = 20010, SWORD = 20011, HELM = 20012;
// Counted to learn whether a running pick refuses an item: one such sprite for an unfit item, none
// when it fits.
constexpr int MARK_UNFIT = 23040;

class ItemWindowTest : public ItemTest {
protected:
    // Holds -1 while no tooltip is shown, otherwise the item slot and not the cell, so cell 1 of
    // the bag reads as 9.
    static int tipSlot() { return windowSaveTbl[WINDOW_ITEMS].work[IW_WORK_TIP_SLOT]; }
    static int tipPage() { return windowSaveTbl[WINDOW_ITEMS].work[IW_WORK_TIP_PAGE]; }

    // Call it after putItem. The double click test refills slot 13 for its second case and relies
    // on the refill leaving this value unset.
    static void usable(int slot) { itemTable[slot].valueI6 = 1; }

    // Drags the item of one cell onto another: a press, a move, a press.
    static void dragDrop(Point from, Point to)
    {
        // No release is needed: a taken item follows the mouse with the button up until the second
        // press puts it down.
        at(from, MOUSE_LEFT_DOWN);
        at(to);
        at(to, MOUSE_LEFT_DOWN);
    }

    static void doubleClick(Point p)
    {
        // The first press already takes the item, so the second frame has to end that drag as well
        // as use the item. The double bit comes together with the down bit.
        at(p, MOUSE_LEFT_DOWN);
        at(p, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    }

    static WINDOW* popup() { return findOpenWindow(WINDOW_AMOUNT_POPUP); }
    // Dereferences the popup without a check, so wait for it with waitOpen first.
    static int amount() { return popup()->controls[AP_PAD].state; }
    static int popupMax() { return windowSaveTbl[WINDOW_AMOUNT_POPUP].work[AP_WORK_MAX]; }

    // Opens the panel from its tab and lets it slide out.
    static void openPanel(WINDOW* w)
    {
        at(w->x + 2 + 5, w->y + 17 + 5, MOUSE_LEFT_DOWN);
        for (int f = 0; f < 20 && equipPanelOffset > EQUIP_PANEL_OPEN; f++)
            at(0, 0);
    }
};

TEST_F(ItemWindowTest, TheBagShowsItsItemsTheirCountsAndLockedOnesHalfSeenInABox)
{
    putItem(8, "Potion", POTION, 5);
    putItem(9, "Sword", SWORD);
    putItem(10, "Helm", HELM);
    // A locked slot keeps its icon but at alpha 128, against 255 for the free potion in cell 0.
    itemSlotLock[10] = 1;
    WINDOW* w = openItems();
    ASSERT_NE(w, nullptr);
    at(0, 0);
    Point c0 = bagPoint(w, 0), c2 = bagPoint(w, 2);
    ASSERT_EQ(queued(POTION).size(), 1u);
    EXPECT_EQ(queued(POTION)[0].x, c0.x);
    EXPECT_EQ(queued(POTION)[0].y, c0.y);
    EXPECT_EQ(queued(POTION)[0].attr.color[3], 255);
    ASSERT_EQ(queued(HELM).size(), 1u);
    EXPECT_EQ(queued(HELM)[0].attr.color[3], 128);
    bool count = false;
    // The window queues other texts too, so the whole queue is searched. The count is padded to
    // three characters, 5 giving "  5", and stands 3 left of and 7 below the cell's point.
    for (int i = 0; i < textItemCount; i++)
        count = count || (std::string(textQueue.items[i].text) == "  5" && textQueue.items[i].x == c0.x - 3 &&
                          textQueue.items[i].y == c0.y + 7);
    EXPECT_TRUE(hasBox({c2.x - 24, c2.y - 24, c2.x + 24, c2.y + 24, 249}));
    EXPECT_TRUE(count);
    // The first cell's count too lies on its icon.
    putItem(9, "Herb", SWORD, 7);
    // The queues hold what the last frame drew, so the changed slot 9 shows up only after another
    // frame.
    at(0, 0);
    EXPECT_TRUE(textDrawnOver("  5", POTION));
    EXPECT_TRUE(textDrawnOver("  7", SWORD));

    // A locked cell is not hovered, shows no tooltip and cannot be taken.
    at(c2, MOUSE_LEFT_DOWN);
    EXPECT_EQ(tipSlot(), -1);
    EXPECT_EQ(dragState.kind, 0);
    at(bagPoint(w, 1));
    EXPECT_EQ(tipSlot(), 9);
}

TEST_F(ItemWindowTest, AMoveAsksForAnAmountOnlyForAStackIntoAnEmptyBagSlotByCtrlAndTheMoveSetting)
{
    // The popup opens for a stack from the bag into an empty bag slot when Ctrl agrees with the
    // setting: mode 0 asks without Ctrl, mode 1 asks with it. Other valid moves go at once with -1
    // as the amount. A locked slot, equal slots or a slot out of range send nothing and make no
    // sound.
    struct Case {
        const char* what;
        int from, to;
        int mode;
        bool ctrl;
        bool asks;    // the amount popup opens (maximum the stack)
        bool sends;   // else "MI" of the whole stack at once
    } cases[] = {
        {"stack, no Ctrl", 10, 11, 0, false, true, false},
        {"stack, Ctrl", 10, 11, 0, true, false, true},
        {"stack, setting, no Ctrl", 10, 11, 1, false, false, true},
        {"stack, setting, Ctrl", 10, 11, 1, true, true, false},
        {"stack onto an item", 10, 12, 0, false, false, true},
        {"stack into equipment", 10, 2, 0, false, false, true},
        {"equipment into the bag", 2, 11, 0, false, false, true},
        {"a single item", 12, 11, 0, false, false, true},
        {"locked source", 13, 11, 0, true, false, false},
        {"locked target", 10, 13, 0, true, false, false},
        {"the same slot", 10, 10, 0, true, false, false},
        {"a negative slot", -1, 11, 0, true, false, false},
        {"no such slot", 10, 50, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putItem(10, "Potion", POTION, 5);
        // Slot 11 is the empty target. An item there would turn the asking cases into plain sends,
        // as the "stack onto an item" case shows.
        itemTable[11] = ITEM_DATA{};
        putItem(12, "Sword", SWORD);
        putItem(13, "Helm", HELM);
        putItem(2, "Shield", HELM);
        itemSlotLock[13] = 1;
        itemMoveMode = c.mode;
        setKey(plat::VKEY_CONTROL, c.ctrl);
        // Discards earlier sounds, so that the 51 expected below can only come from this request.
        heard();
        requestItemMove(WINDOW_ITEMS, IW_BAG, c.from, c.to);
        // The request has read Ctrl by now, so the key is let go before waitOpen runs frames with
        // it.
        setKey(plat::VKEY_CONTROL, false);
        ASSERT_EQ(waitOpen(WINDOW_AMOUNT_POPUP) != nullptr, c.asks);
        if (c.asks) {
            EXPECT_EQ(popupMax(), 5);
            EXPECT_EQ(amount(), 0);
            EXPECT_TRUE(sent().empty());
            // Closing without OK must not send the move; the exact comparison in the next case
            // would show a stray "MI".
            closeAllWindows();
            continue;
        }
        std::vector<std::string> want;
        if (c.sends)
            want.push_back(line("MI", {c.from, c.to, -1}));
        EXPECT_EQ(sent(), want);
        EXPECT_EQ(heard(), c.sends ? std::vector<int>{51} : std::vector<int>{});
    }
}

TEST_F(ItemWindowTest, MovesWithTheStorageGoToTheOpenStorageOrFeedBox)
{
    // Slots from 100 up belong to the storage. Such a move is no "MI" but an answer to the open
    // server window, with source, target and -1 in its text. With no such window open, or with
    // equipment as the source, nothing is sent.
    struct Case {
        int from, to;
        int open;   // 41, 38 or none
        std::vector<std::string> want;
    } cases[] = {
        {12, 103, WINDOW_BANK, {line("WN", {40, 30, 70, 700, 0}, "I\\\\z12\\\\z103\\\\z-1")}},
        {105, 14, WINDOW_FEED_BOX, {line("WN", {40, 30, 80, 800, 0}, "I\\\\z105\\\\z14\\\\z-1")}},
        {12, 103, 0, {}},
        {2, 103, WINDOW_BANK, {}},   // equipment never goes into a server window
    };
    // Different numbers for the two windows, 70 and 700 against 80 and 800, so the sent line tells
    // which window was answered.
    windowSaveTbl[WINDOW_BANK].work[SERVER_WORK_WINDOW_NO] = 70;
    windowSaveTbl[WINDOW_BANK].work[SERVER_WORK_OBJECT] = 700;
    windowSaveTbl[WINDOW_FEED_BOX].work[SERVER_WORK_WINDOW_NO] = 80;
    windowSaveTbl[WINDOW_FEED_BOX].work[SERVER_WORK_OBJECT] = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        putItem(12, "Sword", SWORD);
        putItem(2, "Shield", HELM);
        if (c.open) {
            ASSERT_NE(openWindow(c.open), nullptr);
        }
        requestItemMove(c.open, 0, c.from, c.to);
        EXPECT_EQ(sent(), c.want);
        // Without this the third case, which needs no server window, would still find the feed box
        // of the second one open.
        closeAllWindows();
        sent();   // the storage's closing "C"
    }
}

TEST_F(ItemWindowTest, ItemsAreDraggedBetweenCellsAndOntoTheEquipment)
{
    putItem(8, "Sword", SWORD);
    putItem(9, "Potion", POTION, 3);
    putItem(10, "Helm", HELM);
    itemSlotLock[10] = 1;
    // With 0 here the window opens with the equipment panel already out, so equipPoint can be used
    // without waiting for the slide.
    equipPanelState = 0;
    WINDOW* w = openItems();
    // A bag item onto an empty cell, onto a locked one (nothing), into equipment.
    dragDrop(bagPoint(w, 0), bagPoint(w, 5));
    // Cells 0 and 5 are slots 8 and 13. The move is only a request: slot 8 keeps the sword until
    // the server answers, so the same cell can be dragged again below.
    EXPECT_EQ(sent(), std::vector<std::string>{line("MI", {8, 13, -1})});
    EXPECT_EQ(dragState.kind, 0);
    dragDrop(bagPoint(w, 0), bagPoint(w, 2));
    EXPECT_TRUE(sent().empty());
    dragDrop(bagPoint(w, 0), equipPoint(w, 2));
    EXPECT_EQ(sent(), std::vector<std::string>{line("MI", {8, 2, -1})});
    // The dragged item's source cell is marked while it follows the mouse.
    at(bagPoint(w, 0), MOUSE_LEFT_DOWN);
    at(bagPoint(w, 7));
    Point c0 = bagPoint(w, 0);
    // The mark is 44 pixels square and sits one pixel high, reaching 23 above the cell's point and
    // 21 below it.
    EXPECT_TRUE(hasBox({c0.x - 22, c0.y - 23, c0.x + 22, c0.y + 21, 254}));
    EXPECT_EQ(queued(SWORD).front().attr.color[3], 128);   // the one at the mouse
    // A stack dropped on an empty cell asks for the amount.
    at(bagPoint(w, 7), MOUSE_RIGHT_DOWN);
    // The right press has ended the sword's drag. Otherwise the first press here would put the
    // sword down instead of taking the potions.
    dragDrop(bagPoint(w, 1), bagPoint(w, 6));
    ASSERT_NE(waitOpen(WINDOW_AMOUNT_POPUP), nullptr);
    EXPECT_EQ(popupMax(), 3);
}

TEST_F(ItemWindowTest, ADoubleClickUsesAUsableItemUnlessTheItemIsRefusedOrThePlayerCannot)
{
    // The sounds show how far a double click got. Taking the item gives 51, then 77 follows for a
    // use or 55 for an item that cannot be used. An empty cell gives 55 alone, and a player who is
    // carried or busy hears nothing after the 51.
    struct Case {
        const char* what;
        bool usable;
        bool used;
        int16_t state;
        int busySlot;
        std::vector<std::string> want;
        std::vector<int> sounds;
    } cases[] = {
        {"usable", true, true, 0, -1, {line("ID", {40, 30, 13, 0})}, {51, 77}},
        {"not usable", false, true, 0, -1, {}, {51, 55}},
        {"empty", true, false, 0, -1, {}, {55}},
        {"carried", true, true, 0x80, -1, {}, {51}},
        {"another item in use", true, true, 0, 20, {}, {51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        WINDOW* w = openItems();
        if (c.used)
            putItem(13, "Potion", POTION);
        else
            itemTable[13] = ITEM_DATA{};
        if (c.usable)
            usable(13);
        playerStatus.stateFlags = c.state;
        // A slot of 0 or more means an item is already in use, which blocks a second use; -1
        // leaves the way free.
        itemSlots.itemUseSlot = c.busySlot;
        // Starting from -1 makes sure that a 13 found afterwards was set by this double click.
        itemSlots.itemActionSlot = -1;
        heard();
        doubleClick(bagPoint(w, 5));
        EXPECT_EQ(sent(), c.want);
        EXPECT_EQ(heard(), c.sounds);
        if (c.busySlot < 0) {
            EXPECT_EQ(dragState.kind, 0) << "the drag of the first click ends";
        }
        // The action slot is taken only together with a sent "ID"; a refused use must leave it at
        // -1.
        EXPECT_EQ(itemSlots.itemActionSlot, c.want.empty() ? -1 : 13);
        // Ends a drag the case may have left, above all the busy one, whose drag is not checked,
        // so that the next case starts idle.
        at(0, 0, MOUSE_RIGHT_DOWN);
    }
}

TEST_F(ItemWindowTest, ThePanelSlidesOutInSixteenFramesAndOnlyThenTakesEquipment)
{
    putItem(3, "Shield", HELM);
    WINDOW* w = openItems();
    // While the panel is away only the tab at the window's edge can be pressed; the grid is
    // inactive.
    EXPECT_FALSE(w->controls[IW_EQUIP].active);
    EXPECT_TRUE(w->controls[IW_EDGE_TAB].active);
    at(w->x + 7, w->y + 22, MOUSE_LEFT_DOWN);   // the tab at the edge
    // The frame of the press already makes the first step, so the list begins with -21 and not 0.
    std::vector<int> offsets{equipPanelOffset};
    // The limit of 30 keeps a panel that never arrives from looping for ever; the comparison below
    // then fails instead.
    while (equipPanelOffset > EQUIP_PANEL_OPEN && offsets.size() < 30) {
        // Equipment must not be taken from a moving panel, so the grid gets its real handler only
        // at the end of the slide.
        EXPECT_NE(w->controls[IW_EQUIP].handler, onEquipGrid);
        at(0, 0);
        offsets.push_back(equipPanelOffset);
    }
    // The steps shrink by one a frame: 21, 20, 19 and so on down to 7. The next would be 6 and
    // lead from -210 to -216, but the panel stops at -213, which makes the last step 3.
    EXPECT_EQ(offsets, (std::vector<int>{-21, -41, -60, -78, -95, -111, -126, -140, -153, -165, -176, -186, -195, -203,
                                         -210, -213}));
    EXPECT_EQ(w->controls[IW_EQUIP].handler, onEquipGrid);
    // Positions count from the window's left edge, so negative ones put the panel's controls
    // outside it on the left.
    EXPECT_EQ(w->controls[IW_EQUIP].x, -197);
    EXPECT_TRUE(w->controls[IW_FIGURE].active);
    EXPECT_EQ(w->controls[IW_FIGURE].x, -81);
    EXPECT_TRUE(w->controls[IW_PANEL_TAB].active);
    EXPECT_FALSE(w->controls[IW_EDGE_TAB].active);
    EXPECT_EQ(equipPanelState, 0);

    // Closed with the panel out, the window reopens with it out at once.
    closeAllWindows();
    w = openItems();
    EXPECT_EQ(equipPanelOffset, EQUIP_PANEL_OPEN);
    EXPECT_TRUE(w->controls[IW_EQUIP].active);
    EXPECT_EQ(w->controls[IW_EQUIP].handler, onEquipGrid);
    at(equipPoint(w, 3));
    EXPECT_EQ(tipSlot(), 3);

    // The tab on the panel puts it away.
    at(w->x - 197 + 7, w->y + 22, MOUSE_LEFT_DOWN);
    // Putting the panel away has no slide: one press brings the offset from -213 to 0. The state
    // is then -1, where 0 means out.
    EXPECT_EQ(equipPanelState, -1);
    EXPECT_EQ(equipPanelOffset, 0);
    EXPECT_FALSE(w->controls[IW_EQUIP].active);
}

TEST_F(ItemWindowTest, EachEquipmentCellNamesWhatItHoldsAndEquipmentNotInEffectIsMarked)
{
    // Expected beginnings of the hints for cells 0 to 7 in slot order. Cells 2 and 3 share one,
    // and so do cells 5 and 6.
    const char* kinds[] = {"\xC5\xF5\xB1\xB8", "\xB0\xA9\xBF\xCA", "\xB9\xAB\xB1\xE2", "\xB9\xAB\xB1\xE2",
                           "\xB1\xB8\xB5\xCE", "\xC0\xE5\xBD\xC4", "\xC0\xE5\xBD\xC4", "\xC5\xA9\xB8\xAE"};
    equipPanelState = 0;
    WINDOW* w = openItems();
    for (int s = 0; s < 8; s++) {
        SCOPED_TRACE(s);
        // Cleared so that a hint left from the cell before cannot pass for this one, which matters
        // where neighbours share a text.
        hintText[0] = 0;
        at(equipPoint(w, s));
        // Searching backwards from position 0 can match only at the start, so whatever follows the
        // kind in the hint is ignored.
        EXPECT_EQ(std::string(hintText).rfind(kinds[s], 0), 0u) << hintText;
    }
    // Flag 0x80 says the equipment is in effect. The boots carry it and the ring does not, so one
    // mark is expected, in the ring's row.
    putItem(4, "Boots", HELM, 0, 0x80);
    putItem(5, "Ring", SWORD, 0, 0);
    at(0, 0);
    EXPECT_EQ(queued(22739).size(), 1u);
    Point ring = equipPoint(w, 5);
    EXPECT_EQ(queued(22739)[0].x, ring.x + 105);
}

TEST_F(ItemWindowTest, ARightClickTurnsTheTipPageWhichStartsAgainOnAnotherCell)
{
    putItem(8, "Book", POTION);
    // A page has eight lines, so the second page begins with lines[8].
    itemTable[8].pageCount = 2;
    std::snprintf(itemTable[8].lines[8], 96, "second page");
    putItem(9, "Sword", SWORD);
    WINDOW* w = openItems();
    at(bagPoint(w, 0));
    EXPECT_EQ(tipSlot(), 8);
    // With two pages the right press goes round: 0, 1, then 0 again.
    at(bagPoint(w, 0), MOUSE_RIGHT_DOWN);
    EXPECT_EQ(tipPage(), 1);
    bool second = false;
    for (int i = 0; i < textItemCount; i++)
        second = second || std::string(textQueue.items[i].text) == "second page";
    EXPECT_TRUE(second);
    at(bagPoint(w, 0), MOUSE_RIGHT_DOWN);
    EXPECT_EQ(tipPage(), 0);
    // Leaves page 1 showing, so that the move to the next cell has something to reset.
    at(bagPoint(w, 0), MOUSE_RIGHT_DOWN);
    EXPECT_EQ(tipPage(), 1);
    at(bagPoint(w, 1));
    EXPECT_EQ(tipPage(), 0);
    EXPECT_EQ(tipSlot(), 9);
}

TEST_F(ItemWindowTest, TheStampChoosesOnlyItemsItCanStampAndEndsOnARightClick)
{
    // An item fits with count 0, a type other than 47 and neither flag 0x100 nor 0x200. Flag 0x400
    // lifts the refusal by 0x200, which is why 0x600 fits.
    struct Case {
        const char* what;
        int count, type, flags;
        bool fits;
    } cases[] = {
        {"a plain item", 0, 3, 0, true},       {"a stack", 4, 3, 0, false},
        {"type 47", 0, 47, 0, false},          {"a second name", 0, 3, 0x100, false},
        {"a marked name", 0, 3, 0x200, false}, {"a marked name, engraved", 0, 3, 0x600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        putItem(8, "Stamp", STAMP_GRAPHIC);
        usable(8);
        putItem(12, "Target", SWORD, c.count, c.flags);
        itemTable[12].valueI12 = c.type;
        WINDOW* w = openItems();
        heard();
        // Using the stamp sends no "ID": it starts a pick inside the client, locks slot 8 and
        // keeps 8 as the action slot. The exact check of sent() further down covers that silence.
        doubleClick(bagPoint(w, 0));
        ASSERT_EQ(itemWindow.itemPickMode, ITEM_PICK_STAMP);
        EXPECT_EQ(heard(), (std::vector<int>{51, 77}));
        EXPECT_EQ(itemSlotLock[8], 1);
        EXPECT_EQ(itemSlots.itemActionSlot, 8);
        at(bagPoint(w, 4));
        EXPECT_EQ(queued(MARK_UNFIT).size(), c.fits ? 0u : 1u);
        // The stamp's own cell shows the same graphic, so the icon at the mouse is taken as the
        // last one queued.
        EXPECT_EQ(queued(STAMP_GRAPHIC).back().x, bagPoint(w, 4).x);   // the stamp follows the mouse
        at(bagPoint(w, 4), MOUSE_LEFT_DOWN);
        std::vector<std::string> want;
        // The line names the target first and the stamp second; cell 4 is slot 12.
        if (c.fits)
            want.push_back(line("IH", {12, 8}));
        EXPECT_EQ(sent(), want);
        // A choice does not end the pick, whether it fitted or not, so one stamp can be put to
        // several items until the right click.
        EXPECT_EQ(itemWindow.itemPickMode, ITEM_PICK_STAMP);
        at(0, 0, MOUSE_RIGHT_DOWN);
        EXPECT_EQ(itemWindow.itemPickMode, ITEM_PICK_NONE);
        EXPECT_TRUE(locksClear());
        // The bag must have its ordinary handler back, or later presses would still be taken as
        // choices.
        EXPECT_EQ(w->controls[IW_BAG].handler, onBagGrid);
    }

    // The pick ends by itself once the stamp is used up.
    WINDOW* w = openItems();
    // Slot 8 still holds the usable stamp of the last case, so it is not filled again.
    doubleClick(bagPoint(w, 0));
    ASSERT_EQ(itemWindow.itemPickMode, ITEM_PICK_STAMP);
    // The stamp is known by its graphic, so another graphic in its slot counts as the stamp being
    // gone.
    itemTable[8].graphicNo = POTION;
    at(0, 0);
    EXPECT_EQ(itemWindow.itemPickMode, ITEM_PICK_NONE);
    EXPECT_TRUE(locksClear());
}

TEST_F(ItemWindowTest, TheServersPickLocksTheNamedSlotAndAnswersWithTheChosenOne)
{
    putItem(12, "Ore", POTION);
    putItem(13, "Bound", SWORD, 0, 0x40);
    putItem(14, "Gem", HELM);
    // The window is opened for the request when it is closed.
    openServerWindow(SERVER_WINDOW_ITEM_PICK, 0, 55, 501, "12");
    WINDOW* w = findOpenWindow(WINDOW_ITEMS);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(itemWindow.itemPickMode, ITEM_PICK_SERVER);
    // The request's text "12" is a slot number, and that slot stays locked while the player
    // chooses.
    EXPECT_EQ(itemSlotLock[12], 1);
    at(bagPoint(w, 5));                         // the bound item cannot go to the server
    EXPECT_EQ(queued(MARK_UNFIT).size(), 1u);   // the bound one; the locked slot shows as locked
    at(bagPoint(w, 5), MOUSE_LEFT_DOWN);
    EXPECT_TRUE(sent().empty());
    at(bagPoint(w, 6), MOUSE_LEFT_DOWN);
    // The answer repeats the 55 and 501 of the request and gives the chosen slot as text; cell 6
    // is slot 14.
    EXPECT_EQ(sent(), std::vector<std::string>{line("WN", {40, 30, 55, 501, 0}, "14")});
    // Unlike the stamp's pick, this one ends with the first item that fits, and its server window
    // is forgotten with it.
    EXPECT_EQ(itemWindow.itemPickMode, ITEM_PICK_NONE);
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
    EXPECT_TRUE(locksClear());
}

TEST_F(ItemWindowTest, AServerPickOfASlotThatIsNoneIsIgnoredAndLoggedOnce)
{
    // The last bag slot is 27, so 28 is a proper number just past the end and the one text
    // expected in the log. The others are negative, empty, too large or not wholly digits, and are
    // dropped without that line.
    for (const char* text : {"28", "-1", "abc", "", "12x", "99999999999"}) {
        SCOPED_TRACE(text);
        // Only one capture of stderr can run at a time, so the round must fetch its text before
        // the next begins.
        testing::internal::CaptureStderr();
        openServerWindow(SERVER_WINDOW_ITEM_PICK, 0, 55, 501, text);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(itemWindow.itemPickMode, ITEM_PICK_NONE);
        EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
        EXPECT_TRUE(locksClear());
        EXPECT_EQ(log.find("startServerItemPick") != std::string::npos, std::string(text) == "28");
    }
}

TEST_F(ItemWindowTest, ThePopupStepsItsAmountWithinZeroAndItsMaximumAndHandsItOnAtOK)
{
    putItem(10, "Potion", POTION, 5);
    itemTable[11] = ITEM_DATA{};
    requestItemMove(WINDOW_ITEMS, IW_BAG, 10, 11);
    WINDOW* p = waitOpen(WINDOW_AMOUNT_POPUP);
    ASSERT_NE(p, nullptr);
    heard();
    Point plus{p->x + 95, p->y + 32}, minus{p->x + 108, p->y + 32};
    // At 0 the step down is refused with sound 55; an accepted step gives 51.
    at(minus, MOUSE_LEFT_DOWN);
    EXPECT_EQ(amount(), 0);
    EXPECT_EQ(heard(), std::vector<int>{55});
    // Five steps bring the amount from 0 to the stack of 5, and the sixth one below is refused.
    for (int i = 0; i < 5; i++)
        at(plus, MOUSE_LEFT_DOWN);
    EXPECT_EQ(amount(), 5);
    heard();
    at(plus, MOUSE_LEFT_DOWN);
    EXPECT_EQ(amount(), 5);
    EXPECT_EQ(heard(), std::vector<int>{55});
    at(minus, MOUSE_LEFT_DOWN);
    EXPECT_EQ(amount(), 4);
    EXPECT_EQ(heard(), std::vector<int>{51});
    // The text is made anew when a frame runs, so it is compared after one more frame.
    at(0, 0);
    EXPECT_STREQ(amountWindow.amountText, "        4");
    // The keypad's OK sends the move with the amount and closes the popup.
    int x0 = p->x + 18, y0 = p->y + 46;
    // This point lies on the pad's OK. The "MI" then carries 4 where a move of the whole stack
    // carries -1.
    at(x0 + 50, y0 + 60, MOUSE_LEFT_DOWN);
    EXPECT_EQ(sent(), std::vector<std::string>{line("MI", {10, 11, 4})});
    // The popup goes away with the frame after OK, not during the press itself.
    at(0, 0);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(ItemWindowTest, TheMoneyPopupFollowsTheMoneyAndDropsItUnlessThePlayerCannot)
{
    playerStatus.gold = 500;
    WINDOW* w = openItems();
    Point button{w->x + 30, w->y + 33};
    heard();
    at(button, MOUSE_LEFT_DOWN);
    EXPECT_EQ(heard(), std::vector<int>{56});
    WINDOW* p = waitOpen(WINDOW_AMOUNT_POPUP);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(popupMax(), 500);
    EXPECT_TRUE(isAmountPopupOpenFor(WINDOW_ITEMS, IW_DROP_GOLD));
    // A second press while the popup is open for this button opens nothing and gives the refusing
    // sound.
    at(button, MOUSE_LEFT_DOWN);
    EXPECT_EQ(heard(), std::vector<int>{55});
    // An amount of 450 is valid for 500 gold but not for 300, so losing money must pull both the
    // maximum and the amount down to 300.
    p->controls[AP_PAD].state = 450;
    playerStatus.gold = 300;
    // Two frames give the new gold time to reach both the popup's maximum and its amount.
    at(0, 0);
    at(0, 0);
    EXPECT_EQ(popupMax(), 300);
    EXPECT_EQ(amount(), 300);

    dropGold(120);
    EXPECT_EQ(sent(), std::vector<std::string>{line("DG", {40, 30, 120})});
    playerStatus.stateFlags = 0x80;
    dropGold(120);
    // Cleared first, so that the next refusal can come only from the flight. The one check of
    // sent() then covers both refused calls.
    playerStatus.stateFlags = 0;
    procSubNo = FIELD_FLIGHT;
    dropGold(120);
    EXPECT_TRUE(sent().empty());
    // Closing the window closes its popup.
    closeAllWindows();
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(ItemWindowTest, APopupStillGrowingOpensForTheLastRequestOnlyAndNotAfterItsWindowClosed)
{
    putItem(10, "Potion", POTION, 5);
    itemTable[11] = ITEM_DATA{};
    playerStatus.gold = 500;
    WINDOW* w = openItems();
    requestItemMove(WINDOW_ITEMS, IW_BAG, 10, 11);
    // Three frames are too few for the box to finish growing, so the popup is requested but not
    // yet open.
    tick(3);
    // The money button while the stack's box grows: only the money's popup
    // opens, once; the stack's never shows.
    at(w->x + 30, w->y + 33, MOUSE_LEFT_DOWN);
    // Counts openings, not open frames, by comparing the popup before and after a tick. The
    // maximum tells the two requests apart: 5 for the stack, 500 for the money.
    int opened = 0, stackShown = 0;
    for (int f = 0; f < 30; f++) {
        WINDOW* before = popup();
        tick();
        opened += !before && popup();
        stackShown += popup() && popupMax() == 5;
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(stackShown, 0);
    EXPECT_TRUE(isAmountPopupOpenFor(WINDOW_ITEMS, IW_DROP_GOLD));
    EXPECT_EQ(popupMax(), 500);
    closeAllWindows();

    // The window closes before its popup's box has grown: no popup, no move.
    w = openItems();
    requestItemMove(WINDOW_ITEMS, IW_BAG, 10, 11);
    tick(3);
    toggleWindow(WINDOW_ITEMS);
    // Enough frames for a box to finish growing, so a popup still waiting would have opened by
    // now.
    tick(30);
    EXPECT_EQ(findOpenWindow(WINDOW_ITEMS), nullptr);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(sent().empty());
}

TEST_F(ItemWindowTest, CtrlEAndTheBottomBarOpenTheWindowOutsideBattle)
{
    // Ctrl is held while E is in the frame of its press, the pair the shortcut looks for.
    keyState[plat::VKEY_CONTROL] = KEY_HOLD;
    keyState['E'] = KEY_TRIGGER;
    at(0, 0);
    // Set back by hand, since waitOpen runs more frames and they must not see E as pressed anew.
    keyState[plat::VKEY_CONTROL] = keyState['E'] = 0;
    WINDOW* w = waitOpen(WINDOW_ITEMS);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controlCount, IW_COUNT);
    EXPECT_EQ(w->update, updateItemWindow);
    toggleWindow(WINDOW_ITEMS);
    tick();
    EXPECT_EQ(findOpenWindow(WINDOW_ITEMS), nullptr);

    // The bottom bar's item button.
    openWindow(WINDOW_BOTTOM_BAR);
    at(170, 462, MOUSE_LEFT_DOWN);
    ASSERT_NE(waitOpen(WINDOW_ITEMS), nullptr);
    closeAllWindows();

    // In battle the key chooses the battle's item command instead.
    procNo = PROC_BATTLE;
    // The same two key states as before, so the different result comes from procNo alone.
    keyState[plat::VKEY_CONTROL] = KEY_HOLD;
    keyState['E'] = KEY_TRIGGER;
    at(0, 0);
    keyState[plat::VKEY_CONTROL] = keyState['E'] = 0;
    EXPECT_EQ(waitOpen(WINDOW_ITEMS), nullptr);
}

}   // namespace
