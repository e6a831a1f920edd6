#include "surface.h"

#include <algorithm>
#include <cstring>

#include "pixelrows.h"
#include "platform.h"

namespace plat {

namespace {

constexpr int MAX_SIDE = 4096;

// Clips a source rectangle placed at (x, y) against both surfaces.
bool clipCopy(const Surface* dst, int& x, int& y, const Surface* src, Rect& r)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, src->width);
    r.bottom = std::min(r.bottom, src->height);
    if (x < 0) {
        r.left -= x;
        x = 0;
    }
    if (y < 0) {
        r.top -= y;
        y = 0;
    }
    if (x + (r.right - r.left) > dst->width)
        r.right = r.left + dst->width - x;
    if (y + (r.bottom - r.top) > dst->height)
        r.bottom = r.top + dst->height - y;
    return r.right > r.left && r.bottom > r.top;
}

inline uint16_t* rowOf(Surface* s, int y)
{
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

} // namespace

DisplayCaps displayCaps()
{
    Backend* b = backend();
    return b ? b->displayCaps() : DisplayCaps{};
}

Surface* createSurface(int width, int height, bool texture)
{
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE)
        return nullptr;
    auto* s = new Surface;
    s->width = width;
    s->height = height;
    // Rows start 16-byte aligned.
    int words = (width + 7) & ~7;
    s->pitch = words * 2;
    s->mem.assign(static_cast<size_t>(words) * height, 0);
    s->pixels = s->mem.data();
    s->texture = texture;
    return s;
}

void releaseSurface(Surface* s)
{
    delete s;
}

int lockSurface(Surface* s, uint16_t** pixels, int* pitchBytes)
{
    if (!s || !pixels || !pitchBytes)
        return SURF_ERR_INVALID;
    s->locks++;
    *pixels = s->pixels;
    *pitchBytes = s->pitch;
    return SURF_OK;
}

void unlockSurface(Surface* s)
{
    if (s && s->locks > 0)
        s->locks--;
}

void setColorKey(Surface* s, uint16_t key)
{
    if (s)
        s->colorKey = key;
}

bool surfaceLost(const Surface* s)
{
    return s && displayCaps().surfacesLost;
}

int fillRect(Surface* dst, const Rect* r, uint16_t color)
{
    if (!dst)
        return SURF_ERR_INVALID;
    Rect c = r ? *r : Rect{0, 0, dst->width, dst->height};
    c.left = std::max(c.left, 0);
    c.top = std::max(c.top, 0);
    c.right = std::min(c.right, dst->width);
    c.bottom = std::min(c.bottom, dst->height);
    if (c.right <= c.left || c.bottom <= c.top)
        return SURF_OK;
    for (int y = c.top; y < c.bottom; y++)
        std::fill_n(rowOf(dst, y) + c.left, c.right - c.left, color);
    return SURF_OK;
}

void keyedRow(uint16_t* dst, const uint16_t* src, int n, uint16_t key)
{
    rows::Shade sh;
    sh.key = key;
    sh.keyed = true;
    rows::shadeRowT<true, false, 0>(dst, src, n, sh);
}

int bltCopy(Surface* dst, int x, int y, Surface* src, const Rect* srcRect, bool keyed)
{
    if (!dst || !src)
        return SURF_ERR_INVALID;
    Rect r = srcRect ? *srcRect : Rect{0, 0, src->width, src->height};
    if (!clipCopy(dst, x, y, src, r))
        return SURF_OK;
    int w = r.right - r.left;
    for (int k = 0; k < r.bottom - r.top; k++) {
        uint16_t* d = rowOf(dst, y + k) + x;
        const uint16_t* s = rowOf(src, r.top + k) + r.left;
        if (keyed)
            keyedRow(d, s, w, src->colorKey);
        else
            std::memmove(d, s, static_cast<size_t>(w) * 2);
    }
    return SURF_OK;
}

int bltStretch(Surface* dst, const Rect& dstRect, Surface* src, const Rect& srcRect, bool keyed,
               bool mirrorX, bool mirrorY)
{
    if (!dst || !src)
        return SURF_ERR_INVALID;
    int dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
    int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return SURF_ERR_INVALID;
    int x0 = std::max(dstRect.left, 0), x1 = std::min(dstRect.right, dst->width);
    int y0 = std::max(dstRect.top, 0), y1 = std::min(dstRect.bottom, dst->height);
    if (x1 <= x0 || y1 <= y0)
        return SURF_OK;

    // Source column of each destination column; -1 outside the source.
    static thread_local std::vector<int> cols;
    static thread_local std::vector<uint16_t> line;
    cols.resize(x1 - x0);
    line.resize(x1 - x0);
    bool direct = !mirrorX && dw == sw;
    for (int px = x0; px < x1; px++) {
        int k = px - dstRect.left;
        int sx = static_cast<int>(static_cast<int64_t>(k) * sw / dw);
        if (mirrorX)
            sx = sw - 1 - sx;
        sx += srcRect.left;
        if (sx < 0 || sx >= src->width) {
            sx = -1;
            direct = false;
        }
        cols[px - x0] = sx;
    }
    rows::Shade shade;
    shade.key = src->colorKey;
    shade.keyed = true;
    for (int py = y0; py < y1; py++) {
        int k = py - dstRect.top;
        int sy = static_cast<int>(static_cast<int64_t>(k) * sh / dh);
        if (mirrorY)
            sy = sh - 1 - sy;
        sy += srcRect.top;
        if (sy < 0 || sy >= src->height)
            continue;
        const uint16_t* srow = rowOf(src, sy);
        uint16_t* d = rowOf(dst, py) + x0;
        const uint16_t* s;
        if (direct) {
            s = srow + cols[0];
        } else {
            // Columns outside the source keep the destination.
            uint16_t hole = keyed ? src->colorKey : 0;
            for (int i = 0; i < x1 - x0; i++)
                line[i] = cols[i] < 0 ? (keyed ? hole : d[i]) : srow[cols[i]];
            s = line.data();
        }
        if (keyed)
            rows::shadeRowT<true, false, 0>(d, s, x1 - x0, shade);
        else
            std::memmove(d, s, static_cast<size_t>(x1 - x0) * 2);
    }
    return SURF_OK;
}

} // namespace plat
