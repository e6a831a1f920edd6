// A field of 100 x 100 cells to walk on: the whole map held by the test and
// copied into the view whenever the player's cell changes (as the map draw
// does), an own character task and party tasks driven through the walk's
// hooks, and the lines the client sends.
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
#include "test_env.h"

namespace walkworld {

constexpr int MAP_W = 100, MAP_H = 100;
// A plain walkable floor tile and a received, plain flag cell.
constexpr uint16_t FLOOR = 1, WALL = 2, RECEIVED = 0xC000;

inline std::vector<uint16_t> tiles, objects, flags;
inline ACTION player;
inline int playerMotion, playerMoving, rideEnded;
inline std::vector<ACTION*> pushedTo;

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

// The step queue of a field character, as the character tasks keep it.
inline void pushStep(ACTION* t, int x, int y)
{
    pushedTo.push_back(t);
    if (t->stepCnt >= 10) {
        t->stepCnt = 0;
        t->gx = t->destGx = x;
        t->gy = t->destGy = y;
        t->mx = (float)(x * 64);
        t->my = (float)(y * 64);
        return;
    }
    t->stepX[t->stepCnt] = x;
    t->stepY[t->stepCnt] = y;
    t->stepCnt++;
}

inline void popStep(ACTION* t)
{
    if (t->stepCnt <= 0)
        return;
    for (int i = 1; i < t->stepCnt; i++) {
        t->stepX[i - 1] = t->stepX[i];
        t->stepY[i - 1] = t->stepY[i];
    }
    t->stepCnt--;
}

// Characters of the test arrive on their target at once.
inline void aimChara(ACTION* t, int x, int y, int speed)
{
    t->destGx = x;
    t->destGy = y;
    t->speed = speed;
}

inline void moveChara(ACTION* t)
{
    t->mx = (float)(t->destGx * 64);
    t->my = (float)(t->destGy * 64);
    t->gx = t->destGx;
    t->gy = t->destGy;
}

inline void placeChara(ACTION* t, int x, int y)
{
    std::memset(t, 0, sizeof *t);
    t->gx = t->destGx = x;
    t->gy = t->destGy = y;
    t->mx = (float)(x * 64);
    t->my = (float)(y * 64);
    t->speed = 100;
}

}   // namespace walkworld

class WalkTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(initNetwork(), 1);
        netConnected = 1;
        using namespace walkworld;
        tiles.assign(MAP_W * MAP_H, FLOOR);
        objects.assign(MAP_W * MAP_H, 0);
        flags.assign(MAP_W * MAP_H, RECEIVED);
        std::memset(&player, 0, sizeof player);
        playerMotion = playerMoving = rideEnded = 0;
        pushedTo.clear();
        playerStatus.speedPercent = 100;
        setMap(0, 1, MAP_W, MAP_H, 0, 0, 0, 0);
        placePlayer(50, 50);
        playerTaskHook = [] { return &player; };
        setPlayerDirHook = [](int d) { player.dir = d; };
        setPlayerMotionHook = [](int m) { playerMotion = m; };
        setPlayerMovingHook = [](int m) { playerMoving = m; };
        isPlayerMovingHook = [] { return playerMoving; };
        endPlayerRideHook = [] { rideEnded++; };
        pushCharaStepHook = pushStep;
        popCharaStepHook = popStep;
        setCharaStepHook = [](ACTION* t, int x, int y, int speed, float) { aimChara(t, x, y, speed); };
        setCharaStepSpeedHook = aimChara;
        moveCharaHook = walkworld::moveChara;
        moveCharaScaledHook = walkworld::moveChara;
        host->setTime(100000);
        sendLen = 0;
    }

    void TearDown() override
    {
        closeNetwork();
        GameTest::TearDown();
    }

    static void placePlayer(int x, int y)
    {
        setPlayerGrid(x, y);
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
    static std::vector<std::string> sent()
    {
        std::vector<std::string> lines;
        std::string pending(sendBuf, (size_t)sendLen);
        sendLen = 0;
        size_t lf;
        while ((lf = pending.find('\n')) != std::string::npos) {
            std::vector<char> out(3 * RPC_WORK_SIZE);
            int n = decodeLine(pending.substr(0, lf).c_str(), out.data());
            lines.emplace_back(out.data(), strnlen(out.data(), (size_t)(n > 0 ? n : 0)));
            pending.erase(0, lf + 1);
        }
        return lines;
    }

    // A line as the client sends it: numbers in base 62, each argument
    // followed by a space.
    static std::string line(const char* command, std::initializer_list<int> numbers, const char* text = nullptr)
    {
        std::string s = std::string(command) + " ";
        for (int n : numbers) {
            char buf[16];
            s += encodeBase62(n, buf, sizeof buf);
            s += " ";
        }
        if (text)
            s += std::string(text) + " ";
        return s;
    }
};
