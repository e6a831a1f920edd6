/*
 * Runs the system menu, a window with a fixed table of controls and four side drawers that slide
 * out one at a time. installSystemMenu hands the table and three callbacks to the window system. A
 * press in handleEntry records the drawer in systemMenuWindow and activates its panel; each
 * drawSystemMenu call then moves it one step through sysMenuSlideTbl, and slideDrawer shows its
 * buttons at the end of the slide. The button handlers change the settings variables directly, and
 * closeSystemMenu collects and writes them. Handlers and slides act on the current window's
 * controls, so the menu must be the window being run.
 */
#include "ui/sysmenu.h"

#include <cstdio>

#include "core/chardata.h"
#include "core/charslot.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "core/soundsettings.h"
#include "graphics/display.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/shortcuts.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

SYSTEM_MENU_WINDOW systemMenuWindow;

namespace {

// Stored in procSubNo by handleTown when the press comes during PROC_BATTLE.
constexpr int BATTLE_END_SUB = 7;

// From SM_TOWN (8) to the last panel (27 + 4 - 1 = 30): everything belonging to a drawer. The
// entries and the close button lie below this range and SM_TAB above it, so hideDrawers leaves
// them alone. New drawer controls must be numbered inside it.
constexpr int SM_DRAWER_FIRST = SM_TOWN;
constexpr int SM_DRAWER_LAST = SM_PANEL + SYSMENU_DRAWERS - 1;
constexpr int DRAW_MODE_MARKS = 5;
constexpr int DIGITS_FIELD_W = 37;
constexpr int DIGITS_SIZE = 3;

// GBK help texts, and the two Korean volume-limit texts.
const char kHelpClose[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";   // 关闭这个窗口。
const char kHelpTown[] = "\xBB\xD8\xB5\xBD\xB3\xC7\xC4\xDA\xB5\xC7\xC2\xBD\xB5\xE3";    // 回到城内登陆点
const char kHelpServers[] =
    "\xBB\xD8\xB5\xBD\xB7\xFE\xCE\xF1\xC6\xF7\xD1\xA1\xD4\xF1\xBB\xAD\xC3\xE6";   // 回到服务器选择画面
const char kHelpBgmDown[] = "\xB1\xB3\xBE\xB0\xD2\xF4\xC1\xBF\xBD\xB5\xB5\xCD";   // 背景音量降低
const char kHelpBgmUp[] = "\xB1\xB3\xBE\xB0\xD2\xF4\xC1\xBF\xCC\xE1\xB8\xDF";     // 背景音量提高
const char kHelpSeDown[] = "\xD2\xF4\xD0\xA7\xD2\xF4\xC1\xBF\xBD\xB5\xB5\xCD";    // 音效音量降低
const char kHelpSeUp[] = "\xD2\xF4\xD0\xA7\xD2\xF4\xC1\xBF\xCC\xE1\xB8\xDF";      // 音效音量提高
const char kHelpNoLower[] = "\xB4\xF5 \xC0\xCC\xBB\xF3 \xC0\xBD\xB7\xAE\xC0\xBA \xB3\xBB\xB7\xC1\xB0\xA1\xC1\xF6 "
                            "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";   // 더 이상 음량은 내려가지 않습니다.
const char kHelpNoHigher[] = "\xB4\xF5 \xC0\xCC\xBB\xF3 \xC0\xBD\xB7\xAE\xC0\xBA \xBF\xC3\xB6\xF3\xB0\xA1\xC1\xF6 "
                             "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";   // 더 이상 음량은 올라가지 않습니다.
const char kHelpItemMove[] = "\xC9\xE8\xB6\xA8\xCE\xEF\xC6\xB7\xB5\xC4\xD2\xC6\xB6\xAF";   // 设定物品的移动
const char kHelpCursor[] = "\xBB\xAC\xCA\xF3\xD3\xCE\xB1\xEA\xC9\xE8\xB6\xA8";             // 滑鼠游标设定
const char kHelpSound[] = "\xC9\xE8\xB6\xA8\xC9\xF9\xD2\xF4\xC4\xA3\xCA\xBD";              // 设定声音模式
const char kHelpVsync[] = "\xC9\xA8\xC3\xE8\xCF\xDF\xCD\xAC\xB2\xBD\xC0";   // 扫描线同步 and a lone 0xC0
const char kHelpShortcut[] = "\xC8\xC8\xBC\xFC";                            // 热键
const char kHelpMarks[] = "\xC9\xA8\xC3\xE8\xCF\xDF\xC4\xA3\xCA\xBD";       // 扫描线模式
const char kHelpHotkeys[] = "\xC8\xC8\xBC\xFC\xB9\xDC\xC0\xED";             // 热键管理

// Graphics of one entry button and its GBK hint. The rows follow drawer order, since handleEntry
// indexes them with index - SM_ENTRY.
struct ENTRY_ROW {
    int normal, over, open;
    const char* help;
};
constexpr std::array<ENTRY_ROW, SYSMENU_DRAWERS> kEntries{{
    {243902, 243904, 243903, "\xB5\xC7\xB3\xF6\xD3\xCE\xCF\xB7"},   // 登出游戏
    {243905, 243907, 243906, "\xB2\xD9\xD7\xF7\xC9\xE8\xB6\xA8"},   // 操作设定
    {243908, 243910, 243909, "\xD2\xF4\xC0\xD6\xC9\xE8\xB6\xA8"},   // 音乐设定
    {243911, 243913, 243912, "\xBB\xE6\xCD\xBC\xC9\xE8\xB6\xA8"},   // 绘图设定
}};

// The buttons each drawer shows once it is fully out (drawer 3's mark is
// picked by the drawing mode).
struct DRAWER_ROW {
    int first, last;
};
constexpr std::array<DRAWER_ROW, SYSMENU_DRAWERS> kDrawerButtons{{
    {SM_TOWN, SM_SERVERS},
    {SM_ITEM_MOVE, SM_SHORTCUT},
    {SM_BGM_DIGITS, SM_CHAT_SOUND},
    {SM_VSYNC, SM_VSYNC},
}};

// The type test guards the cast, because what data points to depends on the control's type. Gives
// null for a missing control or another type.
CTL_IMAGE_DATA* imageOf(int index)
{
    CONTROL* c = curControlAt(index);
    return c && c->type == CTL_IMAGE ? static_cast<CTL_IMAGE_DATA*>(c->data) : nullptr;
}

void raiseMenu()
{
    if (pCurWindow)
        pCurWindow->flags |= WF_RAISE;
}

// A two-state button: base graphic and base + 2 under the mouse; true on a
// press (raised, effect 51), after which the caller flips its setting.
bool toggleFrame(int index, int flags, bool on, int onBase, int offBase, const char* help)
{
    int base = on ? onBase : offBase;
    // The graphic is chosen from the setting as it was before this press, so the flipped state
    // shows from the next run of the handler.
    setCurGraphic(index, (flags & MF_OVER) ? base + 2 : base);
    if (flags & MF_OVER)
        setHintTextGbk(help);
    if (!(flags & MF_LEFT_DOWN))
        return false;
    raiseMenu();
    playSe(WSND_MOVE, WSND_X);
    return true;
}

// Centres a number in its 37-wide field, which moves with the drawer. A text 17 wide in a drawer
// at -146 gets x = 10 - 146 + 69 = -67. The result depends on sysMenuDrawerPos, so it must be
// computed again once the drawer has moved.
void centreDigits(int index, const char* text)
{
    if (CONTROL* c = curControlAt(index))
        c->x = ((DIGITS_FIELD_W - getFixedTextWidth(text, DIGITS_SIZE)) >> 1) + systemMenuWindow.sysMenuDrawerPos + 69;
}

void writeVolumeTexts()
{
    SYSTEM_MENU_WINDOW& m = systemMenuWindow;
    std::snprintf(m.bgmVolumeText, sizeof m.bgmVolumeText, "%d", bgmVolume);
    std::snprintf(m.seVolumeText, sizeof m.seVolumeText, "%d", seVolume);
    centreDigits(SM_BGM_DIGITS, m.bgmVolumeText);
    centreDigits(SM_SE_DIGITS, m.seVolumeText);
}

// Returns to the state with no drawer out. Position goes back to 0 as well, since drawSystemMenu
// only slides while it is above SYSMENU_DRAWER_OUT; a leftover -146 would keep the next drawer
// from moving.
void hideDrawers()
{
    for (int i = SM_DRAWER_FIRST; i <= SM_DRAWER_LAST; i++)
        setCurActive(i, false);
    systemMenuWindow.sysMenuDrawer = -1;
    systemMenuWindow.sysMenuDrawerPos = 0;
}

// Places drawer n for a slide position from 0 down to -146. At -100 the panel's x is -84 and its
// visible width 16 + 84 = 100, so its right edge stays at 16 while it grows to the left. The width
// is capped at the control's own w.
void slideDrawer(int n, int pos)
{
    CONTROL* p = curControlAt(SM_PANEL + n);
    if (!p)
        return;
    p->x = pos + 16;
    if (CTL_IMAGE_DATA* d = imageOf(SM_PANEL + n)) {
        int w = 16 - p->x;
        d->width = w > p->w ? p->w : w;
    }
    // Buttons have fixed places for the fully open drawer, so they stay inactive until the slide
    // ends.
    bool out = pos <= SYSMENU_DRAWER_OUT;
    for (int i = kDrawerButtons[n].first; i <= kDrawerButtons[n].last; i++)
        setCurActive(i, out);
    // handleEntry wrote these texts while the position was still 0; writing them again centres the
    // digits for the final position.
    if (n == 2 && out)
        writeVolumeTexts();
    if (n == 3 && out) {
        // All five marks go off first so that at most one shows. A drawing mode outside 0-4 leaves
        // them all off. This runs on the last slide step, so a later mode change would not move
        // the mark while the drawer stays out.
        for (int k = 0; k < DRAW_MODE_MARKS; k++)
            setCurActive(SM_MARK + k, false);
        int mode = getDrawMode();
        if (mode >= 0 && mode < DRAW_MODE_MARKS)
            setCurActive(SM_MARK + mode, true);
    }
}

int handleClose(int index, int flags)
{
    showCurButtonGbk(index, flags, CLOSE_BUTTON_GRAPHIC, CLOSE_BUTTON_GRAPHIC + 2, CLOSE_BUTTON_GRAPHIC + 1,
                     kHelpClose);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // Only requests the close. No sound is played here, because closeSystemMenu plays it.
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    return 1;
}

int handleEntry(int index, int flags)
{
    int n = index - SM_ENTRY;
    if (n < 0 || n >= SYSMENU_DRAWERS)
        return 0;
    const ENTRY_ROW& e = kEntries[n];
    int result = 0;
    setCurGraphic(index, (flags & MF_OVER) ? e.over : e.normal);
    if (flags & MF_OVER)
        setHintTextGbk(e.help);
    if (flags & MF_LEFT_DOWN) {
        // Must be read before hideDrawers, which clears the panel's active state. It makes a press
        // on the open drawer's entry close it, while a press on another entry switches drawers.
        bool wasOpen = isCurActive(SM_PANEL + n);
        hideDrawers();
        if (!wasOpen) {
            systemMenuWindow.sysMenuDrawer = (int8_t)n;
            systemMenuWindow.sysMenuDrawerSpeed = SYSMENU_SLIDE_SPEED;
            setCurActive(SM_PANEL + n, true);
            // The buttons are still hidden at this point; giving them graphics from the current
            // settings has them right when the slide ends.
            if (n == 1) {
                setCurGraphic(SM_ITEM_MOVE, itemMoveMode ? 243931 : 243934);
                setCurGraphic(SM_CURSOR, smoothCursor ? 243937 : 243940);
            } else if (n == 2) {
                writeVolumeTexts();
            } else if (n == 3) {
                setCurGraphic(SM_VSYNC, skipVBlankWait ? 243964 : 243961);
            }
        }
        playSe(WSND_MOVE, WSND_X);
        result = 1;
    }
    // Tested after the press is handled, so a drawer opened just now already gives its entry the
    // open graphic, which also wins over the hover one.
    if (isCurActive(SM_PANEL + n))
        setCurGraphic(index, e.open);
    return result;
}

int handleHotkeys(int index, int flags)
{
    bool open = findOpenWindow(WINDOW_HOTKEYS) != nullptr;
    setCurGraphic(index, open ? 243915 : (flags & MF_OVER) ? 243916 : 243914);
    if (flags & MF_OVER)
        setHintTextGbk(kHelpHotkeys);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // The button toggles the hotkey window: a close request if it is open, otherwise the opening
    // animation.
    if (WINDOW* h = findOpenWindow(WINDOW_HOTKEYS)) {
        h->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    } else {
        openWindowAnim(WINDOW_HOTKEYS, 1, 0, nullptr);
    }
    return 1;
}

int handleTown(int index, int flags)
{
    showCurButtonGbk(index, flags, 243921, 243923, 243922, kHelpTown);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    raiseMenu();
    // The hook is empty after resetUiState until something installs it, hence the test.
    if (uiHooks.returnToTown)
        uiHooks.returnToTown();
    if (procNo == PROC_BATTLE)
        procSubNo = BATTLE_END_SUB;
    playSe(WSND_LEAVE, WSND_X);
    return 1;
}

int handleServers(int index, int flags)
{
    showCurButtonGbk(index, flags, 243924, 243926, 243925, kHelpServers);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    raiseMenu();
    requestProc(PROC_LOGOUT);
    playSe(WSND_LEAVE, WSND_X);
    return 1;
}

int handleItemMove(int index, int flags)
{
    if (toggleFrame(index, flags, itemMoveMode != 0, 243931, 243934, kHelpItemMove)) {
        itemMoveMode = !itemMoveMode;
        return 1;
    }
    return 0;
}

int handleCursor(int index, int flags)
{
    if (toggleFrame(index, flags, smoothCursor != 0, 243937, 243940, kHelpCursor)) {
        smoothCursor = !smoothCursor;
        // Called after the flip, so the system cursor follows the new value; the ! leaves exactly
        // 0 or 1, which the == 1 test relies on.
        plat::showSystemCursor(smoothCursor == 1);
        return 1;
    }
    return 0;
}

int handleShortcut(int index, int flags)
{
    // Each mode has a block of three graphics: 245347 and 245349 (hover) for mode 0, 245350 and
    // 245352 for mode 1.
    int row = shortcutMode == 1 ? 1 : 0;
    setCurGraphic(index, (flags & MF_OVER) ? 245349 + 3 * row : 245347 + 3 * row);
    if (flags & MF_OVER)
        setHintTextGbk(kHelpShortcut);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    raiseMenu();
    shortcutMode++;
    if (shortcutMode == 2)
        shortcutMode = 0;
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

// The four volume buttons: which volume, which way, its digits.
struct VOLUME_BUTTON {
    int* volume;
    char* text;
    int digits;
    int step;
    int normal;
    const char* help;
};
// The text pointers stay valid for the whole run because systemMenuWindow is a global that
// installSystemMenu resets in place.
constexpr VOLUME_BUTTON kBgmDown{&bgmVolume, systemMenuWindow.bgmVolumeText, SM_BGM_DIGITS, -1, 243030, kHelpBgmDown};
constexpr VOLUME_BUTTON kBgmUp{&bgmVolume, systemMenuWindow.bgmVolumeText, SM_BGM_DIGITS, 1, 243033, kHelpBgmUp};
constexpr VOLUME_BUTTON kSeDown{&seVolume, systemMenuWindow.seVolumeText, SM_SE_DIGITS, -1, 243030, kHelpSeDown};
constexpr VOLUME_BUTTON kSeUp{&seVolume, systemMenuWindow.seVolumeText, SM_SE_DIGITS, 1, 243033, kHelpSeUp};

// One handler body for four buttons. The row is a template argument because a ControlHandler
// receives just index and flags; each instance is a plain function that fits the table.
template <const VOLUME_BUTTON& B> int handleVolume(int index, int flags)
{
    // Keeps the volume within 0 to VOLUME_MAX. At 15 the up button plays the refusal sound and
    // changes nothing, yet still returns 1 for the press.
    bool atLimit = B.step < 0 ? *B.volume <= 0 : *B.volume >= VOLUME_MAX;
    const char* help = atLimit ? (B.step < 0 ? kHelpNoLower : kHelpNoHigher) : B.help;
    // The two limit texts are Korean.
    if (atLimit)
        showCurButton(index, flags, B.normal, B.normal + 2, B.normal + 1, help);
    else
        showCurButtonGbk(index, flags, B.normal, B.normal + 2, B.normal + 1, help);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    raiseMenu();
    if (atLimit) {
        playSe(WSND_REFUSE, WSND_X);
        return 1;
    }
    *B.volume += B.step;
    // Music volume needs this call after the variable changes; for the effect volume the handler
    // just updates the variable.
    if (B.volume == &bgmVolume)
        setBgmVolume();
    std::snprintf(B.text, VOLUME_TEXT_SIZE, "%d", *B.volume);
    // The text's width can change, as from 9 to 10, so it is centred again.
    centreDigits(B.digits, B.text);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int handleStereo(int index, int flags)
{
    if (toggleFrame(index, flags, stereoFlag != 0, 243951, 243954, kHelpSound)) {
        stereoFlag = !stereoFlag;
        return 1;
    }
    return 0;
}

int handleChatSound(int index, int flags)
{
    if (toggleFrame(index, flags, chatSoundOn != 0, 245371, 245368, kHelpSound)) {
        chatSoundOn = !chatSoundOn;
        return 1;
    }
    return 0;
}

// The setting is inverted: nonzero means the wait is skipped, and that state has the higher base,
// 243964.
int handleVsync(int index, int flags)
{
    if (toggleFrame(index, flags, skipVBlankWait != 0, 243964, 243961, kHelpVsync)) {
        skipVBlankWait = skipVBlankWait ? 0 : 1;
        return 1;
    }
    return 0;
}

// Display only: presses are ignored, and slideDrawer picks the visible mark. Index 22 gives 243104
// + 66 = 243170, and each further mark is 3 higher.
int handleMark(int index, int flags)
{
    setCurGraphic(index, 243104 + 3 * index);
    if (flags & MF_OVER)
        setHintTextGbk(kHelpMarks);
    return 0;
}

constexpr CTL_IMAGE_DATA img(int g, int h = 0, int attr = -1) { return CTL_IMAGE_DATA{g, 0, 0, 0, h, attr}; }

// In SystemMenuControl order. The entries for the two digit controls and SM_TAB are placeholders
// that kMenuControls does not use. The second argument of the four panels matches their height in
// kMenuRows.
constexpr std::array<CTL_IMAGE_DATA, SM_COUNT> kImages{{
    img(243000),      img(243902),      img(243905),     img(243908),
    img(243911),      img(243914),      img(243900),     img(243901, 0, (int)0x99FFFFFF),
    img(243921),      img(243924),      img(243931),     img(243937),
    img(245347),      img(0),           img(243030),     img(243033),
    img(0),           img(243030),      img(243033),     img(243951),
    img(245368),      img(243961),      img(243170),     img(243173),
    img(243176),      img(243179),      img(243182),     img(243920, 79),
    img(243930, 128), img(243950, 203), img(243960, 90), img(0),
}};
// Points at the live buffer, so a new text needs no change to this record.
constexpr CTL_DIGITS_DATA kBgmDigits{systemMenuWindow.bgmVolumeText, 0, DIGITS_SIZE, 0};
constexpr CTL_DIGITS_DATA kSeDigits{systemMenuWindow.seVolumeText, 0, DIGITS_SIZE, 0};

struct MENU_ROW {
    int type, x, y, w, h, active;
    ControlHandler handler;
};
// The row number is the control index, so the order must match SystemMenuControl. Drawer buttons
// have the x they need when fully out.
const std::array<MENU_ROW, SM_COUNT> kMenuRows{{
    {CTL_IMAGE, 186, 9, 11, 11, 1, handleClose},
    {CTL_IMAGE, 69, 51, 70, 17, 1, handleEntry},
    {CTL_IMAGE, 73, 79, 59, 17, 1, handleEntry},
    {CTL_IMAGE, 81, 109, 46, 17, 1, handleEntry},
    {CTL_IMAGE, 75, 142, 60, 17, 1, handleEntry},
    {CTL_IMAGE, 51, 174, 114, 17, 1, handleHotkeys},
    {CTL_IMAGE, 0, 0, 40, 11, 1, nullptr},
    {CTL_IMAGE, 13, 26, 40, 11, 1, nullptr},
    {CTL_IMAGE, -111, 30, 102, 18, 1, handleTown},
    {CTL_IMAGE, -111, 58, 102, 18, 1, handleServers},
    {CTL_IMAGE, -117, 40, 88, 18, 1, handleItemMove},
    {CTL_IMAGE, -117, 75, 88, 18, 1, handleCursor},
    {CTL_IMAGE, -117, 110, 88, 18, 1, handleShortcut},
    {CTL_DIGITS, -72, 51, 0, 0, 1, nullptr},
    {CTL_IMAGE, -98, 47, 18, 18, 1, handleVolume<kBgmDown>},
    {CTL_IMAGE, -35, 47, 18, 18, 1, handleVolume<kBgmUp>},
    {CTL_DIGITS, -72, 95, 0, 0, 1, nullptr},
    {CTL_IMAGE, -98, 91, 18, 18, 1, handleVolume<kSeDown>},
    {CTL_IMAGE, -35, 91, 18, 18, 1, handleVolume<kSeUp>},
    {CTL_IMAGE, -88, 141, 63, 18, 1, handleStereo},
    {CTL_IMAGE, -88, 185, 63, 18, 1, handleChatSound},
    {CTL_IMAGE, -45, 25, 44, 18, 1, handleVsync},
    {CTL_IMAGE, 0, 72, 22, 19, 0, handleMark},
    {CTL_IMAGE, -120, 72, 22, 19, 1, handleMark},
    {CTL_IMAGE, -89, 72, 22, 19, 1, handleMark},
    {CTL_IMAGE, -58, 72, 22, 19, 1, handleMark},
    {CTL_IMAGE, -27, 72, 22, 19, 1, handleMark},
    {CTL_IMAGE, -130, 10, 150, 79, 1, handleTitleBar},
    {CTL_IMAGE, -130, 10, 150, 128, 1, handleTitleBar},
    {CTL_IMAGE, -130, 10, 150, 203, 1, handleTitleBar},
    {CTL_IMAGE, -130, 10, 150, 90, 1, handleTitleBar},
    {CTL_AREA, 209, 7, 18, 78, 1, handleTitleBar},
}};

// Joins rows and images into the descriptors the window system takes. Built at start-up from
// kMenuRows, which must therefore stay defined above it.
const std::array<CONTROL_DESC, SM_COUNT> kMenuControls = [] {
    std::array<CONTROL_DESC, SM_COUNT> t{};
    for (int i = 0; i < SM_COUNT; i++) {
        const MENU_ROW& r = kMenuRows[i];
        const void* data = r.type == CTL_IMAGE ? &kImages[i] : nullptr;
        if (i == SM_BGM_DIGITS)
            data = &kBgmDigits;
        else if (i == SM_SE_DIGITS)
            data = &kSeDigits;
        t[i] = {r.type, r.x, r.y, r.w, r.h, r.active, data, r.handler};
    }
    return t;
}();

}   // namespace

void slideSysMenuDrawer0(int pos) { slideDrawer(0, pos); }

void slideSysMenuDrawer1(int pos) { slideDrawer(1, pos); }

void slideSysMenuDrawer2(int pos) { slideDrawer(2, pos); }

void slideSysMenuDrawer3(int pos) { slideDrawer(3, pos); }

const std::array<DrawerSlide, SYSMENU_DRAWERS> sysMenuSlideTbl{slideSysMenuDrawer0, slideSysMenuDrawer1,
                                                               slideSysMenuDrawer2, slideSysMenuDrawer3};

// Most drawer controls are active in kMenuRows, so the call with -1 is what hides them.
int updateSystemMenu(int input)
{
    if (input == -1)
        hideDrawers();
    return 1;
}

int drawSystemMenu(int)
{
    SYSTEM_MENU_WINDOW& m = systemMenuWindow;
    // Speed falls by 1 each call: 17, 16, 15 and so on. Thirteen steps reach -143, and the
    // fourteenth would give -147, so it is clamped to -146. A starting speed of 16 would total
    // only 136 before turning back, so it must not be lowered without changing the distance.
    if (m.sysMenuDrawer >= 0 && m.sysMenuDrawer < SYSMENU_DRAWERS && m.sysMenuDrawerPos > SYSMENU_DRAWER_OUT) {
        m.sysMenuDrawerPos -= m.sysMenuDrawerSpeed;
        m.sysMenuDrawerSpeed -= 1;
        if (m.sysMenuDrawerPos < SYSMENU_DRAWER_OUT)
            m.sysMenuDrawerPos = SYSMENU_DRAWER_OUT;
        // The position is stored before the slide call because centreDigits reads it from
        // systemMenuWindow, not from the argument.
        sysMenuSlideTbl[m.sysMenuDrawer](m.sysMenuDrawerPos);
    }
    drawWindowControls();
    return 1;
}

int closeSystemMenu()
{
    // Every collect call comes before writeSaveData; one placed after it would miss this write.
    collectSoundSettings();
    collectOptionSettings();
    collectChatSettings(charSlotNo);
    collectFuncKeyWords();
    collectAddressSortMode();
    writeSaveData();
    playSe(WSND_CLOSE, WSND_X);
    return 1;
}

void installSystemMenu()
{
    systemMenuWindow = {};
    installWindowDesc(WINDOW_SYSTEM_MENU, kMenuControls.data(), SM_COUNT, updateSystemMenu, drawSystemMenu,
                      closeSystemMenu);
}
