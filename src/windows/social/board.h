// The message board (window 50, server window type 21): the server sends
// one page of four messages, shown with their authors, dates and pictures.
// The player writes a message, deletes one of the page's or turns the page;
// each is one "WN" reply after which the board closes and waits for the
// server's next page.
#pragma once

#include <array>

#include "ui/edit.h"
#include "ui/editline.h"

struct WINDOW;

// Window 50; message k (0-3) has the seven controls from BW_MESSAGE + 7k.
enum BoardControl : int {
    BW_CLOSE = 0,
    BW_EDIT = 1,
    BW_MESSAGE = 2,
    BW_WRITE = 30,
    BW_STOP = 31,
    BW_NEXT = 32,
    BW_PREV = 33,
    BW_BACKDROP = 34,
    BW_PANEL = 35,
    BW_COUNT = 36,
};
// A message's controls, from its first.
enum BoardMessagePart : int {
    BWM_PICTURE = 0,
    BWM_AUTHOR = 1,
    BWM_DATE = 2,
    BWM_DELETE = 3,
    BWM_LINE = 4,   // 4-6
    BWM_STRIDE = 7,
};
constexpr int boardMessageControl(int k, int part) { return (int)BW_MESSAGE + (int)BWM_STRIDE * k + part; }

constexpr int BOARD_SERVER_TYPE = 21;
constexpr int BOARD_MESSAGES = 4;
constexpr int BOARD_LINES = 3;
constexpr int BOARD_LINE_BYTES = 70;
// A message's text, and what the player writes (two lines of 70).
constexpr int BOARD_TEXT_MAX = 140;
constexpr int BOARD_AUTHOR_MAX = 16;
constexpr int BOARD_TITLE_MAX = 16;
constexpr int BOARD_FIELD_SIZE = 256;
// The page's buttons: the mask bits that show the page turners.
constexpr int BOARD_MASK_PREV = 16, BOARD_MASK_NEXT = 32;
// The replies' button bits.
constexpr int BOARD_REPLY_WRITE = 1, BOARD_REPLY_DELETE = 64;

struct BOARD_MESSAGE {
    int graphic = 0;
    int date = 0;   // seconds since 1970 UTC; 0 or less: none
    char author[BOARD_FIELD_SIZE] = {};
    std::array<std::array<char, BOARD_FIELD_SIZE>, BOARD_LINES> lines{};
    int deletable = 0;
};

struct BOARD_PAGE {
    int buttons = 0;
    std::array<BOARD_MESSAGE, BOARD_MESSAGES> messages{};
};

struct BOARD_WINDOW {
    BOARD_PAGE boardPage{};
    // The board's title; the window does not show it.
    char serverWindowTitle[BOARD_TITLE_MAX + 1] = {};
    EDIT_FIELD boardEdit{};
    EDIT_LINE_DESC boardEditDesc{};
    // The instance a newer page replaces while it closes: its close frees
    // no type.
    const WINDOW* staleBoard = nullptr;
};
extern BOARD_WINDOW boardWindow;

// The page as at entering the world: every number 0, every text empty.
void clearBoardPages();
// A type-21 text: unescaped once as a whole, then its '|' fields.
void parseBoardPage(int buttons, const char* text);
// The three lines of a message text: cut at a carriage return or at 70
// bytes, a two-byte character never split; none for a text above 140 bytes.
void splitBoardText(const char* text, std::array<std::array<char, BOARD_FIELD_SIZE>, BOARD_LINES>& lines);
// Frees the type and closes the board with the close sound.
void closeBoardWindow();
void fillBoardWindow();

int updateBoardWindow(int input);
int closeBoardHook();
int handleBoardEditLine(int index, int flags);
int handleBoardButtons(int index, int flags);

// Starts the board afresh, installs window 50 and registers type 21.
void installBoardWindow();
