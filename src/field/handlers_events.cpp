/*
 * Takes the server's answers to map events and encounters. They end the waits that the field keeps
 * in shared flags, set the range of the encounter chance, and start or call off a battle. When a
 * return to town is pending, the encounter answer is used to rebuild the field instead of starting
 * a fight.
 */
#include "field/handlers.h"

#include "core/action.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "field/field.h"
#include "field/hooks.h"
#include "graphics/displist.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/notices.h"

namespace {

// The return to town asked for in the system menu: no battle, the field is
// rebuilt from its entry after a battle.
void returnToTownInstead()
{
    rememberMapWindow();
    deletePlayerChara();
    clearObjectTable();
    restorePlayerGrid();
    forgetPartyTasks();
    showPlaceNotice();
    clearPlaceNoticeRequest();
    resetEncounterChance();
    encountWait = 0;
    eventWait2 = 0;
    setProcSub(PROC_FIELD, FIELD_BACK_FROM_BATTLE);
    // inBattle is 1 just while deleteAllAction runs, so code called from there sees a battle; it
    // is 0 again before "EO" goes out.
    inBattle = 1;
    deleteAllAction();
    inBattle = 0;
    sendEO(netSocket, 0);
}

}   // namespace

void recvEV(int, int seq, int flag)
{
    if (loggingOut)
        return;
    // -1 stands for no request.
    if (seq < 0)
        return;
    // The sequence number decides which request is answered; a number matching neither changes
    // nothing. For the first request a flag other than 0 still ends the waits but leaves the view
    // and warpAreaWait alone.
    if (seq == eventSeqPending) {
        eventWait = 0;
        if (flag == 0) {
            invalidateView();
            warpAreaWait = 0;
        }
        eventAnswerWait = 0;
    } else if (seq == event2SeqPending && flag == 0) {
        eventWait2 = 0;
    }
}

void recvEP(int, int start, int maximum)
{
    // Both numbers are checked before either is stored, so a refused message leaves the old chance
    // and maximum in force.
    if (start < 0 || start > ENCOUNT_RATE_LIMIT || maximum < 0 || maximum > ENCOUNT_RATE_LIMIT) {
        logOnce("EP: encounter chance %d up to %d refused", start, maximum);
        return;
    }
    encountRateBase = encountRate = (int16_t)start;
    encountRateMax = (int16_t)maximum;
}

void recvEN(int, int kind, int fieldGraphic)
{
    if (loggingOut)
        return;
    // Tested ahead of kind, so a pending return wins over a battle and over a "no battle" answer
    // alike.
    if (fieldHooks.returnTownPending && fieldHooks.returnTownPending()) {
        returnToTownInstead();
        return;
    }
    // A kind below the first means no battle. Here and for an unknown kind encountWait is cleared,
    // or the field would go on waiting for this answer.
    if (kind < BATTLE_KIND_FIRST) {
        encountWait = 0;
        return;
    }
    if (kind > BATTLE_KIND_LAST) {
        logOnce("EN: battle kind %d refused", kind);
        encountWait = 0;
        return;
    }
    if (partyFlag && !(playerStatus.nameFlags & STATUS_PARTY_LEADER))
        rememberMapWindow();
    if (fieldHooks.startEncounterBattle)
        fieldHooks.startEncounterBattle(kind, fieldGraphic);
}
