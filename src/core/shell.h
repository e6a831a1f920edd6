// The application shell: entry point, main window, command line, message pump.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int FOLDER_SIZE = 128;

extern const char* cmdLine;
extern int windowMode;
extern int winPosX, winPosY;
extern int cursorNo;
extern int displayActive;
extern char dataFolder[FOLDER_SIZE];
extern char binFolder[FOLDER_SIZE];
extern char mapFolder[FOLDER_SIZE];
extern char newestPath[FOLDER_SIZE];
extern char helpPageUrl[256];

int WinMain(const char* commandLine);
void saveSysColor();
void setSysColor();
void restoreSysColor();
void analyzeCommandLine();
// Notes the command-line reader could not write yet (the log is cleared
// later by start-up); start-up writes them after clearing it.
void flushCommandLineNotes();
void createGameWindow();
int pumpMessages();
int windowProc(const plat::Msg& msg);
void defWindowProc(const plat::Msg& msg);
void resetDisplay();
