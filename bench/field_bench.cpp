// The field: a busy field frame (the whole view of tiles and map objects,
// characters merged with them by depth, the HUD and the chat line) drawn to
// the back buffer, against a plain copy of the pixels it writes; a received
// "M" area stored and checked; a long route search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/proc.h"
#include "datamaker.h"
#include "field_scene.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapdraw.h"
#include "field/pass.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"
#include "field/handlers.h"
#include "net/rpc.h"
#include "platform/headless.h"
#include "plain_copy.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/hud.h"
#include "ui/ime.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

plat::HeadlessBackend host;

constexpr int MAP_NO = 7;
constexpr int CHARACTERS = 150;
using scene::fastest;
using scene::flagAt;
using scene::MAP_H;
using scene::MAP_W;
using scene::objectAt;
using scene::PLAYER_X;
using scene::PLAYER_Y;
using scene::tileAt;

bool prepared = false;
bool preparedOk = false;

// The bench map as map 7, once.
bool prepare()
{
    if (prepared)
        return preparedOk;
    prepared = true;
    preparedOk = scene::prepareField(&host, "vellorin-bench-field", MAP_NO);
    return preparedOk;
}

// The characters of the frame, standing or walking around the player.
void queueCharacters()
{
    for (int i = 0; i < CHARACTERS; i++) {
        int cx = PLAYER_X - 9 + (i * 7) % 19, cy = PLAYER_Y - 9 + (i * 11) % 19;
        float mx = (float)(CELL_UNITS * cx + (i % 3 == 0 ? (i * 13) % 64 : 0));
        float my = (float)(CELL_UNITS * cy + (i % 5 == 0 ? (i * 29) % 64 : 0));
        float sx, sy;
        mapToScreen(mx, my, &sx, &sy);
        int number = dm::demo::FIGURE_FIRST + (i % 4) * 100 + (i % 8) * 10 + i % 4;
        int bmp = 0;
        getGraphicIndex(number, &bmp);
        addMapDraw(bmp, mx, my, (int)(sx + 0.5f), (int)(sy + 0.5f), i % 7 == 0, nullptr);
    }
}

// One field frame as the field process draws it, cleared and drawn.
void fieldFrame() { scene::drawFieldFrame(queueCharacters); }

long pixelsDrawn = 0;

void busyFieldFrame(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set or map cache");
        return;
    }
    fieldFrame();   // the view read, everything into the caches
    fieldFrame();
    for (auto _ : state) {
        fieldFrame();
        benchmark::ClobberMemory();
    }
    pixelsDrawn = scene::displayListPixels();
    state.counters["mode"] = drawMode;
    int tiles = 0;
    for (int i = 0; i < dispCount; i++)
        tiles += dispSortKeys[i].prio == MAP_PRIO_TILE || dispSortKeys[i].prio == MAP_PRIO_LOW_TILE;
    state.counters["tiles"] = tiles;
    state.counters["objects"] = mapObjectCount + mapKind3Count;
    state.counters["characters"] = mapDrawCount;
    state.counters["entries"] = dispCount;
    state.counters["texts"] = textItemCount;
    state.counters["windows"] = openWindowCount;
    state.counters["pixels"] = (double)pixelsDrawn;
}
BENCHMARK(busyFieldFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The same frame when the player has just entered a new cell: the view is
// read back from the cache file and the passability grid rebuilt.
void busyFieldFrameReload(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set or map cache");
        return;
    }
    fieldFrame();
    for (auto _ : state) {
        invalidateView();
        fieldFrame();
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = (double)scene::displayListPixels();
}
BENCHMARK(busyFieldFrameReload)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The reference: a plain copy of as many pixels as the frame writes.
void plainCopy(benchmark::State& state)
{
    if (pixelsDrawn == 0 && prepare()) {
        fieldFrame();
        fieldFrame();
        pixelsDrawn = scene::displayListPixels();
    }
    runPlainCopy(state, pixelsDrawn);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// An "M" line's text of a 51 x 51 area: tiles, objects and flags.
std::string areaText(int x1, int y1, std::vector<uint16_t>* layers)
{
    std::string text;
    char b[16];
    for (int layer = 0; layer < 3; layer++) {
        if (layer)
            text += '|';
        for (int i = 0; i < VIEW_CELLS; i++) {
            int x = x1 + i % VIEW_SIZE, y = y1 + i / VIEW_SIZE;
            uint16_t v = layer == 0 ? tileAt(x, y) : layer == 1 ? objectAt(x, y) : (uint16_t)(flagAt(x, y) | 0x4000);
            layers[layer].push_back(v);
            if (i)
                text += ',';
            text += encodeBase62(v, b, sizeof b);
        }
    }
    return text;
}

// A received area of 51 x 51 cells decoded and written into the cache file,
// then the server's check of it: read back and summed.
void receiveArea(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no map cache");
        return;
    }
    const int x1 = PLAYER_X - 25, y1 = PLAYER_Y - 25, x2 = x1 + VIEW_SIZE, y2 = y1 + VIEW_SIZE;
    std::vector<uint16_t> layers[3];
    std::string text = areaText(x1, y1, layers);
    // The sums the server sends for the area: its first 27 x 27 cells, the
    // flags without the stored marks.
    int sums[3];
    for (int k = 0; k < 3; k++) {
        uint8_t bytes[MAP_CRC_BYTES];
        for (int i = 0; i < MAP_CRC_BYTES / 2; i++) {
            uint16_t v = k == 2 ? (uint16_t)(layers[k][(size_t)i] & MAP_CRC_FLAG_MASK) : layers[k][(size_t)i];
            bytes[2 * i] = (uint8_t)v;
            bytes[2 * i + 1] = (uint8_t)(v >> 8);
        }
        sums[k] = calcMapCrc(bytes, MAP_CRC_BYTES);
    }
    for (auto _ : state) {
        recvM(0, 0, MAP_NO, x1, y1, x2, y2, text.c_str());
        if (checkMapArea(0, MAP_NO, x1, y1, x2, y2, sums[0], sums[1], sums[2]) != 1) {
            state.SkipWithError("the area's sums do not match");
            return;
        }
        benchmark::ClobberMemory();
    }
    viewReloadRequest = 0;
    state.counters["cells"] = VIEW_CELLS;
    state.counters["bytes"] = (double)text.size();
}
BENCHMARK(receiveArea)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// A route of 100 steps: a staircase to the south-west that splits every
// diagonal into two straight steps, then straight along the bottom row.
void longRoute(benchmark::State& state)
{
    plat::setBackend(&host);
    resetAllState();
    mapWidth = MAP_W;
    mapHeight = MAP_H;
    setPlayerGrid(PLAYER_X, PLAYER_Y);
    updateViewWindow();
    passGrid.fill(PASS_BLOCKED);
    auto open = [](int x, int y) {
        int i = viewIndex(x, y);
        if (i >= 0)
            passGrid[(size_t)i] = PASS_FREE;
    };
    const int rows = viewY2 - 1 - PLAYER_Y;
    for (int k = 0; k < rows - 1; k++) {
        open(PLAYER_X - k, PLAYER_Y + k);
        open(PLAYER_X - k - 1, PLAYER_Y + k);
    }
    open(PLAYER_X - (rows - 1), PLAYER_Y + rows - 1);
    for (int x = viewX1; x < viewX2; x++)
        open(x, PLAYER_Y + rows);
    routeGoalX = PLAYER_X + 20;
    routeGoalY = PLAYER_Y + 200;
    findRoute();
    if (routeNum != ROUTE_MAX) {
        state.SkipWithError(("the route has " + std::to_string(routeNum) + " steps").c_str());
        return;
    }
    for (auto _ : state) {
        findRoute();
        benchmark::DoNotOptimize(routeNum);
        benchmark::ClobberMemory();
    }
    state.counters["steps"] = routeNum;
}
BENCHMARK(longRoute)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

}   // namespace

#include "bench_main.h"
