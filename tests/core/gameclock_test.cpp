/*
 * Checks the game calendar, the phases of the day and the countdown of the rebirth time. Time
 * comes from fakes: fakeClock stands in for the seconds clock and the test host supplies the
 * millisecond ticks, so the results are exact.
 */
#include <gtest/gtest.h>

#include "core/gameclock.h"
#include "game/process.h"
#include "core/status.h"
#include "test_env.h"

namespace {
int64_t fakeNow = 1000000;
int64_t fakeClock() { return fakeNow; }
class GameClockTest : public GameTest { };
}   // namespace

TEST_F(GameClockTest, Calendar)
{
    gameClockSeconds = fakeClock;
    // A game minute is 5 seconds, an hour 300, a day 7200, with 30 days a month and 12 months a
    // year. Year 3, day 5, 13:07 is 7776000 + 36000 + 3900 + 35 = 7815935.
    uint32_t t = 7200u * 30 * 12 * 3 + 7200u * 5 + 300u * 13 + 5u * 7;
    GAME_TIME g{};
    // Logging in at the clock's present second means no time has passed since, so serverTime alone
    // decides the date.
    g.loginLocalTime = static_cast<int32_t>(fakeNow);
    serverTime = t + 988284391u;
    timeOffset = 0;
    updateGameTime(&g);
    EXPECT_EQ(g.year, 3);
    EXPECT_EQ(g.month, 0);
    EXPECT_EQ(g.day, 5);
    EXPECT_EQ(g.hour, 13);
    EXPECT_EQ(g.minute, 7);
    setGameTimeFromSeconds(&g, 300u * 3);   // game hour 3
    EXPECT_EQ(g.colorPhase, 0);
}

TEST_F(GameClockTest, DayPhases)
{
    // Both ends of each phase are tried: 4 to 6 is 3, 7 to 15 is 0, 16 to 18 is 1, and 19 through
    // midnight to 3 is 2.
    const int hours[] = {16, 19, 3, 4, 7, 15, 18, 0, 23, 6};
    const int phases[] = {1, 2, 2, 3, 0, 0, 1, 2, 2, 3};
    for (int i = 0; i < 10; i++) {
        GAME_TIME g{};
        g.hour = hours[i];
        EXPECT_EQ(getDayPhase(&g), phases[i]) << hours[i];
    }
}

TEST_F(GameClockTest, FixedPaletteOnlyChangesPhase)
{
    autoDayPalette = 0;
    dayPhase = 0;
    gameTime.hour = 20;
    updateDayPalette();
    EXPECT_EQ(dayPhase, 2);
}

TEST_F(GameClockTest, TimeLimitCountsInFieldAndBattleOnly)
{
    host->setTime(5000);
    procNo = PROC_FIELD;
    playerStatus.rebirthTimeLeft = 1000;
    playerStatus.rebirthTimeRunning = 1;
    playerStatus.rebirthTimeStamp = 5000;   // as "BT" leaves it
    updateTimeLimit();
    host->advance(400);
    updateTimeLimit();
    EXPECT_EQ(playerStatus.rebirthTimeLeft, 600);
    procNo = PROC_CHAR_SELECT;   // elsewhere: nothing, the last tick stays
    host->advance(300);
    updateTimeLimit();
    EXPECT_EQ(playerStatus.rebirthTimeLeft, 600);
    // The last tick was at 5400 and it is now 5700, so 600 - 300 leaves 300.
    procNo = PROC_BATTLE;   // the time away counts at the first frame back
    updateTimeLimit();
    EXPECT_EQ(playerStatus.rebirthTimeLeft, 300);
    // More time passes than is left: the rest stops at 0 instead of going negative, and the
    // countdown switches itself off.
    host->advance(1000);
    updateTimeLimit();
    EXPECT_EQ(playerStatus.rebirthTimeLeft, 0);
    EXPECT_EQ(playerStatus.rebirthTimeRunning, 0);
}
