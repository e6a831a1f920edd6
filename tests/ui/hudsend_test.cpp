/*
 * Calls the HUD request hook with a table of requests and checks that each one leaves a single
 * encoded line in the send buffer, which decodes to text starting with the expected command. The
 * buffer is emptied between cases, so every line is judged alone.
 */
#include "test_env.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/net.h"
#include "net/rpc.h"
#include "ui/hooks.h"
#include "ui/winhooks.h"

namespace {

// The one line in the send buffer, decoded; empty unless there is exactly one.
std::string takeOneLine()
{
    std::string raw(sendBuf, (size_t)sendLen);
    sendLen = 0;
    // An empty buffer has no newline, so the count ends the test before back() could touch an
    // empty string.
    if (std::count(raw.begin(), raw.end(), '\n') != 1 || raw.back() != '\n')
        return "";
    raw.pop_back();
    std::vector<char> out(3 * RPC_WORK_SIZE);
    int n = decodeLine(raw.c_str(), out.data());
    return n > 0 ? std::string(out.data(), strnlen(out.data(), (size_t)n)) : "";
}

TEST_F(GameTest, HudRequestsGoOutAsTheirCommands)
{
    ASSERT_NE(uiHooks.sendHudRequest, nullptr);
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;   // the buffer takes the lines; nothing is flushed here
    sendLen = 0;
    struct Case {
        int request, a, b, c;
        const char* command;
    } cases[] = {
        {HREQ_DUEL, 10, 11, 0, "DU "},         {HREQ_WATCH, 10, 11, 0, "LB "},
        {HREQ_PARTY, 10, 11, 1, "PR "},        {HREQ_CARD, 10, 11, 0, "AAB "},
        {HREQ_TRADE, 0, 0, 0, "TRPL"},         {HREQ_GUILD_INVITE, 10, 11, 0, "AGM "},
        {HREQ_PERMISSIONS, 0x75, 0, 0, "FS "}, {HREQ_GESTURE, 10, 11, 12, "AC "},
    };
    for (const Case& c : cases) {
        uiHooks.sendHudRequest(c.request, c.a, c.b, c.c);
        std::string line = takeOneLine();
        // rfind from position 0 can match only at the start, making this a prefix test.
        EXPECT_EQ(line.rfind(c.command, 0), 0u) << c.command << ": " << line;
    }
    // An unknown request number returns 0 and must queue nothing.
    EXPECT_EQ(uiHooks.sendHudRequest(99, 0, 0, 0), 0);
    EXPECT_EQ(sendLen, 0);
    closeNetwork();
}

}   // namespace
