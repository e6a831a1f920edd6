// A living field frame: the busy field of the field benchmark with 150
// characters walking on it (tasks of the object table, each named, some
// with markers over their heads or speech balloons), rain, snow and hail
// that keep the particle pool full, wind-blown clouds, and the floor effects
// of a drifter floor (the moored ship, the drifting objects). The whole
// frame as the main loop runs it: the field process (the walk, the task
// pass, the particles, the map draw, the windows) and the display list
// drawn to the back buffer; against a plain copy of the pixels it writes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/action.h"
#include "core/frame.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "core/status.h"
#include "field/actions.h"
#include "field/chara.h"
#include "field/charadraw.h"
#include "field/field.h"
#include "field/floorfx.h"
#include "field/mapdraw.h"
#include "field/objects.h"
#include "field/particles.h"
#include "field/player.h"
#include "field_scene.h"
#include "game/process.h"
#include "graphics/anim.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/palette.h"
#include "main_loop.h"
#include "field/handlers.h"
#include "plain_copy.h"
#include "task_count.h"
#include "ui/layout.h"
#include "ui/mouse.h"

namespace {

plat::HeadlessBackend host;

constexpr int MAP_NO = 40007;   // a drifter floor: its floor effects run
constexpr int CHARACTERS = 150;
constexpr int FIRST_ID = 1000;
constexpr int OWN_ID = 7;
constexpr int WALK_SPEED = 100;
constexpr int SPEECH_MS = 3600 * 1000;
// Frames run before the timing: the pool fills, drifters come on screen.
constexpr int WARM_FRAMES = 300;

// The loops the characters walk: cell offsets from their first cell, each
// a neighbour of the one before and of the last.
constexpr int ROUTE_CELLS = 8;
constexpr int8_t routes[4][ROUTE_CELLS][2] = {
    {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},
    {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {3, 3}, {2, 2}, {1, 1}},
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}},
    {{0, 0}, {1, -1}, {2, 0}, {1, 1}, {0, 0}, {-1, -1}, {-2, 0}, {-1, 1}},
};

struct Walker {
    ACTION* task;
    int homeX, homeY;
    int route, cell;
};
std::array<Walker, CHARACTERS> walkers;

const char* const names[8] = {"Ann",      "Bertram", "\xb1\xe8\xc3\xb6\xbc\xf6", "Dagny", "Eirik", "Freya",
                              "Gunnhild", "Hakon"};   // 김철수
const char* const messages[4] = {
    "hi", "anyone selling a bow?", "meet at the well after the next battle, bring potions and the map please",
    "\xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4 \xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4 "
    "\xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4 \xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4",   // 안녕하세요
};

bool prepared = false;
bool preparedOk = false;

// The character i: a player or a named other, standing on its first cell.
ACTION* makeCharacter(int i)
{
    Walker& w = walkers[(size_t)i];
    w.homeX = scene::PLAYER_X - 9 + (i * 7) % 19;
    w.homeY = scene::PLAYER_Y - 9 + (i * 11) % 19;
    w.route = i % 4;
    w.cell = i % ROUTE_CELLS;
    int x = w.homeX + routes[w.route][w.cell][0], y = w.homeY + routes[w.route][w.cell][1];
    const char* name = names[i % 8];
    int type = i % 3 == 2 ? OBJTYPE_3 : OBJTYPE_PLAYER;
    setCharaObject(FIRST_ID + i, dm::demo::CHAR_ANIM + i % 4, x, y, i % 8, name, "Knight|Of|Vellorin", "", 10 + i, 0, 0,
                   0, type);
    w.task = getObjectTask(FIRST_ID + i);
    return w.task;
}

// Markers and balloons on some of them, as "CA" and "TK" set them.
void dressCharacter(int i, ACTION* t)
{
    if (i % 10 == 0)
        applyCharaAction(t, t->gx, t->gy, t->dir, CA_LEADER, 1, 0);
    if (i % 10 == 3)
        setPoseState(t, 2 + i % 12);
    if (i % 10 == 6)
        setWaitState(t);
    if (i % 5 == 1) {
        std::string line = std::string(names[i % 8]) + ": " + messages[i % 4];
        setCharaSpeech(t, SPEECH_MS, line.c_str(), i % 5, 0, (int)line.size());
    }
}

// The busy field on a drifter floor, the own character with its gauge, the
// characters, the weather and the ship; the field process in its loop.
bool prepare()
{
    if (prepared)
        return preparedOk;
    prepared = true;
    if (!scene::prepareField(&host, "vellorin-bench-life", MAP_NO) ||
        InitSprBinFileOpen(dataFilePath[DATA_ANIME], dataFilePath[DATA_ANIME_INFO]) != 0)
        return false;
    initParticles();
    playerStatus.objectId = OWN_ID;
    std::strcpy(playerStatus.name, "Vellorin");
    playerStatus.lp = playerStatus.maxLp = 1200;
    playerStatus.fp = 300;
    playerStatus.maxFp = 400;
    setPlayerChara(dm::demo::CHAR_ANIM, scene::PLAYER_X, scene::PLAYER_Y, 4);
    f11Mode = 1;
    showLpFpGauges = 1;
    for (int i = 0; i < CHARACTERS; i++) {
        ACTION* t = makeCharacter(i);
        if (!t)
            return false;
        dressCharacter(i, t);
    }
    recvEF(0, WEATHER_STREAK | WEATHER_FLAKE | WEATHER_BLOCK, WEATHER_LEVEL_MAX, "");
    recvEF(0, WEATHER_CLOUD_LOW, 3 * 10000 + 200 * 10 + 5, "");   // speed 3, 200 degrees, strength 5
    recvSH(0, MOVER_MOORED, 0, MAP_NO, scene::PLAYER_X + 3, scene::PLAYER_Y - 2);
    setProcSub(PROC_FIELD, FIELD_LOOP);
    preparedOk = true;
    return true;
}

// The server's walking records of a frame: every character keeps two
// cells of its loop queued.
void queueSteps()
{
    for (Walker& w : walkers)
        while (w.task->stepCnt < 2) {
            w.cell = (w.cell + 1) % ROUTE_CELLS;
            applyCharaAction(w.task, w.homeX + routes[w.route][w.cell][0], w.homeY + routes[w.route][w.cell][1], 0,
                             CA_WALK, WALK_SPEED, 0);
        }
}

// One frame of the main loop in the field, up to the back buffer.
void lifeFrame()
{
    queueSteps();
    dispCount = 0;
    textItemCount = 0;
    clearTextQueue();
    runProc();
    addEditText(&chatInput);   // the chat line, as the chat bar queues it
    presentFrame();
}

// The pixels the particles plotted last frame, as the plotter draws them.
long particlePixels()
{
    long px = 0;
    for (const PARTICLE* p = particleState.particleUsed; p; p = p->next) {
        if (p->x < 0 || p->x >= 636 || p->y < 0 || p->y >= 468)
            continue;
        if (p->kind == PARTICLE_STREAK)
            px += 4;
        else if (p->kind == PARTICLE_FLAKE)
            px += p->look == 0 ? 9 : 16;
        else if (p->kind == PARTICLE_BLOCK)
            px += (long)std::min(p->width, 8) * std::min(p->height, 8);
    }
    return px;
}

int liveParticles()
{
    int n = 0;
    for (const PARTICLE* p = particleState.particleUsed; p; p = p->next)
        n++;
    return n;
}

long pixelsDrawn = 0;

void livingFieldFrame(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set, map cache or characters");
        return;
    }
    for (int i = 0; i < WARM_FRAMES; i++)
        lifeFrame();
    for (auto _ : state) {
        lifeFrame();
        benchmark::ClobberMemory();
    }
    pixelsDrawn = scene::displayListPixels() + particlePixels();
    state.counters["mode"] = drawMode;
    state.counters["characters"] = tasksRunning(runChara);
    state.counters["drifters"] = tasksRunning(runDrifter);
    state.counters["particles"] = liveParticles();
    state.counters["clouds"] = particleState.windParticleCount;
    state.counters["entries"] = dispCount;
    state.counters["texts"] = textItemCount;
    state.counters["pixels"] = (double)pixelsDrawn;
}
BENCHMARK(livingFieldFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", scene::fastest);

// The reference: a plain copy of as many pixels as the frame writes.
void plainCopy(benchmark::State& state)
{
    if (pixelsDrawn == 0 && prepare()) {
        for (int i = 0; i < WARM_FRAMES; i++)
            lifeFrame();
        pixelsDrawn = scene::displayListPixels() + particlePixels();
    }
    runPlainCopy(state, pixelsDrawn);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", scene::fastest);

}   // namespace

#include "bench_main.h"
