// The battle process, its texts and windows on the headless backend, with
// every line the client sends kept as "COMMAND argument".
#pragma once

#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/command.h"
#include "battle/commandmenu.h"
#include "battle/process.h"
#include "battle/noticeboxes.h"
#include "battle/results.h"
#include "battle/resultwin.h"
#include "battle/playback_seam.h"
#include "battle/status.h"
#include "core/tokens.h"
#include "core/action.h"
#include "core/proc.h"
#include "battle/handlers.h"
#include "net/rpc.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "test_env.h"

inline std::vector<std::string>& sentLines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline int keepSentLine(int, const char* bytes, int length)
{
    std::string line(bytes, (size_t)length);
    char** argv = decodeRecvLine(line.c_str());
    std::string kept = argv && argv[0] ? argv[0] : "?";
    if (argv && argv[0] && argv[1])
        kept += std::string(" ") + (kept == "B" ? decodeStrArg(argv[1]) : std::to_string(decodeIntArg(argv[1])));
    sentLines().push_back(kept);
    return 0;
}

// The battle's set-up on a test world (GameTest, or one that also hears the
// sounds).
template <class World> class BattleFlowOn : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        initAction();
        ASSERT_EQ(initRpc(keepSentLine, RPC_WORK_SIZE, 0), 0);
        sentLines().clear();
        procNo = PROC_BATTLE;
        procSubNo = BATTLE_COMMAND_INPUT;
        ownBattlePosition = 0;
    }
    void TearDown() override
    {
        releaseOpenWindows();
        freeRpcBuffers();
        endAction();
        pCombatant.fill(nullptr);
        World::TearDown();
    }

    // The texts sent with "B", in order.
    static std::vector<std::string> sentTexts()
    {
        std::vector<std::string> out;
        for (const std::string& s : sentLines())
            if (s.rfind("B ", 0) == 0)
                out.push_back(s.substr(2));
        return out;
    }

    static ACTION* place(int position)
    {
        ACTION* t = createCombatant(position);
        pCombatant[position] = t;
        return t;
    }

    // A combatant the mouse points at, ready to be picked.
    static void pointAt(int position)
    {
        ACTION* t = pCombatant[position] ? pCombatant[position] : place(position);
        t->flags |= 0x8;
        t->dispNo = 77;
        hoverDispNo = 77;
    }

    static void leftClick() { mouse.events = MOUSE_LEFT_DOWN; }
    static void noClick() { mouse.events = 0; }
};

using BattleFlowTest = BattleFlowOn<GameTest>;
