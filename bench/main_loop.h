// The main loop's turn after the process has run, up to the back buffer
// (no flip, no wait for the next frame): the mouse, the display list
// sorted, the hovered object, the palette, the drifters, the background as
// the frame mode wants it (cleared, or the battle's shaken background) and
// the list drawn; the frame parity moves on as the flip moves it.
#pragma once

#include "core/frame.h"
#include "field/floorfx.h"
#include "game/mainloop.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/palette.h"
#include "ui/mouse.h"

inline void presentFrame()
{
    updateMouse();
    sortDispList();
    pickHoverObject();
    updatePalette();
    spawnFloorDrifter();
    drawBackBuffer();
    drawFrameCount++;
    storeWavePosition();
    frameParity = 1 - frameParity;
}
