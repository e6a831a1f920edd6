// The server dialog box (window 37): a framed box of text rows with up to
// six buttons along its bottom, up to two text inputs, rows that can be
// chosen and up to ten pictures, set up by the code that opens it. The
// server's message windows (types 0, 1, 2, 10, 11 and 35) are built on it.
#pragma once

#include <array>
#include <cstdint>

#include "ui/edit.h"
#include "ui/editline.h"

struct ACTION;
struct WINDOW;

constexpr int DIALOG_ROW_SIZE = 81;
constexpr int DIALOG_ROWS_MAX = 25;
constexpr int DIALOG_BUTTONS = 6;
constexpr int DIALOG_INPUTS = 2;
// An input holds at most this many bytes (and its terminator).
constexpr int DIALOG_INPUT_MAX = 80;
constexpr int DIALOG_PICTURES = 10;
constexpr int DIALOG_FRAME = 245300;
constexpr int DIALOG_WALK_DISTANCE = 2;

// Window 37.
enum DialogBoxControl : int {
    DB_BUTTON = 0,    // 0-5: the buttons of bits 1, 2, 4, 8, 16, 32
    DB_TEXT = 6,      // the whole box: inputs and choosable rows
    DB_EDIT = 7,      // carries the edit field while an input is active
    DB_PICTURE = 8,   // 8-17
    DB_COUNT = 18,
};

// DIALOG_BOX::flags.
enum DialogBoxFlag : int {
    DBF_TAKE_MOUSE = 1,         // the text area takes the mouse every frame
    DBF_INPUT_BACKGROUND = 2,   // the inputs are drawn on a background
};

using DialogRow = std::array<char, DIALOG_ROW_SIZE>;
using DialogInput = std::array<char, DIALOG_INPUT_MAX + 1>;
// The answer: a button's bit (0 none), the chosen row counted from the
// first choosable one (-1 none), the inputs; non-zero closes the box. Called
// with (0, -1, null, 0) when the box closes without an answer.
using DialogReply = int (*)(int button, int row, const DialogInput* inputs, int inputCount);
// Every frame with the hovered button's bit, the hovered row (-1 none) and
// the text area's mouse flags; non-zero closes the box.
using DialogFrame = int (*)(WINDOW* w, int hoverButton, int hoverRow, int areaFlags);

// The settings of the box, written by openDialogBox.
struct DIALOG_BOX {
    int x = 0, y = 0, width = 0, height = 0;
    int frameGraphic = DIALOG_FRAME;
    int buttons = 0;
    int lineCount = 0, lineHeight = 16;
    int firstChoiceLine = 0;   // 0 or less: no row can be chosen
    int inputCount = 0;
    std::array<int, DIALOG_INPUTS> inputY{};
    int inputMax = 0;
    int walkDistance = DIALOG_WALK_DISTANCE;
    int flags = 0;   // DialogBoxFlag
    DialogReply onReply = nullptr;
    DialogFrame onFrame = nullptr;
};

struct DIALOG_PICTURE {
    int graphicNo = 0;
    int8_t param = 0;   // the animation's direction
    int16_t x = 0, y = 0;
    uint8_t shown = 0;
};

struct DIALOG_BOX_WINDOW {
    DIALOG_BOX dialogBox{};
    std::array<DialogRow, DIALOG_ROWS_MAX> rows{};
    std::array<DIALOG_PICTURE, DIALOG_PICTURES> dialogPictures{};
    int dialogPictureCount = 0;
    int dialogActive = 0;   // 1 from the opening until a callback closed the box
    int dialogHoverButton = 0;
    int dialogHoverRow = -1;
    int dialogAreaFlags = 0;
    std::array<DialogInput, DIALOG_INPUTS> dialogInputs{};
    int dialogInputIndex = -1;   // the input that holds the edit field
    EDIT_FIELD dialogEdit{};
    EDIT_LINE_DESC dialogEditDesc{};
    // The server window type in use when the box was asked for; the box
    // closes once another is in use.
    int serverType = -1;
};
extern DIALOG_BOX_WINDOW dialogBoxWindow;

// The server's message window in use.
struct MESSAGE_WINDOW {
    int type = -1;
    int windowNo = 0, objectId = 0;
    int numberLine = 0;   // type 2: the rows before the choosable ones
};
extern MESSAGE_WINDOW messageWindow;

// Bytes a row of a box this wide holds, and the rows a box shows.
int getDialogLineBytes(int width);
int getDialogLineCount(int height, int buttons, int lineHeight);

// Takes the settings and lineCount rows (capped to what the box shows), asks
// an open box to close without an answer and starts the opening effect.
ACTION* openDialogBox(const DIALOG_BOX& box, const DialogRow* rows);
void clearDialogPictures();
// Ignored once ten are stored.
void addDialogPicture(int shown, int graphicNo, int param, int x, int y);

// A message window of the server window type in use; the text is the
// request's, escaped.
void openMessageWindow(int x, int y, int width, int height, int frameGraphic, int buttons, int windowNo, int objectId,
                       const char* text);
// The message windows' (and the healer's) answer.
int onMessageReply(int button, int row, const DialogInput* inputs, int inputCount);

int updateDialogBox(int input);
int drawDialogBox(int input);
int closeDialogBox();
int handleDialogButton(int index, int flags);
int handleDialogText(int index, int flags);

// Starts the box afresh, installs window 37 and registers the message
// windows' openers.
void installDialogBoxWindow();
