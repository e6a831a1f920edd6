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

    // The codes the effect module plays: here they pass at once.
    static bool effectCode(int code)
    {
        static constexpr int kSingle[] = {53, 54, 55, 56, 57, 59, 60, 66, 67, 73, 74, 75, 76, 78, 79, 80, 85,
                                          86, 87, 96, 97, 102, 103, 104, 161, 169, 170, 171, 199, 205, 206,
                                          210, 211, 216};
        if ((code >= 114 && code <= 135) || (code >= 137 && code <= 159) || (code >= 173 && code <= 198))
            return true;
        return std::find(std::begin(kSingle), std::end(kSingle), code) != std::end(kSingle);
    }
    static void passEffectCodes()
    {
        static std::array<int, BATTLE_POSITIONS> hitGiven;
        for (int p = 0; p < BATTLE_POSITIONS; p++) {
            ACTION* t = pCombatant[p];
            if (!t)
                continue;
            if (effectCode(t->state))
                nextActionCode(t);
            if (t->state == 47 || t->state == 209)   // the dissolve effect is over
                combatantOf(t)->effectState = EFFECT_ENDED;
            // the test figures have no hit frame of their own: one per strike
            int at = combatantOf(t)->codeRead + 1;
            if ((t->state == CODE_STRIKE || t->state == CODE_THROW || t->state == CODE_SHOOT) &&
                hitGiven[p] != at) {
                t->animEffect = 10005;
                hitGiven[p] = at;
            } else if (t->state != CODE_STRIKE && t->state != CODE_THROW && t->state != CODE_SHOOT) {
                hitGiven[p] = 0;
            }
        }
    }

    // One frame of the playback sub-state: the tasks, then the master.
    static int frame()
    {
        passEffectCodes();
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
