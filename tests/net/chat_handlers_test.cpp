// The chat line sender and the system and address texts: what goes on the
// line, what reaches the chat log and when the chat sound plays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mapview.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "net/handlers_chat.h"
#include "net/net.h"
#include "net/rpc.h"
#include "sound/sound_fixture.h"
#include "ui/chatlog.h"

namespace {

constexpr int SE_CHAT = 74;

class ChatHandlers : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        writeEffects({SE_CHAT});
        ASSERT_EQ(t_music_init(), 1);
        initChatLog();
    }

    void TearDown() override
    {
        closeNetwork();
        SoundTest::TearDown();
    }

    // The chat log's lines from the oldest on.
    static std::vector<std::string> chatLines()
    {
        std::vector<std::string> out;
        int first = (chatLogPos - chatLineCount + CHAT_LOG_LINES) % CHAT_LOG_LINES;
        for (int i = 0; i < chatLineCount; i++)
            out.push_back(chatLog[(first + i) % CHAT_LOG_LINES].text);
        return out;
    }

    // 1 when the chat sound played since last asked.
    static int chatSoundPlayed()
    {
        int played = tone_tbl[SE_CHAT].guard > 0;
        tone_tbl[SE_CHAT].guard = 0;
        return played;
    }
};

// The message text of the one line in the send buffer.
std::string sentMessage()
{
    std::string line(sendBuf, static_cast<size_t>(sendLen));
    if (line.empty() || line.back() != '\n')
        return "";
    line.pop_back();
    std::vector<char> out(3 * RPC_WORK_SIZE);
    int n = decodeLine(line.c_str(), out.data());
    return std::string(out.data(), strnlen(out.data(), static_cast<size_t>(n)));
}

TEST_F(ChatHandlers, ChatLineIsFieldEscapedInsideP)
{
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;
    playerGridX = 3;
    playerGridY = 4;
    chatRange = 2;
    chatTextSize = 1;
    // '|' and backslash take the field escapes; the blank travels as the
    // line's own escape.
    struct Case {
        const char* text;
        int color;
        const char* message;
    } cases[] = {
        {"hi", 0, "TK 3 4 P|hi 0 2 1 "},       {"hi there", 5, "TK 3 4 P|hi\\Sthere 5 2 1 "},
        {"a|b", 0, "TK 3 4 P|a\\\\zb 0 2 1 "}, {"a\\b", 0, "TK 3 4 P|a\\\\yb 0 2 1 "},
        {"1,2", 0, "TK 3 4 P|1\\\\c2 0 2 1 "}, {"", 0, "TK 3 4 P| 0 2 1 "},
    };
    for (const Case& c : cases) {
        sendLen = 0;
        sendChatLine(c.text, c.color);
        EXPECT_EQ(sentMessage(), c.message) << c.text;
    }
}

TEST_F(ChatHandlers, LongChatLineIsCutInWholeEscapes)
{
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;
    // 600 '|' escape to 1200 bytes: the 1024-byte buffer keeps 511 pairs.
    sendLen = 0;
    sendChatLine(std::string(600, '|').c_str(), 0);
    std::string m = sentMessage();
    std::string expect = "TK 0 0 P|";
    for (int i = 0; i < 511; i++)
        expect += "\\\\z";
    EXPECT_EQ(m, expect + " 0 1 0 ");
}

TEST_F(ChatHandlers, SystemTextsReachTheChatLog)
{
    struct Case {
        std::string sent;
        std::string line;
    } cases[] = {
        {"plain", "plain"},
        {"a\\zb\\yc", "a|b\\c"},
        // Longer than the line: the log keeps its 291 bytes.
        {std::string(2023, 's'), std::string(291, 's')},
        {std::string(5000, 't'), std::string(291, 't')},
    };
    for (const Case& c : cases) {
        initChatLog();
        recvSTK(0, c.sent.c_str());
        ASSERT_EQ(chatLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES].color, 4);
        EXPECT_EQ(chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES].size, 3);
    }
}

TEST_F(ChatHandlers, ChatSoundFollowsTheSetting)
{
    chatSoundOn = 1;
    recvSTK(0, "x");
    EXPECT_EQ(chatSoundPlayed(), 1);
    chatSoundOn = 0;
    recvSTK(0, "y");
    EXPECT_EQ(chatSoundPlayed(), 0);
    EXPECT_EQ(chatLineCount, 2);
}

TEST_F(ChatHandlers, SystemTextsIgnoreTheLogOut)
{
    loggingOut = 1;
    recvSTK(0, "still");
    recvIP(0, "1.2.3.4");
    recvIP(0, "5.6.7.8");
    EXPECT_EQ(chatLineCount, 3);
}

TEST_F(ChatHandlers, AddressChangeWarnsOnce)
{
    const std::string changedHead = "\xb5\xb1\xc7\xb0\xb5\xc4IP[";
    const std::string recovered =
        "\xcb\xe4\xc8\xbb\xc8\xe7\xb4\xcb\xa3\xac\xc1\xaa\xbb\xfa\xbb\xb9\xca\xc7\xbb\xd8\xb8\xb4\xc1\xcb.            ";
    auto changed = [&](const std::string& kept, const std::string& now) {
        return changedHead + kept + "]\xd3\xeb\xbc\xc7\xc2\xbc\xb5\xc4IP[" + now + "]\xb2\xbb\xcd\xac!        ";
    };
    struct Step {
        const char* sent;
        int newLines;
    } steps[] = {
        {"10.0.0.1", 0},   // the first one is kept
        {"10.0.0.1", 0},   // the same
        {"0.0.1", 0},      // inside the kept one
        {"10.0.0.2", 2},   // another: two lines, then kept
        {"10.0.0.2", 0}, {"10.0.0.1", 2},
    };
    std::vector<std::string> expect;
    const char* kept = nullptr;
    for (const Step& s : steps) {
        recvIP(0, s.sent);
        if (s.newLines) {
            expect.push_back(changed(kept, s.sent));
            expect.push_back(recovered);
        }
        if (!kept || s.newLines)
            kept = s.sent;
        EXPECT_EQ(chatLines(), expect) << s.sent;
    }
    EXPECT_EQ(chatSoundPlayed(), 0);
}

TEST_F(ChatHandlers, LongAddressTextsAreCutInTheWarning)
{
    std::string a(400, 'a'), b(400, 'b');
    recvIP(0, a.c_str());
    recvIP(0, b.c_str());
    std::vector<std::string> lines = chatLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 255u);
    EXPECT_EQ(lines[0].compare(0, 6, "\xb5\xb1\xc7\xb0\xb5\xc4"), 0);
    // The long text is kept as it was compared: sent again, it is known.
    recvIP(0, b.c_str());
    EXPECT_EQ(chatLineCount, 2);
}

}   // namespace
