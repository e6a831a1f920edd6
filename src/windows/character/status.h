// The character status window (7: who the character is, the four attribute
// bars and the battle row) and the character details window (8: the
// detailed values and the bonus points), and the tab row that switches
// between these two, the title window (9) and the profile window (58), all
// four at one place on the screen.
#pragma once

#include <array>

#include "ui/window.h"
#include "ui/winsys.h"

struct EDIT_LINE_DESC;

// Window 7.
enum CharStatusControl : int {
    CSW_NAME = 0,
    CSW_LEVEL = 1,
    CSW_COUNT_TEXT = 2,
    CSW_JOB = 3,
    CSW_GUILD = 4,
    CSW_GUILD_TITLE = 5,
    CSW_SPECIAL_TITLE = 6,
    CSW_FREE_TITLE = 7,
    CSW_FAMILY = 8,
    CSW_EXPERIENCE = 9,
    CSW_NEXT = 10,
    CSW_LP = 11,
    CSW_FP = 12,
    CSW_DP = 13,
    CSW_FACE = 14,
    CSW_HEALTH = 15,
    CSW_COUNT_ICON = 16,
    CSW_CLOSE = 17,
    CSW_OWN_TAB = 18,
    CSW_DETAILS_TAB = 19,
    CSW_TITLES_TAB = 20,
    CSW_PROFILE_TAB = 21,
    CSW_ROW_MARK = 22,
    CSW_FRONT_ROW = 23,
    CSW_BACK_ROW = 24,
    CSW_BAR = 25,         // 25-64: ten segments per bar
    CSW_BAR_LABEL = 65,   // 65-68
    CSW_FACE_FRAME = 69,
    CSW_FRAME = 70,
    CSW_PANEL = 71,
    CSW_SIDE = 72,
    CSW_COUNT = 73,
};

// Window 8.
enum CharDetailsControl : int {
    CDW_NAME = 0,
    CDW_LEVEL = 1,
    CDW_BONUS = 2,
    CDW_POINT_VALUE = 3,   // 3-7: VIT, STR, TGH, QUI, MGC
    CDW_ATK = 8,           // 8-10: ATK, DEF, AGL
    CDW_MND = 11,          // 11-13: MND, RCV, CHM
    CDW_POI = 14,          // 14-16: POI, SLP, STN
    CDW_ITX = 17,          // 17-19: ITX, CNF, AMN
    CDW_CRI = 20,          // 20-21: CRI, CTR
    CDW_HIT = 22,          // 22-23: HIT, AVD
    CDW_STM = 24,
    CDW_DEX = 25,            // 25-26: DEX, INT
    CDW_POINT_BUTTON = 27,   // 27-31
    CDW_CLOSE = 32,
    CDW_STATUS_TAB = 33,
    CDW_OWN_TAB = 34,
    CDW_TITLES_TAB = 35,
    CDW_PROFILE_TAB = 36,
    CDW_VALUE_PANEL = 37,
    CDW_FRAME = 38,
    CDW_PANEL = 39,
    CDW_SIDE = 40,
    CDW_COUNT = 41,
};

constexpr int ATTRIBUTE_BARS = 4;
constexpr int BAR_SEGMENTS = 10;
constexpr int POINT_STATS = 5;

// The tabs of the row, each opening its window.
enum CharTab : int {
    CTAB_PROFILE,
    CTAB_STATUS,
    CTAB_DETAILS,
    CTAB_TITLES,
    CTAB_COUNT,
};
constexpr std::array<int, CTAB_COUNT> charTabWindows{WINDOW_OWN_PROFILE, WINDOW_CHAR_STATUS, WINDOW_CHAR_DETAILS,
                                                     WINDOW_TITLES};

// The family names by "CP2" field 13, in the GBK code page.
constexpr int FAMILY_COUNT = 10;
extern const std::array<const char*, FAMILY_COUNT> familyNames;

// A tab of the row as a button, and the row's tab of the window itself (a
// plain image in its selected look).
CONTROL_DESC charTabButton(int tab);
CONTROL_DESC charOwnTab(int tab);

// What several of the four windows show: the name and level texts; the
// name of the special title in use and the guild's name ("" for none, or
// for a bad index from the server).
void showCharNameLevel(int nameText, int levelText);
const char* specialTitleName();
const char* ownGuildName();

// Pieces the windows of the row and the category choice share: an image
// template; a button's graphics (normal, under the mouse, held) and those
// of the scroll arrows and page buttons.
constexpr CTL_IMAGE_DATA charImage(int graphicNo, int attrWord = -1) { return {graphicNo, 0, 0, 0, 0, attrWord}; }
struct BUTTON_LOOK {
    int normal, over, held;
};
constexpr BUTTON_LOOK kScrollUpLook{243090, 243092, 243091};
constexpr BUTTON_LOOK kScrollDownLook{243093, 243095, 243094};
constexpr BUTTON_LOOK kPageUpLook{243030, 243032, 243031};
constexpr BUTTON_LOOK kPageDownLook{243033, 243035, 243034};

// The parts each window of the row has, by control index: the name and
// level texts, the close button, the window frame, the panel behind it
// (dimmed, or drawn at half alpha) and the title-bar area.
struct CHAR_FRAME {
    int name, level, close, frame, panel, side;
    bool halfPanel;
};
void putCharFrame(CONTROL_DESC* controls, const CHAR_FRAME& parts);

// A scroll bar's track handler and wheel area over count positions: the
// position follows the thumb when it moved, or the wheel.
int trackScrollTo(int index, int flags, int count, int* pos);
void wheelScroll(int trackIndex, int flags, int count, int* pos);

// The edit lines of the title and profile windows. takeEditFocus: a press
// on edit-line control index of the current window sets its record's field
// up afresh with text and gives it the keyboard focus, unless the control
// holds it already. followEditField: while the record's field has the
// focus, it is placed at the window again and the result is true.
void takeEditFocus(int index, EDIT_LINE_DESC* rec, const char* text);
bool followEditField(const EDIT_LINE_DESC* rec);

int updateCharStatus(int input);
int updateCharDetails(int input);
int onFrontRow(int index, int flags);
int onBackRow(int index, int flags);
int onPointButton(int index, int flags);
int onProfileTab(int index, int flags);
int onStatusTab(int index, int flags);
int onDetailsTab(int index, int flags);
int onTitlesTab(int index, int flags);

// Installs windows 7 and 8.
void installCharStatusWindows();
