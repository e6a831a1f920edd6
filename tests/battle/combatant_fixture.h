// A battle scene of combatant tasks on the headless backend.
#pragma once

#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "core/action.h"
#include "core/proc.h"
#include "test_env.h"

class CombatantTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        procNo = PROC_BATTLE;
        procSubNo = 6;
        turnFlags = 0;
        ownBattlePosition = 0;
        shakeX = shakeY = 0;
        battleMovieText[0] = 0;
    }
    void TearDown() override
    {
        endAction();
        GameTest::TearDown();
    }

    // A figure at its position, stored in the table, queues reset.
    static ACTION* place(int position, bool home = true)
    {
        ACTION* t = createCombatant(position);
        pCombatant[position] = t;
        COMBATANT* c = combatantOf(t);
        if (home) {
            posX(t) = (float)c->homeX;
            posY(t) = (float)c->homeY;
            faceFront(t);
        }
        resetCombatantQueues(position);
        return t;
    }

    static void frames(ACTION* t, int n)
    {
        for (int i = 0; i < n; i++)
            runCombatant(t);
    }

    // Runs frames until the figure idles again (code 0, not busy).
    static int runUntilIdle(ACTION* t, int limit = 2000)
    {
        COMBATANT* c = combatantOf(t);
        for (int i = 0; i < limit; i++) {
            runCombatant(t);
            if (t->state == CODE_IDLE && c->busy == 0)
                return i + 1;
        }
        return -1;
    }
};
