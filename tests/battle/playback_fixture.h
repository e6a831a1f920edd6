// The action text played on a battle scene of combatant tasks.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/actiontask.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "combatant_fixture.h"
#include "hit_cues.h"

class PlaybackTest : public CombatantTest {
protected:
    void SetUp() override
    {
        CombatantTest::SetUp();
        actionSlots.fill(nullptr);
        actionBusyMask = 0;
        startCounter = 0;
        for (int p : {0, 1, 10, 11}) {
            ACTION* t = place(p);
            t->lp = t->maxLp = 100;
            t->fp = t->maxFp = 50;
        }
    }

    static void play(const std::string& text)
    {
        std::strncpy(battleMovieText, text.c_str(), sizeof battleMovieText - 1);
        startActionPlayback(battleMovieText);
    }

    // One frame of the playback sub-state: the tasks, then the master.
    static int frame()
    {
        giveStrikeHitCues();
        runAction();
        return isPlaybackDone();
    }

    // Frames until the text is over; the frames taken, -1 when it hangs.
    static int playToEnd(int limit = 3000)
    {
        for (int i = 0; i < limit; i++)
            if (frame() != PLAYBACK_RUNNING)
                return i + 1;
        return -1;
    }

    // The codes queued on a position since its queues were last reset.
    static std::vector<int> codes(int position)
    {
        COMBATANT* c = combatantOf(pCombatant[position]);
        std::vector<int> out;
        for (int i = 0; c && i <= c->codeWrite; i++)
            out.push_back(c->codes[i]);
        return out;
    }

    static bool home(int position)
    {
        ACTION* t = pCombatant[position];
        COMBATANT* c = combatantOf(t);
        return c->busy == 0 && posX(t) == (float)c->homeX && posY(t) == (float)c->homeY;
    }
};

// A ranged attack of 0 on 10 (strong hit of 5) to follow a bad command.
inline constexpr char kGoodAttack[] = "SKL|0|0|1|0|A|2|5|FF|";
