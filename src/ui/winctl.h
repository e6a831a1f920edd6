// Access to the controls of the window being run (pCurWindow) by index;
// a bad index or a control of another type is ignored.
#pragma once

#include "ui/window.h"

// Effects the windows play, and the screen x they are panned to.
enum WinSound : int {
    WSND_MOVE = 51,
    WSND_REFUSE = 55,
    WSND_CLOSE = 57,
    WSND_LEAVE = 60,
    WSND_PICK = 78,
};
constexpr int WSND_X = 320;

CONTROL* curControlAt(int index);
CTL_TEXT_DATA* curTextData(int index);
void setCurText(int index, const char* text);
void setCurGraphic(int index, int graphicNo);
void setCurActive(int index, bool on);
bool isCurActive(int index);
// A button's graphic for this frame: normal, over (the mouse is on it; help,
// when given, becomes the hint line) or held (the left button is down on it).
void showCurButton(int index, int flags, int normal, int over, int held, const char* help);
// As showCurButton for a help text in the GBK code page.
void showCurButtonGbk(int index, int flags, int normal, int over, int held, const char* help);
// Bytes of text (len long) that fit in max without splitting a two-byte character.
int fitTextLength(const char* text, int len, int max);
// Copies text into out (size bytes with its terminator), cut on a character boundary.
void copyTextFit(char* out, int size, const char* text);

// Gives descriptor id its controls and hooks (a null hook keeps the
// default). The server dialog box's two ids share them: installing 36
// installs 37 too.
void installWindowDesc(int id, const CONTROL_DESC* controls, int count, WindowHook update, WindowHook draw,
                       WindowCloseHook close);
// Sets the draw hook of an installed descriptor; for windows whose draw hook
// another floor answers (the place notice 39 and the character selection 46
// draw with the battle's frames).
void setWindowDrawHook(int id, WindowHook draw);
