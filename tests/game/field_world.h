// The game against the test server without a window: a display, the task
// list, and the map graphics the test scripts' cells name (floor tiles
// 1001-1009 walkable, the wall 1010 and the house 1030 blocking).
#pragma once

#include <cstdlib>
#include <string>

#include "core/action.h"
#include "game/process.h"
#include "graphics/display.h"
#include "graphics/sprmgr.h"
#include "net/server_fixture.h"

class FieldWorld : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(createDisplayWithRetry(), 1);
        initAction();
        ASSERT_EQ(initSpriteTables(), 1);
        graphicNoIndex = static_cast<int*>(std::calloc(MAX_GRAPHICS, sizeof(int)));
        ASSERT_NE(graphicNoIndex, nullptr);
        for (int n = 1001; n <= 1010; n++)
            graphic(n, n - 1000, n == 1010 ? 0 : 1);
        graphic(1030, 11, 0);
    }
    void TearDown() override
    {
        endAction();
        releaseSpriteTables();
        releaseDirectDraw();
        ServerTest::TearDown();
    }

    static void graphic(int n, int bmp, int hit)
    {
        SPRITE_INFO& s = pSpriteInfo[bmp];
        s = SPRITE_INFO{};
        s.bmpNo = bmp;
        s.graphicNo = n;
        s.width = 64;
        s.height = 48;
        s.offX = -32;
        s.offY = -24;
        s.east = 1;
        s.south = 1;
        s.attr = (uint16_t)hit;
        graphicNoIndex[n] = bmp;
    }

    // One frame of the game: the pump, then the process.
    virtual void beforeFrame() { }
    void gameFrame()
    {
        beforeFrame();
        frame();
        runProc();
    }

    template <class F> bool runUntil(F done, int frames = 3000)
    {
        for (int i = 0; i < frames && !done(); i++)
            gameFrame();
        return done();
    }

    std::string log() { return readFile("server.log"); }

    // How often the server's log holds the text.
    int count(const std::string& text)
    {
        std::string all = log();
        int n = 0;
        for (size_t at = 0; (at = all.find(text, at)) != std::string::npos; at++)
            n++;
        return n;
    }
};
