#include "window_support.h"

#include <cstdlib>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "core/chardata.h"
#include "ui/hooks.h"
#include "ui/winctl.h"

namespace {

using Windows = WindowTest;

struct GroupCase {
    std::vector<int> before;
    int open;
    std::vector<int> after;
};

TEST_F(Windows, ExclusionGroupsCloseWhatTheyExclude)
{
    const GroupCase cases[] = {
        {{WINDOW_CHAR_STATUS, WINDOW_ITEMS}, WINDOW_LIST_SELECT, {WINDOW_LIST_SELECT}},
        {{WINDOW_LIST_SELECT}, WINDOW_ITEMS, {WINDOW_ITEMS}},
        {{WINDOW_CHAR_STATUS, WINDOW_ITEMS},
         WINDOW_LOCATION_BAR,
         {WINDOW_CHAR_STATUS, WINDOW_ITEMS, WINDOW_LOCATION_BAR}},
        {{WINDOW_LIST_SELECT}, WINDOW_AMOUNT_POPUP, {WINDOW_LIST_SELECT, WINDOW_AMOUNT_POPUP}},
        {{WINDOW_CHAR_STATUS, WINDOW_BOTTOM_BAR},
         WINDOW_SERVER_DIALOG,
         {WINDOW_CHAR_STATUS, WINDOW_BOTTOM_BAR, WINDOW_SERVER_DIALOG}},
        {{WINDOW_CHAR_STATUS, WINDOW_BOTTOM_BAR}, WINDOW_SERVER_DIALOG_2, {WINDOW_BOTTOM_BAR, WINDOW_SERVER_DIALOG_2}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.open);
        closeAllWindows();
        for (int id : c.before)
            ASSERT_NE(openWindow(id), nullptr);
        ASSERT_NE(openWindow(c.open), nullptr);
        int open = 0;
        for (int id = 1; id < WINDOW_ID_COUNT; id++)
            open += isOpen(id);
        EXPECT_EQ(open, (int)c.after.size());
        for (int id : c.after)
            EXPECT_TRUE(isOpen(id)) << id;
    }
}

// The server dialog box is one descriptor opened in two groups: its two rows
// differ only in the group, and what its owner installs goes into both.
TEST_F(Windows, TheServerDialogBoxIsOneDescriptorInTwoGroups)
{
    const WINDOW_DESC& a = windowDescs[WINDOW_SERVER_DIALOG];
    const WINDOW_DESC& b = windowDescs[WINDOW_SERVER_DIALOG_2];
    EXPECT_EQ(a.group, WG_OWN);
    EXPECT_EQ(b.group, WG_DIALOG);
    EXPECT_EQ(std::tie(a.flags, a.layer, a.x, a.y, a.w, a.h, a.style, a.hit.count),
              std::tie(b.flags, b.layer, b.x, b.y, b.w, b.h, b.style, b.hit.count));
    EXPECT_EQ(b.flags, WDF_FIXED);
    EXPECT_EQ(b.h, 30);

    static constexpr CONTROL_DESC box[] = {{CTL_AREA, 0, 0, 10, 10, CTL_ACTIVE, nullptr, nullptr}};
    WindowHook update = [](int) { return 1; };
    WindowCloseHook close = [] { return 1; };
    installWindowDesc(WINDOW_SERVER_DIALOG, box, 1, update, nullptr, close);
    EXPECT_EQ(b.controls, box);
    EXPECT_EQ(b.controlCount, 1);
    EXPECT_EQ(b.update, update);
    EXPECT_EQ(b.close, close);
    WINDOW* w = openWindow(WINDOW_SERVER_DIALOG_2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controlCount, 1);
    EXPECT_EQ(w->layer, 3);
}

TEST_F(Windows, ReopeningRaisesAndClosingKeepsThePosition)
{
    WINDOW* w = openAt(WINDOW_ITEMS, 40, 50);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 40);
    EXPECT_EQ(windowSaveTbl[WINDOW_ITEMS].window, w);
    frame();
    EXPECT_FALSE(w->flags & WF_RAISE);
    EXPECT_EQ(openWindow(WINDOW_ITEMS), w);
    EXPECT_TRUE(w->flags & WF_RAISE);

    w->x = 123;
    w->y = 77;
    w->flags |= WF_CLOSE;
    frame();
    EXPECT_EQ(findOpenWindow(WINDOW_ITEMS), nullptr);
    EXPECT_EQ(windowSaveTbl[WINDOW_ITEMS].window, nullptr);
    EXPECT_TRUE(windowSaveTbl[WINDOW_ITEMS].flags & WSF_POS_SAVED);

    w = openWindow(WINDOW_ITEMS);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 123);
    EXPECT_EQ(w->y, 77);
}

TEST_F(Windows, FreedWindowsLeaveNoPointerBehind)
{
    ASSERT_NE(openWindow(WINDOW_ITEMS), nullptr);
    releaseOpenWindows();
    EXPECT_EQ(windowSaveTbl[WINDOW_ITEMS].window, nullptr);
    EXPECT_EQ(findOpenWindow(WINDOW_ITEMS), nullptr);
    EXPECT_NE(openWindow(WINDOW_ITEMS), nullptr);
}

TEST_F(Windows, NoWindowOpensWhenAllSlotsAreTaken)
{
    ASSERT_NE(openWindow(WINDOW_BOTTOM_BAR), nullptr);
    // Fill the other slots with windows of no id.
    for (WINDOW*& slot : openWindowTbl)
        if (!slot)
            slot = static_cast<WINDOW*>(std::calloc(1, sizeof(WINDOW)));
    EXPECT_EQ(openWindow(WINDOW_LOCATION_BAR), nullptr);
    EXPECT_EQ(windowSaveTbl[WINDOW_LOCATION_BAR].window, nullptr);
    EXPECT_EQ(openWindow(WINDOW_BOTTOM_BAR), windowSaveTbl[WINDOW_BOTTOM_BAR].window);

    // The opening effect ends without a window.
    openWindowAnim(WINDOW_LOCATION_BAR, 1, 0, nullptr);
    for (int i = 0; i < 12; i++)
        runAction();
    EXPECT_EQ(windowSaveTbl[WINDOW_LOCATION_BAR].window, nullptr);
    EXPECT_EQ(compactWindows(), MAX_OPEN_WINDOWS);
}

int acSent;
int countAc() { return ++acSent; }

TEST_F(Windows, CloseAllEndsRebirthWithOneRequest)
{
    acSent = 0;
    uiHooks.sendRebirthEnd = countAc;
    openWindow(WINDOW_CHAR_STATUS);
    openWindow(WINDOW_ITEMS);
    itemSlotLock[3] = 2;
    rebirthOn = 1;
    EXPECT_EQ(closeAllWindows(), 1);
    EXPECT_EQ(acSent, 1);
    EXPECT_EQ(rebirthOn, 0);
    EXPECT_EQ(itemSlotLock[3], 0);
    EXPECT_FALSE(isOpen(WINDOW_CHAR_STATUS) || isOpen(WINDOW_ITEMS));
    for (WINDOW* w : openWindowTbl)
        EXPECT_EQ(w, nullptr);

    EXPECT_EQ(closeAllWindows(), 0);
    EXPECT_EQ(acSent, 1);
}

TEST_F(Windows, OnlyTheBarsAreReopened)
{
    for (int id : {WINDOW_CHAR_STATUS, WINDOW_LOCATION_BAR, WINDOW_GESTURE_BAR})
        openWindow(id);
    markWindowsForReopen();
    closeAllWindows();
    reopenMarkedBars();
    EXPECT_TRUE(isOpen(WINDOW_LOCATION_BAR));
    EXPECT_TRUE(isOpen(WINDOW_GESTURE_BAR));
    EXPECT_FALSE(isOpen(WINDOW_CHAR_STATUS));
    for (const WINDOW_SAVE& s : windowSaveTbl)
        EXPECT_EQ(s.reopen, 0);
}

TEST_F(Windows, ControlsGetTheirOwnCopiesOfTheTemplates)
{
    static const CTL_TEXT_DESC text{3, 1, "hello"};
    static const CTL_ANIM_DESC anim{1234, 1};
    static const CTL_IMAGE_DATA image{243000, 0, 0, 0, 0, -1};
    static const int trackValue = 9;
    // The test's own table, one control of each kind that has data.
    enum : int { CT_TEXT, CT_ANIM, CT_IMAGE, CT_TRACK, CT_EDIT, CT_COUNT };
    static const CONTROL_DESC table[CT_COUNT] = {
        {CTL_TEXT, 1, 2, 3, 4, CTL_ACTIVE, &text, nullptr},
        {CTL_ANIM, 0, 0, 0, 0, CTL_ACTIVE, &anim, nullptr},
        {CTL_IMAGE, 0, 0, 0, 0, 0, &image, nullptr},
        {CTL_TRACKER, 0, 0, 0, 0, CTL_ACTIVE, &trackValue, nullptr},
        {CTL_EDIT, 0, 0, 0, 0, CTL_ACTIVE, nullptr, nullptr},
    };
    windowDescs[WINDOW_CONFIRM].controls = table;
    windowDescs[WINDOW_CONFIRM].controlCount = CT_COUNT;
    windowDescs[WINDOW_CONFIRM].update = nullptr;   // its own hook lays out texts
    WINDOW* w = openWindow(WINDOW_CONFIRM);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->controlCount, CT_COUNT);
    auto* t = static_cast<CTL_TEXT_DATA*>(w->controls[CT_TEXT].data);
    EXPECT_STREQ(t->text, "hello");
    EXPECT_NE(t->text, text.text);
    EXPECT_EQ(t->color, 3);
    ACTION* task = static_cast<CTL_ANIM_DATA*>(w->controls[CT_ANIM].data)->task;
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->animNo, 1234);
    EXPECT_EQ(task->dispPrio, 223);
    EXPECT_EQ(static_cast<CTL_IMAGE_DATA*>(w->controls[CT_IMAGE].data)->graphicNo, 243000);
    EXPECT_EQ(static_cast<CTL_TRACK_DATA*>(w->controls[CT_TRACK].data)->value, 9);
    EXPECT_EQ(w->controls[CT_EDIT].handler, handleControlDefault);

    pFocusEditCtl = static_cast<CTL_EDIT_DATA*>(w->controls[CT_EDIT].data);
    w->flags |= WF_CLOSE;
    frame();
    EXPECT_FALSE(isOpen(WINDOW_CONFIRM));
    EXPECT_EQ(task->deleted, 1);
    EXPECT_EQ(pFocusEditCtl, nullptr);
}

TEST_F(Windows, BadIdsOpenNothing)
{
    for (int id : {-1, 0, (int)WINDOW_ID_COUNT, 1000}) {
        EXPECT_EQ(openWindow(id), nullptr);
        ACTION* handle = reinterpret_cast<ACTION*>(&handle);
        EXPECT_EQ(openWindowAnim(id, 1, 0, &handle), nullptr);
        EXPECT_EQ(handle, nullptr);
    }
}

}   // namespace
