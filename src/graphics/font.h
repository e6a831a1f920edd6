// Fonts and the text queue.
#pragma once

extern int textItemCount;

void initFont(int face);
void releaseFont();
void clearTextQueue();
int addText(int x, int y, int layer, int font, int color, const char* text, int hitKind, int boxColor);
struct EDIT_FIELD;
void addEditText(EDIT_FIELD* field);
