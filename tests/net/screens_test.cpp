// The log-in screens through the process manager as the game runs them:
// a progress box left while it waited sends its request again when its
// screen comes back, and every box text is drawn in its own code page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/charslot.h"
#include "core/keystate.h"
#include "core/proc.h"
#include "game/process.h"
#include "graphics/font.h"
#include "net/charcreate.h"
#include "net/charselect.h"
#include "net/dispatcher.h"
#include "net/loginreq.h"
#include "net/loginwidgets.h"
#include "net/logproc.h"
#include "net/net.h"
#include "net/rpc.h"
#include "net/state.h"
#include "platform/keys.h"
#include "test_env.h"
#include "ui/mouse.h"

namespace {

constexpr int FRAME_LIMIT = 1200;

// 真的要删除此人物?
const char DELETE_QUESTION[] = "\xd5\xe6\xb5\xc4\xd2\xaa\xc9\xbe\xb3\xfd\xb4\xcb\xc8\xcb\xce\xef?";
// 此帐号已经在线, 请勿重复登陆!
const char ALREADY_ONLINE[] =
    "\xb4\xcb\xd5\xca\xba\xc5\xd2\xd1\xbe\xad\xd4\xda\xcf\xdf, \xc7\xeb\xce\xf0\xd6\xd8\xb8\xb4\xb5\xc7\xc2\xbd!";
// 현재 이 서버는 메인트넌스중입니다.
const char MAINTENANCE[] = "\xc7\xf6\xc0\xe7 \xc0\xcc \xbc\xad\xb9\xf6\xb4\xc2 \xb8\xde\xc0\xce\xc6\xae\xb3\xcd\xbd\xba"
                           "\xc1\xdf\xc0\xd4\xb4\xcf\xb4\xd9. ";
// The three lines of the notice after a log-out the server started.
const char* const SERVER_LOGOUT_LINES[] = {
    "\xd3\xc9\xd3\xda\xbb\xf0\xd0\xc7\xc8\xcb\xc7\xd6\xc2\xd4\xb5\xd8\xc7\xf2\xa3\xac\xd4\xec\xb3\xc9\xcd\xa8\xd1\xb6"
    "\xcf\xdf\xc2\xb7\xb6\xcc\xc2\xb7 ",
    "\xc7\xeb\xb4\xf3\xba\xb0\xc8\xfd\xc9\xf9\xa3\xba\xce\xd2\xd2\xaa\xb5\xc7\xc2\xbd\xd6\xae\xba\xf3\xd4\xd9\xb3\xa2"
    "\xca\xd4\xb5\xc7\xc2\xbd ",
    "\xc8\xe7\xb9\xfb\xb2\xbb\xb3\xc9\xb9\xa6\xa3\xac\xcb\xb5\xc3\xf7\xc4\xe3\xb5\xc4\xc4\xd4\xd7\xd3\xd0\xe8\xd2\xaa"
    "Reboot...",
};
// 请输入名字!
const char NO_NAME[] = "\xc7\xeb\xca\xe4\xc8\xeb\xc3\xfb\xd7\xd6!";
//  | 나 \ 문자가 포함되는 이름은 사용할 수 없습니다!
const char RESERVED_NAME[] = " | \xb3\xaa \\ \xb9\xae\xc0\xda\xb0\xa1 \xc6\xf7\xc7\xd4\xb5\xc7\xb4\xc2 \xc0\xcc\xb8\xa7"
                             "\xc0\xba \xbb\xe7\xbf\xeb\xc7\xd2 \xbc\xf6 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9! ";
// 确定吗?
const char CONFIRM[] = "\xc8\xb7\xb6\xa8\xc2\xf0?";

std::string coded(const std::string& message)
{
    std::vector<char> out(3 * RPC_WORK_SIZE);
    int n = encodeLine(message.c_str(), out.data(), (int)out.size());
    return std::string(out.data(), (size_t)n);
}

class ScreensTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        linkUp();
    }
    void TearDown() override
    {
        closeNetwork();
        GameTest::TearDown();
    }

    // A link whose lines stay in the send buffer.
    static void linkUp()
    {
        ASSERT_EQ(initNetwork(), 1);
        netConnected = 1;
    }

    // The link drops and the screen change removes every task.
    static void dropLink()
    {
        closeNetwork();
        deleteAllAction();
        runAction();
    }

    // The command names of the lines sent since the link came up.
    static std::vector<std::string> sentCommands()
    {
        std::vector<std::string> names;
        std::string all(sendBuf, (size_t)sendLen);
        std::vector<char> out(3 * RPC_WORK_SIZE);
        for (size_t at = 0, lf; (lf = all.find('\n', at)) != std::string::npos; at = lf + 1) {
            int n = decodeLine(all.substr(at, lf - at).c_str(), out.data());
            std::string message(out.data(), (size_t)strnlen(out.data(), (size_t)(n > 0 ? n : 0)));
            names.push_back(message.substr(0, message.find(' ')));
        }
        return names;
    }

    static int sentCount(const char* command)
    {
        int n = 0;
        for (const std::string& name : sentCommands())
            n += name == command;
        return n;
    }

    // One frame of the process manager with a fresh text queue and no
    // mouse event.
    void frame()
    {
        textItemCount = 0;
        clearTextQueue();
        runProc();
        mouse.events = 0;
        host->advance(16);
    }

    template <class F> bool runUntil(F cond, int frames = FRAME_LIMIT)
    {
        for (int i = 0; i < frames && !cond(); i++)
            frame();
        return cond();
    }

    // The code page of the queued text equal to text; -1 when none is queued.
    static int queuedCodepage(const char* text)
    {
        for (int i = 0; i < textItemCount && i < TEXT_QUEUE_SIZE; i++)
            if (std::strcmp(textQueue.items[i].text, text) == 0)
                return static_cast<int>(textQueue.items[i].codepage);
        return -1;
    }

    static constexpr int CP949 = static_cast<int>(TextCodepage::CP949);
    static constexpr int GBK = static_cast<int>(TextCodepage::GBK);

    // A left press on the delete question's Yes with Ctrl held, once the
    // question is shown.
    void answerDeleteYes()
    {
        ASSERT_TRUE(runUntil([] { return queuedCodepage(DELETE_QUESTION) >= 0; }));
        keyState[plat::VKEY_CONTROL] = KEY_HOLD;
        mouse.x = 260;
        mouse.y = 255;
        mouse.events = MOUSE_LEFT_DOWN;
        runProc();
        mouse.events = 0;
        keyState[plat::VKEY_CONTROL] = 0;
    }
};

TEST_F(ScreensTest, ABoxLeftWhileWaitingSendsItsRequestAgain)
{
    struct Case {
        const char* command;
        void (*enter)();
        bool deleteQuestion;
    } cases[] = {
        {"CharList", [] { setProc(PROC_CHAR_SELECT); }, false},
        {"CharDelete", [] { setProcSub(PROC_CHAR_SELECT, CHARSEL_DELETE_QUESTION); }, true},
        {"CharLogin", [] { setProc(PROC_LOGIN); }, false},
        {"CharLogout", [] { setProcSub(PROC_LOGOUT, LOGOUT_BOX_RESET); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        for (int visit = 0; visit < 2; visit++) {
            SCOPED_TRACE(visit == 0 ? "first visit" : "after the drop");
            c.enter();
            if (c.deleteQuestion)
                answerDeleteYes();
            // The box opens, then sends on the next frame.
            for (int i = 0; i < 3; i++)
                frame();
            EXPECT_EQ(sentCount(c.command), 1);
            EXPECT_EQ(loginState.reqState, 1);
            // No answer comes: the link drops while the box waits.
            dropLink();
            linkUp();
        }
    }
}

TEST_F(ScreensTest, CharacterSelectionTextsInTheirCodePages)
{
    setProcSub(PROC_CHAR_SELECT, CHARSEL_DELETE_QUESTION);
    ASSERT_TRUE(runUntil([] { return queuedCodepage(DELETE_QUESTION) >= 0; }));
    EXPECT_EQ(queuedCodepage(DELETE_QUESTION), GBK);

    // The list's failures, from the server's answer.
    struct Case {
        const char* answer;
        const char* text;
        int codepage;
    } cases[] = {{"CharList 1 x ", ALREADY_ONLINE, GBK}, {"CharList 1 OUTOFSERVICE ", MAINTENANCE, CP949}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        dropLink();
        linkUp();
        setProc(PROC_CHAR_SELECT);
        ASSERT_TRUE(runUntil([] { return sentCount("CharList") == 1; }));
        EXPECT_EQ(dispatchServerLine(netSocket, coded(c.answer).c_str()), 0);
        ASSERT_TRUE(runUntil([&] { return queuedCodepage(c.text) >= 0; }));
        EXPECT_EQ(queuedCodepage(c.text), c.codepage);
    }
}

TEST_F(ScreensTest, ServerStartedLogoutNoticeIsGbk)
{
    setProcSub(PROC_FIELD, FIELD_LOOP);
    // Unasked: the server has logged the character out.
    EXPECT_EQ(dispatchServerLine(netSocket, coded("CharLogout successful x ").c_str()), 0);
    ASSERT_TRUE(runUntil([] { return queuedCodepage(SERVER_LOGOUT_LINES[0]) >= 0; }));
    EXPECT_EQ(procNo, PROC_LOGOUT);
    EXPECT_EQ(sentCount("CharLogout"), 0);
    for (const char* line : SERVER_LOGOUT_LINES)
        EXPECT_EQ(queuedCodepage(line), GBK) << line;
}

TEST_F(ScreensTest, CreationFormTextsInTheirCodePages)
{
    struct Case {
        const char* name;
        bool pointsGiven;
        const char* text;
        int codepage;
    } cases[] = {
        {"", false, NO_NAME, GBK},
        {"a|b", true, RESERVED_NAME, CP949},
        {"Cato", true, CONFIRM, GBK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setProcSub(PROC_CHAR_CREATE, CREATE_FORM);
        initCreateForm();
        CHAR_CREATE_STATE& s = charCreateState;
        std::strcpy(s.createNameField.text, c.name);
        s.createNameField.length = (int)std::strlen(c.name);
        if (c.pointsGiven) {
            s.newPointValues[0] = s.newPointValues[1] = BONUS_POINTS / 2;
            s.bonusPool = 0;
            s.newAttributeValues[0] = s.newAttributeValues[1] = ATTRIBUTE_POINTS / 2;
            s.attributePool = 0;
        }
        // OK of the form.
        mouse.x = 451;
        mouse.y = 373;
        mouse.events = MOUSE_LEFT_DOWN;
        frame();
        mouse.x = mouse.y = 0;
        ASSERT_TRUE(runUntil([&] { return queuedCodepage(c.text) >= 0; }));
        EXPECT_EQ(queuedCodepage(c.text), c.codepage);
        deleteAllAction();
        runAction();
    }
}

}   // namespace
