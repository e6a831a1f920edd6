// Draw attributes carried by a display-list entry and by every task.
#pragma once

#include <cstdint>

enum DrawFlag : uint8_t {
    DRAW_MIRROR_X = 0x01,
    DRAW_MIRROR_Y = 0x02,
    DRAW_BASE_PALETTE = 0x04,
    DRAW_ADDITIVE = 0x08,
};

struct DRAW_ATTR {
    int16_t srcX, srcY;
    int16_t srcW, srcH;
    uint8_t color[4];   // blue, green, red, alpha; all 255 = unchanged
    uint8_t partOnly;
    uint8_t drawFlags;
    int16_t palSlot;
};
static_assert(sizeof(DRAW_ATTR) == 16);

// What an adder stores when it gets no attributes.
inline DRAW_ATTR defaultDrawAttr()
{
    DRAW_ATTR a{};
    a.color[0] = a.color[1] = a.color[2] = a.color[3] = 255;
    return a;
}
