// A display over the headless backend, with helpers to read and write its
// surfaces.
#pragma once

#include <string>

#include "game/shell.h"
#include "graphics/blit.h"
#include "graphics/colortable.h"
#include "graphics/display.h"
#include "core/draw_attr.h"
#include "graphics/palette.h"
#include "platform/codepage.h"
#include "test_env.h"

class DisplayTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        plat::makeFolder("data");
        savedWindowMode = windowMode;
        windowMode = 0;
    }
    void TearDown() override
    {
        releaseColorCache();
        releaseDirectDraw();
        windowMode = savedWindowMode;
        GameTest::TearDown();
    }
    // The display in a drawing mode, with the work surfaces.
    void startMode(int mode)
    {
        drawModeSetting = static_cast<uint8_t>(mode);
        ASSERT_EQ(initDirectDraw(), 0);
        ASSERT_EQ(drawMode, mode);
        ASSERT_EQ(createDisplayWorkSurfaces(), 1);
        host->clearBoxes();
    }
    static uint16_t& at(plat::Surface* s, int x, int y)
    {
        return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
    }
    static uint16_t& screen(int x, int y) { return at(pDirectDraw->backBuffer, x, y); }
    static uint16_t rgb(int r5, int g6, int b5) { return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5); }
    // A 64x48 piece whose pixel (x, y) is 1 + x + 64 y (never the key 0).
    static plat::Surface* numberedPiece()
    {
        plat::Surface* s = createSurface(64, 48, 0, DDSCAPS_SYSTEMMEMORY);
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 64; x++)
                at(s, x, y) = static_cast<uint16_t>(1 + x + 64 * y);
        return s;
    }
    static std::string box(const plat::HeadlessBackend& h, size_t i)
    {
        return i < h.boxes().size() ? h.boxes()[i].text : std::string();
    }
    int savedWindowMode = 0;
};
