/*
 * Feeds UTF-8 compositions, committed text and clipboard contents into the headless backend and
 * checks the cp949 messages and texts that come out. Tests inject several events, then drain the
 * queue into a list of records and compare it by position, so the order of messages is part of
 * what is checked. Positions go in as characters but come out as bytes, two for each Korean
 * character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/textinput.h"

namespace {

using namespace plat;

// 한 and 글 in UTF-8 and in cp949.
const char* HAN_U8 = "\xed\x95\x9c";
const char* GEUL_U8 = "\xea\xb8\x80";
const std::string HAN = "\xc7\xd1";
const std::string GEUL = "\xb1\xdb";

// A message copied together with its composition texts, because those are read through
// imeComposition() and belong to the message taken last.
struct Seen {
    uint32_t id;
    int32_t lparam;
    std::string text, attr, result;
    int cursor;
};

class TextInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        setBackend(&host);
        host.startTextInput();
    }
    void TearDown() override
    {
        // The host is a member of the fixture, so it is detached before it goes away; messages
        // still queued would otherwise reach the next test.
        setBackend(nullptr);
        clearPostedMessages();
    }

    // Every waiting message, with the texts a composition message carries.
    std::vector<Seen> drain()
    {
        std::vector<Seen> out;
        Msg m;
        // The bound ends the loop even if the queue never runs empty, so a fault shows as a failed
        // check and not as a hang.
        for (int i = 0; i < 1000 && peekMessage(m); i++) {
            Seen s{m.id, m.lparam, {}, {}, {}, 0};
            if (m.id == MSG_IME_COMPOSITION) {
                s.text = imeComposition().text;
                s.attr = imeComposition().attr;
                s.result = imeComposition().result;
                s.cursor = imeComposition().cursor;
            } else if (m.id == MSG_CHAR) {
                s.text = std::string(1, (char)m.wparam);
            }
            out.push_back(s);
        }
        return out;
    }

    HeadlessBackend host;
};

// The change flags of a plain composition update: text, attributes and cursor, but no result
// string.
constexpr int32_t COMP = IME_CHANGE_COMPSTR | IME_CHANGE_COMPATTR | IME_CHANGE_CURSORPOS;

TEST_F(TextInput, CompositionsAndResultsBecomeMessagesInOrder)
{
    host.injectComposition(HAN_U8, 1, 0);
    // Start 2 and length 1 select the third character. In bytes that is 2 + 1 = 3 for the cursor,
    // and the attributes mark the first three bytes differently from the last two.
    host.injectComposition((std::string(HAN_U8) + "a" + GEUL_U8).c_str(), 2, 1);
    // Text that arrives during a composition is its result: one message carries the whole string,
    // then the composition ends.
    host.injectText((std::string(HAN_U8) + "a").c_str());
    host.injectText("b");
    auto seen = drain();
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0].id, MSG_IME_STARTCOMPOSITION);
    EXPECT_EQ(seen[1].id, MSG_IME_COMPOSITION);
    EXPECT_EQ(seen[1].lparam, COMP);
    EXPECT_EQ(seen[1].text, HAN);
    EXPECT_EQ(seen[1].attr, std::string(2, IME_ATTR_INPUT));
    EXPECT_EQ(seen[1].cursor, 2);
    EXPECT_EQ(seen[2].id, MSG_IME_NOTIFY);   // the mode turned native
    // Each message keeps its own texts, however many wait.
    EXPECT_EQ(seen[3].text, HAN + "a" + GEUL);
    EXPECT_EQ(seen[3].attr, std::string("\x02\x02\x02\x01\x01", 5));
    EXPECT_EQ(seen[3].cursor, 3);
    EXPECT_EQ(seen[4].lparam, int32_t(IME_CHANGE_RESULTSTR));
    EXPECT_EQ(seen[4].result, HAN + "a");
    EXPECT_EQ(seen[5].id, MSG_IME_ENDCOMPOSITION);
    // Outside a composition text comes as characters, once.
    EXPECT_EQ(seen[6].id, MSG_CHAR);
    EXPECT_EQ(seen[6].text, "b");
    // The plain "b" also turned the mode back to alphanumeric, and that notice follows the
    // character.
    EXPECT_EQ(seen[7].id, MSG_IME_NOTIFY);
    EXPECT_EQ(imeConversionMode(), IME_MODE_ALPHANUMERIC);
}

TEST_F(TextInput, CompositionsAreHeldTo255BytesAndUnknownCharactersMarked)
{
    std::string longText;
    for (int i = 0; i < 130; i++)
        longText += HAN_U8;
    // 130 characters would take 260 bytes. The cut falls on a whole character, 127 * 2 = 254 and
    // not 255, and the cursor asked for at 200 is pulled back to the end of the text.
    host.injectComposition(longText.c_str(), 200, 0);
    host.injectComposition("\xf0\x9f\x98\x80x", 0, 0);   // an emoji has no cp949 form
    auto seen = drain();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].text.size(), 254u);
    EXPECT_EQ(seen[1].attr.size(), 254u);
    EXPECT_EQ(seen[1].cursor, 254);
    EXPECT_EQ(seen[3].text, "?x");
}

TEST_F(TextInput, WithoutCompositionOnlyCharactersArrive)
{
    setImeComposing(false);
    EXPECT_FALSE(imeOpen());
    host.injectComposition(GEUL_U8, 1, 0);
    // One MSG_CHAR carries one byte, so this single character arrives as two messages that the
    // loop below joins again.
    host.injectText(GEUL_U8);
    auto seen = drain();
    std::string chars;
    for (const auto& s : seen) {
        EXPECT_NE(s.id, MSG_IME_COMPOSITION);
        if (s.id == MSG_CHAR)
            chars += s.text;
    }
    EXPECT_EQ(chars, GEUL);
    // The switch is turned back on before the last check, so imeOpen() turning false there is due
    // to the stopped text input alone.
    setImeComposing(true);
    EXPECT_TRUE(imeOpen());
    host.stopTextInput();
    EXPECT_FALSE(imeOpen());
}

TEST_F(TextInput, ClipboardAndCandidateRectangle)
{
    host.setClipboard(std::string(HAN_U8) + "\r\n1");
    EXPECT_EQ(getClipboardText(), HAN + "\r\n1");
    host.setClipboard("");
    EXPECT_EQ(getClipboardText(), "");
    setTextInputRect(10, 20, 1, 12);
    EXPECT_EQ(host.textInputRect()[1], 20);
    EXPECT_EQ(host.textInputRect()[3], 12);
    setBackend(nullptr);
    EXPECT_EQ(getClipboardText(), "");
    setTextInputRect(1, 2, 3, 4);   // no backend: nothing happens
}

}   // namespace
