/*
 * Reads the mouse against a button's hit rectangle and queues the button's image or text for
 * drawing. State and drawing are separate calls that share one hit test, so what lights up is also
 * what reports a click. Nothing is remembered between calls; the answer depends on the button and
 * the current mouse record.
 */
#include "ui/button.h"

#include "core/draw_attr.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "ui/mouse.h"

namespace {

// The right and bottom edges are excluded: hitX 10 with w 20 covers 10 to 29, so adjoining buttons
// never both match.
bool mouseOver(const BUTTON& b)
{
    return mouse.x >= b.hitX && mouse.x < b.hitX + b.w && mouse.y >= b.hitY && mouse.y < b.hitY + b.h;
}

// Which bit of the mouse record gives which state bit.
struct StateSource {
    const int* field;
    int mouseBit;
    int stateBit;
};
// The rows hold addresses, so every query reads the mouse record as it is then. Pulses are tested
// with the held bits.
const StateSource stateSources[] = {
    {&mouse.events, MOUSE_LEFT_DOWN, BUTTON_LEFT_DOWN},     {&mouse.events, MOUSE_RIGHT_DOWN, BUTTON_RIGHT_DOWN},
    {&mouse.events, MOUSE_LEFT_DOUBLE, BUTTON_LEFT_DOUBLE}, {&mouse.events, MOUSE_RIGHT_DOUBLE, BUTTON_RIGHT_DOUBLE},
    {&mouse.held, MOUSE_HELD_LEFT, BUTTON_LEFT_HELD},       {&mouse.held, MOUSE_HELD_RIGHT, BUTTON_RIGHT_HELD},
    {&mouse.pulses, MOUSE_HELD_LEFT, BUTTON_LEFT_PULSE},    {&mouse.pulses, MOUSE_HELD_RIGHT, BUTTON_RIGHT_PULSE},
};

}   // namespace

int getButtonState(const BUTTON* b)
{
    if (!b || !mouseOver(*b))
        return 0;
    int state = BUTTON_OVER;
    for (const StateSource& src : stateSources)
        if (*src.field & src.mouseBit)
            state |= src.stateBit;
    return state;
}

void drawButtonLit(const BUTTON* b, int priority, int boxStyle, int boxColour, int mode)
{
    if (!b)
        return;
    bool over = mouseOver(*b);
    int image = mode == BUTTON_LIT_NEVER    ? b->normalImage
                : mode == BUTTON_LIT_ALWAYS ? b->litImage
                : over                      ? b->litImage
                                            : b->normalImage;
    DRAW_ATTR attr = defaultDrawAttr();
    addDispSprite(b->drawX, b->drawY, priority, image, 1, &attr);
    if (boxStyle != BUTTON_BOX_NONE && mode == BUTTON_LIT_HOVER && over)
        addDispBox(b->hitX - 2, b->hitY - 2, b->hitX + b->w + 2, b->hitY + b->h + 2, priority, boxColour,
                   boxStyle == BUTTON_BOX_FILLED ? 1 : 0);
}

void drawTextButton(const BUTTON* b, int layer, int colour, int boxStyle, int boxColour, int boxPriority)
{
    if (!b)
        return;
    // The box sits one pixel higher than an image button's, reaching 3 above and 1 below.
    // Subtracting 1 turns frame into 0 and filled into 1.
    if (boxStyle != BUTTON_BOX_NONE && mouseOver(*b))
        addDispBox(b->hitX - 2, b->hitY - 3, b->hitX + b->w + 2, b->hitY + b->h + 1, boxPriority, boxColour,
                   boxStyle - 1);
    addText(b->drawX, b->drawY, layer, 0, colour, b->text ? b->text : "", 0, 0);
}
