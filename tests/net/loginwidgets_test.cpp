// The log-in screens' widgets: message box, yes/no box, reserved characters.
#include "core/action.h"
#include "graphics/font.h"
#include "net/login.h"
#include "net/loginreq.h"
#include "net/loginwidgets.h"
#include "net/net.h"
#include "net/rpc.h"
#include "core/charslot.h"
#include "net/state.h"
#include "test_env.h"
#include "ui/edit.h"
#include "ui/mouse.h"
#include "ui/winfx.h"

namespace {

class WidgetTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
    }
    // The press stays in the mouse state until something overwrites it, so later widget calls see
    // it again.
    static void pressAt(int x, int y)
    {
        mouse.x = x;
        mouse.y = y;
        mouse.events = MOUSE_LEFT_DOWN;
    }
    // Runs a widget with the mouse away until its frame has opened.
    template <class F> static bool openWidget(F run, ACTION** frame)
    {
        // The widget runs first so that it can create its frame, then runAction moves the opening
        // on. The mouse is put away in each round so that no press left from an earlier step
        // answers the box. Sixty rounds bound the wait if the frame never opens.
        for (int i = 0; i < 60; i++) {
            mouse.x = mouse.y = 0;
            mouse.events = 0;
            run();
            runAction();
            // The frame pointer is set during run(), which is why its address is passed in. Null
            // and dead frames must be ruled out before the work data behind yobi is read.
            if (*frame && isFrameAlive(*frame) && static_cast<const FRAME_TASK_WORK*>((*frame)->yobi)->ready)
                return true;
        }
        return false;
    }
};

TEST_F(WidgetTest, MessageBoxOkAndItsSize)
{
    resetMessageBox();
    auto one = [] { return runMessageBox("one line"); };
    ASSERT_TRUE(openWidget(one, &loginWidgets.messageBox.frame));
    // The height that each text line after the first adds to the box.
    int h = fontTbl[0].textHeight + 2;
    EXPECT_EQ(loginWidgets.messageBox.h, 96);
    // The text width plus 32 is rounded up to a multiple of 64. A text 64 wide gives 159 / 64 * 64
    // = 128.
    EXPECT_EQ(loginWidgets.messageBox.w, (getTextWidth("one line", 0) + 95) / 64 * 64);
    EXPECT_EQ(loginWidgets.messageBox.x, (640 - loginWidgets.messageBox.w) / 2);
    // The OK area is 66 wide, centred in the box, and starts 61 below its top. The first press is
    // one pixel left of it and must not answer.
    int okX = loginWidgets.messageBox.x + (loginWidgets.messageBox.w - 66) / 2, okY = loginWidgets.messageBox.y + 61;
    pressAt(okX - 1, okY);
    EXPECT_EQ(runMessageBox("one line"), 0);
    pressAt(okX, okY);
    EXPECT_EQ(runMessageBox("one line"), 1);
    EXPECT_FALSE(isFrameAlive(loginWidgets.messageBox.frame));
    // Without a reset the box is not opened again, and OK still answers.
    EXPECT_EQ(runMessageBox("one line"), 1);
    EXPECT_EQ(loginWidgets.messageBox.frame, nullptr);

    resetMessageBox();
    auto two = [] { return runMessageBox("first\nsecond"); };
    ASSERT_TRUE(openWidget(two, &loginWidgets.messageBox.frame));
    EXPECT_EQ(loginWidgets.messageBox.h, 96 + h);
    // The second line pushes the OK button down by the same h that the box grows.
    pressAt(loginWidgets.messageBox.x + (loginWidgets.messageBox.w - 66) / 2, loginWidgets.messageBox.y + h + 61);
    EXPECT_EQ(runMessageBox("first\nsecond"), 1);
}

// A screen change deletes the frame behind the widget's back while the widget state still refers
// to it. After a reset the box must open a new frame instead of relying on the old one.
TEST_F(WidgetTest, MessageBoxForgetsAFrameRemovedByAScreenChange)
{
    resetMessageBox();
    auto run = [] { return runMessageBox("text"); };
    ASSERT_TRUE(openWidget(run, &loginWidgets.messageBox.frame));
    deleteAllAction();
    runAction();
    resetMessageBox();
    ASSERT_TRUE(openWidget(run, &loginWidgets.messageBox.frame));
}

TEST_F(WidgetTest, YesNoBoxAnswers)
{
    struct Case {
        int x, y;
        int result;
    };
    // Centre (320, 240), 192 x 96: the buttons' row is y 251 to 267.
    const Case cases[] = {
        {250, 255, 1},   // Yes
        {326, 255, 1},   // Yes up to the No area
        {327, 255, 2},   // No
        {381, 255, 2},   // No to its right end
        {382, 255, 0},   // past both
        {250, 268, 0},   // below the row
        {246, 255, 0},   // left of Yes
    };
    for (const Case& c : cases) {
        auto run = [] { return runYesNoBoxDefault(320, 240, "ok?", 0); };
        ASSERT_TRUE(openWidget(run, &loginWidgets.yesNoFrame));
        pressAt(c.x, c.y);
        EXPECT_EQ(runYesNoBoxDefault(320, 240, "ok?", 0), c.result) << c.x << "," << c.y;
        // A press that hits no button leaves the box open, so its frame is removed by hand before
        // the next row. An answered box must have dropped its frame itself.
        if (c.result == 0) {
            deleteAllAction();
            runAction();
        }
        EXPECT_TRUE(c.result == 0 || loginWidgets.yesNoFrame == nullptr);
    }
}

TEST_F(WidgetTest, NoticesCloseOnTheirButtons)
{
    auto warn = [] { return runDeleteWarning(320, 240); };
    ASSERT_TRUE(openWidget(warn, &loginWidgets.yesNoFrame));
    // Both presses fall 5 pixels inside a button: the right one answers 2, the left one 1. Each
    // answer closes the warning, so it has to be opened again in between.
    pressAt(320 + 28 + 5, 240 + 48 + 5);
    EXPECT_EQ(runDeleteWarning(320, 240), 2);
    ASSERT_TRUE(openWidget(warn, &loginWidgets.yesNoFrame));
    pressAt(320 - 118 + 5, 240 + 48 + 5);
    EXPECT_EQ(runDeleteWarning(320, 240), 1);

    // This notice has a frame pointer of its own, and the press on its button answers 1.
    auto guild = [] { return runGuildLeaderNotice(320, 240); };
    ASSERT_TRUE(openWidget(guild, &loginWidgets.guildNoticeFrame));
    pressAt(320, 240 + 48 + 5);
    EXPECT_EQ(runGuildLeaderNotice(320, 240), 1);
}

TEST_F(WidgetTest, ReservedCharacters)
{
    struct Case {
        const char* text;
        int result;
    };
    // The text is walked by characters, so the byte after a lead byte is skipped and not compared.
    // A bar counts again once the pair is complete, and a lead byte at the end must not carry the
    // walk past the terminator. One literal is split because "ab" would otherwise be read as more
    // hex digits.
    const Case cases[] = {
        {"", 0},
        {"plain name", 0},
        {"a|b", 1},
        {"a\\b", 1},
        {"\xb0\x7c", 0},   // '|' as the second byte of a character
        {"\xb0\x5c"
         "ab",
         0},   // '\' as the second byte
        {"\xb0\xa1|", 1},
        {"ab\xb0", 0},   // a lead byte at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkReservedChar(c.text), c.result) << c.text;
    EXPECT_EQ(checkReservedChar(nullptr), 0);
}

TEST_F(WidgetTest, LoginButtonStateAndEditFieldPlacement)
{
    // The area starts at (100, 50) and is 64 by 16, so (163, 65) is its last pixel and x 164 is
    // already outside.
    const LOGIN_BUTTON b{100, 50, 64, 16, 1, 2, 3};
    mouse.x = 163;
    mouse.y = 65;
    mouse.events = MOUSE_LEFT_DOWN;
    EXPECT_EQ(isMouseInButton(b), 1);
    EXPECT_EQ(getLoginButtonState(b), 0x41);
    mouse.x = 164;
    EXPECT_EQ(isMouseInButton(b), 0);
    EXPECT_EQ(getLoginButtonState(b), 0);

    EDIT_FIELD f{};
    initEditField(&f, 0, 0, 0, 0, 0, "text", 1, 20, 0, 0);
    f.widthLimit = 80;
    // Placing the field returns the same field and keeps its text, hence the length of 4. The
    // reset variant below also empties the text and drops the width limit of 80.
    EXPECT_EQ(setEditFieldPos(&f, 5, 6, 7, 1, 2), &f);
    EXPECT_EQ(f.x, 5);
    EXPECT_EQ(f.font, 2);
    EXPECT_EQ(f.length, 4);
    resetEditFieldPos(&f, 9, 8, 99, 3, 2);
    EXPECT_EQ(f.x, 9);
    EXPECT_EQ(f.color, 3);
    EXPECT_EQ(f.layer, 2);
    EXPECT_EQ(f.widthLimit, 0);
    EXPECT_EQ(f.text[0], '\0');
}

// Counts the lines handed to the send function, so a test can tell when a request goes out.
int sentLines;

int countSend(int, const char*, int)
{
    sentLines++;
    return 0;
}

class ProgressBoxTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The boxes send real requests through the RPC layer, so it needs buffers and a send
        // function before any of them runs.
        ASSERT_EQ(initRpc(countSend, RPC_WORK_SIZE, 0), 0);
        sentLines = 0;
    }
    void TearDown() override
    {
        freeRpcBuffers();
        WidgetTest::TearDown();
    }
};

TEST_F(ProgressBoxTest, EachBoxOpensSendsWaitsAndCloses)
{
    struct Case {
        int id;
        int (*run)();
        void (*reset)();
        // A pointer to the answer field lets one loop drive boxes that each wait on a different
        // member of loginState.
        uint16_t LOGIN_STATE::*answer;
        uint16_t value;
        int units;
        int result;
    };
    // Width is counted in units of 64 pixels: 17 * 8 / 64 + 2 = 4 and 13 * 9 / 64 + 2 = 3. Four
    // units put the left edge at (10 - 4) * 64 / 2 = 192, which centres the box on 640. The
    // creation box appears twice because an answer of 0 must give result 2.
    const Case cases[] = {
        {PROGRESS_CHAR_LIST, runCharListBox, resetCharListBox, &LOGIN_STATE::charListResult, 1, 17 * 8 / 64 + 2, 1},
        {PROGRESS_CHAR_DELETE, runCharDeleteBox, resetCharDeleteBox, &LOGIN_STATE::charDeleteResult, 1, 13 * 9 / 64 + 2,
         1},
        {PROGRESS_CREATE_CHAR, runCreateCharBox, resetCreateCharBox, &LOGIN_STATE::createCharResult, 1, 2, 1},
        {PROGRESS_CREATE_CHAR, runCreateCharBox, resetCreateCharBox, &LOGIN_STATE::createCharResult, 0, 2, 2},
        {PROGRESS_CHAR_LOGIN, runCharLoginBox, resetCharLoginBox, &LOGIN_STATE::charLoginResult, 1, 2, 1},
        {PROGRESS_CHAR_LOGOUT, runCharLogoutBox, resetCharLogoutBox, &LOGIN_STATE::charLogoutResult, 1, 2, 1},
    };
    charSlotNo = 0;
    netConnected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        c.reset();
        sentLines = 0;
        // Each call does one step: the first opens the frame, the second sends exactly one line,
        // the third waits. Only when the answer and reqState are set does the next call give the
        // result, drop the frame and return to the first step.
        EXPECT_EQ(c.run(), 0);
        const PROGRESS_BOX_STATE& b = loginWidgets.progressBoxes[c.id];
        EXPECT_EQ(b.units, c.units);
        EXPECT_EQ(b.x, (10 - c.units) * 64 / 2);
        ASSERT_TRUE(isFrameAlive(b.frame));
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(sentLines, 1);
        EXPECT_EQ(c.run(), 0);
        loginState.*c.answer = c.value;
        loginState.reqState = 2;
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(b.frame, nullptr);
        EXPECT_EQ(b.step, PROGRESS_CREATE);
    }
}

TEST_F(WidgetTest, LogoutBoxSkipsTheRequestWhenAlreadyDone)
{
    // The answer is in place before the box starts and survives its reset, so the box ends with
    // the stored value of 2. The loop allows five calls because the box needs more than one step
    // to get there.
    loginState.charLogoutResult = 2;
    loginState.reqState = 2;
    resetCharLogoutBox();
    int result = 0;
    for (int i = 0; i < 5 && result == 0; i++)
        result = runCharLogoutBox();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(loginWidgets.progressBoxes[PROGRESS_CHAR_LOGOUT].frame, nullptr);
}

}   // namespace
