/*
 * Plays a battle script taken from the environment to its end and prints the frames used and, for
 * each combatant, its state, counters and received codes.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "battlegen.h"
#include "playback_fixture.h"
namespace {
class Probe : public PlaybackTest {
protected:
    void SetUp() override { PlaybackTest::SetUp(); for (int p : bgen::kFigures) { if (!pCombatant[p]) place(p); pCombatant[p]->lp = pCombatant[p]->maxLp = 100; } }
};
// GoogleTest skips names with the DISABLED_ prefix unless told to run them.
TEST_F(Probe, DISABLED_Run)
{
    play(getenv("PROBE"));
    int frames = playToEnd(PLAYBACK_FRAME_LIMIT);
    printf("frames=%d\n", frames);
    for (int p = 0; p < 22; p++) if (COMBATANT* c = combatantOf(pCombatant[p])) { printf("  q%d st=%d busy=%d r=%d eff=%d:", p, pCombatant[p]->state, c->busy, c->codeRead, c->effectState); for (int k = 0; k <= c->codeWrite + 1 && k < 60; k++) printf(" %d", c->codes[k]); printf("\n"); }
}
}
