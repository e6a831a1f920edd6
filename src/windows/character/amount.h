// The amount popup (42): a keypad, "+" and "-" and the amount shown. The
// window that asks for an amount owns it (window id and control index); it
// opens behind a growing box, and its OK hands the amount to the owner's
// callback.
#pragma once

#include <cstdint>

#include "ui/edit.h"
#include "ui/editline.h"

struct ACTION;

using AmountCallback = void (*)(int amount);

constexpr int AMOUNT_DEFAULT_MAX = 999999999;
constexpr int AMOUNT_TEXT_SIZE = 16;

// Window 42.
enum AmountControl : int {
    AP_EDIT = 0,   // the hidden edit field that collects typed digits
    AP_CLOSE = 1,
    AP_PAD = 2,   // the keypad; the amount is its state
    AP_PLUS = 3,
    AP_MINUS = 4,
    AP_DIGITS = 5,
    AP_BACKGROUND = 6,
    AP_SIDE = 7,
    AP_COUNT = 8,
};

// Working ints of the popup's WINDOW_SAVE record.
enum AmountWork : int {
    AP_WORK_MAX = 0,
    AP_WORK_LIMIT = 1,   // the keypad's limit
    AP_WORK_OWNER = 2,
    AP_WORK_OWNER_CONTROL = 3,
};

// Opening styles of the growing box.
enum AmountOpenStyle : int {
    AMOUNT_OPEN_BAR = 0,     // full width, grows up and down
    AMOUNT_OPEN_POINT = 1,   // grows from the centre
};

struct AMOUNT_WINDOW {
    AmountCallback amountCallback = nullptr;
    char amountText[AMOUNT_TEXT_SIZE]{};
    EDIT_FIELD amountField{};
    EDIT_LINE_DESC amountEdit{};
    // The growing box in progress: its owner, and a ticket that a cancel
    // moves on so that the box ends without opening.
    int openingOwner = -1;
    int openingTicket = 0;
};
extern AMOUNT_WINDOW amountWindow;

// Plays the opening sound and starts the growing box (an open popup is asked
// to close first); the popup opens with these values on the box's 11th
// frame, at once when no task is free. The option is not used.
void openCountPopup(int ownerWindow, int ownerControl, int background, int maximum, int limit, int value,
                    AmountCallback callback, int option, int style);
// Opens the popup at once (an open one withdraws its close) with these values.
void openAmountWindow(int ownerWindow, int ownerControl, int background, int maximum, int limit, int value,
                      AmountCallback callback);
// 1 while the popup is open for that owner (control -1: any control).
int isAmountPopupOpenFor(int ownerWindow, int ownerControl);
// The open popup's maximum and keypad limit; the amount is kept within the maximum.
void setAmountLimits(int maximum, int limit);
// Asks the open popup to close.
void closeAmountPopup();
// The owner window closes: its open popup is asked to close and one still
// behind its growing box does not open.
void closeAmountPopupOf(int ownerWindow);

int updateAmountWindow(int input);
int onAmountEdit(int index, int flags);
int onAmountPad(int index, int flags);
int onAmountPlus(int index, int flags);
int onAmountMinus(int index, int flags);

// Starts the popup's state afresh and installs window 42.
void installAmountWindow();
