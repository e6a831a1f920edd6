/*
 * Injects composition and text events into the host, pumps them through the message loop, and
 * checks the shared composition state, the focused edit field and the queued drawing. The host's
 * UTF-8 arrives as cp949, so one Hangul syllable takes two bytes in every length, cursor and
 * attribute. Composed text stays out of the field until the result arrives as ordinary text. The
 * drawing tests call the draw functions directly and read the text and display lists.
 */
#include "test_env.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/keystate.h"
#include "game/shell.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "platform/keys.h"
#include "platform/textinput.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/ime.h"

namespace {

// 한 and 글 in UTF-8 and in cp949.
const char* HAN_U8 = "\xed\x95\x9c";
const char* GEUL_U8 = "\xea\xb8\x80";
const std::string HAN = "\xc7\xd1";
const std::string GEUL = "\xb1\xdb";

// Fixes the metrics of font 1 at 6 pixels for a single-byte and 12 for a two-byte character, and
// puts the focused chat input's cursor at (100, 440). The coordinates expected below follow from
// these numbers.
class Ime : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The text queue is the graphics floor's and not part of its reset.
        textItemCount = 0;
        clearTextQueue();
        fontTbl[1].singleWidth = 6;
        fontTbl[1].doubleWidth = 12;
        fontTbl[1].textHeight = 12;
        initIme();
        initChatLog();
        setFocusEdit(&chatInput);
        chatInput.cursorX = 100;
        chatInput.cursorY = 440;
    }

    static void pump() { pumpMessages(); }

    static int textItemsWith(const std::string& bytes)
    {
        int n = 0;
        for (int i = 0; i < textItemCount; i++)
            n += std::strstr(textQueue.items[i].text, bytes.c_str()) != nullptr;
        return n;
    }

    static std::vector<DISP_ENTRY> boxesAt(int prio)
    {
        std::vector<DISP_ENTRY> out;
        // The sort keys carry the priority, and their no field is the index of the entry in
        // dispList.
        for (int i = 0; i < dispCount; i++)
            if (dispSortKeys[i].prio == prio)
                out.push_back(dispList[dispSortKeys[i].no]);
        return out;
    }
};

TEST_F(Ime, CompositionThenResultTypesOnce)
{
    EXPECT_EQ(getImeOpenStatus(), 1);
    host->injectComposition(HAN_U8, 1, 0);
    pump();
    EXPECT_EQ(std::string(imeCompStr), HAN);
    // The expected attributes are zero bytes, so both strings need an explicit length; built from
    // a plain literal they would be empty.
    EXPECT_EQ(std::string(imeCompAttr, 2), std::string("\0\0", 2));
    // The injected position 1 counts characters, while the cursor counts cp949 bytes: one syllable
    // makes it 2.
    EXPECT_EQ(imeCompCursor, 2);
    EXPECT_EQ(chatInput.length, 0);
    EXPECT_EQ(imeConversionMode, plat::IME_MODE_NATIVE);

    host->injectText(HAN_U8);
    host->injectComposition(GEUL_U8, 0, 1);
    pump();
    EXPECT_EQ(std::string(chatInput.text), HAN);
    EXPECT_EQ(std::string(imeCompStr), GEUL);
    EXPECT_EQ(std::string(imeCompAttr, 2), "\x01\x01");
    EXPECT_EQ(imeCompCursor, 0);

    // The composition ends empty; the result comes once.
    host->injectComposition("", 0, 0);
    host->injectText(GEUL_U8);
    pump();
    EXPECT_EQ(imeCompStr[0], 0);
    EXPECT_EQ(std::string(chatInput.text), HAN + GEUL);

    host->injectText("ab");
    pump();
    EXPECT_EQ(std::string(chatInput.text), HAN + GEUL + "ab");
    // The mode follows the arriving text: native after the Hangul composition, alphanumeric after
    // plain letters.
    EXPECT_EQ(imeConversionMode, plat::IME_MODE_ALPHANUMERIC);
}

TEST_F(Ime, PasswordFieldShowsNothingComposed)
{
    EDIT_FIELD pw;
    // The final 1 makes this a password field, which reports the IME as closed and draws stars for
    // its bytes.
    initEditField(&pw, 50, 60, 0, 1, 0, nullptr, 1, 16, 0, 1);
    setFocusEdit(&pw);
    EXPECT_EQ(getImeOpenStatus(), 0);
    host->injectComposition(HAN_U8, 1, 0);
    pump();
    EXPECT_EQ(imeCompStr[0], 0);
    host->injectText(HAN_U8);
    pump();
    EXPECT_EQ(std::string(pw.text), HAN);

    // A composition already shown when the field takes the focus goes.
    setFocusEdit(&chatInput);
    host->injectComposition(GEUL_U8, 1, 0);
    pump();
    ASSERT_EQ(std::string(imeCompStr), GEUL);
    setFocusEdit(&pw);
    EXPECT_EQ(imeCompStr[0], 0);
    // A composition message that still arrives is not kept either.
    std::strcpy(imeCompStr, "");
    clearTextQueue();
    addEditText(&pw);
    drawImeComposition();
    drawEditCursor();
    EXPECT_EQ(textItemsWith(HAN), 0);
    // The syllable holds two bytes, so it shows as two stars of 6 pixels and the cursor lands at
    // 50 + 12 = 62.
    EXPECT_EQ(textItemsWith("**"), 1);
    EXPECT_EQ(pw.cursorX, 50 + 2 * 6);   // measured on the stars
}

TEST_F(Ime, CompositionIsDrawnAtTheCursorWithItsClauseAndCandidates)
{
    host->injectComposition((std::string(HAN_U8) + GEUL_U8).c_str(), 1, 1, {HAN_U8, GEUL_U8, "ab"}, 1);
    pump();
    // Remembers the end of the queue, so that only items added by the draw call are looked at.
    const TEXT_ITEM* items = textQueue.items + textItemCount;
    dispCount = 0;
    drawImeComposition();
    EXPECT_EQ(host->textInputRect()[0], 100);
    EXPECT_EQ(host->textInputRect()[1], 440);

    ASSERT_EQ(textQueue.items + textItemCount - items, 3);
    EXPECT_EQ(std::string(items[0].text), HAN + GEUL);
    EXPECT_EQ(items[0].layer, 1);
    // Candidate 0 one row above, candidate 2 one below, both at the clause.
    EXPECT_EQ(std::string(items[1].text), HAN);
    // The clause is the second syllable, so it starts at 100 + 12 = 112. A row is 12 high, which
    // puts the candidates at 440 - 12 = 428 and 440 + 12 = 452.
    EXPECT_EQ(items[1].x, 112);
    EXPECT_EQ(items[1].y, 428);
    EXPECT_EQ(items[1].layer, 4);
    EXPECT_EQ(std::string(items[2].text), "ab");
    EXPECT_EQ(items[2].y, 452);

    auto box = boxesAt(210);
    ASSERT_EQ(box.size(), 1u);
    // The x word packs the left edge into the high 16 bits and the right edge into the low ones.
    // Two syllables span 100 to 124, and the box begins one pixel earlier, at 99; the clause box
    // likewise begins at 111.
    EXPECT_EQ(box[0].x, (99 << 16) | 124);
    auto clause = boxesAt(211);
    ASSERT_EQ(clause.size(), 1u);
    EXPECT_EQ(clause[0].x, (111 << 16) | 124);
    EXPECT_EQ(boxesAt(217).size(), 2u);
}

TEST_F(Ime, NoClauseWithoutATarget)
{
    std::strcpy(imeCompStr, "ab");
    imeCompAttr[0] = plat::IME_ATTR_INPUT;
    imeCompAttr[1] = plat::IME_ATTR_TARGET_CONVERTED;
    dispCount = 0;
    drawImeComposition();
    EXPECT_EQ(boxesAt(210).size(), 1u);
    // A target attribute on the second byte alone gives no clause box, though the string still
    // gets its own.
    EXPECT_EQ(boxesAt(211).size(), 0u);
    // Not drawn with no field focused, or closed.
    setFocusEdit(nullptr);
    dispCount = 0;
    drawImeComposition();
    EXPECT_EQ(dispCount, 0);
}

TEST_F(Ime, BackspaceBelongsToTheCompositionWhileOneIsShown)
{
    typeString("ab");
    host->injectComposition(HAN_U8, 1, 0);
    pump();
    keyState[plat::VKEY_BACK] = KEY_REPEAT;
    handleEditKeys();
    EXPECT_STREQ(chatInput.text, "ab");
    host->injectComposition("", 0, 0);
    pump();
    // The key state has not been cleared since the first call. The same repeat bit now deletes "b"
    // because the composition is gone.
    handleEditKeys();
    EXPECT_STREQ(chatInput.text, "a");
}

TEST_F(Ime, CursorFollowsACompositionWithoutAttributes)
{
    struct Case {
        const char* attr;
        int cursor;
        int drawnX;   // -1: not drawn
    };
    // Without attributes the cursor is drawn at its byte offset: two bytes add 12 to the base of
    // 100 - 6, giving 106. With both bytes marked as target it is hidden.
    const Case cases[] = {{"", 2, 100 - 6 + 12}, {"", 0, 100 - 6}, {"\x01\x01", 2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawnX);
        std::strcpy(imeCompStr, HAN.c_str());
        std::strcpy(imeCompAttr, c.attr);
        imeCompCursor = c.cursor;
        // Puts the blink in its visible phase, so that a missing cursor can only come from the
        // case itself.
        editState.editCursorBlink = CURSOR_BLINK_SHOW;
        int before = textItemCount;
        drawEditCursor();
        if (c.drawnX < 0) {
            EXPECT_EQ(textItemCount, before);
        } else {
            ASSERT_EQ(textItemCount, before + 1);
            EXPECT_EQ(textQueue.items[before].x, c.drawnX);
        }
    }
}

TEST_F(Ime, ResetDropsTheComposition)
{
    host->injectComposition(HAN_U8, 1, 0);
    pump();
    resetImeOpenStatus();
    EXPECT_EQ(imeCompStr[0], 0);
    // The reset clears the composition but leaves text input on; releaseIme is what turns it off.
    EXPECT_TRUE(host->textInputOn());
    // The next result of the host is typed as plain characters.
    host->injectText(HAN_U8);
    pump();
    EXPECT_EQ(std::string(chatInput.text), HAN);
    releaseIme();
    EXPECT_FALSE(host->textInputOn());
}

}   // namespace
