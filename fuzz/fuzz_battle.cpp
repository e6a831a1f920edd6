// The battle's text readers: the input is a status text and an action text
// (split at the first newline) fed to the status list and to the playback,
// which then plays a bounded number of frames. A turn that neither ends nor
// is dropped by the frame limit within those frames is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/proc.h"
#include "fuzz_files.h"

namespace {

// The figures every input starts from: both sides' front rows and more.
constexpr char kBaseStatus[] = "C|0|0|Arin|18894|1|64|64|32|32|0|0|0|1|Bo|18895|1|64|64|32|32|0|0|0|"
                               "5|Cy|18896|1|64|64|32|32|0|0|0|A|Slime|18895|1|1E|1E|0|0|0|0|0|"
                               "B|Bat|18896|1|1E|1E|0|0|0|0|0|F|Imp|18894|1|1E|1E|0|0|0|0|0|";
constexpr int kFrameLimit = 600;

void copyText(char* out, const char* head, const uint8_t* data, size_t n)
{
    size_t h = std::strlen(head);
    size_t room = BATTLE_TEXT_SIZE - 1 - h;
    if (n > room)
        n = room;
    std::memcpy(out, head, h);
    std::memcpy(out + h, data, n);
    out[h + n] = 0;
}

// The test figures have no animations: every strike gets its hit cue once.
void giveHitCues()
{
    static int given[BATTLE_POSITIONS];
    for (int p = 0; p < BATTLE_POSITIONS; p++) {
        ACTION* t = pCombatant[p];
        COMBATANT* c = combatantOf(t);
        if (!c)
            continue;
        bool strike = t->state == CODE_STRIKE || t->state == CODE_THROW || t->state == CODE_SHOOT;
        if (strike && given[p] != c->codeRead + 1) {
            t->animEffect = 10005;
            given[p] = c->codeRead + 1;
        } else if (!strike) {
            given[p] = 0;
        }
    }
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fz::startWorld();
    initAction();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    deleteAllAction();
    runAction();
    initBattleScene();
    procNo = PROC_BATTLE;
    procSubNo = BATTLE_AWAIT_STATUS;
    playbackFrameLimit = kFrameLimit;
    std::strcpy(battleStatusText, kBaseStatus);
    parseBattleStatus();

    const uint8_t* nl = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
    size_t statusLen = nl ? (size_t)(nl - data) : 0;
    if (nl) {
        copyText(battleStatusText, "C|", data, statusLen);
        parseBattleStatus();
    }
    size_t at = nl ? statusLen + 1 : 0;
    copyText(battleMovieText, "M|", data + at, size - at);
    startActionPlayback(battleMovieText);
    procSubNo = BATTLE_PLAYBACK;
    for (int frame = 0; frame < kFrameLimit + 60; frame++) {
        giveHitCues();
        runAction();
        sortBattleTasksByDepth();
        if (isPlaybackDone() != PLAYBACK_RUNNING)
            return 0;
    }
    std::abort();   // the turn hangs
}
