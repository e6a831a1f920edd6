/*
 * Checks what the command line and the window messages do to the program's globals. The
 * command-line tests mostly go through parse(), which analyses the text and then builds the data
 * file paths. The message tests inject messages into the host, pump them through the window
 * procedure and read back globals such as keyState, windowMode and displayActive, or the host's
 * window and cursor.
 */
#include "test_env.h"

#include <array>
#include <cstring>
#include <string>

#include "game/mainloop.h"
#include "game/process.h"
#include "game/shell.h"
#include "game/startup.h"
#include "graphics/datafiles.h"
#include "platform/keys.h"
#include "ui/input.h"
#include "ui/mouse.h"

namespace {

class Shell : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The command-line globals start from their defaults in each test.
        std::strcpy(dataFolder, "data");
        windowMode = 0;
        winPosX = winPosY = 0;
        displayActive = 2;
        frameMode = 0;
        std::memset(keyState, 0, sizeof keyState);
        line.clear();
        // Parsing rewrites names in dataFileName, so the static copy is taken once, in this
        // fixture's first SetUp and before its first parse, and each later test gets the same
        // table back.
        static auto defaults = [] {
            std::array<char, sizeof dataFileName> copy;
            std::memcpy(copy.data(), dataFileName, sizeof dataFileName);
            return copy;
        }();
        std::memcpy(dataFileName, defaults.data(), sizeof dataFileName);
    }

    void parse(const std::string& text)
    {
        line = text;
        cmdLine = line.c_str();
        analyzeCommandLine();
        // Has to follow the analysis, because the paths are built from the names that the version
        // keys may have changed.
        initDataFilePath();
    }

    // Drains the queue into the window procedure; false when the quit message came.
    static bool pump() { return pumpMessages() != 0; }

    // A member and not a local of parse(), because cmdLine is set from its c_str() and the text
    // has to outlast the call.
    std::string line;
};

TEST_F(Shell, WindowPositionNeedsTwoNonNegativeNumbers)
{
    // One negative number refuses the pair: the valid 100 is not taken either.
    parse("updated winpos:-5,100");
    EXPECT_EQ(winPosX, 0);
    EXPECT_EQ(winPosY, 0);
    parse("updated windowmode winpos:10,20");
    EXPECT_EQ(winPosX, 10);
    EXPECT_EQ(winPosY, 20);
    EXPECT_EQ(procNo, PROC_TITLE);
}

TEST_F(Shell, KeysAreFoundInsideOtherValues)
{
    // The one word counts twice, as the folder's value and as the windowmode key.
    parse("updated datafolder:windowmode");
    EXPECT_STREQ(dataFolder, "windowmode");
    EXPECT_EQ(windowMode, 1);
}

TEST_F(Shell, TooLongFolderValueIsRefused)
{
    // A value that is too long is dropped whole, not cut, so the default stays; 127 characters
    // still fit.
    parse("updated datafolder:" + std::string(200, 'x'));
    EXPECT_STREQ(dataFolder, "data");
    parse("updated datafolder:" + std::string(127, 'y'));
    EXPECT_EQ(std::strlen(dataFolder), 127u);
}

TEST_F(Shell, VersionKeysAndSharedCoordinateFiles)
{
    parse("updated coordinatebin:7 graphicbiv2x:5");
    EXPECT_STREQ(dataFileName[DATA_CRD][0], "Crd.bin");   // "*3" resolved, key ignored
    EXPECT_STREQ(dataFileName[DATA_GRAPHIC][2], "graphicv2_5.bin");
    EXPECT_STREQ(dataFilePath[DATA_GRAPHIC][2], "Bin\\graphicv2_5.bin");
}

TEST_F(Shell, VersionedV3CoordinatesAreSharedByAllEditions)
{
    // One key renames the entry of every edition here, while coordinatebin in the test above left
    // index 0 at its shared name.
    parse("updated coordinatebinv3:7 graphicbinv2:5");
    for (int e = 0; e < EDITION_COUNT; e++)
        EXPECT_STREQ(dataFileName[DATA_CRD][e], "coordinatev3_7.bin") << e;
    EXPECT_STREQ(dataFileName[DATA_GRAPHIC][2], "graphicv2_5.bin");
}

TEST_F(Shell, WithoutUpdatedOnlyTheLauncherMessage)
{
    EXPECT_EQ(WinMain("windowmode"), 0);
    ASSERT_EQ(host->boxes().size(), 1u);
    EXPECT_EQ(host->boxes()[0].caption, "提示");
    EXPECT_EQ(host->boxes()[0].text, "DODAR3.exe 를 실행하셔야합니다.");
    EXPECT_FALSE(host->hasWindow());
}

TEST_F(Shell, CloseAsksInWindowModeAndCancelKeepsRunning)
{
    windowMode = 1;
    createGameWindow();
    ASSERT_TRUE(host->hasWindow());

    // The answer is scripted before the pump, because the box opens while the close message is
    // being handled.
    host->scriptBoxAnswer(plat::ID_CANCEL);
    host->inject({plat::MSG_SYSCOMMAND, plat::SC_CLOSE_CMD});
    EXPECT_TRUE(pump());
    ASSERT_EQ(host->boxes().size(), 1u);
    EXPECT_EQ(host->boxes()[0].text, "您要强行退出游戏中的Vellorin吗。");
    EXPECT_TRUE(host->hasWindow());

    host->scriptBoxAnswer(plat::ID_OK);
    host->inject({plat::MSG_SYSCOMMAND, plat::SC_CLOSE_CMD});
    EXPECT_FALSE(pump());
    EXPECT_FALSE(host->hasWindow());
}

TEST_F(Shell, KeyStatesFromMessages)
{
    // The second message carries KEY_PREV_DOWN, as a held key's repeats do; the state checked
    // below is what both leave together.
    host->inject({plat::MSG_KEYDOWN, plat::VKEY_A});
    host->inject({plat::MSG_KEYDOWN, plat::VKEY_A, (int32_t)plat::KEY_PREV_DOWN});
    pump();
    EXPECT_EQ(keyState[plat::VKEY_A], KEY_HOLD | KEY_TRIGGER | KEY_DOWN | KEY_REPEAT);
    clearKeyTriggers();
    host->inject({plat::MSG_KEYUP, plat::VKEY_A});
    pump();
    EXPECT_EQ(keyState[plat::VKEY_A], KEY_RELEASE);

    // F10 comes as a system key both ways and triggers each time.
    for (int i = 0; i < 2; i++) {
        host->inject({plat::MSG_SYSKEYDOWN, plat::VKEY_F10});
        host->inject({plat::MSG_SYSKEYUP, plat::VKEY_F10});
        pump();
        EXPECT_TRUE(keyState[plat::VKEY_F10] & KEY_TRIGGER) << i;
        EXPECT_FALSE(keyState[plat::VKEY_F10] & KEY_DOWN) << i;
        // Without this the second round could pass on the first round's trigger.
        clearKeyTriggers();
    }

    // Key-downs count only while the display is active; key-ups always.
    displayActive = 0;
    host->inject({plat::MSG_KEYDOWN, plat::VKEY_A + 1});
    pump();
    EXPECT_EQ(keyState[plat::VKEY_A + 1], 0);
}

TEST_F(Shell, AltEnterSwitchesModeUnlessATransitionPlays)
{
    // The switch needs this palette file; the next test leaves it out and the switch fails.
    writeFile("Bin/pal/palet_00.vmp", std::string(672, '\0'));
    windowMode = 1;
    createGameWindow();
    ASSERT_EQ(createDisplayWithRetry(), 1);

    frameMode = 2;
    host->inject({plat::MSG_SYSKEYDOWN, plat::VKEY_RETURN});
    pump();
    EXPECT_EQ(windowMode, 1);

    frameMode = 0;
    host->inject({plat::MSG_SYSKEYDOWN, plat::VKEY_RETURN});
    pump();
    EXPECT_EQ(windowMode, 0);
    EXPECT_FALSE(host->windowed());
}

TEST_F(Shell, PaletteFailureSwitchesModeOnceThenCloses)
{
    windowMode = 1;
    createGameWindow();
    ASSERT_EQ(createDisplayWithRetry(), 1);
    host->inject({plat::MSG_SYSKEYDOWN, plat::VKEY_RETURN});
    EXPECT_FALSE(pump());   // the retry fails too: the window closes
    // Back at 1 after two changes: the key took it from 1 to 0, the single retry from 0 to 1.
    EXPECT_EQ(windowMode, 1);
    EXPECT_FALSE(host->hasWindow());
}

// The window procedure shows the system cursor over the frame and hides it
// over the client area; the hides and shows count like the system's display
// count, so with the system cursor mode (no hide at start-up) it stays shown.
TEST_F(Shell, SystemCursorOverFrameAndClientArea)
{
    struct Case {
        bool hiddenAtStart;   // cursor mode 0: start-up hides it
        bool shownInside;
    } cases[] = {{true, false}, {false, true}};
    // The cursor shows while the count is 0 or more. Hidden at start: -1, the frame makes it 0,
    // the client area -1, so hidden. Not hidden: 0, then 1, then 0, so still shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hiddenAtStart);
        plat::setBackend(host.get());   // a fresh display count
        initMouse();
        if (c.hiddenAtStart)
            plat::showSystemCursor(false);
        host->inject({plat::MSG_NCMOUSEMOVE});
        pump();
        EXPECT_TRUE(host->cursorShown());
        host->inject({plat::MSG_MOUSEMOVE, 0, 0, 10, 10});
        pump();
        EXPECT_EQ(host->cursorShown(), c.shownInside);
    }
}

TEST_F(Shell, MinimiseAndRestore)
{
    // The state goes from 2 to 0 and back to 2; at 0 the main loop stops drawing and key-downs are
    // ignored.
    host->inject({plat::MSG_SIZE, plat::SIZE_MINIMIZED});
    pump();
    EXPECT_EQ(displayActive, 0);
    host->inject({plat::MSG_SIZE, plat::SIZE_RESTORED});
    pump();
    EXPECT_EQ(displayActive, 2);
}

}   // namespace
