#include <gtest/gtest.h>

#include "core/chardata.h"
#include "core/proc.h"
#include "field/chara.h"
#include "net/hooks.h"
#include "skill_fixture.h"
#include "ui/winsys.h"
#include "windows/character/gather.h"

namespace {

constexpr char kFpShort[] = "FP\xB0\xA1 \xBA\xCE\xC1\xB7\xC7\xD5\xB4\xCF\xB4\xD9. ";   // FP가 부족합니다.
constexpr char kBagFull[] = "\xBE\xC6\xC0\xCC\xC5\xDB\xB6\xF5\xBF\xA1 \xBA\xF3 \xB0\xF7\xC0\xCC "
                            "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 아이템란에 빈 곳이 없습니다.

class SkillUseTest : public SkillTest {
protected:
    void SetUp() override
    {
        SkillTest::SetUp();
        playerStatus.rebirthValue = 1;
        playerStatus.rebirthTimeLeft = 60000;
    }

    static std::string ac(int code) { return line("AC", {40, 30, code}); }

    // A crafting skill 0 with one ability and one recipe, its abilities
    // shown and rebirth switched on there.
    WINDOW* craftingWithRebirth()
    {
        addSkill(0, SKILL_CAT_PRODUCTION);
        addAbility(0, 0, 0);
        addRecipe(0, 0, 500);
        WINDOW* w = openAbilities(0);
        press(control(SKW_REBIRTH));
        EXPECT_EQ(sent(), std::vector<std::string>{ac('=')});
        EXPECT_EQ(rebirthOn, 1);
        return w;
    }

    // One frame of the window loop.
    void loopFrame(int ms = 16)
    {
        host->advance((uint64_t)ms);
        newFrame();
        runWindowSystem();
    }

    static int count(const std::vector<std::string>& lines, const std::string& l)
    {
        return (int)std::count(lines.begin(), lines.end(), l);
    }
};

// The button switches rebirth only from a skill of a working category, with
// rebirth and its time, and not while work runs.
TEST_F(SkillUseTest, TheRebirthButtonSwitchesOnlyWhenAllowedAndNeverWhileWorkRuns)
{
    struct Case {
        const char* what;
        int category;
        int rebirthValue, timeLeft;
        int work;
        bool shown;
        bool switches;
    } cases[] = {
        {"allowed", SKILL_CAT_GATHER, 1, 1000, 0, true, true},
        {"work runs", SKILL_CAT_GATHER, 1, 1000, 1, true, false},
        {"no rebirth", SKILL_CAT_GATHER, 0, 1000, 0, false, false},
        {"no time left", SKILL_CAT_GATHER, 1, 0, 0, false, false},
        {"a battle skill", SKILL_CAT_BATTLE, 1, 1000, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        addSkill(0, c.category);
        playerStatus.rebirthValue = c.rebirthValue;
        playerStatus.rebirthTimeLeft = c.timeLeft;
        openAbilities(0);
        skillUse.skillWorkCount = (uint8_t)c.work;
        rest();
        EXPECT_EQ(shown(SKW_REBIRTH), c.shown);
        press(control(SKW_REBIRTH));
        EXPECT_EQ(rebirthOn, c.switches ? 1 : 0);
        EXPECT_EQ(itemSlotLock[7], c.switches ? 1 : 0);
        EXPECT_EQ(sent(), c.switches ? std::vector<std::string>{ac('=')} : std::vector<std::string>{});
        if (c.shown) {
            EXPECT_EQ(heard(), std::vector<int>{c.switches ? WSND_MOVE : WSND_REFUSE});
        }
        if (c.switches) {
            press(control(SKW_REBIRTH));
            EXPECT_EQ(sent(), std::vector<std::string>{ac('>')});
            EXPECT_EQ(rebirthOn, 0);
            EXPECT_EQ(itemSlotLock[7], 0);
        }
    }
}

// Rebirth ends with the last open skill use, once.
TEST_F(SkillUseTest, TheLastSkillUseToEndEndsRebirthOnce)
{
    addSkill(0, SKILL_CAT_GATHER);
    openAbilities(0);
    press(control(SKW_REBIRTH));
    sent();
    beginSkillSession();   // a work window's
    press(control(SKW_CLOSE));
    rest();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(rebirthOn, 1);
    endSkillSession();
    EXPECT_EQ(sent(), std::vector<std::string>{ac('>')});
    EXPECT_EQ(rebirthOn, 0);
    EXPECT_EQ(itemSlotLock[7], 0);
    endSkillSession();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(skillUse.skillSessionCount, 0);
}

// A recipe list entered with rebirth asks for the rebirth recipes (+100)
// once, shows nothing until they come, asks again only after the timeout,
// and asks for the plain ones when rebirth ends under it.
TEST_F(SkillUseTest, TheRecipeListAsksOncePerChangeAndAgainOnlyAfterTheTimeout)
{
    craftingWithRebirth();
    press(row(0));
    EXPECT_EQ(sent(), std::vector<std::string>{line("IR", {100})});
    EXPECT_EQ(skillWindow.skillWindowMode, SKM_RECIPES);
    for (int f = 0; f < 60; f++)
        loopFrame();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(texts("recipe0").empty());
    loopFrame((int)RECIPE_ASK_RETRY_MS);
    EXPECT_EQ(sent(), std::vector<std::string>{line("IR", {100})});

    // The answer.
    skillTable[0].recipeRebirth = 1;
    loopFrame();
    loopFrame((int)RECIPE_ASK_RETRY_MS);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(texts("recipe0").size(), 1u);

    // The rebirth time runs out.
    playerStatus.rebirthTimeLeft = 0;
    for (int f = 0; f < 30; f++)
        loopFrame();
    std::vector<std::string> s = sent();
    EXPECT_EQ(count(s, ac('>')), 1);
    EXPECT_EQ(count(s, line("IR", {0})), 1);
    EXPECT_EQ(s.size(), 2u);
    EXPECT_TRUE(texts("recipe0").empty());
}

// What a press on an ability does by its category when the FP, the bag or
// the mount say no.
TEST_F(SkillUseTest, AnAbilityIsUsedByItsCategoryWithinTheFpAndTheBag)
{
    static CHARA_WORK rider{};
    static ACTION player{}, mount{};
    struct Case {
        const char* what;
        int category;
        int fp;
        bool bagFull;
        bool mounted;
        const char* chat;   // the chat line added, or null
        int sound;          // besides 51
        bool sends;
    } cases[] = {
        {"gathering, full bag", SKILL_CAT_GATHER, 50, true, false, kBagFull, WSND_REFUSE, false},
        {"gathering, FP short", SKILL_CAT_GATHER, 9, false, false, kFpShort, WSND_REFUSE, false},
        {"target skill, FP short", SKILL_CAT_TARGET, 9, false, false, nullptr, 0, false},
        {"target skill", SKILL_CAT_TARGET, 10, false, false, nullptr, 0, true},
        {"riding, mounted, no FP", SKILL_CAT_RIDING, 0, false, true, nullptr, 0, true},
        {"riding on foot, no FP", SKILL_CAT_RIDING, 0, false, false, kFpShort, WSND_REFUSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        addSkill(3, c.category);
        addAbility(3, 1, 10);
        playerStatus.fp = c.fp;
        for (int slot = EQUIP_SLOT_COUNT; c.bagFull && slot < ITEM_SLOT_COUNT; slot++)
            putItem(slot, "Stone", 20010);
        rider = CHARA_WORK{};
        rider.mount = c.mounted ? &mount : nullptr;
        player = ACTION{};
        player.yobi = &rider;
        pPlayerChara = &player;
        openAbilities(0);
        int lines = chatLineCount;
        press(row(1));
        std::vector<int> sounds{WSND_MOVE};
        if (c.sound)
            sounds.push_back(c.sound);
        EXPECT_EQ(heard(), sounds);
        EXPECT_EQ(chatLineCount, lines + (c.chat ? 1 : 0));
        if (c.chat) {
            EXPECT_EQ(lastChatLine(), c.chat);
        }
        std::vector<std::string> expected;
        if (c.sends && c.category == SKILL_CAT_TARGET)
            expected.push_back(line("GFL", {3}));
        if (c.sends && c.category == SKILL_CAT_RIDING)
            expected.push_back(line("TU", {3, 1, -1}, ""));
        EXPECT_EQ(sent(), expected);
        EXPECT_EQ(skillUse.gatherOpening, nullptr);
    }
}

TEST_F(SkillUseTest, TheWorkTimeShrinksWithTheRebirthLevelAndAnUnknownLevelTakesTheFullTime)
{
    const std::pair<int, int> cases[] = {{0, 100}, {1, 95}, {6, 70}, {7, 100}, {-1, 100}, {1000, 100}};
    for (auto [level, percent] : cases)
        EXPECT_EQ(rebirthTimePercent(level), percent) << level;
}

// Swapping the slot-7 item with another keeps the rebirth lock on slot 7.
TEST_F(SkillUseTest, TheRebirthLockStaysOnSlotSevenWhenItsItemMoves)
{
    craftingWithRebirth();
    itemSlotLock[10] = 0;
    netHooks.swapItemSlotRefs(7, 10);
    EXPECT_EQ(itemSlotLock[7], 1);
    EXPECT_EQ(itemSlotLock[10], 0);
    netHooks.swapItemSlotRefs(11, 7);
    EXPECT_EQ(itemSlotLock[7], 1);
    EXPECT_EQ(itemSlotLock[11], 0);
}

// Every way out of the ability and recipe lists gives back what they hold:
// the skill use, the work step, the row lock and rebirth with its slot lock,
// ending rebirth with one "AC" '>'.
TEST_F(SkillUseTest, EveryWayOutReleasesTheCountersAndTheRebirthLock)
{
    struct Case {
        const char* what;
        bool recipes;
        void (*out)(SkillUseTest*);
    } cases[] = {
        {"close box, abilities", false, [](SkillUseTest*) { press(control(SKW_CLOSE)); }},
        {"close box, recipes", true, [](SkillUseTest*) { press(control(SKW_CLOSE)); }},
        {"back, abilities", false, [](SkillUseTest*) { press(control(SKW_BACK)); }},
        {"back twice, recipes", true,
         [](SkillUseTest*) {
             press(control(SKW_BACK));
             EXPECT_EQ(skillUse.skillWorkCount, 0);
             EXPECT_EQ(skillUse.skillRowLock, 0);
             EXPECT_EQ(skillUse.skillSessionCount, 1);
             press(control(SKW_BACK));
         }},
        {"battle start", true,
         [](SkillUseTest*) {
             procNo = PROC_FIELD;
             procSubNo = FIELD_BATTLE_CAPTURE;
             resetWindowsForProc();
         }},
        {"log-out", true,
         [](SkillUseTest*) {
             procNo = PROC_LOGOUT;
             resetWindowsForProc();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        craftingWithRebirth();
        if (c.recipes) {
            press(row(0));
            ASSERT_EQ(skillWindow.skillWindowMode, SKM_RECIPES);
            EXPECT_EQ(skillUse.skillRowLock, 1);
        }
        sent();
        c.out(this);
        rest();
        EXPECT_EQ(skillUse.skillSessionCount, 0);
        EXPECT_EQ(skillUse.skillWorkCount, 0);
        EXPECT_EQ(skillUse.skillRowLock, 0);
        EXPECT_EQ(rebirthOn, 0);
        EXPECT_EQ(itemSlotLock[7], 0);
        EXPECT_EQ(count(sent(), ac('>')), 1);
    }
}

// A second press on the ability window 12 runs starts nothing; another
// ability of the skill starts the window anew with it.
TEST_F(SkillUseTest, GatheringRestartsOnlyForAnotherAbility)
{
    addSkill(3, SKILL_CAT_GATHER, 225);
    addAbility(3, 1, 10);
    addAbility(3, 2, 10);
    playerStatus.fp = 100;
    openAbilities(0);
    press(row(1));
    ASSERT_NE(waitOpen(WINDOW_GATHERING), nullptr);
    EXPECT_EQ(gatherWindow.gatherAbility, 1);
    int work = skillUse.skillWorkCount;
    press(row(1));
    EXPECT_EQ(skillUse.skillWorkCount, work);
    press(row(2));
    EXPECT_EQ(gatherWindow.gatherAbility, 2);
}

}   // namespace
