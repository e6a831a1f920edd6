// The skill and work windows over the field: the skill window with its full
// list of fifteen skills and the production window crafting a recipe with
// two materials taken from the bag, open over the busy field and drawn to
// the back buffer in mode 1; against a plain copy of the pixels it writes.
// The character is the test server's demo character with its skills, sent
// as the server sends it and dispatched as the game registered it; the
// materials are taken by double-clicks on the production window's bag.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/action.h"
#include "core/keystate.h"
#include "core/records.h"
#include "core/status.h"
#include "field_scene.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "plain_copy.h"
#include "server_lines.h"
#include "platform/headless.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/produce.h"
#include "windows/character/skilluse.h"

namespace {

plat::HeadlessBackend host;

constexpr int MAP_NO = 7;
constexpr int SMITHING = 1;         // the crafting skill of work.script
constexpr int IRON_SWORD = 0;       // its recipe of iron ore and charcoal
constexpr int SMITH_ROW = 0;        // its ability row
constexpr int IRON_ORE_CELL = 11;   // slot 19 of character.script's bag
constexpr int CHARCOAL_CELL = 12;   // slot 20 of work.script's bag
constexpr int BAG_X = 307, BAG_Y = 28, CELL_STEP = 50, CELL_CENTRE = 24, BAG_COLUMNS = 5;
constexpr int OPENING_FRAMES = 60;
using scene::fastest;

// Frames of the task list and the windows, the mouse resting or with one
// event at (x, y).
void windowFrame(int x, int y, int events)
{
    mouse.x = x;
    mouse.y = y;
    mouse.events = events;
    if (events & MOUSE_LEFT_DOWN)
        mouse.held |= MOUSE_HELD_LEFT;
    runAction();
    scene::drawFieldFrame(nullptr);
    mouse.events = 0;
    mouse.held = 0;
}

// A double-click on the production window's bag cell.
void takeMaterial(const WINDOW* w, int cell)
{
    int x = w->x + BAG_X + (cell % BAG_COLUMNS) * CELL_STEP + CELL_CENTRE;
    int y = w->y + BAG_Y + (cell / BAG_COLUMNS) * CELL_STEP + CELL_CENTRE;
    windowFrame(x, y, MOUSE_LEFT_DOWN);
    windowFrame(x, y, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    windowFrame(x, y, 0);
}

int materialsTaken()
{
    int n = 0;
    for (const MATERIAL_SLOT& m : produceWindow.materialSlots)
        n += m.slot >= 0;
    return n;
}

bool prepared = false;
bool preparedOk = false;

// The busy field, the character with its skills and recipes sent, the
// skill window open on its list and the production window on the sword
// with its two materials.
bool prepare()
{
    if (prepared)
        return preparedOk;
    prepared = true;
    if (!scene::prepareField(&host, "vellorin-bench-work", MAP_NO))
        return false;
    if (initRpc(lines::discardSend, RPC_WORK_SIZE, 0) != 0)
        return false;
    const std::string scripts = VELLORIN_SOURCE_DIR "/tools/testserver/";
    if (!lines::declareFrom(scripts + "character.script") || !lines::declareFrom(scripts + "work.script"))
        return false;
    for (const ts::Line& l : ts::characterLines())
        lines::dispatch(l);
    for (const ts::Line& l : ts::answerCharacter({"IR", "1"}).lines)
        lines::dispatch(l);
    if (!openWindow(WINDOW_SKILLS))
        return false;
    skillUse.produceOpening = startCraft(SMITHING, IRON_SWORD, SMITH_ROW);
    for (int f = 0; f < OPENING_FRAMES && !findOpenWindow(WINDOW_PRODUCTION); f++)
        windowFrame(0, 0, 0);
    const WINDOW* w = findOpenWindow(WINDOW_PRODUCTION);
    if (!w)
        return false;
    takeMaterial(w, IRON_ORE_CELL);
    takeMaterial(w, CHARCOAL_CELL);
    mouse.x = mouse.y = 0;
    preparedOk = materialsTaken() == 2;
    return preparedOk;
}

void workWindowsFrame() { scene::drawFieldFrame(nullptr); }

long pixelsDrawn = 0;

void workWindowsOverTheField(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set, map cache, window or material");
        return;
    }
    workWindowsFrame();
    workWindowsFrame();
    for (auto _ : state) {
        workWindowsFrame();
        benchmark::ClobberMemory();
    }
    pixelsDrawn = scene::countFrame(state);
}
BENCHMARK(workWindowsOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The reference: a plain copy of as many pixels as the frame writes.
void plainCopy(benchmark::State& state)
{
    if (pixelsDrawn == 0)
        pixelsDrawn = scene::framePixels(prepare, workWindowsFrame);
    runPlainCopy(state, pixelsDrawn);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

}   // namespace

#include "bench_main.h"
