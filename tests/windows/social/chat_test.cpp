// The chat window as the game installs it, run by the window manager with
// the real shortcut keys: its size steps, setting buttons, scroll bar and
// log drawing, the switch between its two forms, and the chat sizes and
// range read back from their files.
#include <string>
#include <vector>

#include "core/keystate.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "graphics/font.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/hud.h"
#include "ui/layout.h"
#include "windows/character/char_support.h"
#include "windows/social/chat.h"

namespace {

using namespace plat;

constexpr int BAR_X = 364, BAR_Y = 428;
constexpr int LEFT = 1, RIGHT = 2;   // the mouse button of a case

class ChatWindow : public CharWindowTest {
protected:
    void SetUp() override
    {
        CharWindowTest::SetUp();
        w = openAt(WINDOW_CHAT_BAR, BAR_X, BAR_Y);
        ASSERT_NE(w, nullptr);
        frame();
        played();
    }

    // One frame with the key down and the modifier held.
    static void key(int modifier, int vk)
    {
        keyState[modifier] = KEY_HOLD;
        keyState[vk] = KEY_TRIGGER | KEY_REPEAT;
        frame();
        keyState[modifier] = 0;
        keyState[vk] = 0;
    }

    // One frame with the mouse over control i and a press or a pulse of a
    // button (or neither).
    static void mouseOn(WINDOW* win, int i, int button, bool pulse)
    {
        int down = button == LEFT ? MOUSE_LEFT_DOWN : button == RIGHT ? MOUSE_RIGHT_DOWN : 0;
        int held = button == LEFT ? MOUSE_HELD_LEFT : button == RIGHT ? MOUSE_HELD_RIGHT : 0;
        const CONTROL& c = win->controls[i];
        mouse.x = win->x + c.x + 1;
        mouse.y = win->y + c.y + 1;
        mouse.events = pulse ? 0 : down;
        mouse.held = held;
        mouse.pulses = pulse ? held : 0;
        frame();
        mouse.held = 0;
        mouse.x = mouse.y = -100;
    }

    // The log rows drawn in the last frame, lowest first: their text and y.
    struct Row {
        std::string text;
        int y;
    };
    static std::vector<Row> logRows(WINDOW* win)
    {
        std::vector<Row> rows;
        for (int i = 0; i < textItemCount; i++) {
            const TEXT_ITEM& t = textQueue.items[i];
            if (t.x == win->x + 5 && t.layer == 3 && t.text[0])
                rows.push_back({t.text, t.y});
        }
        return rows;
    }

    static std::vector<Row> drawnFrame(WINDOW* win)
    {
        textItemCount = 0;
        clearTextQueue();
        frame();
        return logRows(win);
    }

    static int right(WINDOW* win) { return win->x + win->w; }

    WINDOW* w = nullptr;
};

TEST_F(ChatWindow, WidthStepsGrowTheBarToTheLeftAndWrapKeepingTheRightEdge)
{
    struct Case {
        int from;
        bool byKey;
        int dir;   // +1 wider, -1 narrower
        int to;
    } cases[] = {
        {37, true, 1, 12},  {12, true, -1, 37},  {20, true, 1, 21},  {20, true, -1, 19},
        {37, false, 1, 12}, {12, false, -1, 37}, {24, false, 1, 25}, {24, false, -1, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.dir * 10 + c.byKey);
        chatWidth = c.from;
        frame();
        int edge = right(w);
        if (c.byKey)
            key(VKEY_CONTROL, c.dir > 0 ? VKEY_LEFT : VKEY_RIGHT);
        else
            mouseOn(w, CHW_WIDTH, c.dir > 0 ? LEFT : RIGHT, true);
        EXPECT_EQ(played(), std::vector<int>{51});
        frame();
        EXPECT_EQ(chatWidth, c.to);
        EXPECT_EQ(right(w), edge);
        int a = CHAT_UNIT * (c.to + 1);
        EXPECT_EQ(w->w, c.to * CHAT_UNIT + 123);
        EXPECT_EQ(w->hit[0].w, a + 111);
        EXPECT_EQ(w->controls[CHW_COLOR].x, a + 87);
        EXPECT_EQ(w->controls[CHW_INPUT].w, a);
        // The input line moves with the bar.
        EXPECT_EQ(chatInput.x, w->x + 8);
        // The step is applied once.
        frame();
        EXPECT_EQ(chatWidth, c.to);
    }
}

TEST_F(ChatWindow, HeightStepsWrapInBothFormsAndTheCollapsedBarDropsWidthSteps)
{
    struct Case {
        int form;
        int from, dir, to;
    } cases[] = {
        {WINDOW_CHAT_BAR, 26, 1, 4},
        {WINDOW_CHAT_BAR, 4, -1, 26},
        {WINDOW_CHAT_BAR, 10, 1, 11},
        {WINDOW_CHAT_BAR_COLLAPSED, 26, 1, 4},
        {WINDOW_CHAT_BAR_COLLAPSED, 4, -1, 26},
        {WINDOW_CHAT_BAR_COLLAPSED, 10, -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form * 1000 + c.from * 10 + c.dir);
        releaseOpenWindows();
        WINDOW* form = openAt(c.form, 0, 428);
        ASSERT_NE(form, nullptr);
        chatHeight = c.from;
        chatWidth = 20;
        key(VKEY_CONTROL, c.dir > 0 ? VKEY_UP : VKEY_DOWN);
        key(VKEY_CONTROL, VKEY_LEFT);
        frame();
        EXPECT_EQ(chatHeight, c.to);
        EXPECT_EQ(chatWidth, c.form == WINDOW_CHAT_BAR ? 21 : 20);
        EXPECT_EQ(chatWindow.chatWidthStep, 0);
        if (c.form == WINDOW_CHAT_BAR) {
            EXPECT_EQ(form->controls[CHW_LOG_AREA].y, -CHAT_UNIT * c.to);
            EXPECT_EQ(form->controls[CHW_TRACK].h, CHAT_UNIT * c.to - 28);
        }
    }
}

TEST_F(ChatWindow, SettingButtonsStepAndWrapAndShowTheSetting)
{
    struct Case {
        int control, button;
        int* value;
        int from, to;
        int hovered, normal;   // the button's graphics after the step (hovered 0: shown a frame later)
    } cases[] = {
        {CHW_RANGE, LEFT, &chatRange, 5, 1, 245172, 245173},
        {CHW_RANGE, RIGHT, &chatRange, 1, 5, 245184, 245185},
        {CHW_RANGE, LEFT, &chatRange, 2, 3, 245178, 245179},
        {CHW_TEXT_SIZE, LEFT, &chatTextSize, 0, 2, 245208, 245207},
        {CHW_TEXT_SIZE, RIGHT, &chatTextSize, 2, 0, 245205, 245204},
        {CHW_TEXT_SIZE, LEFT, &chatTextSize, 2, 1, 245211, 245210},
        {CHW_COLOR, LEFT, &chatColor, 9, 0, 0, 245192},
        {CHW_COLOR, RIGHT, &chatColor, 0, 9, 0, 245201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control * 100 + c.from * 10 + c.button);
        *c.value = c.from;
        chatRangeShowTime = 0;
        hintTextGbk = 0;
        mouseOn(w, c.control, c.button, false);
        EXPECT_EQ(*c.value, c.to);
        EXPECT_EQ(played(), std::vector<int>{51});
        EXPECT_EQ(chatRangeShowTime > 0, c.control == CHW_RANGE);
        if (c.hovered) {
            EXPECT_EQ(graphic(w, c.control), c.hovered);
        }
        EXPECT_EQ(hintTextGbk, 1);
        frame();
        EXPECT_EQ(graphic(w, c.control), c.normal);
    }

    // While the chat line is hidden the buttons do nothing.
    chatInputShown = 0;
    chatColor = 3;
    mouseOn(w, CHW_COLOR, LEFT, false);
    EXPECT_EQ(chatColor, 3);
    EXPECT_TRUE(played().empty());
    // A press is no pulse: the width button waits for the pulse.
    chatInputShown = 1;
    chatWidth = 20;
    mouseOn(w, CHW_WIDTH, LEFT, false);
    frame();
    EXPECT_EQ(chatWidth, 20);
}

TEST_F(ChatWindow, ScrollingClampsAtTheOldestAndTheNewestLine)
{
    for (int i = 0; i < 3; i++)
        addChatLine("line", 0, 9);
    struct Case {
        int from;
        const char* how;   // "key", "button" or "wheel"
        int step;          // +1 older, -1 newer; the wheel's delta
        int to, sound;
        int arrow, arrowGraphic;   // the arrow image the button shows (0 none)
    } cases[] = {
        {0, "key", 1, 1, 51, 0, 0},
        {3, "key", 1, 3, 55, 0, 0},
        {0, "key", -1, 0, 55, 0, 0},
        {2, "button", 1, 3, 51, CHW_OLDER_ARROW, 243092},
        {3, "button", 1, 3, 55, CHW_OLDER_ARROW, 243091},
        {1, "button", -1, 0, 51, CHW_NEWER_ARROW, 243095},
        {0, "button", -1, 0, 55, CHW_NEWER_ARROW, 243094},
        {0, "wheel", -120, 1, 0, 0, 0},
        {1, "wheel", -1200, 3, 0, 0, 0},
        {2, "wheel", 240, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.from) + " " + std::to_string(c.step));
        chatWindow.chatScroll = c.from;
        std::string how = c.how;
        if (how == "key") {
            key(VKEY_SHIFT, c.step > 0 ? VKEY_UP : VKEY_DOWN);
        } else if (how == "button") {
            mouseOn(w, c.step > 0 ? CHW_OLDER : CHW_NEWER, LEFT, true);
            EXPECT_EQ(graphic(w, c.arrow), c.arrowGraphic);
        } else {
            mouse.wheel = c.step;
            mouseOn(w, CHW_LOG_AREA, 0, false);
        }
        EXPECT_EQ(chatWindow.chatScroll, c.to);
        EXPECT_EQ(played(), c.sound ? std::vector<int>{c.sound} : std::vector<int>{});
        // The thumb stands for the view: at the bottom for the newest line.
        frame();
        const CONTROL& track = w->controls[CHW_TRACK_IMAGE];
        EXPECT_EQ(w->controls[CHW_THUMB].y, w->controls[CHW_NEWER].y - 14 - c.to * (track.h - 14) / 3);
    }

    // Dragging the thumb to the top of the track shows the oldest line.
    chatWindow.chatScroll = 0;
    const CONTROL& track = w->controls[CHW_TRACK];
    mouse.x = w->x + track.x + 2;
    mouse.y = w->y + track.y;
    mouse.held = MOUSE_HELD_LEFT;
    frame();
    mouse.held = 0;
    EXPECT_EQ(chatWindow.chatScroll, 3);
    frame();   // let go

    // An empty log: the wheel only puts the thumb at the bottom.
    clearChatLines();
    EXPECT_EQ(chatWindow.chatScroll, 0);
    mouse.wheel = -120;
    mouseOn(w, CHW_LOG_AREA, 0, false);
    EXPECT_EQ(chatWindow.chatScroll, 0);
    EXPECT_EQ(w->controls[CHW_THUMB].y, w->controls[CHW_NEWER].y - 14);
}

TEST_F(ChatWindow, AFullRingScrolledBackWrapsThroughSlot511)
{
    // 515 lines: the newest, "L514", is in slot 2; "L511" in slot 511.
    for (int i = 0; i < 515; i++)
        addChatLine(("L" + std::to_string(i)).c_str(), 0, 9);
    ASSERT_EQ(chatLogPos, 3);
    ASSERT_EQ(chatLineCount, CHAT_LOG_LINES);
    chatHeight = 4;   // four rows of font 9
    struct Case {
        int scroll;
        std::vector<std::string> shown;   // lowest first
    } cases[] = {
        {0, {"L514", "L513", "L512", "L511"}}, {2, {"L512", "L511", "L510", "L509"}},
        {3, {"L511", "L510", "L509", "L508"}}, {5, {"L509", "L508", "L507", "L506"}},
        {508, {"L6", "L5", "L4", "L3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        chatWindow.chatScroll = c.scroll;
        std::vector<Row> rows = drawnFrame(w);
        ASSERT_EQ(rows.size(), c.shown.size());
        for (size_t r = 0; r < rows.size(); r++) {
            EXPECT_EQ(rows[r].text, c.shown[r]);
            EXPECT_EQ(rows[r].y, w->y - 12 * (int)(r + 1));
        }
    }
    // A new line while scrolled back: the view stays two lines behind it.
    chatWindow.chatScroll = 2;
    addChatLine("L515", 0, 9);
    EXPECT_EQ(chatWindow.chatScroll, 2);
    EXPECT_EQ(drawnFrame(w)[0].text, "L513");
}

TEST_F(ChatWindow, LongLinesInTheWideFontWrapIntoManyRowsAndStopAtTheHeight)
{
    std::string letters, wide = "x";
    for (int i = 0; i < CHAT_TEXT_SIZE - 1; i++)
        letters += (char)('a' + i % 26);
    while (wide.size() + 2 < CHAT_TEXT_SIZE)
        wide += "\xB0\xA1";   // 가
    struct Case {
        int form;
        const std::string* text;
        int font, height;
        std::vector<size_t> rows;   // the lengths of the rows drawn, lowest first
    } cases[] = {
        // Width 12 wraps at 228 pixels: ten letters of 25 pixels; 30 rows,
        // of which six fit the 26 lines' 312 pixels.
        {WINDOW_CHAT_BAR, &letters, 7, 26, {1, 10, 10, 10, 10, 10}},
        // Four characters of 49 pixels; the fifth's first byte goes to the
        // next row with its second.
        {WINDOW_CHAT_BAR, &wide, 7, 26, {2, 8, 8, 8, 8, 8}},
        // The collapsed bar wraps at 528 pixels: 89 letters of font 9.
        {WINDOW_CHAT_BAR_COLLAPSED, &letters, 9, 4, {24, 89, 89, 89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form * 100 + c.font);
        releaseOpenWindows();
        chatBarMode = c.form == WINDOW_CHAT_BAR_COLLAPSED ? 1 : 0;
        WINDOW* form = openAt(c.form, BAR_X, BAR_Y);
        ASSERT_NE(form, nullptr);
        chatWidth = 12;
        chatHeight = c.height;
        clearChatLines();
        addChatLine("older", 0, 9);
        addChatLine(c.text->c_str(), 2, c.font);
        std::vector<Row> rows = drawnFrame(form);
        ASSERT_EQ(rows.size(), c.rows.size());
        // The rows drawn are the line's last bytes, a row per line height.
        std::string tail;
        for (size_t r = 0; r < rows.size(); r++) {
            EXPECT_EQ(rows[r].text.size(), c.rows[r]) << r;
            EXPECT_EQ(rows[r].y, form->y - fontTbl[c.font].lineHeight * (int)(r + 1));
            tail = rows[r].text + tail;
        }
        EXPECT_EQ(tail, c.text->substr(c.text->size() - tail.size()));
    }
}

TEST_F(ChatWindow, TheBarSwitchKeepsTheInputFocusAndItsForm)
{
    releaseOpenWindows();
    buildFieldHud();
    WINDOW* full = findOpenWindow(WINDOW_CHAT_BAR);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(pFocusEdit, &chatInput);
    EXPECT_EQ(pFocusEditCtl, full->controls[CHW_INPUT].data);
    typeString("ab");

    struct Step {
        int opened, closed, mode;
    } steps[] = {
        {WINDOW_CHAT_BAR_COLLAPSED, WINDOW_CHAT_BAR, 1},
        {WINDOW_CHAT_BAR, WINDOW_CHAT_BAR_COLLAPSED, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.opened);
        key(VKEY_CONTROL, VKEY_HOME);
        frame();
        WINDOW* opened = findOpenWindow(s.opened);
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(isOpen(s.closed));
        EXPECT_EQ(chatBarMode, s.mode);
        EXPECT_EQ(pFocusEdit, &chatInput);
        EXPECT_EQ(pFocusEditCtl, opened->controls[0].data);
        EXPECT_EQ(chatInput.x, opened->x + 8);
        EXPECT_EQ(chatInput.font, 9);
        storeWindowLayout();
        EXPECT_EQ(layoutFileBuf.rec[WINDOW_CHAT_BAR].setting[2], s.mode);
    }
    typeString("c");
    EXPECT_STREQ(chatInput.text, "abc");

    // A window's own field gives the keyboard back to the form shown; with
    // that form closed there is nothing to give it to.
    EDIT_FIELD other{};
    setFocusEdit(&other);
    EXPECT_EQ(setChatInputFocus(), 1);
    EXPECT_EQ(pFocusEdit, &chatInput);
    setFocusEdit(&other);
    chatBarMode = 1;
    EXPECT_EQ(setChatInputFocus(), 0);
    EXPECT_EQ(toggleChatBar(), nullptr);
    EXPECT_EQ(pFocusEdit, &other);
}

TEST_F(ChatWindow, ChatSizesAndRangeFromTheirFilesAreClampedOnLoad)
{
    struct Case {
        int width, height;   // as stored in the layout file
        int chatWidth, chatHeight;
        int range;   // as stored in the settings record
        int chatRange;
    } cases[] = {
        {1000, 99, 37, 26, 255, 5},
        {-3, 0, 12, 4, 0, 1},
        {11, 27, 12, 26, 6, 5},
        {25, 7, 25, 7, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        plat::makeFolder("data");
        chatWidth = c.width;
        chatHeight = c.height;
        ASSERT_EQ(saveWindowLayout(), 1);
        chatWidth = chatHeight = 0;
        EXPECT_EQ(loadWindowLayout(), 1);
        EXPECT_EQ(chatWidth, c.chatWidth);
        EXPECT_EQ(chatHeight, c.chatHeight);
        saveData.chatRange[0] = (uint8_t)c.range;
        applyChatSettings(0);
        EXPECT_EQ(chatRange, c.chatRange);
        frame();
        EXPECT_EQ(w->w, c.chatWidth * CHAT_UNIT + 123);
        EXPECT_EQ(w->controls[CHW_TRACK].h, c.chatHeight * CHAT_UNIT - 28);
        EXPECT_EQ(graphic(w, CHW_RANGE), 245170 + 3 * c.chatRange);
    }
}

}   // namespace
