// The work windows' test world: the item windows' one with the work
// skills' effects heard, skills to give and the counters the work holds.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"
#include "field/map.h"
#include "item_fixture.h"
#include "ui/chatlog.h"
#include "windows/character/skilluse.h"

class WorkTest : public ItemTest {
protected:
    static constexpr int kWorkSounds[] = {58, 64};

    void SetUp() override
    {
        ItemTest::SetUp();
        // The game's resets leave the skill use as the last test left it.
        skillUse = {};
        releaseDSound();
        writeEffects({56, 58, 64, 77});
        ASSERT_EQ(t_music_init(), 1);
        standAt(40, 30);
        playerStatus.fp = 100;
        playerStatus.graphicNo = 100000;
        heard();
        sent();
    }

    // The player stands still on a cell (the walk-away test measures then).
    static void standAt(int x, int y)
    {
        playerGridX = x;
        playerGridY = y;
        playerMapX = (float)(x * 64);
        playerMapY = (float)(y * 64);
    }

    // Skill s of a kind, ability row row costing fp at the skill's percent.
    // The raw fields are the ones "CS" and "CT" fill.
    static void giveSkill(int s, int kindCode, int row, int fp, int percent = 100)
    {
        SKILL_DATA& d = skillTable[s];
        d.valueS2 = kindCode;
        d.valueS10 = percent;
        d.techs[row].valueU3 = fp;
    }

    static std::vector<int> heardAll()
    {
        std::vector<int> out = heard();
        for (int n : kWorkSounds) {
            if (tone_tbl[n].guard > 0)
                out.push_back(n);
            tone_tbl[n].guard = 0;
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Session, work, skill-row lock, pose holders.
    struct Counts {
        int session, work, rowLock, pose;
        bool operator==(const Counts&) const = default;
    };
    static Counts counts()
    {
        const SKILL_USE& u = skillUse;
        return {u.skillSessionCount, u.skillWorkCount, u.skillRowLock, u.workPoseCount};
    }

    static std::string pose(int p) { return line("ACS", {walkTargetX, walkTargetY, p}); }

    static const CHAT_LINE& lastChat() { return chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES]; }

    static const char* text(const WINDOW* w, int i) { return static_cast<CTL_TEXT_DATA*>(w->controls[i].data)->text; }
    static bool isOpen(int id) { return windowSaveTbl[id].window != nullptr; }
    static bool shown(const WINDOW* w, int i) { return w->controls[i].active == CTL_ACTIVE; }
    static ACTION* figure(const WINDOW* w, int i) { return static_cast<CTL_ANIM_DATA*>(w->controls[i].data)->task; }

    // A left press on control i of w.
    static void press(const WINDOW* w, int i)
    {
        const CONTROL& c = w->controls[i];
        at(w->x + c.x + 1, w->y + c.y + 1, MOUSE_LEFT_DOWN);
    }
};
