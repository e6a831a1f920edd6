// Pieces that windows are built from: the scroll bar, the number pad, drag
// and drop, edit lines, digit texts, the name check and the close button.
#pragma once

#include <cstdint>

struct CONTROL;
struct WINDOW;

// Scroll bar: a thumb image control followed by its track (a pointer
// tracker whose data holds the flags, the mouse x and the thumb offset).
enum ScrollFlag : int {
    SCROLL_MOVED = 0x01,
    SCROLL_DRAGGING = 0x02,
};
constexpr int SCROLL_THUMB_GRAPHIC = 243096;

int trackScrollThumb(int index, int flags);
int getScrollPos(const CONTROL* track, int count);
void setScrollPos(CONTROL* track, int count, int pos);
int scrollByWheel(CONTROL* track, int pos, int count, int delta);

// Number pad: the pad's value lives in the state field of its control.
enum NumberPadOption : int {
    PAD_OK_ALWAYS = 0x01,
    PAD_KEYBOARD = 0x02,
};
enum NumberPadResult : int {
    PAD_NOTHING = 0,
    PAD_CHANGED = 1,
    PAD_OK = 3,
};
enum NumberPadHint : int {
    PAD_HINT_DIGIT,
    PAD_HINT_OK,
    PAD_HINT_OK_ZERO,
    PAD_HINT_BACK,
    PAD_HINT_MAX,
    PAD_HINT_CLEAR,
    PAD_HINT_COUNT,
};
constexpr int NUMBER_PAD_GRAPHIC = 243170;

int runNumberPad(WINDOW* w, int index, int flags, int maximum, int prio, const char* const* texts, int options,
                 int colorWord);

// Drag and drop.
enum DragStateNo : int {
    DRAG_IDLE = 0,
    DRAG_DRAGGING = 1,
    DRAG_DROPPED = 2,
    DRAG_PICKED = 3,
    DRAG_CARRYING = 4,
    DRAG_FINISHED = 5,
    DRAG_CARRY_DROPPED = 6,
};
enum DragCode : int {
    DRAG_CB_FRAME = 0,
    DRAG_CB_DROP = 1,
    DRAG_CB_NOT_TAKEN = 2,
    DRAG_CB_FINISHED = 3,
    DRAG_CB_TAKEN = 4,
};
using DragCallback = void (*)(int code, int flags, int sourceIndex);

struct DRAG_STATE {
    int kind;
    int sourceIndex;
    DragCallback callback;
    int16_t startX, startY;
    int targetWindow;
    int targetControl;
    int state;
};
extern DRAG_STATE dragState;

void resetDragState();
int beginDrag(int kind, int sourceIndex, DragCallback callback);
int pickUpByClick(int kind, int sourceIndex, int mouseX, int mouseY, DragCallback callback);
int setDragTarget(int windowId, int controlIndex);
void dropDrag();
void finishCarry();
int cancelDrag();
int getDragTargetWindow();
int getDragTargetControl();
int getDragSourceKind();
int getDragStartX();
int getDragStartY();
int getDragSourceIndex();
void stepDrag();
bool isDragOn();

// Digit texts drawn with digit sprites; option bit 0 right-aligns at x.
enum NumberTextOption : int {
    NUMTEXT_RIGHT = 0x01,
};
constexpr int NUMTEXT_SIZES = 4;
constexpr int NUMTEXT_COLORS = 13;
void drawNumberText(int x, int y, const char* text, int size, int color, int options, int prio);
int getFixedTextWidth(const char* text, int size);

int isValidNameText(const char* text);

constexpr int CLOSE_BUTTON_GRAPHIC = 243000;
int handleCloseButton(int index, int flags);
