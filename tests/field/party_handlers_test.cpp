// The party and own-speed handlers: party slots, the own marks, the party's
// end, the party answer's "SP" and the masked second status set.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/gamedata.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "field/handlers.h"
#include "net/net.h"
#include "net/rpc.h"
#include "masked.h"
#include "test_env.h"

namespace {

constexpr int16_t LEADER = 0x100;
constexpr int16_t MEMBER = 0x200;
constexpr int OWN_ID = 40;

// A "CN" record of every field: id, N2 to N5 and the name.
std::string member(int id, const char* name = "Mate") { return "1|" + std::to_string(id) + "|2|3|4|5|" + name; }

class PartyHandlers : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        fresh();
    }

    void TearDown() override
    {
        closeNetwork();
        GameTest::TearDown();
    }

    static void fresh()
    {
        clearGameData();
        playerStatus.objectId = OWN_ID;
    }

    static std::vector<int> usedSlots()
    {
        std::vector<int> out;
        for (int i = 0; i < 5; i++)
            if (partyTable[i].used)
                out.push_back(i);
        return out;
    }

    // The message texts of the lines in the send buffer.
    static std::vector<std::string> sentMessages()
    {
        std::vector<std::string> out;
        std::string all(sendBuf, static_cast<size_t>(sendLen));
        size_t at = 0, lf;
        while ((lf = all.find('\n', at)) != std::string::npos) {
            std::vector<char> text(3 * RPC_WORK_SIZE);
            int n = decodeLine(all.substr(at, lf - at).c_str(), text.data());
            out.emplace_back(text.data(), strnlen(text.data(), static_cast<size_t>(n)));
            at = lf + 1;
        }
        return out;
    }
};

TEST_F(PartyHandlers, JoiningSetsTheSlotAndTheOwnMarks)
{
    struct Case {
        int slot;
        int id;
        int16_t ownMarks;
    } cases[] = {
        {0, OWN_ID, LEADER | MEMBER},
        {2, OWN_ID, MEMBER},
        // Another character: no own marks, and without a field character
        // the slot keeps no task.
        {0, 7, 0},
        {4, 7, 0},
    };
    for (const Case& c : cases) {
        fresh();
        partyRequestFlag = 1;
        recvCN(0, c.slot, member(c.id).c_str());
        const PARTY_DATA& p = partyTable[c.slot];
        EXPECT_EQ(usedSlots(), std::vector<int>{c.slot});
        EXPECT_EQ(p.objectId, c.id);
        EXPECT_EQ(p.valueN2, 2);
        EXPECT_EQ(p.valueN3, 3);
        EXPECT_EQ(p.valueN4, 4);
        EXPECT_EQ(p.valueN5, 5);
        EXPECT_STREQ(p.name, "Mate");
        EXPECT_EQ(p.task, nullptr);
        EXPECT_EQ(playerStatus.nameFlags, c.ownMarks) << c.slot << " " << c.id;
        EXPECT_EQ(partyFlag, 1);
        EXPECT_EQ(partyRequestFlag, 0);
    }
}

TEST_F(PartyHandlers, MaskedMemberUpdate)
{
    recvCN(0, 1, member(7).c_str());
    // Bits 3 and 6: N3 and the name; the rest stays.
    recvCN(0, 1, (maskOf({3, 6}) + "|33|Renamed").c_str());
    EXPECT_EQ(partyTable[1].objectId, 7);
    EXPECT_EQ(partyTable[1].valueN2, 2);
    EXPECT_EQ(partyTable[1].valueN3, 33);
    EXPECT_STREQ(partyTable[1].name, "Renamed");
    // A name of 17 bytes is kept as "???".
    recvCN(0, 1, (maskOf({6}) + "|seventeen-bytes-x").c_str());
    EXPECT_STREQ(partyTable[1].name, "???");
}

TEST_F(PartyHandlers, LeavingMembers)
{
    struct Case {
        std::vector<int> ids;   // slot i holds ids[i] (0: empty)
        int leaving;
        std::vector<int> left;   // slots in use afterwards
        int16_t partyFlagAfter;
    } cases[] = {
        // The last member besides the player leaves: the party ends.
        {{OWN_ID, 7}, 1, {}, 0},
        {{7, OWN_ID}, 0, {}, 0},
        // Two remain: the party goes on without the slot.
        {{OWN_ID, 7, 9}, 1, {0, 2}, 1},
        {{OWN_ID, 7, 9}, 0, {1, 2}, 1},
        // A slot that was empty leaves: with one member the party ends too.
        {{OWN_ID, 0, 0}, 2, {}, 0},
        {{OWN_ID, 7, 0, 9}, 2, {0, 1, 3}, 1},
    };
    for (const Case& c : cases) {
        fresh();
        for (size_t i = 0; i < c.ids.size(); i++)
            if (c.ids[i])
                recvCN(0, static_cast<int>(i), member(c.ids[i]).c_str());
        bool ownLeads = c.ids[0] == OWN_ID;
        ASSERT_EQ(playerStatus.nameFlags, ownLeads ? LEADER | MEMBER : MEMBER);
        recvCN(0, c.leaving, "0");
        EXPECT_EQ(usedSlots(), c.left) << c.leaving;
        EXPECT_EQ(partyFlag, c.partyFlagAfter) << c.leaving;
        const PARTY_DATA& gone = partyTable[c.leaving];
        EXPECT_EQ(gone.objectId, 0);
        EXPECT_EQ(gone.name[0], '\0');
        if (c.partyFlagAfter == 0) {
            // The own marks go with the party.
            EXPECT_EQ(playerStatus.nameFlags, 0);
            for (const PARTY_DATA& p : partyTable)
                EXPECT_EQ(p.objectId, 0);
        }
    }
}

TEST_F(PartyHandlers, BadSlotsAndTheLogOutChangeNothing)
{
    recvCN(0, 0, member(OWN_ID).c_str());
    for (int bad : {-1, 5, 1000})
        recvCN(0, bad, member(7).c_str());
    EXPECT_EQ(usedSlots(), std::vector<int>{0});
    loggingOut = 1;
    recvCN(0, 1, member(7).c_str());
    recvCN(0, 0, "0");
    recvPR(0, 0, 1);
    EXPECT_EQ(usedSlots(), std::vector<int>{0});
    EXPECT_EQ(partyFlag, 1);
    EXPECT_EQ(playerStatus.nameFlags, LEADER | MEMBER);
}

TEST_F(PartyHandlers, PartyAnswers)
{
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;
    playerGridX = 12;
    playerGridY = 34;
    struct Case {
        int kind, answer;
        std::vector<int> slotsAfter;
        int16_t marksAfter;
        std::vector<std::string> sent;
    } cases[] = {
        // Joined: the own member mark only.
        {1, 1, {0, 1}, LEADER | MEMBER, {}},
        // Left: the party ends and "SP" goes with the own cell and the
        // direction's low byte.
        {0, 1, {}, 0, {"SP c y 5 "}},
        // Refusals only end the waiting request.
        {1, 0, {0, 1}, LEADER | MEMBER, {}},
        {0, 0, {0, 1}, LEADER | MEMBER, {}},
        {2, 1, {0, 1}, LEADER | MEMBER, {}},
    };
    for (const Case& c : cases) {
        fresh();
        playerStatus.direction = 0x105;
        recvCN(0, 0, member(OWN_ID).c_str());
        recvCN(0, 1, member(7).c_str());
        partyRequestFlag = 1;
        sendLen = 0;
        recvPR(0, c.kind, c.answer);
        EXPECT_EQ(usedSlots(), c.slotsAfter) << c.kind << " " << c.answer;
        EXPECT_EQ(playerStatus.nameFlags, c.marksAfter);
        EXPECT_EQ(partyFlag, c.slotsAfter.empty() ? 0 : 1);
        EXPECT_EQ(partyRequestFlag, 0);
        EXPECT_EQ(sentMessages(), c.sent);
    }
    // Joined without a slot yet: the member mark alone.
    fresh();
    recvPR(0, 1, 1);
    EXPECT_EQ(playerStatus.nameFlags, MEMBER);
}

TEST_F(PartyHandlers, SecondStatusSetMaskedUpdates)
{
    struct Case {
        std::string record;
        std::function<void()> check;
    } cases[] = {
        // Bits 12 and 18: injury level and speed.
        {maskOf({12, 18}) + "|3|130",
         [] {
             EXPECT_EQ(playerStatus.injuryLevel, 3);
             EXPECT_EQ(playerStatus.speedPercent, 130);
             EXPECT_EQ(playerStatus.valueD11, 11);
         }},
        // A speed of 0 or below is normal speed.
        {maskOf({18}) + "|0", [] { EXPECT_EQ(playerStatus.speedPercent, 100); }},
        {maskOf({18}) + "|-5", [] { EXPECT_EQ(playerStatus.speedPercent, 100); }},
        // The status text index is kept in 16 bits.
        {maskOf({13}) + "|65537", [] { EXPECT_EQ(playerStatus.statusTextIndex, 1); }},
        // Bit 0: all 18 fields in bit order.
        {"1|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18",
         [] {
             EXPECT_EQ(playerStatus.valueD1[0], 1);
             EXPECT_EQ(playerStatus.valueD5[5], 10);
             EXPECT_EQ(playerStatus.valueD11, 11);
             EXPECT_EQ(playerStatus.rebirthValue, 15);
             EXPECT_EQ(playerStatus.valueD17, 17);
             EXPECT_EQ(playerStatus.speedPercent, 18);
         }},
        // Mask 0: nothing.
        {"0|50", [] { EXPECT_EQ(playerStatus.speedPercent, 77); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        fresh();
        playerStatus.valueD11 = 11;
        playerStatus.speedPercent = 77;
        recvCP2(0, c.record.c_str());
        c.check();
    }
    fresh();
    loggingOut = 1;
    recvCP2(0, (maskOf({18}) + "|150").c_str());
    EXPECT_EQ(playerStatus.speedPercent, 0);
}

}   // namespace
