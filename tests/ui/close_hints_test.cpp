// The hint line of the bottom bar draws each close or cancel hint in the code
// page its text is stored in: the common close button, the hotkey window's,
// the cancel of list 45 and the first button of the character selection are
// GBK; the cancel of list 44 and the back button of 46 are cp949.
#include <cstring>

#include "graphics/font.h"
#include "ui/dialogs.h"
#include "ui/hotkey.h"
#include "ui/locbar.h"
#include "ui/sysmenu.h"
#include "window_support.h"

namespace {

using CloseHints = WindowTest;

const char kClose[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";     // 关闭这个窗口。 (GBK)
const char kStop[] = "\xC1\xDF\xC1\xF6\xC7\xD5\xB4\xCF\xB4\xD9. ";                    // 중지합니다.
const char kBack[] = "\xB5\xDA\xB7\xCE \xB5\xB9\xBE\xC6\xB0\xA9\xB4\xCF\xB4\xD9. ";   // 뒤로 돌아갑니다.

// The code page of the queued text with these bytes; -1 when none is queued.
int queuedCodepage(const char* text)
{
    for (int i = 0; i < textItemCount; i++)
        if (std::strcmp(textQueue.items[i].text, text) == 0)
            return (int)textQueue.items[i].codepage;
    return -1;
}

TEST_F(CloseHints, EachHintIsDrawnInItsCodePage)
{
    struct Case {
        int window, control;
        const char* hint;
        TextCodepage codepage;
    } cases[] = {
        {WINDOW_HOTKEYS, HK_CLOSE, kClose, TextCodepage::GBK},
        {WINDOW_LOCATION_BAR, LB_CLOSE, kClose, TextCodepage::GBK},
        {WINDOW_GESTURE_BAR, GB_CLOSE, kClose, TextCodepage::GBK},
        {WINDOW_SYSTEM_MENU, SM_CLOSE, kClose, TextCodepage::GBK},
        {WINDOW_LIST_SELECT_2, LS_CANCEL, kClose, TextCodepage::GBK},
        {WINDOW_CHAR_SELECT_LIST, CSEL_FIRST, kClose, TextCodepage::GBK},
        {WINDOW_LIST_SELECT, LS_CANCEL, kStop, TextCodepage::CP949},
        {WINDOW_CHAR_SELECT_LIST, CSEL_SECOND, kBack, TextCodepage::CP949},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << "/" << c.control);
        closeAllWindows();
        ASSERT_NE(openWindow(WINDOW_BOTTOM_BAR), nullptr);
        WINDOW* w = openWindow(c.window);
        ASSERT_NE(w, nullptr);
        frame();   // both in their places
        const CONTROL& button = w->controls[c.control];
        mouse.x = w->x + button.x + 2;
        mouse.y = w->y + button.y + 2;
        textItemCount = 0;
        clearTextQueue();
        frame();
        EXPECT_EQ(queuedCodepage(c.hint), (int)c.codepage);
        mouse.x = mouse.y = -100;
    }
}

}   // namespace
