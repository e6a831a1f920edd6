// Title, account, server-selection and character screens, and the log-in
// screens' message box.
#pragma once

int getInstalledEdition();
void runTitleProc();
void runTitleProc2();
void runTitleProc3();
void runTitleProc4();
void runServerListProc();
void runCharSelectProc();
void runCharCreateProc();
void runLoginProc();
void runLogoutProc();
void resetMessageBox();
int runMessageBox(const char* text);
