#include "ui/ime.h"

#include <cstring>

// The composition comes with the input-method layer; until then no
// composition ever starts and the input method is closed.

char imeCompStr[256];
char imeCompAttr[256];
int imeCompCursor = 0;
int imeConversionMode = 0, imeSentenceMode = 0;

void initIme()
{
    imeCompStr[0] = 0;
    imeCompAttr[0] = 0;
}

void releaseIme() {}

int getImeOpenStatus()
{
    return 0;
}

void resetImeOpenStatus() {}

void handleImeComposition(uint32_t) {}

void readImeModes() {}

void drawImeComposition() {}

void handleEditKeys() {}
