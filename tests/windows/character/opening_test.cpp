/*
 * Checks how the four character windows share one place on screen and are opened by a key, by the
 * bottom bar and by the icons of the status panel. Whichever way is used, the windows act as one
 * row: closing takes them all, and an icon's window replaces the one that stood there. The row's
 * position lives in windowSaveTbl, written alike for all four, so a reopened row appears where the
 * last one was left.
 */
#include <array>
#include <vector>

#include "char_support.h"
#include "core/keystate.h"
#include "platform/keys.h"
#include "ui/hud.h"
#include "ui/shortcuts.h"
#include "windows/character/status.h"

namespace {

constexpr std::array<int, 4> kRow{WINDOW_CHAR_STATUS, WINDOW_CHAR_DETAILS, WINDOW_TITLES, WINDOW_OWN_PROFILE};

class CharOpening : public CharWindowTest {
protected:
    // The ids come in the order of kRow, whatever order the windows were opened in.
    static std::vector<int> openOnes()
    {
        std::vector<int> out;
        for (int id : kRow)
            if (isOpen(id))
                out.push_back(id);
        return out;
    }

    // One frame with Ctrl and the key down.
    static void ctrl(int vk)
    {
        // The trigger is cleared after its frame, or the next frame would toggle the row again.
        keyState[plat::VKEY_CONTROL] = KEY_HOLD;
        keyState[vk] = KEY_TRIGGER;
        frame();
        keyState[plat::VKEY_CONTROL] = 0;
        keyState[vk] = 0;
    }
};

TEST_F(CharOpening, TheCharacterKeyOpensTheStatusWindowAndClosesTheWholeRow)
{
    struct Case {
        // The shortcut mode decides the key: Ctrl+Q in mode 1, Ctrl+W in mode 0.
        int mode, key;
    } cases[] = {{1, 'Q'}, {0, 'W'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        shortcutMode = c.mode;
        ctrl(c.key);
        WINDOW* w = waitOpen(WINDOW_CHAR_STATUS);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->controlCount, CSW_COUNT);
        openAt(WINDOW_OWN_PROFILE, 330, 100);
        // Empties the record of effects, so the 57 below can only come from the closing press.
        played();
        ctrl(c.key);
        EXPECT_EQ(played(), std::vector<int>{57});
        frame();
        EXPECT_TRUE(openOnes().empty());
    }
}

TEST_F(CharOpening, TheBarButtonReopensTheRowWhereItsLastWindowStood)
{
    WINDOW* bar = openWindow(WINDOW_BOTTOM_BAR);
    ASSERT_NE(bar, nullptr);
    click(bar, barButtonControl(BAR_CHARACTER));
    WINDOW* status = waitOpen(WINDOW_CHAR_STATUS);
    ASSERT_NE(status, nullptr);
    frame();
    EXPECT_EQ(graphic(bar, barButtonControl(BAR_CHARACTER)), 244062);

    // Switched to the details and moved: the button closes it and the whole
    // row keeps its place.
    click(status, CSW_DETAILS_TAB);
    frame();
    WINDOW* details = findOpenWindow(WINDOW_CHAR_DETAILS);
    ASSERT_NE(details, nullptr);
    // Moves the window directly, as a drag would leave it; the close then has to save 100, 120 for
    // all four ids, not just for the details.
    details->x = 100;
    details->y = 120;
    played();
    click(bar, barButtonControl(BAR_CHARACTER));
    EXPECT_EQ(played(), std::vector<int>{57});
    frame();
    EXPECT_TRUE(openOnes().empty());
    for (int id : kRow) {
        EXPECT_EQ(windowSaveTbl[id].x, 100) << id;
        EXPECT_EQ(windowSaveTbl[id].y, 120) << id;
    }
    // The button brings back the status window although the details were closed last; only the
    // place is remembered.
    click(bar, barButtonControl(BAR_CHARACTER));
    status = waitOpen(WINDOW_CHAR_STATUS);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->x, 100);
    EXPECT_EQ(status->y, 120);
}

TEST_F(CharOpening, TheStatusIconsOpenTheirWindowInPlaceOfTheOthersOfTheRow)
{
    struct Case {
        int icon;
        int opens;
    } cases[] = {{SP_BONUS, WINDOW_CHAR_DETAILS}, {SP_INJURY, WINDOW_CHAR_STATUS}};
    WINDOW* panel = openWindow(WINDOW_STATUS_LARGE);
    ASSERT_NE(panel, nullptr);
    unspentBonusPoints = 3;
    playerStatus.injuryLevel = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // Each icon is tried with the profile and with the titles open, so the expected single id
        // proves the old window went.
        for (int id : {WINDOW_OWN_PROFILE, WINDOW_TITLES}) {
            openAt(id, 330, 100);
            frame();
            click(panel, c.icon);
            ASSERT_NE(waitOpen(c.opens), nullptr);
            frame();
            EXPECT_EQ(openOnes(), std::vector<int>{c.opens}) << id;
            // Closed by its flag, which takes effect in the next frame, so the next round starts
            // with an empty row.
            findOpenWindow(c.opens)->flags |= WF_CLOSE;
            frame();
        }
    }
}

}   // namespace
