#include <string>
#include <vector>

#include "char_support.h"
#include "core/records.h"
#include "ui/hooks.h"
#include "ui/winsys.h"
#include "windows/character/titles.h"
#include "windows/social/chat.h"

namespace {

class Titles : public CharWindowTest {
protected:
    void SetUp() override
    {
        CharWindowTest::SetUp();
        // Server order A (id 30), B (10), C (20): shown B, C, A.
        fillTitles("A|30|0|B|10|0|C|20|0");
        std::strcpy(playerStatus.nickname, "Nick");
        // The field's chat bar, which takes the keyboard back.
        ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
        w = openAt(WINDOW_TITLES, 40, 60);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->controlCount, TTW_COUNT);
    }

    // A press on the window where no control takes it.
    void pressPanel()
    {
        mouse.x = w->x + 100;
        mouse.y = w->y + 210;
        mouse.events = MOUSE_LEFT_DOWN;
        mouse.held = MOUSE_HELD_LEFT;
        frame();
        mouse.held = 0;
    }

    static int& scroll() { return titleWindow.titleScroll; }
    static int& deleteMode() { return titleWindow.titleDeleteMode; }

    WINDOW* w = nullptr;
};

TEST_F(Titles, DeleteModeOutlivesTheWindowUntilAPressElsewhereOrWorldEntry)
{
    frame();
    EXPECT_STREQ(text(w, TTW_ROW_TEXT), "B");
    EXPECT_STREQ(text(w, TTW_ROW_TEXT + 2), "A");
    EXPECT_STREQ(text(w, TTW_ROW_TEXT + 3), "");
    click(w, TTW_ROW);
    EXPECT_EQ(sent(), std::vector<std::string>{"ST 1"});
    EXPECT_EQ(played(), std::vector<int>{51});

    click(w, TTW_DELETE_MODE);
    EXPECT_EQ(deleteMode(), 1);
    EXPECT_EQ(played(), std::vector<int>{51});
    frame();
    EXPECT_EQ(graphic(w, TTW_DELETE_MODE), 243064);

    // Closed and opened again: still deleting.
    click(w, TTW_CLOSE);
    frame();
    ASSERT_FALSE(isOpen(WINDOW_TITLES));
    w = openAt(WINDOW_TITLES, 40, 60);
    click(w, TTW_ROW + 1);
    EXPECT_EQ(sent(), std::vector<std::string>{"DT 2"});

    // A press that no control takes ends delete mode.
    pressPanel();
    EXPECT_EQ(deleteMode(), 0);
    EXPECT_TRUE(sent().empty());
    click(w, TTW_ROW + 2);
    EXPECT_EQ(sent(), std::vector<std::string>{"ST 0"});

    // "No title", then entering the world: the list at the top, use mode.
    click(w, TTW_NO_TITLE);
    EXPECT_EQ(sent(), std::vector<std::string>{"ST -1"});
    deleteMode() = 1;
    scroll() = 12;
    prepareFieldWindows();
    EXPECT_EQ(deleteMode(), 0);
    EXPECT_EQ(scroll(), 0);
}

TEST_F(Titles, AnEmptyRowSendsNothingInEitherMode)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        deleteMode() = mode;
        click(w, TTW_ROW + 3);   // B, C, A, then empty records
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(played().empty());
    }
    // Before any "TITLE" of this character the records are empty too.
    for (TITLE_DATA& t : titleTable)
        t.id = -1;
    click(w, TTW_ROW);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Titles, ScrollingStopsAtBothEnds)
{
    // 48 titles, ids 0-47 in reverse server order: row k shows id scroll + k.
    std::string record;
    for (int i = 0; i < TITLE_COUNT; i++)
        record += "T" + std::to_string(47 - i) + "|" + std::to_string(47 - i) + "|0|";
    fillTitles(record.c_str());
    struct Case {
        int from, button, to, sound;
    } cases[] = {
        {40, TTW_PAGE_DOWN, 42, 51}, {42, TTW_PAGE_DOWN, 42, 51}, {10, TTW_PAGE_DOWN, 16, 51}, {0, TTW_PAGE_UP, 0, 51},
        {4, TTW_PAGE_UP, 0, 51},     {20, TTW_PAGE_UP, 14, 51},   {0, TTW_UP, 0, 55},          {3, TTW_UP, 2, 51},
        {41, TTW_DOWN, 42, 51},      {42, TTW_DOWN, 42, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.button);
        scroll() = c.from;
        if (c.button == TTW_UP || c.button == TTW_DOWN)
            pulse(w, c.button);
        else
            click(w, c.button);
        EXPECT_EQ(scroll(), c.to);
        EXPECT_EQ(played(), std::vector<int>{c.sound});
        // The thumb follows, so the next frame keeps the position.
        frame();
        EXPECT_EQ(scroll(), c.to);
        EXPECT_EQ(text(w, TTW_ROW_TEXT + 5), "T" + std::to_string(c.to + 5));
    }
    // The last row at the bottom puts on the last title; a wheel notch
    // moves one row, and the wheel stops at both ends.
    click(w, TTW_ROW + 5);
    EXPECT_EQ(sent(), std::vector<std::string>{"ST 0"});
    struct Wheel {
        int from, delta, to;
    } wheels[] = {{1, 120, 2}, {2, -240, 0}, {1, -1200, 0}, {40, 1200, 42}};
    for (const Wheel& c : wheels) {
        SCOPED_TRACE(c.delta);
        scroll() = c.from;
        mouse.wheel = c.delta;
        hover(w, TTW_NAME);
        EXPECT_EQ(scroll(), c.to);
    }
}

TEST_F(Titles, AFreeTitleIsTypedInPlaceAndSetEscaped)
{
    frame();
    EXPECT_STREQ(text(w, TTW_FREE_TEXT), "Nick");
    EXPECT_EQ(textColor(w, TTW_FREE_TEXT), 0);
    EXPECT_FALSE(active(w, TTW_SET_FREE));

    click(w, TTW_FREE_EDIT);
    ASSERT_EQ(pFocusEdit, &titleWindow.freeTitleField);
    EXPECT_EQ(pFocusEditCtl, w->controls[TTW_FREE_EDIT].data);
    EXPECT_STREQ(titleWindow.freeTitleField.text, "Nick");
    typeString("|x");
    frame();
    EXPECT_FALSE(active(w, TTW_FREE_TEXT));
    EXPECT_STREQ(titleWindow.freeTitleText, "Nick|x");
    EXPECT_EQ(titleWindow.freeTitleField.x, 40 + 105);
    ASSERT_TRUE(active(w, TTW_SET_FREE));

    click(w, TTW_SET_FREE);
    EXPECT_EQ(sent(), std::vector<std::string>{"FT Nick\\zx"});
    EXPECT_EQ(played(), std::vector<int>{51});
    EXPECT_EQ(pFocusEdit, &chatInput);
    frame();
    EXPECT_TRUE(active(w, TTW_FREE_TEXT));
    EXPECT_EQ(textColor(w, TTW_FREE_TEXT), 6);

    // Typed back to the nickname: the set button goes, the text is plain.
    click(w, TTW_FREE_EDIT);
    ASSERT_EQ(pFocusEdit, &titleWindow.freeTitleField);
    deleteCharBack();
    deleteCharBack();
    frame();
    EXPECT_FALSE(active(w, TTW_SET_FREE));
    uiHooks.setChatInputFocus();
    frame();
    EXPECT_EQ(textColor(w, TTW_FREE_TEXT), 0);

    // Closing the window while typing gives the focus back to the chat line.
    click(w, TTW_FREE_EDIT);
    ASSERT_EQ(pFocusEdit, &titleWindow.freeTitleField);
    click(w, TTW_CLOSE);
    frame();
    EXPECT_EQ(pFocusEdit, &chatInput);
    EXPECT_EQ(pFocusEditCtl, findOpenWindow(WINDOW_CHAT_BAR)->controls[CHW_INPUT].data);
}

}   // namespace
