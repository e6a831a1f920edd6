#include "ui/ime.h"

#include <cstring>

// The composition comes with the input-method layer; until then no
// composition ever starts and the input method is closed.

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
