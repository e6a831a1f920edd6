// The status and party handlers that reach field characters: the own task's
// speed ("CP2") and the party marks ("CN", "PR").
#include "core/action.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "field/seams.h"
#include "field/handlers.h"
#include "net/net.h"
#include "net/senders.h"

namespace {

constexpr int PARTY_SLOTS = 5;
constexpr int CP2_SPEED_BIT = 18;

// Answers of "PR": (kind, answer).
enum PartyAnswer { PR_LEFT = 0, PR_JOINED = 1 };

// Bit 0 stands for every field: mask 1 passes for any bit, while otherwise bit 18 needs 0x40000.
bool hasBit(int mask, int bit) { return (mask & 1) || (mask & (1 << bit)); }

void joinSlot(int n)
{
    PARTY_DATA& p = partyTable[n];
    partyRequestFlag = 0;
    partyFlag = 1;
    if (p.objectId == playerStatus.objectId) {
        p.task = ownCharaTask();
        markOwnInParty(n == 0);
        return;
    }
    ACTION* task = findCharaTask(p.objectId);
    // Null when the member is not on the field; the slot is still joined, and the character's "C"
    // entry fills in the task later.
    p.task = task;
    if (task)
        markCharaInParty(task, n == 0);
}

// The slot was emptied already; before is what it held.
void leaveSlot(int n, const PARTY_DATA& before)
{
    ACTION* task = static_cast<ACTION*>(before.task);
    if (before.used && before.objectId != playerStatus.objectId && task)
        unmarkCharaInParty(task);
    int x = task ? task->gx : -1;
    int y = task ? task->gy : -1;
    int left = 0;
    int next = -1;
    // Counts the members left and finds the first used slot behind the gap. With slots 0 to 3 used
    // and slot 1 emptied, left is 3 and next is 2.
    for (int i = 0; i < PARTY_SLOTS; i++) {
        if (!partyTable[i].used)
            continue;
        left++;
        if (i > n && next < 0)
            next = i;
    }
    // One member alone is no party, so the whole party is dissolved and no gap is closed.
    if (left <= 1) {
        partyFlag = 0;
        dissolveParty();
        return;
    }
    if (next >= 0 || x >= 0 || y >= 0)
        closePartyGap(next, x, y);
}

}   // namespace

void recvCP2(int, const char* a1)
{
    if (loggingOut || !a1)
        return;
    // Must come before the speed is applied, since that is read from playerStatus.
    int mask = fillStatusCP2(a1);
    if (hasBit(mask, CP2_SPEED_BIT))
        setOwnCharaSpeed(playerStatus.speedPercent);
}

void recvCN(int, int a1, const char* a2)
{
    if (loggingOut || !a2)
        return;
    if (a1 < 0 || a1 >= PARTY_SLOTS) {
        logOnce("CN: party slot %d dropped", a1);
        return;
    }
    // Copied before fillPartyCN changes the slot: leaveSlot needs the old id and task to unmark
    // the character and find its cell.
    PARTY_DATA before = partyTable[a1];
    if (fillPartyCN(a1, a2))
        joinSlot(a1);
    else
        leaveSlot(a1, before);
}

void recvPR(int, int a1, int a2)
{
    if (loggingOut)
        return;
    if (a1 == PR_JOINED && a2 == 1)
        markOwnInParty(0);
    if (a1 == PR_LEFT && a2 == 1) {
        partyFlag = 0;
        dissolveParty();
        sendSP(netSocket, playerGridX, playerGridY, playerStatus.direction & 0xFF);
    }
    // Any answer ends the request, including a refusal, where a2 is not 1.
    partyRequestFlag = 0;
}
