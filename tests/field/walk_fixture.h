// A field of 100 x 100 cells to walk on: the whole map held by the test and
// copied into the view whenever the player's cell changes (as the map draw
// does), the own character's task and party members' tasks made by the
// field, and the lines the client sends.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "field/field.h"
#include "net/net.h"
#include "net/rpc.h"
#include "sent_lines.h"
#include "test_env.h"

namespace walkworld {

constexpr int MAP_W = 100, MAP_H = 100;
// A plain walkable floor tile and a received, plain flag cell.
constexpr uint16_t FLOOR = 1, WALL = 2, RECEIVED = 0xC000;

inline std::vector<uint16_t> tiles, objects, flags;
constexpr int OWN_GRAPHIC = 100000;

inline int cell(int x, int y) { return y * MAP_W + x; }

// The view window's layers from the map, and the grid from them.
inline void reloadView()
{
    updateViewWindow();
    for (int y = viewY1; y < viewY2; y++) {
        for (int x = viewX1; x < viewX2; x++) {
            int i = viewIndex(x, y);
            viewTiles[i] = tiles[cell(x, y)];
            viewObjects[i] = objects[cell(x, y)];
            viewFlags[i] = flags[cell(x, y)];
        }
    }
    rebuildPassGrid();
    lastDrawnCellX = playerGridX;
    lastDrawnCellY = playerGridY;
}

// A field character standing on the cell with an empty queue.
inline ACTION* standingChara(int x, int y) { return createChara(OWN_GRAPHIC, x, y, 0); }

inline std::vector<std::pair<int, int>> queued(const ACTION* t)
{
    std::vector<std::pair<int, int>> q;
    for (int i = 0; i < t->stepCnt; i++)
        q.emplace_back(t->stepX[i], t->stepY[i]);
    return q;
}

}   // namespace walkworld

class WalkTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        ASSERT_EQ(initNetwork(), 1);
        netConnected = 1;
        using namespace walkworld;
        tiles.assign(MAP_W * MAP_H, FLOOR);
        objects.assign(MAP_W * MAP_H, 0);
        flags.assign(MAP_W * MAP_H, RECEIVED);
        playerStatus.speedPercent = 100;
        setMap(0, 1, MAP_W, MAP_H, 0, 0, 0, 0);
        setPlayerChara(OWN_GRAPHIC, 50, 50, 0);
        placePlayer(50, 50);
        host->setTime(100000);
        sendLen = 0;
    }

    void TearDown() override
    {
        closeNetwork();
        endAction();
        GameTest::TearDown();
    }

    // The player and its task stand on the cell, the task's queue empty.
    static void placePlayer(int x, int y)
    {
        setPlayerGrid(x, y);
        if (pPlayerChara) {
            clearCharaSteps(pPlayerChara);
            placeChara(pPlayerChara, x, y);
            syncPlayerTask();
        }
        walkworld::reloadView();
    }

    static void setFlag(int x, int y, uint16_t kind)
    {
        walkworld::flags[walkworld::cell(x, y)] = (uint16_t)(walkworld::RECEIVED | kind);
        walkworld::reloadView();
    }

    static void setTile(int x, int y, uint16_t tile)
    {
        walkworld::tiles[walkworld::cell(x, y)] = tile;
        walkworld::reloadView();
    }

    static void walkTo(int x, int y)
    {
        routeGoalX = x;
        routeGoalY = y;
        routeWanted = 1;
    }

    // One field frame of the walk, then the view follows the player.
    void frame()
    {
        updateFieldWalk();
        if (playerGridX != lastDrawnCellX || playerGridY != lastDrawnCellY)
            walkworld::reloadView();
        host->advance(16);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; i++)
            frame();
    }

    // The lines sent since the last call, decoded.
    static std::vector<std::string> sent() { return takeSentLines(); }

    // A line as the client sends it: numbers in base 62, each argument
    // followed by a space.
    static std::string line(const char* command, std::initializer_list<int> numbers, const char* text = nullptr)
    {
        return clientLine(command, numbers, text);
    }
};
