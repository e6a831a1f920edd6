/*
 * Checks the rules behind item and pet slots without opening the item window: where a tooltip
 * stands and what it says, drags over the map, moves, slot classes and what a server swap carries
 * along. Some calls go through battleHooks and netHooks, so the wiring of these hooks is tested
 * too. Tooltips are read back from the display and text queues, and newFrame() comes before a
 * drawing that is to be looked at alone. Drags advance by one frame with at(), so their state is
 * checked between such calls.
 */
#include <gtest/gtest.h>

#include "battle/hooks.h"
#include "core/chardata.h"
#include "core/records.h"
#include "graphics/font.h"
#include "item_fixture.h"
#include "net/hooks.h"
#include "ui/controls.h"

namespace {

constexpr int TIP_FRAME = 244317;

class ItemSlotsTest : public ItemTest {
protected:
    // The tooltip box of this frame, null none.
    static const DISP_ENTRY* tipBox()
    {
        // The graphic number alone is not enough: kind and priority must match too, the priority
        // standing at the same index in dispSortKeys. The pointer leads into dispList, so read it
        // before the next frame.
        for (int i = 0; i < dispCount; i++)
            if (dispList[i].bmpNo == TIP_FRAME && dispList[i].kind == DISP_SPRITE && dispSortKeys[i].prio == TIP_PRIO)
                return &dispList[i];
        return nullptr;
    }

    struct Text {
        int x, y, color;
        std::string text;
    };
    // The texts queued on a layer this frame.
    static std::vector<Text> texts(int layer)
    {
        std::vector<Text> out;
        for (int i = 0; i < textItemCount; i++) {
            const TEXT_ITEM& t = textQueue.items[i];
            // Empty texts are left out and bit 0x80 of the colour is masked off, so tests compare
            // only visible pieces and plain colour numbers.
            if (t.layer == layer && t.text[0])
                out.push_back({t.x, t.y, t.color & 0x7F, t.text});
        }
        return out;
    }
};

TEST_F(ItemSlotsTest, TheTipStandsBesideTheMouseByTheScreensHalvesAndStaysForTheSameThing)
{
    putItem(8, "Sword", 20001);
    // In the left or upper half the box starts 60 past the mouse: 319 gives 379. In the right half
    // it starts 257 before it, 320 giving 63, and in the lower half 174 above it, 240 giving 66.
    struct Case {
        int mx, my, x, y;
    } cases[] = {
        {320, 240, 63, 66}, {319, 239, 379, 299}, {0, 0, 60, 60}, {639, 479, 382, 305}, {100, 400, 160, 226},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mx << "," << c.my);
        // Forgetting the last tip forces a new placement; with the same key the box would stay
        // where the case before put it.
        itemSlots.tipKey = TIP_KEY_NONE;
        newFrame();
        mouse.x = c.mx;
        mouse.y = c.my;
        battleHooks.showItemTip(8, 0);   // as the battle's item window asks it
        const DISP_ENTRY* box = tipBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->x, c.x);
        EXPECT_EQ(box->y, c.y);
    }

    // The same slot keeps the box where it is; another slot, or a stored
    // item of the same number, places it anew.
    itemSlots.tipKey = TIP_KEY_NONE;
    mouse.x = 100;
    mouse.y = 100;
    showItemTip(8, 0);
    mouse.x = 500;
    mouse.y = 300;
    newFrame();
    showItemTip(8, 0);
    // Still 100 + 60, although the mouse has moved to 500.
    EXPECT_EQ(tipBox()->x, 160);
    showBankItemTip(8, 0);
    // Storage tips have their own range of keys, so stored item 8 and own slot 8 count as
    // different things.
    EXPECT_EQ(itemSlots.tipKey, TIP_KEY_STORAGE + 8);
    newFrame();
    showItemTip(8, 0);
    // Placed anew from the mouse at 500, 300: 500 - 257 is 243 and 300 - 174 is 126.
    EXPECT_EQ(tipBox()->x, 243);
    EXPECT_EQ(tipBox()->y, 126);
    newFrame();
    showItemTip(9, 0);
    EXPECT_EQ(itemSlots.tipKey, 9);
}

TEST_F(ItemSlotsTest, TheTipNamesTheItemByItsMarkersAndColoursItsLinesByTheirEscapes)
{
    // Flag 0x100 selects the second name in colour 5 and wins over 0x200, which only gives the
    // first name colour 1.
    struct Case {
        int flags;
        const char* name;
        int color;
    } cases[] = {{0, "Sword", 0}, {0x200, "Sword", 1}, {0x100, "Blade", 5}, {0x300, "Blade", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        putItem(9, "Sword", 20001, 0, c.flags);
        // Filled in for all the cases, so that only the flags decide which name is shown.
        std::snprintf(itemTable[9].name2, sizeof itemTable[9].name2, "Blade");
        newFrame();
        mouse.x = mouse.y = 0;
        itemSlots.tipKey = TIP_KEY_NONE;
        showItemTip(9, 0);
        std::vector<Text> t = texts(5);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, c.name);
        EXPECT_EQ(t[0].color, c.color);
        // The mouse at 0, 0 puts the box at 60, 60, and the name stands 10 inside it.
        EXPECT_EQ(t[0].x, 70);
        EXPECT_EQ(t[0].y, 70);
    }

    // Page 1 is lines 8-15; a colour switched on goes on into the next
    // line, and every tip starts again from colour 0.
    std::snprintf(itemTable[9].lines[0], 96, "first page");
    std::snprintf(itemTable[9].lines[8], 96, "ab$1cd");
    std::snprintf(itemTable[9].lines[9], 96, "ef");
    std::snprintf(itemTable[9].lines[10], 96, "$$g");
    std::snprintf(itemTable[9].lines[11], 96, "h$x");
    // The escape colour outlives a call, so the same tip is drawn twice and must come out alike.
    for (int round = 0; round < 2; round++) {
        newFrame();
        showItemTip(9, 1);
        std::vector<Text> t = texts(5);
        // The name and six pieces: ab, cd, ef, $, g and h. In these lines a piece in front of an
        // escape has colour 0, while the rest after the last escape, or a line without one, has
        // the colour last switched on.
        ASSERT_EQ(t.size(), 7u);
        EXPECT_EQ(t[1].text, "ab");
        EXPECT_EQ(t[1].color, 0);
        EXPECT_EQ(t[1].y, 60 + 22);
        EXPECT_EQ(t[2].text, "cd");
        EXPECT_EQ(t[2].color, 1);
        EXPECT_GT(t[2].x, t[1].x);
        EXPECT_EQ(t[3].text, "ef");
        EXPECT_EQ(t[3].color, 1);
        EXPECT_EQ(t[3].y, 60 + 22 + 13);
        EXPECT_EQ(t[4].text, "$");
        EXPECT_EQ(t[4].color, 0);
        EXPECT_EQ(t[5].text, "g");
        EXPECT_EQ(t[5].color, 1);
        EXPECT_EQ(t[6].text, "h");   // the x is dropped
        EXPECT_EQ(t[6].color, 0);
    }
    // A page past the description shows the first.
    newFrame();
    showItemTip(9, 7);
    EXPECT_EQ(texts(5).back().text, "first page");
}

TEST_F(ItemSlotsTest, ADollarBeforeATwoByteCharacterDropsTheWholeCharacter)
{
    // "$" then the two bytes of a cp949 character, then "ab".
    newFrame();
    // drawColorText goes on with the colour stored here, so it is set to 0 for a known start.
    itemSlots.escTextColor = 0;
    // The literal is split because a hex escape takes all the hex digits that follow, and "ab"
    // would become part of it.
    drawColorText(0, 0, 5, 12, 0,
                  "x$\xb0\xa1"
                  "ab",
                  0, 0);
    std::vector<Text> t = texts(5);
    // Dropping just the lead byte would leave its second byte in front of "ab".
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "x");
    EXPECT_EQ(t[1].text, "ab");
    // A lead byte that ends the text leaves nothing after it.
    newFrame();
    // Here only one byte may be skipped; skipping two would step over the terminating zero.
    drawColorText(0, 0, 5, 12, 0, "y$\xb0", 0, 0);
    t = texts(5);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "y");
}

TEST_F(ItemSlotsTest, AnItemChoiceGoesOnlyWhenTheServerRewritesItsSlot)
{
    EXPECT_EQ(itemChoice.itemChoiceSlot, -1);
    EXPECT_EQ(itemChoice.pickFlag, 1);
    EXPECT_EQ(cancelItemChoiceIfSlot(5), -1);
    itemChoice = {12, 3, 4, 5, 2, 0};
    // Asking for another slot returns the running choice's slot, 12, and changes nothing; with no
    // choice running the answer was -1.
    EXPECT_EQ(cancelItemChoiceIfSlot(5), 12);
    EXPECT_EQ(itemChoice.phase, 2);
    // "SI" swapping slot 12 rewrites it: the choice goes through the net hook.
    netHooks.cancelItemChoiceIfSlot(12);
    // The matching slot puts the choice back to its starting values, where pickFlag is 1 and not
    // 0.
    EXPECT_EQ(itemChoice.itemChoiceSlot, -1);
    EXPECT_EQ(itemChoice.targetKind, 0);
    EXPECT_EQ(itemChoice.phase, 0);
    EXPECT_EQ(itemChoice.pickFlag, 1);
}

TEST_F(ItemSlotsTest, AnItemLetGoOverTheMapIsDroppedUnlessThePlayerCannotDropIt)
{
    struct Case {
        int allowed;
        int16_t state;
        int sub;
        bool dropped;
    } cases[] = {
        {1, 0, FIELD_LOOP, true},          {0, 0, FIELD_LOOP, false}, {1, 0x80, FIELD_LOOP, false},   // carried
        {1, 0, FIELD_FLIGHT, false},                                                                  // warping
        {1, 0, FIELD_FLIGHT_START, false},                                                            // warping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.allowed << " " << c.state << " " << c.sub);
        putItem(12, "Potion", 20002);
        playerStatus.stateFlags = c.state;
        procSubNo = c.sub;
        // The drag begins even where the item may not be dropped; whether it may is decided when
        // it is put down.
        ASSERT_EQ(battleHooks.beginItemDrag(12, c.allowed), 1);
        EXPECT_EQ(getDragSourceKind(), DRAG_ITEM);
        at(50, 50);
        EXPECT_EQ(dragState.state, DRAG_DRAGGING);
        at(50, 50, MOUSE_LEFT_DOWN);   // put down where no window is
        // One more frame lets the drag finish. It must become idle in the refused cases too, or
        // the item would stay at the mouse.
        at(50, 50);
        EXPECT_EQ(dragState.state, DRAG_IDLE);
        std::vector<std::string> want;
        if (c.dropped)
            want.push_back(line("DI", {40, 30, 12}));
        EXPECT_EQ(sent(), want);
    }
}

TEST_F(ItemSlotsTest, AnItemDragEndsWhenItsSlotEmptiesOrOnARightPress)
{
    putItem(12, "Potion", 20002);
    ASSERT_EQ(beginItemDrag(12, 1), 1);
    at(50, 50);
    EXPECT_EQ(dragState.state, DRAG_DRAGGING);
    // The drag looks at its slot as frames pass, so an emptied slot ends it without any input.
    itemTable[12].used = 0;   // the server moved it
    at(50, 50);
    EXPECT_EQ(dragState.kind, 0);

    putItem(12, "Potion", 20002);
    ASSERT_EQ(beginItemDrag(12, 1), 1);
    // This item was allowed to be dropped, yet a right press over the map cancels the drag and
    // sends no "DI".
    at(50, 50, MOUSE_RIGHT_DOWN);
    at(50, 50);
    EXPECT_EQ(dragState.kind, 0);
    EXPECT_TRUE(sent().empty());
    // A storage slot holds nothing yet: its drag ends at once.
    ASSERT_EQ(beginItemDrag(STORAGE_SLOT_BASE + 3, 0), 1);
    at(50, 50);
    EXPECT_EQ(dragState.kind, 0);
}

TEST_F(ItemSlotsTest, PetsMoveBetweenOwnSlotsOrIntoTheOpenStorage)
{
    // Pet slots 0 to 4 are the player's own, and moves among them go as "MP". A slot from 100 up
    // makes the move an answer to the open storage, marked P; without the storage open it is
    // dropped.
    struct Case {
        int from, to;
        bool storageOpen;
        std::vector<std::string> want;
    } cases[] = {
        {0, 3, false, {line("MP", {0, 3})}},
        {2, 2, false, {}},
        {-1, 2, false, {}},
        {1, 101, false, {}},
        {1, 101, true, {line("WN", {40, 30, 77, 900, 0}, "P\\\\z1\\\\z101")}},
        {104, 0, true, {line("WN", {40, 30, 77, 900, 0}, "P\\\\z104\\\\z0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        windowSaveTbl[WINDOW_BANK].work[SERVER_WORK_WINDOW_NO] = 77;
        windowSaveTbl[WINDOW_BANK].work[SERVER_WORK_OBJECT] = 900;
        if (c.storageOpen) {
            ASSERT_NE(openWindow(WINDOW_BANK), nullptr);
        }
        requestPetMove(WINDOW_PET_LIST, 0, c.from, c.to);
        EXPECT_EQ(sent(), c.want);
        closeAllWindows();
        sent();   // the storage's closing "C"
    }
}

TEST_F(ItemSlotsTest, SlotClassesAndPetRows)
{
    // The cases sit on the edges of the ranges. For items 0 to 7 are class 1, 8 to 27 class 2, 100
    // to 119 class 3 and the rest 0; for pets 0 to 4 are class 1 and everything else here is 2.
    struct Case {
        int slot, item, pet;
    } cases[] = {{-1, 0, 2}, {0, 1, 1},  {4, 1, 1},  {5, 1, 2},   {7, 1, 2},   {8, 2, 2},
                 {27, 2, 2}, {28, 0, 2}, {99, 0, 2}, {100, 3, 2}, {119, 3, 2}, {120, 0, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(getItemSlotClass(c.slot), c.item) << c.slot;
        EXPECT_EQ(getPetSlotClass(c.slot), c.pet) << c.slot;
    }
    // Rows hold the pets backwards, row 0 having pet 4 and row 3 pet 1, so a row cannot be
    // mistaken for its pet. An unknown pet gives -1.
    for (int row = 0; row < 5; row++)
        petOrder[row] = {1, (int16_t)(4 - row), row};
    EXPECT_EQ(findPetOrderRow(4), 0);
    EXPECT_EQ(findPetOrderRow(1), 3);
    EXPECT_EQ(findPetOrderRow(7), -1);
}

TEST_F(ItemSlotsTest, AServerSwapMovesTheLocksTheItemInUseAndTheStamp)
{
    putItem(3, "Helm", 20003);
    putItem(12, "Stamp", STAMP_GRAPHIC);
    // Different lock values, 2 and 1, so that an exchange can be told from a copy.
    itemSlotLock[3] = 2;
    itemSlotLock[12] = 1;
    itemSlots.itemUseSlot = 12;
    itemSlots.itemActionSlot = 12;
    // Not both own slots: nothing moves.
    netHooks.swapItemSlotRefs(3, 120);
    netHooks.swapItemSlotRefs(-1, 12);
    EXPECT_EQ(itemSlotLock[3], 2);
    EXPECT_EQ(itemSlots.itemUseSlot, 12);

    // The items change places first and the hook then brings the references after them: the locks
    // are exchanged, and the slot in use and the stamp's action slot go from 12 to 3.
    swapItems(3, 12);
    netHooks.swapItemSlotRefs(3, 12);
    EXPECT_EQ(itemSlotLock[3], 1);
    EXPECT_EQ(itemSlotLock[12], 2);
    EXPECT_EQ(itemSlots.itemUseSlot, 3);
    EXPECT_EQ(itemSlots.itemActionSlot, 3);

    // Without the stamp in either slot the action slot stays.
    putItem(20, "Rock", 20004);
    // The rock moves to slot 21, but the action slot follows only a stamp and so remains 20.
    itemSlots.itemActionSlot = 20;
    swapItems(20, 21);
    netHooks.swapItemSlotRefs(20, 21);
    EXPECT_EQ(itemSlots.itemActionSlot, 20);
}

}   // namespace
