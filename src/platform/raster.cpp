#include "raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pixelrows.h"
#include "platform.h"

namespace plat {

Device* createDevice(Surface* target, int kind)
{
    if (!target || kind < DEVICE_RGB || kind > DEVICE_TNL_HAL)
        return nullptr;
    DisplayCaps caps = displayCaps();
    if (!caps.deviceObject || !caps.device[kind - DEVICE_RGB])
        return nullptr;
    auto* d = new Device;
    d->target = target;
    d->kind = kind;
    d->viewport = {0, 0, target->width, target->height};
    return d;
}

void releaseDevice(Device* d)
{
    delete d;
}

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
    d->boundStage = stage;
    return SURF_OK;
}

Surface* getTexture(Device* d, int stage)
{
    if (!d || stage < 0 || stage >= TEXTURE_STAGES)
        return nullptr;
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
inline int firstPixel(float e)
{
    return static_cast<int>(std::ceil(e));
}

inline int texel(float t, int size)
{
    int i = static_cast<int>(std::floor(t * static_cast<float>(size)));
    return i < 0 ? 0 : i >= size ? size - 1 : i;
}

} // namespace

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
    for (int i = 1; i < 4; i++) {
        if (v[i].x + v[i].y < v[a].x + v[a].y)
            a = i;
        if (v[i].x + v[i].y > v[b].x + v[b].y)
            b = i;
    }
    float x0 = v[a].x, y0 = v[a].y, x1 = v[b].x, y1 = v[b].y;
    if (!(x1 > x0) || !(y1 > y0))
        return SURF_OK;
    float u0 = v[a].u, v0 = v[a].v, u1 = v[b].u, v1 = v[b].v;

    const Rect& vp = d->viewport;
    int px0 = std::max(firstPixel(x0), vp.left), px1 = std::min(firstPixel(x1), vp.right);
    int py0 = std::max(firstPixel(y0), vp.top), py1 = std::min(firstPixel(y1), vp.bottom);
    if (px1 <= px0 || py1 <= py0)
        return SURF_OK;

    static thread_local std::vector<int> cols;
    static thread_local std::vector<uint16_t> line;
    int n = px1 - px0;
    cols.resize(n);
    line.resize(n);
    float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    bool contiguous = true;
    for (int i = 0; i < n; i++) {
        cols[i] = texel(u0 + (static_cast<float>(px0 + i) - x0) * du, tex->width);
        if (i && cols[i] != cols[i - 1] + 1)
            contiguous = false;
    }

    uint32_t c = v[a].diffuse;
    rows::Shade sh;
    sh.key = tex->colorKey;
    sh.keyed = d->colorKey;
    sh.mr = rows::mulOf((c >> 16) & 255);
    sh.mg = rows::mulOf((c >> 8) & 255);
    sh.mb = rows::mulOf(c & 255);
    sh.ma = rows::mulOf(c >> 24);
    sh.blend = d->blend == BLEND_SRCALPHA_INVSRCALPHA ? 1 : d->blend == BLEND_ONE_ONE ? 2 : 0;
    rows::RowFn row = rows::pickRow(sh);

    int lastRow = -1;
    for (int py = py0; py < py1; py++) {
        int ty = texel(v0 + (static_cast<float>(py) - y0) * dv, tex->height);
        const uint16_t* trow = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(tex->pixels) + static_cast<ptrdiff_t>(ty) * tex->pitch);
        const uint16_t* s;
        if (contiguous) {
            s = trow + cols[0];
        } else {
            if (ty != lastRow)
                for (int i = 0; i < n; i++)
                    line[i] = trow[cols[i]];
            lastRow = ty;
            s = line.data();
        }
        uint16_t* out = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dst->pixels) +
                                                    static_cast<ptrdiff_t>(py) * dst->pitch) + px0;
        row(out, s, n, sh);
    }
    return SURF_OK;
}

} // namespace plat
