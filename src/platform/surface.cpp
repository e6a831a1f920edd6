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
    rows::shadeRowT<true, rows::COPY, false>(dst, src, n, sh);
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

    rows::Shade shade;
    shade.key = src->colorKey;
    shade.keyed = keyed;
    // Same size: straight or reversed rows, no sampling.
    if (dw == sw && dh == sh) {
        int sx0 = mirrorX ? srcRect.right - 1 - (x0 - dstRect.left) : srcRect.left + (x0 - dstRect.left);
        int sxLast = mirrorX ? sx0 - (x1 - x0 - 1) : sx0 + (x1 - x0 - 1);
        if (sx0 >= 0 && sx0 < src->width && sxLast >= 0 && sxLast < src->width) {
            rows::RowFn row = rows::pickRow(shade, mirrorX);
            for (int py = y0; py < y1; py++) {
                int k = py - dstRect.top;
                int sy = mirrorY ? srcRect.bottom - 1 - k : srcRect.top + k;
                if (sy < 0 || sy >= src->height)
                    continue;
                row(rowOf(dst, py) + x0, rowOf(src, sy) + sx0, x1 - x0, shade);
            }
            return SURF_OK;
        }
    }

    // Source column of each destination column; -1 outside the source.
    static std::vector<int> cols;
    static std::vector<uint16_t> line;
    cols.resize(x1 - x0);
    line.resize(x1 - x0);
    for (int px = x0; px < x1; px++) {
        int k = px - dstRect.left;
        int sx = static_cast<int>(static_cast<int64_t>(k) * sw / dw);
        if (mirrorX)
            sx = sw - 1 - sx;
        sx += srcRect.left;
        cols[px - x0] = (sx < 0 || sx >= src->width) ? -1 : sx;
    }
    rows::RowFn row = rows::pickRow(shade, false);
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
        // Columns outside the source keep the destination.
        for (int i = 0; i < x1 - x0; i++)
            line[i] = cols[i] < 0 ? (keyed ? src->colorKey : d[i]) : srow[cols[i]];
        row(d, line.data(), x1 - x0, shade);
    }
    return SURF_OK;
}

} // namespace plat
