#include "field/seams.h"

#include "core/records.h"
#include "core/status.h"
#include "field/player.h"

namespace {

constexpr int16_t NAME_LEADER = PLAYER_LEADER;
constexpr int16_t NAME_MEMBER = PLAYER_IN_PARTY;

}  // namespace

ACTION* ownCharaTask()
{
    return pPlayerChara;
}

// The object table is not there yet: nothing to find.

ACTION* findCharaTask(int)
{
    return nullptr;
}

// The marks of field characters live on their object entries (flags 0x200
// member, 0x100 leader), which come with the object table.
void markCharaInParty(ACTION*, int) {}
void unmarkCharaInParty(ACTION*) {}

// Party walking comes with the party chains.
void closePartyGap(int, int, int) {}
void stopCharaWalk(ACTION*) {}

void markOwnInParty(int leader)
{
    playerStatus.nameFlags = static_cast<int16_t>(playerStatus.nameFlags | NAME_MEMBER);
    if (leader) playerStatus.nameFlags = static_cast<int16_t>(playerStatus.nameFlags | NAME_LEADER);
}

void dissolveParty()
{
    bool led = (playerStatus.nameFlags & NAME_LEADER) != 0;
    for (PARTY_DATA& p : partyTable) {
        if (!p.used) continue;
        ACTION* task = static_cast<ACTION*>(p.task);
        if (p.objectId == playerStatus.objectId) {
            stopCharaWalk(task);
            playerStatus.nameFlags = static_cast<int16_t>(playerStatus.nameFlags & ~NAME_MEMBER);
        } else {
            if (led) stopCharaWalk(task);
            unmarkCharaInParty(task);
        }
    }
    for (PARTY_DATA& p : partyTable) {
        p.used = 0;
        p.objectId = 0;
        p.task = nullptr;
    }
    playerStatus.nameFlags = static_cast<int16_t>(playerStatus.nameFlags & ~NAME_LEADER);
}

// The own task comes with the own character.
void setOwnCharaSpeed(int) {}

// Balloons come with the field character drawing.
void showOwnBalloon(int, const char*, int, int, int) {}
void showCharaBalloon(ACTION*, int, const char*, int, int, int) {}
