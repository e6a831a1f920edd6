// Text edit fields, the focused field and the chat input history.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int EDIT_TEXT_SIZE = 288;
constexpr int EDIT_TEXT_MAX = EDIT_TEXT_SIZE - 1;

struct EDIT_FIELD {
    char text[EDIT_TEXT_SIZE];   // cp949; carriage return separates lines
    int cursorX, cursorY;        // screen position, set by addEditText
    int cursor;                  // byte index, on a character boundary
    int length;
    int x, y;
    int layer;   // text layer; cursor and composition go above
    int font;
    int color;
    int lineCount;
    int bytesPerLine;
    int lineSpacing;
    int password;     // non-zero: '*' per byte
    int widthLimit;   // pixel clip of a one-line field, 0 none
    int scroll;       // first visible byte of a one-line field
};
static_assert(sizeof(EDIT_FIELD) == 348);

constexpr int HISTORY_COUNT = 64;
constexpr int HISTORY_LINE_SIZE = 289;

// The image of "chathis.dat".
struct INPUT_HISTORY {
    char line[HISTORY_COUNT][HISTORY_LINE_SIZE];
    int32_t writeIndex;   // the entry stored last
};
static_assert(sizeof(INPUT_HISTORY) == 18500);
static_assert(offsetof(INPUT_HISTORY, writeIndex) == 18496);

constexpr int CURSOR_BLINK_SHOW = 20;
constexpr int CURSOR_BLINK_PERIOD = 40;

extern EDIT_FIELD chatInput;
extern EDIT_FIELD* pFocusEdit;
// 0 while the HUD hides the chat input line.
extern int chatInputShown;

struct EDIT_STATE {
    int editCursorBlink = 0;
    int editLeadByte = 0;   // the first byte of a two-byte character waiting for its second
    INPUT_HISTORY inputHistory{};
    int historyBrowsePos = -1;   // the history line recalled, -1 none
    // The multi-line fields in which Enter starts a new line; their windows
    // point these at them.
    EDIT_FIELD* pMailTextField = nullptr;
    EDIT_FIELD* pProfileTextField = nullptr;
    EDIT_FIELD* pMiniMailTextField = nullptr;
};
extern EDIT_STATE editState;

void initEditField(EDIT_FIELD* field, int x, int y, int layer, int font, int color, const char* text, int lineCount,
                   int bytesPerLine, int lineSpacing, int password);
EDIT_FIELD* setFocusEdit(EDIT_FIELD* field);
void setEditFocus(EDIT_FIELD* field);
void typeString(const char* text);
void inputChar(uint8_t byte);
void moveCursorLeft();
void moveCursorRight();
void moveCursorUp();
void moveCursorDown();
void deleteCharBack();
void deleteCharAt();
void enterEditLine();
int drawEditCursor();
void browseInputHistory();
int saveInputHistory(int n);
int loadInputHistory();
// Queues the field's text; while it has the focus, stores its cursor's
// screen position.
void addEditText(EDIT_FIELD* field);
