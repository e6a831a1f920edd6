/*
 * Exercises the chat log's ring of lines, the two-byte text helpers beneath it, and the keys that
 * type or paste into an edit field. Lines go through addChatLine into the global chatLog, with
 * chatLogPos as the next slot and chatLineCount as the fill level. The phrase tests first run
 * initChatLog and give chatInput the focus, then set keyState by hand and call the key handlers
 * directly, with clearKeyTriggers standing for the end of a frame.
 */
#include "test_env.h"

#include <cstring>
#include <string>

#include "core/tokens.h"
#include "core/keystate.h"
#include "core/savedata.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/input.h"
#include "ui/textutil.h"

namespace {

class ChatLog : public GameTest { };

TEST_F(ChatLog, RingWrapsAndCountStopsAt512)
{
    for (int i = 0; i < 513; i++)
        addChatLine(("line " + std::to_string(i)).c_str(), i % 12, i % 13);
    EXPECT_EQ(chatLogPos, 1);
    EXPECT_EQ(chatLineCount, 512);
    EXPECT_STREQ(chatLog[0].text, "line 512");
    EXPECT_EQ(chatLog[0].color, 512 % 12);
    EXPECT_EQ(chatLog[0].size, 512 % 13);
    EXPECT_STREQ(chatLog[1].text, "line 1");

    clearChatLines();
    EXPECT_EQ(chatLineCount, 0);
    EXPECT_EQ(chatLog[0].text[0], 0);
    // Clearing empties the lines but does not rewind the write position.
    EXPECT_EQ(chatLogPos, 1);
}

TEST_F(ChatLog, BadColourOrSizeIsRefusedAndLongTextsAreCut)
{
    struct Case {
        int color, size, result;
    };
    // Valid colours are 0 to 11 and valid sizes 0 to 12. Only the last case is stored, which is
    // why the position below is 1 and the next text lands in slot 1.
    const Case cases[] = {{12, 0, 0}, {-1, 0, 0}, {0, 13, 0}, {0, -5, 0}, {11, 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color * 100 + c.size);
        EXPECT_EQ(addChatLine("x", c.color, c.size), c.result);
    }
    EXPECT_EQ(addChatLine(nullptr, 0, 0), 0);
    EXPECT_EQ(chatLogPos, 1);

    // 290 bytes and a syllable that would end at byte 292: the syllable goes.
    std::string t = std::string(290, 'a') + "\xc7\xd1" + std::string(1700, 'b');
    EXPECT_EQ(addChatLine(t.c_str(), 4, 3), 2);
    EXPECT_EQ(std::string(chatLog[1].text), std::string(290, 'a'));
    // One byte less in front: 289 + 2 = 291 bytes, so the syllable just fits and only the text
    // after it is cut.
    std::string u = std::string(289, 'a') + "\xc7\xd1" + "zz";
    addChatLine(u.c_str(), 4, 3);
    EXPECT_EQ(std::strlen(chatLog[2].text), 291u);
}

TEST_F(ChatLog, InitEmptiesLinesAndSetsUpTheChatInput)
{
    addChatLine("x", 0, 0);
    chatInput.length = 5;
    initChatLog();
    EXPECT_EQ(chatLog[0].text[0], 0);
    // initChatLog empties the lines but, like clearing, leaves the position where the one added
    // line had moved it.
    EXPECT_EQ(chatLogPos, 1);
    EXPECT_EQ(chatInput.x, 8);
    EXPECT_EQ(chatInput.y, 440);
    EXPECT_EQ(chatInput.font, 1);
    EXPECT_EQ(chatInput.lineCount, 1);
    EXPECT_EQ(chatInput.bytesPerLine, 78);
    EXPECT_EQ(chatInput.length, 0);
}

TEST(TextHelpers, TwoByteRules)
{
    const char* ko = "a\xc7\xd1";   // a한
    EXPECT_EQ(getLastCharKind(ko), LAST_CHAR_DOUBLE);
    EXPECT_EQ(getLastCharKind("\xc7"), LAST_CHAR_LONE_LEAD);
    EXPECT_EQ(getLastCharKind(""), LAST_CHAR_NONE);
    EXPECT_EQ(getLastCharKind("ab"), LAST_CHAR_SINGLE);
    // The length limit can split a character: the first two bytes of ko are 'a' and a lead byte
    // whose trail byte lies outside the limit.
    EXPECT_EQ(getLastCharKindN(ko, 2), LAST_CHAR_LONE_LEAD);
    EXPECT_EQ(getLastCharKindN(ko, 1), LAST_CHAR_SINGLE);
    EXPECT_EQ(getCharPosKind(ko, 0), CHAR_POS_SINGLE);
    EXPECT_EQ(getCharPosKind(ko, 1), CHAR_POS_LEAD);
    EXPECT_EQ(getCharPosKind(ko, 2), CHAR_POS_TRAIL);
    EXPECT_EQ(getCharBytes(0xc7), 2);
    EXPECT_EQ(getCharBytes('a'), 1);
    // 0x40 as the second byte of a two-byte character is no at sign.
    const char* mail = "\x81\x40x@y";
    EXPECT_EQ(findDbcsChar(mail, '@'), mail + 3);
    EXPECT_EQ(findDbcsChar("\x81\x40", '@'), nullptr);
    // A cut at 2 would halve the syllable, so it moves back to 1; a cut at 3 falls on a boundary
    // and stays.
    EXPECT_EQ(cp949CutLength(ko, 2), 1);
    EXPECT_EQ(cp949CutLength(ko, 3), 3);
}

class Phrases : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initChatLog();
        setFocusEdit(&chatInput);
    }
};

TEST_F(Phrases, FunctionKeysTypeTheirWord)
{
    struct Case {
        bool ctrl, shift;
        int word;
    };
    // F3 has index 2. Ctrl adds 8 and Shift adds 16, giving words 2, 10 and 18; with both held,
    // Shift wins.
    const Case cases[] = {{false, false, 2}, {true, false, 10}, {false, true, 18}, {true, true, 18}};
    for (int w = 0; w < FUNC_KEY_WORD_COUNT; w++)
        std::snprintf(funcKeyWords[w], FUNC_KEY_WORD_SIZE, "w%d", w);
    // A word without its terminator is read to the end of its slot.
    std::memset(funcKeyWords[23], 'z', FUNC_KEY_WORD_SIZE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        initChatLog();
        keyState[plat::VKEY_CONTROL] = c.ctrl ? KEY_HOLD : 0;
        keyState[plat::VKEY_SHIFT] = c.shift ? KEY_HOLD : 0;
        keyState[plat::VKEY_F1 + 2] = KEY_REPEAT;
        typeChatPhrase();
        EXPECT_EQ(std::string(chatInput.text), std::string("w").append(std::to_string(c.word)));
        // Clearing the triggers also drops KEY_REPEAT, so the second call must leave the text as
        // it is.
        clearKeyTriggers();
        typeChatPhrase();
        EXPECT_EQ(std::string(chatInput.text), std::string("w").append(std::to_string(c.word)));
    }
    initChatLog();
    keyState[plat::VKEY_CONTROL] = 0;
    keyState[plat::VKEY_SHIFT] = KEY_HOLD;
    // F8 with Shift is 7 + 16 = 23, the slot filled without a terminator.
    keyState[plat::VKEY_F1 + 7] = KEY_REPEAT;
    typeChatPhrase();
    EXPECT_EQ(std::string(chatInput.text), std::string(FUNC_KEY_WORD_SIZE, 'z'));
}

TEST_F(Phrases, CtrlVPastesOncePerPress)
{
    EDIT_FIELD mail;
    initEditField(&mail, 0, 0, 0, 0, 0, nullptr, 4, 20, 16, 0);
    setFocusEdit(&mail);
    // The literal is split because a hex escape takes every hex digit that follows, and the letter
    // a would be read as part of \x9c.
    host->setClipboard("\xed\x95\x9c"
                       "a\r\nb");   // 한a, a line break, b
    keyState[plat::VKEY_CONTROL] = KEY_HOLD | KEY_DOWN;
    keyState['V'] = KEY_HOLD | KEY_DOWN | KEY_TRIGGER | KEY_REPEAT;
    for (int frame = 0; frame < 3; frame++) {
        handleEditKeys();
        clearKeyTriggers();
        // KEY_REPEAT is set again as for a key kept down, but KEY_TRIGGER stays cleared. Only the
        // first of the three frames may paste.
        keyState['V'] |= KEY_REPEAT;
    }
    EXPECT_STREQ(mail.text, "\xc7\xd1"
                            "a\rb");
    // Without Ctrl, or with an empty clipboard, nothing.
    keyState[plat::VKEY_CONTROL] = 0;
    keyState['V'] |= KEY_TRIGGER;
    handleEditKeys();
    host->setClipboard("");
    keyState[plat::VKEY_CONTROL] = KEY_HOLD;
    handleEditKeys();
    // Still the 5 bytes of the first paste: two for the syllable, then a, the carriage return and
    // b.
    EXPECT_EQ(mail.length, 5);
}

}   // namespace
