/*
 * Tests the window that reports the result of a skill used on a target, and the choice of the
 * player's working sprite. The fixture prepares the skill and the target's name, result() feeds in
 * a server answer through recvTU(), and the tests read the lines, sounds and figure of the window
 * that opens. Skill kind and target name come from the shared skillTargets record, not from the
 * answer, so they must be set beforehand. Pressing again starts from skillUse and asks the server
 * for the targets anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/draw_attr.h"
#include "net/handlers_items.h"
#include "windows/character/gather.h"
#include "windows/character/skilltargets.h"
#include "windows/character/targetskill.h"
#include "windows/character/workresult.h"
#include "work_fixture.h"

namespace {

constexpr int SKILL = 4, ROW = 0;

// Fills with blanks on the right, as %-16s does: "Bob" at width 16 gets 13. The name must not be
// longer than the width, because the subtraction is unsigned.
std::string pad(const std::string& name, size_t width) { return name + std::string(width - name.size(), ' '); }

class TargetSkillTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        // The ability costs 10 FP, the limit that the run-again test probes with 10 and 9.
        giveSkill(SKILL, 223, ROW, 10);
        skillUse.targetSkill = SKILL;
        skillUse.workAbilityRow = ROW;
        std::strcpy(skillTargets.skillTargetName.data(), "Bob");
    }

    // Plays one server answer and returns the window it opens. Callers check for null before they
    // read it.
    static WINDOW* result(int kind, int success, const char* text)
    {
        // Must come before recvTU(), since the kind is not among its arguments and it decides how
        // the outcome is worded.
        skillTargets.targetSkillKind = kind;
        recvTU(0, success, 3, text);
        WINDOW* w = waitOpen(WINDOW_TARGET_SKILLS);
        tick();
        return w;
    }
};

// The last field of the answer is the outcome, and its meaning depends on kind and success. For
// first aid that worked it is the LP healed, so 35 appears in the text; for a treatment that
// worked, 4 is a full cure and 1 a partial one. On failure, 0 means that the aid or treatment
// could not be done at all.
TEST_F(TargetSkillTest, TheResultIsWrittenByTheSkillAndItsOutcome)
{
    // %-22s에의 / %-16s의 수당에 성공 / %-16s의 치료에 성공 / %-16s의 치료에 실패
    const std::string toBob = pad("Bob", 22) + "\xbf\xa1\xc0\xc7";
    // Aid and treatment lines pad the name to 16 places, the general line to 22. A treatment that
    // failed with outcome 0 falls back to the general line.
    const std::string aided = pad("Bob", 16) + "\xc0\xc7 \xbc\xf6\xb4\xe7\xbf\xa1 \xbc\xba\xb0\xf8";
    const std::string treated = pad("Bob", 16) + "\xc0\xc7 \xc4\xa1\xb7\xe1\xbf\xa1 \xbc\xba\xb0\xf8";
    const std::string untreated = pad("Bob", 16) + "\xc0\xc7 \xc4\xa1\xb7\xe1\xbf\xa1 \xbd\xc7\xc6\xd0";
    struct Case {
        int kind, success, outcome;
        std::string first;
        const char* second;
    } cases[] = {
        // 　변장에 성공했습니다! / 　변장에 실패했습니다!
        {TSK_DISGUISE, 1, 0, toBob,
         "\xa1\xa1\xba\xaf\xc0\xe5\xbf\xa1 \xbc\xba\xb0\xf8\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! "},
        {TSK_DISGUISE, 0, 0, toBob,
         "\xa1\xa1\xba\xaf\xc0\xe5\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! "},
        // 　변신에 성공했습니다! / 　변신에 실패했습니다!
        {TSK_TRANSFORM, 1, 0, toBob,
         "\xa1\xa1\xba\xaf\xbd\xc5\xbf\xa1 \xbc\xba\xb0\xf8\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! "},
        {TSK_TRANSFORM, 0, 0, toBob,
         "\xa1\xa1\xba\xaf\xbd\xc5\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! "},
        // 　LP를 35 회복했습니다. / 　수당에 실패했습니다! / 　수당은 할 수 없었습니다!
        {TSK_FIRST_AID, 1, 35, aided, "\xa1\xa1LP\xb8\xa6 35 \xc8\xb8\xba\xb9\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. "},
        {TSK_FIRST_AID, 0, 1, toBob,
         "\xa1\xa1\xbc\xf6\xb4\xe7\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! "},
        {TSK_FIRST_AID, 0, 0, toBob,
         "\xa1\xa1\xbc\xf6\xb4\xe7\xc0\xba \xc7\xd2 \xbc\xf6 \xbe\xf8\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9! "},
        // 상처가 완쾌 했습니다. / 상처가 조금 회복했습니다.
        {TSK_TREATMENT, 1, 4, treated, "\xbb\xf3\xc3\xb3\xb0\xa1 \xbf\xcf\xc4\xe8 \xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. "},
        {TSK_TREATMENT, 1, 1, treated,
         "\xbb\xf3\xc3\xb3\xb0\xa1 \xc1\xb6\xb1\xdd \xc8\xb8\xba\xb9\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. "},
        // 　상처가 악화되어 영혼이 빠졌습니다. / 　상처가 악화되었습니다. / (nothing)
        {TSK_TREATMENT, 0, 3, untreated,
         "\xa1\xa1\xbb\xf3\xc3\xb3\xb0\xa1 \xbe\xc7\xc8\xad\xb5\xc7\xbe\xee \xbf\xb5\xc8\xa5\xc0\xcc "
         "\xba\xfc\xc1\xb3\xbd\xc0\xb4\xcf\xb4\xd9. "},
        {TSK_TREATMENT, 0, 2, untreated,
         "\xa1\xa1\xbb\xf3\xc3\xb3\xb0\xa1 \xbe\xc7\xc8\xad\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9. "},
        {TSK_TREATMENT, 0, 1, untreated, ""},
        // 　치료는 할 수 없었습니다!
        {TSK_TREATMENT, 0, 0, toBob,
         "\xa1\xa1\xc4\xa1\xb7\xe1\xb4\xc2 \xc7\xd2 \xbc\xf6 \xbe\xf8\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9! "},
    };
    // This graphic has no second work set, so a success must show WA_ACT and not WA_ACT_2.
    playerStatus.graphicNo = 90000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.success << " " << c.outcome);
        std::string answer = "6|0|0|0|0|0|" + std::to_string(c.outcome);
        // Drops earlier sounds, so that the count below covers this answer alone.
        heardAll();
        WINDOW* w = result(c.kind, c.success, answer.c_str());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, TS_LINE), c.first);
        EXPECT_EQ(text(w, TS_LINE + 1), std::string(c.second));
        EXPECT_EQ(text(w, TS_LINE + 2), std::string("\xbd\xba\xc5\xb3 \xb0\xe6\xc7\xe8\xc4\xa1 +6"));
        EXPECT_EQ(text(w, TS_LINE + 3), std::string());
        std::vector<int> sounds = heardAll();
        // Other sounds may be heard as well, so the test counts the one for the outcome instead of
        // comparing the whole list.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), c.success ? 57 : 58), 1);
        EXPECT_EQ(figure(w, TS_FIGURE)->action, c.success ? WA_ACT : WA_FAIL);
        // The next case must get a newly opened window, not find this one still open.
        closeAllWindows();
        tick();
        sent();
    }
}

// An answer that arrives while a gathering window is open must close that window and leave just
// the result's own counts. Compared with the answers above, the third and fourth fields are now 1:
// the level-up text takes the place of the experience line and the STM gain fills the fourth.
TEST_F(TargetSkillTest, TheResultClosesTheWorkWindowsAndTheFigureFollowsThePlayersGraphic)
{
    giveSkill(2, 225, 1, 10);
    startGather(2, 1);
    ASSERT_NE(waitOpen(WINDOW_GATHERING), nullptr);
    playerStatus.graphicNo = 110355;
    WINDOW* w = result(TSK_FIRST_AID, 1, "6|0|1|1|0|0|35");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(isOpen(WINDOW_GATHERING));
    EXPECT_EQ(counts(), (Counts{1, 0, 1, 1}));
    // 레벨업! / 　STM +1
    EXPECT_EQ(text(w, TS_LINE + 2), std::string("\xb7\xb9\xba\xa7\xbe\xf7! "));
    EXPECT_EQ(text(w, TS_LINE + 3), std::string("\xa1\xa1STM +1"));
    ACTION* f = figure(w, TS_FIGURE);
    EXPECT_EQ(f->action, WA_ACT_2);
    EXPECT_EQ(f->animNo, 110352);
    EXPECT_EQ(f->dir, 5);
    EXPECT_TRUE(f->attrFlagBits & DRAW_BASE_PALETTE);
    // The figure is not created anew: the same ACTION must take action, sprite and palette flag
    // from the changed graphic at the next tick, and the flag has to be cleared again.
    playerStatus.graphicNo = 100902;
    tick();
    EXPECT_EQ(f->action, WA_ACT);
    EXPECT_EQ(f->animNo, 100902);
    EXPECT_FALSE(f->attrFlagBits & DRAW_BASE_PALETTE);
}

// The FP are compared with the ability's cost when the button is pressed: exactly 10 is enough,
// while 9 sends nothing and changes the button's graphic.
TEST_F(TargetSkillTest, RunAgainAsksForTheTargetsWhenTheFpSuffice)
{
    struct Case {
        int fp;
        std::vector<std::string> sent;
        int sound;
    } cases[] = {{10, {line("GFL", {SKILL})}, 51}, {9, {}, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fp);
        playerStatus.fp = c.fp;
        WINDOW* w = result(TSK_FIRST_AID, 1, "6|0|0|0|0|0|1");
        ASSERT_NE(w, nullptr);
        sent();
        heardAll();
        press(w, TS_AGAIN);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(heardAll(), std::vector<int>{c.sound});
        if (c.fp < 10) {
            EXPECT_EQ(static_cast<CTL_IMAGE_DATA*>(w->controls[TS_AGAIN].data)->graphicNo, 244274);
        }
        // Closing must give back all the counts, or the next case would start with leftovers.
        press(w, TS_CLOSE);
        tick();
        EXPECT_FALSE(isOpen(WINDOW_TARGET_SKILLS));
        EXPECT_EQ(counts(), (Counts{0, 0, 0, 0}));
    }
}

// Where there is no second set the sprite is the graphic itself and the second argument has no
// effect, as with 100902 and -2. For 100000, 100031, 105050 and 106800 the result is the graphic
// plus 2 plus that argument: 100031 + 2 - 1 = 100032. 100900 has a second set but keeps its
// number, so the two functions have to be checked separately.
TEST(WorkSprite, TheWorkingSpriteOfEachGraphicRange)
{
    struct Case {
        int g, k, sprite;
        bool second;
    } cases[] = {
        {100000, -2, 100000, true}, {100031, -1, 100032, true}, {100900, 0, 100900, true},  {100902, -2, 100902, false},
        {105050, 0, 105052, true},  {106800, 0, 106802, true},  {106801, 0, 106801, false}, {110359, -1, 110357, true},
        {110374, 0, 110374, false}, {99999, 0, 99999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g);
        EXPECT_EQ(workSprite(c.g, c.k), c.sprite);
        EXPECT_EQ(usesSecondWorkSet(c.g), c.second);
    }
}

}   // namespace
