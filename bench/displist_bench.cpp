// A busy field-like frame through the display list, against a plain copy of
// the same number of pixels; and start-up costs of the full-scale data set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/mainloop.h"
#include "datamaker.h"
#include "graphics/anim.h"
#include "graphics/colortable.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "plain_copy.h"

namespace {

plat::HeadlessBackend host;

// A fresh folder with a demo set; the working folder moves there.
void enterSet(const char* name, bool full)
{
    static std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::current_path(home);
    // Made afresh once per run, so that it is the current maker's set.
    static std::vector<std::string> made;
    if (std::find(made.begin(), made.end(), dir.string()) == made.end()) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        dm::makeDemoSet(dir.string(), full, nullptr);
        made.push_back(dir.string());
    }
    std::filesystem::create_directories(dir / "data");
    std::filesystem::current_path(dir);
    plat::forgetFolderCache();
    plat::setBackend(&host);
    initDataFilePath();
}

bool loadTables()
{
    closeGraphicFiles();
    return initSpriteTables() && loadGraphicInfo(dataFilePath[DATA_GRAPHIC], dataFilePath[DATA_GRAPHIC_INFO]) == 0;
}

void startDisplay(int mode)
{
    releaseSpritePalettes();
    releaseColorCache();
    releaseDirectDraw();
    drawModeSetting = (uint8_t)mode;
    initDirectDraw();
    initWorkSurfaces();
    initColorCache();
    initPalette();
    resetSpriteSurfaces();
    initSpritePalettes();
    limitSpriteLoad(1);
}

long pixelsQueued = 0;

// 300 floor tiles, 150 characters and 200 other sprites.
void queueFrame()
{
    dispCount = 0;
    long px = 0;
    for (int i = 0; i < 300; i++) {
        int col = i % 20, row = i / 20;
        addDispSprite(col * 32 + (row & 1) * 16 + 16, row * 24 + 24, 10, dm::demo::FLOOR_FIRST + i % 100, 0, nullptr);
        px += 64 * 48;
    }
    for (int i = 0; i < 150; i++) {
        int n = dm::demo::FIGURE_FIRST + (i % 4) * 100 + (i % 8) * 10 + i % 4;
        addDispSprite((i * 97) % 600 + 20, (i * 53) % 400 + 60, (uint8_t)(50 + i % 100), n, 1, nullptr);
        px += 48 * 80;
    }
    for (int i = 0; i < 200; i++) {
        int k = i % dm::demo::PROP_COUNT;
        addDispSprite((i * 131) % 640, (i * 71) % 480 + 40, (uint8_t)(60 + i % 100), dm::demo::PROP_FIRST + k, 0,
                      nullptr);
        px += (8 + (k * 37) % 193) * (8 + (k * 53) % 143);
    }
    pixelsQueued = px;
}

void busyFrame(benchmark::State& state)
{
    enterSet("vellorin-bench-demo", false);
    if (!loadTables()) {
        state.SkipWithError("no demo set");
        return;
    }
    startDisplay((int)state.range(0));
    queueFrame();
    sortDispList();
    drawDispList();   // everything into the cache
    for (auto _ : state) {
        queueFrame();
        sortDispList();
        drawDispList();
        drawFrameCount++;
        benchmark::ClobberMemory();
    }
    state.counters["mode"] = drawMode;
    state.counters["pixels"] = (double)pixelsQueued;
}
BENCHMARK(busyFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The reference: a plain copy of as many pixels as the frame draws.
void plainCopy(benchmark::State& state)
{
    queueFrame();   // only for the pixel count
    dispCount = 0;
    runPlainCopy(state, pixelsQueued);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond);

// Start-up with the full-scale set: the graphic-info tables and the
// auto-map colours rebuilt from scratch, or read from a valid auto.dat.
void startupFull(benchmark::State& state)
{
    enterSet("vellorin-bench-full", true);
    bool rebuild = state.range(0) != 0;
    for (auto _ : state) {
        if (rebuild)
            std::filesystem::remove("data/auto.dat");
        plat::forgetFolderCache();
        if (!loadTables()) {
            state.SkipWithError("no full set");
            return;
        }
        initAutoMapColor(dataFilePath[DATA_GRAPHIC_INFO]);
        InitSprBinFileOpen(dataFilePath[DATA_ANIME], dataFilePath[DATA_ANIME_INFO]);
    }
    state.counters["records"] = graphicFileBase[6] + 1000;
}
BENCHMARK(startupFull)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

}   // namespace

#include "bench_main.h"
