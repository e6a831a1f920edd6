// The album's messages through the dispatcher as the game registers them:
// "AL" asks for the entries it lacks or holds in an older version, "ALI"
// stores one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/album.h"
#include "net/dispatcher.h"
#include "net/rpc.h"
#include "test_env.h"

namespace {

// Album messages go through the real dispatcher, and both outcomes are checked: the requests sent
// back and the entries stored in albumFile. The fixture hands keepSent to initRpc, so each
// outgoing line is decoded and collected in the one static vector that sent() returns. al() and
// ali() build a message, and line() encodes and dispatches it. The vector outlives a test, so
// SetUp empties it, and a test that counts requests twice has to clear it in between.
std::vector<std::string>& sent()
{
    static std::vector<std::string> s;
    return s;
}

// The bytes come with a length, so they are copied into a string first to give decodeLine a
// terminated line. The stored text ends at the first zero byte or after n bytes, whichever comes
// first.
int keepSent(int, const char* bytes, int length)
{
    std::string line(bytes, static_cast<size_t>(length));
    std::vector<char> text(3 * RPC_WORK_SIZE);
    int n = decodeLine(line.c_str(), text.data());
    sent().emplace_back(text.data(), strnlen(text.data(), static_cast<size_t>(n)));
    return 0;
}

class AlbumHandlers : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(initRpc(keepSent, RPC_WORK_SIZE, 0), 0);
        sent().clear();
    }
    void TearDown() override
    {
        freeRpcBuffers();
        GameTest::TearDown();
    }

    // Takes a message whose arguments are already coded. A failed ASSERT leaves only this helper,
    // not the test that called it.
    static void line(const std::string& coded)
    {
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(coded.c_str(), out.data(), static_cast<int>(out.size()));
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), static_cast<size_t>(n)).c_str()), 0) << coded;
    }
    static void al(int stamp, const char* masks)
    {
        std::string m = "AL ";
        m += encodeIntArg(stamp);
        m += encodeStrArg(masks);
        line(m);
    }
    static void ali(int entry, const char* description, const char* name)
    {
        std::string m = "ALI ";
        m += encodeIntArg(entry);
        // Field v carries v * 10, so a stored number tells which field it came from: 20 is field 2
        // and 150 is field 15.
        for (int v = 2; v <= 15; v++)
            m += encodeIntArg(v * 10);
        m += encodeStrArg(description);
        m += encodeStrArg(name);
        line(m);
    }
    static std::string aliRequest(int entry) { return std::string("ALI ") + encodeIntArg(entry); }
};

TEST_F(AlbumHandlers, MissingEntriesAreAskedForAndStoredWhenTheyCome)
{
    // Bits 0 and 2 of the first mask: entries 1 and 3.
    al(5, "5");
    ASSERT_EQ(sent().size(), 2u);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // request and leaves the rest open.
    EXPECT_EQ(sent()[0].rfind(aliRequest(1), 0), 0u) << sent()[0];
    EXPECT_EQ(sent()[1].rfind(aliRequest(3), 0), 0u) << sent()[1];

    // The description holds a backslash and an n, not a real line break; line1 gets just the part
    // before them.
    ali(1, "A small\\nslime", "Slime");
    const ALBUM_DATA& e = albumFile.entries[0][0];
    EXPECT_EQ(e.present, 1);
    EXPECT_EQ(e.entryNo, 1);
    EXPECT_EQ(e.value2, 20);
    EXPECT_EQ(e.values6[9], 150);
    EXPECT_STREQ(e.name, "Slime");
    EXPECT_STREQ(e.line1, "A small");

    // Entry 1 is there in this version now: only entry 3 is asked again.
    sent().clear();
    al(5, "5");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].rfind(aliRequest(3), 0), 0u) << sent()[0];
}

TEST_F(AlbumHandlers, EntriesOutsideTheAlbumAndLongNamesAreNotStoredAsSent)
{
    // The two numbers next to the valid range on either side. Dispatching them still has to return
    // 0, which line() asserts.
    ali(0, "x", "Zero");
    ali(ALBUM_ENTRY_COUNT + 1, "x", "Past");
    for (const ALBUM_DATA& e : albumFile.entries[0])
        EXPECT_EQ(e.present, 0);
    ali(2, "x", "Seventeen bytes!!");
    EXPECT_STREQ(albumFile.entries[0][1].name, "???");
}

}   // namespace
