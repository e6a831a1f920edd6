// Chat lines from the server: which reach the chat log and in what form,
// and a typed line's way out and back in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "net/dispatcher.h"
#include "field/handlers.h"
#include "net/handlers_chat.h"
#include "net/net.h"
#include "net/rpc.h"
#include "test_env.h"
#include "ui/chatlog.h"

namespace {

class ChatLines : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initChatLog();
        playerStatus.objectId = 40;
    }

    void TearDown() override
    {
        closeNetwork();
        GameTest::TearDown();
    }

    // The newest chat log line, or "" when there is none.
    static std::string lastLine(int* color = nullptr, int* size = nullptr)
    {
        if (chatLineCount == 0)
            return "";
        const CHAT_LINE& l = chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES];
        if (color)
            *color = l.color;
        if (size)
            *size = l.size;
        return l.text;
    }
};

TEST_F(ChatLines, WhichLinesReachTheLog)
{
    struct Case {
        int speaker;
        std::string record;
        int color, size;
        const char* line;   // null: dropped
    } cases[] = {
        {7, "P|hello", 3, 1, "hello"},
        // Only the first byte of field 1 counts.
        {7, "PX|two letters", 0, 0, "two letters"},
        {7, "Q|hello", 0, 0, nullptr},
        {7, "|hello", 0, 0, nullptr},
        {7, "", 0, 0, nullptr},
        // The field escapes are undone; the rest of the record is not text.
        {7, "P|a\\zb\\yc\\nd|more", 0, 0, "a|b\\c\nd"},
        // No speaker on the field, the own id, an id without a character:
        // the line is still logged.
        {-1, "P|nobody", 0, 0, "nobody"},
        {40, "P|myself", 0, 0, "myself"},
        {12345, "P|stranger", 0, 0, "stranger"},
        // Colours and sizes outside the chat log's tables drop the line.
        {7, "P|bad colour", CHAT_COLOR_COUNT, 0, nullptr},
        {7, "P|bad colour", -1, 0, nullptr},
        {7, "P|bad size", 0, CHAT_SIZE_COUNT, nullptr},
    };
    for (const Case& c : cases) {
        initChatLog();
        recvTK(0, c.speaker, c.record.c_str(), c.color, c.size);
        int color = -1, size = -1;
        std::string got = lastLine(&color, &size);
        if (!c.line) {
            EXPECT_EQ(chatLineCount, 0) << c.record;
            continue;
        }
        EXPECT_EQ(got, c.line) << c.record;
        EXPECT_EQ(color, c.color);
        EXPECT_EQ(size, c.size);
    }
}

TEST_F(ChatLines, LongTextsAreBounded)
{
    // Field 2 is read up to 2023 bytes; the log line keeps 291.
    for (size_t n : {291u, 292u, 2023u, 2024u, 6000u}) {
        initChatLog();
        std::string record = "P|" + std::string(n, 'w') + "|tail";
        recvTK(0, 7, record.c_str(), 0, 0);
        EXPECT_EQ(lastLine(), std::string(n < 291 ? n : 291, 'w')) << n;
    }
    // A two-byte character is not split at the end of the line.
    initChatLog();
    std::string wide = "P|w";
    for (int i = 0; i < 200; i++)
        wide += "\xb0\xa1";
    recvTK(0, 7, wide.c_str(), 0, 0);
    EXPECT_EQ(lastLine().size(), 291u);
    initChatLog();
    wide = "P|";
    for (int i = 0; i < 200; i++)
        wide += "\xb0\xa1";
    recvTK(0, 7, wide.c_str(), 0, 0);
    EXPECT_EQ(lastLine().size(), 290u);
}

TEST_F(ChatLines, NothingWhileLoggingOut)
{
    loggingOut = 1;
    recvTK(0, 7, "P|late", 0, 0);
    EXPECT_EQ(chatLineCount, 0);
}

TEST_F(ChatLines, TypedLineComesBackUnchanged)
{
    ASSERT_EQ(initNetwork(), 1);
    netConnected = 1;
    for (const char* typed : {"a|b c", "back\\slash, comma", "  blanks  ", "\xb0\xa1|\xb0\xa2 x"}) {
        sendLen = 0;
        sendChatLine(typed, 2);
        // The server sends the record back as it came, with a speaker id
        // before it and the colour and size after it.
        std::string line(sendBuf, static_cast<size_t>(sendLen));
        ASSERT_FALSE(line.empty());
        line.pop_back();
        std::vector<char> text(3 * RPC_WORK_SIZE);
        int n = decodeLine(line.c_str(), text.data());
        std::string message(text.data(), strnlen(text.data(), static_cast<size_t>(n)));
        // "TK x y record colour range size"
        size_t at = 0;
        for (int i = 0; i < 3; i++)
            at = message.find(' ', at) + 1;
        std::string record = message.substr(at, message.find(' ', at) - at);
        std::string back = "TK 7 " + record + " 2 0 ";
        std::vector<char> coded(3 * RPC_WORK_SIZE);
        int len = encodeLine(back.c_str(), coded.data(), static_cast<int>(coded.size()));
        ASSERT_GT(len, 0);
        initChatLog();
        ASSERT_EQ(dispatchServerLine(0, std::string(coded.data(), static_cast<size_t>(len)).c_str()), 0);
        EXPECT_EQ(lastLine(), typed);
    }
}

}   // namespace
