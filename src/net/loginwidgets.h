// The log-in screens' immediate-mode widgets: message, yes/no and notice
// boxes, the progress boxes around each log-in request, old-style buttons.
#pragma once

struct EDIT_FIELD;

struct LOGIN_BUTTON {
    int x, y, w, h;
    int normalGraphic, hoverGraphic, pressedGraphic;
};

// 0, 1 Yes, 2 No; width and height 0 or less: 192 x 96.
int runYesNoBox(int cx, int cy, const char* text, int color, int width, int height);
int runYesNoBoxDefault(int cx, int cy, const char* text, int color);
// 0, 1 confirm, 2 give up.
int runDeleteWarning(int cx, int cy);
// 0, 1 when closed.
int runGuildLeaderNotice(int cx, int cy);

// Progress boxes: 0 while waiting, else the waiter's result.
int runCharListBox();
int runCharDeleteBox();
int runCreateCharBox();
int runCharLoginBox();
int runCharLogoutBox();

void drawLoginButton(const LOGIN_BUTTON& button, int prio, int boxMode, int boxColor, int drawMode);
int getLoginButtonState(const LOGIN_BUTTON& button);
void addSpriteColored(int x, int y, int prio, int graphicNo, int param, int color);
int isMouseInButton(const LOGIN_BUTTON& button);
// 1 when the text holds '|' or '\' outside two-byte characters.
int checkReservedChar(const char* text);

EDIT_FIELD* setEditFieldPos(EDIT_FIELD* field, int x, int y, int color, int layer, int font);
EDIT_FIELD* resetEditFieldPos(EDIT_FIELD* field, int x, int y, int ignored, int color, int layer);
