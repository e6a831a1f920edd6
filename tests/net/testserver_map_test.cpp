// The test server's maps against the client's map handlers: the areas it
// answers land in the cache as declared, and its checksums are those of the
// cached cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/mapview.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "net/senders.h"
#include "server_fixture.h"

namespace {

class ServerMapTest : public ServerTest {
protected:
    // Runs a script that logs in, enters map 0/5 (40 x 30) on (20, 15),
    // checks its view twice and ends; the client's frames run meanwhile.
    void play(const char* checks)
    {
        writeFile("server.script", std::string("map t 0 5 40 30 town\n"
                                               "cell t 3 4 1005 1031 7\n"
                                               "grid t 10 20 #oES_.\n"
                                               "accept\n"
                                               "expect ClientLogin\n"
                                               "send ClientLogin i:0 s:ok i:0\n"
                                               "mapcc t 20 15\n") +
                                       checks + "wait 1500\n" + checks + "wait 800\nend\n");
        startServerScript("server.script");
        ASSERT_EQ(connect(), 1);
        int status = 0;
        for (int i = 0; i < 20000 && waitpid(pid, &status, WNOHANG) != pid; i++)
            frame();
        pid = 0;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile("server.log");
        log = readFile("server.log");
        file = readFile("map/0/5.dat");
        ASSERT_EQ(file.size(), 20u + 6 * 40 * 30);
    }

    int cell(int layer, int x, int y) const
    {
        size_t at = 20 + 2 * ((size_t)layer * 40 * 30 + (size_t)y * 40 + x);
        return (uint8_t)file[at] | (uint8_t)file[at + 1] << 8;
    }

    // The log's lines that begin with a text, and their numbers after it.
    std::vector<std::vector<int>> logged(const std::string& start) const
    {
        std::vector<std::vector<int>> out;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(start, 0) != 0)
                continue;
            std::istringstream nums(line.substr(start.size()));
            std::vector<int> v;
            for (int n; nums >> n;)
                v.push_back(n);
            out.push_back(v);
        }
        return out;
    }

    int count(const std::string& start) const { return (int)logged(start).size(); }

    std::string log, file;
};

TEST_F(ServerMapTest, AreasLandAsDeclaredAndMatchingSumsAskForNothingMore)
{
    play("mapchecks t 20 15\n");
    EXPECT_EQ(mapNo, 5);
    // The view at (20, 15) covers the whole map in four 27 x 27 checks; the
    // empty cache asks for each area once, and once it holds them the
    // second round of checks asks for nothing.
    auto checks = logged("SEND MC ");
    ASSERT_EQ(checks.size(), 8u) << log;
    EXPECT_EQ(count("RECV M "), 4) << log;
    EXPECT_EQ(count("SEND M "), 4) << log;
    EXPECT_EQ(log.find("RECV M ", log.rfind("SEND MC ")), std::string::npos) << log;

    const struct {
        int x, y, tile, object, flag;
    } cells[] = {
        {3, 4, 1005, 1031, 0xC007},   // set by the script
        {0, 0, 1010, 0, 0xC001},      // the town's wall
        {39, 29, 1010, 0, 0xC001},
        {6, 6, 1001 + (42 + 18) % 9, 1030, 0xC001},   // a house
        {20, 15, 1001 + (140 + 45) % 9, 0, 0xC000},
        {10, 20, 1010, 0, 0xC001},   // the grid's letters
        {11, 20, 1001 + (77 + 60) % 9, 1030, 0xC001},
        {12, 20, 1001 + (84 + 60) % 9, 0, 0xC003},
        {13, 20, 1001 + (91 + 60) % 9, 0, 0xC002},
        {14, 20, 1001 + (98 + 60) % 9, 0, 0xC000},
        {15, 20, 1001, 0, 0xC000},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(cell(0, c.x, c.y), c.tile) << c.x << "," << c.y;
        EXPECT_EQ(cell(1, c.x, c.y), c.object) << c.x << "," << c.y;
        EXPECT_EQ(cell(2, c.x, c.y), c.flag) << c.x << "," << c.y;
    }
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++)
            ASSERT_NE(cell(2, x, y) & 0xC000, 0) << x << "," << y;

    // Each sum is the checksum of the cached cells of its area: the first
    // 729 in row order, flags without their marks, zeros after the area.
    for (const auto& c : checks) {
        ASSERT_EQ(c.size(), 9u);
        int w = c[4] - c[2], n = w * (c[5] - c[3]);
        for (int layer = 0; layer < 3; layer++) {
            std::vector<uint8_t> bytes(MAP_CRC_BYTES, 0);
            for (int i = 0; i < n && i < MAP_CRC_BYTES / 2; i++) {
                int v = cell(layer, c[2] + i % w, c[3] + i / w);
                if (layer == 2)
                    v &= MAP_CRC_FLAG_MASK;
                bytes[2 * (size_t)i] = (uint8_t)v;
                bytes[2 * (size_t)i + 1] = (uint8_t)(v >> 8);
            }
            EXPECT_EQ(calcMapCrc(bytes.data(), (int)bytes.size()), c[6 + layer]) << c[2] << "," << c[3];
        }
    }
}

TEST_F(ServerMapTest, SumsOffByOneAreAskedForEveryTime)
{
    play("mapchecks t 20 15 bad\n");
    EXPECT_EQ(count("SEND MC "), 8) << log;
    EXPECT_EQ(count("RECV M "), 8) << log;
    EXPECT_EQ(cell(0, 3, 4), 1005);
}

// The field script of the tools: log-in, the town, a warp by its event
// tile to the large map and a strip asked for there.
TEST_F(ServerTest, FieldScriptEntersWarpsAndAnswersStrips)
{
    listDemoCharacters("field.script");
    requestCharLogin();
    ASSERT_EQ(poll(waitCharLogin), 1);
    auto served = [&](const std::string& text, int times) {
        return poll([&] {
            std::string log = readFile("server.log");
            int n = 0;
            for (size_t at = 0; (at = log.find(text, at)) != std::string::npos; at++)
                n++;
            return n >= times ? 1 : 0;
        });
    };
    // The town's four view areas asked for and answered.
    ASSERT_EQ(served("SEND M 0 1 ", 4), 1) << readFile("server.log");
    ASSERT_EQ(poll([] { return mapNo == 1 && playerGridX == 20 ? 1 : 0; }), 1);

    // The warp tile's event: its answer and the change to the fields.
    sendEV(netSocket, 1, 7, 25, 12, 0);
    ASSERT_EQ(poll([] { return mapNo == 2 ? 1 : 0; }), 1) << readFile("server.log");
    EXPECT_EQ(mapWidth, 200);
    ASSERT_EQ(served("SEND M 0 2 ", 4), 1) << readFile("server.log");

    // Ten cells east the view's east column is missing: one strip asked for.
    for (int i = 0; i < 50; i++)
        frame();
    setPlayerGrid(110, 100);
    updateViewWindow();
    ASSERT_EQ(readMapArea(mapGroup, mapNo, viewX1, viewY1, viewX2, viewY2, viewTiles.data(), viewObjects.data(),
                          viewFlags.data()),
              0);
    requestAreas(2);
    EXPECT_EQ(mapWait, 1);
    ASSERT_EQ(served("SEND M 0 2 121 88 123 112", 1), 1) << readFile("server.log");
    std::string log = readFile("server.log");
    EXPECT_NE(log.find("RECV EV 1 7 p c 0"), std::string::npos) << log;
    EXPECT_NE(log.find("SEND CC 0 2 200 200 100 100"), std::string::npos) << log;
}

// A second entry with the cache full: the field script's sums match and
// nothing is asked for; the mismatch script's do not and every area is.
TEST_F(ServerTest, SecondEntryAsksOnlyWhenTheSumsDiffer)
{
    const struct {
        const char* script;
        int second;
    } cases[] = {{"field.script", 0}, {"field_mismatch.script", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::filesystem::remove_all("map");
        auto requests = [&] {
            std::string log = readFile("server.log");
            int n = 0;
            for (size_t at = 0; (at = log.find("RECV M 0 1 ", at)) != std::string::npos; at++)
                n++;
            return n;
        };
        listDemoCharacters(c.script);
        requestCharLogin();
        auto answered = [&] { return readFile("server.log").find("SEND M 0 1 27 27") != std::string::npos; };
        ASSERT_EQ(poll([&] { return requests() == 4 && answered() ? 1 : 0; }), 1) << readFile("server.log");
        for (int i = 0; i < 100; i++)
            frame();
        closeNetwork();
        ASSERT_EQ(connect(), 1);
        requestCharList();
        ASSERT_EQ(poll(waitCharList), 1);
        requestCharLogin();
        ASSERT_EQ(poll(waitCharLogin), 1);
        for (int i = 0; i < 300; i++)
            frame();
        EXPECT_EQ(requests(), 4 + c.second) << readFile("server.log");
        closeNetwork();
        stopServer();
        std::remove("port.txt");
    }
}

}   // namespace
