#include "net/loginwidgets.h"

// The widgets come with the title screens; until then they draw nothing and
// nothing is clicked.
int runYesNoBox(int, int, const char*, int, int, int) { return 0; }
int runYesNoBoxDefault(int, int, const char*, int) { return 0; }
int runDeleteWarning(int, int) { return 0; }
int runGuildLeaderNotice(int, int) { return 0; }
int runCharListBox() { return 0; }
int runCharDeleteBox() { return 0; }
int runCreateCharBox() { return 0; }
int runCharLoginBox() { return 0; }
int runCharLogoutBox() { return 0; }
void drawLoginButton(const LOGIN_BUTTON&, int, int, int, int) {}
int getLoginButtonState(const LOGIN_BUTTON&) { return 0; }
void addSpriteColored(int, int, int, int, int, int) {}
int isMouseInButton(const LOGIN_BUTTON&) { return 0; }
int checkReservedChar(const char*) { return 0; }
EDIT_FIELD* setEditFieldPos(EDIT_FIELD* f, int, int, int, int, int) { return f; }
EDIT_FIELD* resetEditFieldPos(EDIT_FIELD* f, int, int, int, int, int) { return f; }
