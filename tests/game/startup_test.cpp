/*
 * Runs game start-up against a scripted host that records message boxes and opened pages and feeds
 * in keys. The fixture opens a window and sets the data path, and a test then supplies the files
 * that decide how far initGame gets: 0 with a message box, or 1 with a complete log. The logo
 * tests skip initGame, so they create the display and the action list themselves before
 * beginOpeningLogo, then call openingLogoFrame once per frame and watch the global logoStep. The
 * system log is tested alone, in a temporary directory.
 */
#include "test_env.h"

#include "datamaker.h"
#include "graphics/gfx_fixture.h"

#include <cstring>
#include <vector>

#include "core/action.h"
#include "game/mainloop.h"
#include "game/process.h"
#include "game/shell.h"
#include "game/startup.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "platform/keys.h"
#include "core/log.h"

namespace {

class StartUp : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        windowMode = 1;
        createGameWindow();
        initDataFilePath();
    }
    void TearDown() override
    {
        // A test that has already gone through endGame still comes here, so both calls must cope
        // with an action list and a display that are already gone.
        endAction();
        releaseDirectDraw();
        GameTest::TearDown();
    }
};

TEST_F(StartUp, WithoutDataFilesStartUpStopsWithItsMessage)
{
    // The planted line proves that even a start that fails early discards the log of the previous
    // run.
    writeFile("systemlog.txt", "old run\n");
    EXPECT_EQ(initGame(), 0);
    ASSERT_EQ(host->boxes().size(), 1u);
    EXPECT_EQ(host->boxes()[0].caption, "错误");
    EXPECT_EQ(host->boxes()[0].text, "请使用Vellorin最新登陆器登陆!");
    EXPECT_EQ(readFile("systemlog.txt").find("old run"), std::string::npos);
}

TEST_F(StartUp, WithPalettesButNoGraphicsTheGraphicMessage)
{
    writeFile("Bin/pal/palet_00.vmp", std::string(672, '\0'));
    EXPECT_EQ(initGame(), 0);
    ASSERT_EQ(host->boxes().size(), 1u);
    EXPECT_EQ(host->boxes()[0].text, "请用Vellorin最新登陆器启动游戏!");
}

TEST_F(StartUp, ADataFileOfTheWrongSizeOffersTheHelpPage)
{
    writeFile("Bin/GraphicInfo.bin", std::string(100, 'x'));
    host->scriptBoxAnswer(plat::ID_OK);   // the size message
    host->scriptBoxAnswer(plat::ID_OK);   // "open the FAQ?"
    // The data check list is global. It goes back to the built list before the first ASSERT, which
    // could leave the test early and hand the release sizes to later tests.
    selectDataCheckList(DATA_LIST_RELEASE);
    EXPECT_EQ(initGame(), 0);
    selectDataCheckList(DATA_LIST_BUILT);
    ASSERT_EQ(host->boxes().size(), 2u);
    EXPECT_EQ(host->boxes()[0].caption, "파일 에러");
    EXPECT_NE(host->boxes()[0].text.find("100 != 10055960"), std::string::npos);
    EXPECT_EQ(host->boxes()[1].text, "FAQ 를 엽니까? ");
    ASSERT_EQ(host->openedUrls().size(), 1u);
}

// Runs the logo sequence until it leaves the frame loop or the frame limit,
// recording the steps it went through.
std::vector<int> logoSteps(int frames, int* result)
{
    std::vector<int> steps;
    beginOpeningLogo();
    steps.push_back(logoStep);
    *result = 2;
    // A result of 2 means keep running. The step is compared only after a frame, so a step entered
    // and left within one frame is not recorded, and a step lasting many frames is recorded once.
    for (int i = 0; i < frames && *result == 2; i++) {
        *result = openingLogoFrame();
        if (steps.back() != logoStep)
            steps.push_back(logoStep);
    }
    return steps;
}

TEST_F(StartUp, LogoSequenceWithoutAnyGraphic)
{
    ASSERT_EQ(createDisplayWithRetry(), 1);
    initAction();
    int result = 0;
    auto steps = logoSteps(2000, &result);
    // 245159, 238564, 22029 and the title graphics are all missing.
    std::vector<int> expected = {0, 22, 23, 24, 25, 1, 2, 3, 4, 5, 6, 7, 8, 13, 16, 17};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(result, 2);   // the installation message waits for its OK
}

TEST_F(StartUp, EnterSkipsToTheEndOfTheLogos)
{
    ASSERT_EQ(createDisplayWithRetry(), 1);
    initAction();
    beginOpeningLogo();
    // The limit turns a sequence that never reaches step 23 into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 1000 && logoStep != 23; i++)
        openingLogoFrame();
    ASSERT_EQ(logoStep, 23);
    host->inject({plat::MSG_KEYDOWN, plat::VKEY_RETURN});
    openingLogoFrame();
    EXPECT_EQ(logoStep, 16);   // 13 ran in this frame: no title graphic installed
}

TEST_F(StartUp, ClosingTheWindowDuringTheLogosEndsTheGame)
{
    ASSERT_EQ(createDisplayWithRetry(), 1);
    initAction();
    beginOpeningLogo();
    openingLogoFrame();
    // The message is only queued here; the next frame picks it up and returns 0.
    plat::postMessage(plat::MSG_CLOSE);
    EXPECT_EQ(openingLogoFrame(), 0);
    EXPECT_EQ(pActTop, nullptr);   // endGame ran
    EXPECT_FALSE(displayExists());
}

TEST_F(StartUp, WithTheDemoSetTheSevenStepsAreLoggedInOrder)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_TRUE(writeDataSet(set));
    host->inject({plat::MSG_KEYDOWN, plat::VKEY_RETURN});   // skips the logos
    ASSERT_EQ(initGame(), 1);
    std::string log = readFile("systemlog.txt");
    size_t at = 0;
    for (const char* line :
         {"fadeInNowLoading Start", "initAutoMapColor Start", "InitSprBinFileOpen Start", "t_music_init Start",
          "initAlbumStartUp Start", "fadeOutNowLoading Start", "initGame OK"}) {
        // Each search starts behind the previous match, so a line logged too early is not found.
        // The added newline demands that the text ends there.
        size_t found = log.find(std::string(line) + "\n", at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << log;
        at = found + 1;
    }
    EXPECT_EQ(nextProcNo, -1);
    endGame();
}

TEST(SystemLog, LinesAppendInOrderAndClearTruncates)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/vellorin-log-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(tmpl);
    // The working directory has just changed under the process, so cached folder lookups are
    // dropped before the first write.
    plat::forgetFolderCache();
    writeSystemLog("before");
    clearSystemLog();
    writeSystemLog("fadeInNowLoading Start");
    writeSystemLog("initGame OK");
    std::string text;
    if (FILE* f = std::fopen("systemlog.txt", "rb")) {
        // The two expected lines take 23 + 12 = 35 bytes, so one read is enough.
        char buf[256];
        size_t n = std::fread(buf, 1, sizeof buf, f);
        text.assign(buf, n);
        std::fclose(f);
    }
    EXPECT_EQ(text, "fadeInNowLoading Start\ninitGame OK\n");
    // The old directory is restored first, so the process is not left standing in a removed one.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(tmpl);
}

}   // namespace
