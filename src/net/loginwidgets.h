// The log-in screens' immediate-mode widgets: message, yes/no and notice
// boxes, the progress boxes around each log-in request, old-style buttons.
#pragma once

#include "net/hooks.h"

struct EDIT_FIELD;
struct ACTION;

// The numbers of a character-creation request, in the order they are sent.
constexpr int CREATE_VALUE_COUNT = 11;

struct LOGIN_BUTTON {
    int x, y, w, h;
    int normalGraphic, hoverGraphic, pressedGraphic;
};

constexpr int MESSAGE_TEXT_MAX = 255;
constexpr int MESSAGE_LINE_MAX = 16;

// 0, 1 Yes, 2 No; width and height 0 or less: 192 x 96.
int runYesNoBox(int cx, int cy, const char* text, int color, int width, int height);
int runYesNoBoxDefault(int cx, int cy, const char* text, int color);
// As runYesNoBox, for a text in the GBK code page.
int runYesNoBoxGbk(int cx, int cy, const char* text, int color, int width, int height);
// 0, 1 confirm, 2 give up.
int runDeleteWarning(int cx, int cy);
// 0, 1 when closed.
int runGuildLeaderNotice(int cx, int cy);
// As runMessageBox (login.h), for a text in the GBK code page.
int runMessageBoxGbk(const char* text);

// Progress boxes: 0 while waiting, else the waiter's result.
int runCharListBox();
int runCharDeleteBox();
int runCreateCharBox();
int runCharLoginBox();
int runCharLogoutBox();
// What the creation box sends (slot, name, the eleven form values).
void setCreateCharRequest(int slot, const char* name, const int values[CREATE_VALUE_COUNT]);
// Each puts its box back to step 0 before a screen uses it.
void resetCharListBox();
void resetCharDeleteBox();
// Also restores the current character's profile (netHooks.resetCreateProfileHook).
void resetCreateCharBox();
void resetCharLoginBox();
void resetCharLogoutBox();

void drawLoginButton(const LOGIN_BUTTON& button, int prio, int boxMode, int boxColor, int drawMode);
int getLoginButtonState(const LOGIN_BUTTON& button);
void addSpriteColored(int x, int y, int prio, int graphicNo, int param, int color);
int isMouseInButton(const LOGIN_BUTTON& button);
// 1 when the text holds '|' or '\' outside two-byte characters.
int checkReservedChar(const char* text);

EDIT_FIELD* setEditFieldPos(EDIT_FIELD* field, int x, int y, int color, int layer, int font);
EDIT_FIELD* resetEditFieldPos(EDIT_FIELD* field, int x, int y, int ignored, int color, int layer);

// 1 while task is a live frame task (not deleted, still in the task list).
int isFrameAlive(const ACTION* task);
