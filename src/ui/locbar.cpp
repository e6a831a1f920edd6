/*
 * Runs two small windows: the location bar with map name, player cell and automap, and the gesture
 * bar with its buttons. installLocationBars registers the control tables, through which the update
 * functions and control handlers are reached. The location bar holds back its text and map while
 * isWarping is true. The gesture handlers share gestureSelected: a click sets it, the button
 * graphics follow it, and updateGestureBar clears it when the walkedAway hook says so.
 */
#include "ui/locbar.h"

#include <cstdio>

#include "core/log.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/gesture.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"

// One flag per button, at most one of them set, because selectGesture clears them all before
// setting its own.
std::array<uint8_t, GESTURE_BUTTONS> gestureSelected;
// Maps a button's place to its gesture number: the first nine buttons hold the even numbers and
// the next nine the odd ones. Button 3 performs gesture 6, button 9 gesture 1.
const std::array<int, GESTURE_BUTTONS> gestureOfButton{0, 2, 4, 6, 8, 10, 12, 14, 16, 1, 3, 5, 7, 9, 11, 13, 15, 17};

namespace {

constexpr int NAME_FONT = 12;
constexpr int MAP_PRIO = 223;
constexpr int GESTURE_GRAPHIC = 244101;
constexpr int LOCATION_TEXT_SIZE = 8;

// GBK help texts of the gesture buttons.
constexpr std::array<const char*, GESTURE_BUTTONS> kGestureHelp{
    "\xD7\xF8\xCF\xC2\xA1\xA3   ",              // 坐下。
    "\xBB\xD3\xCA\xD6\xA1\xA3         ",        // 挥手。
    "\xB5\xE3\xCD\xB7\xA1\xA3     ",            // 点头。
    "\xB8\xDF\xD0\xCB\xA1\xA3     ",            // 高兴。
    "\xB7\xDF\xC5\xAD     ",                    // 愤怒
    "\xB1\xAF\xC9\xCB\xA1\xA3     ",            // 悲伤。
    "\xCD\xB6\xD6\xC0\xA1\xA3   ",              // 投掷。
    "\xB3\xF6\xBC\xF4\xB5\xB6\xA1\xA3      ",   // 出剪刀。
    "\xB3\xF6\xB2\xBC\xA1\xA3      ",           // 出布。
    "\xD5\xBE\xC1\xA2\xA1\xA3 ",                // 站立。
    "\xD7\xDF\xC2\xB7\xA1\xA3   ",              // 走路。
    "\xB5\xB9\xCF\xC2\xA1\xA3     ",            // 倒下。
    "\xB9\xA5\xBB\xF7\xA1\xA3      ",           // 攻击。
    "\xB7\xC0\xD3\xF9\xA1\xA3      ",           // 防御。
    "\xCA\xDC\xC9\xCB\xA1\xA3            ",     // 受伤。
    "\xC4\xA7\xB7\xA8\xA1\xA3            ",     // 魔法。
    "\xD2\xC6\xB6\xAF\xD6\xD0\xA1\xA3   ",      // 移动中。
    "\xB3\xF6\xCA\xAF\xCD\xB7\xA1\xA3      ",   // 出石头。
};

// The field's flight scene and a carried party's map change.
bool isWarping() { return procSubNo >= 250 && procSubNo <= 252; }

constexpr CTL_IMAGE_DATA kCloseImage{CLOSE_BUTTON_GRAPHIC + 1, 0, 0, 0, 0, -1};
// The texts start empty and are filled while the window runs; for the name, emptiness is also the
// sign that it has yet to be fetched.
constexpr CTL_TEXT_DESC kEmptyText{0, NAME_FONT, ""};
constexpr CTL_IMAGE_DATA kLocationBack{244090, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kLocationShade{244091, 0, 0, 0, 0, (int)0x80FFFFFF};

// Entries must stand in the order of the LB_ numbers, which the handlers receive as index. The
// text without a handler is the map name, filled and placed by updateLocationBar.
const std::array<CONTROL_DESC, LB_COUNT> kLocationControls{{
    {CTL_IMAGE, 165, 4, 11, 11, CTL_ACTIVE, &kCloseImage, handleCloseButton},
    {CTL_TEXT, 51, 21, 0, 0, CTL_ACTIVE, &kEmptyText, onLocationX},
    {CTL_TEXT, 159, 21, 0, 0, CTL_ACTIVE, &kEmptyText, onLocationY},
    {CTL_TEXT, 160, 138, 0, 0, CTL_ACTIVE, &kEmptyText, nullptr},
    {CTL_AREA, -19, 81, 0, 0, CTL_ACTIVE, nullptr, onLocationMap},
    {CTL_IMAGE, -16, 0, 0, 0, CTL_ACTIVE, &kLocationBack, nullptr},
    {CTL_IMAGE, 4, 16, 0, 0, CTL_ACTIVE, &kLocationShade, nullptr},
}};

// Each button owns three consecutive graphics, hence the step of 3: button 2 starts at 244107.
// handleGestureButton relies on the same spacing.
const std::array<CTL_IMAGE_DATA, GB_COUNT> kGestureImages = [] {
    std::array<CTL_IMAGE_DATA, GB_COUNT> t{};
    for (int i = 0; i < GESTURE_BUTTONS; i++)
        t[(size_t)(GB_BUTTON + i)] = CTL_IMAGE_DATA{GESTURE_GRAPHIC + 3 * i, 0, 0, 0, 0, -1};
    t[GB_CLOSE] = kCloseImage;
    t[GB_BACK] = CTL_IMAGE_DATA{244100, 0, 0, 0, 0, -1};
    return t;
}();

const std::array<CONTROL_DESC, GB_COUNT> kGestureControls = [] {
    std::array<CONTROL_DESC, GB_COUNT> t{};
    for (int i = 0; i < GESTURE_BUTTONS; i++) {
        // Two columns of nine, filled downwards: button 10 falls in column 1, row 1, at x 29 and y
        // 50.
        int column = i / 9, row = i % 9;
        size_t c = (size_t)(GB_BUTTON + i);
        t[c] = {CTL_IMAGE, 5 + 24 * column, 25 + 25 * row, 23, 23, CTL_ACTIVE, &kGestureImages[c], handleGestureButton};
    }
    t[GB_CLOSE] = {CTL_IMAGE, 45, 7, 11, 11, CTL_ACTIVE, &kGestureImages[GB_CLOSE], handleCloseButton};
    t[GB_BACK] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kGestureImages[GB_BACK], nullptr};
    return t;
}();

int showCell(int index, int cell)
{
    if (isWarping()) {
        setCurText(index, "");
        return 0;
    }
    char text[LOCATION_TEXT_SIZE];
    // Pads to three places, so cell 7 becomes two spaces and a 7 and the digits stay
    // right-aligned.
    std::snprintf(text, sizeof text, "%3d", cell);
    setCurText(index, text);
    return 0;
}

}   // namespace

// Input -1 empties the name, and a later call copies mapName in because it finds the text empty.
// Once filled, the name is not fetched again here until another -1, even if mapName changes.
int updateLocationBar(int input)
{
    CTL_TEXT_DATA* name = curTextData(LB_NAME);
    if (input == -1) {
        setCurText(LB_NAME, "");
        return 1;
    }
    // During a warp the name stays unfetched, and the first call after it picks up mapName.
    if (isWarping() || !name || name->text[0])
        return 1;
    copyTextFit(name->text, MAP_NAME_SIZE, mapName);
    // Centres the name, 2 pixels to the right: in a window 200 wide, a name 80 wide starts at 62.
    // It is measured in the font that kEmptyText gives the control.
    if (CONTROL* c = curControlAt(LB_NAME))
        c->x = ((pCurWindow->w - getTextWidth(name->text, NAME_FONT)) >> 1) + 2;
    return 1;
}

int onLocationX(int index, int) { return showCell(index, playerGridX); }

int onLocationY(int index, int) { return showCell(index, playerGridY); }

int onLocationMap(int index, int)
{
    const CONTROL* c = curControlAt(index);
    // The offsets apply to the control's own position: at -19, 81 the map is drawn from 33 pixels
    // left of and 36 above the window's corner.
    if (!isWarping() && c && pCurWindow)
        addDispAutoMap(pCurWindow->x + c->x - 14, pCurWindow->y + c->y - 117, MAP_PRIO);
    return 0;
}

ACTION* openLocationBarLarge(int flags, int mode, ACTION** handle)
{
    WINDOW_SAVE& s = windowSaveTbl[WINDOW_LOCATION_BAR];
    int x = s.x, y = s.y;
    // A bar already open is flagged to close, and its present position replaces the saved one, so
    // the large bar opens where the old one stood.
    if (WINDOW* w = s.window) {
        w->flags |= WF_CLOSE;
        x = w->x;
        y = w->y;
    }
    return startWindowOpenEffect(x, y, LOCATION_BAR_LARGE_W, LOCATION_BAR_LARGE_H, WINDOW_LOCATION_BAR, flags, mode,
                                 handle);
}

int updateGestureBar(int)
{
    // Both hooks are optional. Without walkedAway, the selection stays until another button is
    // chosen or clearGestureSelection is called.
    if (uiHooks.walkedAway && uiHooks.walkedAway(1, 1))
        clearGestureSelection();
    return 1;
}

int handleGestureButton(int index, int flags)
{
    int i = index - GB_BUTTON;
    if (i < 0 || i >= GESTURE_BUTTONS)
        return 0;
    int result = 0;
    // The three graphics are selected, idle and under the mouse, in that order. For button 4 these
    // are 244113, 244114 and 244115; the mouse graphic wins even on a selected button.
    int base = GESTURE_GRAPHIC + 3 * i;
    if (flags & MF_OVER) {
        setCurGraphic(index, base + 2);
        setHintTextGbk(kGestureHelp[(size_t)i]);
        result = 1;
    } else {
        setCurGraphic(index, gestureSelected[(size_t)i] ? base : base + 1);
    }
    if (flags & MF_LEFT_DOWN) {
        performGesture(gestureOfButton[(size_t)i]);
        selectGesture(i);
        playSe(WSND_MOVE, WSND_X);
        result = 1;
    }
    return result;
}

// Only records the choice; performing the gesture is left to the caller. A button out of range is
// logged and the present selection stays.
void selectGesture(int button)
{
    if (button < 0 || button >= GESTURE_BUTTONS) {
        logOnce("selectGesture: no button %d", button);
        return;
    }
    gestureSelected.fill(0);
    gestureSelected[(size_t)button] = 1;
    // Marks the player's current cell as the origin, after the new selection is set.
    if (uiHooks.markWalkOriginAt)
        uiHooks.markWalkOriginAt(playerGridX, playerGridY);
}

void clearGestureSelection() { gestureSelected.fill(0); }

// Starts with no gesture selected, so no button shows its selected graphic before the first click.
void installLocationBars()
{
    clearGestureSelection();
    installWindowDesc(WINDOW_LOCATION_BAR, kLocationControls.data(), LB_COUNT, updateLocationBar, nullptr, nullptr);
    installWindowDesc(WINDOW_GESTURE_BAR, kGestureControls.data(), GB_COUNT, updateGestureBar, nullptr, nullptr);
}
