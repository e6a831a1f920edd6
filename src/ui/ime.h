// The input method: composition state of the main window.
#pragma once

#include <cstdint>

extern char imeCompStr[256];
extern char imeCompAttr[256];
extern int imeCompCursor;
extern int imeConversionMode, imeSentenceMode;

void initIme();
void releaseIme();
int getImeOpenStatus();
void resetImeOpenStatus();
void handleImeComposition(uint32_t flags);
// Reads the conversion and sentence modes again.
void readImeModes();
void drawImeComposition();
void handleEditKeys();
