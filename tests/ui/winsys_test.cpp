/*
 * Drives the window layer through its public calls and checks the global tables it leaves behind.
 * The result window and battle entry tests follow a window from request to open, closed, saved and
 * reopened. The side window test walks two shared slots, left and right, through a chain of
 * openings and closings in which each step starts from the state before it.
 */
#include "window_support.h"

#include "core/proc.h"
#include "ui/layout.h"
#include "ui/winsys.h"

namespace {

using FlowHooks = WindowTest;

TEST_F(FlowHooks, APendingResultOpensItsWindowOnce)
{
    pendingResultKind = RESULT_EXPERIENCE;
    openPendingResultWindow();
    EXPECT_EQ(pendingResultKind, RESULT_NONE);
    // The kind is already cleared, so the repeated calls must open nothing more while the task
    // list brings the first window up.
    for (int f = 0; f < 11; f++) {
        runAction();
        openPendingResultWindow();
    }
    EXPECT_TRUE(isOpen(WINDOW_BATTLE_RESULT));
    EXPECT_FALSE(isOpen(WINDOW_DP_RESULT));
}

TEST_F(FlowHooks, BattleEntryClosesEverythingAndTheBarsComeBack)
{
    plat::makeFolder("data");
    for (int id : {WINDOW_ITEMS, WINDOW_LOCATION_BAR, WINDOW_GESTURE_BAR})
        openWindow(id);
    setProcSub(PROC_FIELD, FIELD_BATTLE_CAPTURE);
    resetWindowsForProc();
    for (WINDOW* w : openWindowTbl)
        EXPECT_EQ(w, nullptr);
    EXPECT_EQ(windowSaveTbl[WINDOW_ITEMS].reopen, 1);

    // Log-out keeps the bars' marks in the layout file.
    setProc(PROC_LOGOUT);
    resetWindowsForProc();
    // Memory is wiped before loading, so the marks checked next can only come from the file.
    resetAllState();
    ASSERT_EQ(loadWindowLayout(), 1);
    EXPECT_EQ(windowSaveTbl[WINDOW_LOCATION_BAR].reopen, 1);
    EXPECT_EQ(windowSaveTbl[WINDOW_GESTURE_BAR].reopen, 1);
    reopenMarkedBars();
    EXPECT_TRUE(isOpen(WINDOW_LOCATION_BAR));
    EXPECT_TRUE(isOpen(WINDOW_GESTURE_BAR));
    EXPECT_FALSE(isOpen(WINDOW_ITEMS));
}

TEST_F(FlowHooks, SideWindowSlots)
{
    EXPECT_EQ(closeWnd(WND_ALL), 1);
    EXPECT_EQ(isWndSlotUsed(2), 0);
    EXPECT_EQ(wndTbl[WND_ENTRY_COUNT - 1].id, 98);
    EXPECT_EQ(findWndEntry(13), -1);

    struct SlotCase {
        int id, opened, left, right;
    };
    // The order matters, since a row inherits the slots of the row above: 14 finds 5 on the left
    // and keeps it, then 40 clears both sides.
    const SlotCase cases[] = {
        {WND_MAP, 1, 0, WND_MAP},
        {5, 1, 5, WND_MAP},   // left
        {5, 0, 5, WND_MAP},   // already there
        {14, 1, 5, 14},       // right: the map window is hidden
        {40, 1, 40, 0},       // exclusive takes both
        {6, 1, 6, 0},         // a left id empties an exclusive hold
        {13, 0, 6, 0},
        {98, 0, 6, 0},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(openWnd(c.id), c.opened);
        EXPECT_EQ(wndSlot[0], c.left);
        EXPECT_EQ(wndSlot[1], c.right);
    }
    EXPECT_EQ(mapWndHidden, 1);
    EXPECT_EQ(isWndOpen(6), 1);
    EXPECT_EQ(isWndOpen(14), 0);

    // Closing a right-group window brings the map window back.
    openWnd(14);
    EXPECT_EQ(closeWnd(14), 1);
    EXPECT_EQ(wndSlot[1], WND_MAP);
    EXPECT_EQ(mapWndHidden, 0);

    setProc(PROC_BATTLE);
    EXPECT_EQ(openWnd(14), 0);
}

}   // namespace
