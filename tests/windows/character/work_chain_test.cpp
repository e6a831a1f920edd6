// The work chains played whole through the game's own wiring: the skill
// window's rows start the work windows, the server's answers come through
// the dispatcher, and every counter, lock and pose ends where it started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/combatant.h"
#include "battle/command.h"
#include "battle/commandmenu.h"
#include "battle/status.h"
#include "battle/targets.h"
#include "core/proc.h"
#include "field/map.h"
#include "net/dispatcher.h"
#include "platform/random.h"
#include "skill_fixture.h"
#include "ui/winsys.h"
#include "windows/character/craftcheck.h"
#include "windows/character/gather.h"
#include "windows/character/produce.h"
#include "windows/character/skilltargets.h"
#include "windows/character/targetskill.h"

namespace {

constexpr int CRAFT = 0, ITEM_SKILL = 1, DECORATE = 2, GATHER = 3, TARGET = 4;
constexpr int RECIPE_ID = 1001, RECIPE_KEY = 7001;
constexpr int IRON = 501, WOOD = 502, GEM_KEY = 900;
constexpr int GEM = 38, PLAIN = 3;
constexpr int REBIRTH_SLOT = 7;
constexpr int TU_CRAFT = 1, TU_ITEM_SKILL = 2, TU_TARGET = 3, TU_GATHER = 4;
// The recipe as "IR" sends it: id, time, item key, name, text, FP, makeable,
// then the five ingredients (id, name, amount).
constexpr char kRecipe[] = "1001|1|7001|Iron Sword|a sword|20|1|501|Iron|1|502|Wood|1|-1||0|-1||0|-1||0";

class WorkChainTest : public SkillTest {
protected:
    void SetUp() override
    {
        SkillTest::SetUp();
        skillUse = {};
        windowSaveTbl[WINDOW_PRODUCTION].x = 37;
        windowSaveTbl[WINDOW_PRODUCTION].y = 102;
        playerStatus.fp = 500;
        playerStatus.graphicNo = 100000;
        playerStatus.rebirthTimeLeft = 60000;
        std::snprintf(playerStatus.name, sizeof playerStatus.name, "Hero");
        standAt(40, 30);
        addSkill(CRAFT, SKILL_CAT_PRODUCTION, 200);
        addAbility(CRAFT, 0, 0);
        addSkill(ITEM_SKILL, SKILL_CAT_ITEM_SKILL, 217);
        addAbility(ITEM_SKILL, 0, 0);
        addSkill(DECORATE, SKILL_CAT_PRODUCTION, 255);
        addAbility(DECORATE, 0, 0);
        addSkill(GATHER, SKILL_CAT_GATHER, 225);
        addAbility(GATHER, 0, 10);
        addSkill(TARGET, SKILL_CAT_TARGET, 223);
        addAbility(TARGET, 0, 10);
        sent();
        heard();
    }

    void TearDown() override
    {
        rebirthOn = 0;
        procNo = PROC_FIELD;
        procSubNo = 0;
        SkillTest::TearDown();
    }

    static void standAt(int x, int y)
    {
        playerGridX = x;
        playerGridY = y;
        playerMapX = (float)(x * 64);
        playerMapY = (float)(y * 64);
    }

    // A server line through the dispatcher (integers, then the text).
    static void serverLine(const char* name, std::initializer_list<int> numbers, const char* text)
    {
        std::string m = std::string(name) + " ";
        for (int n : numbers)
            m += encodeIntArg(n);
        m += encodeStrArg(text);
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(m.c_str(), out.data(), (int)out.size());
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), (size_t)n).c_str()), 0) << name;
    }

    struct Counts {
        int session, work, rowLock, pose;
        bool operator==(const Counts&) const = default;
        friend void PrintTo(const Counts& c, std::ostream* os)
        {
            *os << "{" << c.session << ", " << c.work << ", " << c.rowLock << ", " << c.pose << "}";
        }
    };
    static Counts counts()
    {
        const SKILL_USE& u = skillUse;
        return {u.skillSessionCount, u.skillWorkCount, u.skillRowLock, u.workPoseCount};
    }
    static std::string acs(int pose) { return line("ACS", {walkTargetX, walkTargetY, pose}); }
    static std::string ac(int code) { return line("AC", {40, 30, code}); }
    static int count(const std::vector<std::string>& lines, const std::string& l)
    {
        return (int)std::count(lines.begin(), lines.end(), l);
    }
    static bool sentCommand(const std::vector<std::string>& lines, const char* command)
    {
        for (const std::string& l : lines)
            if (l.rfind(std::string(command) + " ", 0) == 0)
                return true;
        return false;
    }

    // A bag item with its key, type and flags.
    static void put(int cell, int key, int type = PLAIN, int flags = 0)
    {
        int slot = EQUIP_SLOT_COUNT + cell;
        putItem(slot, ("Item" + std::to_string(cell)).c_str(), 30000 + cell, 0, flags);
        ITEM_DATA& it = itemTable[slot];
        it.valueI11 = key;
        it.valueI12 = type;
        it.valueI8 = 1;
        it.valueI9 = 1;
        it.hasText = 1;
        it.pageCount = 1;
    }

    // The production window's places: a bag cell, a control.
    static WINDOW* production() { return findOpenWindow(WINDOW_PRODUCTION); }
    static Point cell(int i)
    {
        WINDOW* w = production();
        return {w->x + 307 + (i % 5) * 50 + 24, w->y + 28 + (i / 5) * 50 + 24};
    }
    static Point place(WINDOW* w, int index)
    {
        const CONTROL& c = w->controls[index];
        return {w->x + c.x + 5, w->y + c.y + 5};
    }
    static void pressOn(WINDOW* w, int index) { press(place(w, index)); }
    // A press, a move, a press: the carry let go there.
    static void dragDrop(Point from, Point to)
    {
        at(from, MOUSE_LEFT_DOWN);
        at(to);
        at(to, MOUSE_LEFT_DOWN);
        at(to);
    }
    static void doubleClick(Point p)
    {
        at(p, MOUSE_LEFT_DOWN);
        at(p, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    }
    void later(uint32_t ms)
    {
        host->advance(ms);
        tick();
    }
    // The work's time run out, one millisecond short first: the lines sent
    // at its end.
    std::vector<std::string> workDone(uint32_t deadline)
    {
        uint32_t now = plat::getTickCount();
        later(deadline - now - 1);
        EXPECT_FALSE(sentCommand(sent(), "TU"));
        later(1);
        return sent();
    }

    // The ability list of a skill open; rebirth switched on there first.
    static void abilities(int skill, bool rebirth)
    {
        ASSERT_NE(openAbilities(skill), nullptr);
        ASSERT_EQ(skillWindow.skillWindowMode, SKM_ABILITIES);
        if (rebirth) {
            press(control(SKW_REBIRTH));
            ASSERT_EQ(sent(), std::vector<std::string>{ac('=')});
            ASSERT_EQ(itemSlotLock[REBIRTH_SLOT], 1);
        }
    }
    // The skill window's close box, the frames after it.
    static void closeSkills()
    {
        press(control(SKW_CLOSE));
        tick(3);
    }

    // Everything back at the start: no window of the work, no counter, no
    // lock, rebirth off with its slot free.
    static void expectAllReleased()
    {
        EXPECT_EQ(counts(), (Counts{0, 0, 0, 0}));
        EXPECT_TRUE(locksClear());
        EXPECT_EQ(rebirthOn, 0);
        EXPECT_EQ(skillUse.produceOpening, nullptr);
        EXPECT_EQ(skillUse.gatherOpening, nullptr);
        for (int id :
             {WINDOW_PRODUCTION, WINDOW_GATHERING, WINDOW_TARGET_SKILLS, WINDOW_LIST_SELECT_2, WINDOW_CHAR_SELECT_LIST})
            EXPECT_EQ(findOpenWindow(id), nullptr) << id;
    }
};

// Crafting from the skill list to the result and back, with rebirth off and
// on: the recipes asked for the rebirth state, the time shortened by the
// rebirth level, the "TU" of the rebirth index, and on the way out every
// counter, lock and the pose back at the start, rebirth ended once.
TEST_F(WorkChainTest, CraftingFromTheSkillListToTheResultEndsWhereItStarted)
{
    struct Case {
        const char* what;
        int rebirthLevel;   // -1: rebirth stays off
    } cases[] = {{"rebirth off", -1}, {"rebirth on at level 2", 2}};
    uint32_t fullTime = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool rebirth = c.rebirthLevel >= 0;
        playerStatus.rebirthValue = rebirth ? c.rebirthLevel : 0;
        serverLine("IR", {CRAFT}, kRecipe);
        put(0, IRON);
        put(1, WOOD);
        abilities(CRAFT, rebirth);
        EXPECT_EQ(counts(), (Counts{1, 0, 0, 0}));

        press(row(0));
        EXPECT_EQ(skillWindow.skillWindowMode, SKM_RECIPES);
        EXPECT_EQ(sent(), rebirth ? std::vector<std::string>{line("IR", {CRAFT + 100})} : std::vector<std::string>{});
        if (rebirth)
            serverLine("IR", {CRAFT}, kRecipe);
        EXPECT_EQ(counts(), (Counts{1, 1, 1, 0}));
        rest();
        press(row(0));
        ASSERT_NE(waitOpen(WINDOW_PRODUCTION), nullptr);
        tick();
        EXPECT_EQ(skillUse.produceOpening, nullptr);
        EXPECT_EQ(counts(), (Counts{2, 2, 2, 1}));
        EXPECT_EQ(sent(), std::vector<std::string>{acs(POSE_CRAFT)});
        EXPECT_EQ(getPlayerState(), POSE_CRAFT);

        WINDOW* w = production();
        dragDrop(cell(0), place(w, PRW_SLOT));
        dragDrop(cell(1), place(w, PRW_SLOT + 1));
        EXPECT_EQ(itemSlotLock[8], 1);
        EXPECT_EQ(itemSlotLock[9], 1);
        plat::seedRandom(7);
        uint32_t start = plat::getTickCount();
        pressOn(w, PRW_EXECUTE);
        ASSERT_EQ(skillUse.produceMode, PRODUCE_CRAFT_WORKING);
        uint32_t took = produceWindow.produceDeadline - start;
        if (!rebirth)
            fullTime = took;
        else
            EXPECT_EQ(took, fullTime * 90 / 100);
        EXPECT_EQ(workDone(produceWindow.produceDeadline),
                  std::vector<std::string>{line("TU", {rebirthSkillIndex(CRAFT), 0, -1}, "1001|8|9")});

        serverLine("TU", {1, TU_CRAFT}, "12|0|0|0|0|0|0|27001");
        EXPECT_EQ(skillUse.produceMode, PRODUCE_CRAFT_RESULT);
        EXPECT_EQ(itemSlotLock[8] + itemSlotLock[9], 0);
        tick();
        EXPECT_EQ(queued(27001).size(), 1u);

        pressOn(w, PRW_CLOSE_BUTTON);
        tick();
        EXPECT_EQ(production(), nullptr);
        EXPECT_EQ(counts(), (Counts{1, 1, 1, 0}));
        EXPECT_EQ(sent(), std::vector<std::string>{acs(POSE_NONE)});
        EXPECT_EQ(getPlayerState(), POSE_NONE);
        EXPECT_EQ(rebirthOn, rebirth ? 1 : 0);

        closeSkills();
        EXPECT_EQ(skills(), nullptr);
        // Rebirth ends once (the recipes of the plain state may be asked for).
        EXPECT_EQ(count(sent(), ac('>')), rebirth ? 1 : 0);
        expectAllReleased();
        for (int s = EQUIP_SLOT_COUNT; s < ITEM_SLOT_COUNT; s++)
            itemTable[s] = ITEM_DATA{};
    }
}

// An item skill (repair) and the gem insertion from their ability rows,
// pressed twice: the items put in, the work, its "TU", the server's result
// and the close.
TEST_F(WorkChainTest, AnItemSkillAndTheGemInsertionReachTheirResults)
{
    struct Case {
        const char* what;
        int skill;
        int working;
        const char* tu;
        int target;
        int resultType;
        int result;
    } cases[] = {
        {"repair", ITEM_SKILL, PRODUCE_ITEM_WORKING, "", 8, TU_ITEM_SKILL, PRODUCE_ITEM_RESULT},
        {"gem insertion", DECORATE, PRODUCE_DECORATE_WORKING, "8|9", -1, TU_CRAFT, PRODUCE_CRAFT_RESULT},
    };
    serverLine("IR", {CRAFT}, kRecipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = EQUIP_SLOT_COUNT; s < ITEM_SLOT_COUNT; s++)
            itemTable[s] = ITEM_DATA{};
        abilities(c.skill, false);
        // A double press while the window opens starts it once.
        press(row(0));
        press(row(0));
        ASSERT_NE(skillUse.produceOpening, nullptr);
        WINDOW* w = waitOpen(WINDOW_PRODUCTION);
        ASSERT_NE(w, nullptr);
        tick();
        EXPECT_EQ(counts(), (Counts{2, 1, 1, 1}));
        if (c.skill == ITEM_SKILL) {
            put(0, 0);
            dragDrop(cell(0), place(w, PRW_TARGET));
        } else {
            put(0, RECIPE_KEY, PLAIN, ITEM_FLAG_MATERIAL);
            put(1, GEM_KEY, GEM);
            doubleClick(cell(0));
            doubleClick(cell(1));
        }
        EXPECT_EQ(itemSlotLock[8], 1);
        sent();
        pressOn(w, PRW_EXECUTE);
        ASSERT_EQ(skillUse.produceMode, c.working);
        EXPECT_EQ(workDone(produceWindow.produceDeadline),
                  std::vector<std::string>{line("TU", {c.skill, 0, c.target}, c.tu)});
        serverLine("TU", {1, c.resultType}, "5|0|0|0|0|0|0|27001");
        EXPECT_EQ(skillUse.produceMode, c.result);
        EXPECT_TRUE(locksClear());
        pressOn(w, PRW_CLOSE_BUTTON);
        tick();
        EXPECT_EQ(counts(), (Counts{1, 0, 0, 0}));
        closeSkills();
        expectAllReleased();
        sent();
    }
}

// Gathering from the ability row: the attempt's "TU", the server's result,
// the next attempt on its own, a full bag stopping it, and the close.
TEST_F(WorkChainTest, GatheringRepeatsUntilTheBagIsFullAndClosesClean)
{
    abilities(GATHER, false);
    press(row(0));
    ASSERT_NE(skillUse.gatherOpening, nullptr);
    WINDOW* w = waitOpen(WINDOW_GATHERING);
    ASSERT_NE(w, nullptr);
    tick();
    EXPECT_EQ(skillUse.gatherOpening, nullptr);
    EXPECT_EQ(counts(), (Counts{2, 1, 1, 1}));
    sent();
    const std::string attempt = line("TU", {GATHER, 0, -1}, "");
    later(6500);
    EXPECT_TRUE(sent().empty());
    later(1);
    EXPECT_EQ(sent(), std::vector<std::string>{attempt});
    serverLine("TU", {1, TU_GATHER}, "9|0|0|0|0|0|5555|Log");
    EXPECT_EQ(gatherWindow.workState, GS_RESULT);
    later(GATHER_RESULT_MS);
    EXPECT_EQ(gatherWindow.workState, GS_WORKING);
    later(4501);
    EXPECT_EQ(sent(), std::vector<std::string>{attempt});
    // The bag fills with the second find: no third attempt.
    for (int s = EQUIP_SLOT_COUNT; s < ITEM_SLOT_COUNT; s++)
        itemTable[s].used = 1;
    serverLine("TU", {1, TU_GATHER}, "9|0|0|0|0|0|5555|Log");
    later(GATHER_RESULT_MS);
    EXPECT_EQ(gatherWindow.workState, GS_IDLE);
    EXPECT_EQ(counts(), (Counts{2, 0, 1, 1}));
    later(10000);
    EXPECT_FALSE(sentCommand(sent(), "TU"));

    press(place(w, GW_CLOSE_BOX));
    tick();
    EXPECT_EQ(count(sent(), acs(POSE_NONE)), 1);
    EXPECT_EQ(counts(), (Counts{1, 0, 0, 0}));
    closeSkills();
    expectAllReleased();
}

// A target skill from the ability row: "GFL" asked, the list (45), a row,
// "GPD" asked, the entries (46), an entry, "TU" with it, the result window
// (13), run again back to the list, and the back button of 46.
TEST_F(WorkChainTest, ATargetSkillGoesThroughBothListsToItsResultAndBack)
{
    abilities(TARGET, false);
    press(row(0));
    EXPECT_EQ(sent(), std::vector<std::string>{line("GFL", {TARGET})});
    serverLine("GFL", {}, "Bob|0|");
    WINDOW* list = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(list, nullptr);
    tick();
    EXPECT_EQ(counts(), (Counts{2, 0, 1, 1}));
    // Row 0 is the player himself, row 1 Bob.
    EXPECT_EQ(sent(), std::vector<std::string>{acs(POSE_TARGET_SKILL)});
    press(place(list, LS_ROW_AREA + 1));
    EXPECT_EQ(sent(), std::vector<std::string>{line("GPD", {1})});
    serverLine("GPD", {}, "Bob|5|0|30|40|10|20|Rex|3|0|15|20|5|9|");
    WINDOW* details = waitOpen(WINDOW_CHAR_SELECT_LIST);
    ASSERT_NE(details, nullptr);
    tick();
    EXPECT_EQ(findOpenWindow(WINDOW_LIST_SELECT_2), nullptr);
    EXPECT_EQ(counts(), (Counts{2, 0, 1, 1}));

    // Back to the list, then the same way again.
    press(place(details, CSEL_SECOND));
    EXPECT_EQ(sent(), std::vector<std::string>{line("GFL", {TARGET})});
    serverLine("GFL", {}, "Bob|0|");
    list = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(list, nullptr);
    tick();
    EXPECT_EQ(findOpenWindow(WINDOW_CHAR_SELECT_LIST), nullptr);
    EXPECT_EQ(counts(), (Counts{2, 0, 1, 1}));
    press(place(list, LS_ROW_AREA + 1));
    serverLine("GPD", {}, "Bob|5|0|30|40|10|20|Rex|3|0|15|20|5|9|");
    details = waitOpen(WINDOW_CHAR_SELECT_LIST);
    ASSERT_NE(details, nullptr);
    tick();
    sent();

    press(place(details, CSEL_AREA + 1));
    EXPECT_EQ(sent(), std::vector<std::string>{line("TU", {TARGET, 0, 1}, "")});
    serverLine("TU", {1, TU_TARGET}, "6|0|0|0|0|0|1");
    WINDOW* result = waitOpen(WINDOW_TARGET_SKILLS);
    ASSERT_NE(result, nullptr);
    tick();
    EXPECT_EQ(findOpenWindow(WINDOW_CHAR_SELECT_LIST), nullptr);
    EXPECT_EQ(counts(), (Counts{2, 0, 1, 1}));
    EXPECT_EQ(getPlayerState(), POSE_TARGET_SKILL);

    press(place(result, TS_AGAIN));
    EXPECT_EQ(sent(), std::vector<std::string>{line("GFL", {TARGET})});
    serverLine("GFL", {}, "Bob|0|");
    list = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(list, nullptr);
    tick();
    EXPECT_EQ(findOpenWindow(WINDOW_TARGET_SKILLS), nullptr);
    EXPECT_EQ(counts(), (Counts{2, 0, 1, 1}));
    press(place(list, LS_CANCEL));
    tick(2);
    EXPECT_EQ(count(sent(), acs(POSE_NONE)), 1);
    EXPECT_EQ(counts(), (Counts{1, 0, 0, 0}));
    closeSkills();
    expectAllReleased();

    // Two answers before the list has opened: one list, held once.
    abilities(TARGET, false);
    press(row(0));
    serverLine("GFL", {}, "Bob|0|");
    serverLine("GFL", {}, "Bob|0|");
    list = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(list, nullptr);
    tick(30);
    EXPECT_EQ(counts(), (Counts{2, 0, 1, 1}));
    press(place(list, LS_CANCEL));
    tick(2);
    closeSkills();
    expectAllReleased();
}

// The target skill's entries answered while another chain's window 46 is
// open: that window closes with its own chain's answer, and the target
// skill's hold is taken back by its own window only.
TEST_F(WorkChainTest, TheEntriesReplacingAnotherChainsWindow46AnswerEachChain)
{
    static std::vector<int> otherAnswers;
    otherAnswers.clear();
    static const CHAR_SEL_ROW otherRow{"Other", 1, 10, 10, 5, 5, 0, 0};
    abilities(TARGET, false);
    press(row(0));
    serverLine("GFL", {}, "Bob|0|");
    WINDOW* list = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(list, nullptr);
    tick();
    press(place(list, LS_ROW_AREA + 1));
    // Another chain asks for its own entries before the answer comes.
    openCharacterSelect(&otherRow, 1, [](int code, const char*) {
        otherAnswers.push_back(code);
        return 1;
    });
    ASSERT_NE(waitOpen(WINDOW_CHAR_SELECT_LIST), nullptr);
    tick();
    EXPECT_EQ(counts(), (Counts{1, 0, 0, 0}));
    serverLine("GPD", {}, "Bob|5|0|30|40|10|20|");
    tick(30);
    ASSERT_NE(findOpenWindow(WINDOW_CHAR_SELECT_LIST), nullptr);
    EXPECT_EQ(otherAnswers, std::vector<int>{DLG_CLOSED});
    EXPECT_EQ(counts(), (Counts{2, 0, 1, 1}));
    EXPECT_EQ(charSelectWindow.charSelCount, 1);
    closeAllWindows();
    tick();
    EXPECT_EQ(otherAnswers, std::vector<int>{DLG_CLOSED});
    expectAllReleased();
}

// Two results of a target skill before window 13 has opened: one window,
// one hold, taken back when it closes.
TEST_F(WorkChainTest, TwoTargetResultsBeforeTheWindowOpensHoldItOnce)
{
    skillUse.targetSkill = TARGET;
    serverLine("TU", {1, TU_TARGET}, "6|0|0|0|0|0|1");
    serverLine("TU", {0, TU_TARGET}, "6|0|0|0|0|0|0");
    WINDOW* w = waitOpen(WINDOW_TARGET_SKILLS);
    ASSERT_NE(w, nullptr);
    tick(30);
    EXPECT_EQ(counts(), (Counts{1, 0, 1, 1}));
    press(place(w, TS_CLOSE));
    tick();
    EXPECT_EQ(findOpenWindow(WINDOW_TARGET_SKILLS), nullptr);
    expectAllReleased();
}

// A battle starting while a window of the chain still opens: the task list
// drops the opening effect, and no handle of it is left behind to refuse
// the next opening or to be deleted again.
TEST_F(WorkChainTest, AnOpeningDroppedByTheBattleStartLeavesNoHandleBehind)
{
    constexpr int BATTLE_HUD_STEP = 1;
    struct Case {
        const char* what;
        int window;
        void (*start)();
    } cases[] = {
        {"the skill window", WINDOW_SKILLS, [] { uiHooks.openSkillWindow(); }},
        {"crafting", WINDOW_PRODUCTION,
         [] {
             abilities(CRAFT, false);
             press(row(0));
             rest();
             press(row(0));
         }},
        {"gathering", WINDOW_GATHERING,
         [] {
             abilities(GATHER, false);
             press(row(0));
         }},
        {"a target skill's result", WINDOW_TARGET_SKILLS,
         [] {
             serverLine("TU", {1, TU_TARGET}, "6|0|0|0|0|0|1");
         }},
    };
    serverLine("IR", {CRAFT}, kRecipe);
    skillUse.targetSkill = TARGET;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 2; round++) {
            c.start();
            ASSERT_EQ(findOpenWindow(c.window), nullptr);
            procNo = PROC_FIELD;
            procSubNo = FIELD_BATTLE_CAPTURE;
            resetWindowsForProc();
            deleteAllAction();
            runAction();
            procNo = PROC_BATTLE;
            procSubNo = BATTLE_HUD_STEP;
            resetWindowsForProc();
            EXPECT_EQ(battleHooks.isSkillWindowUp(), 0);
            battleHooks.closeSkillWindow();
            EXPECT_EQ(skillWindow.opening, nullptr);
            EXPECT_EQ(skillUse.targetSkillOpening, nullptr);
            expectAllReleased();
            procNo = PROC_FIELD;
            procSubNo = 0;
            tick(30);
        }
        // Back in the field the window opens again.
        c.start();
        EXPECT_NE(waitOpen(c.window), nullptr);
        closeAllWindows();
        tick();
        resetSkillSessions();
        sent();
    }
}

// The battle's skill command: the skill window asked to close while it still
// opens does not open after all (its choice would come out of turn).
TEST_F(WorkChainTest, TheBattleClosingTheSkillWindowWhileItOpensDropsTheOpening)
{
    static int chosen;
    chosen = -1;
    addSkill(5, SKILL_CAT_BATTLE);
    addAbility(5, 0, 0);
    skillMask = 1 << 5;
    ownBattlePosition = 0;
    fighter(0, 50);
    battleHooks.openSkillSelect([](int skill, int) { chosen = skill; });
    EXPECT_EQ(battleHooks.isSkillWindowUp(), 1);
    battleHooks.closeSkillWindow();
    EXPECT_EQ(battleHooks.isSkillWindowUp(), 0);
    tick(30);
    EXPECT_EQ(skills(), nullptr);
    EXPECT_EQ(chosen, -1);
}

// A technique picked from the pet's list is remembered; on the pet's next
// turn it is kept while the bit of its list position is in the turn's mask.
TEST_F(WorkChainTest, ThePetsRememberedTechniqueIsKeptByItsListPosition)
{
    struct Case {
        const char* what;
        int mask;
        int menu;
    } cases[] = {
        {"its position allowed", 0x1, PETMENU_PICK_TARGET},
        {"only the bit of its index", 0x8, PETMENU_OPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        PET_DATA& pet = petTable[1];
        pet.used = 1;
        pet.state = 2;   // in battle
        for (int t : {0, 3}) {
            pet.techs[t].used = 1;
            std::snprintf(pet.techs[t].name, sizeof pet.techs[t].name, "tech%d", t);
            pet.techs[t].valueT6 = TGT_NEEDED | TGT_OTHER_SIDE;
            pet.techs[t].valueT7 = 10;
        }
        // Technique 3 is listed first.
        pet.techOrder[0] = {1, 3, 0};
        pet.techOrder[1] = {1, 0, 0};
        for (int k = 2; k < PET_TECH_COUNT; k++)
            pet.techOrder[(size_t)k] = {0, -1, 0};
        ownBattlePosition = 0;
        fighter(0, 50);
        fighter(5, 50);   // the pet behind the player
        turnFlags = TURN_PET_IN_BATTLE;
        petTechMask = 0x1;
        commandState.battleInputState = INPUT_PET_TURN;
        updateCommandInput();
        ASSERT_NE(waitSkills(), nullptr);
        rest();
        press(row(0));
        ASSERT_EQ(commandState.rememberedPetTech, 3);
        tick(3);
        // The next turn.
        petTechMask = c.mask;
        commandState.battleInputState = INPUT_PET_TURN;
        updateCommandInput();
        EXPECT_EQ(commandState.petMenuState, c.menu);
        closeAllWindows();
        tick(30);
    }
}

// The battle's skill command through the skill window: the skill, its
// ability, the battle's target choice and the "B" line; and the pass button
// of the pet's techniques.
TEST_F(WorkChainTest, TheBattlesSkillCommandGoesThroughTheSkillWindowToTheBLine)
{
    constexpr int ENEMY = 15;
    addSkill(5, SKILL_CAT_BATTLE);
    addAbility(5, 0, 0).valueU5Low = TGT_NEEDED | TGT_OTHER_SIDE | TGT_SHAPE_ONE;
    skillMask = 1 << 5;
    procNo = PROC_BATTLE;
    procSubNo = BATTLE_COMMAND_INPUT;
    ownBattlePosition = 0;
    for (int p : {0, ENEMY}) {
        pCombatant[(size_t)p] = createCombatant(p);
        pCombatant[(size_t)p]->fp = 50;
        pCombatant[(size_t)p]->lp = 50;
    }
    turnFlags = TURN_ONE_COMMAND;
    startCommandInput();
    updateCommandInput();
    ASSERT_EQ(commandState.battleInputState, INPUT_CHAR_COMMAND);
    for (int f = 0; f < 40 && battleMenuWindow.battleMenuSlide != SLIDE_SHOWN; f++)
        tick();
    ASSERT_EQ(battleMenuWindow.battleMenuSlide, SLIDE_SHOWN);
    sent();

    uiHooks.chooseBattleSkill();
    ASSERT_NE(waitSkills(), nullptr);
    rest();
    EXPECT_EQ(skillWindow.skillWindowMode, SKM_BATTLE_SKILLS);
    press(row(0));
    EXPECT_EQ(skillWindow.skillWindowMode, SKM_ABILITY_SELECT);
    press(row(0));
    tick(3);
    EXPECT_EQ(skills(), nullptr);
    EXPECT_EQ(commandState.skillLevelPending, 1);
    EXPECT_TRUE(sent().empty());
    // The enemy picked.
    ACTION* enemy = pCombatant[ENEMY];
    ASSERT_TRUE(enemy->flags & ACT_TARGETABLE);
    enemy->dispNo = 77;
    hoverDispNo = 77;
    updateCommandInput();
    mouse.events = MOUSE_LEFT_DOWN;
    updateCommandInput();
    mouse.events = 0;
    EXPECT_EQ(sent(), std::vector<std::string>{line("B", {}, "S|5|0|F")});
    EXPECT_EQ(counts(), (Counts{0, 0, 0, 0}));

    // The pet's techniques, none usable: the pass button passes the turn.
    PET_DATA& pet = petTable[1];
    pet.used = 1;
    pet.state = 2;   // in battle
    pet.techs[0].used = 1;
    std::snprintf(pet.techs[0].name, sizeof pet.techs[0].name, "tech0");
    makePetTechOrder(pet.techs, pet.techOrder, PET_TECH_COUNT);
    petTechMask = 0;
    pCombatant[5] = createCombatant(5);
    turnFlags = TURN_PET_IN_BATTLE;
    commandState.rememberedPetTech = -1;
    commandState.battleInputState = INPUT_PET_TURN;
    updateCommandInput();
    ASSERT_NE(waitSkills(), nullptr);
    rest();
    EXPECT_EQ(skillWindow.skillWindowMode, SKM_PET_TECHS);
    ASSERT_TRUE(shown(SKW_PASS));
    sent();
    press(control(SKW_PASS));
    EXPECT_EQ(sent(), std::vector<std::string>{line("B", {}, "W|FF")});
    tick(3);
    EXPECT_EQ(skills(), nullptr);
    pCombatant.fill(nullptr);
}

// A battle starting, the log-out, or another work skill starting in the
// middle of each chain begun from the skill window: everything is released
// (the skill window's holds too) and nothing is sent late.
TEST_F(WorkChainTest, EachChainStoppedInTheMiddleReleasesEverythingAndSendsNothingLate)
{
    enum Step { CRAFTING, GATHER_WAITING, TARGET_LIST, TARGET_DETAILS, TARGET_RESULT };
    enum Way { BATTLE_START, LOG_OUT, OTHER_WORK };
    struct Chain {
        const char* what;
        Step step;
        int window;
    } chains[] = {
        {"crafting at work", CRAFTING, WINDOW_PRODUCTION},
        {"gathering waiting for its result", GATHER_WAITING, WINDOW_GATHERING},
        {"the target list", TARGET_LIST, WINDOW_LIST_SELECT_2},
        {"the target's entries", TARGET_DETAILS, WINDOW_CHAR_SELECT_LIST},
        {"the target skill's result", TARGET_RESULT, WINDOW_TARGET_SKILLS},
    };
    serverLine("IR", {CRAFT}, kRecipe);
    for (const Chain& c : chains) {
        for (Way way : {BATTLE_START, LOG_OUT, OTHER_WORK}) {
            SCOPED_TRACE(testing::Message() << c.what << ", way " << way);
            procNo = PROC_FIELD;
            procSubNo = 0;
            playerStatus.rebirthValue = 1;
            put(0, IRON);
            put(1, WOOD);
            switch (c.step) {
            case CRAFTING: {
                abilities(CRAFT, true);
                press(row(0));
                serverLine("IR", {CRAFT}, kRecipe);
                rest();
                press(row(0));
                WINDOW* w = waitOpen(WINDOW_PRODUCTION);
                ASSERT_NE(w, nullptr);
                tick();
                dragDrop(cell(0), place(w, PRW_SLOT));
                dragDrop(cell(1), place(w, PRW_SLOT + 1));
                pressOn(w, PRW_EXECUTE);
                ASSERT_EQ(skillUse.produceMode, PRODUCE_CRAFT_WORKING);
                break;
            }
            case GATHER_WAITING:
                abilities(GATHER, true);
                press(row(0));
                ASSERT_NE(waitOpen(WINDOW_GATHERING), nullptr);
                tick();
                later(6501);
                ASSERT_EQ(gatherWindow.workState, GS_WAITING);
                break;
            default: {
                abilities(TARGET, true);
                press(row(0));
                serverLine("GFL", {}, "Bob|0|");
                WINDOW* list = waitOpen(WINDOW_LIST_SELECT_2);
                ASSERT_NE(list, nullptr);
                tick();
                if (c.step == TARGET_LIST)
                    break;
                press(place(list, LS_ROW_AREA + 1));
                serverLine("GPD", {}, "Bob|5|0|30|40|10|20|");
                WINDOW* details = waitOpen(WINDOW_CHAR_SELECT_LIST);
                ASSERT_NE(details, nullptr);
                tick();
                if (c.step == TARGET_DETAILS)
                    break;
                press(place(details, CSEL_AREA));
                serverLine("TU", {1, TU_TARGET}, "6|0|0|0|0|0|1");
                ASSERT_NE(waitOpen(WINDOW_TARGET_SKILLS), nullptr);
                tick();
                break;
            }
            }
            ASSERT_NE(findOpenWindow(c.window), nullptr);
            EXPECT_EQ(itemSlotLock[REBIRTH_SLOT] > 0, true);
            sent();
            switch (way) {
            case BATTLE_START:
                procSubNo = FIELD_BATTLE_CAPTURE;
                resetWindowsForProc();
                break;
            case LOG_OUT:
                procNo = PROC_LOGOUT;
                resetWindowsForProc();
                break;
            case OTHER_WORK: {
                int other = c.window == WINDOW_GATHERING ? WINDOW_PRODUCTION : WINDOW_GATHERING;
                if (other == WINDOW_GATHERING)
                    skillUse.gatherOpening = startGather(GATHER, 0);
                else
                    skillUse.produceOpening = startItemSkill(ITEM_SKILL, 0);
                ASSERT_NE(waitOpen(other), nullptr);
                tick();
                EXPECT_EQ(findOpenWindow(c.window), nullptr);
                // The new work holds the skill use: rebirth stays.
                EXPECT_EQ(rebirthOn, 1);
                EXPECT_FALSE(sentCommand(sent(), "AC"));
                closeAllWindows();
                break;
            }
            }
            tick(3);
            procNo = PROC_FIELD;
            procSubNo = 0;
            std::vector<std::string> lines = sent();
            EXPECT_EQ(count(lines, ac('>')) + count(lines, line("AC", {walkTargetX, walkTargetY, '>'})), 1);
            EXPECT_EQ(skills(), nullptr);
            expectAllReleased();
            later(20000);
            EXPECT_FALSE(sentCommand(sent(), "TU"));
            for (int s = EQUIP_SLOT_COUNT; s < ITEM_SLOT_COUNT; s++)
                itemTable[s] = ITEM_DATA{};
            rebirthOn = 0;
            resetSkillSessions();
        }
    }
}

}   // namespace
