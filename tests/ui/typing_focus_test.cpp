// Typed text through the game's message pump while a server's text input
// opens: the keys of each frame go to the field that has the keyboard when
// that frame's messages are pumped. The box takes the keyboard in the frame
// it is first drawn in, so every key typed once it shows is the box's; a key
// typed while it still opens stays in the chat line, not lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell.h"
#include "platform/keys.h"
#include "ui/edit.h"
#include "windows/service/msgbox.h"
#include "windows/service/service_fixture.h"

namespace {

constexpr int OBJ = 320;
constexpr int FRAMES_MAX = 60;

class TypingFocus : public ServiceTest {
protected:
    static WINDOW* box() { return findOpenWindow(WINDOW_SERVER_DIALOG_2); }
    static void pressOn(const WINDOW* w, int control)
    {
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 5, w->y + c.y + 5, MOUSE_LEFT_DOWN);
    }

    // A capital typed as the X server delivers it: Shift, the letter's key
    // with its text, both released.
    void typeCapital(const char* letter)
    {
        host->inject(plat::Msg{plat::MSG_KEYDOWN, plat::VKEY_SHIFT});
        host->inject(plat::Msg{plat::MSG_KEYDOWN, plat::VKEY_A});
        host->injectText(letter);
        host->inject(plat::Msg{plat::MSG_KEYUP, plat::VKEY_A});
        host->inject(plat::Msg{plat::MSG_KEYUP, plat::VKEY_SHIFT});
    }

    // One frame in the main loop's order: the pump, the server's line in
    // frame 0, then the tasks and the windows.
    static void frame(int n)
    {
        pumpMessages();
        if (n == 0)
            wn(1, 1 | 2, 37, OBJ, "What is your name?");
        tick();
    }
};

TEST_F(TypingFocus, KeysTypedOnceTheBoxShowsAreItsOwnAndEarlierOnesStayInTheChatLine)
{
    // When the first key is typed: in the frame of the server's line, in the
    // frame the box opens in (its pump comes first), in the next one.
    enum When { WITH_THE_LINE, OPENING_FRAME, FRAME_AFTER };
    struct Case {
        const char* name;
        When when;
        const char* boxText;
        const char* chatText;
    };
    const Case cases[] = {
        {"with the server's line", WITH_THE_LINE, "rin", "A"},
        {"in the frame the box opens", OPENING_FRAME, "rin", "A"},
        {"in the first frame after the box is drawn", FRAME_AFTER, "Arin", ""},
    };
    // The frame the box opens in, counted from the server's line.
    int opening = -1;
    for (int f = 0; f < FRAMES_MAX && opening < 0; f++) {
        frame(f);
        if (box())
            opening = f;
    }
    ASSERT_GT(opening, 0) << "the box opens with an effect";
    ASSERT_EQ(pFocusEdit, &dialogBoxWindow.dialogEdit);
    pressOn(box(), DB_BUTTON + 1);
    tick(2);
    ASSERT_EQ(box(), nullptr);
    sent();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chatInput = EDIT_FIELD{};
        ASSERT_EQ(pFocusEdit, &chatInput);
        int typeAt = c.when == WITH_THE_LINE ? 0 : c.when == OPENING_FRAME ? opening : opening + 1;
        for (int f = 0; f <= opening + 1; f++) {
            if (f == typeAt)
                typeCapital("A");
            frame(f);
            EXPECT_EQ(box() != nullptr, f >= opening) << "frame " << f;
        }
        host->injectText("rin");
        frame(opening + 2);
        EXPECT_STREQ(dialogBoxWindow.dialogEdit.text, c.boxText);
        EXPECT_STREQ(chatInput.text, c.chatText);
        ASSERT_NE(box(), nullptr);
        pressOn(box(), DB_BUTTON);
        EXPECT_EQ(sent(), std::vector<std::string>{reply(37, OBJ, 1, c.boxText)});
        tick(2);
        EXPECT_EQ(pFocusEdit, &chatInput) << "the chat line has the keyboard back, with what it was given";
        EXPECT_STREQ(chatInput.text, c.chatText);
    }
}

}   // namespace
