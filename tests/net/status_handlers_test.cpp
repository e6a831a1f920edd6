// The own status, permission and point handlers: masked updates, the
// stored widths, the log-out rule and the values they refuse.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "core/gamedata.h"
#include "core/records.h"
#include "core/status.h"
#include "net/handlers_status.h"
#include "net/net.h"
#include "platform/platform.h"
#include "masked.h"
#include "test_env.h"
#include "ui/winsys.h"

namespace {

// Calls the receive handlers directly, without the dispatcher, and checks playerStatus, petTable,
// ownCaption and unspentBonusPoints. Each test starts from fresh, which clears the game data and
// then sets a level, gold and name that a masked update can be seen to leave alone. Loops over
// cases share this state, so the mask test calls fresh again for each case. While loggingOut is
// set, some handlers must ignore their line and others must still store it.
class StatusHandlers : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        fresh();
    }

    static void fresh()
    {
        // Clearing comes first, as it would wipe the known values set below.
        clearGameData();
        playerStatus.level = 33;
        playerStatus.gold = 700;
        std::strcpy(playerStatus.name, "Old");
    }
};

TEST_F(StatusHandlers, CPMaskedUpdates)
{
    // The first field is the mask, and each set bit takes the next field in ascending bit order.
    // With bits 15 and 29 the 44 goes to the level and the text to the name. The check is a
    // function because each case looks at different fields.
    struct Case {
        std::string record;
        std::function<void()> check;
    } cases[] = {
        // Bits 1 and 27: field 2 is LP, field 3 gold; the rest stays.
        {maskOf({1, 27}) + "|120|5000",
         [] {
             EXPECT_EQ(playerStatus.lp, 120);
             EXPECT_EQ(playerStatus.gold, 5000);
             EXPECT_EQ(playerStatus.level, 33);
         }},
        // Attribute bits 23 to 26 and the title in use, in bit order.
        {maskOf({23, 24, 25, 26, 28}) + "|10|20|30|40|-1",
         [] {
             EXPECT_EQ(playerStatus.attributes[0], 10);
             EXPECT_EQ(playerStatus.attributes[3], 40);
             EXPECT_EQ(playerStatus.titleInUse, -1);
             EXPECT_EQ(playerStatus.gold, 700);
         }},
        // A 17-byte name does not fit: the old one stays, the level is read.
        {maskOf({15, 29}) + "|44|seventeen-bytes-x",
         [] {
             EXPECT_EQ(playerStatus.level, 44);
             EXPECT_STREQ(playerStatus.name, "Old");
         }},
        // Mask 0 and an empty record change nothing.
        {"0|1|2", [] { EXPECT_EQ(playerStatus.gold, 700); }},
        {"", [] { EXPECT_EQ(playerStatus.gold, 700); }},
        // Bits past the last field: the fields present are read, nothing more.
        {maskOf({27, 31}) + "|9", [] { EXPECT_EQ(playerStatus.gold, 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Without this the 5000 gold of the first case would still be there when later cases
        // expect 700.
        fresh();
        recvCP(0, c.record.c_str());
        c.check();
    }
}

TEST_F(StatusHandlers, PermissionFlagsDropBitTwoAndKeepSixteenBits)
{
    // Bit value 2 is removed and the low 16 bits are kept: 0xFF becomes 0xFD, and 0x10041 loses
    // its upper part to become 0x41. The field is signed, so -1 is stored as 0xFFFD, which reads
    // as -3.
    struct Case {
        int sent;
        int16_t stored;
    } cases[] = {
        {0xFF, 0xFD}, {0x02, 0}, {0x7D, 0x7D}, {0x10041, 0x41}, {-1, static_cast<int16_t>(0xFFFD)},
    };
    for (const Case& c : cases) {
        recvFS(0, c.sent);
        EXPECT_EQ(playerStatus.permissionFlags, c.stored) << c.sent;
    }
}

TEST_F(StatusHandlers, CaptionUpTo23Bytes)
{
    struct Case {
        std::string sent;
        const char* stored;
    } cases[] = {
        {"Wanderer", "Wanderer"},
        {std::string(23, 'c'), "ccccccccccccccccccccccc"},
        {std::string(24, 'c'), "???"},
        {std::string(3000, 'c'), "???"},
        {"", ""},
    };
    for (const Case& c : cases) {
        recvCJ(0, 7, c.sent.c_str());
        EXPECT_STREQ(ownCaption, c.stored) << c.sent.size();
    }
}

TEST_F(StatusHandlers, RebirthTime)
{
    // Moves the clock off its starting value, so that a stamp never written differs from the
    // current tick.
    host->advance(12345);
    // Seconds become milliseconds: 30 gives 30000. 3000000 would give 3000000000, above the limit
    // of 2147483647, so it is capped. A negative count becomes 0.
    struct Case {
        int seconds, on;
        int32_t left;
    } cases[] = {
        {-5, 1, 0},
        {30, 0, 30000},
        {0, 1, 0},
        // A count whose milliseconds pass 32 bits stays at the largest value.
        {3000000, 1, INT32_MAX},
        {INT_MAX, 1, INT32_MAX},
    };
    for (const Case& c : cases) {
        recvBT(0, c.seconds, c.on);
        EXPECT_EQ(playerStatus.rebirthTimeLeft, c.left) << c.seconds;
        // The running flag is stored as sent, even when no time is left.
        EXPECT_EQ(playerStatus.rebirthTimeRunning, c.on);
        // The stamp is kept in a signed field while the tick count is unsigned, hence the cast
        // before comparing.
        EXPECT_EQ(static_cast<uint32_t>(playerStatus.rebirthTimeStamp), plat::getTickCount());
    }
}

TEST_F(StatusHandlers, PetPointsOnlyForSlotsZeroToFour)
{
    for (int slot = 0; slot < 5; slot++)
        recvPLVUP(0, slot, 10 + slot);
    // Sent after the good slots, so a stray write of 99 into one of them would show below.
    for (int bad : {-1, 5, 1000, INT_MIN})
        recvPLVUP(0, bad, 99);
    for (int slot = 0; slot < 5; slot++)
        EXPECT_EQ(petTable[slot].points, 10 + slot);
    recvLVUP(0, 4);
    EXPECT_EQ(unspentBonusPoints, 4);
    recvPOS(0, 1);
    EXPECT_EQ(playerStatus.battleRow, 1);
}

TEST_F(StatusHandlers, LoggingOutKeepsAllButRowAndPoints)
{
    loggingOut = 1;
    recvCP(0, (maskOf({27}) + "|1").c_str());
    recvCJ(0, 0, "Caption");
    recvFS(0, 0x41);
    recvBT(0, 30, 1);
    recvHL(0, 5);
    // Unchanged means the 700 gold from fresh and the cleared values for the rest; the refused
    // lines carried different ones.
    EXPECT_EQ(playerStatus.gold, 700);
    EXPECT_STREQ(ownCaption, "");
    EXPECT_EQ(playerStatus.permissionFlags, 0);
    EXPECT_EQ(playerStatus.rebirthTimeLeft, 0);
    EXPECT_EQ(playerStatus.rebirthTimeRunning, 0);

    // Row and points are still taken during log-out, so these handlers must not check the flag.
    recvPOS(0, 1);
    recvLVUP(0, 3);
    recvPLVUP(0, 2, 6);
    EXPECT_EQ(playerStatus.battleRow, 1);
    EXPECT_EQ(unspentBonusPoints, 3);
    EXPECT_EQ(petTable[2].points, 6);
}

}   // namespace
