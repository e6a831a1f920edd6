// The mouse state, fed by the window procedure and read by game code.
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

// Bits of MOUSE_STATE::events: what happened this frame. A double click also
// sets its button's down bit.
enum MouseEventBit : int {
    MOUSE_LEFT_DOWN = 0x01,
    MOUSE_RIGHT_DOWN = 0x02,
    MOUSE_LEFT_UP = 0x04,
    MOUSE_RIGHT_UP = 0x08,
    MOUSE_LEFT_DOUBLE = 0x10,
    MOUSE_RIGHT_DOUBLE = 0x20,
    MOUSE_BUTTON_EVENTS = 0x3F,
};

// Bits of MOUSE_STATE::held and ::pulses: the buttons that are down.
enum MouseHeldBit : int {
    MOUSE_HELD_LEFT = 0x1,
    MOUSE_HELD_RIGHT = 0x2,
};

struct MOUSE_STATE {
    int x, y;
    int leftPressX, leftPressY, leftReleaseX, leftReleaseY;
    int rightPressX, rightPressY, rightReleaseX, rightReleaseY;
    int held;     // MouseHeldBit
    int events;   // MouseEventBit
    int pulses;
    uint32_t leftPressTime, leftHoldMs, rightPressTime, rightHoldMs;
    int ownerLayer;
    int sysCursorShown;
    int wheel;
    int cursorRequest;
};

// Who took the mouse this frame (the low byte of ownerLayer); a hovered
// sprite leaves its own display priority.
enum MouseOwnerLayer : int {
    OWNER_NONE = 5,       // nothing, or an object being dragged
    OWNER_WINDOW = 212,   // a window, a control or a hoverable text
};

// The shapes of cursorTbl.
enum CursorShape : int {
    CURSOR_ARROW = 0,       // also "no request"
    CURSOR_CLICKABLE = 1,   // a character or object that answers a click
    CURSOR_TARGET = 2,      // choosing a battle target
    CURSOR_WALK_0 = 3,      // walking directions 0-7: 3-10
    CURSOR_SHAPE_COUNT = 11,
};

struct CURSOR_SHAPE {
    int graphicNo;
    int16_t offX, offY;   // sprite position relative to the mouse, before the +16
    uint16_t resourceId;
};

// Task flag bits the hover pick reads: the tooltip switch and the field
// object classes.
enum HoverTaskFlag : uint32_t {
    HOVER_TOOLTIP = 0x10,
    HOVER_OWN_CHARA = 0x80,
    HOVER_PLAYER = 0x100,   // level, name and [second name]
    HOVER_NPC = 0x200,      // level and second name; clickable
    HOVER_ITEM = 0x400,     // an item on the ground; clickable
    HOVER_GOLD = 0x800,     // a gold pile; clickable
    HOVER_NAME_ONLY = 0x1000,
    HOVER_LEVEL_NAME = 0x80000,
};

constexpr int HINT_TEXT_SIZE = 256;
constexpr int HOVER_BLINK_PHASES = 60;
constexpr int CURSOR_SPRITE_PRIO = 231;

extern MOUSE_STATE mouse;
// The mouse module's own: the hold time of the last pulse per button, the
// shape last given to the system (-1 none), the hover blink's phase and the
// platform cursor handles by shape.
struct POINTER_STATE {
    uint32_t leftPulseTime = 0, rightPulseTime = 0;
    int appliedCursor = -1;
    int hoverBlinkPhase = 0;
    std::array<int, CURSOR_SHAPE_COUNT> classCursors{};
    int classCursorsMade = 0;
};
extern POINTER_STATE pointerState;
extern int hoverDispNo;
extern int hoverBlinkColor;
extern char hintText[HINT_TEXT_SIZE];
// 1 while hintText holds a GBK text.
extern uint8_t hintTextGbk;
extern int hintColor;
extern char hintText2[HINT_TEXT_SIZE];
extern int hintText2Color;
// Set by the window manager when a window took the mouse this frame.
extern int windowMouseTaken;
// Writes the help line of this frame (cut to its size).
void setHintText(const char* text);
// As setHintText for a text in the GBK code page.
void setHintTextGbk(const char* text);

extern const std::array<CURSOR_SHAPE, CURSOR_SHAPE_COUNT> cursorTbl;
extern const std::array<uint8_t, HOVER_BLINK_PHASES> hoverBlinkTbl;

// Returns the shape in force: an earlier non-zero request of this frame
// wins unless force is set.
int setCursorShape(int shape, int force);
// Frames every display entry whose pickNo is group.
void drawHoverTextBox(int group);
// The class cursor handle of a shape (made from its sprite on first use);
// 0 when the sprite is missing.
int classCursorHandle(int shape);

void initMouse();
void updateMouse();
void pickHoverObject();
void setMousePos(int x, int y);
void handleLeftButtonDown(int x, int y);
void handleLeftButtonUp(int x, int y);
void handleLeftDoubleClick(int x, int y);
void handleRightButtonDown(int x, int y);
void handleRightButtonUp(int x, int y);
void handleRightDoubleClick(int x, int y);
void addMouseWheel(int delta);
void clearMouseWheel();
// Clears the held and event bits (the mouse left the client area).
void clearMouseHeldAndEvents();
// True when a left or right button event happened this frame.
bool mouseButtonEvent();
