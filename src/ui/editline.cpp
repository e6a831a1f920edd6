/*
 * Applies a record to its edit field: one mode sets the field up completely, the others overwrite
 * a few members, and the position is the window origin plus the record's offset.
 */
#include "ui/editline.h"

#include "ui/edit.h"

void placeEditField(const EDIT_LINE_DESC* rec, int windowX, int windowY, int mode)
{
    if (!rec || !rec->field)
        return;
    EDIT_FIELD* f = rec->field;
    int x = windowX + rec->x, y = windowY + rec->y;
    switch (mode) {
    case EDIT_LINE_SET_UP:
        initEditField(f, x, y, rec->layer, rec->font, rec->color, rec->text, rec->lineCount, rec->bytesPerLine,
                      rec->lineSpacing, rec->password);
        // Set-up has already passed the position to initEditField, so it skips the assignments
        // below.
        return;
    case EDIT_LINE_REPLACE:
        f->color = rec->color;
        f->layer = rec->layer;
        f->widthLimit = 0;
        break;
    case EDIT_LINE_MOVE: break;
    case EDIT_LINE_RESTYLE:
        f->layer = rec->layer;
        f->font = rec->font;
        break;
    default: return;
    }
    f->x = x;
    f->y = y;
}
