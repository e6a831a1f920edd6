// Windows built from descriptors: the records, the descriptor table, and
// opening, finding and closing windows by id.
#pragma once

#include <array>
#include <cstdint>

#include "ui/winsys.h"

struct ACTION;
struct EDIT_FIELD;

using WindowHook = int (*)(int input);
using WindowCloseHook = int (*)();
// Called with the control's index and its mouse flags; non-zero = took the mouse.
using ControlHandler = int (*)(int index, int flags);

constexpr int MAX_OPEN_WINDOWS = 65;
constexpr int MAX_HIT_AREAS = 10;
constexpr int WINDOW_WORK_COUNT = 16;
constexpr int CTL_TEXT_SIZE = 256;

enum ControlType : int {
    CTL_AREA = 0,
    CTL_IMAGE = 1,
    CTL_ANIM = 2,
    CTL_TEXT = 3,
    CTL_TRACKER = 4,
    CTL_EDIT = 5,
    CTL_CHATLOG = 6,
    CTL_DIGITS = 7,
};

// WINDOW_DESC::flags, the low byte of WINDOW::flags.
enum WindowDescFlag : int {
    WDF_NO_MOUSE = 0x01,   // only the controls can take the mouse
    WDF_FIXED = 0x02,      // cannot be dragged
};

enum WindowFlag : uint32_t {
    WF_DRAGGING = 0x0800,
    WF_RAISE = 0x2000,
    WF_CLOSE = 0x8000,
};

// Exclusion groups: opening a group-1 window closes group 2, opening a
// group-2 window closes groups 1 and 2; 0 and 4 close nothing.
enum WindowGroup : uint8_t {
    WG_NONE = 0,
    WG_OWN = 1,
    WG_DIALOG = 2,
    WG_BAR = 4,
};

enum WindowSaveFlag : int {
    WSF_POS_SAVED = 0x01,
};

constexpr int WINDOW_STYLE_PLAIN = (int)0x80000080;
constexpr int WINDOW_STYLE_FRAMED = (int)0x80010101;

// CONTROL_DESC::active and CONTROL::active: only 1 is run and drawn.
constexpr int CTL_ACTIVE = 1;

struct CONTROL_DESC {
    int type;
    int x, y, w, h;
    int active;
    const void* data;         // template by type (CTL_*_DESC below)
    ControlHandler handler;   // null = handleControlDefault
};

struct WIN_RECT {
    int x, y, w, h;
};

// The title-bar areas by which a window is dragged (x, y, w, h relative to it).
struct WINDOW_HIT_LIST {
    int count;
    WIN_RECT rect[2];
};

// Everything a window id is: the built-in row (flags to hit list) and what
// its owner installs (controls and hooks, see installWindowDesc).
struct WINDOW_DESC {
    int flags;
    int layer;
    int x, y, w, h;
    int style;
    uint8_t group;   // WindowGroup
    WINDOW_HIT_LIST hit;
    int controlCount;
    const CONTROL_DESC* controls;
    WindowHook update;       // null = returns 1
    WindowHook draw;         // null = drawWindowControls, returns 1
    WindowCloseHook close;   // null = returns 1
};

struct CONTROL {
    int type;
    int state;
    int x, y, w, h;
    int active;
    void* data;   // the window's own copy (CTL_*_DATA below)
    ControlHandler handler;
};

struct WINDOW {
    uint32_t flags;
    int id;
    int layer;
    int x, y;
    int w, h;
    int grabX, grabY;
    int style;
    int controlCount;
    CONTROL* controls;
    WindowHook update;
    WindowHook draw;
    WindowCloseHook close;
    int hitCount;
    WIN_RECT hit[MAX_HIT_AREAS];
};

struct WINDOW_SAVE {
    int flags;
    int x, y;
    WINDOW* window;   // the open instance, null while closed
    int work[WINDOW_WORK_COUNT];
    int reopen;
};

// Control templates and the per-type copies of an open window.
struct CTL_IMAGE_DATA {
    int graphicNo;
    int left, top, width, height;   // all 0 = the whole graphic
    int attrWord;
};
struct CTL_ANIM_DESC {
    int animNo;
    int playOnce;
};
struct CTL_ANIM_DATA {
    ACTION* task;
    int playOnce;
};
struct CTL_TEXT_DESC {
    uint8_t color, font;
    const char* text;
};
struct CTL_TEXT_DATA {
    uint8_t color, font;
    uint8_t gbk;   // 1: the text is in the GBK code page
    char* text;    // CTL_TEXT_SIZE bytes
};
// A pointer tracker; a scroll track keeps its flags, the mouse x and the
// thumb offset in the same three ints.
struct CTL_TRACK_DATA {
    int value;
    int x, y;
};
struct CTL_EDIT_DATA {
    EDIT_FIELD* field;
};
struct CTL_CHATLOG_DATA {
    int unused;
};
struct CTL_DIGITS_DATA {
    const char* text;
    uint8_t color, size, options;
};

extern WINDOW_DESC windowDescs[WINDOW_ID_COUNT];
extern WINDOW_SAVE windowSaveTbl[WINDOW_ID_COUNT];
extern WINDOW* openWindowTbl[MAX_OPEN_WINDOWS];
extern WINDOW* pCurWindow;
extern int curWindowId;
extern int curControl;
extern WINDOW_SAVE* pCurWindowSave;
extern CTL_EDIT_DATA* pFocusEditCtl;

// Puts the built-in rows (no controls, no hooks) into windowDescs.
void setDefaultWindowDescs();

bool isWindowId(int id);
WINDOW* openWindow(int id);
ACTION* openWindowAnim(int id, int flags, int mode, ACTION** handle);
// Drops the opening effects of window id still running, opening nothing: a
// window that takes the newest request only opens once for it.
void dropWindowOpening(int id);
void closeWindow(WINDOW* w);
void closeWindowGroup(int mask);
// Closes every window, those still opening too (each opens and closes at
// once), and clears the item locks.
int closeAllWindows();
WINDOW* findOpenWindow(int id);
void resetWindowPositions();
// Marks the open windows and those still opening.
void markWindowsForReopen();
void clearReopenMarks();
void reopenMarkedBars();
void clearFocusEditCtl();
// Frees every open window without running hooks or touching tasks (the
// state reset, after the task list was freed).
void releaseOpenWindows();

int defaultWindowUpdate(int input);
int defaultWindowDraw(int input);
int defaultWindowClose();
