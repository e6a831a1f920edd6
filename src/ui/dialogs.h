// The small pick-one dialogs: list selection (44), the caller's list (45),
// character selection (46) and the confirmation box (47).
#pragma once

#include <array>
#include <cstdint>

constexpr int LIST_SEL_MAX = 10;
constexpr int LIST_SEL_ENTRY_SIZE = 17;
constexpr int LIST_ROWS = 5;
constexpr int CHAR_SEL_ROWS = 6;
constexpr int CONFIRM_TEXT_SIZE = 1024;
constexpr int CONFIRM_BUTTONS = 6;
constexpr int CONFIRM_LINES = 10;

// Codes the dialogs hand their callbacks besides a row.
enum DialogCode : int {
    DLG_CLOSED = -1,
    DLG_CANCEL = -2,
    DLG_BACK = -3,
};

using ListSelCallback = void (*)(int row, const char* text);
using List2Callback = int (*)(int row, const char* text);
using CharSelCallback = int (*)(int code, const char* name);
using ConfirmOpenCallback = void (*)(int code);
using ConfirmButtonCallback = int (*)(int index, int flags);

struct CHAR_SEL_ROW {
    const char* name;   // null = an empty row
    int level;
    int lp, maxLp, fp, maxFp;
    int8_t health;   // injury value, graded by getHealthGrade
    uint8_t nameColor;
};

// Windows 44 and 45 (one layout): the scroll bar and its buttons, the
// cancel button, the title and five rows.
enum ListControl : int {
    LS_THUMB = 0,
    LS_TRACK = 1,
    LS_ROW_UP = 2,
    LS_ROW_DOWN = 3,
    LS_PAGE_UP = 4,
    LS_PAGE_DOWN = 5,
    LS_WHEEL = 6,
    LS_CANCEL = 7,
    LS_TITLE = 8,
    LS_ROW_TEXT = 9,    // 9-13
    LS_ROW_AREA = 14,   // 14-18
    LS_COUNT = 19,
};
// Window 46: two buttons, the title, the column heads and six rows.
enum CharSelControl : int {
    CSEL_FIRST = 0,
    CSEL_SECOND = 1,
    CSEL_TITLE = 2,
    CSEL_HEADS = 3,
    CSEL_ICON = 4,      // 4-9
    CSEL_NAME = 10,     // 10-15
    CSEL_AREA = 16,     // 16-21
    CSEL_LEVEL = 22,    // 22-27
    CSEL_VALUES = 28,   // 28-33
    CSEL_COUNT = 34,
};
// Window 47: eleven message lines (the last inactive), six buttons and the
// frame drawn from image controls.
enum ConfirmControl : int {
    CFM_LINE = 0,      // 0-10
    CFM_BUTTON = 11,   // 11-16
    CFM_FRAME = 17,    // 17-24
    CFM_CENTRE = 25,   // 25-33
    CFM_COUNT = 34,
};

// Window 44.
struct LIST_SELECT_WINDOW {
    std::array<std::array<char, LIST_SEL_ENTRY_SIZE>, LIST_SEL_MAX> listSelEntries{};
    int listSelCount = 0;
    int listSelTop = 0;
    ListSelCallback listSelCallback = nullptr;
};
extern LIST_SELECT_WINDOW listSelectWindow;

// Window 45: the arrays stay the caller's.
struct LIST_SELECT2_WINDOW {
    const char* const* list2Texts = nullptr;
    const uint8_t* list2Colors = nullptr;
    int list2Count = 0;
    int list2Top = 0;
    List2Callback list2NextCallback = nullptr;   // the opener's, taken when the window opens
    List2Callback list2Callback = nullptr;
    uint8_t list2Armed = 0;
};
extern LIST_SELECT2_WINDOW listSelect2Window;

// Window 46.
struct CHAR_SELECT_WINDOW {
    const CHAR_SEL_ROW* charSelRows = nullptr;
    int charSelCount = 0;
    CharSelCallback charSelNextCallback = nullptr;   // the opener's, taken when the window opens
    CharSelCallback charSelCallback = nullptr;
    uint8_t charSelArmed = 0;
};
extern CHAR_SELECT_WINDOW charSelectWindow;

// Window 47: filled by the caller, who then opens it.
struct CONFIRM_WINDOW {
    char confirmText[CONFIRM_TEXT_SIZE]{};
    int confirmButtonMask = 0;
    int confirmWidth = 3;   // in frame tiles of 74 pixels
    ConfirmOpenCallback confirmOpenCallback = nullptr;
    std::array<ConfirmButtonCallback, CONFIRM_BUTTONS> confirmButtonCallback{};
};
extern CONFIRM_WINDOW confirmWindow;

void openListSelect(const char* text, ListSelCallback callback);
void openListSelect2(const char* const* texts, const uint8_t* colors, int count, List2Callback callback);
void openCharacterSelect(const CHAR_SEL_ROW* rows, int count, CharSelCallback callback);
// Requests the close of the open confirmation box; 0 when none is open.
int closeConfirmBox();
// Writes line (len bytes) behind its centring spaces for a box of width
// tiles; the whole stays within size bytes, cut on a character boundary.
void centreConfirmLine(char* out, int size, const char* line, int len, int width);

int updateListSelect(int input);
int drawListSelect(int input);
int updateList2(int input);
int drawList2(int input);
int closeList2();
int updateCharSelect(int input);
int closeCharSelect();
int updateDeleteConfirm(int input);

// The list windows' frame: the controls, the nine-slice frame, text layer 3
// closed. (The character selection 46 draws with the battle's equal hook.)
int drawFramedWindow(int input);
// Starts the four dialogs' state afresh and installs them (44-47; 46's draw
// hook is set by the battle: setWindowDrawHook).
void installDialogWindows();
