// The player's own windows over the field: the item window with a full bag
// and the tooltip of the item under the mouse, the character status window
// and the pet list with five pets, open over the busy field and drawn to
// the back buffer in mode 1; against a plain copy of the pixels it writes.
// The character comes as the test server sends it: its declarations made
// into the server's lines and dispatched as the game registered them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "field_scene.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"
#include "plain_copy.h"
#include "server_lines.h"
#include "platform/headless.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winsys.h"

namespace {

plat::HeadlessBackend host;

constexpr int MAP_NO = 7;
constexpr int TIP_GRAPHIC = 244317;
// The mouse rests on the bag's third cell (slot 10), right of the screen's
// middle and above its middle row: the tooltip opens left of it and below.
constexpr int MOUSE_X = 487, MOUSE_Y = 193;
constexpr int OWN_WINDOWS[] = {WINDOW_ITEMS, WINDOW_CHAR_STATUS, WINDOW_PET_LIST};
using scene::fastest;

// The character as a script declares it: every slot of the equipment and
// the bag used, stacks with their counts, texts long enough for both
// tooltip pages; five pets.
std::vector<std::string> declarations()
{
    std::vector<std::string> d = {
        "status 40|64|20|32|12|10|8|10|5|9|11|7|1250|2000|12|45|30|25|18|12|40|0|30|20|60|0|2500|0|Arin|Wanderer",
        "bonus 5",
    };
    const std::string text = "A thing of the harbour, worn by the sea and the years. Its maker's mark still shows "
                             "under the salt, and the tally of its travels is cut along its side in small marks: "
                             "the towns, the tides, the storms it came through.";
    for (int slot = 0; slot < 28; slot++) {
        bool equipment = slot < 8;
        int count = equipment || slot % 3 == 0 ? 0 : slot * 3;
        int kind = equipment ? slot : 30;
        d.push_back("item " + std::to_string(slot) + " Item " + std::to_string(slot) + "|" + std::to_string(count) +
                    "|" + text + "|" + std::to_string(26560 + slot % 16) + "|1|" + std::to_string(kind) + "|1|0|" +
                    (equipment ? "128" : "0") + "|30|30|" + std::to_string(count) + "|");
    }
    const char* names[] = {"Pochi", "Tama", "Kiki", "Momo", "Rin"};
    for (int pet = 0; pet < 5; pet++)
        d.push_back("pet " + std::to_string(pet) + " " + std::to_string(100510 + pet % 2) + "|" +
                    std::to_string(pet < 3 ? 1 : 0) + "|60|60|20|20|340|500|5|12|9|14|7|11|100|40|0|70|10|3|6|" +
                    names[pet] + "||0|0");
    return d;
}

bool prepared = false;
bool preparedOk = false;

// The busy field, the character sent and the three windows open.
bool prepare()
{
    if (prepared)
        return preparedOk;
    prepared = true;
    if (!scene::prepareField(&host, "vellorin-bench-own", MAP_NO))
        return false;
    if (initRpc(lines::discardSend, RPC_WORK_SIZE, 0) != 0)
        return false;
    std::string why;
    for (const std::string& line : declarations())
        if (!ts::declareCharacter(line, &why))
            return false;
    for (const ts::Line& l : ts::characterLines())
        lines::dispatch(l);
    for (int id : OWN_WINDOWS)
        if (!openWindow(id))
            return false;
    mouse.x = MOUSE_X;
    mouse.y = MOUSE_Y;
    preparedOk = true;
    return true;
}

// One field frame with the windows, cleared and drawn.
void ownWindowsFrame() { scene::drawFieldFrame(nullptr); }

long pixelsDrawn = 0;

void ownWindowsOverTheField(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set, map cache or window");
        return;
    }
    ownWindowsFrame();   // the view read, everything into the caches
    ownWindowsFrame();
    if (scene::spritesDrawn(TIP_GRAPHIC) != 1) {
        state.SkipWithError("no tooltip drawn");
        return;
    }
    for (auto _ : state) {
        ownWindowsFrame();
        benchmark::ClobberMemory();
    }
    pixelsDrawn = scene::countFrame(state);
}
BENCHMARK(ownWindowsOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The reference: a plain copy of as many pixels as the frame writes.
void plainCopy(benchmark::State& state)
{
    if (pixelsDrawn == 0)
        pixelsDrawn = scene::framePixels(prepare, ownWindowsFrame);
    runPlainCopy(state, pixelsDrawn);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

}   // namespace

#include "bench_main.h"
