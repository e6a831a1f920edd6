/*
 * Runs the keyboard shortcuts. handleShortcutKeys picks a set by the modifier held: Ctrl goes
 * through key tables whose rows runOp carries out, while Shift and no modifier go through fixed
 * chains of tests. Either way one call handles at most one key. Much of the work is passed on
 * through uiHooks or to the window, chat and gesture modules, and what an operation does can
 * depend on whether procNo is the battle. A window counts as open when its windowSaveTbl entry
 * holds a pointer, which is what the toggles test.
 */
#include "ui/shortcuts.h"

#include <array>
#include <cstdint>

#include "core/keystate.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "graphics/primitives.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "sound/sound.h"
#include "ui/actionmenu.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/gesture.h"
#include "ui/hooks.h"
#include "ui/layout.h"
#include "ui/locbar.h"
#include "ui/quickact.h"
#include "ui/window.h"
#include "ui/winmgr.h"

using namespace plat;

namespace {

constexpr int SE_ACCEPT = 51;
constexpr int SE_REFUSE = 55;
constexpr int SE_CLOSE = 57;
constexpr int CENTRE_X = 320;

// runOp has a case for each; the arg of a table row is read only by the operations marked with one
// here.
enum ShortcutOp : uint8_t {
    OP_CHAR_WINDOWS,
    OP_SKILL,
    OP_ITEMS,
    OP_PETS,
    OP_TOGGLE,         // arg: window id
    OP_TOGGLE_FIELD,   // arg: window id, not in battle
    OP_CHAT_TEXT_SIZE,
    OP_CHAT_SIZE,    // arg: ChatStep
    OP_PERMISSION,   // arg: permission
    OP_REQUEST,      // arg: request
    OP_GESTURE,      // arg: row of kGestures
    OP_RANDOM_GESTURE,
    OP_RESET_POSITIONS,
    OP_GAUGES,
    OP_CHAT_BAR,
};

// The chat window's size steps.
enum ChatStep : int16_t {
    CHAT_TALLER,
    CHAT_SHORTER,
    CHAT_WIDER,
    CHAT_NARROWER,
};

struct SHORTCUT {
    uint8_t key;
    uint8_t op;
    int16_t arg;
};

struct GESTURE_KEY {
    int gesture, slot;
};
// OP_GESTURE stores a row number of this table, so rows cannot move without changing the key
// tables. Ctrl+8 has arg 7, which is {1, 9}: gesture 1 is performed and button 9, the top of the
// right column, is marked.
constexpr std::array<GESTURE_KEY, 15> kGestures{{
    {0, 0},
    {2, 1},
    {4, 2},
    {6, 3},
    {8, 4},
    {10, 5},
    {12, 6},
    {1, 9},
    {3, 10},
    {5, 11},
    {15, 16},
    {7, 12},
    {9, 13},
    {11, 14},
    {13, 15},
}};
// Slots 7, 8 and 17 are the ones kGestures leaves out; the two tables together cover the eighteen
// buttons once each. runOp picks a row with % 3, so a new row needs that number changed too.
constexpr std::array<GESTURE_KEY, 3> kRandomGestures{{{14, 7}, {16, 8}, {17, 17}}};

// A letter or digit key's code is its upper-case character, so rows must use 'Q' and not 'q'.
constexpr uint8_t key(char c) { return (uint8_t)c; }

// Ctrl keys of both layouts, then of each.
constexpr SHORTCUT kCtrlCommon[] = {
    {VKEY_UP, OP_CHAT_SIZE, CHAT_TALLER},
    {VKEY_DOWN, OP_CHAT_SIZE, CHAT_SHORTER},
    {VKEY_LEFT, OP_CHAT_SIZE, CHAT_WIDER},
    {VKEY_RIGHT, OP_CHAT_SIZE, CHAT_NARROWER},
    {VKEY_F12, OP_RESET_POSITIONS, 0},
    {VKEY_F1 + 10, OP_GAUGES, 0},
    {VKEY_HOME, OP_CHAT_BAR, 0},
    {VKEY_OEM_5, OP_RANDOM_GESTURE, 0},
    {key('1'), OP_GESTURE, 0},
    {key('2'), OP_GESTURE, 1},
    {key('3'), OP_GESTURE, 2},
    {key('4'), OP_GESTURE, 3},
    {key('5'), OP_GESTURE, 4},
    {key('6'), OP_GESTURE, 5},
    {key('7'), OP_GESTURE, 6},
    {key('8'), OP_GESTURE, 7},
    {key('9'), OP_GESTURE, 8},
};

// Searched only when kCtrlCommon has no pressed key; a key added to both would act on the common
// row alone.
constexpr SHORTCUT kCtrlStd[] = {
    {key('Q'), OP_CHAR_WINDOWS, 0},
    {key('W'), OP_SKILL, 0},
    {key('E'), OP_ITEMS, 0},
    {key('R'), OP_PETS, 0},
    {key('T'), OP_TOGGLE, WINDOW_ADDRESS_BOOK},
    {key('Y'), OP_TOGGLE, WINDOW_ALBUM_LIST},
    {key('A'), OP_TOGGLE_FIELD, WINDOW_GESTURE_BAR},
    {key('S'), OP_TOGGLE_FIELD, WINDOW_LOCATION_BAR},
    {key('D'), OP_TOGGLE, WINDOW_HOTKEYS},
    {key('Z'), OP_CHAT_TEXT_SIZE, 0},
    {key('U'), OP_PERMISSION, 0},
    {key('I'), OP_PERMISSION, 1},
    {key('O'), OP_PERMISSION, 2},
    {key('P'), OP_PERMISSION, 3},
    {VKEY_OEM_3, OP_PERMISSION, 4},
    {VKEY_OEM_4, OP_PERMISSION, 5},
    {key('J'), OP_REQUEST, 0},
    {key('K'), OP_REQUEST, 1},
    {key('L'), OP_REQUEST, 2},
    {VKEY_OEM_PLUS, OP_REQUEST, 3},
    {VKEY_OEM_1, OP_REQUEST, 4},
    {VKEY_OEM_6, OP_REQUEST, 5},
    {key('B'), OP_GESTURE, 9},
    {key('N'), OP_GESTURE, 10},
    {key('M'), OP_GESTURE, 11},
    {VKEY_OEM_COMMA, OP_GESTURE, 12},
    {VKEY_OEM_PERIOD, OP_GESTURE, 13},
    {VKEY_OEM_2, OP_GESTURE, 14},
};

// The same twenty-eight operations as kCtrlStd in another key layout, so an operation added to one
// belongs in both.
constexpr SHORTCUT kCtrlAlt[] = {
    {key('W'), OP_CHAR_WINDOWS, 0},
    {key('E'), OP_SKILL, 0},
    {key('R'), OP_ITEMS, 0},
    {key('A'), OP_PETS, 0},
    {key('S'), OP_TOGGLE, WINDOW_ADDRESS_BOOK},
    {key('D'), OP_TOGGLE, WINDOW_ALBUM_LIST},
    {key('F'), OP_TOGGLE_FIELD, WINDOW_GESTURE_BAR},
    {key('Q'), OP_TOGGLE_FIELD, WINDOW_LOCATION_BAR},
    {key('Y'), OP_TOGGLE, WINDOW_HOTKEYS},
    {key('O'), OP_CHAT_TEXT_SIZE, 0},
    {key('P'), OP_PERMISSION, 0},
    {VKEY_OEM_PLUS, OP_PERMISSION, 1},
    {VKEY_OEM_PERIOD, OP_PERMISSION, 2},
    {key('L'), OP_PERMISSION, 3},
    {VKEY_OEM_COMMA, OP_PERMISSION, 4},
    {key('N'), OP_PERMISSION, 5},
    {VKEY_OEM_3, OP_REQUEST, 0},
    {VKEY_OEM_1, OP_REQUEST, 1},
    {VKEY_OEM_2, OP_REQUEST, 2},
    {VKEY_OEM_4, OP_REQUEST, 3},
    {VKEY_OEM_6, OP_REQUEST, 4},
    {key('M'), OP_REQUEST, 5},
    {key('0'), OP_GESTURE, 9},
    {key('T'), OP_GESTURE, 10},
    {VKEY_OEM_MINUS, OP_GESTURE, 11},
    {VKEY_OEM_7, OP_GESTURE, 12},
    {key('G'), OP_GESTURE, 13},
    {key('B'), OP_GESTURE, 14},
};

constexpr std::array<int, 4> kCharWindows{WINDOW_CHAR_STATUS, WINDOW_CHAR_DETAILS, WINDOW_TITLES, WINDOW_OWN_PROFILE};

bool pressed(int vk) { return (keyState[vk] & KEY_TRIGGER) != 0; }

bool held(int vk) { return (keyState[vk] & KEY_HOLD) != 0; }

bool inBattleProc() { return procNo == PROC_BATTLE; }

// A hook answered by a window still to come is skipped while unset.
void call(void (*hook)())
{
    if (hook)
        hook();
}

void stepChatSize(int step)
{
    switch (step) {
    case CHAT_TALLER: call(uiHooks.growChatHeight); break;
    case CHAT_SHORTER: call(uiHooks.shrinkChatHeight); break;
    case CHAT_WIDER: call(uiHooks.growChatWidth); break;
    case CHAT_NARROWER: call(uiHooks.shrinkChatWidth); break;
    default: break;
    }
}

void accept() { playSe(SE_ACCEPT, CENTRE_X); }

void requestClose(WINDOW* w)
{
    w->flags |= WF_CLOSE;
    playSe(SE_CLOSE, CENTRE_X);
}

void toggleCharWindows()
{
    // If one or more of the four windows are open, the open ones are closed; only when none is
    // does the status window open. A single open details window is thus enough to make the key
    // close.
    bool any = false;
    for (int id : kCharWindows) {
        if (WINDOW* w = windowSaveTbl[id].window) {
            requestClose(w);
            any = true;
        }
    }
    if (!any)
        openWindowAnim(WINDOW_CHAR_STATUS, 1, 0, nullptr);
}

void gesture(const GESTURE_KEY& g)
{
    performGesture(g.gesture);
    selectGesture(g.slot);
    accept();
}

void runOp(const SHORTCUT& s)
{
    bool battle = inBattleProc();
    switch (s.op) {
    case OP_CHAR_WINDOWS: toggleCharWindows(); break;
    // Outside battle the window is opened through a hook rather than toggleWindow, so nothing
    // opens while the hook is unset.
    case OP_SKILL:
        if (battle)
            call(uiHooks.chooseBattleSkill);
        else if (WINDOW* w = windowSaveTbl[WINDOW_SKILLS].window)
            requestClose(w);
        else
            call(uiHooks.openSkillWindow);
        break;
    case OP_ITEMS:
        if (battle)
            call(uiHooks.chooseBattleItem);
        else
            toggleWindow(WINDOW_ITEMS);
        break;
    case OP_PETS:
        if (battle)
            call(uiHooks.chooseBattlePet);
        else
            toggleWindow(WINDOW_PET_LIST);
        break;
    case OP_TOGGLE_FIELD:
        if (!battle)
            toggleWindow(s.arg);
        break;
    case OP_TOGGLE: toggleWindow(s.arg); break;
    case OP_CHAT_TEXT_SIZE:
        cycleChatTextSize();
        accept();
        break;
    case OP_CHAT_SIZE:
        stepChatSize(s.arg);
        accept();
        break;
    // Unlike requests and gestures, permissions can also be changed in battle.
    case OP_PERMISSION:
        accept();
        runPermissionToggle(s.arg);
        break;
    case OP_REQUEST:
        if (!battle)
            runActionRequest(s.arg);
        break;
    case OP_GESTURE:
        if (!battle)
            gesture(kGestures[(size_t)s.arg]);
        break;
    case OP_RANDOM_GESTURE:
        if (!battle)
            gesture(kRandomGestures[(size_t)(plat::random() % 3)]);
        break;
    case OP_RESET_POSITIONS:
        resetWindowPositions();
        accept();
        break;
    case OP_GAUGES:
        // Any value other than 1 turns the gauges on.
        showLpFpGauges = showLpFpGauges == 1 ? 0 : 1;
        accept();
        break;
    case OP_CHAT_BAR: call(uiHooks.toggleChatBar); break;
    default: break;
    }
}

template <size_t N> bool runTable(const SHORTCUT (&table)[N])
{
    // The first row whose key is pressed ends the search, even if runOp does nothing with it, as
    // with a gesture in battle; the true result keeps handleShortcutKeys from trying a second
    // table.
    for (const SHORTCUT& s : table) {
        if (pressed(s.key)) {
            runOp(s);
            return true;
        }
    }
    return false;
}

// One line older (+1) or newer (-1); refused at the end or while no chat
// window answers.
void scrollChat(int step)
{
    int moved = uiHooks.stepChatScroll ? uiHooks.stepChatScroll(step) : 0;
    playSe(moved ? SE_ACCEPT : SE_REFUSE, CENTRE_X);
}

void shiftKeys()
{
    if (pressed(VKEY_ESCAPE)) {
        closeWindowGroup(WG_OWN | WG_DIALOG | WG_BAR);
        playSe(SE_CLOSE, CENTRE_X);
    } else if (pressed(VKEY_HOME)) {
        chatInputShown = chatInputShown == 1 ? 0 : 1;
        accept();
    } else if (pressed(VKEY_RIGHT)) {
        // The range runs from 1 to CHAT_RANGE_MAX and wraps both ways: a step past the maximum
        // gives 1, a step below 1 gives the maximum. Each change restarts the time the range is
        // shown.
        chatRange = chatRange + 1 > CHAT_RANGE_MAX ? 1 : chatRange + 1;
        chatRangeShowTime = CHAT_RANGE_SHOW_FRAMES;
        accept();
    } else if (pressed(VKEY_LEFT)) {
        chatRange = chatRange - 1 < 1 ? CHAT_RANGE_MAX : chatRange - 1;
        chatRangeShowTime = CHAT_RANGE_SHOW_FRAMES;
        accept();
    } else if (keyState[VKEY_UP] & KEY_REPEAT) {
        // Up and Down test KEY_REPEAT where the other keys here test KEY_TRIGGER, so holding one
        // goes on scrolling.
        scrollChat(1);
    } else if (keyState[VKEY_DOWN] & KEY_REPEAT) {
        scrollChat(-1);
    }
}

void plainKeys()
{
    if (pressed(VKEY_ESCAPE)) {
        toggleWindow(WINDOW_SYSTEM_MENU);
    } else if (pressed(VKEY_F1 + 10)) {
        stepNameLabelMode();
        accept();
    } else if (pressed(VKEY_F12)) {
        takeScreenShotGuarded();
        accept();
    } else if (pressed(VKEY_HOME)) {
        accept();
        clearChatLines();
    }
}

}   // namespace

void toggleWindow(int id)
{
    // Checked first because id indexes windowSaveTbl below.
    if (!isWindowId(id))
        return;
    if (WINDOW* w = windowSaveTbl[id].window)
        requestClose(w);
    else
        openWindowAnim(id, 1, 0, nullptr);
}

void handleShortcutKeys()
{
    // In any mode but these two no shortcut works, Escape included.
    if (shortcutMode != SHORTCUTS_STD && shortcutMode != SHORTCUTS_ALT)
        return;
    // Ctrl is tested first, so Ctrl with Shift acts as Ctrl alone. A Ctrl key without a table row
    // does nothing; it does not fall through to the plain keys, so Ctrl+Escape leaves the system
    // menu alone.
    if (held(VKEY_CONTROL)) {
        if (!runTable(kCtrlCommon))
            shortcutMode == SHORTCUTS_STD ? runTable(kCtrlStd) : runTable(kCtrlAlt);
    } else if (held(VKEY_SHIFT)) {
        shiftKeys();
    } else {
        plainKeys();
    }
}
