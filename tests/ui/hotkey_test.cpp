/*
 * Drives the hotkey window through simulated mouse presses, typed text and drawn frames, and
 * checks row texts, scrolling, tab changes and in-place editing of the function-key words. The
 * current tab and first row shown live in the window's save-table entry, which outlasts the
 * window, so tests read and write them there. A typed word passes from the edit field to
 * funcKeyWords, and into saveData only through the close button. Several checks need a draw() or
 * frame() first, because that is when the state is brought up to date.
 */
#include <cstring>
#include <string>

#include "core/savedata.h"
#include "hud_support.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/hotkey.h"
#include "ui/mouse.h"
#include "ui/shortcuts.h"

namespace {

constexpr int PRESS = MF_OVER | MF_LEFT_DOWN;
// The arrow buttons scroll on this pulse of a held button; tabs, rows and page buttons answer to
// PRESS.
constexpr int PULSE = MF_OVER | MF_LEFT_HELD | MF_LEFT_PULSE;

class Hotkeys : public HudTest {
protected:
    void SetUp() override
    {
        // Must run first: the base set-up installs its own setChatInputFocus, which only counts
        // and would overwrite the one below that also moves the focus.
        HudTest::SetUp();
        uiHooks.setChatInputFocus = [] {
            focusCalls++;
            setFocusEdit(&chatInput);
        };
        w = openAt(WINDOW_HOTKEYS, 15, 117);
        ASSERT_NE(w, nullptr);
        played();
    }

    // Returned by reference so that a test can put the window at a given scroll position without
    // clicking there.
    static int& tab() { return windowSaveTbl[WINDOW_HOTKEYS].work[HK_WORK_TAB]; }
    static int& scroll() { return windowSaveTbl[WINDOW_HOTKEYS].work[HK_WORK_SCROLL]; }

    void chooseTab(int t)
    {
        EXPECT_EQ(handle(w, HK_TAB + t, PRESS), 1);
        EXPECT_EQ(tab(), t);
    }

    WINDOW* w = nullptr;
};

TEST_F(Hotkeys, RowCountsAndTextsOfBothLayouts)
{
    for (int layout : {0, 1}) {
        shortcutMode = layout;
        // One entry per tab, the same in both layouts. counts[t] is also the first row past the
        // end, which has to give a null pointer just like row -1.
        const int counts[] = {12, 27, 16, 24};
        for (int t = 0; t < HOTKEY_TABS; t++) {
            SCOPED_TRACE(layout * 10 + t);
            for (int r = 0; r < counts[t]; r++) {
                const char* s = getHotkeyRowText(t, r);
                ASSERT_NE(s, nullptr) << r;
                EXPECT_LT(std::strlen(s), (size_t)HOTKEY_ROW_TEXT_SIZE) << r;
            }
            EXPECT_EQ(getHotkeyRowText(t, counts[t]), nullptr);
            EXPECT_EQ(getHotkeyRowText(t, -1), nullptr);
        }
    }
    shortcutMode = 0;
    // Copied into a string before the layout changes, so the comparison does not depend on where
    // the function keeps its text.
    std::string alt = getHotkeyRowText(0, 0);
    shortcutMode = 1;
    std::string std1 = getHotkeyRowText(0, 0);
    EXPECT_EQ(alt.substr(alt.size() - 2), "+W");
    EXPECT_EQ(std1.substr(std1.size() - 2), "+Q");
    EXPECT_STREQ(getHotkeyRowText(3, 0), "F1      :");
    // Tab 3 pads its key names to one width with the colon ninth. The 24 rows fit three groups of
    // eight: row 15 is ctrl+F8, row 23 shift+F8.
    EXPECT_STREQ(getHotkeyRowText(3, 15), "ctrl+F8 :");
    EXPECT_STREQ(getHotkeyRowText(3, 23), "shift+F8:");
    EXPECT_TRUE(std::string(getHotkeyRowText(1, 26)).ends_with("ctrl + F11"));
    EXPECT_EQ(getHotkeyRowText(4, 0), nullptr);
}

TEST_F(Hotkeys, ScrollingStopsAtBothEnds)
{
    chooseTab(1);   // 27 rows: the first row shown goes up to 17
    for (int i = 1; i <= 17; i++) {
        handle(w, HK_DOWN, PULSE);
        EXPECT_EQ(played(), std::vector<int>{51}) << i;
    }
    EXPECT_EQ(scroll(), 17);
    handle(w, HK_DOWN, PULSE);
    EXPECT_EQ(scroll(), 17);
    EXPECT_EQ(played(), std::vector<int>{55});

    // A page is ten rows and the result is held within 0 to 17: from 10 a page down would reach 20
    // and stops at 17, from 5 a page up stops at 0. Sound 51 goes with a move, 55 with a refusal
    // at an end.
    struct Case {
        int from, button, to, sound;
    } cases[] = {
        {10, HK_PAGE_DOWN, 17, 51}, {17, HK_PAGE_DOWN, 17, 55}, {17, HK_PAGE_UP, 7, 51}, {5, HK_PAGE_UP, 0, 51},
        {0, HK_PAGE_UP, 0, 55},     {0, HK_UP, 0, 55},          {3, HK_UP, 2, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.button);
        scroll() = c.from;
        handle(w, c.button, c.button == HK_UP ? PULSE : PRESS);
        EXPECT_EQ(scroll(), c.to);
        EXPECT_EQ(played(), std::vector<int>{c.sound});
        // The thumb follows; a drawn frame keeps the position.
        draw(w);
        EXPECT_EQ(scroll(), c.to);
    }
    // A press without the pulse does not scroll by one.
    scroll() = 3;
    handle(w, HK_UP, PRESS);
    EXPECT_EQ(scroll(), 3);
}

TEST_F(Hotkeys, TabsShowTheCurrentOneAndRefuseItAgain)
{
    handle(w, HK_TAB, 0);
    EXPECT_EQ(graphic(w, HK_TAB), 243972);
    handle(w, HK_TAB + 2, MF_OVER);
    EXPECT_EQ(graphic(w, HK_TAB + 2), 243979);
    EXPECT_EQ(handle(w, HK_TAB, PRESS), 1);
    EXPECT_EQ(played(), std::vector<int>{55});
    // A scroll position left by one tab could lie past the end of a shorter one, so a change of
    // tab starts again at row 0.
    scroll() = 2;
    chooseTab(2);
    EXPECT_EQ(scroll(), 0);
    EXPECT_EQ(played(), std::vector<int>{51});
    // Rows take clicks only where they hold editable words: tab 2 leaves them the default handler,
    // tab 3 gives them the phrase handler.
    EXPECT_EQ(w->controls[HK_ROW].handler, handleControlDefault);
    chooseTab(3);
    EXPECT_EQ(w->controls[HK_ROW].handler, onHotkeyPhraseRow);
    handle(w, HK_TAB + 3, 0);
    EXPECT_EQ(graphic(w, HK_TAB + 3), 245345);
}

TEST_F(Hotkeys, EditingAWordInPlace)
{
    std::strcpy(funcKeyWords[2], "hello");
    chooseTab(3);
    EXPECT_EQ(handle(w, HK_ROW + 2, PRESS), 1);
    EXPECT_EQ(played(), std::vector<int>{51});
    EXPECT_EQ(hotkeyWindow.hotkeyEditRow, 2);
    EXPECT_EQ(pFocusEdit, &hotkeyWindow.hotkeyWordField);
    EXPECT_STREQ(hotkeyWindow.hotkeyWordField.text, "hello");
    // Editing starts with the cursor behind the last of the five letters, so typed text is
    // appended.
    EXPECT_EQ(hotkeyWindow.hotkeyWordField.cursor, 5);
    EXPECT_EQ(pFocusEditCtl, w->controls[HK_EDIT].data);
    handle(w, HK_ROW + 2, 0);
    EXPECT_EQ(graphic(w, HK_ROW + 2), 243101);

    typeString(" x");
    draw(w);
    EXPECT_STREQ(funcKeyWords[2], "hello x");
    EXPECT_EQ(funcKeyWordLength[2][0], 7);
    // The field is placed in screen coordinates: the window's corner (15, 117) from SetUp plus the
    // offset inside it, of which 32 belongs to row 2.
    EXPECT_EQ(hotkeyWindow.hotkeyWordField.x, 15 + 96);
    EXPECT_EQ(hotkeyWindow.hotkeyWordField.y, 117 + 58 + 32);

    // Scrolled out of view the edit line leaves the screen; back, it returns.
    scroll() = 10;
    draw(w);
    EXPECT_EQ(hotkeyWindow.hotkeyWordField.y, -100);
    scroll() = 0;
    draw(w);
    EXPECT_EQ(hotkeyWindow.hotkeyWordField.y, 117 + 58 + 32);

    // No word grows past 24 bytes.
    typeString("123456789012345678901234567890");
    draw(w);
    EXPECT_EQ(std::strlen(funcKeyWords[2]), 24u);

    // Another row keeps the first word and edits the second.
    std::strcpy(funcKeyWords[12], "ctrl five");
    // Rows on screen are counted from the scroll position: screen row 2 at scroll 10 is word 12.
    scroll() = 10;
    handle(w, HK_ROW + 2, PRESS);
    EXPECT_EQ(hotkeyWindow.hotkeyEditRow, 12);
    EXPECT_EQ(std::strlen(funcKeyWords[2]), 24u);
    EXPECT_STREQ(hotkeyWindow.hotkeyWordField.text, "ctrl five");
}

TEST_F(Hotkeys, AnotherTabGivesTheFocusBackToTheChatLine)
{
    chooseTab(3);
    handle(w, HK_ROW, PRESS);
    ASSERT_EQ(pFocusEdit, &hotkeyWindow.hotkeyWordField);
    chooseTab(0);
    EXPECT_EQ(graphic(w, HK_ROW), 243100);
    // The focus and the edit row are checked after a drawn frame; -1 means that no word is being
    // edited.
    draw(w);
    EXPECT_EQ(focusCalls, 1);
    EXPECT_EQ(pFocusEdit, &chatInput);
    EXPECT_EQ(hotkeyWindow.hotkeyEditRow, -1);
}

TEST_F(Hotkeys, TheCloseButtonStoresTheWordsTheOtherWaysDoNot)
{
    chooseTab(3);
    handle(w, HK_ROW + 1, PRESS);
    typeString("hi");
    played();
    // Closed by the shortcut: the word is kept but not put in the settings.
    toggleWindow(WINDOW_HOTKEYS);
    frame();
    EXPECT_EQ(findOpenWindow(WINDOW_HOTKEYS), nullptr);
    EXPECT_STREQ(funcKeyWords[1], "hi");
    EXPECT_STREQ(saveData.funcKeyWords[1], "");
    // This pointed at the data of the window's edit control, so it must not outlive the window.
    EXPECT_EQ(pFocusEditCtl, nullptr);
    EXPECT_EQ(focusCalls, 1);

    // Reopened: on the tab it was closed on, at the top, no word in edit.
    scroll() = 5;
    w = openWindow(WINDOW_HOTKEYS);
    EXPECT_EQ(tab(), 3);
    EXPECT_EQ(scroll(), 0);
    EXPECT_EQ(hotkeyWindow.hotkeyEditRow, -1);
    EXPECT_EQ(w->controls[HK_ROW].handler, onHotkeyPhraseRow);
    EXPECT_EQ(w->controls[HK_THUMB].y, 68 - 7);

    played();
    EXPECT_EQ(handle(w, HK_CLOSE, PRESS), 1);
    EXPECT_TRUE(w->flags & WF_CLOSE);
    EXPECT_EQ(played(), std::vector<int>{57});
    // No word is in edit in this opening, so the close button stores the words from funcKeyWords
    // and not just the field's text.
    EXPECT_STREQ(saveData.funcKeyWords[1], "hi");
}

}   // namespace
