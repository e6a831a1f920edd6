// The battle: a busy battle frame (twenty combatants trading plain attacks
// through the playback, 32 one-shot sparks and dust, the hopping damage
// numbers, the screen shake) run and drawn to the back buffer, against a
// plain copy of the pixels it writes; and a full action text read into the
// combatants' queues.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "battle/actiontask.h"
#include "battle/numbers.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "battle/shake.h"
#include "battle_scene.h"
#include "core/action.h"
#include "field_scene.h"
#include "plain_copy.h"
#include "task_count.h"

namespace {

plat::HeadlessBackend host;

using battle_scene::COMBATANTS;
constexpr int PAIRS = COMBATANTS / 2;
constexpr int EXCHANGE_HITS = 30;   // blows of one pair's command, in turns
constexpr int EFFECTS = 32;
constexpr int EFFECT_FIRST = 110001;   // the one-shots 110001-110008
constexpr int EFFECT_KINDS = 8;
constexpr int EFFECT_PRIO = 2;
constexpr int EFFECT_DISP_PRIO = 10;
constexpr int WARM_FRAMES = 200;
constexpr int SURVEY_FRAMES = 12000;

char hex2[4];
const char* hex(int v)
{
    std::snprintf(hex2, sizeof hex2, "%X", v);
    return hex2;
}

// Each lower-right figure i and the upper-left one facing it trade blows in
// one close attack: i strikes, then the other, in turns; every blow hits
// for 0x14, every third is a heavy one. The ten pairs start side by side,
// a second apart, as the playback starts them.
std::string exchangeText()
{
    std::string text = "M|";
    for (int i = 0; i < PAIRS; i++) {
        text += "SKL|0|0|0|";
        for (int h = 0; h < EXCHANGE_HITS; h++) {
            int a = h % 2 == 0 ? i : i + PAIRS, t = h % 2 == 0 ? i + PAIRS : i;
            text += hex(a);
            text += '|';
            text += hex(t);
            text += h % 3 == 2 ? "|3|14|" : "|1|14|";   // every third a heavy blow
        }
        text += "FF|";
    }
    return text;
}

// ---- the one-shot effects ----

std::array<ACTION*, EFFECTS> effects{};

struct EFFECT_WORK {
    int slot;
};

void runEffect(ACTION* t)
{
    if (stepBattleAnimation(t, 1) != 1)
        return;
    effects[(size_t) static_cast<EFFECT_WORK*>(t->yobi)->slot] = nullptr;
    deleteAction(t);
}

int effectSpawns = 0;

// The effects that ended are spawned again, each on a combatant.
void topUpEffects()
{
    for (int i = 0; i < EFFECTS; i++) {
        if (effects[(size_t)i])
            continue;
        ACTION* t = GetAction(EFFECT_PRIO, sizeof(EFFECT_WORK));
        if (!t)
            return;
        static_cast<EFFECT_WORK*>(t->yobi)->slot = i;
        ACTION* on = pCombatant[(size_t)((i + effectSpawns) % COMBATANTS)];
        t->func = runEffect;
        t->dispPrio = EFFECT_DISP_PRIO;
        t->animNo = EFFECT_FIRST + (i + effectSpawns) % EFFECT_KINDS;
        t->dir = i % 8;
        t->x = on->x + (i % 5) * 8 - 16;
        t->y = on->y - 40 + (i % 3) * 10;
        stepBattleAnimation(t, 1);
        effects[(size_t)i] = t;
        effectSpawns++;
    }
}

// ---- the frame ----

bool prepared = false;
bool preparedOk = false;
std::string frameText;
int turnsPlayed = 0;

// One frame of the main loop in the battle (battle_scene::runFrame), the
// effects topped up before the process runs.
void battleFrame()
{
    int sub = procSubNo;
    battle_scene::runFrame(frameText, [] {
        if (procSubNo == BATTLE_PLAYBACK)
            topUpEffects();
    });
    turnsPlayed += sub == BATTLE_PLAYBACK && procSubNo != BATTLE_PLAYBACK;
}

// The battle begun and run through its set-up, fade-in, first status list
// and walk-in into the playback of the first turn.
bool prepare()
{
    if (prepared)
        return preparedOk;
    prepared = true;
    frameText = exchangeText();
    if (!battle_scene::startPlayback(&host, "vellorin-bench-battle", battleFrame))
        return false;
    // the shake on, as a sweep or a launch leaves it (plain blows never start it)
    shakeMax = 6;
    shakeOn = 1;
    if (procSubNo != BATTLE_PLAYBACK || tasksRunning(runCombatant) != COMBATANTS || frameMode != BATTLE_FRAME_SHAKE)
        return false;
    preparedOk = true;
    return true;
}

// What the frames of the scene hold on average, counted over some frames
// before the timing.
struct Survey {
    double striking = 0, moving = 0, glyphs = 0, labels = 0, effects = 0, entries = 0;
    double framesPerText = 0;
};

Survey survey()
{
    Survey s;
    int turns = turnsPlayed;
    for (int f = 0; f < SURVEY_FRAMES; f++) {
        battleFrame();
        for (ACTION* t : pCombatant) {
            COMBATANT* c = combatantOf(t);
            if (!c)
                continue;
            s.striking += t->state == CODE_STRIKE;
            s.moving += c->busy == 1;
        }
        s.glyphs += tasksRunning(runHoppingGlyph);
        s.labels += tasksRunning(runPopLabel);
        s.effects += tasksRunning(runEffect);
        s.entries += dispCount;
    }
    for (double* v : {&s.striking, &s.moving, &s.glyphs, &s.labels, &s.effects, &s.entries})
        *v /= SURVEY_FRAMES;
    int texts = turnsPlayed - turns;
    s.framesPerText = texts > 0 ? (double)SURVEY_FRAMES / texts : 0;
    return s;
}

long pixelsDrawn = 0;

// Counters: striking, figures in the middle of a blow; in_action, figures
// with codes queued; number_glyphs, labels and effects, the tasks alive
// after a frame; all averaged over the survey's frames. shake is the
// amplitude at the end.
void busyBattleFrame(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set or combatants");
        return;
    }
    for (int i = 0; i < WARM_FRAMES; i++)
        battleFrame();
    Survey s = survey();
    for (auto _ : state) {
        battleFrame();
        benchmark::ClobberMemory();
    }
    pixelsDrawn = scene::displayListPixels();
    state.counters["mode"] = drawMode;
    state.counters["combatants"] = tasksRunning(runCombatant);
    state.counters["striking"] = s.striking;
    state.counters["in_action"] = s.moving;
    state.counters["number_glyphs"] = s.glyphs;
    state.counters["labels"] = s.labels;
    state.counters["effects"] = s.effects;
    state.counters["entries"] = s.entries;
    state.counters["frames_per_text"] = s.framesPerText;
    state.counters["shake"] = shakeAmplitude;
    state.counters["pixels"] = (double)pixelsDrawn;
}
BENCHMARK(busyBattleFrame)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", scene::fastest);

// The reference: a plain copy of as many pixels as the frame writes.
void plainCopy(benchmark::State& state)
{
    if (pixelsDrawn == 0 && prepare()) {
        for (int i = 0; i < WARM_FRAMES; i++)
            battleFrame();
        pixelsDrawn = scene::displayListPixels();
    }
    runPlainCopy(state, pixelsDrawn);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", scene::fastest);

// ---- the action text read into the queues ----

// A full text of plain attacks: close and ranged ones, second blows,
// counters, guards and misses, by attackers of both sides on targets
// across; cut before the last command that would not fit.
std::string fullText()
{
    static const char* const shapes[] = {
        "SKL|0|0|0|%X|%X|1|14|FF|",             // a close blow
        "SKL|0|0|0|%X|%X|2001|14|FF|",          // countered
        "SKL|0|0|0|%X|%X|8001|0|FF|",           // guarded
        "SKL|0|0|1|%X|%X|2|14|FF|",             // a ranged strong hit
        "SKL|0|0|0|%X|%X|1|14|%X|%X|8|0|FF|",   // a second blow that misses
    };
    std::string text = "M|";
    char cmd[64];
    for (int k = 0;; k++) {
        int a = (k * 7) % COMBATANTS;
        int t = (a + PAIRS + (k / COMBATANTS) % PAIRS) % COMBATANTS;
        if (t / PAIRS == a / PAIRS)
            t = (t + PAIRS) % COMBATANTS;
        int n = std::snprintf(cmd, sizeof cmd, shapes[k % 5], a, t, a, t);
        if (text.size() + (size_t)n > BATTLE_TEXT_SIZE - 1)
            break;
        text += cmd;
    }
    return text;
}

std::string parseText;

// Frees the ended action tasks, as the next pass of the task list would,
// without playing the figures: they run first (priority 1), ahead of
// everything else.
constexpr int ACTION_TASK_PRIO = 1;

void sweepEndedTasks()
{
    ACTION* a = pActTop->next;
    while (a != pActBtm && a->prio <= ACTION_TASK_PRIO) {
        ACTION* next = a->next;
        if (a->deleted) {
            a->prev->next = next;
            next->prev = a->prev;
            freeAction(a);
        }
        a = next;
    }
}

long queuedCodes()
{
    long n = 0;
    for (ACTION* t : pCombatant)
        if (COMBATANT* c = combatantOf(t))
            n += c->codeWrite + 1;
    return n;
}

struct ParseCount {
    int commands = 0;
    int passes = 0;
    long codes = 0;
};

// The text from startActionPlayback to the last command's codes on the
// queues: the master's scan passes start every command whose positions are
// free; each action task's read stage queues its codes at once (its start
// delay, the frames the figures would wait, is skipped); then the command
// is over as when its figures are back home, which frees its positions and
// empties their queues for the next one; the ended tasks are freed before
// the next pass, as the frames between two passes do.
void readWholeText(ParseCount* count)
{
    startActionPlayback(battleMovieText);
    for (int pass = 0; pass < BATTLE_TEXT_SIZE; pass++) {
        runBattleMovie();
        if (textEnded == 1 && actionBusyMask == 0)
            break;
        if (count)
            count->passes++;
        for (uint32_t slots = actionBusyMask; slots; slots &= slots - 1) {
            ACTION* t = actionSlots[(size_t)std::countr_zero(slots)];
            MOVIE_ACTION* m = movieOf(t);
            if (!m || m->w[MW_STAGE] != STAGE_READ)
                continue;
            m->w[MW_START_DELAY] = -1;
            long before = count ? queuedCodes() : 0;
            runBattleAction(t);
            if (count) {
                count->commands++;
                count->codes += queuedCodes() - before;
            }
        }
        for (uint32_t slots = actionBusyMask; slots; slots &= slots - 1) {
            ACTION* t = actionSlots[(size_t)std::countr_zero(slots)];
            MOVIE_ACTION* m = movieOf(t);
            if (m && m->w[MW_STAGE] == STAGE_WAIT)
                endActionCommand(t);
        }
        sweepEndedTasks();
    }
    // the figures never played: they stand idle for the next reading
    for (ACTION* t : pCombatant)
        if (COMBATANT* c = combatantOf(t)) {
            c->busy = 0;
            t->state = CODE_IDLE;
        }
}

int commandsInText(const char* text)
{
    int n = 0;
    for (const char* p = std::strstr(text, "SKL|"); p; p = std::strstr(p + 1, "SKL|"))
        n++;
    return n;
}

void readFullActionText(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set or combatants");
        return;
    }
    // the frame benchmark's playback is dropped: the master starts afresh
    finishBattleMovie();
    sweepEndedTasks();
    for (int p = 0; p < COMBATANTS; p++) {
        ACTION* t = pCombatant[(size_t)p];
        COMBATANT* c = combatantOf(t);
        resetCombatantQueues(p);
        c->busy = 0;
        t->state = CODE_IDLE;
        posX(t) = (float)c->homeX;
        posY(t) = (float)c->homeY;
    }
    procSubNo = BATTLE_PLAYBACK;
    parseText = fullText();
    std::memset(battleMovieText, 0, sizeof battleMovieText);
    std::memcpy(battleMovieText, parseText.data(), parseText.size());
    ParseCount count;
    readWholeText(&count);
    if (count.commands != commandsInText(battleMovieText)) {
        state.SkipWithError(("read " + std::to_string(count.commands) + " of " +
                             std::to_string(commandsInText(battleMovieText)) + " commands")
                                .c_str());
        return;
    }
    for (auto _ : state) {
        readWholeText(nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = (double)parseText.size();
    state.counters["commands"] = count.commands;
    state.counters["scan_passes"] = count.passes;
    state.counters["codes"] = (double)count.codes;
    procSubNo = BATTLE_AWAIT_STATUS;   // a frame after this starts the frame's text again
}
BENCHMARK(readFullActionText)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", scene::fastest);

}   // namespace

#include "bench_main.h"
