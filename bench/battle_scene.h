// The battle of the battle benchmarks: the demo set with its animations and
// the display in mode 1; the battle process from its set-up (background,
// fade-in), fed by the server's texts: a status list that makes twenty
// combatants at home on the demo set's battle figures, and each turn's
// action text.
#pragma once

#include <cstdio>
#include <string>

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/proc.h"
#include "datamaker.h"
#include "demo_display.h"
#include "game/process.h"
#include "graphics/anim.h"
#include "graphics/datafiles.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "main_loop.h"
#include "battle/handlers.h"
#include "platform/headless.h"

namespace battle_scene {

constexpr int COMBATANTS = 20;
constexpr int BATTLE_KIND = 1;
constexpr int BACKGROUND = 238600;
constexpr int FIGURES[4] = {100500, 100501, 100502, 101031};
constexpr int LP = 1000;
constexpr int SETUP_FRAMES = 600;   // more than the fade-in takes

inline bool writeBattleSet(const std::string& folder)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    return set.write(folder, nullptr);
}

// The status list of positions 0-19: name, graphic, level, LP, FP, all at
// home; a new turn's list gives everyone full LP again.
inline std::string statusList()
{
    std::string text = "C|0|";
    char record[96];
    for (int p = 0; p < COMBATANTS; p++) {
        std::snprintf(record, sizeof record, "%X|Fighter%d|%X|A|%X|%X|64|64|0|0|0|", p, p, FIGURES[p % 4], LP, LP);
        text += record;
    }
    return text;
}

// The figures' animations: the status list's graphic is what a figure shows
// first; its animation is the battle figure.
inline void dressFigures()
{
    for (int p = 0; p < COMBATANTS; p++)
        if (ACTION* t = pCombatant[(size_t)p]; t && t->animNo != FIGURES[p % 4]) {
            t->animNo = FIGURES[p % 4];
            stepBattleAnimation(t, 0);
        }
}

// The server's side of a turn, before a frame: the status list when the
// process waits for one, the action text once the command input opens (the
// commands count as given and sent). actionText stays the same every turn.
inline void serveTurn(const std::string& actionText)
{
    if (procNo != PROC_BATTLE)
        return;
    if (procSubNo == BATTLE_AWAIT_STATUS && battleStatusRing.unread == 0) {
        recvB(0, statusList().c_str());
    } else if (procSubNo == BATTLE_COMMAND_INPUT) {
        dressFigures();
        procSubNo = BATTLE_AWAIT_ACTION;
        recvB(0, actionText.c_str());
    }
}

// One frame of the main loop in the battle, up to the back buffer: the
// server's texts when the process waits for them, what the caller adds
// before the process runs (beforeRun), the battle process (in the playback:
// edit keys, the task list with the playback's tasks, the figures, the
// numbers and the effects, the depth order, the task sprites, the windows,
// the master, the gauges) and the main loop's drawing (the shaken
// background, the display list).
template <class BeforeRun> void runFrame(const std::string& actionText, BeforeRun beforeRun)
{
    serveTurn(actionText);
    beforeRun();
    dispCount = 0;
    textItemCount = 0;
    clearTextQueue();
    runProc();
    presentFrame();
}

// The display, the animations and a battle of the given kind begun, the
// player at position 0; the process at its set-up.
inline bool startBattle(plat::HeadlessBackend* host, const char* folder)
{
    if (!startDemoDisplay(folder, host, writeBattleSet) ||
        InitSprBinFileOpen(dataFilePath[DATA_ANIME], dataFilePath[DATA_ANIME_INFO]) != 0)
        return false;
    recvB(0, "P|0|0|0|0|0|0");
    beginBattle(BATTLE_KIND, BACKGROUND);
    setProc(PROC_BATTLE);
    return true;
}

// startBattle, then frames through the set-up, the fade-in, the first
// status list and the walk-in into the playback of the first action text;
// false when the playback never starts.
template <class Frame> bool startPlayback(plat::HeadlessBackend* host, const char* folder, Frame frame)
{
    if (!startBattle(host, folder))
        return false;
    for (int i = 0; i < SETUP_FRAMES && procSubNo != BATTLE_PLAYBACK; i++)
        frame();
    return procSubNo == BATTLE_PLAYBACK;
}

}   // namespace battle_scene
