/*
 * Exercises the layer that turns game paths, with backslashes and any letter case, into paths of
 * the host's case-sensitive file system. Tests make files either directly or through the layer,
 * then ask for them in another spelling. The layer remembers folder contents, so what is made
 * behind its back shows up only after forgetFolderCache, while its own changes show at once. Each
 * test runs with its temporary folder as the current one, which lets the paths be relative.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh folder of its own.
class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vellorin_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_ = fs::current_path();
        fs::current_path(dir_);
        // The tests reuse relative names such as "data", so folder contents remembered from an
        // earlier test must not answer for this folder.
        plat::forgetFolderCache();
    }
    void TearDown() override
    {
        // The old current folder is restored before the temporary one is deleted, so the process
        // is not left in a folder that no longer exists.
        fs::current_path(old_);
        fs::remove_all(dir_);
        plat::forgetFolderCache();
    }
    // Writes past the layer, which therefore does not learn of the new file.
    static void touch(const std::string& path, const std::string& body = "x")
    {
        std::ofstream(path, std::ios::binary) << body;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_, old_;
};

TEST_F(Files, ResolvesExistingComponentsCaseInsensitively)
{
    fs::create_directories("data/Maps");
    touch("data/save.dat", "hello");
    touch("data/Maps/Town01.map");
    struct {
        const char* game;
        const char* host;
    } cases[] = {
        {"DATA\\Save.dat", "data/save.dat"},
        {"data\\maps\\TOWN01.MAP", "data/Maps/Town01.map"},
        {"Data/MAPS/New.Map", "data/Maps/New.Map"},   // new file keeps case
        {"Data\\Missing\\Sub\\A.txt", "data/Missing/Sub/A.txt"},
        {".\\DATA\\save.dat", "data/save.dat"},
    };
    // Existing parts take the spelling found on disk. From the first missing part on, the asked
    // spelling is kept: "Data" becomes "data", but "Missing/Sub/A.txt" stays as it is.
    for (const auto& c : cases)
        EXPECT_EQ(plat::hostPath(c.game), c.host) << c.game;
    EXPECT_TRUE(plat::fileExists("DATA\\SAVE.DAT"));
    // "hello" is 5 bytes long, and a missing file gives -1, which keeps it apart from an empty
    // one.
    EXPECT_EQ(plat::fileSize("data\\SAVE.dat"), 5);
    EXPECT_EQ(plat::fileSize("data\\nothing"), -1);
}

TEST_F(Files, AbsolutePathsStayAbsolute)
{
    fs::create_directories("Sub");
    // Only "Sub" exists, so "sub" is corrected while the new file name keeps its capitals.
    std::string game = dir_.string() + "\\sub\\File.TXT";
    EXPECT_EQ(plat::hostPath(game.c_str()), dir_.string() + "/Sub/File.TXT");
}

TEST_F(Files, TwoByteCharacterWithBackslashTrailIsKept)
{
    // cp949 0x95 0x5C is one character whose second byte is '\'.
    const std::string name = "\x95\x5C"
                             "a";
    fs::create_directories("Folder");
    touch("Folder/" + name, "kr");
    const std::string game = "FOLDER\\" + name;
    EXPECT_EQ(plat::hostPath(game.c_str()), "Folder/" + name);
    std::vector<uint8_t> data;
    ASSERT_TRUE(plat::readWholeFile(game.c_str(), data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "kr");
    // Letters inside a two-byte character are not folded.
    touch("\xB0"
          "a");
    // The file on disk ends in a small "a" as a second byte. The capital form is a different
    // character, so there is no match and the name comes back as asked.
    EXPECT_EQ(plat::hostPath("\xB0"
                             "A"),
              "\xB0"
              "A");
}

TEST_F(Files, LayerChangesRefreshTheCache)
{
    // No such folder exists yet, so the asked spelling comes back, and the layer now remembers the
    // folder without it.
    EXPECT_EQ(plat::hostPath("SAVE\\Slot.dat"), "SAVE/Slot.dat");
    fs::create_directories("save");
    // Made outside the layer: seen only after the cache is dropped.
    EXPECT_EQ(plat::hostPath("SAVE\\Slot.dat"), "SAVE/Slot.dat");
    plat::forgetFolderCache();
    EXPECT_EQ(plat::hostPath("SAVE\\Slot.dat"), "save/Slot.dat");

    ASSERT_TRUE(plat::makeFolder("Logs"));
    // The folder is already there as "Logs", which counts as success and does not create a second
    // one.
    EXPECT_TRUE(plat::makeFolder("LOGS"));
    EXPECT_EQ(plat::hostPath("logs\\a.txt"), "Logs/a.txt");

    // A file made through the layer is found by the next lookup without dropping the cache.
    FILE* f = plat::openFile("save\\Slot.dat", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(plat::hostPath("SAVE\\SLOT.DAT"), "save/Slot.dat");
    ASSERT_TRUE(plat::removeFile("SAVE\\SLOT.DAT"));
    EXPECT_FALSE(fs::exists("save/Slot.dat"));
    // The folder still matches its spelling on disk, but the removed file no longer does, so the
    // asked capitals return. Removing it again reports failure.
    EXPECT_EQ(plat::hostPath("SAVE\\SLOT.DAT"), "save/SLOT.DAT");
    EXPECT_FALSE(plat::removeFile("SAVE\\SLOT.DAT"));
}

TEST_F(Files, WholeFileWriteReplacesAtomically)
{
    fs::create_directories("Save");
    touch("Save/game.dat", "old contents");
    const std::string body = "new";
    ASSERT_TRUE(plat::writeWholeFile("SAVE\\GAME.DAT", body.data(), body.size()));
    EXPECT_EQ(read("Save/game.dat"), "new");
    // Nothing but the target may be in the folder: no temporary file is left, and no second file
    // in the spelling "GAME.DAT".
    for (const auto& e : fs::directory_iterator("Save"))
        EXPECT_EQ(e.path().filename(), "game.dat");

    std::vector<uint8_t> data;
    ASSERT_TRUE(plat::readWholeFile("save\\game.dat", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "new");
    // The file holds 3 bytes and the limit is 2, so the read is refused instead of cut short.
    EXPECT_FALSE(plat::readWholeFile("save\\game.dat", data, 2));
    EXPECT_FALSE(plat::readWholeFile("save\\none.dat", data));

    // A folder that does not exist: nothing is written, nothing is left.
    EXPECT_FALSE(plat::writeWholeFile("nope\\x.dat", body.data(), body.size()));
    EXPECT_FALSE(fs::exists("nope"));
}

TEST_F(Files, WriteFailureRemovesTheTemporaryFile)
{
    // The target is a non-empty folder, so the final rename fails.
    fs::create_directories("Target/inside");
    const std::string body = "data";
    EXPECT_FALSE(plat::writeWholeFile("target", body.data(), body.size()));
    // "target" is resolved to "Target" on disk, so the temporary file would carry that spelling.
    EXPECT_FALSE(fs::exists("Target.tmp"));
    EXPECT_TRUE(fs::is_directory("Target/inside"));
}

}   // namespace

TEST_F(Files, TimesOfTheFileStatus)
{
    plat::FileTimes t;
    EXPECT_FALSE(plat::fileTimes("Data\\none.bin", &t));
    fs::create_directories("data");
    touch("data/Info.bin");
    // A time of 1000000000 seconds plus 250 nanoseconds, so that the whole and the fractional part
    // are both checked.
    const auto set = fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1000000000)) +
                                                         std::chrono::nanoseconds(250));
    fs::last_write_time("data/Info.bin", set);
    // The first query looked for "Data" before it existed, and the folder was then made outside
    // the layer, so the cache has to go.
    plat::forgetFolderCache();
    ASSERT_TRUE(plat::fileTimes("DATA\\info.bin", &t));
    EXPECT_EQ(t.modifiedSec, 1000000000);
    EXPECT_EQ(t.modifiedNsec, 250);
    // Setting the modification time is itself an inode change, now.
    EXPECT_GT(t.changedSec, 1000000000);
}
