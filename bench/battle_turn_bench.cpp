// The heaviest turn: twenty combatants, one action text with a combined
// attack of five, a thrown spell that one of its targets throws back, two
// marks, close and ranged attacks by everyone else, and the falling rings
// of 128 sparks over whole sides, played frame by frame through the battle
// process and drawn to the back buffer in mode 1. Every frame is timed on
// its own; against it a plain copy of the pixels of the heaviest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "battle/actiontask.h"
#include "battle/combatant_links.h"
#include "battle/effects.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "battle_scene.h"
#include "core/action.h"
#include "field_scene.h"
#include "plain_copy.h"
#include "task_count.h"

namespace {

plat::HeadlessBackend host;

using battle_scene::COMBATANTS;
constexpr int SIDE = COMBATANTS / 2;
constexpr int TURNS = 30;                // turns timed per run
constexpr int FRAME_LIMIT_MS = 2;        // what a frame of mode 1 may take
constexpr int TURN_FRAMES_MAX = 20000;   // a turn that takes longer is broken

// ---- the action text ----

struct Command {
    const char* what;
    std::string text;
};

// The turn's commands in the order of the text. The first seven hold all
// twenty positions at once and start side by side; the second wave starts
// as the first one's figures come home.
std::vector<Command> turnCommands()
{
    return {
        // five attackers of the lower side on 10, the last one takes the sum
        {"combined attack 0-4 on 10", "CMB|A|0|1|14|1|1|14|2|1|14|3|1|14|4|1|14|FF|"},
        // 11 throws it back at 5; 12 and 13 are hit
        {"thrown spell of 5, reflected by 11", "SKL|8FC|0|0|5|B|10001|1E|C|1|1E|D|2|1E|FF|"},
        {"close attack 6 on 14, a second blow", "SKL|0|0|0|6|E|1|14|6|E|3|14|FF|"},
        {"close attack 15 on 7, countered", "SKL|0|0|0|F|7|2001|14|FF|"},
        {"ranged attack 16 on 8, thrown", "SKL|0|0|1|10|8|2|14|FF|"},
        {"ranged attack 17 on 9, shot", "SKL|0|0|3|11|9|1|14|FF|"},
        {"mark of 18 on 19", "SKL|C80|0|0|12|13|0|FF|"},
        // the answer of the upper side
        {"close attack 10 on 0, a miss behind", "SKL|0|0|0|A|0|1|14|A|0|8|0|FF|"},
        {"close attack 11 on 1, guarded", "SKL|0|0|0|B|1|8001|0|FF|"},
        {"ranged attack 12 on 2 and 3, thrown twice", "SKL|0|0|2|C|2|1|14|3|2|14|FF|"},
        {"close attack 13 on 4, heavy", "SKL|0|0|0|D|4|3|14|FF|"},
        {"close attack 14 on 6", "SKL|0|0|0|E|6|1|14|FF|"},
        {"ranged attack 19 on 5 and 7, shot", "SKL|0|0|3|13|5|1|14|7|1|14|FF|"},
        // the rings of sparks the text itself makes (code 145 on each target)
        {"mark of 18 with rings on 15, 16, 17", "SKL|1A90|0|0|12|F|0|0|10|0|0|11|0|0|FF|"},
    };
}

std::string actionText(const std::vector<Command>& commands)
{
    std::string text = "M|";
    for (const Command& c : commands)
        text += c.text;
    return text;
}

// Where each command ends in the text: the playback's task carries it.
std::vector<int> commandEnds(const std::vector<Command>& commands)
{
    std::vector<int> ends;
    int at = 2;   // behind "M|"
    for (const Command& c : commands) {
        at += (int)c.text.size();
        ends.push_back(at);
    }
    return ends;
}

// ---- the rings of sparks ----

// A ring over every figure of a side at a frame of the playback: the
// upper side as the combined attack starts, the lower one soon after, so
// that all twenty rain at once through the first wave's blows; then both
// again through the second wave.
struct RingWave {
    int frame;
    int firstPosition;
};
constexpr std::array<RingWave, 4> RING_WAVES = {{{1, SIDE}, {30, 0}, {300, SIDE}, {330, 0}}};
constexpr int RING_KIND = 29;

int ringsSpawned = 0;

void spawnRings(int playbackFrame)
{
    for (const RingWave& w : RING_WAVES) {
        if (w.frame != playbackFrame)
            continue;
        for (int p = w.firstPosition; p < w.firstPosition + SIDE; p++)
            if (ACTION* t = pCombatant[(size_t)p])
                ringsSpawned += spawnBattleEffect(t, 0, RING_KIND, 0, 0) != nullptr;
    }
}

// ---- the turn ----

std::string text;
std::vector<Command> commands;
std::vector<int> ends;
int playbackFrame = 0;

void turnFrame()
{
    battle_scene::runFrame(text, [] {
        if (procSubNo == BATTLE_PLAYBACK)
            spawnRings(++playbackFrame);
    });
}

// What one turn held, frame by frame.
struct Turn {
    std::vector<double> ms;      // the time of each frame
    std::vector<double> cpuMs;   // the processor time of each frame
    std::vector<long> pixels;
    int playbackFrames = 0;
    int peakSparks = 0, peakRings = 0, peakTasks = 0, peakEntries = 0;
    int textRings = 0;          // figures that started a ring of their own
    bool dropped = false;       // the playback gave up on it at its frame limit
    std::vector<bool> played;   // by command: its task got past the reading
};

int liveTasks()
{
    int n = 0;
    for (ACTION* t = pActTop ? pActTop->next : nullptr; t && t != pActBtm; t = t->next)
        n += !t->deleted;
    return n;
}

constexpr int CODE_RING = 145;

// What a frame of the turn showed.
void observe(Turn& turn, std::array<bool, COMBATANTS>& inRing)
{
    for (uint32_t slots = actionBusyMask; slots; slots &= slots - 1) {
        MOVIE_ACTION* m = movieOf(actionSlots[(size_t)std::countr_zero(slots)]);
        if (!m || m->w[MW_STAGE] == STAGE_READ)
            continue;
        for (size_t i = 0; i < ends.size(); i++)
            if (ends[i] == m->w[MW_COMMAND_END])
                turn.played[i] = true;
    }
    for (int p = 0; p < COMBATANTS; p++) {
        ACTION* t = pCombatant[(size_t)p];
        bool ring = t && t->state == CODE_RING;
        turn.textRings += ring && !inRing[(size_t)p];
        inRing[(size_t)p] = ring;
    }
    turn.peakSparks = std::max(turn.peakSparks, tasksRunning(runFallingSpark));
    turn.peakRings = std::max(turn.peakRings, tasksRunning(runFallingRing));
    turn.peakTasks = std::max(turn.peakTasks, liveTasks());
    turn.peakEntries = std::max(turn.peakEntries, (int)dispCount);
}

// One turn, from the frame after its text was taken to the frame that
// takes the next one: the playback, the status list, the walk-in and the
// command input. observe looks at every frame; it is not timed.
bool playTurn(Turn& turn, bool look)
{
    turn = Turn{};
    turn.played.assign(commands.size(), false);
    std::array<bool, COMBATANTS> inRing{};
    playbackFrame = 0;
    bool left = false;
    for (int f = 0; f < TURN_FRAMES_MAX; f++) {
        std::clock_t c0 = std::clock();
        auto t0 = std::chrono::steady_clock::now();
        turnFrame();
        auto t1 = std::chrono::steady_clock::now();
        std::clock_t c1 = std::clock();
        turn.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        turn.cpuMs.push_back(1000.0 * (double)(c1 - c0) / CLOCKS_PER_SEC);
        turn.playbackFrames += !left;
        if (look) {
            turn.pixels.push_back(scene::displayListPixels());
            observe(turn, inRing);
        }
        if (!left && procSubNo != BATTLE_PLAYBACK) {
            left = true;
            turn.dropped = playbackFrames > playbackFrameLimit;
        }
        if (left && procSubNo == BATTLE_PLAYBACK)
            return true;
    }
    return false;
}

bool prepared = false;
bool preparedOk = false;
Turn surveyed;   // the turn played once before the timing, looked at

// The battle begun and the first turn played, then one more looked at.
bool prepare()
{
    if (prepared)
        return preparedOk;
    prepared = true;
    commands = turnCommands();
    text = actionText(commands);
    ends = commandEnds(commands);
    if (text.size() >= BATTLE_TEXT_SIZE || !battle_scene::startPlayback(&host, "vellorin-bench-turn", turnFrame))
        return false;
    Turn first;
    preparedOk = playTurn(first, false) && playTurn(surveyed, true) && tasksRunning(runCombatant) == COMBATANTS;
    if (preparedOk) {
        for (size_t i = 0; i < commands.size(); i++)
            std::fprintf(stderr, "  %-44s %s\n", commands[i].what, surveyed.played[i] ? "played" : "not played");
        if (surveyed.dropped)
            std::fprintf(stderr, "  the turn did not end by itself: the playback dropped it after %d frames\n",
                         playbackFrameLimit);
    }
    return preparedOk;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + (long)v.size() / 2, v.end());
    return v[v.size() / 2];
}

long heaviestPixels = 0;

// Counters, in milliseconds: worst_ms, median_ms and mean_ms over every
// frame of every timed turn; worst_cpu_ms, the most processor time a frame
// took (a frame the machine set aside for others is not slow); p99_ms; heavy_frame_ms, the frame of the turn
// that is slowest by its median over the turns (the worst frame without the
// machine's hiccups), at heavy_frame; over_2ms, the frames that took longer.
// frames, the frames of a turn; playback_frames, those of its playback.
// What the surveyed turn held: peak_sparks, peak_rings, peak_tasks and
// peak_entries at their highest; rings_spawned per turn and text_rings,
// the rings the text's commands made; commands and commands_played;
// dropped, 1 when the turn never ended by itself and the playback gave up.
void heaviestTurn(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set or combatants, or a turn that does not end");
        return;
    }
    int spawnedBefore = ringsSpawned;
    std::vector<std::vector<double>> byFrame(surveyed.ms.size());
    std::vector<double> all, allCpu;
    int turns = 0;
    bool sameLength = true;
    Turn turn;
    for (auto _ : state) {
        if (!playTurn(turn, false)) {
            state.SkipWithError("a turn that does not end");
            return;
        }
        double sum = 0;
        for (size_t f = 0; f < turn.ms.size(); f++) {
            sum += turn.ms[f];
            if (f < byFrame.size())
                byFrame[f].push_back(turn.ms[f]);
        }
        sameLength = sameLength && turn.ms.size() == surveyed.ms.size();
        all.insert(all.end(), turn.ms.begin(), turn.ms.end());
        allCpu.insert(allCpu.end(), turn.cpuMs.begin(), turn.cpuMs.end());
        state.SetIterationTime(sum / 1000.0);
        turns++;
    }
    double worst = *std::max_element(all.begin(), all.end());
    double mean = 0;
    int over = 0;
    for (double v : all) {
        mean += v;
        over += v > FRAME_LIMIT_MS;
    }
    mean /= (double)all.size();
    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    size_t heavy = 0;
    double heavyMs = 0;
    for (size_t f = 0; f < byFrame.size(); f++)
        if (double m = median(byFrame[f]); m > heavyMs) {
            heavyMs = m;
            heavy = f;
        }
    heaviestPixels = surveyed.pixels[heavy];
    int played = (int)std::count(surveyed.played.begin(), surveyed.played.end(), true);

    state.counters["mode"] = drawMode;
    state.counters["combatants"] = tasksRunning(runCombatant);
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = *std::max_element(allCpu.begin(), allCpu.end());
    state.counters["median_ms"] = median(all);
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["heavy_frame_ms"] = heavyMs;
    state.counters["heavy_frame"] = (double)heavy;
    state.counters["over_2ms"] = over;
    state.counters["frames"] = (double)surveyed.ms.size();
    state.counters["same_length"] = sameLength;
    state.counters["playback_frames"] = surveyed.playbackFrames;
    state.counters["turns"] = turns;
    state.counters["peak_sparks"] = surveyed.peakSparks;
    state.counters["peak_rings"] = surveyed.peakRings;
    state.counters["peak_tasks"] = surveyed.peakTasks;
    state.counters["peak_entries"] = surveyed.peakEntries;
    state.counters["rings_spawned"] = turns ? (double)(ringsSpawned - spawnedBefore) / turns : 0;
    state.counters["text_rings"] = surveyed.textRings;
    state.counters["commands"] = (double)commands.size();
    state.counters["commands_played"] = played;
    state.counters["dropped"] = surveyed.dropped;
    state.counters["pixels"] = (double)heaviestPixels;
}
BENCHMARK(heaviestTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(TURNS);

// The reference: a plain copy of as many pixels as the heaviest frame writes.
void plainCopy(benchmark::State& state)
{
    if (heaviestPixels == 0 && prepare()) {
        auto heavy = std::max_element(surveyed.ms.begin(), surveyed.ms.end()) - surveyed.ms.begin();
        heaviestPixels = surveyed.pixels[(size_t)heavy];
    }
    runPlainCopy(state, heaviestPixels);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", scene::fastest);

}   // namespace

#include "bench_main.h"
