#include "field/seams.h"

#include "core/records.h"
#include "core/status.h"
#include "field/flight.h"
#include "field/objects.h"
#include "field/player.h"

namespace {

constexpr int16_t NAME_LEADER = PLAYER_LEADER;
constexpr int16_t NAME_MEMBER = PLAYER_IN_PARTY;

}  // namespace

ACTION* ownCharaTask()
{
    return pPlayerChara;
}

ACTION* findCharaTask(int objectId)
{
    return getObjectTask(objectId);
}

// The marks of field characters live on their object entries.
void markCharaInParty(ACTION* task, int leader)
{
    FIELD_OBJECT* o = objectOfTask(task);
    if (!o)
        return;
    o->flags |= OBJFLAG_IN_PARTY;
    if (leader)
        o->flags |= OBJFLAG_LEADER;
}

void unmarkCharaInParty(ACTION* task)
{
    if (isWarping())
        return;
    if (FIELD_OBJECT* o = objectOfTask(task))
        o->flags &= (uint16_t)~OBJFLAG_IN_PARTY;
}

// Party walking comes with the party chains.
void closePartyGap(int, int, int) {}
void stopCharaWalk(ACTION* task)
{
    clearCharaSteps(task);
}

void markOwnInParty(int leader)
{
    playerStatus.nameFlags = static_cast<int16_t>(playerStatus.nameFlags | NAME_MEMBER);
    if (leader) playerStatus.nameFlags = static_cast<int16_t>(playerStatus.nameFlags | NAME_LEADER);
}

void dissolveParty()
{
    clearPartySlots();
}

void setOwnCharaSpeed(int percent)
{
    if (pPlayerChara)
        pPlayerChara->speed = percent;
}

// Balloons come with the field character drawing.
void showOwnBalloon(int, const char*, int, int, int) {}
void showCharaBalloon(ACTION*, int, const char*, int, int, int) {}
