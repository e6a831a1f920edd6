#include "ui/edit.h"

#include <cstring>

#include "graphics/font.h"

// Edit fields come with the text-entry layer; until then no field takes
// the focus and typed bytes go nowhere.

void inputChar(uint8_t) {}

int drawEditCursor()
{
    return 0;
}

void browseInputHistory() {}

void setEditFocus(EDIT_FIELD* field)
{
    pFocusEdit = field;
}

void addEditText(EDIT_FIELD* field)
{
    if (!field) return;
    EDIT_TEXT_VIEW v{};
    v.text = field->text;
    v.length = static_cast<int>(strnlen(field->text, sizeof field->text));
    v.cursor = v.length;
    v.x = field->x;
    v.y = field->y;
    v.layer = field->layer;
    v.font = field->font;
    v.color = field->color;
    v.lineCount = 1;
    int cx = 0, cy = 0;
    addEditTextView(v, field == pFocusEdit, &cx, &cy);
}
