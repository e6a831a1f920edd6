/*
 * Passes calls from the handlers on to the object table, the own task and the walk code. Party
 * marks take two routes: other characters carry them in the flags of their object entries, the own
 * character in playerStatus.nameFlags.
 */
#include "field/seams.h"

#include "core/records.h"
#include "core/status.h"
#include "field/charadraw.h"
#include "field/flight.h"
#include "field/objects.h"
#include "field/player.h"
#include "field/walk.h"

namespace {

constexpr int16_t NAME_LEADER = PLAYER_LEADER;
constexpr int16_t NAME_MEMBER = PLAYER_IN_PARTY;

}   // namespace

ACTION* ownCharaTask() { return pPlayerChara; }

ACTION* findCharaTask(int objectId) { return getObjectTask(objectId); }

// The marks of field characters live on their object entries.
void markCharaInParty(ACTION* task, int leader)
{
    FIELD_OBJECT* o = objectOfTask(task);
    // A task without an object entry is skipped silently.
    if (!o)
        return;
    o->flags |= OBJFLAG_IN_PARTY;
    // Zero adds no leader mark, but does not remove one either.
    if (leader)
        o->flags |= OBJFLAG_LEADER;
}

void unmarkCharaInParty(ACTION* task)
{
    // Marks stay untouched during a warp, as in clearPartySlots.
    if (isWarping())
        return;
    if (FIELD_OBJECT* o = objectOfTask(task))
        o->flags &= (uint16_t)~OBJFLAG_IN_PARTY;
}

void closePartyGap(int slot, int x, int y) { followPartyLeader(slot, x, y); }
void stopCharaWalk(ACTION* task) { clearCharaSteps(task); }

void markOwnInParty(int leader)
{
    playerStatus.nameFlags = static_cast<int16_t>(playerStatus.nameFlags | NAME_MEMBER);
    if (leader)
        playerStatus.nameFlags = static_cast<int16_t>(playerStatus.nameFlags | NAME_LEADER);
}

void dissolveParty() { clearPartySlots(); }

// Only the live task changes; one created later takes its speed from playerStatus again.
void setOwnCharaSpeed(int percent)
{
    if (pPlayerChara)
        pPlayerChara->speed = percent;
}

void showOwnBalloon(int ms, const char* text, int color, int size, int length)
{
    setPlayerSpeech(ms, text, color, size, length);
}

void showCharaBalloon(ACTION* task, int ms, const char* text, int color, int size, int length)
{
    setCharaSpeech(task, ms, text, color, size, length);
}
