/*
 * Checks keyboard input from window messages up to stored chat lines. Messages passed to
 * windowProc set bits in keyState, which last until the end-of-frame clear or a release. Typed
 * bytes go through inputChar into the focused edit field, where cp949 two-byte characters must
 * never be split. Enter hands the chat line to a hook and stores it in a ring of 64 entries, which
 * the up and down keys recall and a fixed-size file keeps. Shared state such as the focus, the
 * blink counter and the history lives outside the fields, so the fixtures set it up before each
 * test.
 */
#include "test_env.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/keystate.h"
#include "game/shell.h"
#include "graphics/font.h"
#include "platform/keys.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/ime.h"
#include "ui/input.h"
#include "ui/layout.h"

namespace {

using plat::Msg;

// ---- key state ----

class KeyState : public GameTest { };

// One frame: the messages of the pump ('d' key-down, 'u' key-up, 'l' the
// activation lost, 'g' gained, 'f' F10 as a system key), the bits the
// frame's logic sees, then the end-of-frame clear.
struct KeyFrame {
    const char* events;
    uint8_t bits;
};

struct KeyCase {
    const char* name;
    int displayActive;
    std::vector<KeyFrame> frames;
};

TEST_F(KeyState, BitsOverFrames)
{
    constexpr uint8_t H = KEY_HOLD, T = KEY_TRIGGER, D = KEY_DOWN, R = KEY_REPEAT, U = KEY_RELEASE;
    // The end-of-frame clear drops trigger, repeat and release but keeps hold and down, hence H |
    // D in the second frame of "held". Losing the activation drops hold and keeps down, so the
    // next key-down counts as a repeat and gives no trigger. While inactive, an ordinary key-down
    // is ignored but a key-up still sets release; F10 as a system key is taken even then.
    const KeyCase cases[] = {
        {"held", 2, {{"d", H | T | D | R}, {"", H | D}, {"u", U}, {"", 0}}},
        {"pressed and released in one frame", 2, {{"du", T | R | U}, {"", 0}}},
        {"auto-repeat", 2, {{"d", H | T | D | R}, {"", H | D}, {"d", H | D | R}, {"dd", H | D | R}}},
        {"activation lost while held", 2, {{"d", H | T | D | R}, {"l", D}, {"g", D}, {"d", H | D | R}}},
        {"key-down while inactive", 0, {{"d", 0}, {"u", U}}},
        {"F10 while inactive", 0, {{"f", H | T | D | R}, {"", H | D}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(keyState, 0, sizeof keyState);
        displayActive = c.displayActive;
        int frameNo = 0;
        for (const auto& f : c.frames) {
            SCOPED_TRACE(frameNo++);
            for (const char* e = f.events; *e; e++) {
                uint32_t vk = *e == 'f' ? plat::VKEY_F10 : plat::VKEY_LEFT;
                uint32_t id = *e == 'd'   ? plat::MSG_KEYDOWN
                              : *e == 'u' ? plat::MSG_KEYUP
                              : *e == 'f' ? plat::MSG_SYSKEYDOWN
                                          : plat::MSG_ACTIVATE;
                // An activation message carries the new state in the place where a key message
                // carries its key code.
                uint32_t w = *e == 'l' ? plat::ACTIVE_NO : *e == 'g' ? plat::ACTIVE_YES : vk;
                windowProc(Msg{id, w});
            }
            // A case uses only one of the two keys, so the other adds no bits to the combined
            // value.
            EXPECT_EQ(keyState[plat::VKEY_F10] | keyState[plat::VKEY_LEFT], f.bits);
            // The getters return the bit itself, 4 for trigger and 0x10 for repeat, rather than 1.
            EXPECT_EQ(getKeyTrigger(plat::VKEY_LEFT) | getKeyTrigger(plat::VKEY_F10), (f.bits & T) ? 4 : 0);
            EXPECT_EQ(getKeyRepeat(plat::VKEY_LEFT) | getKeyRepeat(plat::VKEY_F10), (f.bits & R) ? 0x10 : 0);
            // Must come after the checks: it ends the frame, and the next one starts from what is
            // left.
            clearKeyTriggers();
        }
    }
}

// ---- edit fields ----

class EditField : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The text queue is the graphics floor's and not part of its reset.
        textItemCount = 0;
        clearTextQueue();
        initEditField(&field, 0, 0, 0, 0, 0, nullptr, 1, 78, 0, 0);
        setFocusEdit(&field);
    }

    // Feeds single bytes, so a two-byte character takes two calls and its first byte waits in
    // between. Unlike typeString, this leaves a trailing first byte waiting.
    void type(const std::string& bytes)
    {
        for (char c : bytes)
            inputChar((uint8_t)c);
    }

    // Built from the stored length, not from the terminator, so that the two can be compared
    // separately.
    std::string text() const { return std::string(field.text, (size_t)field.length); }

    EDIT_FIELD field;
};

struct InsertCase {
    const char* name;
    int lineCount, bytesPerLine;
    std::string start;   // typed first
    int cursor;          // then the cursor is put here
    std::string typed;
    std::string text;
    int cursorAfter;
};

// A Korean syllable (가) and a syllable whose second byte is a letter (갂).
const std::string GA = "\xb0\xa1";
const std::string GAK = "\x81\x41";

TEST_F(EditField, InsertTable)
{
    const std::string full(78, 'a');
    // Examples of the size rule: 76 letters and one syllable fill 78 bytes. Typing "y" in front
    // would leave half the syllable inside, so both of its bytes go and 77 remain. With 77 bytes
    // used, a two-byte character has no room, and its second byte, the letter "A", must not be
    // typed alone. A two-line field of 4 bytes per line holds 2 * 4 = 8. The split literals keep
    // the letter after a hex escape from being read as another hex digit.
    const InsertCase cases[] = {
        {"plain", 1, 78, "abc", 2, "x", "abxc", 3},
        {"byte at the end of a full field is dropped", 1, 78, full, 78, "z", full, 78},
        {"byte before the end pushes the last out", 1, 78, full, 0, "y", "y" + full.substr(0, 77), 1},
        {"a two-byte character pushed out goes whole", 1, 78, std::string(76, 'a') + GA, 0, "y",
         "y" + std::string(76, 'a'), 1},
        {"two-byte character that does not fit", 1, 78, std::string(77, 'a'), 77, GAK, std::string(77, 'a'), 77},
        {"carriage return cuts a one-line field", 1, 78, "abcdef", 3, "\r", "abc", 3},
        {"carriage return starts a line", 3, 10, "abcdef", 3, "\r", "abc\rdef", 4},
        {"lone first byte then a control byte", 1, 78, "ab", 2,
         "\xb0\x01"
         "c",
         "abc", 3},
        {"control bytes are ignored", 1, 78, "ab", 2, "\t\n\x1b", "ab", 2},
        {"third line of a two-line field is cut", 2, 4, "abcdefgh", 8, "i", "abcdefgh", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        initEditField(&field, 0, 0, 0, 0, 0, nullptr, c.lineCount, c.bytesPerLine, 0, 0);
        type(c.start);
        field.cursor = c.cursor;
        type(c.typed);
        EXPECT_EQ(text(), c.text);
        // Edits must keep the terminator and the stored length in agreement.
        EXPECT_EQ(std::strlen(field.text), (size_t)field.length);
        EXPECT_EQ(field.cursor, c.cursorAfter);
        EXPECT_EQ(editState.editCursorBlink, CURSOR_BLINK_SHOW);
    }
}

TEST_F(EditField, LengthAndCursorSetOutsideTheTextAreBroughtBack)
{
    std::strcpy(field.text, "abc");
    field.length = 500;
    field.cursor = 1000;
    // Both values lie far past "abc"; they are pulled back to its end, so "d" is appended.
    inputChar('d');
    EXPECT_STREQ(field.text, "abcd");
    // A negative cursor goes to the end of the text, not to 0, where backspace would have nothing
    // to delete.
    field.cursor = -3;
    deleteCharBack();
    EXPECT_STREQ(field.text, "abc");
}

TEST_F(EditField, TypedTextEndingInAFirstByteLeavesNothingWaiting)
{
    typeString("ab\xb0");
    EXPECT_EQ(text(), "ab");
    // If 0xb0 were still waiting, "c" would be taken as its second byte and no letter would
    // appear.
    type("c");
    EXPECT_EQ(text(), "abc");
    // Without a focused field nothing is typed.
    setFocusEdit(nullptr);
    typeString("zz");
    EXPECT_EQ(text(), "abc");
}

TEST_F(EditField, CursorAndDeleteKeepTwoByteCharactersWhole)
{
    // The text is four bytes: "a" at 0, the syllable at 1 and 2, "b" at 3. Moving left from 3 must
    // therefore land on 1, and backspace at 3 must remove two bytes.
    typeString(("a" + GA + "b").c_str());
    moveCursorLeft();
    EXPECT_EQ(field.cursor, 3);
    moveCursorLeft();
    EXPECT_EQ(field.cursor, 1);
    moveCursorRight();
    EXPECT_EQ(field.cursor, 3);
    deleteCharBack();
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(field.cursor, 1);
    deleteCharAt();
    EXPECT_EQ(text(), "a");
    // At the end of the text there is nothing under the cursor, so this changes nothing.
    deleteCharAt();
    EXPECT_EQ(text(), "a");
    // No moves while a composition is shown.
    std::strcpy(imeCompStr, GA.c_str());
    moveCursorLeft();
    EXPECT_EQ(field.cursor, 1);
}

TEST_F(EditField, UpAndDownBetweenDisplayLines)
{
    initEditField(&field, 0, 0, 0, 0, 0, "0123456789ab", 2, 10, 16, 0);
    // With 10 bytes per line, offset 11 is column 1 of the second line. Up gives 1, and a further
    // up stays there because no line lies above.
    field.cursor = 11;
    moveCursorUp();
    EXPECT_EQ(field.cursor, 1);
    moveCursorUp();
    EXPECT_EQ(field.cursor, 1);
    moveCursorDown();
    EXPECT_EQ(field.cursor, 11);
    field.cursor = 8;
    // Column 8 of the second line would be offset 18, past the 12 bytes of text.
    moveCursorDown();
    EXPECT_EQ(field.cursor, 12);   // the end of the shorter last line

    // Landing inside a two-byte character steps back onto its first byte.
    initEditField(&field, 0, 0, 0, 0, 0, nullptr, 3, 10, 16, 0);
    typeString(("x" + GA + "\rabcdef").c_str());
    // The second line starts at offset 4, after "x", the syllable and the carriage return. Column
    // 2 of the first line is the syllable's second byte, so the cursor settles on 1.
    field.cursor = 6;   // column 2 of "abcdef"
    moveCursorUp();
    EXPECT_EQ(field.cursor, 1);
}

TEST_F(EditField, InitialTextIsTypedWithoutTakingTheFocus)
{
    EDIT_FIELD other;
    // The carriage return is cut, the bytes typed after it are not.
    initEditField(&other, 5, 6, 1, 0, 3,
                  "hi"
                  "\r"
                  "there",
                  1, 10, 0, 0);
    EXPECT_STREQ(other.text, "hithere");
    EXPECT_EQ(pFocusEdit, &field);
    EXPECT_EQ(field.length, 0);
}

TEST_F(EditField, CursorBlinksTwentyFramesOfForty)
{
    fontTbl[0].doubleWidth = 12;
    field.cursorX = 100;
    // Counting from 0, the cursor is hidden in frames 0 to 19 and shown in 20 to 39. Two rounds
    // give 40 shown frames, and index 19 is the last of the first round.
    editState.editCursorBlink = 0;
    std::vector<int> shownFrames;
    for (int frame = 0; frame < 80; frame++) {
        int before = textItemCount;
        drawEditCursor();
        if (textItemCount > before)
            shownFrames.push_back(frame % 40);
    }
    ASSERT_EQ(shownFrames.size(), 40u);
    EXPECT_EQ(shownFrames.front(), 20);
    EXPECT_EQ(shownFrames[19], 39);
    // The cursor glyph is a two-byte character 12 wide, drawn half its width to the left so that
    // it is centred on the cursor position.
    EXPECT_EQ(textQueue.items[0].x, 100 - 6);
    EXPECT_STREQ(textQueue.items[0].text, "\xa3\xfc");
}

// ---- chat input and history ----

std::vector<std::string> sentLines;
void captureChat(const char* text, int) { sentLines.emplace_back(text); }

class ChatInput : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        sentLines.clear();
        uiHooks.sendChatLineHook = captureChat;
        initChatLog();
        setFocusEdit(&chatInput);
    }

    // Goes through the same call as the Enter key, so the line is sent, stored and removed from
    // the field.
    void enter(const char* line)
    {
        typeString(line);
        enterEditLine();
    }

    // One frame in which the key auto-repeats.
    void press(int vk)
    {
        keyState[vk] |= KEY_REPEAT;
        browseInputHistory();
        clearKeyTriggers();
    }
};

TEST_F(ChatInput, EnterSendsAndStoresEachNewLineOnce)
{
    enterEditLine();   // empty: nothing
    enter("hello");
    enter("hello");
    EXPECT_EQ(sentLines, (std::vector<std::string>{"hello", "hello"}));
    // The index moves before the line is written, so the first line lands in entry 1 and entry 0
    // stays empty. A repeat of the newest line is sent again but not stored again.
    EXPECT_EQ(editState.inputHistory.writeIndex, 1);
    EXPECT_STREQ(editState.inputHistory.line[1], "hello");
    EXPECT_EQ(editState.inputHistory.line[2][0], 0);
    EXPECT_EQ(chatInput.length, 0);

    for (int i = 0; i < 64; i++)
        enter(("line" + std::to_string(i)).c_str());
    // "line0" goes into entry 2 and "line" i into (i + 2) % 64. So "line62" fills entry 0 and
    // "line63" overwrites "hello" in entry 1.
    EXPECT_EQ(editState.inputHistory.writeIndex, 1);   // 65 lines wrapped
    EXPECT_STREQ(editState.inputHistory.line[1], "line63");
    EXPECT_STREQ(editState.inputHistory.line[2], "line0");
}

TEST_F(ChatInput, UpAndDownRecallTheHistory)
{
    press(plat::VKEY_UP);
    // With nothing stored the browse position stays at -1, which means no entry is being shown.
    EXPECT_EQ(editState.historyBrowsePos, -1);
    enter("a");
    enter("b");
    press(plat::VKEY_UP);
    EXPECT_STREQ(chatInput.text, "b");
    press(plat::VKEY_UP);
    EXPECT_STREQ(chatInput.text, "a");
    press(plat::VKEY_UP);   // entry 0 is empty
    EXPECT_STREQ(chatInput.text, "a");
    press(plat::VKEY_DOWN);
    EXPECT_STREQ(chatInput.text, "b");
    // Going down past the newest entry leaves the history and empties the field.
    press(plat::VKEY_DOWN);
    EXPECT_EQ(editState.historyBrowsePos, -1);
    EXPECT_EQ(chatInput.length, 0);
}

TEST_F(ChatInput, RecalledLongLineScrollsToItsEnd)
{
    std::string longLine = "x";
    for (int i = 0; i < 39; i++)
        longLine += GA;   // 79 bytes
    // Written straight into the history because the line is one byte longer than the chat input
    // can hold, so it could not be typed.
    std::memcpy(editState.inputHistory.line[0], longLine.c_str(), longLine.size() + 1);
    chatWidth = CHAT_WIDTH_MAX;   // 74 bytes shown
    press(plat::VKEY_UP);
    // 78 bytes fit: the last syllable is cut; the shown part ends with the line.
    EXPECT_EQ(chatInput.length, 77);
    EXPECT_EQ(chatInput.scroll, 77 - 74);
    // Narrows the shown part to 19 bytes. Leaving the entry and recalling it makes the scroll be
    // worked out again.
    uiHooks.chatLineCharsHook = [] { return 19; };
    press(plat::VKEY_DOWN);
    press(plat::VKEY_UP);
    // After the "x", first bytes stand at odd offsets. 77 - 19 = 58 is even, so the view starts
    // one byte later, at 59.
    EXPECT_EQ(chatInput.scroll, 77 - 19 + 1);   // 58 is a second byte
}

class HistoryFile : public ChatInput {
protected:
    static constexpr const char* PATH = "data/chathis.dat";
};

TEST_F(HistoryFile, MissingFileIsCreatedAndEntriesRoundTrip)
{
    std::filesystem::create_directory("data");
    EXPECT_EQ(loadInputHistory(), 0);
    // A failed load leaves the browse position at 63, a successful one at -1.
    EXPECT_EQ(editState.historyBrowsePos, 63);
    // 64 entries of 289 bytes make 18496, and the 4-byte write index brings the file to 18500.
    EXPECT_EQ(readFile(PATH).size(), 18500u);

    enter("first");
    // The literal is split because "a" is a hex digit and would be read as part of the escape
    // before it.
    enter("\xc7\xd1"
          "a");
    // No save is called here: entering a line has already written the file.
    std::string bytes = readFile(PATH);
    ASSERT_EQ(bytes.size(), 18500u);
    EXPECT_STREQ(bytes.c_str() + 289 * 2, "\xc7\xd1"
                                          "a");
    EXPECT_EQ(bytes.substr(18496), std::string("\x02\0\0\0", 4));

    // Clears the history in memory, so that what is checked next can only have come from the file.
    resetAllState();
    EXPECT_EQ(loadInputHistory(), 1);
    EXPECT_EQ(editState.historyBrowsePos, -1);
    EXPECT_EQ(editState.inputHistory.writeIndex, 2);
    EXPECT_STREQ(editState.inputHistory.line[1], "first");
}

TEST_F(HistoryFile, BadFilesAreRefused)
{
    INPUT_HISTORY h{};
    std::strcpy(h.line[0], "kept");
    // Valid write indices run from 0 to 63. With 64 the whole file is refused, so "kept" must not
    // appear.
    h.writeIndex = 64;
    writeFile(PATH, std::string(reinterpret_cast<const char*>(&h), sizeof h));
    EXPECT_EQ(loadInputHistory(), 0);
    EXPECT_EQ(editState.inputHistory.line[0][0], 0);

    writeFile(PATH, "short");
    EXPECT_EQ(loadInputHistory(), 0);

    // Unterminated entries are cut on a character boundary.
    std::memset(h.line[3], 'q', sizeof h.line[3]);
    // The entry has 289 bytes, the last of which is needed for the terminator. That would leave
    // 0xb0 at offset 287 without its second byte, so the text is cut there.
    h.line[3][287] = '\xb0';
    h.writeIndex = 3;
    writeFile(PATH, std::string(reinterpret_cast<const char*>(&h), sizeof h));
    EXPECT_EQ(loadInputHistory(), 1);
    EXPECT_EQ(std::strlen(editState.inputHistory.line[3]), 287u);
    // Without the folder nothing is written.
    std::filesystem::remove_all("data");
    EXPECT_EQ(saveInputHistory(3), 0);
    EXPECT_EQ(saveInputHistory(64), 0);
}

}   // namespace
