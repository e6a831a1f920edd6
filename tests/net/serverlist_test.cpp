// Server selection: the page toggle, choosing a row and the failure texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/proc.h"
#include "core/savedata.h"
#include "net/loginreq.h"
#include "net/net.h"
#include "net/login.h"
#include "net/serverlist.h"
#include "test_env.h"

namespace {

// Checks the server selection step through the globals it works on: netState holds the given
// servers, serverListState the page, highlight and window title, and procSubNo the current step. A
// test sets these, calls one function directly and reads the same globals back. A choice moves
// from the page toggle to the row, then to selectedServer and the prepare step, which
// runServerListProc turns into the connecting step.
class ServerListTest : public GameTest {
protected:
    void useServers(int count)
    {
        // A count of -1 is stored as it is while the loop marks nothing, so the toggle also meets
        // a negative maximum.
        netState.serverListMax = count;
        for (int n = 0; n < count; n++)
            netState.serverList[n].used = 1;
    }
};

TEST_F(ServerListTest, PageToggleOnlyWithSixOrMore)
{
    struct Case {
        int servers;
        // Both the expected return value and the expected page after the first call: 5 servers
        // give 0 and stay on page 0, 6 give 1 and move to page 1.
        int toggles;
    } cases[] = {{-1, 0}, {5, 0}, {6, 1}, {8, 1}, {12, 1}};
    for (const auto& c : cases) {
        serverListState.serverPage = 0;
        useServers(c.servers);
        EXPECT_EQ(toggleServerPage(), c.toggles) << c.servers;
        EXPECT_EQ(serverListState.serverPage, c.toggles) << c.servers;
        // The second call leads back from page 1, or is refused again on page 0, so the page must
        // be 0 in both cases.
        toggleServerPage();
        EXPECT_EQ(serverListState.serverPage, 0) << c.servers;
    }
}

TEST_F(ServerListTest, EightServersShowRowsSixAndSevenOnPageOne)
{
    useServers(8);
    // The title's form filled these; the settings record holds no password.
    std::strcpy(loginTexts.loginAccount, "acct");
    std::strcpy(loginTexts.loginAccountCopy, "acct");
    std::strcpy(loginTexts.loginPassword, "pw");
    std::strcpy(saveData.accountName, "other");
    procSubNo = SERVERLIST_LIST;
    toggleServerPage();

    // Row 2 of page 1 is server 8, not given: nothing but the highlight.
    EXPECT_EQ(selectServerRow(2), 0);
    EXPECT_EQ(serverListState.hoverRow, 2);
    EXPECT_EQ(procSubNo, SERVERLIST_LIST);
    EXPECT_EQ(selectedServer, -1);

    // Page 1 starts at server 6, so row 1 is 6 + 1 = 7, the last of the eight servers counted from
    // 0.
    EXPECT_EQ(selectServerRow(1), 1);
    EXPECT_EQ(selectedServer, 7);
    EXPECT_EQ(serverListState.hoverRow, 1);
    EXPECT_EQ(procSubNo, SERVERLIST_PREPARE);
    EXPECT_STREQ(loginTexts.loginAccount, "acct");
    EXPECT_STREQ(loginTexts.loginAccountCopy, "acct");
    EXPECT_STREQ(loginTexts.loginPassword, "pw");
    EXPECT_EQ(std::string(serverListState.windowTitle), std::string("Vellorin 6.0 [") + serverDisplayName[7] + "]");
    // The window's title bar shows it.
    EXPECT_EQ(host->title, std::string(serverListState.windowTitle));

    // Rows outside the page return 0 and leave the earlier choice of server 7 in place.
    EXPECT_EQ(selectServerRow(6), 0);
    EXPECT_EQ(selectServerRow(-1), 0);
    EXPECT_EQ(selectedServer, 7);
}

TEST_F(ServerListTest, FailureTextByResultAndLoginCode)
{
    // The result is looked at before the login code: 1234 gives the crowded text after
    // CONNECT_FAILED but the list text after CONNECT_NEWEST_FAILED. Codes 0 and -7 share one text.
    // The gbk flag must match the text, because the same bytes read in the other code page show
    // wrong letters.
    struct Case {
        int result;
        int loginCode;
        const char* text;
        bool gbk;   // shown as GBK
    } cases[] = {
        {CONNECT_NO_NETWORK, 1,
         "\xb3\xd7\xc6\xae\xbf\xf6\xc5\xa9\xb0\xa1 \xc1\xd8\xba\xf1\xb5\xc7\xc1\xf6 \xbe\xca\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9. ",
         false},   // 네트워크가 준비되지 않았습니다.
        {CONNECT_FAILED, 1, "\xce\xde\xb7\xa8\xc1\xac\xbd\xd3\xb4\xcb\xb7\xfe\xce\xf1\xc6\xf7",
         true},   // 无法连接此服务器
        {CONNECT_FAILED, 1234, "\xc0\xcc \xbc\xad\xb9\xf6\xb4\xc2 \xc8\xa5\xc0\xe2\xc7\xd5\xb4\xcf\xb4\xd9. ",
         false},   // 이 서버는 혼잡합니다.
        {CONNECT_FAILED, 0, "\xb7\xfe\xce\xf1\xc6\xf7\xc3\xbb\xd3\xd0\xcf\xec\xd3\xa6", true},   // 服务器没有响应
        {CONNECT_FAILED, -7, "\xb7\xfe\xce\xf1\xc6\xf7\xc3\xbb\xd3\xd0\xcf\xec\xd3\xa6", true},
        {CONNECT_NEWEST_FAILED, 1234, "\xbb\xf1\xc8\xa1\xb7\xfe\xce\xf1\xc6\xf7\xc1\xd0\xb1\xed\xca\xa7\xb0\xdc!",
         true},   // 获取服务器列表失败!
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(getConnectFailText(c.result, c.loginCode), c.text) << c.result << " " << c.loginCode;
        EXPECT_EQ(isConnectFailTextGbk(c.result, c.loginCode), c.gbk) << c.result << " " << c.loginCode;
    }
}

TEST_F(ServerListTest, EntryAndPrepareSteps)
{
    // Values the entry step must overwrite, so that a skipped reset shows.
    netBroken = 1;
    serverListState.hoverRow = 4;
    procNo = PROC_SERVER_SELECT;
    procSubNo = SERVERLIST_ENTRY;
    runServerListProc();
    EXPECT_EQ(procSubNo, SERVERLIST_LIST);
    EXPECT_EQ(netBroken, 0);
    EXPECT_EQ(serverListState.hoverRow, 0);
    EXPECT_STREQ(serverListState.windowTitle, "Vellorin 6.0");

    // Steps left over from an earlier attempt; connecting has to begin with both at 0.
    serverListState.connectStep = 4;
    serverListState.newestStep = 2;
    procSubNo = SERVERLIST_PREPARE;
    runServerListProc();
    EXPECT_EQ(procSubNo, SERVERLIST_CONNECTING);
    EXPECT_EQ(serverListState.connectStep, 0);
    EXPECT_EQ(serverListState.newestStep, 0);
}

}   // namespace
