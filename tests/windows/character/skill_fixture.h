// The skill window's test world: the item windows' one with skills,
// abilities and recipes to fill, window 10 opened through the game's own
// openers, and the places of its controls.
#pragma once

#include <cstdio>
#include <string>

#include "battle/combatant.h"
#include "battle/process.h"
#include "core/gamedata.h"
#include "core/records.h"
#include "field/player.h"
#include "item_fixture.h"
#include "ui/chatlog.h"
#include "ui/hooks.h"
#include "ui/winctl.h"
#include "windows/character/skills.h"
#include "windows/character/skilluse.h"

class SkillTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        windowSaveTbl[WINDOW_SKILLS].x = 25;
        windowSaveTbl[WINDOW_SKILLS].y = 122;
        playerStatus.fp = 100;
    }

    void TearDown() override
    {
        pCombatant.fill(nullptr);
        pPlayerChara = nullptr;
        ItemTest::TearDown();
    }

    // The game afresh for the next case of a table, as the fixture starts it.
    void restart()
    {
        TearDown();
        SetUp();
    }

    // Skill i, its skillOrder position following i; no recipes.
    static SKILL_DATA& addSkill(int i, int category, int kind = 0)
    {
        SKILL_DATA& s = skillTable[i];
        s = SKILL_DATA{};
        std::snprintf(s.name, sizeof s.name, "skill%d", i);
        s.category = category;
        s.valueS2 = kind;
        s.valueS4 = 3;
        s.valueS5 = 10;
        s.valueS8 = 1;
        s.valueS10 = 100;
        s.displayKey = i;
        for (RECIPE& r : s.recipes)
            r.valueR1 = -1;
        sortSkillOrder(skillTable, skillOrder, SKILL_COUNT);
        return s;
    }
    static void addSkills(int n, int category = SKILL_CAT_BATTLE)
    {
        for (int i = 0; i < n; i++)
            addSkill(i, category);
    }
    static SKILL_TECH& addAbility(int skill, int row, int cost, bool usable = true)
    {
        SKILL_TECH& t = skillTable[skill].techs[row];
        std::snprintf(t.name, sizeof t.name, "ability%d", row);
        std::snprintf(t.text, sizeof t.text, "what ability %d does", row);
        t.valueU3 = cost;
        t.valueU6 = usable ? 1 : 0;
        t.present = 1;
        return t;
    }
    static RECIPE& addRecipe(int skill, int p, int id, bool makeable = true)
    {
        RECIPE& r = skillTable[skill].recipes[p];
        r.valueR1 = id;
        r.valueR7 = makeable ? 1 : 0;
        std::snprintf(r.name, sizeof r.name, "recipe%d", p);
        return r;
    }

    static WINDOW* skills() { return findOpenWindow(WINDOW_SKILLS); }
    static WINDOW* waitSkills() { return waitOpen(WINDOW_SKILLS); }
    // The window opened in its skill list, the opening's sounds forgotten.
    static WINDOW* openList()
    {
        uiHooks.openSkillWindow();
        WINDOW* w = waitSkills();
        rest();
        heard();
        return w;
    }
    // The ability list of skillOrder position p (a press on its row; the list at its top).
    static WINDOW* openAbilities(int p)
    {
        WINDOW* w = openList();
        at(row(p), MOUSE_LEFT_DOWN);
        heard();
        return w;
    }

    static void rest() { at(0, 0); }
    static void press(Point p) { at(p, MOUSE_LEFT_DOWN); }

    static Point control(int index)
    {
        const WINDOW* w = skills();
        const CONTROL& c = w->controls[index];
        return {w->x + c.x + (c.w > 20 ? 20 : c.w / 2), w->y + c.y + c.h / 2};
    }
    static Point row(int r) { return control(SKW_ROW + r); }
    static bool shown(int index) { return skills()->controls[index].active == CTL_ACTIVE; }

    // The queued text items that read exactly text.
    static std::vector<TEXT_ITEM> texts(const std::string& text)
    {
        std::vector<TEXT_ITEM> out;
        for (int i = 0; i < textItemCount; i++)
            if (text == textQueue.items[i].text)
                out.push_back(textQueue.items[i]);
        return out;
    }

    static std::string lastChatLine()
    {
        int at = (chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES;
        return chatLineCount > 0 ? chatLog[at].text : "";
    }

    // A combatant at a battle position with its FP.
    static ACTION* fighter(int position, int fp)
    {
        static ACTION fighters[BATTLE_POSITIONS];
        ACTION& a = fighters[position];
        a = ACTION{};
        a.fp = fp;
        a.maxFp = 99;
        std::snprintf(a.name, sizeof a.name, "fighter%d", position);
        pCombatant[(size_t)position] = &a;
        return &a;
    }
};
