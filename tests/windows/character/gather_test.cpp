/*
 * Plays the gathering window against a clock the tests move by hand. Work runs until its time is
 * up, a TU request goes out and the window waits, recvTU delivers the answer, the result is shown
 * for GATHER_RESULT_MS, and then the next attempt starts or the window goes idle. The tests follow
 * gatherWindow.workState through this loop together with the lines sent, the sounds and
 * skillWorkCount. Lines and sounds pile up until they are asked for, so many steps first read and
 * drop the old ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chardata.h"
#include "net/handlers_items.h"
#include "windows/character/gather.h"
#include "windows/character/targetskill.h"
#include "windows/character/workresult.h"
#include "work_fixture.h"

namespace {

constexpr int SKILL = 2, ROW = 1;
constexpr int FELLING = 225;
// FP가 부족합니다. / 아이템란에 빈 곳이 없습니다.
const std::string kFpShort = "FP\xb0\xa1 \xba\xce\xc1\xb7\xc7\xd5\xb4\xcf\xb4\xd9. ";
const std::string kBagFull =
    "\xbe\xc6\xc0\xcc\xc5\xdb\xb6\xf5\xbf\xa1 \xba\xf3 \xb0\xf7\xc0\xcc \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9. ";

class GatherTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        // The 10 is the FP one attempt costs: below, 10 FP lets the work go on and 9 stops it.
        giveSkill(SKILL, FELLING, ROW, 10);
    }

    void TearDown() override
    {
        // A global switch that the timing test turns on; left set, it would change the times and
        // the skill number in later tests.
        rebirthOn = 0;
        WorkTest::TearDown();
    }

    WINDOW* start(int skill = SKILL)
    {
        startGather(skill, ROW);
        WINDOW* w = waitOpen(WINDOW_GATHERING);
        // One frame after opening, so the window has run once before a test looks at it. The
        // result can be null, which the callers check.
        tick();
        return w;
    }

    // The clock moves on and the windows run one frame.
    void later(int ms)
    {
        // The clock moves before the frame, so that frame already sees the new time.
        host->advance((uint64_t)ms);
        tick();
    }

    std::string attempt(int skill = SKILL) { return line("TU", {skill, ROW, -1}, ""); }

    // Starts behind the equipment slots, because only the bag slots count as room for a find.
    static void fillBag()
    {
        for (int s = EQUIP_SLOT_COUNT; s < ITEM_SLOT_COUNT; s++)
            itemTable[s].used = 1;
    }
};

TEST_F(GatherTest, AnAttemptTakesItsTimeTheRebirthPercentOfIt)
{
    // The first attempt takes longer than the following ones. Rebirth level 6 works at 70 percent:
    // 6500 becomes 4550 and 4500 becomes 3150. Level 9 has no percentage, so the plain times hold.
    struct Case {
        const char* what;
        bool rebirth;
        int level;
        int first, next;
    } cases[] = {
        {"plain", false, 6, 6500, 4500},
        {"rebirth level 6", true, 6, 4550, 3150},
        {"rebirth level out of range", true, 9, 6500, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rebirthOn = c.rebirth ? 1 : 0;
        playerStatus.rebirthValue = c.level;
        // With rebirth on, the request carries the skill number plus 100, even at level 9 where
        // the times stay plain. The window is still started with the plain number.
        int skill = c.rebirth ? SKILL + 100 : SKILL;
        WINDOW* w = start();
        ASSERT_NE(w, nullptr);
        // Drops what opening the window sent, so that the next line read is the attempt.
        sent();
        for (int wait : {c.first, c.next}) {
            // At exactly the attempt's time nothing may go out yet; the request follows one
            // millisecond later.
            later(wait);
            EXPECT_TRUE(sent().empty()) << wait;
            later(1);
            EXPECT_EQ(sent(), std::vector<std::string>{attempt(skill)}) << wait;
            EXPECT_EQ(gatherWindow.workState, GS_WAITING);
            recvTU(0, 1, 4, "9|0|0|0|0|0|5555|Log");
            later(GATHER_RESULT_MS);
            // The next attempt is timed from this frame, which is why the second wait starts from
            // zero again.
            EXPECT_EQ(gatherWindow.workState, GS_WORKING);
        }
        closeAllWindows();
        // The closed window needs a frame to finish before the next case opens a new one. What it
        // sends meanwhile is then dropped.
        tick();
        sent();
    }
}

TEST_F(GatherTest, AfterAResultTheNextAttemptStartsUnlessFpOrTheBagRunOut)
{
    struct Case {
        const char* what;
        int fp;
        bool bagFull;
        std::string chat;
    } cases[] = {
        {"goes on", 10, false, ""},
        {"too little FP", 9, false, kFpShort},
        {"no room in the bag", 100, true, kBagFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ITEM_DATA& it : itemTable)
            it.used = 0;
        // Plenty of FP and an empty bag let the first attempt start; the shortage is set up only
        // after its result is in.
        playerStatus.fp = 100;
        WINDOW* w = start();
        ASSERT_NE(w, nullptr);
        later(6501);
        recvTU(0, 1, 4, "9|0|0|0|0|0|5555|Log");
        playerStatus.fp = c.fp;
        if (c.bagFull)
            fillBag();
        heardAll();
        int lines = chatLineCount;
        // The result stays up to the last millisecond and ends at exactly GATHER_RESULT_MS, with
        // no extra one as for an attempt.
        later(GATHER_RESULT_MS - 1);
        EXPECT_EQ(gatherWindow.workState, GS_RESULT);
        later(1);
        if (c.chat.empty()) {
            EXPECT_EQ(gatherWindow.workState, GS_WORKING);
            EXPECT_EQ(chatLineCount, lines);
            EXPECT_TRUE(heardAll().empty());
            EXPECT_EQ(skillUse.skillWorkCount, 1);
        } else {
            EXPECT_EQ(gatherWindow.workState, GS_IDLE);
            EXPECT_EQ(lastChat().text, c.chat);
            EXPECT_EQ(lastChat().color, 4);
            EXPECT_EQ(lastChat().size, 3);
            EXPECT_EQ(heardAll(), (std::vector<int>{55, 58}));
            EXPECT_EQ(skillUse.skillWorkCount, 0);
            // Resuming is not possible then.
            heardAll();
            // The shortage still holds, so the button must change nothing and make no sound.
            press(w, GW_RESUME);
            EXPECT_EQ(gatherWindow.workState, GS_IDLE);
            EXPECT_TRUE(heardAll().empty());
            EXPECT_EQ(static_cast<CTL_IMAGE_DATA*>(w->controls[GW_RESUME].data)->graphicNo, 243052);
        }
        closeAllWindows();
        tick();
        sent();
    }
}

TEST_F(GatherTest, TheResultLinesTellWhatWasFound)
{
    // 　(을)를 찾아냈다. / 아무것도 발견되지 않았다.
    const std::string found = "\xa1\xa1(\xc0\xbb)\xb8\xa6 \xc3\xa3\xbe\xc6\xb3\xc2\xb4\xd9. ";
    const std::string nothing =
        "\xbe\xc6\xb9\xab\xb0\xcd\xb5\xb5 \xb9\xdf\xb0\xdf\xb5\xc7\xc1\xf6 \xbe\xca\xbe\xd2\xb4\xd9. ";
    // The first field of an answer is the experience, 9 giving "+9". A 1 in the third field puts
    // another line in its place. In "1|0|2" the first number becomes STM +1 and the last INT +2,
    // with the zero between left out. Then come the item's graphic and name. The player's own
    // graphic number picks the animation set.
    struct Case {
        const char* what;
        int success;
        const char* text;
        int graphic;
        std::vector<std::string> lines;
        int sound, animation;
    } cases[] = {
        {"found",
         1,
         "9|0|0|1|0|2|5555|Log",
         100000,
         {"Log", found, "\xbd\xba\xc5\xb3 \xb0\xe6\xc7\xe8\xc4\xa1 +9", "\xa1\xa1STM +1\xa1\xa1INT +2"},
         57,
         WA_ACT_2},
        {"found, first animation set",
         1,
         "9|0|1|0|0|0|5555|Log",
         100902,
         {"Log", found, "\xb7\xb9\xba\xa7\xbe\xf7! ", ""},
         57,
         WA_ACT},
        {"nothing", 0, "", 100000, {nothing, "", "\xbd\xba\xc5\xb3 \xb0\xe6\xc7\xe8\xc4\xa1 +0", ""}, 58, WA_FAIL_2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playerStatus.graphicNo = c.graphic;
        WINDOW* w = start();
        ASSERT_NE(w, nullptr);
        later(6501);
        // Drops the sounds of starting, so the count below covers the result alone.
        heardAll();
        recvTU(0, c.success, 4, c.text);
        tick();
        for (int k = 0; k < GW_LINES; k++)
            EXPECT_EQ(text(w, GW_LINE + k), c.lines[(size_t)k]) << k;
        std::vector<int> sounds = heardAll();
        // Counted rather than compared as a list, so other effects in the same frame do not
        // matter.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), c.sound), 1);
        EXPECT_EQ(figure(w, GW_FIGURE)->action, c.animation);
        EXPECT_EQ(gatherResult.itemGraphic, c.success ? 5555 : -1);
        for (int i : {GW_LINE, GW_RESULT, GW_FOUND, GW_PAUSE})
            EXPECT_TRUE(shown(w, i)) << i;
        for (int i : {GW_WORKING, GW_RESUME})
            EXPECT_FALSE(shown(w, i)) << i;
        // The work step ends when the result arrives, not when its display is over.
        EXPECT_EQ(skillUse.skillWorkCount, 0);
        closeAllWindows();
        tick();
        sent();
    }
}

TEST_F(GatherTest, ClosingWhileWaitingTakesBackItsOneWorkStep)
{
    beginSkillWork();   // another step open (a recipe list)
    WINDOW* w = start();
    ASSERT_NE(w, nullptr);
    later(6501);
    ASSERT_EQ(gatherWindow.workState, GS_WAITING);
    // One step belongs to the list and one to the waiting attempt. Closing may take back only the
    // second, or the list's step would be lost.
    EXPECT_EQ(skillUse.skillWorkCount, 2);
    press(w, GW_CLOSE_BOX);
    tick();
    EXPECT_FALSE(isOpen(WINDOW_GATHERING));
    EXPECT_EQ(skillUse.skillWorkCount, 1);
    // The answer that comes after is kept but shown nowhere.
    recvTU(0, 1, 4, "9|0|0|0|0|0|5555|Log");
    // Closing already took the step back, so the late answer must not lower the count again.
    EXPECT_EQ(skillUse.skillWorkCount, 1);
    EXPECT_STREQ(gatherResult.itemName, "Log");
}

TEST_F(GatherTest, TheKindSetsThePoseAndTheFigure)
{
    // Kinds come in pairs that share a pose and a figure: 225 and 251 both give pose 5 and sprite
    // 100000.
    struct Case {
        int kindCode, pose, sprite;
    } cases[] = {
        {225, 5, 100000}, {251, 5, 100000}, {226, 7, 100001}, {253, 7, 100001}, {227, 6, 100002}, {250, 6, 100002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindCode);
        giveSkill(SKILL, c.kindCode, ROW, 10);
        WINDOW* w = start();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(sent(), std::vector<std::string>{pose(c.pose)});
        EXPECT_EQ(figure(w, GW_FIGURE)->animNo, c.sprite);
        EXPECT_EQ(figure(w, GW_FIGURE)->dir, 5);
        closeAllWindows();
        tick();
        // Closing sends pose 0, which ends the pose sent at the start.
        EXPECT_EQ(sent(), std::vector<std::string>{pose(0)});
    }
}

TEST_F(GatherTest, WalkingAwayOrPausingStopsTheWorkAndResumeStartsItAgain)
{
    WINDOW* w = start();
    ASSERT_NE(w, nullptr);
    sent();
    // Leaving the cell where the work began is enough; the next frame finds the difference and
    // stops.
    standAt(41, 30);
    later(100);
    EXPECT_EQ(gatherWindow.workState, GS_IDLE);
    EXPECT_EQ(counts(), (Counts{1, 0, 1, 1}));
    // Longer than the 6500 of a first attempt, so a timer still running would have sent a request.
    later(7000);
    EXPECT_TRUE(sent().empty());

    // Resume makes the new cell the reference.
    heardAll();
    press(w, GW_RESUME);
    EXPECT_EQ(gatherWindow.workState, GS_WORKING);
    EXPECT_EQ(heardAll(), std::vector<int>{51});
    // If the old cell still counted, this frame would stop the work again.
    later(100);
    EXPECT_EQ(gatherWindow.workState, GS_WORKING);
    EXPECT_EQ(skillUse.skillWorkCount, 1);

    press(w, GW_PAUSE);
    EXPECT_EQ(gatherWindow.workState, GS_IDLE);
    EXPECT_EQ(heardAll(), std::vector<int>{51});
    EXPECT_TRUE(isOpen(WINDOW_GATHERING));
    // A result that comes late is shown a while, then the window is idle again.
    recvTU(0, 1, 4, "9|0|0|0|0|0|5555|Log");
    // The work was paused, so this state leads back to idle, where GS_RESULT would lead to another
    // attempt.
    EXPECT_EQ(gatherWindow.workState, GS_RESULT_IDLE);
    later(GATHER_RESULT_MS);
    EXPECT_EQ(gatherWindow.workState, GS_IDLE);
    EXPECT_EQ(skillUse.skillWorkCount, 0);

    // Idle, the pause button closes the window.
    heardAll();
    press(w, GW_PAUSE);
    tick();
    EXPECT_FALSE(isOpen(WINDOW_GATHERING));
    EXPECT_EQ(heardAll(), std::vector<int>{57});
    EXPECT_EQ(counts(), (Counts{0, 0, 0, 0}));
}

}   // namespace
