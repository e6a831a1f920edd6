/*
 * Checks the album through its global record albumFile and through the bytes of data/album.dat.
 * The fixture makes the data folder and puts the album in its start-up state before each test. The
 * tests then load, set entries or apply a flag mask, and look at memory, the file or both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/album.h"
#include "net/album.h"
#include "game/shell.h"
#include "core/charslot.h"
#include "test_env.h"

namespace {

class AlbumTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        plat::makeFolder("data");
        initAlbumStartUp();
    }
    static void setEntry(int no, const char* nameText)
    {
        // The values run from 2 so that a wrong position shows: values[3] is 5 and must land in
        // value5, values[13] is 15 and must land in values6[9].
        int values[14] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        char desc[] = "a description that is longer than one line of text";
        char name[64];
        std::strcpy(name, nameText);
        setAlbumData(no, values, desc, name);
    }
};

}   // namespace

TEST_F(AlbumTest, ClosingBeforeLoadKeepsTheFile)
{
    writeFile("data/album.dat", "precious");
    // A save before the first load must not write, or the start-up memory would replace the file.
    saveAlbum();
    EXPECT_EQ(readFile("data/album.dat"), "precious");
}

TEST_F(AlbumTest, EntriesAndRoundTrip)
{
    loadAlbum();   // no file: written from memory
    EXPECT_EQ(readFile("data/album.dat").size(), 81933u);
    // Entry numbers start at 1, so 0 and 321 are both dropped, and entry 1 lands at index 0.
    setEntry(0, "x");
    setEntry(321, "x");
    for (int i = 0; i < ALBUM_ENTRY_COUNT; i++)
        EXPECT_EQ(albumFile.entries[0][i].present, 0);

    setEntry(1, "Slime");
    const ALBUM_DATA& e = albumFile.entries[0][0];
    EXPECT_EQ(e.present, 1);
    EXPECT_EQ(e.isNew, 1);
    EXPECT_EQ(e.value2, 2);
    EXPECT_EQ(e.value5, 5);
    EXPECT_EQ(e.values6[9], 15);
    EXPECT_STREQ(e.name, "Slime");
    EXPECT_STREQ(e.line1, "a description that is longer");
    setEntry(1, "seventeen-bytes-x");
    EXPECT_STREQ(e.name, "???");
    EXPECT_EQ(e.isNew, 0);

    // The test never calls saveAlbum itself, so what loads here must have reached the file by the
    // earlier calls.
    initAlbumStartUp();
    loadAlbum();
    EXPECT_STREQ(albumFile.header, "CCA");
    EXPECT_EQ(albumFile.entries[0][0].present, 1);
    EXPECT_STREQ(albumFile.entries[0][0].name, "???");
}

TEST_F(AlbumTest, MaskAndStamp)
{
    loadAlbum();
    setEntry(2, "B");
    albumFile.stamp[0] = 5;
    // Entry 2 (bit 1) clear: marked absent, data kept. Only one field sent.
    checkAlbumFlags(5, "1");
    EXPECT_EQ(albumFile.entries[0][1].present, 0);
    EXPECT_STREQ(albumFile.entries[0][1].name, "B");
    EXPECT_EQ(albumFile.stamp[0], 5);
    checkAlbumFlags(9, "0|0");
    EXPECT_EQ(albumFile.stamp[0], 9);
    EXPECT_EQ(albumFile.stamp[1], 0);
}

TEST_F(AlbumTest, DamagedFileIsRewritten)
{
    writeFile("data/album.dat", "x");
    loadAlbum();
    EXPECT_EQ(readFile("data/album.dat").size(), 81933u);
}
