// A field test world with graphic-info records set by hand (no data files)
// and map cache files written in their on-disk form.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/config.h"
#include "core/mapview.h"
#include "field/field.h"
#include "graphics/displist.h"
#include "graphics/sprmgr.h"
#include "test_env.h"

// Base is the fixture the world stands on (GameTest, or SoundTest to hear
// the effects too).
template <class Base> class DrawTestOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_EQ(initSpriteTables(), 1);
        graphicNoIndex = static_cast<int*>(std::calloc(MAX_GRAPHICS, sizeof(int)));
        ASSERT_NE(graphicNoIndex, nullptr);
        dispCount = 0;
        initAction();
    }
    void TearDown() override
    {
        endAction();
        releaseSpriteTables();
        Base::TearDown();
    }

    // Graphic number n as bitmap index bmp: size, draw offset, footprint and
    // attribute (kind * 100 + hit).
    static void graphic(int n, int bmp, int w = 64, int h = 48, int offX = -32, int offY = -24, int east = 1,
                        int south = 1, int attr = 0)
    {
        SPRITE_INFO& s = pSpriteInfo[bmp];
        s = SPRITE_INFO{};
        s.bmpNo = bmp;
        s.graphicNo = n;
        s.width = (int16_t)w;
        s.height = (int16_t)h;
        s.offX = (int16_t)offX;
        s.offY = (int16_t)offY;
        s.east = (uint8_t)east;
        s.south = (uint8_t)south;
        s.attr = (uint16_t)attr;
        graphicNoIndex[n] = bmp;
    }

    struct Cell {
        int x, y;
        uint16_t tile, object, flag;
    };
    // A cache file of group 0 for map no: the given cells, zeros elsewhere.
    static void cacheFile(int no, int w, int h, const std::vector<Cell>& cells)
    {
        std::vector<uint16_t> layers((size_t)3 * w * h, 0);
        for (const Cell& c : cells) {
            size_t i = (size_t)c.y * w + c.x;
            layers[i] = c.tile;
            layers[(size_t)w * h + i] = c.object;
            layers[(size_t)2 * w * h + i] = c.flag;
        }
        std::string bytes = "MAP";
        bytes += '\x01';
        for (int v : {0, 0, w, h})
            for (int k = 0; k < 4; k++)
                bytes += (char)((uint32_t)v >> (8 * k));
        for (uint16_t v : layers) {
            bytes += (char)(v & 0xFF);
            bytes += (char)(v >> 8);
        }
        Base::writeFile(std::string(mapFolder) + "/0/" + std::to_string(no) + ".dat", bytes);
    }

    // Enters map no of w x h cells with the player on (x, y).
    static void enter(int no, int w, int h, int x, int y, int kind = 0, int cut = 0)
    {
        setMap(0, no, w, h, 0, 0, kind, cut);
        setPlayerGrid(x, y);
        updateViewWindow();
    }

    // The display entries of this frame with bitmap bmp, in queue order.
    static std::vector<int> entriesOf(int bmp)
    {
        std::vector<int> out;
        for (int i = 0; i < dispCount; i++)
            if (dispList[i].bmpNo == bmp && dispList[i].kind != DISP_BOX)
                out.push_back(i);
        return out;
    }
    static int prioOf(int entry)
    {
        for (int i = 0; i < dispCount; i++)
            if (dispSortKeys[i].no == entry)
                return dispSortKeys[i].prio;
        return -1;
    }
};

using DrawTest = DrawTestOn<GameTest>;
