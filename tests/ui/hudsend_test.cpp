#include "test_env.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/mapview.h"
#include "net/net.h"
#include "net/rpc.h"
#include "net/state.h"
#include "ui/winhooks.h"

namespace {

// The lines in the send buffer, decoded.
std::vector<std::string> sentLines()
{
    std::vector<std::string> lines;
    std::string pending(sendBuf, (size_t)sendLen);
    sendLen = 0;
    size_t lf;
    while ((lf = pending.find('\n')) != std::string::npos) {
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = decodeLine(pending.substr(0, lf).c_str(), out.data());
        lines.emplace_back(out.data(), strnlen(out.data(), (size_t)n));
        pending.erase(0, lf + 1);
    }
    return lines;
}

TEST_F(GameTest, HudRequestsGoOutAsTheirCommands)
{
    ASSERT_NE(sendHudRequest, nullptr);
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;   // the buffer takes the lines; nothing is flushed here
    sendLen = 0;
    struct Case {
        int request, a, b, c;
        const char* command;
    } cases[] = {
        {HREQ_DUEL, 10, 11, 0, "DU "},          {HREQ_WATCH, 10, 11, 0, "LB "},
        {HREQ_PARTY, 10, 11, 1, "PR "},         {HREQ_CARD, 10, 11, 0, "AAB "},
        {HREQ_TRADE, 0, 0, 0, "TRPL"},          {HREQ_GUILD_INVITE, 10, 11, 0, "AGM "},
        {HREQ_PERMISSIONS, 0x75, 0, 0, "FS "},  {HREQ_GESTURE, 10, 11, 12, "AC "},
    };
    for (const Case& c : cases) {
        sendHudRequest(c.request, c.a, c.b, c.c);
        std::vector<std::string> lines = sentLines();
        ASSERT_EQ(lines.size(), 1u) << c.command;
        EXPECT_EQ(lines[0].rfind(c.command, 0), 0u) << lines[0];
    }
    EXPECT_EQ(sendHudRequest(99, 0, 0, 0), 0);
    EXPECT_TRUE(sentLines().empty());
    closeNetwork();
}

} // namespace
