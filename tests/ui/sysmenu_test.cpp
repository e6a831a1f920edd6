/*
 * Works the system menu through its window handler: an entry is pressed, its drawer slides out
 * over several draws, and only then are the drawer's buttons used. The settings behind the buttons
 * are globals, so each test checks both the global and what the window shows, plays or hints. The
 * last test closes the menu in several ways and follows the settings from the globals into
 * saveData, to the file and back into the slot table.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/chardata.h"
#include "core/keystate.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "core/soundsettings.h"
#include "dialog_support.h"
#include "graphics/display.h"
#include "platform/keys.h"
#include "ui/dialogs.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/shortcuts.h"
#include "ui/sysmenu.h"
#include "ui/winsys.h"

namespace {

// The entries of the four drawers.
enum : int {
    // The order of the entries is also that of the drawer panels: the music entry, SM_ENTRY + 2,
    // shows SM_PANEL + 2.
    ENTRY_LOGOUT = SM_ENTRY,
    ENTRY_OPTIONS = SM_ENTRY + 1,
    ENTRY_MUSIC = SM_ENTRY + 2,
    ENTRY_GRAPHICS = SM_ENTRY + 3,
};

class SystemMenu : public DialogTest {
protected:
    WINDOW* openMenu()
    {
        WINDOW* w = openWindow(WINDOW_SYSTEM_MENU);
        // played hands over the sounds heard so far and starts a new list. Calling it here drops
        // the opening sounds, so later checks see only their own.
        played();
        return w;
    }

    // Slides the open drawer out (bounded; 14 frames are needed).
    static void slideOut(WINDOW* w)
    {
        // The position runs from 0 down to a negative limit, hence the greater-than test. The
        // bound stops the loop if the drawer does not move.
        for (int f = 0; f < 20 && systemMenuWindow.sysMenuDrawerPos > SYSMENU_DRAWER_OUT; f++)
            draw(w);
    }
};

TEST_F(SystemMenu, DrawerSlidesOutAndShowsItsButtonsOnlyOnTheFourteenthFrame)
{
    WINDOW* w = openMenu();
    ASSERT_NE(w, nullptr);
    // This range covers the controls of all the drawers. They stay inactive until an entry is
    // pressed and its drawer is fully out.
    for (int i = SM_TOWN; i < SM_TAB; i++)
        EXPECT_FALSE(active(w, i)) << i;
    EXPECT_EQ(handle(w, ENTRY_LOGOUT, MF_LEFT_DOWN), 1);
    slideOut(w);
    EXPECT_TRUE(active(w, SM_TOWN));
    EXPECT_TRUE(active(w, SM_SERVERS));

    // Another entry: the log-out drawer vanishes at once, the music one slides.
    EXPECT_EQ(handle(w, ENTRY_MUSIC, MF_LEFT_DOWN), 1);
    EXPECT_FALSE(active(w, SM_TOWN));
    EXPECT_FALSE(active(w, SM_SERVERS));
    EXPECT_FALSE(active(w, SM_PANEL));
    EXPECT_TRUE(active(w, SM_PANEL + 2));
    EXPECT_EQ(graphic(w, ENTRY_MUSIC), 243909);
    // The step shrinks by one pixel each frame, from 17 down to 5, which reaches -143. The last
    // step is cut from 4 to 3 by the limit of -146.
    const int pos[] = {-17, -33, -48, -62, -75, -87, -98, -108, -117, -125, -132, -138, -143, -146};
    for (int f = 0; f < 14; f++) {
        SCOPED_TRACE(f + 1);
        draw(w);
        EXPECT_EQ(systemMenuWindow.sysMenuDrawerPos, pos[f]);
        // Position and width change together so that the right edge stays put: -1 + 17 = 16 in the
        // first frame and -130 + 146 = 16 in the last. The panel seems to come out from behind the
        // menu.
        EXPECT_EQ(w->controls[SM_PANEL + 2].x, pos[f] + 16);
        EXPECT_EQ(static_cast<CTL_IMAGE_DATA*>(w->controls[SM_PANEL + 2].data)->width, -pos[f]);
        // The buttons come alive only in the frame that reaches the limit, so a half open drawer
        // cannot be clicked.
        for (int i = SM_BGM_DIGITS; i <= SM_CHAT_SOUND; i++)
            EXPECT_EQ(active(w, i), f == 13) << i;
    }
    // One draw more, to show that the drawer stops at its limit.
    draw(w);
    EXPECT_EQ(systemMenuWindow.sysMenuDrawerPos, -146);

    // The open drawer's entry closes it at once.
    played();
    // Closing has no slide: the drawer number is -1 and the buttons are off right after the press,
    // without a draw.
    EXPECT_EQ(handle(w, ENTRY_MUSIC, MF_LEFT_DOWN), 1);
    EXPECT_EQ(played(), std::vector<int>{51});
    EXPECT_EQ(systemMenuWindow.sysMenuDrawer, -1);
    for (int i = SM_TOWN; i < SM_TAB; i++)
        EXPECT_FALSE(active(w, i)) << i;
    EXPECT_EQ(graphic(w, ENTRY_MUSIC), 243908);
}

TEST_F(SystemMenu, GraphicsDrawerMarksTheModeInEffect)
{
    for (int mode = 1; mode <= 4; mode++) {
        SCOPED_TRACE(mode);
        closeAllWindows();
        drawMode = (uint8_t)mode;
        WINDOW* w = openMenu();
        ASSERT_NE(w, nullptr);
        handle(w, ENTRY_GRAPHICS, MF_LEFT_DOWN);
        slideOut(w);
        // The mark index is the mode itself, so mark 0 stays off for the modes 1 to 4 tried here.
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(active(w, SM_MARK + k), k == mode) << k;
        // The mark of the mode already in effect does not take the click; the handler returns 0.
        EXPECT_EQ(handle(w, SM_MARK + mode, MF_OVER | MF_LEFT_DOWN), 0);
    }
}

TEST_F(SystemMenu, VolumesStopAtTheirLimits)
{
    // Written as bytes, so the comparison does not depend on the encoding of this source file.
    const char noLower[] = "\xB4\xF5 \xC0\xCC\xBB\xF3 \xC0\xBD\xB7\xAE\xC0\xBA \xB3\xBB\xB7\xC1\xB0\xA1\xC1\xF6 "
                           "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";
    const char noHigher[] = "\xB4\xF5 \xC0\xCC\xBB\xF3 \xC0\xBD\xB7\xAE\xC0\xBA \xBF\xC3\xB6\xF3\xB0\xA1\xC1\xF6 "
                            "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";
    // At a limit the click is still handled, but the volume stays and sound 55 is played in place
    // of 51. The pointers let one loop serve both volumes.
    struct Case {
        const char* what;
        int* volume;
        const char* text;
        int control;
        int start, end, sound;
        const char* limitHint;   // null: the normal help text
    } cases[] = {
        {"music up at 15", &bgmVolume, systemMenuWindow.bgmVolumeText, SM_BGM_UP, 15, 15, 55, noHigher},
        {"music down at 0", &bgmVolume, systemMenuWindow.bgmVolumeText, SM_BGM_DOWN, 0, 0, 55, noLower},
        {"music up", &bgmVolume, systemMenuWindow.bgmVolumeText, SM_BGM_UP, 14, 15, 51, nullptr},
        {"music down", &bgmVolume, systemMenuWindow.bgmVolumeText, SM_BGM_DOWN, 1, 0, 51, nullptr},
        {"effects up at 15", &seVolume, systemMenuWindow.seVolumeText, SM_SE_UP, 15, 15, 55, noHigher},
        {"effects down at 0", &seVolume, systemMenuWindow.seVolumeText, SM_SE_DOWN, 0, 0, 55, noLower},
        {"effects down", &seVolume, systemMenuWindow.seVolumeText, SM_SE_DOWN, 9, 8, 51, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        // The other volume is kept away from both limits, so a hint about a limit can come only
        // from the one being tested.
        bgmVolume = seVolume = 7;
        *c.volume = c.start;
        WINDOW* w = openMenu();
        ASSERT_NE(w, nullptr);
        handle(w, ENTRY_MUSIC, MF_LEFT_DOWN);
        slideOut(w);
        hintText[0] = 0;
        // Pointing comes before clicking, so the hint goes by the volume before the change: at 14
        // the up button still shows the normal help, although the click then reaches 15.
        handle(w, c.control, MF_OVER);
        // The limit texts are Korean, the menu's help texts GBK.
        if (c.limitHint) {
            EXPECT_STREQ(hintText, c.limitHint);
            EXPECT_EQ(hintTextGbk, 0);
        } else {
            EXPECT_STRNE(hintText, noLower);
            EXPECT_STRNE(hintText, noHigher);
            EXPECT_EQ(hintTextGbk, 1);
        }
        played();
        EXPECT_EQ(handle(w, c.control, MF_OVER | MF_LEFT_DOWN), 1);
        EXPECT_EQ(*c.volume, c.end);
        // The digits have to follow within the click itself, since nothing is drawn in between.
        EXPECT_EQ(std::string(c.text), std::to_string(c.end));
        EXPECT_EQ(played(), std::vector<int>{c.sound});
    }
}

TEST_F(SystemMenu, OneDigitVolumeSitsFurtherRight)
{
    int x[2] = {};
    // One and two digits. The larger x of the shorter number shows that the text is not simply
    // aligned at the left.
    const int volumes[2] = {5, 10};
    for (int i = 0; i < 2; i++) {
        closeAllWindows();
        bgmVolume = volumes[i];
        WINDOW* w = openMenu();
        ASSERT_NE(w, nullptr);
        handle(w, ENTRY_MUSIC, MF_LEFT_DOWN);
        slideOut(w);
        x[i] = w->controls[SM_BGM_DIGITS].x;
    }
    EXPECT_GT(x[0], x[1]);
}

TEST_F(SystemMenu, TogglesFlipTheirSettings)
{
    struct Case {
        int control;
        int entry;
        // A function and not a pointer, because the settings do not all have the same type;
        // skipVBlankWait needs a cast.
        std::function<int()> get;
        int onGraphic, offGraphic;
    } cases[] = {
        {SM_ITEM_MOVE, ENTRY_OPTIONS, [] { return itemMoveMode; }, 243931, 243934},
        {SM_CURSOR, ENTRY_OPTIONS, [] { return smoothCursor; }, 243937, 243940},
        {SM_STEREO, ENTRY_MUSIC, [] { return stereoFlag; }, 243951, 243954},
        {SM_CHAT_SOUND, ENTRY_MUSIC, [] { return chatSoundOn; }, 245371, 245368},
        {SM_VSYNC, ENTRY_GRAPHICS, [] { return (int)skipVBlankWait; }, 243964, 243961},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        closeAllWindows();
        WINDOW* w = openMenu();
        ASSERT_NE(w, nullptr);
        handle(w, c.entry, MF_LEFT_DOWN);
        slideOut(w);
        ASSERT_TRUE(active(w, c.control));
        // Two clicks try both directions, whatever the setting was at the start, and leave it as
        // it was.
        for (int k = 0; k < 2; k++) {
            int before = c.get();
            played();
            EXPECT_EQ(handle(w, c.control, MF_LEFT_DOWN), 1);
            EXPECT_EQ(c.get(), before ? 0 : 1);
            EXPECT_EQ(played(), std::vector<int>{51});
            EXPECT_TRUE(w->flags & WF_RAISE);
            // The picture is checked after a handler call without any mouse flags, which shows the
            // button in its plain state.
            handle(w, c.control, 0);
            EXPECT_EQ(graphic(w, c.control), c.get() ? c.onGraphic : c.offGraphic);
        }
    }

    // The shortcut layout steps 0, 1, 0; another value only steps.
    closeAllWindows();
    WINDOW* w = openMenu();
    handle(w, ENTRY_OPTIONS, MF_LEFT_DOWN);
    slideOut(w);
    shortcutMode = 0;
    const int modes[] = {1, 0, 1};
    for (int m : modes) {
        handle(w, SM_SHORTCUT, MF_LEFT_DOWN);
        EXPECT_EQ(shortcutMode, m);
    }
    // The layout is 1 after the three clicks, so this is the picture for that layout with the
    // pointer over the button.
    handle(w, SM_SHORTCUT, MF_OVER);
    EXPECT_EQ(graphic(w, SM_SHORTCUT), 245352);
    // Only a value of 1 goes back to 0; from 5 the click leads to 6.
    shortcutMode = 5;
    handle(w, SM_SHORTCUT, MF_LEFT_DOWN);
    EXPECT_EQ(shortcutMode, 6);
    // The layout is a global and would carry over into other tests.
    shortcutMode = 0;
}

// At namespace scope, so that the hook's lambda can reach it without a capture.
int townCalls;

TEST_F(SystemMenu, ReturnToTownAndToTheServerList)
{
    townCalls = 0;
    uiHooks.returnToTown = [] { townCalls++; };
    // Returning to town during a battle also moves the battle on, from sub state 3 to 7.
    procNo = PROC_BATTLE;
    procSubNo = 3;
    WINDOW* w = openMenu();
    ASSERT_NE(w, nullptr);
    handle(w, ENTRY_LOGOUT, MF_LEFT_DOWN);
    slideOut(w);
    played();
    EXPECT_EQ(handle(w, SM_TOWN, MF_LEFT_DOWN), 1);
    EXPECT_EQ(townCalls, 1);
    EXPECT_EQ(procSubNo, 7);
    EXPECT_EQ(played(), std::vector<int>{60});
    EXPECT_EQ(handle(w, SM_SERVERS, MF_LEFT_DOWN), 1);
    // The press only requests the log-out process as the next one.
    EXPECT_EQ(nextProcNo, PROC_LOGOUT);
    EXPECT_EQ(played(), std::vector<int>{60});
    EXPECT_NE(findOpenWindow(WINDOW_SYSTEM_MENU), nullptr);   // the menu stays open
}

TEST_F(SystemMenu, EveryWayOfClosingWritesTheSettings)
{
    // Each road ends the window by a different path, and the settings must be written whichever
    // one is taken.
    struct Road {
        const char* what;
        std::function<void(WINDOW*)> close;
    } roads[] = {
        {"close button",
         [](WINDOW* w) {
             // A point 5 pixels inside the button, in screen coordinates. The first frame sees the
             // press and the second the release.
             mouse.x = w->x + w->controls[SM_CLOSE].x + 5;
             mouse.y = w->y + w->controls[SM_CLOSE].y + 5;
             mouse.events |= MOUSE_LEFT_DOWN;
             mouse.held |= MOUSE_HELD_LEFT;
             frame();
             mouse.held = 0;
             frame();
         }},
        {"Esc shortcut",
         [](WINDOW*) {
             // Set by hand for a single call and cleared before the frame, so that the key acts
             // once.
             keyState[plat::VKEY_ESCAPE] = KEY_TRIGGER | KEY_DOWN | KEY_HOLD;
             handleShortcutKeys();
             keyState[plat::VKEY_ESCAPE] = 0;
             frame();
         }},
        {"a dialog replaces it", [](WINDOW*) { openWindow(WINDOW_CONFIRM); }},
        {"all windows close", [](WINDOW*) { closeAllWindows(); }},
    };
    // One slot, with its folder on disk, is enough for saving. The platform layer's folder cache
    // is dropped because the folder is made here behind its back.
    initSlotPaths();
    slotCount = 1;
    slotOrder[0] = 0;
    currentSlot = 0;
    std::filesystem::create_directories("data/0");
    plat::forgetFolderCache();
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        closeAllWindows();
        // Without the old file, finding one after closing proves that this road wrote it.
        std::filesystem::remove("data/0/save.dat");
        // Keeps the pointer off the window, so that only the road under test can close it.
        mouse.x = mouse.y = -100;
        WINDOW* w = openMenu();
        ASSERT_NE(w, nullptr);
        bgmVolume = 9;
        seVolume = 4;
        itemMoveMode = 1;
        initDefaultSlot(0);
        saveData = saveSlotTable[0];
        // The saved values are made different from the live ones, so the checks below pass only if
        // closing copies them over.
        saveData.bgmVolume = saveData.seVolume = saveData.itemMoveMode = 0;
        r.close(w);
        EXPECT_EQ(findOpenWindow(WINDOW_SYSTEM_MENU), nullptr);
        EXPECT_EQ(saveData.bgmVolume, 9);
        EXPECT_EQ(saveData.seVolume, 4);
        EXPECT_EQ(saveData.itemMoveMode, 1);
        EXPECT_TRUE(std::filesystem::exists("data/0/save.dat"));
        // What the next start reads back.
        saveSlotTable[0] = {};
        // The slot was blanked just before, so these values can come only from the file.
        ASSERT_EQ(readSaveSlot(0), 1);
        EXPECT_EQ(saveSlotTable[0].bgmVolume, 9);
        EXPECT_EQ(saveSlotTable[0].seVolume, 4);
        std::vector<int> heard = played();
        // The closing sound is searched for and not compared as a whole list, since a road may
        // play others as well.
        EXPECT_NE(std::find(heard.begin(), heard.end(), 57), heard.end());
    }
}

}   // namespace
