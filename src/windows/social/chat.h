// The chat window in its two forms: the full chat bar (35) with the input
// line, five setting buttons and above it the log with its scroll bar, and
// the collapsed bar (57) with only the input line and the log. The log's
// ring of lines is ui/chatlog.h; the settings sent with a line (range,
// colour, text size) are core/socialdata.h.
#pragma once

struct EDIT_FIELD;
struct WINDOW;

// The unit of the chat geometry: the full-width character of font 9.
constexpr int CHAT_UNIT = 12;

// Window 35, the full bar.
enum ChatBarControl : int {
    CHW_INPUT = 0,
    CHW_LOG = 1,
    CHW_LOG_AREA = 2,
    CHW_WIDTH = 3,
    CHW_HEIGHT = 4,
    CHW_RANGE = 5,
    CHW_TEXT_SIZE = 6,
    CHW_COLOR = 7,
    CHW_THUMB = 8,
    CHW_TRACK = 9,
    CHW_TRACK_IMAGE = 10,
    CHW_OLDER_ARROW = 11,
    CHW_NEWER_ARROW = 12,
    CHW_OLDER = 13,
    CHW_NEWER = 14,
    CHW_BAR = 15,
    CHW_BAR_END = 16,
    CHW_BACKDROP = 17,
    CHW_BACKDROP_TOP = 18,
    CHW_OVERLAY = 19,
    CHW_COUNT = 20,
};

// Window 57, the collapsed bar.
enum ChatCollapsedControl : int {
    CHC_INPUT = 0,
    CHC_LOG = 1,
    CHC_COUNT = 2,
};

// The view of the log and the size steps waiting for the next layout (the
// width and height themselves are the layout file's, ui/layout.h).
struct CHAT_WINDOW {
    int chatScroll = 0;       // lines the view is scrolled back from the newest
    int chatWidthStep = 0;    // -1, 0, +1
    int chatHeightStep = 0;   // -1, 0, +1
};
extern CHAT_WINDOW chatWindow;

// The pending size steps; the next layout applies them.
void growChatWidth();
void shrinkChatWidth();
void growChatHeight();
void shrinkChatHeight();
// One line older (+1) or newer (-1); 0 when the view already shows the
// oldest or the newest line (it stays there).
int stepChatScroll(int step);
// Entering the world: the view and the pending steps start over; the
// ring's texts stay.
void resetChatView();
// The keyboard back to the chat input line of the form chatBarMode names;
// 0 when that form is not open.
int setChatInputFocus();
// Closes the form shown and opens the other; the opened window, null when
// the form shown was not open.
WINDOW* toggleChatBar();
// The input line's width in single-byte characters.
int getChatLineChars();

// The log standing on (x, y) and growing upward, the newest line lowest.
void drawChatLog(int x, int y);
// The input line, its shown part moved so that the cursor stays within
// the bar's width (or the given width for the other windows' lines).
void drawChatInput(EDIT_FIELD* field);
void drawChatInputWide(EDIT_FIELD* field, int width);

int updateChatWindow(int input);
int updateChatBarCollapsed(int input);
int drawChatWindow(int input);
int handleChatInputClick(int index, int flags);
int handleChatButtons(int index, int flags);
int trackChatThumb(int index, int flags);
int scrollChatByWheel(int index, int flags);

// Starts the view afresh, installs windows 35 and 57 and fills the chat
// hooks of the ui floor.
void installChatWindow();
