/*
 * Pushes real SDL text events through the SDL backend and the game's message pump and checks what
 * reaches the focused edit field and the IME globals. Composition text shows up only in the
 * globals, while committed text goes into the field as cp949 bytes. Focus drives the whole path:
 * giving a field the focus starts SDL text input and taking it away stops it, so the fixture
 * focuses a field before each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/game.h"
#include "game/shell.h"
#include "platform/sdl_backend.h"
#include "platform/textinput.h"
#include "ui/edit.h"
#include "ui/ime.h"

namespace {

// 한 and 글 in UTF-8 and in cp949.
const char* HAN_U8 = "\xed\x95\x9c";
const char* GEUL_U8 = "\xea\xb8\x80";
const std::string HAN = "\xc7\xd1";
const std::string GEUL = "\xb1\xdb";

class SdlText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL picks its video driver when video starts, so this must be set before the backend is
        // made.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        sdl = plat::makeSdlBackend();
        ASSERT_NE(sdl, nullptr);
        plat::setBackend(sdl.get());
        resetAllState();
        initEditField(&field, 0, 0, 0, 0, 0, nullptr, 1, 78, 0, 0);
        setFocusEdit(&field);
    }

    void TearDown() override
    {
        // Dropping the focus switches text input off through the backend, so it comes first, while
        // the backend is still installed; the backend is destroyed only after it has been
        // detached.
        setFocusEdit(nullptr);
        plat::setBackend(nullptr);
        sdl.reset();
    }

    static void pushEditing(const char* utf8, int start, int length)
    {
        SDL_Event ev{};
        ev.type = SDL_TEXTEDITING;
        // The event starts out zeroed and the last byte is never written, so a text that is too
        // long is cut but still terminated.
        std::strncpy(ev.edit.text, utf8, sizeof ev.edit.text - 1);
        ev.edit.start = start;
        ev.edit.length = length;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
    }

    static void pushEditingExt(const char* utf8, int start, int length)
    {
        SDL_Event ev{};
        ev.type = SDL_TEXTEDITING_EXT;
        // This event form carries a pointer and not a fixed array, so the text is not limited in
        // length, and it must come from SDL's allocator to be released with SDL_free.
        ev.editExt.text = SDL_strdup(utf8);   // freed by the backend
        ev.editExt.start = start;
        ev.editExt.length = length;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
    }

    static void pushText(const char* utf8)
    {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
    }

    std::string text() const { return std::string(field.text, (size_t)field.length); }

    std::unique_ptr<plat::Backend> sdl;
    EDIT_FIELD field;
};

TEST_F(SdlText, CompositionAndResultReachTheFieldOnce)
{
    EXPECT_TRUE(SDL_IsTextInputActive());
    pushEditing(HAN_U8, 1, 0);
    pumpMessages();
    EXPECT_EQ(std::string(imeCompStr), HAN);
    EXPECT_EQ(imeCompCursor, 2);
    // An unfinished composition leaves the field untouched; only the commit below adds bytes to
    // it.
    EXPECT_EQ(field.length, 0);
    EXPECT_EQ(imeConversionMode, plat::IME_MODE_NATIVE);

    pushText(HAN_U8);
    // The selection covers the first of two characters, so its two bytes get attribute 1, the
    // other two get 2, and the cursor stays at byte 0.
    pushEditingExt((std::string(GEUL_U8) + HAN_U8).c_str(), 0, 1);
    pumpMessages();
    EXPECT_EQ(text(), HAN);
    EXPECT_EQ(std::string(imeCompStr), GEUL + HAN);
    EXPECT_EQ(std::string(imeCompAttr), "\x01\x01\x02\x02");
    EXPECT_EQ(imeCompCursor, 0);

    // The IME clears its composition and then commits: the bytes come once.
    pushEditing("", 0, 0);
    pushText((std::string(GEUL_U8) + "a").c_str());
    pumpMessages();
    EXPECT_EQ(imeCompStr[0], 0);
    EXPECT_EQ(text(), HAN + GEUL + "a");
}

TEST_F(SdlText, PasswordFieldTakesCharactersButNoComposition)
{
    // Differs from the fixture's field in the 16 and in the last argument, 1. With it focused the
    // IME counts as closed, so the composition is dropped, yet the committed character still
    // arrives.
    initEditField(&field, 0, 0, 0, 0, 0, nullptr, 1, 16, 0, 1);
    setFocusEdit(&field);
    EXPECT_EQ(getImeOpenStatus(), 0);
    pushEditing(HAN_U8, 1, 0);
    pushText(HAN_U8);
    pumpMessages();
    EXPECT_EQ(imeCompStr[0], 0);
    EXPECT_EQ(text(), HAN);
}

TEST_F(SdlText, FocusSwitchesTextInputAndClipboardPastes)
{
    setFocusEdit(nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
    setFocusEdit(&field);
    EXPECT_TRUE(SDL_IsTextInputActive());
    // SDL's clipboard holds UTF-8; the layer hands it back in cp949.
    ASSERT_EQ(SDL_SetClipboardText((std::string(GEUL_U8) + "x").c_str()), 0);
    EXPECT_EQ(plat::getClipboardText(), GEUL + "x");
    plat::setTextInputRect(10, 20, 1, 12);   // no window: still harmless
}

}   // namespace
