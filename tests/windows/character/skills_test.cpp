#include <gtest/gtest.h>

#include "battle/status.h"
#include "skill_fixture.h"
#include "ui/controls.h"
#include "ui/hud.h"
#include "ui/shortcuts.h"

namespace {

class SkillWindowTest : public SkillTest {
protected:
    static int top() { return skillWindow.skillListTop; }
};

// Coming back from a skill's abilities the list shows that skill in its last
// row; with fewer than eleven skills there is nothing to scroll.
TEST_F(SkillWindowTest, TheListScrollsToTheSkillItComesBackFromAndNoFurtherThanItsEnd)
{
    struct Case {
        int skills;
        int scrollTo;   // the list top before the skill's row is pressed
        int position;
        int top;   // after the back button
        bool thumb;
        int pageDownSound;
        int topAfterPage;
    } cases[] = {
        {15, 3, 12, 3, true, WSND_MOVE, 5},
        {15, 0, 5, 0, true, WSND_MOVE, 5},
        {8, 0, 7, 0, false, WSND_REFUSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skills << " skills, position " << c.position);
        restart();
        addSkills(c.skills);
        openList();
        for (int i = 0; i < c.scrollTo; i++) {
            mouse.pulses = MOUSE_HELD_LEFT;
            at(control(SKW_DOWN), 0);
        }
        ASSERT_EQ(top(), c.scrollTo);
        press(row(c.position - c.scrollTo));
        ASSERT_EQ(skillWindow.skillWindowMode, SKM_ABILITIES);
        EXPECT_EQ(skillWindow.skillWindowSkill, skillOrder[c.position].index);
        press(control(SKW_BACK));
        EXPECT_EQ(skillWindow.skillWindowMode, SKM_SKILLS);
        EXPECT_EQ(top(), c.top);
        rest();
        EXPECT_EQ(shown(SKW_THUMB), c.thumb);
        heard();
        press(control(SKW_PAGE_DOWN));
        EXPECT_EQ(heard(), std::vector<int>{c.pageDownSound});
        EXPECT_EQ(top(), c.topAfterPage);
        // At the end the down arrow refuses.
        mouse.pulses = MOUSE_HELD_LEFT;
        at(control(SKW_DOWN), 0);
        EXPECT_EQ(top(), c.topAfterPage);
        EXPECT_EQ(heard(), std::vector<int>{WSND_REFUSE});
    }
}

// A skill row put down on another asks the server to swap them, once until
// its "CS" answer; a row put on itself, a row while work holds the rows and
// an item carried onto a row do nothing.
TEST_F(SkillWindowTest, ASkillRowPutOnAnotherSwapsThemOnceUntilTheServerAnswers)
{
    struct Case {
        const char* what;
        int from, to;
        int pending;
        int rowLock;
        bool sends;
    } cases[] = {
        {"onto another row", 0, 2, 0, 0, true},
        {"onto itself", 1, 1, 0, 0, false},
        {"a second drop before the answer", 0, 2, 1, 0, false},
        {"while the rows are locked", 0, 2, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        addSkills(4);
        openList();
        skillSwapPending = c.pending;
        skillUse.skillRowLock = (uint8_t)c.rowLock;
        at(row(c.from), MOUSE_RIGHT_DOWN);
        at(row(c.to));
        at(row(c.to), MOUSE_RIGHT_DOWN);
        rest();
        std::vector<std::string> expected;
        if (c.sends)
            expected.push_back(line("SKSW", {skillOrder[c.from].index, skillOrder[c.to].index}));
        EXPECT_EQ(sent(), expected);
        EXPECT_EQ(skillSwapPending, c.sends || c.pending ? 1 : 0);
        EXPECT_EQ(dragState.kind, 0);
    }

    // An item from the bag let go on a skill row is taken there: no swap,
    // and it does not fall to the ground.
    restart();
    addSkills(4);
    putItem(8, "Potion", 20010);
    WINDOW* items = openItems();
    ASSERT_NE(items, nullptr);
    openList();
    press(bagPoint(items, 0));
    at(row(1));
    press(row(1));
    rest();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(dragState.kind, 0);
    EXPECT_EQ(skillSwapPending, 0);
}

// The battle's choosers: a skill whose bit of the turn's mask is clear is
// grey and refused; an ability is usable down to FP equal to its cost after
// the skill's FP percentage.
TEST_F(SkillWindowTest, BattleChoosersOfferWhatTheMaskAndTheFpAllow)
{
    static int chosenSkill, chosenRow;
    struct Case {
        const char* what;
        bool maskBit;
        int fp;
        bool abilityUsable;
        bool toAbilities;
        bool chosen;
    } cases[] = {
        {"mask bit clear", false, 50, true, false, false},
        {"FP equal to the cost", true, 30, true, true, true},
        {"FP one short", true, 29, true, true, false},
        {"ability not usable", true, 50, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        chosenSkill = chosenRow = -1;
        addSkill(0, SKILL_CAT_GATHER);
        addSkill(1, SKILL_CAT_BATTLE).valueS10 = 50;   // FP percent: cost 60 takes 30
        addSkill(2, SKILL_CAT_RIDING);
        addAbility(1, 2, 60, c.abilityUsable);
        skillMask = c.maskBit ? 0x6 : 0x4;
        ownBattlePosition = 0;
        fighter(0, c.fp);
        battleHooks.openSkillSelect([](int skill, int r) {
            chosenSkill = skill;
            chosenRow = r;
        });
        ASSERT_NE(waitSkills(), nullptr);
        rest();
        heard();
        // Skill 0 gathers and is not listed: skill 1 is the first row.
        ASSERT_EQ(texts("skill1").size(), 1u);
        EXPECT_EQ(texts("skill1")[0].color & 0x7F, c.maskBit ? 0 : 7);
        EXPECT_EQ(texts("skill0").size(), 0u);
        press(row(0));
        EXPECT_EQ(heard(), std::vector<int>{c.maskBit ? WSND_MOVE : WSND_REFUSE});
        EXPECT_EQ(skillWindow.skillWindowMode, c.toAbilities ? SKM_ABILITY_SELECT : SKM_BATTLE_SKILLS);
        if (c.toAbilities) {
            press(row(2));
            EXPECT_EQ(heard(), std::vector<int>{c.chosen ? WSND_MOVE : WSND_REFUSE});
            rest();
            EXPECT_EQ(skills() == nullptr, c.chosen);
        }
        EXPECT_EQ(chosenSkill, c.chosen ? 1 : -1);
        EXPECT_EQ(chosenRow, c.chosen ? 2 : -1);
    }
}

// The pet's techniques: with none usable the pass button stands and passes
// the turn (-1); one usable technique hides it.
TEST_F(SkillWindowTest, ThePassButtonShowsOnlyWhenNoTechniqueCanBeUsed)
{
    static int chosen;
    struct Case {
        const char* what;
        int mask;
        int fp;
        bool pass;
    } cases[] = {
        {"every technique masked", 0x0, 50, true},
        {"every technique too dear", 0x3, 5, true},
        {"one usable", 0x2, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        chosen = -2;
        PET_DATA& pet = petTable[1];
        pet.used = 1;
        pet.state = 2;   // in battle
        std::snprintf(pet.name, sizeof pet.name, "pet");
        for (int t = 0; t < 2; t++) {
            pet.techs[t].used = 1;
            std::snprintf(pet.techs[t].name, sizeof pet.techs[t].name, "tech%d", t);
            pet.techs[t].valueT7 = 10;
        }
        makePetTechOrder(pet.techs, pet.techOrder, PET_TECH_COUNT);
        petTechMask = c.mask;
        ownBattlePosition = 0;
        fighter(5, c.fp);   // the pet's place behind the player
        battleHooks.openPetSkillSelect([](int tech) { chosen = tech; });
        ASSERT_NE(waitSkills(), nullptr);
        rest();
        EXPECT_EQ(shown(SKW_PASS), c.pass);
        heard();
        if (c.pass) {
            press(control(SKW_PASS));
            EXPECT_EQ(chosen, -1);
            EXPECT_EQ(heard(), std::vector<int>{WSND_MOVE});
        } else {
            press(row(1));
            EXPECT_EQ(chosen, 1);
        }
        rest();
        EXPECT_EQ(skills(), nullptr);
    }
}

// Ctrl+W and the bottom bar's skill button open the list in mode 0, from
// whatever mode the window was left in.
TEST_F(SkillWindowTest, TheShortcutAndTheBottomBarOpenTheSkillList)
{
    for (bool bar : {false, true}) {
        SCOPED_TRACE(bar ? "bottom bar" : "Ctrl+W");
        restart();
        addSkills(3);
        skillWindow.skillWindowMode = SKM_ABILITIES;
        if (bar) {
            WINDOW* b = openWindow(WINDOW_BOTTOM_BAR);
            ASSERT_NE(b, nullptr);
            const CONTROL& c = b->controls[barButtonControl(BAR_SKILLS)];
            press({b->x + c.x + c.w / 2, b->y + c.y + c.h / 2});
        } else {
            keyState[plat::VKEY_CONTROL] = KEY_HOLD;
            keyState['W'] = KEY_TRIGGER | KEY_REPEAT;
            handleShortcutKeys();
            keyState[plat::VKEY_CONTROL] = 0;
            keyState['W'] = 0;
        }
        ASSERT_NE(waitSkills(), nullptr);
        EXPECT_EQ(skillWindow.skillWindowMode, SKM_SKILLS);
        EXPECT_EQ(skillUse.skillSessionCount, 0);
    }
}

}   // namespace
