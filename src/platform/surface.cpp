/*
 * Does the pixel work on surfaces in ordinary memory, from creation and locking to fills, copies
 * and stretched or mirrored blits. Blits and locks raise a surface's version; the two caches a
 * source carries, its non-key runs and its mirrored copy, remember the version they were built
 * from and are rebuilt when a blit next needs them. Blits clip first, and keyed or same-size ones
 * try the wide rectangle code before falling back to runs or single rows. Point sampling is left
 * for stretches and for same-size blits whose columns leave the source.
 */
#include "surface.h"

#include <algorithm>
#include <cstring>

#include "pixelrows.h"
#include "platform.h"

namespace plat {

namespace {

// Key runs store columns as uint16_t and a run's end can equal the width, so a side has to stay
// below 65536.
constexpr int MAX_SIDE = 4096;

// Clips a source rectangle placed at (x, y) against both surfaces.
bool clipCopy(const Surface* dst, int& x, int& y, const Surface* src, Rect& r)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, src->width);
    r.bottom = std::min(r.bottom, src->height);
    // A negative position skips source pixels instead: x = -3 with left = 0 becomes x = 0 with
    // left = 3.
    if (x < 0) {
        r.left -= x;
        x = 0;
    }
    if (y < 0) {
        r.top -= y;
        y = 0;
    }
    // With a destination 100 wide, x = 90 and columns 0 to 20, right becomes 10. An x beyond the
    // destination pushes right below left, which the final test reports as nothing to copy.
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

}   // namespace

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
    // A width of 10 gives 16 words and a pitch of 32 bytes, leaving 6 padding pixels. Step between
    // rows by pitch, never by width.
    s->pitch = words * 2;
    s->mem.assign(static_cast<size_t>(words) * height, 0);
    // Points into mem, so mem must not be resized while the surface lives.
    s->pixels = s->mem.data();
    s->texture = texture;
    return s;
}

// Frees the mirrored copy too, as the surface owns it; null is accepted.
void releaseSurface(Surface* s) { delete s; }

// With key 0, a row 0 0 5 5 0 7 yields the runs [2,4) and [5,6), stored as 2 4 5 6. rowRuns[y] is
// the index in runs where row y begins, so a row of key pixels alone has the same index as the
// next row.
void updateKeyRuns(Surface* s)
{
    if (s->runsVersion == s->version && s->runsKey == s->colorKey && !s->rowRuns.empty())
        return;
    s->rowRuns.resize(static_cast<size_t>(s->height) + 1);
    s->runs.clear();
    const uint16_t key = s->colorKey;
    for (int y = 0; y < s->height; y++) {
        s->rowRuns[y] = static_cast<uint32_t>(s->runs.size());
        const uint16_t* row = rowOf(s, y);
        int x = 0;
        while (x < s->width) {
            while (x < s->width && row[x] == key)
                x++;
            // Without this exit, key pixels at the end of a row would add an empty run.
            if (x >= s->width)
                break;
            int start = x;
            while (x < s->width && row[x] != key)
                x++;
            s->runs.push_back(static_cast<uint16_t>(start));
            s->runs.push_back(static_cast<uint16_t>(x));
        }
    }
    // The extra closing index lets readers use rowRuns[y + 1] for the last row as well.
    s->rowRuns[s->height] = static_cast<uint32_t>(s->runs.size());
    s->runsVersion = s->version;
    s->runsKey = key;
}

Surface* mirrorOf(Surface* s)
{
    if (!s->mirror) {
        s->mirror.reset(createSurface(s->width, s->height, s->texture));
        if (!s->mirror)
            return nullptr;
    }
    Surface* m = s->mirror.get();
    // Copied before the version test, because setColorKey does not move the version and an
    // otherwise current mirror could hold an old key.
    m->colorKey = s->colorKey;
    if (s->mirrorVersion == s->version)
        return m;
    rows::Shade plain;
    for (int y = 0; y < s->height; y++)
        rows::shadeRowT<false, rows::COPY, true>(rowOf(m, y), rowOf(s, y) + s->width - 1, s->width, plain);
    // The mirror has key runs of its own, and this makes them stale.
    m->version++;
    s->mirrorVersion = s->version;
    return m;
}

int lockSurface(Surface* s, uint16_t** pixels, int* pitchBytes)
{
    if (!s || !pixels || !pitchBytes)
        return SURF_ERR_INVALID;
    // The version moves when the lock is taken, not when it is released. Pixels written after a
    // blit has already refreshed the caches need another lock or touchSurface to be noticed.
    s->version++;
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

bool surfaceLost(const Surface* s) { return s && displayCaps().surfacesLost; }

int fillRect(Surface* dst, const Rect* r, uint16_t color)
{
    if (!dst)
        return SURF_ERR_INVALID;
    Rect c = r ? *r : Rect{0, 0, dst->width, dst->height};
    c.left = std::max(c.left, 0);
    c.top = std::max(c.top, 0);
    c.right = std::min(c.right, dst->width);
    c.bottom = std::min(c.bottom, dst->height);
    // An empty result counts as success and leaves the version alone, so the caches stay valid.
    if (c.right <= c.left || c.bottom <= c.top)
        return SURF_OK;
    dst->version++;
    for (int y = c.top; y < c.bottom; y++)
        std::fill_n(rowOf(dst, y) + c.left, c.right - c.left, color);
    return SURF_OK;
}

// Works on bare row pointers and so cannot move a version; the caller has to do that for the
// surface it writes.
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
    dst->version++;
    if (!keyed) {
        // memmove allows the two rows to overlap, as when a surface is shifted sideways within
        // itself.
        for (int k = 0; k < r.bottom - r.top; k++)
            std::memmove(rowOf(dst, y + k) + x, rowOf(src, r.top + k) + r.left, static_cast<size_t>(w) * 2);
        return SURF_OK;
    }
    rows::Shade sh;
    sh.key = src->colorKey;
    sh.keyed = true;
    // True means the whole rectangle is done; otherwise the runs below do it.
    if (rows::shadeRectWide(rowOf(dst, y) + x, dst->pitch, rowOf(src, r.top) + r.left, src->pitch, w, r.bottom - r.top,
                            sh))
        return SURF_OK;
    updateKeyRuns(src);
    for (int k = 0; k < r.bottom - r.top; k++) {
        int sy = r.top + k;
        // Shifted so that source columns index both rows. With x = 10 and r.left = 4, source
        // column 4 is d[4], which is destination column 10.
        uint16_t* d = rowOf(dst, y + k) + x - r.left;
        const uint16_t* s = rowOf(src, sy);
        for (uint32_t i = src->rowRuns[sy]; i < src->rowRuns[sy + 1]; i += 2) {
            int a = std::max<int>(src->runs[i], r.left), b = std::min<int>(src->runs[i + 1], r.right);
            if (a < b)
                rows::copyRun(d + a, s + a, b - a);
        }
    }
    return SURF_OK;
}

int bltStretch(Surface* dst, const Rect& dstRect, Surface* src, const Rect& srcRect, bool keyed, bool mirrorX,
               bool mirrorY)
{
    if (!dst || !src)
        return SURF_ERR_INVALID;
    // Taken before clipping, since the scale must not change when part of the target is cut off.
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
    // Same size: straight rows (of the mirrored copy when mirrored), no sampling.
    if (dw == sw && dh == sh && mirrorX) {
        // Columns 10 to 30 of a source 100 wide are columns 70 to 90 of its mirror. The call
        // passes mirrorX as false, so it recurses once at most; if no mirror can be made, the code
        // below reads the rows backwards.
        if (Surface* m = mirrorOf(src)) {
            Rect r{src->width - srcRect.right, srcRect.top, src->width - srcRect.left, srcRect.bottom};
            return bltStretch(dst, dstRect, m, r, keyed, false, mirrorY);
        }
    }
    if (dw == sw && dh == sh) {
        int sx0 = mirrorX ? srcRect.right - 1 - (x0 - dstRect.left) : srcRect.left + (x0 - dstRect.left);
        int sxLast = mirrorX ? sx0 - (x1 - x0 - 1) : sx0 + (x1 - x0 - 1);
        // Source rows of the first and the last destination row.
        int syFirst = mirrorY ? srcRect.bottom - 1 - (y0 - dstRect.top) : srcRect.top + (y0 - dstRect.top);
        int syLast = mirrorY ? syFirst - (y1 - y0 - 1) : syFirst + (y1 - y0 - 1);
        bool rowsInside = std::min(syFirst, syLast) >= 0 && std::max(syFirst, syLast) < src->height;
        // Columns run consecutively, so testing both ends covers those between. If one lies
        // outside, the sampling loop takes over and marks such columns.
        if (sx0 >= 0 && sx0 < src->width && sxLast >= 0 && sxLast < src->width) {
            dst->version++;
            // For a vertical flip the source starts at its lowest visible row and a negative pitch
            // walks upwards. This path needs every row inside the source, whereas the loop below
            // skips rows singly.
            if (!mirrorX && rowsInside &&
                rows::shadeRectWide(rowOf(dst, y0) + x0, dst->pitch, rowOf(src, syFirst) + sx0,
                                    mirrorY ? -src->pitch : src->pitch, x1 - x0, y1 - y0, shade))
                return SURF_OK;
            if (keyed)
                updateKeyRuns(src);
            int lo = std::min(sx0, sxLast), hi = std::max(sx0, sxLast) + 1;
            for (int py = y0; py < y1; py++) {
                int k = py - dstRect.top;
                int sy = mirrorY ? srcRect.bottom - 1 - k : srcRect.top + k;
                if (sy < 0 || sy >= src->height)
                    continue;
                uint16_t* d = rowOf(dst, py) + x0;
                const uint16_t* s = rowOf(src, sy);
                if (!keyed) {
                    if (mirrorX)
                        rows::shadeRowT<false, rows::COPY, true>(d, s + sx0, x1 - x0, shade);
                    else
                        std::memmove(d, s + sx0, static_cast<size_t>(x1 - x0) * 2);
                    continue;
                }
                for (uint32_t i = src->rowRuns[sy]; i < src->rowRuns[sy + 1]; i += 2) {
                    int a = std::max<int>(src->runs[i], lo), b = std::min<int>(src->runs[i + 1], hi);
                    if (a >= b)
                        continue;
                    // The run's last column lands leftmost: with sx0 = 7, run [2,5) puts columns
                    // 4, 3, 2 at offsets 3, 4, 5.
                    if (mirrorX)   // source column c lands at sx0 - c
                        rows::shadeRowT<false, rows::COPY, true>(d + (sx0 - (b - 1)), s + b - 1, b - a, shade);
                    else
                        rows::copyRun(d + (a - sx0), s + a, b - a);
                }
            }
            return SURF_OK;
        }
    }

    // Source column of each destination column; -1 outside the source.
    static std::vector<int> cols;
    // Both buffers keep their memory between calls and are shared by all of them, so two threads
    // must not stretch at once.
    static std::vector<uint16_t> line;
    cols.resize(x1 - x0);
    line.resize(x1 - x0);
    for (int px = x0; px < x1; px++) {
        int k = px - dstRect.left;
        // Stretching 4 columns to 8 gives 0 0 1 1 2 2 3 3, reversed when mirrored. Counting k from
        // the unclipped left edge keeps the sampling steady under clipping, and the 64-bit product
        // cannot overflow.
        int sx = static_cast<int>(static_cast<int64_t>(k) * sw / dw);
        if (mirrorX)
            sx = sw - 1 - sx;
        sx += srcRect.left;
        cols[px - x0] = (sx < 0 || sx >= src->width) ? -1 : sx;
    }
    rows::RowFn row = rows::pickRow(shade, false);
    dst->version++;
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
        // In a keyed blit the outside columns hold the key and are skipped; otherwise they write
        // back the value just read.
        row(d, line.data(), x1 - x0, shade);
    }
    return SURF_OK;
}

}   // namespace plat
