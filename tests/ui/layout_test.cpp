/*
 * Checks that the window layout file brings back positions and interface settings, and that an
 * unusable file gives the defaults. A layout is gathered from the global tables into one buffer: a
 * 4-byte version followed by one 296-byte record per window. A file missing whole records at its
 * end is still accepted, while one cut inside a record is refused. The tests change the globals,
 * save or write a file, load it and compare the globals again.
 */
#include "test_env.h"

#include <cstring>
#include <string>

#include "core/chardata.h"
#include "ui/layout.h"
#include "ui/shortcuts.h"
#include "ui/window.h"

namespace {

class Layout : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Saving fails when this folder does not exist, as the last test shows.
        plat::makeFolder("data");
    }

    // A layout of the given length, cut from a saved one; window 2 at (7, 8).
    static std::string savedLayout(size_t length)
    {
        // These values stay in the live tables as well. After a refused load, expectDefaults
        // therefore proves that the defaults were written back, not merely that nothing was read.
        windowSaveTbl[WINDOW_STATUS_COMPACT].x = 7;
        windowSaveTbl[WINDOW_STATUS_COMPACT].y = 8;
        chatWidth = 20;
        storeWindowLayout();
        std::string bytes(reinterpret_cast<const char*>(&layoutFileBuf), sizeof layoutFileBuf);
        bytes.resize(length);
        return bytes;
    }

    static void expectDefaults()
    {
        for (int id = 0; id < WINDOW_ID_COUNT; id++) {
            EXPECT_EQ(windowSaveTbl[id].x, windowDescs[id].x) << id;
            EXPECT_EQ(windowSaveTbl[id].y, windowDescs[id].y) << id;
        }
        EXPECT_EQ(chatWidth, 12);
        EXPECT_EQ(chatHeight, 4);
        EXPECT_EQ(shortcutMode, SHORTCUTS_STD);
        EXPECT_EQ(equipPanelState, -1);
    }
};

TEST_F(Layout, WriteThenReadRestoresPositionsAndSettings)
{
    for (int id = 0; id < WINDOW_ID_COUNT; id++) {
        // The large status window needs x 0 here: the next test has a file refused for holding 5
        // in that place.
        windowSaveTbl[id].x = id == WINDOW_STATUS_LARGE || id == WINDOW_BOTTOM_BAR ? 0
                              : id == WINDOW_ACTION_MENU                           ? 456
                                                                                   : 3 * id;
        windowSaveTbl[id].y = 500 - id;
    }
    statusPanelSize = 2;
    showLpFpGauges = 1;
    actionMenuForm = 1;
    equipPanelState = -3;
    battleItemWndMode = 4;
    addressBookView = 2;
    shortcutMode = SHORTCUTS_ALT;
    windowSaveTbl[WINDOW_GESTURE_BAR].reopen = 1;
    chatWidth = 19;
    chatHeight = 6;
    chatBarMode = 1;
    ASSERT_EQ(saveWindowLayout(), 1);
    // 65 records of 296 bytes and the 4-byte version: 65 * 296 + 4 = 19244.
    EXPECT_EQ(plat::fileSize(LAYOUT_FILE), 19244);

    // Wipes the globals, so that the values compared below must come from the file.
    resetAllState();
    EXPECT_EQ(loadWindowLayout(), 1);
    for (int id = 3; id < WINDOW_ID_COUNT; id++) {
        if (id == WINDOW_ACTION_MENU || id == WINDOW_BOTTOM_BAR)
            continue;
        EXPECT_EQ(windowSaveTbl[id].x, 3 * id);
        EXPECT_EQ(windowSaveTbl[id].y, 500 - id);
    }
    EXPECT_EQ(statusPanelSize, 2);
    EXPECT_EQ(showLpFpGauges, 1);
    EXPECT_EQ(actionMenuForm, 1);
    EXPECT_EQ(equipPanelState, -3);
    EXPECT_EQ(battleItemWndMode, 4);
    EXPECT_EQ(addressBookView, 2);
    EXPECT_EQ(shortcutMode, SHORTCUTS_ALT);
    EXPECT_EQ(windowSaveTbl[WINDOW_GESTURE_BAR].reopen, 1);
    EXPECT_EQ(windowSaveTbl[WINDOW_LOCATION_BAR].reopen, 0);
    EXPECT_EQ(chatWidth, 19);
    EXPECT_EQ(chatHeight, 6);
    EXPECT_EQ(chatBarMode, 1);
}

TEST_F(Layout, StaleWrongVersionAndTornFilesLeaveTheDefaults)
{
    std::string stale = savedLayout(sizeof(WINDOW_LAYOUT));
    const int32_t five = 5;
    // The offset skips the version and the records of the windows before this one; x is the first
    // field of a record.
    std::memcpy(&stale[4 + 296 * WINDOW_STATUS_LARGE], &five, 4);
    std::string version = savedLayout(sizeof(WINDOW_LAYOUT));
    version[0] = 18;
    const std::string files[] = {
        stale,
        version,
        savedLayout(sizeof(WINDOW_LAYOUT) - 100),   // torn inside a record
        savedLayout(sizeof(WINDOW_LAYOUT) - 2),
        savedLayout(2),
        savedLayout(sizeof(WINDOW_LAYOUT)) + "x",
        "",
    };
    for (const std::string& f : files) {
        SCOPED_TRACE(f.size());
        writeFile("data/WinSaveDate", f);
        EXPECT_EQ(loadWindowLayout(), 0);
        expectDefaults();
    }
    plat::removeFile(LAYOUT_FILE);
    // A missing file is treated like a refused one.
    EXPECT_EQ(loadWindowLayout(), 0);
    expectDefaults();
}

TEST_F(Layout, AFileShortByWholeRecordsKeepsWhatItHolds)
{
    writeFile("data/WinSaveDate", savedLayout(sizeof(WINDOW_LAYOUT) - 2 * 296));
    // The file ends before records 63 and 64. The odd value shows that loading sets their defaults
    // instead of leaving them untouched.
    windowSaveTbl[63].x = windowSaveTbl[64].x = 999;
    EXPECT_EQ(loadWindowLayout(), 1);
    EXPECT_EQ(windowSaveTbl[WINDOW_STATUS_COMPACT].x, 7);
    EXPECT_EQ(windowSaveTbl[WINDOW_STATUS_COMPACT].y, 8);
    EXPECT_EQ(chatWidth, 20);
    for (int id : {63, 64}) {
        EXPECT_EQ(windowSaveTbl[id].x, windowDescs[id].x);
        EXPECT_EQ(windowSaveTbl[id].y, windowDescs[id].y);
    }

    // Cut before the chat record: its settings keep their defaults.
    writeFile("data/WinSaveDate", savedLayout(4 + 296 * 30));
    EXPECT_EQ(loadWindowLayout(), 1);
    EXPECT_EQ(windowSaveTbl[WINDOW_STATUS_COMPACT].x, 7);
    EXPECT_EQ(chatWidth, 12);
}

TEST_F(Layout, ChoicesOutsideTheirRangeAreDropped)
{
    statusPanelSize = 3;
    actionMenuForm = -1;
    chatBarMode = 1;
    ASSERT_EQ(saveWindowLayout(), 1);
    EXPECT_EQ(loadWindowLayout(), 1);
    // The two bad choices fall back to 0 one by one; the valid chat bar mode from the same file
    // survives.
    EXPECT_EQ(statusPanelSize, 0);
    EXPECT_EQ(actionMenuForm, 0);
    EXPECT_EQ(chatBarMode, 1);
}

TEST_F(Layout, SavingReportsAFileThatCannotBeWritten)
{
    plat::removeFile("data");
    std::filesystem::remove_all("data");
    // The platform layer remembers folders, so its cache has to be dropped after the folder is
    // removed behind its back.
    plat::forgetFolderCache();
    EXPECT_EQ(saveWindowLayout(), 0);
    EXPECT_FALSE(plat::fileExists(LAYOUT_FILE));
}

}   // namespace
