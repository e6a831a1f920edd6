// Edit fields placed at window-relative positions.
#pragma once

struct EDIT_FIELD;

constexpr int EDIT_LINE_TEXT_SIZE = 516;

struct EDIT_LINE_DESC {
    EDIT_FIELD* field;
    int x, y;   // relative to the window
    int layer, font, color;
    char text[EDIT_LINE_TEXT_SIZE];
    int lineCount, bytesPerLine, lineSpacing;
    int password;
};

enum EditLineMode : int {
    EDIT_LINE_SET_UP = 0,    // a fresh field with the record's text
    EDIT_LINE_REPLACE = 1,   // keeps the text; the record's colour and layer
    EDIT_LINE_MOVE = 2,      // position only
    EDIT_LINE_RESTYLE = 3,   // the record's layer and font, the field's colour
};

void placeEditField(const EDIT_LINE_DESC* rec, int windowX, int windowY, int mode);
