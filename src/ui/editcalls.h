// The edit-field routines that the edit lines of windows call (defined
// with the edit field).
#pragma once

struct EDIT_FIELD;

void initEditField(EDIT_FIELD* field, int x, int y, int layer, int font, int color, const char* text,
                   int lineCount, int bytesPerLine, int lineSpacing, int password);
