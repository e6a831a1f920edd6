/*
 * Hands the text of three server messages to the battle through the rows that
 * registerBattleHandlers registers: the turn text is passed on without a check, the results only
 * while no logout is under way.
 */
#include "battle/handlers.h"

#include "battle/results.h"
#include "battle/status.h"
#include "core/status.h"
#include "net/dispatcher.h"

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

namespace {

constexpr SERVER_HANDLER_ROW battleRows[] = {
    {"RS", [](int s, const SERVER_ARGS& a) { recvRS(s, a.s[1]); }},
    {"RD", [](int s, const SERVER_ARGS& a) { recvRD(s, a.s[1]); }},
    {"B", [](int s, const SERVER_ARGS& a) { recvB(s, a.s[1]); }},
};

}   // namespace

void registerBattleHandlers() { registerServerHandlers(battleRows); }
