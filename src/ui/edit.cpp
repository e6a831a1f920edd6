#include "ui/edit.h"

// Edit fields come with the text-entry layer; until then no field takes
// the focus and typed bytes go nowhere.

EDIT_FIELD chatInput;
EDIT_FIELD* pFocusEdit = nullptr;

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
