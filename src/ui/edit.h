// The focused text edit field and the input history.
#pragma once

#include <cstdint>

struct EDIT_FIELD {
    char text[288];
    int x, y;
    int layer, font, color;
};

extern EDIT_FIELD chatInput;
extern EDIT_FIELD* pFocusEdit;

void inputChar(uint8_t byte);
int drawEditCursor();
void browseInputHistory();
void setEditFocus(EDIT_FIELD* field);
// Queues the field's text through the text queue.
void addEditText(EDIT_FIELD* field);
