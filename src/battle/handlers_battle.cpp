#include "net/handlers_battle.h"

#include "battle/results.h"
#include "battle/status.h"
#include "core/status.h"

void recvB(int, const char* text) { takeBattleMessage(text); }

void recvRS(int, const char* record)
{
    if (loggingOut)
        return;
    fillBattleResultRS(record);
}

void recvRD(int, const char* record)
{
    if (loggingOut)
        return;
    fillBattleResultRD(record);
}
