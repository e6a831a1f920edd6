// The test server's trade partner (trade.script in demo.script, and
// trade_withdraw.script) against the client's trade lines: he asks, shows
// his offer, confirms after the player shows and closes the finished trade;
// in the second script he withdraws and closes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "net/dispatcher.h"
#include "net/senders.h"
#include "server_fixture.h"

namespace {

std::vector<std::string> tradeLines;

std::string text(const char* s) { return s ? s : ""; }
void heard(const std::string& line) { tradeLines.push_back(line); }

constexpr SERVER_HANDLER_ROW readers[] = {
    {"TRPL", [](int, const SERVER_ARGS& a) { heard("TRPL " + text(a.s[1])); }},
    {"TRS", [](int, const SERVER_ARGS& a) { heard("TRS " + text(a.s[1])); }},
    {"TROP", [](int, const SERVER_ARGS&) { heard("TROP"); }},
    {"TRLI", [](int, const SERVER_ARGS& a) { heard("TRLI " + text(a.s[1])); }},
    {"TRLG", [](int, const SERVER_ARGS& a) { heard("TRLG " + std::to_string(a.i[1])); }},
    {"TRLP", [](int, const SERVER_ARGS& a) { heard("TRLP " + std::to_string(a.i[1]) + " " + text(a.s[2])); }},
    {"TRLPS", [](int, const SERVER_ARGS& a) { heard("TRLPS " + std::to_string(a.i[1]) + " " + text(a.s[2])); }},
    {"TRCL", [](int, const SERVER_ARGS&) { heard("TRCL"); }},
    {"TROC", [](int, const SERVER_ARGS& a) { heard("TROC " + std::to_string(a.i[1])); }},
};

constexpr int IVO_X = 26, FRONT_Y = 7, FACING_UP = 0;

class ServerTradeTest : public ServerTest {
protected:
    void enter(const char* script)
    {
        tradeLines.clear();
        registerServerHandlers(readers);
        listDemoCharacters(script);
        requestCharLogin();
        ASSERT_EQ(poll(waitCharLogin), 1);
    }
    // The lines heard until `last` came (all heard so far when it did not).
    std::vector<std::string> until(const std::string& last)
    {
        poll([&] { return !tradeLines.empty() && tradeLines.back() == last ? 1 : 0; });
        std::vector<std::string> out = tradeLines;
        tradeLines.clear();
        return out;
    }
    bool logged(const std::string& line) const
    {
        return ("\n" + readFile("server.log")).find("\n" + line + "\n") != std::string::npos;
    }
};

const std::vector<std::string> kIvoShows = {
    "TRLI 0|Pearl|0|Shiny.|26572|0|0|0|0|1|0|0|1||",
    "TRLG 300",
    "TRLP 0 Kiki|7|2|120|60|10|11|12|13|14|15|3|Kiki|100513|20|21|22|23|24|40|50|60|70",
    "TRLPS 0 Peck|Dive|",
    "TROP",
};

TEST_F(ServerTradeTest, TheTraderAsksShowsConfirmsAndClosesTheFinishedTrade)
{
    enter("demo.script");
    sendEV(netSocket, 2, 0, IVO_X, FRONT_Y, FACING_UP);
    std::vector<std::string> asked = {"TRS Ivo"};
    asked.insert(asked.end(), kIvoShows.begin(), kIvoShows.end());
    EXPECT_EQ(until("TROP"), asked);
    sendTROP(netSocket, "9|0", "", 50);
    EXPECT_EQ(until("TROC 1"), std::vector<std::string>{"TROC 1"});
    sendTROC(netSocket, 1);
    EXPECT_EQ(until("TROC 2"), std::vector<std::string>{"TROC 2"});
    EXPECT_TRUE(logged("RECV TROP 9|0  O ") || logged("RECV TROP 9|0  O")) << readFile("server.log");
    // The action menu's button: a list holding Ivo, whose row starts it again.
    sendTRPL(netSocket);
    EXPECT_EQ(until("TRPL Ivo|"), std::vector<std::string>{"TRPL Ivo|"});
    sendTRS(netSocket, 0);
    EXPECT_EQ(until("TROP"), kIvoShows);
}

TEST_F(ServerTradeTest, TheTraderWithdrawsAndClosesFirst)
{
    enter("trade_withdraw.script");
    EXPECT_EQ(until("TROP"), (std::vector<std::string>{"TRS Ivo", kIvoShows[0], kIvoShows[1], "TROP"}));
    sendTROP(netSocket, "", "", 0);
    EXPECT_EQ(until("TROC 0"), (std::vector<std::string>{"TRCL", "TROC 0"}));
}

}   // namespace
