/*
 * Tests the handlers of the map messages: the checksum test, the map area, the map change, the map
 * name and the log-in information. Each test sends a message through its recv function and then
 * looks at the wait flags, the requests sent back and the cells in the cached map file. A map
 * change creates the file and sets the area wait; a matching check or a stored area of the current
 * map releases it. Many rows begin from values a handler would visibly change, so that a refused
 * message can be told from an accepted one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/gameclock.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/hooks.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapentry.h"
#include "field_fixture.h"
#include "graphics/palette.h"
#include "field/handlers.h"

namespace {

// A namespace variable, because the hook's lambda captures nothing. It outlives a test, so SetUp
// sets it back to 0.
int warpsStarted;

class MapHandlersTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        warpsStarted = 0;
        fieldHooks.startWarpHook = [] { warpsStarted++; };
    }

    // The field entered: map 5 of group 0, 100 x 100, player on (50, 50).
    void enterMap5()
    {
        // The change leaves warpAreaWait at 1, which the tests build on. The last call takes away
        // the requests sent so far, so a later sent() shows only what the test itself caused.
        recvCC(0, 0, 5, 100, 100, 50, 50, 0, 0, 0, 0, -1);
        updateViewWindow();
        sent();
    }

    // An "M" layers text of n cells each: tiles 1000 + i, objects 0, flags 1.
    static std::string layers(int n, int tiles = -1, int objects = -1, int flags = -1)
    {
        // A layer count of -1 means n. Giving one layer another count makes a text that is wrong
        // in that layer alone. The tiles differ from cell to cell, so a cell stored in the wrong
        // place is noticed.
        auto list = [](int count, const char* value) {
            std::string s;
            for (int i = 0; i < count; i++)
                s.append(i ? "," : "").append(value);
            return s;
        };
        std::string t;
        for (int i = 0; i < (tiles < 0 ? n : tiles); i++) {
            char b[16];
            encodeBase62(1000 + i, b, sizeof b);
            t.append(i ? "," : "").append(b);
        }
        return t + "|" + list(objects < 0 ? n : objects, "0") + "|" + list(flags < 0 ? n : flags, "1");
    }
};

TEST_F(MapHandlersTest, MapCheckClearsTheWaitsOnlyForAMatch)
{
    enterMap5();
    fieldDataWait = FIELD_WAIT_MAP | FIELD_WAIT_OBJECTS;
    ASSERT_EQ(warpAreaWait, 1);
    // An empty cache area sums to 0 in every layer.
    lastDrawnCellX = 7;
    // Map 6 has no file yet, so sums of 0 cannot count as a match. The area is asked for and all
    // waits stay.
    recvMC(0, 0, 6, 0, 0, 27, 27, 0, 0, 0);
    EXPECT_EQ(sent(), std::vector<std::string>{mRequest(0, 6, 0, 0, 27, 27)});
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP | FIELD_WAIT_OBJECTS);

    // Map 6's file now exists but is another map: the area wait stays.
    ASSERT_EQ(openMapFile(0, 0, 6, 100, 100, 0, 0), 1);
    recvMC(0, 0, 6, 0, 0, 27, 27, 0, 0, 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(warpAreaWait, 1);
    // Only the map bit is cleared; the wait for objects belongs to other messages.
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_OBJECTS);
    EXPECT_EQ(lastDrawnCellX, -1);

    // The first sum is 1 where the empty area gives 0, so the area is requested and the wait
    // stays. The next message has the right sums and releases it.
    recvMC(0, 0, 5, 0, 0, 27, 27, 1, 0, 0);
    EXPECT_EQ(warpAreaWait, 1);
    EXPECT_EQ(sent().size(), 1u);
    recvMC(0, 0, 5, 0, 0, 27, 27, 0, 0, 0);
    EXPECT_EQ(warpAreaWait, 0);

    // While leaving the game nothing is checked or asked for.
    warpAreaWait = 1;
    loggingOut = 1;
    // One of these would send a request and the other would release the wait, so both effects are
    // shown to be held back.
    recvMC(0, 0, 5, 0, 0, 27, 27, 1, 0, 0);
    recvMC(0, 0, 5, 0, 0, 27, 27, 0, 0, 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(warpAreaWait, 1);
}

TEST_F(MapHandlersTest, MapAreaIsStoredAndReleasesTheWaits)
{
    enterMap5();
    fieldDataWait = FIELD_WAIT_MAP | FIELD_WAIT_OBJECTS;
    lastDrawnCellX = 7;
    // The end corner is not part of the area: 45 to 48 by 45 to 47 is 3 x 2 = 6 cells.
    recvM(0, 0, 5, 45, 45, 48, 47, layers(6).c_str());
    std::string f = readFile(path0(5));
    for (int i = 0; i < 6; i++) {
        // Cells come row by row, so number 4 belongs at (46, 46).
        int x = 45 + i % 3, y = 45 + i / 3;
        EXPECT_EQ(fileCell(f, 100, 100, 0, x, y), 1000 + i);
        // A flag of 1 is stored with the two highest bits set as well.
        EXPECT_EQ(fileCell(f, 100, 100, 2, x, y), 0xC001);
    }
    EXPECT_EQ(warpAreaWait, 0);
    EXPECT_EQ(lastDrawnCellX, -1);
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_OBJECTS);
    EXPECT_EQ(viewReloadRequest, 1);

    // Another map's area: written, no wait released.
    ASSERT_EQ(openMapFile(0, 0, 6, 100, 100, 0, 0), 1);
    warpAreaWait = 1;
    lastDrawnCellX = 7;
    recvM(0, 0, 6, 0, 0, 2, 1, layers(2).c_str());
    EXPECT_EQ(fileCell(readFile(path0(6)), 100, 100, 0, 1, 0), 1001);
    EXPECT_EQ(warpAreaWait, 1);
    EXPECT_EQ(lastDrawnCellX, 7);
    // The walk's wait alone makes the current map's area reload the view.
    warpAreaWait = 0;
    mapWait = 1;
    recvM(0, 0, 5, 0, 0, 1, 1, layers(1).c_str());
    EXPECT_EQ(lastDrawnCellX, -1);
}

TEST_F(MapHandlersTest, MapAreaCellsAreReadAsBase62NumbersOfAtMostFifteenLetters)
{
    enterMap5();
    // Signs anywhere, letters that are no digits, values past 16 bits,
    // empty cells and letters past the fifteenth.
    const std::vector<std::string> cells = {
        "0",
        "9",
        "a",
        "z",
        "A",
        "Z",
        "10",
        "g8",
        "zzz",
        "ZZZ",
        "-1",
        "-g8",
        "1-",
        "--",
        "1-2",
        "a!b",
        "!",
        "",
        "ZZZZ",
        "-ZZZZ",
        "7-",
        "\xb0\xa1",
        "1 ",
        "123456789abcdef",
        "123456789abcdefXYZ",
        "ZZZZZZZZZZZZZZZZZZZZ",
        "00000000000000g8",
        "-00000000000001",
        "000000000000000-",
        "zZ9aA0",
    };
    std::string tiles, zeros;
    for (size_t i = 0; i < cells.size(); i++) {
        tiles += (i ? "," : "") + cells[i];
        zeros += i ? ",0" : "0";
    }
    const int n = (int)cells.size();
    // The area is a single row, so each text lands in the column with its own index.
    recvM(0, 0, 5, 0, 10, n, 11, (tiles + "|" + zeros + "|" + zeros).c_str());
    std::string f = readFile(path0(5));
    // The expected value is read from the first fifteen letters and cut to 16 bits, the width of a
    // cell. "123456789abcdefXYZ" therefore equals the entry before it.
    for (int i = 0; i < n; i++)
        EXPECT_EQ(fileCell(f, 100, 100, 0, i, 10), (uint16_t)a62toi(cells[(size_t)i].substr(0, 15).c_str()))
            << cells[(size_t)i];
    // These fixed numbers do not rely on a62toi: "g8" is 16 x 62 + 8 = 1000 and "-1" wraps to
    // 0xFFFF.
    EXPECT_EQ(fileCell(f, 100, 100, 0, 7, 10), 1000);
    EXPECT_EQ(fileCell(f, 100, 100, 0, 10, 10), 0xFFFF);
    EXPECT_EQ(fileCell(f, 100, 100, 2, n - 1, 10), 0xC000);
}

TEST_F(MapHandlersTest, OnlyAnAreaWithinTenCellsReloadsTheViewAtOnce)
{
    enterMap5();
    struct Case {
        int group, no, x1, y1, x2, y2;
        int reload;
    };
    const Case cases[] = {
        {0, 5, 40, 40, 60, 60, 1}, {0, 5, 39, 45, 41, 46, 0},                              // 11 cells to the left
        {0, 5, 59, 45, 61, 46, 0},                                                         // ends 11 cells to the right
        {0, 5, 45, 39, 46, 41, 0}, {0, 5, 45, 59, 46, 61, 0}, {1, 5, 45, 45, 46, 46, 0},   // another group
        {0, 6, 45, 45, 46, 46, 0},                                                         // another map
    };
    for (const auto& c : cases) {
        viewReloadRequest = 0;
        // The text always has the right number of cells. Otherwise the area would be refused for
        // its shape, and the 0 would say nothing about distance.
        int n = (c.x2 - c.x1) * (c.y2 - c.y1);
        recvM(0, c.group, c.no, c.x1, c.y1, c.x2, c.y2, layers(n).c_str());
        EXPECT_EQ(viewReloadRequest, c.reload) << c.group << " " << c.no << " " << c.x1 << "," << c.y1;
    }
}

TEST_F(MapHandlersTest, MapAreaOfAWrongShapeIsRefused)
{
    enterMap5();
    fieldDataWait = FIELD_WAIT_MAP;
    // A refused area must leave the file byte for byte as it was, and also keep the wait and make
    // no reload request.
    std::string before = readFile(path0(5));
    struct Case {
        int x1, y1, x2, y2;
        std::string text;
    };
    // The row with both corners swapped has a width and height of -2, whose product is 4 and fits
    // its text, so the cell count alone would not catch it. The row of extreme x values is too
    // wide for an int.
    const Case cases[] = {
        {45, 45, 45, 47, layers(0)},
        {45, 45, 47, 45, layers(0)},
        {47, 45, 45, 47, layers(4)},
        {47, 47, 45, 45, layers(4)},
        {0, 0, 100, 112, layers(1)},   // 11200 cells
        {-0x7FFFFFFF, 0, 0x7FFFFFFF, 1, layers(1)},
        {45, 45, 47, 47, layers(4, 3)},           // a tile short
        {45, 45, 47, 47, layers(4, 5)},           // a tile over
        {45, 45, 47, 47, layers(4, -1, 3)},       // an object short
        {45, 45, 47, 47, layers(4, -1, -1, 5)},   // a flag over
        {45, 45, 47, 47, layers(4) + ","},        // an empty flag cell at the end
        {45, 45, 47, 47, "1,1,1,1|0,0,0,0"},      // no flag layer
        {45, 45, 47, 47, ""},
    };
    for (const auto& c : cases) {
        recvM(0, 0, 5, c.x1, c.y1, c.x2, c.y2, c.text.c_str());
        EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP) << c.text;
        EXPECT_EQ(viewReloadRequest, 0) << c.text;
    }
    EXPECT_EQ(readFile(path0(5)), before);
    // The largest area kept: 11144 cells.
    recvM(0, 0, 5, 0, 0, 100, 111, layers(11100).c_str());
    EXPECT_EQ(fieldDataWait, 0);
    EXPECT_EQ(fileCell(readFile(path0(5)), 100, 100, 0, 99, 99), 1000 + 9999);

    loggingOut = 1;
    fieldDataWait = FIELD_WAIT_MAP;
    recvM(0, 0, 5, 0, 0, 1, 1, layers(1).c_str());
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP);
}

TEST_F(MapHandlersTest, MapChangeOutsideTheFieldStartsNoWarp)
{
    // Outside the field the change is still stored in full: map number, size, position and file.
    // Only the warp is left out.
    procNo = PROC_LOGIN;
    procSubNo = 3;
    fieldDataWait = 0;
    mapWait = 1;
    serverBgmPending = 0;
    recvCC(0, 0, 5, 30, 20, 4, 6, 7, 8, 0, 0, -1);
    EXPECT_EQ(warpsStarted, 0);
    EXPECT_EQ(procSubNo, 3);
    EXPECT_EQ(warpAreaWait, 1);
    EXPECT_EQ(mapWait, 0);
    EXPECT_EQ(mapNo, 5);
    EXPECT_EQ(mapWidth, 30);
    EXPECT_EQ(mapHeaderB, 8);
    EXPECT_EQ(playerGridX, 4);
    EXPECT_EQ(playerGridY, 6);
    EXPECT_EQ(serverBgmPending, 0);
    // The file is a header of 20 bytes and 6 bytes for each cell, here 20 + 3600.
    EXPECT_EQ(readFile(path0(5)).size(), 20u + 6 * 30 * 20);

    // Entering the field (data still awaited) is no warp either.
    procNo = PROC_FIELD;
    fieldDataWait = FIELD_WAIT_MAP;
    recvCC(0, 0, 5, 30, 20, 4, 6, 7, 8, 0, 0, -1);
    EXPECT_EQ(warpsStarted, 0);
}

TEST_F(MapHandlersTest, MapChangeInTheFieldStartsTheWarpOnce)
{
    procNo = PROC_FIELD;
    // All three conditions for a warp hold here: the field process, its main loop and no data
    // still awaited.
    procSubNo = FIELD_LOOP;
    fieldDataWait = 0;
    recvCC(0, 0, 5, 30, 20, 4, 6, 0, 0, 0, 0, -1);
    EXPECT_EQ(warpsStarted, 1);
    EXPECT_EQ(procSubNo, FIELD_MAP_CHANGE);

    // Begun by an event tile: the map changes, the warp is not begun again.
    procSubNo = FIELD_EVENT_WAIT;
    // The flag is used up by the one change, so a later change is not taken for the event's.
    warpByEvent = 1;
    recvCC(0, 0, 6, 30, 20, 4, 6, 0, 0, 0, 0, -1);
    EXPECT_EQ(warpsStarted, 1);
    EXPECT_EQ(procSubNo, FIELD_EVENT_WAIT);
    EXPECT_EQ(warpByEvent, 0);
    EXPECT_EQ(mapNo, 6);
}

TEST_F(MapHandlersTest, MapChangeRequestsMusicAboveZeroOnly)
{
    const int music[][2] = {{0, 0}, {-3, 0}, {201, 1}};
    for (auto& m : music) {
        // A code of -1 before each row shows that a refused number is not stored either.
        serverBgmPending = 0;
        serverBgmCode = -1;
        recvCC(0, 0, 5, 30, 20, 4, 6, 0, 0, 0, m[0], -1);
        EXPECT_EQ(serverBgmPending, m[1]) << m[0];
        EXPECT_EQ(serverBgmCode, m[1] ? m[0] : -1) << m[0];
    }
}

TEST_F(MapHandlersTest, MapChangeTheCacheCannotHoldIsRefused)
{
    procNo = PROC_FIELD;
    procSubNo = FIELD_LOOP;
    fieldDataWait = 0;
    // A good map comes first, so each refused change has a state to leave intact: map 5 with the
    // player at (4, 6).
    recvCC(0, 0, 5, 30, 20, 4, 6, 0, 0, 0, 0, -1);
    procSubNo = FIELD_LOOP;
    warpsStarted = 0;
    warpAreaWait = 0;
    struct Case {
        int group, no, w, h, sub, x = 1, y = 1;
    };
    const Case cases[] = {
        {-1, 7, 30, 20, 0},       {0, -7, 30, 20, 0},
        {1, 7, 30, 20, -1},       {0, 7, MAP_SIZE_MAX + 1, 20, 0},
        {0, 7, 30, 1 << 30, 0},   {0, 7, -30, 20, 0},
        {0, 7, 0, 20, 0},         {0, 7, 30, 0, 0},
        {0, 7, 30, 20, 0, -1, 1}, {0, 7, 30, 20, 0, 1, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        // The sub number comes from this global and not from the message, so a bad one is planted
        // here.
        mapSubNo = c.sub;
        // Music 200 would be requested by an accepted change, so a pending flag of 0 shows that
        // the message was dropped as a whole.
        recvCC(0, c.group, c.no, c.w, c.h, c.x, c.y, 0, 0, 0, 200, -1);
        EXPECT_EQ(mapNo, 5) << c.group << " " << c.no << " " << c.w << " " << c.h;
        EXPECT_EQ(warpAreaWait, 0);
        EXPECT_EQ(serverBgmPending, 0);
    }
    EXPECT_EQ(warpsStarted, 0);
    EXPECT_EQ(procSubNo, FIELD_LOOP);
    EXPECT_EQ(playerGridX, 4);
    EXPECT_FALSE(std::filesystem::exists("map/0/7.dat"));
    // Not even the directory for the refused group may be made.
    EXPECT_FALSE(std::filesystem::exists("map/1"));

    // Map 0 is no file; the largest size is.
    mapSubNo = 0;
    recvCC(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(mapNo, 0);
    EXPECT_FALSE(std::filesystem::exists("map/0/0.dat"));
    recvCC(0, 1, 7, MAP_SIZE_MAX, 1, 0, 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(std::filesystem::file_size("map/1/0/7.dat"), 20u + 6u * MAP_SIZE_MAX);
}

TEST_F(MapHandlersTest, MapNameAndPalette)
{
    struct Case {
        const char *record, *name;
        int palette;
    };
    const Case cases[] = {
        {"Harbour|0", "Harbour", 0},
        {"Harbour|12", "Harbour", 12},
        {"Harbour|", "Harbour", -1},
        {"Harbour|-3", "Harbour", -1},
        {"Harbour", "Harbour", -1},
        {"123456789012345678901234|4", "123456789012345678901234", 4},
        {"1234567890123456789012345|4", "???", 4},
        // The record's escapes are undone, then the name's once more; the
        // length counts after both (48 bytes on the wire make 24).
        {"ab\\\\\\\\cd|2", "ab\\cd", 2},
        {"\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n|1",
         "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n", 1},
    };
    for (const auto& c : cases) {
        recvMN(0, c.record);
        EXPECT_STREQ(mapName, c.name) << c.record;
        EXPECT_EQ(mapPaletteReq, c.palette) << c.record;
    }
}

// A clock that stands still, so no time passes between the log-in and the later update of the game
// time.
int64_t fixedNow() { return 1700000000; }

TEST_F(MapHandlersTest, LogInInfoSetsThePaletteBeforeTheOffset)
{
    gameClockSeconds = fixedNow;
    // Server time at the epoch: hour 0, night (phase 2); the offset of the
    // same message would make it hour 7 (day).
    const int epoch = 988284391;
    // The palette has to follow from the server time alone. An hour is 300 units, so the offset of
    // 2100 is seven hours and takes effect only with the update below.
    recvLI(0, 100, epoch, 3, 7 * 300);
    EXPECT_EQ(playerStatus.objectId, 100);
    EXPECT_EQ(serverTime, (uint32_t)epoch);
    EXPECT_EQ(gameTime.loginLocalTime, 1700000000);
    EXPECT_EQ(dayPhase, 2);
    EXPECT_EQ(palReqNo, 2);
    EXPECT_EQ(mapSubNo, 3);
    EXPECT_EQ(timeOffset, 2100);
    updateGameTime(&gameTime);
    EXPECT_EQ(getDayPhase(&gameTime), 0);
}

TEST_F(MapHandlersTest, WalkRouteGoesOutAsW)
{
    // The position goes out in base 62, 12 as "c" and 13 as "d", and the route's letters follow
    // unchanged.
    sendWalkRoute(12, 13, "ccd");
    EXPECT_EQ(sent(), std::vector<std::string>{"W c d ccd "});
}

}   // namespace
