// The application shell: entry point, main window, command line, message pump.
#pragma once

#include <cstdint>

#include "core/config.h"
#include "platform/platform.h"

extern const char* cmdLine;
extern int cursorNo;
extern int displayActive;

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
