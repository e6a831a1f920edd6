// The busy field of the field benchmarks: the demo set, the display in mode
// 1, a 120 x 120 map in the cache file and in the 51 x 51 view around the
// player, the field HUD and a typed chat line; and the pixels a frame's
// display list covers.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/proc.h"
#include "datamaker.h"
#include "demo_display.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapdraw.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"
#include "platform/headless.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/hud.h"
#include "ui/ime.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace scene {

constexpr int MAP_W = 120, MAP_H = 120;
constexpr int PLAYER_X = 60, PLAYER_Y = 60;

// The stored cells of the bench map: floors of all three kinds (low,
// plain and remapped), a map object on every cell, every cell received.
inline uint16_t tileAt(int x, int y)
{
    int k = (x * 7 + y * 13) % 100;
    if (k < 6)
        return (uint16_t)(dm::demo::LOW_TILE_FIRST + k);
    if (k < 16)
        return (uint16_t)(dm::demo::HIGH_TILE_FIRST - TILE_REMAP_SHIFT + k - 6);
    return (uint16_t)(dm::demo::FLOOR_FIRST + k);
}

inline uint16_t objectAt(int x, int y)
{
    // An object on every cell: mostly houses, some trees, rocks, bushes
    // and canopies, so that 300 of them reach the screen.
    static const int kinds[17] = {1, 1, 1, 1, 1, 2, 1, 1, 3, 1, 1, 1, 1, 1, 4, 1, 1};
    return (uint16_t)(dm::demo::MAP_OBJECT_FIRST + kinds[(x * 5 + y * 11) % 17]);
}

inline uint16_t flagAt(int x, int y) { return (uint16_t)((x * 3 + y) % 11 == 0 ? 0x10 : 0); }

// The demo set, in which edition 0's figures and map objects lie at bitmap
// indexes of 1000 and above, as the map lists want them.
inline bool writeFieldSet(const std::string& folder)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    return set.write(folder, nullptr) && dm::writeCutMapFiles(folder);
}

// The display over the demo set in a fresh folder of that name, the bench
// map as map mapNo in the cache file and in the view, the field HUD and a
// typed chat line; false when any of it fails.
inline bool prepareField(plat::HeadlessBackend* host, const char* folder, int mapNo)
{
    if (!startDemoDisplay(folder, host, writeFieldSet))
        return false;
    if (openMapFile(0, 0, mapNo, MAP_W, MAP_H, 0, 0) != 1)
        return false;
    std::vector<uint16_t> tiles(MAP_W * MAP_H), objects(MAP_W * MAP_H), flags(MAP_W * MAP_H);
    for (int y = 0; y < MAP_H; y++)
        for (int x = 0; x < MAP_W; x++) {
            tiles[(size_t)y * MAP_W + x] = tileAt(x, y);
            objects[(size_t)y * MAP_W + x] = objectAt(x, y);
            flags[(size_t)y * MAP_W + x] = flagAt(x, y);
        }
    setMap(0, mapNo, MAP_W, MAP_H, 0, 0, 0, 0);
    if (writeMapArea(0, mapNo, 0, 0, MAP_W, MAP_H, tiles.data(), objects.data(), flags.data()) != 0)
        return false;
    setPlayerGrid(PLAYER_X, PLAYER_Y);
    updateViewWindow();

    procNo = PROC_FIELD;
    buildFieldHud();
    initChatLog();
    initEditField(&chatInput, 8, 440, 0, 1, 0, "\xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4 everyone, meet at the well", 1,
                  78, 0, 0);   // 안녕하세요
    setFocusEdit(&chatInput);
    chatInputShown = 1;
    return true;
}

// One field frame as the field process draws it, cleared and drawn to the
// back buffer; queue (when given) adds the frame's characters first.
inline void drawFieldFrame(void (*queue)())
{
    dispCount = 0;
    textItemCount = 0;
    clearTextQueue();
    resetDrawLists();
    if (queue)
        queue();
    redrawFieldMap();
    runWindowSystem();
    addEditText(&chatInput);
    drawImeComposition();
    drawEditCursor();
    sortDispList();
    clearBackBuffer();
    drawDispList();
    drawFrameCount++;
}

// The pixels of a frame once the scene is up and the frame has run twice
// (the view read, the caches filled); 0 when the scene fails.
inline long framePixels(bool (*prepare)(), void (*frame)());

inline long clippedArea(int x, int y, int w, int h)
{
    int x1 = std::max(x, 0), y1 = std::max(y, 0), x2 = std::min(x + w, 640), y2 = std::min(y + h, 480);
    return x2 > x1 && y2 > y1 ? (long)(x2 - x1) * (y2 - y1) : 0;
}

// The pixels the last frame's display list covered: the cleared screen,
// then every sprite's, box's and text's rectangle on the screen.
inline long displayListPixels()
{
    long px = 640L * 480;
    for (int i = 0; i < dispCount; i++) {
        const DISP_ENTRY& e = dispList[i];
        if (e.kind == DISP_SPRITE || e.kind == DISP_SPRITE_PART) {
            int16_t w = 0, h = 0;
            if (e.bmpNo < 0 || !getGraphicSize(e.bmpNo, &w, &h))
                continue;
            if (e.kind == DISP_SPRITE_PART)
                px += clippedArea(e.x, e.y, std::min<int>(e.attr.srcW, w), std::min<int>(e.attr.srcH, h));
            else
                px += clippedArea(e.x, e.y, w, h);
        } else if (e.kind == DISP_BOX) {
            int x1 = (int16_t)(e.x >> 16), y1 = (int16_t)(e.y >> 16);
            int x2 = (int16_t)(e.x & 0xFFFF), y2 = (int16_t)(e.y & 0xFFFF);
            px += clippedArea(x1, y1, x2 - x1, y2 - y1);
        } else if (e.kind == DISP_TEXT) {
            for (const TEXT_ITEM* t = static_cast<const TEXT_ITEM*>(e.owner); t; t = t->next) {
                int font = t->font < FONT_COUNT ? t->font : 0;
                px += clippedArea(t->x, t->y, getTextWidth(t->text, font), fontTbl[font].textHeight);
            }
        }
    }
    return px;
}

// The sprites of a graphic number in the last frame's display list.
inline int spritesDrawn(int graphic)
{
    int bmp = -1, n = 0;
    getGraphicIndex(graphic, &bmp);
    for (int i = 0; i < dispCount; i++)
        n += dispList[i].kind == DISP_SPRITE && dispList[i].bmpNo == bmp;
    return n;
}

// The last frame's figures as the benchmark's counters; the pixels it wrote.
inline long countFrame(benchmark::State& state)
{
    long pixels = displayListPixels();
    state.counters["mode"] = drawMode;
    state.counters["windows"] = openWindowCount;
    state.counters["entries"] = dispCount;
    state.counters["texts"] = textItemCount;
    state.counters["pixels"] = (double)pixels;
    return pixels;
}

// The frames of a scene timed once it is up and has run twice and the
// graphic (when not 0) is on the screen, with the last frame's counters;
// the pixels it wrote, 0 when skipped.
inline long measureFrames(benchmark::State& state, bool (*prepare)(), void (*frame)(), int graphic)
{
    if (!prepare()) {
        state.SkipWithError("the scene did not come up");
        return 0;
    }
    frame();   // the view read, everything into the caches
    frame();
    if (graphic && spritesDrawn(graphic) != 1) {
        state.SkipWithError("the scene's graphic was not drawn");
        return 0;
    }
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    return countFrame(state);
}

inline long framePixels(bool (*prepare)(), void (*frame)())
{
    if (!prepare())
        return 0;
    frame();
    frame();
    return displayListPixels();
}

// The least of the repetitions: the machine is shared, slower runs are noise.
inline double fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

}   // namespace scene
