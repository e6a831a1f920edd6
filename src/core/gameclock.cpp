/*
 * Derives the game calendar from real time and runs the rebirth countdown. updateGameTime turns
 * the local clock, the login time and the server's time into seconds since the epoch, and
 * setGameTimeFromSeconds splits these into calendar fields. The countdown uses the millisecond
 * tick instead.
 */
#include "core/gameclock.h"

#include <ctime>

#include "core/proc.h"
#include "core/status.h"
#include "core/state.h"
#include "platform/platform.h"

int64_t realSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

namespace {

constexpr uint32_t kServerEpoch = 988284391u;
// Lengths in real seconds: an hour is 300, a day 24 hours, a month 30 days and a year 12 months.
// Months and days therefore count from 0.
constexpr uint32_t kGameYear = 2592000u;
constexpr uint32_t kGameMonth = 216000u;
constexpr uint32_t kGameDay = 7200u;
constexpr uint32_t kGameHour = 300u;

}   // namespace

void setGameTimeFromSeconds(GAME_TIME* g, uint32_t t)
{
    g->year = static_cast<int32_t>(t / kGameYear);
    uint32_t r = t % kGameYear;
    g->month = static_cast<int32_t>(r / kGameMonth);
    r %= kGameMonth;
    g->day = static_cast<int32_t>(r / kGameDay);
    r %= kGameDay;
    g->hour = static_cast<int32_t>(r / kGameHour);
    g->minute = static_cast<int32_t>((r % kGameHour) / 5);
    // Runs through 0-191 once a game day, shifted by 168: midnight gives 168, and 3 o'clock (900
    // seconds) gives 24 + 168 = 192, which wraps to 0.
    g->colorPhase = static_cast<int32_t>(((t % kGameDay) * 192u / kGameDay + 168u) % 192u);
}

void updateGameTime(GAME_TIME* g)
{
    if (!g)
        return;
    uint32_t now = static_cast<uint32_t>(gameClockSeconds());
    // Unsigned throughout, so intermediate results may wrap and a negative timeOffset still
    // subtracts correctly.
    uint32_t t =
        now - static_cast<uint32_t>(g->loginLocalTime) + serverTime - kServerEpoch + static_cast<uint32_t>(timeOffset);
    setGameTimeFromSeconds(g, t);
}

int getDayPhase(const GAME_TIME* t)
{
    int h = t->hour;
    if (h >= 7 && h <= 15)
        return 0;
    if (h >= 16 && h <= 18)
        return 1;
    if (h >= 4 && h <= 6)
        return 3;
    // What remains is the night, hours 19 to 23 and 0 to 3.
    return 2;
}

void updateTimeLimit()
{
    // Counts in battle and in the field only; elsewhere the last tick stays.
    if (procNo != PROC_BATTLE && procNo != PROC_FIELD)
        return;
    uint32_t now = plat::getTickCount();
    PLAYER_STATUS& s = playerStatus;
    if (s.rebirthTimeRunning) {
        // The old stamp minus now is the elapsed time as a negative number, and the signed 32-bit
        // cast keeps it right when the tick counter wraps. With 5000 left, stamp 1000 and now
        // 1200, 4800 remain.
        int64_t left = static_cast<int64_t>(s.rebirthTimeLeft) +
                       static_cast<int32_t>(static_cast<uint32_t>(s.rebirthTimeStamp) - now);
        if (left < 0) {
            left = 0;
            s.rebirthTimeRunning = 0;
        }
        s.rebirthTimeLeft = static_cast<int32_t>(left);
    }
    s.rebirthTimeStamp = static_cast<int32_t>(now);
}
