/*
 * Draws textured quads into a 16-bit surface in software. A device holds the target, bound
 * textures, blend, key flag and viewport; the setters change that state, and drawQuad reads it on
 * each call, so they must run before the draw they affect. drawQuad clips the quad, works out
 * which texel column and row each pixel samples, turns colour and blend into row weights, then
 * takes the widest row routine the mapping allows: whole rectangles, runs of non-key texels, or
 * single rows.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

#include "pixelrows.h"
#include "platform.h"

namespace plat {

Device* createDevice(Surface* target, int kind)
{
    if (!target || kind < DEVICE_RGB || kind > DEVICE_TNL_HAL)
        return nullptr;
    DisplayCaps caps = displayCaps();
    // Kinds 2 to 4 index the capability array as 0 to 2, which the range check above keeps in
    // bounds.
    if (!caps.deviceObject || !caps.device[kind - DEVICE_RGB])
        return nullptr;
    auto* d = new Device;
    d->target = target;
    d->kind = kind;
    d->viewport = {0, 0, target->width, target->height};
    return d;
}

void releaseDevice(Device* d) { delete d; }

bool setupDeviceState(Device* d, bool colorKey)
{
    if (!d || displayCaps().deviceStateFails)
        return false;
    d->colorKey = colorKey;
    d->blend = BLEND_ONE_ZERO;
    return true;
}

int setViewport(Device* d, const Rect& r)
{
    if (!d)
        return SURF_ERR_INVALID;
    // Clipping to the target here is what keeps drawQuad's writes inside the pixel buffer. A
    // rectangle wholly outside ends with right at or below left, and nothing is drawn.
    d->viewport.left = std::max(r.left, 0);
    d->viewport.top = std::max(r.top, 0);
    d->viewport.right = std::min(r.right, d->target->width);
    d->viewport.bottom = std::min(r.bottom, d->target->height);
    return SURF_OK;
}

int setTexture(Device* d, int stage, Surface* tex)
{
    if (!d || stage < 0 || stage >= TEXTURE_STAGES)
        return SURF_ERR_INVALID;
    d->texture[stage] = tex;
    // drawQuad samples this stage alone, even when a null texture was just bound to it; the draw
    // then returns an error.
    d->boundStage = stage;
    return SURF_OK;
}

Surface* getTexture(Device* d, int stage)
{
    if (!d || stage < 0 || stage >= TEXTURE_STAGES)
        return nullptr;
    // The count runs over all stages together: with 2 misses configured, the first two valid calls
    // return null and the third succeeds.
    if (d->readBacks++ < displayCaps().textureProbeMisses)
        return nullptr;
    return d->texture[stage];
}

void setBlend(Device* d, Blend b)
{
    if (d)
        d->blend = b;
}

namespace {

// First pixel whose centre (an integer coordinate) lies at or right of e.
inline int firstPixel(float e) { return static_cast<int>(std::ceil(e)); }

// Point sampling; truncation is the floor for the positive part, and
// anything left of the texture clamps to its first texel anyway.
inline int texel(float t, int size)
{
    float f = t * static_cast<float>(size);
    // Written as a negated comparison so that NaN also lands on texel 0.
    if (!(f > 0.0f))
        return 0;
    // The upper bound is tested before the cast, because converting a float too large for int is
    // undefined.
    int i = f >= static_cast<float>(size) ? size - 1 : static_cast<int>(f);
    return i;
}

// Scratch rows shared by all calls, so two draws must not run at the same time. The size also
// bounds the width of one clipped quad.
constexpr int MAX_SPAN = 4096;
int cols[MAX_SPAN];
uint16_t line[MAX_SPAN];

}   // namespace

int drawQuad(Device* d, const TLVertex v[4])
{
    if (!d || !v)
        return SURF_ERR_INVALID;
    Surface* tex = d->texture[d->boundStage];
    Surface* dst = d->target;
    if (!tex || !dst)
        return SURF_ERR_INVALID;

    // The rectangle's corners: the vertices nearest the top left and the
    // bottom right carry the texture coordinates of those corners.
    int a = 0, b = 0;
    // Corners (10,20), (50,20), (50,60), (10,60) have sums 30, 70, 110, 70, giving a = 0 and b = 2
    // whatever order the vertices come in.
    for (int i = 1; i < 4; i++) {
        if (v[i].x + v[i].y < v[a].x + v[a].y)
            a = i;
        if (v[i].x + v[i].y > v[b].x + v[b].y)
            b = i;
    }
    float x0 = v[a].x, y0 = v[a].y, x1 = v[b].x, y1 = v[b].y;
    // Empty, inverted and NaN rectangles stop here, which also keeps the divisions for du and dv
    // away from zero.
    if (!(x1 > x0) || !(y1 > y0))
        return SURF_OK;
    float u0 = v[a].u, v0 = v[a].v, u1 = v[b].u, v1 = v[b].v;

    const Rect& vp = d->viewport;
    // The right and bottom edges are exclusive: x from 9.5 to 12.5 gives 10 and 13, so pixels 10,
    // 11 and 12. Quads sharing an edge neither overlap nor leave a gap.
    int px0 = std::max(firstPixel(x0), vp.left), px1 = std::min(firstPixel(x1), vp.right);
    int py0 = std::max(firstPixel(y0), vp.top), py1 = std::min(firstPixel(y1), vp.bottom);
    if (px1 <= px0 || py1 <= py0)
        return SURF_OK;

    int n = px1 - px0;
    if (n > MAX_SPAN)
        return SURF_ERR_INVALID;
    float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    bool forward = false, backward = false;
    {
        // With a step of less than two texels a pixel, texels that follow
        // each other at both ends follow each other all along (the sampling
        // is monotonic), so only the ends are sampled.
        float w = static_cast<float>(tex->width);
        float t0 = (u0 + (static_cast<float>(px0) - x0) * du) * w;
        float t1 = (u0 + (static_cast<float>(px0 + n - 1) - x0) * du) * w;
        float step = du * w;
        // Both ends must lie inside the texture, since this shortcut skips the clamping that
        // texel() does.
        if (t0 >= 0.0f && t1 >= 0.0f && t0 < w && t1 < w && std::fabs(step) < 2.0f && step != 0.0f) {
            // A 64-texel texture over 64 pixels samples 0 and 63; the difference equals n - 1, so
            // the columns are consecutive.
            int a = static_cast<int>(t0), b = static_cast<int>(t1);
            forward = step > 0 && b - a == n - 1;
            backward = step < 0 && a - b == n - 1;
        }
        if (forward || backward) {
            // Rows read straight from the first column need no others.
            cols[0] = static_cast<int>(t0);
        } else {
            for (int i = 0; i < n; i++)
                cols[i] = texel(u0 + (static_cast<float>(px0 + i) - x0) * du, tex->width);
            // A single column leaves both flags true, as there is no neighbour to contradict
            // either.
            forward = backward = true;
            for (int i = 1; i < n; i++) {
                forward = forward && cols[i] == cols[i - 1] + 1;
                backward = backward && cols[i] == cols[i - 1] - 1;
            }
        }
    }

    uint32_t c = v[a].diffuse;
    rows::Shade sh;
    sh.key = tex->colorKey;
    sh.keyed = d->colorKey;
    uint16_t mr = rows::mulOf((c >> 16) & 255), mg = rows::mulOf((c >> 8) & 255), mb = rows::mulOf(c & 255);
    uint16_t ma = rows::mulOf(c >> 24);
    sh.wr = mr;
    sh.wg = mg;
    sh.wb = mb;
    if (d->blend == BLEND_ONE_ONE) {
        sh.mode = rows::ADD;
    } else if (d->blend == BLEND_SRCALPHA_INVSRCALPHA && ma < 256) {
        // Zero alpha leaves the target as it is. A weight of 256 is opaque and takes the TINT
        // branch below, which needs no destination weight.
        if (ma == 0)
            return SURF_OK;
        sh.mode = rows::BLEND;
        // Alpha is folded into the channel weights once per quad: colour 256 with alpha 128 gives
        // source weight 128 and destination weight 128.
        sh.wr = static_cast<uint16_t>((mr * ma) >> 8);
        sh.wg = static_cast<uint16_t>((mg * ma) >> 8);
        sh.wb = static_cast<uint16_t>((mb * ma) >> 8);
        sh.wd = static_cast<uint16_t>(256 - ma);
    } else {
        sh.mode = rows::TINT;
    }
    // A reversed mapping reads the mirrored copy forwards.
    if (backward && !forward && n > 1) {
        if (Surface* m = mirrorOf(tex)) {
            // In a texture 64 wide, column 63 read leftwards becomes column 0 of the mirrored copy
            // read rightwards.
            cols[0] = tex->width - 1 - cols[0];
            tex = m;
            forward = true;
        } else {
            // Without a mirror the columns are listed in full, because the shortcut above stored
            // just the first one.
            for (int i = 1; i < n; i++)
                cols[i] = cols[0] - i;
        }
    }
    bool direct = forward || n == 1;
    // Direct rows with a rect form: whole rows (key pixels kept by a mask or
    // a blend), no runs.
    const bool whole = direct && rows::haveRectForm(n);
    bool runs = direct && sh.keyed && !whole;
    if (runs) {
        updateKeyRuns(tex);
        // The runs already leave out key texels, so the row routine need not test for them. This
        // must be cleared before pickRow reads it.
        sh.keyed = false;
    }
    rows::RowFn row = rows::pickRow(sh, false);
    // Copies gain nothing from wider blocks; the blends do.
    const bool wide = sh.mode >= rows::BLEND && rows::haveAvx2();
    // Draws that returned early left the pixels and the version alone; from here on the target is
    // written.
    dst->version++;

    const bool plainCopy = sh.mode == rows::TINT && sh.wr >= 256 && sh.wg >= 256 && sh.wb >= 256;
    // Rows as the columns: following each other at both ends, all along.
    int rowFirst = 0, rowDir = 0;
    {
        float h = static_cast<float>(tex->height);
        float t0 = (v0 + (static_cast<float>(py0) - y0) * dv) * h;
        float t1 = (v0 + (static_cast<float>(py1 - 1) - y0) * dv) * h;
        float step = dv * h;
        if (t0 >= 0.0f && t1 >= 0.0f && t0 < h && t1 < h && std::fabs(step) < 2.0f && step != 0.0f) {
            int a = static_cast<int>(t0), b = static_cast<int>(t1);
            if (step > 0 && b - a == py1 - py0 - 1)
                rowDir = 1;
            else if (step < 0 && a - b == py1 - py0 - 1)
                rowDir = -1;
            rowFirst = a;
        }
    }
    if (whole && rowDir) {
        const uint16_t* first = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(tex->pixels) +
                                                                  static_cast<ptrdiff_t>(rowFirst) * tex->pitch) +
                                cols[0];
        uint16_t* out = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dst->pixels) +
                                                    static_cast<ptrdiff_t>(py0) * dst->pitch) +
                        px0;
        // A negative source stride walks the texture upwards for a vertically flipped quad. When
        // the routine declines, the row loop below does the work.
        if (rows::shadeRectWide(out, dst->pitch, first, rowDir * static_cast<ptrdiff_t>(tex->pitch), n, py1 - py0, sh))
            return SURF_OK;
    }
    // A stretched quad repeats texture rows, for example 0, 0, 1, 1; remembering the last one
    // gathers each just once.
    int lastRow = -1;
    for (int py = py0; py < py1; py++) {
        int ty = rowDir ? rowFirst + rowDir * (py - py0) : texel(v0 + (static_cast<float>(py) - y0) * dv, tex->height);
        const uint16_t* trow = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(tex->pixels) +
                                                                 static_cast<ptrdiff_t>(ty) * tex->pitch);
        uint16_t* out = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dst->pixels) +
                                                    static_cast<ptrdiff_t>(py) * dst->pitch) +
                        px0;
        if (runs) {
            // Only the runs of non-key texels are shaded.
            int c0 = cols[0], c1 = cols[0] + n;
            // rowRuns[ty] to rowRuns[ty + 1] delimits this row's entries in runs, stored as start
            // and exclusive end pairs.
            for (uint32_t i = tex->rowRuns[ty]; i < tex->rowRuns[ty + 1]; i += 2) {
                // With c0 = 10 and n = 20, a run from 5 to 15 is cut to 10 to 15 and fills the
                // first five output pixels.
                int a = std::max<int>(tex->runs[i], c0), b = std::min<int>(tex->runs[i + 1], c1);
                if (a >= b)
                    continue;
                if (plainCopy)
                    rows::copyRun(out + (a - c0), trow + a, b - a);
                else if (b - a >= 16 && wide)
                    rows::shadeRun16(out + (a - c0), trow + a, b - a, sh);
                else
                    row(out + (a - c0), trow + a, b - a, sh);
            }
            continue;
        }
        // A height of one makes both strides irrelevant, hence the zeros. This serves quads whose
        // rows do not follow each other.
        if (whole && rows::shadeRectWide(out, 0, trow + cols[0], 0, n, 1, sh))
            continue;
        const uint16_t* s;
        if (direct) {
            s = trow + cols[0];
        } else {
            if (ty != lastRow)
                for (int i = 0; i < n; i++)
                    line[i] = trow[cols[i]];
            lastRow = ty;
            s = line;
        }
        row(out, s, n, sh);
    }
    return SURF_OK;
}

}   // namespace plat
