#include "graphics/spritesurf.h"

#include <cstring>
#include <vector>

#include "graphics/display.h"
#include "platform/platform.h"

int spriteLoadLimit = 0;

// The battle work surface: the picture that transitions play.
static std::vector<uint16_t> battleSurface;

void limitSpriteLoad(int on)
{
    spriteLoadLimit = on;
}

// The piece pool comes with the sprite cache; for now only the battle work
// surface exists, and only while the display does.
int initWorkSurfaces()
{
    if (!displayExists())
        return 0;
    battleSurface.assign(plat::SCREEN_W * plat::SCREEN_H, 0);
    resetSpriteSurfaces();
    return 1;
}

void resetSpriteSurfaces() {}

int initSpritePalettes()
{
    return 0;
}

void releaseSpritePalettes() {}

void copyBackBufferToBattleSurface()
{
    if (!backBufferPixels || battleSurface.empty())
        return;
    for (int y = 0; y < plat::SCREEN_H; y++)
        std::memcpy(&battleSurface[y * plat::SCREEN_W],
                    reinterpret_cast<const uint8_t*>(backBufferPixels) + y * backBufferPitch,
                    plat::SCREEN_W * 2);
}
