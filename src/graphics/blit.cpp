/*
 * Draws pieces of surfaces and diamond-shaped maps onto the back buffer, clipped to the screen.
 * The piece functions reject what lies wholly outside, cut source and position together, and then
 * hand a textured quad to the device or fall back to a surface copy; bltFastClip takes the copy
 * path alone. Flag bits 1 and 2 mirror in x and y, and 8 adds colours, which needs the device.
 * copyPieceToSurface works on the supply side and fills a surface from palette-indexed pixels.
 */
#include "graphics/blit.h"

#include <cmath>

#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/state.h"
#include "platform/platform.h"
#include "platform/raster.h"

namespace {

// All four conditions are needed for the quad path; if one fails, callers use surface copies,
// which ignore color and cannot add.
bool deviceDraws()
{
    return pDirectDraw && pDirectDraw->direct3D && pDirectDraw->device && pDirectDraw->colorKeyEnabled;
}

// The textured quad over (dx0, dy0)-(dx1, dy1) from the source rectangle.
int drawPieceQuad(float dx0, float dy0, float dx1, float dy1, const BLT_RECT& r, plat::Surface* surface, int flags,
                  uint32_t color)
{
    DIRECT_DRAW* dd = pDirectDraw;
    float tw = dd->textureWidth, th = dd->textureHeight;
    float u0, u1, v0, v1;
    // Mirroring is done in the texture coordinates alone: u runs from the right edge down to the
    // left one, while the corners keep their order.
    if (flags & 1) {
        u0 = (r.right - 1 + 0.05f) / tw;
        u1 = (r.left - 1) / tw;
    } else {
        u0 = (r.left + 0.05f) / tw;
        u1 = r.right / tw;
    }
    if (flags & 2) {
        v0 = (r.bottom - 1 + 0.05f) / th;
        v1 = (r.top - 1) / th;
    } else {
        v0 = (r.top + 0.05f) / th;
        v1 = r.bottom / th;
    }
    plat::TLVertex v[4] = {
        {dx0, dy0, 0, 1.0f, color, u0, v0},
        {dx1, dy0, 0, 1.0f, color, u1, v0},
        {dx1, dy1, 0, 1.0f, color, u1, v1},
        {dx0, dy1, 0, 1.0f, color, u0, v1},
    };
    // Flag 8 wins over the alpha in color. Otherwise alpha 255 replaces the target outright, and
    // any lower alpha blends with it.
    if (flags & 8)
        plat::setBlend(dd->device, plat::BLEND_ONE_ONE);
    else if ((color >> 24) == 255)
        plat::setBlend(dd->device, plat::BLEND_ONE_ZERO);
    else
        plat::setBlend(dd->device, plat::BLEND_SRCALPHA_INVSRCALPHA);
    plat::setTexture(dd->device, textureStage, surface);
    return plat::drawQuad(dd->device, v);
}

}   // namespace

int bltPiece(int x, int y, const BLT_RECT* rect, plat::Surface* surface, int flags, uint32_t color)
{
    if (!pDirectDraw || !pDirectDraw->backBuffer || !rect || !surface)
        return 0;
    // Only the low 16 bits count, read as signed: 65535 becomes -1.
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    BLT_RECT r = *rect;
    int sw = pDirectDraw->width, sh = pDirectDraw->height;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || x >= sw || x + w <= 0 || y >= sh || y + h <= 0)
        return 0;

    // When mirrored, the screen's left edge shows the source's right columns, so the cuts swap
    // sides. With source 0..32 and screen width 640, x = -10 leaves 0..22 mirrored but 10..32
    // unmirrored; x = 620 leaves 12..32 mirrored but 0..20 unmirrored.
    if (flags & 1) {
        if (x < 0) {
            r.right += x;
            x = 0;
        }
        if (x + w > sw)
            r.left = x + r.right - sw;
    } else {
        if (x < 0) {
            r.left -= x;
            x = 0;
        }
        if (x + w > sw)
            r.right = sw - x + r.left;
    }
    if (flags & 2) {
        if (y < 0) {
            r.bottom += y;
            y = 0;
        }
        if (y + h > sh)
            r.top = y + r.bottom - sh;
    } else {
        if (y < 0) {
            r.top -= y;
            y = 0;
        }
        if (y + h > sh)
            r.bottom = sh - y + r.top;
    }
    // The size is taken again from the cut rectangle, since the target must match what is left of
    // the source.
    w = r.right - r.left;
    h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return 0;

    if (deviceDraws())
        return drawPieceQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                             static_cast<float>(y + h), r, surface, flags, color);
    if (flags & 8)
        return 0;
    if (!(flags & 3))
        return plat::bltCopy(pDirectDraw->backBuffer, x, y, surface, &r, true);
    return plat::bltStretch(pDirectDraw->backBuffer, {x, y, x + w, y + h}, surface, r, true, (flags & 1) != 0,
                            (flags & 2) != 0);
}

// Works like bltPiece, but clips in scaled pixels and converts the result back to source pixels
// afterwards.
int bltPieceScaled(int x, int y, const BLT_RECT* rect, float sx, float sy, plat::Surface* surface, int flags,
                   uint32_t color)
{
    if (!pDirectDraw || !pDirectDraw->backBuffer || !rect || !surface)
        return 0;
    // Written as a negated comparison so that NaN is refused along with zero and negatives; the
    // scales are divisors further down.
    if (!(sx > 0.0f) || !(sy > 0.0f) || !std::isfinite(sx) || !std::isfinite(sy))
        return 0;
    float fx = static_cast<int16_t>(x), fy = static_cast<int16_t>(y);
    float sw = static_cast<float>(pDirectDraw->width), sh = static_cast<float>(pDirectDraw->height);
    float L = rect->left * sx, R = rect->right * sx, T = rect->top * sy, B = rect->bottom * sy;
    if (fx >= sw || R - L + fx <= 0 || fy >= sh || B - T + fy <= 0)
        return 0;

    if (flags & 1) {
        if (fx < 0) {
            R += fx;
            fx = 0;
        }
        if (fx + (R - L) > sw)
            L = fx + R - sw;
    } else {
        if (fx < 0) {
            L -= fx;
            fx = 0;
        }
        if (fx + (R - L) > sw)
            R = sw - fx + L;
    }
    if (flags & 2) {
        if (fy < 0) {
            B += fy;
            fy = 0;
        }
        if (fy + (B - T) > sh)
            T = fy + B - sh;
    } else {
        if (fy < 0) {
            T -= fy;
            fy = 0;
        }
        if (fy + (B - T) > sh)
            B = sh - fy + T;
    }
    // Source 0..10 at scale 2 and x = -6 is cut to 6..20 in scaled pixels, which is 3..10 in the
    // source.
    BLT_RECT src{static_cast<int>(L / sx), static_cast<int>(T / sy), static_cast<int>(R / sx),
                 static_cast<int>(B / sy)};
    // The source is already fixed, so this stretches the target alone by one pixel where the
    // screen has room: 14 becomes 15 in that example.
    if (fx + (R - L) < sw)
        R += 1.0f;
    if (fy + (B - T) < sh)
        B += 1.0f;
    BLT_RECT dst{static_cast<int>(fx), static_cast<int>(fy), static_cast<int>(fx + R - L),
                 static_cast<int>(fy + B - T)};
    // Dropping fractions can leave a thin piece without a whole pixel, and such a piece is not
    // drawn.
    if (src.right <= src.left || src.bottom <= src.top || dst.right <= dst.left || dst.bottom <= dst.top)
        return 0;

    if (deviceDraws())
        return drawPieceQuad(static_cast<float>(dst.left), static_cast<float>(dst.top), static_cast<float>(dst.right),
                             static_cast<float>(dst.bottom), src, surface, flags, color);
    if (flags & 8)
        return 0;
    return plat::bltStretch(pDirectDraw->backBuffer, dst, surface, src, true, (flags & 1) != 0, (flags & 2) != 0);
}

// Cuts the caller's rectangle in place, so a caller that draws from it again must restore it
// first. There is no mirroring, scaling or colour here.
int bltFastClip(int x, int y, BLT_RECT* rect, plat::Surface* surface)
{
    if (!pDirectDraw || !pDirectDraw->backBuffer || !rect || !surface)
        return 0;
    int sw = pDirectDraw->width, sh = pDirectDraw->height;
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (x >= sw || x + w <= 0 || y >= sh || y + h <= 0)
        return 0;
    if (x < 0) {
        rect->left -= x;
        x = 0;
    }
    // The width is recomputed because the cut at the left may have reduced it.
    if (x + (rect->right - rect->left) > sw)
        rect->right = rect->left + sw - x;
    if (y < 0) {
        rect->top -= y;
        y = 0;
    }
    if (y + (rect->bottom - rect->top) > sh)
        rect->bottom = rect->top + sh - y;
    return plat::bltCopy(pDirectDraw->backBuffer, x, y, surface, rect, false);
}

void copyPieceToSurface(plat::Surface* surface, const uint8_t* image, int imageWidth, int imageHeight, int x, int row,
                        int width, int height, const COLOR_CACHE_ENTRY* table)
{
    uint16_t* px;
    int pitch;
    if (!surface || !image || imageWidth <= 0 || imageHeight <= 0)
        return;
    if (plat::lockSurface(surface, &px, &pitch) != plat::SURF_OK)
        return;
    const uint16_t* lut = table ? table->pixels : paletteTable16;
    // Columns inside both the image and the surface.
    int c0 = x < 0 ? -x : 0;
    int c1 = width;
    if (c1 > surface->width)
        c1 = surface->width;
    // x = 60 with an image 64 wide leaves columns 0 to 3 of the piece.
    if (x + c1 > imageWidth)
        c1 = imageWidth - x;
    for (int k = 0; k < height && k < surface->height; k++) {
        int src = row - k;
        if (src < 0 || src >= imageHeight)
            continue;
        const uint8_t* s = image + static_cast<size_t>(src) * imageWidth + x;
        // The pitch is in bytes, so the line is found through a byte pointer.
        uint16_t* d = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(px) + static_cast<ptrdiff_t>(k) * pitch);
        for (int c = c0; c < c1; c++)
            d[c] = lut[s[c]];
    }
    plat::unlockSurface(surface);
}

namespace {

// Four pixels: the cell's own, its left and right neighbours and the one above.
inline void plotCell(uint16_t* px, long long size, long long off, int pitchPx, uint16_t c)
{
    // These shapes tile without gaps: centres on one line lie 4 pixels apart and cover 3, and the
    // fourth is the upper pixel of a cell one line below.
    const long long spots[4] = {off, off - 1, off + 1, off - pitchPx};
    for (long long o : spots)
        if (o >= 0 && o < size)
            px[o] = c;
}

template <typename CellColor> void drawMap(int x, int y, int W, int H, MapBlink& blink, CellColor colorOf)
{
    plat::Surface* s = pAutoMapSurface;
    if (!s || !pDirectDraw || !pDirectDraw->backBuffer || W <= 0 || H <= 0 || W > 1024 || H > 1024)
        return;
    // Room for the whole diamond: centres run from 1 to 2 * (W + H) - 3 across and from 2 to W + H
    // down.
    plat::Rect area{0, 0, 2 * (W + H) + 2, W + H + 2};
    plat::fillRect(s, &area, 0);
    uint16_t* px;
    int pitch;
    if (plat::lockSurface(s, &px, &pitch) != plat::SURF_OK)
        return;
    int p = pitch / 2;
    long long size = static_cast<long long>(p) * s->height;
    for (int j = 0; j < H; j++)
        for (int i = 0; i < W; i++) {
            // A step in i moves 2 right and 1 up, a step in j moves 2 right and 1 down.
            int cx = 1 + 2 * i + 2 * j, cy = W + 1 - i + j;
            // plotCell checks against the whole surface alone, so a pixel past the right edge
            // would land on the next line.
            if (cx + 1 >= s->width || cy >= s->height)
                continue;
            plotCell(px, size, static_cast<long long>(cy) * p + cx, p, colorOf(i, j));
        }
    uint16_t mark = blink.state == 1 ? 0xFFFF : 1;
    uint32_t now = plat::getTickCount();
    // Unsigned subtraction keeps the interval right when the tick count wraps. The mark above was
    // chosen before the toggle, so a change shows on the next call.
    if (now - blink.last >= 1000) {
        blink.state ^= 1;
        blink.last = now;
    }
    long long off = static_cast<long long>(W + 1) * p + 1 + (static_cast<long long>(H) * (p + 2)) / 2 -
                    (static_cast<long long>(W) * (p - 2)) / 2;
    plotCell(px, size, off, p, mark);
    plat::unlockSurface(s);

    // Subtracting W cancels the W in cy, so cell (0, 0) lands at x + 18, y + 118 whatever the
    // map's size.
    int bx = x + 17, by = y + 117 - W;
    plat::Rect src = area;
    if (src.right > s->width)
        src.right = s->width;
    if (src.bottom > s->height)
        src.bottom = s->height;
    plat::bltCopy(pDirectDraw->backBuffer, bx, by, s, &src, true);
}

}   // namespace

void drawIndexedMap(int x, int y, const uint8_t* cells, int width, int height, int)
{
    if (!cells)
        return;
    drawMap(x, y, width, height, indexedBlink, [&](int i, int j) -> uint16_t {
        uint8_t idx = cells[static_cast<size_t>(j) * width + i];
        // 0 is the value the surface is cleared to, so empty cells and black colours become 1 to
        // stay distinct from the background.
        if (!idx)
            return 1;
        uint16_t v = paletteTable16[idx];
        return v ? v : 1;
    });
}

void drawRgbMap(int x, int y, const uint8_t* cells, int width, int height, int)
{
    if (!cells)
        return;
    drawMap(x, y, width, height, rgbBlink, [&](int i, int j) -> uint16_t {
        // Four bytes per cell, row by row; the fourth is not used.
        const uint8_t* c = cells + (static_cast<size_t>(j) * width + i) * 4;
        uint16_t v = makePixel(c[2], c[1], c[0]);
        return v ? v : 1;
    });
}
