// The title screens' edition probe, the account form and the title process.
#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/keystate.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "graphics/gfx_fixture.h"
#include "net/login.h"
#include "net/loginreq.h"
#include "net/title.h"
#include "platform/keys.h"
#include "ui/edit.h"
#include "ui/mouse.h"

namespace {

// The installed edition with the data of editions 0 to newest only.
class EditionTest : public GfxTest, public ::testing::WithParamInterface<int> { };

// The parameter is the newest edition left with data, and the probe must give back that same
// number. The pictures of that edition's title screen are then looked up as well, so a right level
// with missing pictures still fails.
TEST_P(EditionTest, NewestTitlePictureGivesTheLevel)
{
    int newest = GetParam();
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    // The full demo set is built first and then cut down: with newest at 2, entries 3 to 6 become
    // empty editions; with newest at 4, only 5 and 6 do.
    for (int e = newest + 1; e < 7; e++)
        set.ed[e] = dm::Edition{};
    // The reader needs edition 3's files: a stand-in without the title.
    if (newest < 3)
        set.ed[3].addGraphic(graphic(240000, 4, 4, 1));
    // A failed load ends the test here, because the probe and the picture lookups below read what
    // was loaded.
    ASSERT_EQ(load(set), 0);
    EXPECT_EQ(getInstalledEdition(), newest);
    // The pictures each title screen draws come with its edition.
    static const std::vector<int> pictures[5] = {
        {22002, 22003, 22004},
        {22212},
        {22311, 22312},
        {245150, 245151, 245152, 245153, 245156, 245157},
        {246680, 246681, 246684, 246685, 246686, 246687},
    };
    // An index of 0 counts as missing, so the lowest accepted value is 1. The picture number is
    // printed on failure.
    for (int n : pictures[newest])
        EXPECT_GE(indexOf(n), 1) << n;
}

INSTANTIATE_TEST_SUITE_P(EachEdition, EditionTest, ::testing::Values(0, 1, 2, 3, 4));

// The body loads no data set of its own, so the probe finds no title picture and must answer -1
// instead of 0, which is a real edition.
TEST_F(GfxTest, NoTitlePictureGivesMinusOne) { EXPECT_EQ(getInstalledEdition(), -1); }

// Drives the form through the global input state. A test sets the pointer, a key or the focused
// field, runs the form once, then calls endFrame so that the same input is not seen twice.
class AccountFormTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
    }
    // typeString is given no target, so the focus has to be moved to the field first. An empty
    // text still moves the focus but leaves the field as the form's init left it.
    static void type(int field, const char* text)
    {
        setFocusEdit(&titleState.accountFields[field]);
        typeString(text);
    }
    // Only records the press. Nothing reacts until the form or the title process is run next.
    static void click(int x, int y)
    {
        mouse.x = x;
        mouse.y = y;
        mouse.events = MOUSE_LEFT_DOWN;
    }
    // Takes back the press and the Tab key by hand. Without this a later run in the same test
    // could act on old input.
    static void endFrame()
    {
        mouse.events = 0;
        keyState[plat::VKEY_TAB] = 0;
    }
    // This point is the OK button of the newer form. The old form has its OK higher up, so its
    // tests click at y 430 instead.
    static void pressOk() { click(250, 458); }
};

TEST_F(AccountFormTest, OkAnswersByTheFilledFields)
{
    struct Case {
        const char* account;
        const char* password;
        int result;
    };
    const Case cases[] = {
        {"user", "secret", FORM_OK},
        {"", "secret", FORM_ONE_EMPTY},
        {"user", "", FORM_ONE_EMPTY},
        {"", "", FORM_ALL_EMPTY},
    };
    for (const Case& c : cases) {
        // The form is set up anew for each case, since typing an empty string does not clear a
        // field. Otherwise the third case would still hold the "secret" typed in the second and
        // would not count as half filled.
        initAccountForm();
        type(FIELD_ACCOUNT, c.account);
        type(FIELD_PASSWORD, c.password);
        pressOk();
        EXPECT_EQ(runAccountForm(), c.result) << c.account << "/" << c.password;
        endFrame();
    }
}

TEST_F(AccountFormTest, QuitAndNothingPressed)
{
    initAccountForm();
    // With no press and no key set, a run reports FORM_NONE. The click after it lies on the same
    // row as OK but further right, on Quit.
    EXPECT_EQ(runAccountForm(), FORM_NONE);
    click(340, 458);
    EXPECT_EQ(runAccountForm(), FORM_QUIT);
}

TEST_F(AccountFormTest, TabSwitchesBetweenTheTwoFields)
{
    initAccountForm();
    EXPECT_EQ(pFocusEdit, &titleState.accountFields[FIELD_ACCOUNT]);
    EXPECT_EQ(titleState.accountFields[FIELD_PASSWORD].password, 1);
    // The focus starts on the account field, so the first Tab goes to the password and the second
    // wraps back. The form's own focus number and the global focused edit must agree after both.
    for (int expected : {FIELD_PASSWORD, FIELD_ACCOUNT}) {
        keyState[plat::VKEY_TAB] = KEY_REPEAT;
        runAccountForm();
        endFrame();
        EXPECT_EQ(titleState.formFocus, expected);
        EXPECT_EQ(pFocusEdit, &titleState.accountFields[expected]);
    }
    // A click on the password field's area focuses it.
    click(300, 395);
    runAccountForm();
    EXPECT_EQ(titleState.formFocus, FIELD_PASSWORD);
}

TEST_F(AccountFormTest, OldFormNeedsAllThreeAndNeverPrefillsThePassword)
{
    setSaveAccountName("olduser");
    setSavePassword("stale");
    setSaveAccountExtra("x");
    initAccountFormOld(0);
    EXPECT_STREQ(titleState.accountFields[FIELD_ACCOUNT].text, "olduser");
    EXPECT_EQ(titleState.accountFields[FIELD_PASSWORD].length, 0);
    EXPECT_STREQ(titleState.accountFields[FIELD_EXTRA].text, "x");
    // The account and the extra field were filled from the save, while the saved "stale" was not
    // put into the password field. That one gap makes OK answer FORM_ONE_EMPTY.
    click(250, 430);
    EXPECT_EQ(runAccountFormOld(), FORM_ONE_EMPTY);
    endFrame();
    // Three Tabs go once round the fields from the account: password, extra, then back to the
    // account.
    for (int expected : {FIELD_PASSWORD, FIELD_EXTRA, FIELD_ACCOUNT}) {
        keyState[plat::VKEY_TAB] = KEY_REPEAT;
        runAccountFormOld();
        endFrame();
        EXPECT_EQ(titleState.formFocus, expected);
    }
    // Filling the last gap turns the same click from FORM_ONE_EMPTY into FORM_OK.
    type(FIELD_PASSWORD, "pw");
    click(250, 430);
    EXPECT_EQ(runAccountFormOld(), FORM_OK);
}

class TitleProcTest : public AccountFormTest {
protected:
    // Runs frames of the newest title until the sub-state is reached.
    static bool runUntil(int sub, int frames)
    {
        // The sub-state is checked before a frame is run, so a state already reached costs no
        // frame. The loop also stops once the process is no longer the title.
        for (int i = 0; i < frames && procNo == PROC_TITLE; i++) {
            if (procSubNo == sub)
                return true;
            runTitleProc4();
            runAction();
            endFrame();
        }
        // The last allowed frame may be the one that reaches the state, so it is checked once
        // more. With a limit of 2, the state is looked at before each frame and again after the
        // second.
        return procSubNo == sub;
    }
    void SetUp() override
    {
        AccountFormTest::SetUp();
        setProc(PROC_TITLE);
    }
};

TEST_F(TitleProcTest, LeftPressSkipsTheOpening)
{
    // The first frame enters the opening and the second, without a press, stays in it. Only then
    // comes the click, at a point away from the form's buttons, so a change of state is owed to
    // the press alone.
    runTitleProc4();
    EXPECT_EQ(procSubNo, TITLE_OPENING);
    runTitleProc4();
    EXPECT_EQ(procSubNo, TITLE_OPENING);
    click(10, 10);
    runTitleProc4();
    endFrame();
    EXPECT_EQ(procSubNo, TITLE_FORM_INIT);
}

TEST_F(TitleProcTest, OpeningEndsAfterTheFourthPicture)
{
    // The limit is 4 * 43 + 2 = 174 frames without any input. The frame counter must also have
    // passed 4 * 42 = 168, so an opening that ends too early fails too.
    ASSERT_TRUE(runUntil(TITLE_FORM_INIT, 4 * 43 + 2));
    EXPECT_GT(titleState.titleFrame, 4 * 42);
}

TEST_F(TitleProcTest, EmptyFieldShowsTheMessageAndAFreshForm)
{
    ASSERT_TRUE(runUntil(TITLE_OPENING, 2));
    // The press lasts for one frame only, because runUntil calls endFrame after its first step.
    // The frames after that reach the form without input.
    click(10, 10);
    ASSERT_TRUE(runUntil(TITLE_FORM, 4));
    // Only the password is typed, so OK finds one field empty and the process turns to the message
    // instead of TITLE_APPLY.
    type(FIELD_PASSWORD, "secret");
    pressOk();
    runTitleProc4();
    endFrame();
    ASSERT_EQ(procSubNo, TITLE_EMPTY_START);
    ASSERT_TRUE(runUntil(TITLE_EMPTY_SHOW, 2));
    // Wait until the box is up, then press its OK.
    bool back = false;
    // The click is set again in each frame because endFrame clears it and the frame in which the
    // box starts to take presses is not fixed here. After 120 frames without a return to the form,
    // the test gives up.
    for (int i = 0; i < 120 && !back; i++) {
        click(320, 240 + 13);
        runTitleProc4();
        runAction();
        endFrame();
        back = procSubNo == TITLE_FORM_INIT;
    }
    ASSERT_TRUE(back);
    ASSERT_TRUE(runUntil(TITLE_FORM, 2));
    EXPECT_EQ(titleState.accountFields[FIELD_ACCOUNT].length, 0);
    // "secret" was typed before the message, so a length of 0 shows that the form was really set
    // up again.
    EXPECT_EQ(titleState.accountFields[FIELD_PASSWORD].length, 0);
}

TEST_F(TitleProcTest, OkKeepsTheAccountButNotThePassword)
{
    ASSERT_TRUE(runUntil(TITLE_OPENING, 2));
    click(10, 10);
    ASSERT_TRUE(runUntil(TITLE_FORM, 4));
    type(FIELD_ACCOUNT, "hero");
    type(FIELD_PASSWORD, "secret");
    pressOk();
    runTitleProc4();
    endFrame();
    EXPECT_EQ(procSubNo, TITLE_APPLY);
    // The OK frame only switched to TITLE_APPLY. This next frame stores the account, fills the
    // login texts and leaves for the server selection.
    runTitleProc4();
    EXPECT_EQ(procNo, PROC_SERVER_SELECT);
    EXPECT_STREQ(saveData.accountName, "hero");
    const char zero[LOGIN_FIELD_SIZE] = {};
    // All LOGIN_FIELD_SIZE bytes are compared, not just the first, so password characters left
    // behind an early terminator would fail. The slot table entry of the current slot is held to
    // the same rule.
    EXPECT_EQ(std::memcmp(saveData.password, zero, sizeof zero), 0);
    EXPECT_EQ(std::memcmp(saveSlotTable[slotOrder[currentSlot]].password, zero, sizeof zero), 0);
    EXPECT_STREQ(loginTexts.loginAccount, "hero");
    EXPECT_STREQ(loginTexts.loginAccountCopy, "hero");
    // The typed password must still reach the login texts, although the save data and the form's
    // field are left without it.
    EXPECT_STREQ(loginTexts.loginPassword, "secret");
    EXPECT_EQ(titleState.accountFields[FIELD_PASSWORD].length, 0);
}

TEST_F(TitleProcTest, EveryTitleReachesItsFormAtALeftPress)
{
    void (*const procs[])() = {runTitleProc, runTitleProc2, runTitleProc3, runTitleProc4};
    for (auto run : procs) {
        setProc(PROC_TITLE);
        // Three frames without a press bring each title into its opening. The press is then given
        // to one frame, and at most five more may pass before the form is up.
        for (int i = 0; i < 3; i++) {
            run();
            runAction();
        }
        click(10, 10);
        run();
        endFrame();
        for (int i = 0; i < 5 && procSubNo != TITLE_FORM; i++) {
            run();
            runAction();
        }
        EXPECT_EQ(procSubNo, TITLE_FORM);
        EXPECT_EQ(pFocusEdit, &titleState.accountFields[FIELD_ACCOUNT]);
        // Removes this title's actions before the next turn of the loop starts another title on
        // the same global state.
        deleteAllAction();
        runAction();
    }
}

TEST_F(TitleProcTest, OldestTitleStoresTheAccountThenLeavesAfterTheFade)
{
    // This title comes to its form within three runs without any press.
    for (int i = 0; i < 3 && procSubNo != TITLE_FORM; i++)
        runTitleProc();
    ASSERT_EQ(procSubNo, TITLE_FORM);
    type(FIELD_ACCOUNT, "hero");
    type(FIELD_PASSWORD, "pw");
    type(FIELD_EXTRA, "x");
    click(250, 430);
    runTitleProc();
    endFrame();
    // The account is stored in the same frame as the OK press, before the fade is over, while
    // procNo does not change yet.
    ASSERT_EQ(procSubNo, TITLE_LEAVE_FADE);
    EXPECT_STREQ(saveData.accountName, "hero");
    EXPECT_STREQ(saveData.accountExtra, "x");
    EXPECT_EQ(saveData.password[0], '\0');
    EXPECT_STREQ(loginTexts.loginPassword, "pw");
    // A frame during the fade must not leave the title. The palette state is then set by hand to
    // that of a finished fade, and the next run moves on.
    runTitleProc();
    EXPECT_EQ(procNo, PROC_TITLE);
    // The fade has ended.
    palCurNo = palReqNo;
    palFadeActive = 0;
    runTitleProc();
    EXPECT_EQ(procNo, PROC_SERVER_SELECT);
}

}   // namespace
