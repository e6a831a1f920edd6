#include "graphics/font.h"

// Fonts come with the text layer; until then texts are counted but not drawn.

int textItemCount = 0;

void initFont(int) {}
void releaseFont() {}
void clearTextQueue() {}

int addText(int, int, int, int, int, const char*, int, int)
{
    if (textItemCount >= 4096)
        return -2;
    return textItemCount++;
}

void addEditText(EDIT_FIELD*) {}
