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

// window 44
extern std::array<std::array<char, LIST_SEL_ENTRY_SIZE>, LIST_SEL_MAX> listSelEntries;
extern int listSelCount;
extern int listSelTop;
extern ListSelCallback listSelCallback;

// window 45: the arrays stay the caller's
extern const char* const* list2Texts;
extern const uint8_t* list2Colors;
extern int list2Count;
extern int list2Top;
extern List2Callback list2NextCallback;
extern List2Callback list2Callback;
extern uint8_t list2Armed;

// window 46
extern const CHAR_SEL_ROW* charSelRows;
extern int charSelCount;
extern CharSelCallback charSelCallback;
extern uint8_t charSelArmed;

// window 47: filled by the caller, who then opens it
extern char confirmText[CONFIRM_TEXT_SIZE];
extern int confirmButtonMask;
extern int confirmWidth;
extern ConfirmOpenCallback confirmOpenCallback;
extern std::array<ConfirmButtonCallback, CONFIRM_BUTTONS> confirmButtonCallback;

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
int drawFramedWindow(int input);
int updateDeleteConfirm(int input);

// Puts the four dialogs' controls and hooks into windowDescs.
void installDialogWindows();
