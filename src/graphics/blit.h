// Blits of pieces onto the back buffer, the clipped plain blit of the
// transitions, the piece conversion and the minimap copies.
#pragma once

#include <cstdint>

#include "graphics/colortable.h"
#include "platform/surface.h"

// Source rectangles {left, top, right, bottom}.
using BLT_RECT = plat::Rect;

// Draws a piece at (x, y). flags: DRAW_ATTR drawFlags (bit 0 mirror
// left-right, bit 1 up-down, bit 3 additive); colour: A8R8G8B8 (tint and
// translucency, used with a device). 0 when nothing was drawn.
int bltPiece(int x, int y, const BLT_RECT* rect, plat::Surface* surface, int flags, uint32_t color);
int bltPieceScaled(int x, int y, const BLT_RECT* rect, float sx, float sy, plat::Surface* surface, int flags,
                   uint32_t color);
// Plain (unkeyed) blit clipped to the screen; the rectangle is cut as drawn.
int bltFastClip(int x, int y, BLT_RECT* rect, plat::Surface* surface);

// Writes height rows of width pixels of the decoded image into the surface:
// surface row k from image row (row - k), columns from x, through the
// table's pixels or paletteTable16 when the table is null. The image is
// imageWidth x imageHeight bytes; rows and columns outside it are not read.
void copyPieceToSurface(plat::Surface* surface, const uint8_t* image, int imageWidth, int imageHeight, int x, int row,
                        int width, int height, const COLOR_CACHE_ENTRY* table);

// Minimaps: width x height cells as diamonds on the auto-map work surface,
// blitted to the back buffer near (x, y).
void drawIndexedMap(int x, int y, const uint8_t* cells, int width, int height, int zoom);
void drawRgbMap(int x, int y, const uint8_t* cells, int width, int height, int zoom);
