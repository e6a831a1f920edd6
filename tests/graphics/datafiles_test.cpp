/*
 * Checks the client's test of its data files against lists of expected names, versions and sizes.
 * Tests select a list, put files of chosen sizes under Bin, then run the check for one file or the
 * whole set and read its result and the message boxes the fixture's host collected. The selected
 * list outlives a test, so the fixture puts the built one back.
 */
#include <filesystem>
#include <string>

#include "game/shell.h"
#include "gfx_fixture.h"

namespace {

// A file of the given size that takes no room.
void sparseFile(const std::string& path, uint64_t size)
{
    std::filesystem::path p(path);
    // A bare file name has an empty parent path, which create_directories must not be given.
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fclose(f);
    }
    // Growing the file by path, after the handle is closed, writes no data; the whole release set
    // below would otherwise need about 2.9 GB.
    std::filesystem::resize_file(p, size);
    plat::forgetFolderCache();
}

class DataCheckTest : public GfxTest {
protected:
    void TearDown() override
    {
        selectDataCheckList(DATA_LIST_BUILT);
        GfxTest::TearDown();
    }
};

}   // namespace

TEST(DataFiles, ParseFileVersion)
{
    // The version is the number between the underscore and the extension. Letters after the
    // underscore, as in _ZEB2, give 0 even when a digit follows, as does an empty name.
    EXPECT_EQ(parseFileVersion("Graphic_32.bin"), 32);
    EXPECT_EQ(parseFileVersion("Bin\\graphicInfo_31.bin"), 31);
    EXPECT_EQ(parseFileVersion("Graphic.bin"), 0);
    EXPECT_EQ(parseFileVersion("ZEB2\\Graphic_ZEB2.bin"), 0);
    EXPECT_EQ(parseFileVersion(""), 0);
}

TEST_F(DataCheckTest, ReleaseListMessages)
{
    selectDataCheckList(DATA_LIST_RELEASE);
    struct Case {
        const char* name;
        uint64_t size;
        int result;
        // Version 31 or 33 fails at the right size, since 32 is wanted; a missing file passes
        // silently.
        const char* text;   // UTF-8 part of the message, or null for none
    } cases[] = {
        {"Bin/GraphicInfo.bin", 10055960, 1, nullptr},
        {"Bin/GraphicInfo.bin", 10055920, 0, "10055920 != 10055960"},
        {"Bin/graphicInfo_31.bin", 10055960, 0, "최신 버젼이 아닙니다"},
        {"Bin/graphicInfo_33.bin", 10055960, 0, "버젼이 이상합니다"},
        {"Bin/graphicInfo_32.bin", 10055960, 1, nullptr},
        {"Bin/graphicInfo_32.bin", 10055961, 0, "파일 사이즈가 다릅니다"},
        {"Bin/missing.bin", 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        // Leftovers of the previous case would put two versions in the folder at once.
        std::filesystem::remove_all("Bin");
        if (std::string(c.name) != "Bin/missing.bin")
            sparseFile(c.name, c.size);
        host->clearBoxes();
        std::string game = c.name;
        for (char& ch : game)
            if (ch == '/')
                ch = '\\';
        EXPECT_EQ(checkDataFile(game.c_str(), dataCheckIndex(0, DATA_GRAPHIC_INFO)), c.result) << c.name;
        if (c.text) {
            // Stops here on a wrong count, because the next lines index the first box.
            ASSERT_EQ(host->boxes().size(), 1u) << c.name;
            EXPECT_NE(host->boxes()[0].text.find(c.text), std::string::npos) << host->boxes()[0].text;
            EXPECT_EQ(host->boxes()[0].caption, "파일 에러");
        } else {
            EXPECT_TRUE(host->boxes().empty()) << c.name;
        }
    }
}

TEST_F(DataCheckTest, WholeSetAgainstBothLists)
{
    // Every release file at its size passes; one wrong file fails alone.
    selectDataCheckList(DATA_LIST_RELEASE);
    initDataFilePath();
    const uint64_t sizes[][2] = {{627391746u, 10055960u}, {939952972u, 13740320u}, {940296094u, 13741200u},
                                 {68115446u, 781680u},    {250880199u, 441320u},   {48504488u, 183680u},
                                 {5580163u, 133880u}};
    const char* names[][2] = {{"Graphic.bin", "GraphicInfo.bin"},
                              {"GraphicEx.bin", "GraphicInfoEx.bin"},
                              {"GraphicV2.bin", "GraphicInfoV2.bin"},
                              {"GraphicV3.bin", "GraphicInfoV3.bin"},
                              {"ZEB2/Graphic_ZEB2.bin", "ZEB2/GraphicInfo_ZEB2.bin"},
                              {"ZEB3/Graphic_ZEB3.bin", "ZEB3/GraphicInfo_ZEB3.bin"},
                              {"RJ/Graphic_RJ.bin", "RJ/GraphicInfo_RJ.bin"}};
    for (int e = 0; e < 7; e++)
        for (int k = 0; k < 2; k++)
            sparseFile(std::string("Bin/") + names[e][k], sizes[e][k]);
    sparseFile("Bin/Crd.bin", 5118688u);
    sparseFile("Bin/CrdInfo.bin", 15191u);
    EXPECT_EQ(checkDataFiles(), 1);
    EXPECT_TRUE(host->boxes().empty());
    // One file is a byte short and another holds a single byte; two boxes show that checking goes
    // on after the first failure.
    sparseFile("Bin/Crd.bin", 5118687u);
    sparseFile("Bin/GraphicV3.bin", 1u);
    EXPECT_EQ(checkDataFiles(), 0);
    EXPECT_EQ(host->boxes().size(), 2u);

    // The demo set passes the list this build carries and fails the release one.
    std::filesystem::remove_all("Bin");
    ASSERT_EQ(dm::makeDemoSet(".", false, nullptr), 0);
    plat::forgetFolderCache();
    host->clearBoxes();
    // The built list is checked only if the call reports that it was really selected.
    if (selectDataCheckList(DATA_LIST_BUILT) == DATA_LIST_BUILT) {
        EXPECT_EQ(checkDataFiles(), 1);
        EXPECT_TRUE(host->boxes().empty());
    }
    selectDataCheckList(DATA_LIST_RELEASE);
    EXPECT_EQ(checkDataFiles(), 0);
}
