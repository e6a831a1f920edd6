// The drawing device of modes 2 to 4: a small software rasteriser for
// axis-aligned textured quads with pre-transformed vertices, point sampling,
// the diffuse colour multiplied per channel, three blend modes and a
// colour-key discard. It draws onto a Surface (the back buffer).
#pragma once

#include <cstdint>

#include "surface.h"

namespace plat {

enum DeviceKind : int { DEVICE_RGB = 2, DEVICE_HAL = 3, DEVICE_TNL_HAL = 4 };

enum Blend : uint8_t {
    BLEND_ONE_ZERO,               // source replaces
    BLEND_SRCALPHA_INVSRCALPHA,   // translucent by the diffuse alpha
    BLEND_ONE_ONE,                // additive, saturating
};

// x, y in screen pixels; diffuse is A8R8G8B8; u, v in texture units (0-1).
struct TLVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};

constexpr int TEXTURE_STAGES = 8;

struct Device {
    Surface* target = nullptr;
    int kind = DEVICE_RGB;
    Surface* texture[TEXTURE_STAGES] = {};
    int boundStage = 0;   // the stage last given a texture
    Blend blend = BLEND_ONE_ZERO;
    bool colorKey = false;
    Rect viewport{0, 0, 0, 0};
    int readBacks = 0;   // getTexture calls (probe misses)
};

// Null when the capabilities have no device of this kind.
Device* createDevice(Surface* target, int kind);
void releaseDevice(Device* d);
// The fixed render states the game sets once; false when refused.
bool setupDeviceState(Device* d, bool colorKey);
int setViewport(Device* d, const Rect& r);
int setTexture(Device* d, int stage, Surface* tex);
// The texture bound to a stage, or null (a read-back miss).
Surface* getTexture(Device* d, int stage);
void setBlend(Device* d, Blend b);
// Draws a triangle fan of four vertices covering an axis-aligned rectangle
// with the texture last bound. Returns SURF_OK or an error.
int drawQuad(Device* d, const TLVertex v[4]);

}   // namespace plat
