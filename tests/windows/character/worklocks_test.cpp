/*
 * Opens a work window at one of five stages and leaves it in one of four ways, for twenty runs in
 * one test. The helpers build on one another: the details need the list, and the result needs the
 * details. Each run raises two holds by hand, opens the stage, checks the counters and the pose,
 * then takes the way out. Afterwards the counters must be zero, the closing lines sent once and
 * the hand-made holds gone. The runs share the global state, so each puts back what the last one
 * moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chardata.h"
#include "core/proc.h"
#include "field/player.h"
#include "net/handlers_items.h"
#include "ui/dialogs.h"
#include "windows/character/gather.h"
#include "windows/character/skilltargets.h"
#include "windows/character/targetskill.h"
#include "work_fixture.h"

namespace {

constexpr int GATHER_SKILL = 2, TARGET_SKILL = 3, ROW = 1;
constexpr int REBIRTH_SLOT = 7;

enum Way { CLOSE_BOX, WALK_AWAY, BATTLE_START, LOG_OUT };
enum Hold { GATHERING, GATHER_WAITING, TARGET_LIST, TARGET_DETAILS, TARGET_RESULT };

class WorkLocksTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        giveSkill(GATHER_SKILL, 225, ROW, 10);
        giveSkill(TARGET_SKILL, 223, ROW, 10);
        // The target windows are opened here straight from server replies, so the skill and row in
        // use must be set by hand first.
        skillUse.targetSkill = TARGET_SKILL;
        skillUse.workAbilityRow = ROW;
        std::strcpy(playerStatus.name, "Hero");
    }

    void TearDown() override
    {
        // Cleared here too, as an assertion that stops the test midway would leave it at 1 for the
        // next test.
        rebirthOn = 0;
        WorkTest::TearDown();
    }

    void gathering()
    {
        startGather(GATHER_SKILL, ROW);
        waitOpen(WINDOW_GATHERING);
        tick();
    }

    WINDOW* targetList()
    {
        recvGFL(0, "Bob|0|");
        return waitOpen(WINDOW_LIST_SELECT_2);
    }

    WINDOW* targetDetails()
    {
        // The press picks the first row, Bob, and the reply to it opens the details even with an
        // empty text.
        press(targetList(), LS_ROW_AREA);
        recvGPD(0, "");
        return waitOpen(WINDOW_CHAR_SELECT_LIST);
    }

    void open(Hold h)
    {
        switch (h) {
        case GATHERING: gathering(); break;
        case GATHER_WAITING:
            gathering();
            host->advance(6501);
            tick();
            break;
        case TARGET_LIST: targetList(); break;
        case TARGET_DETAILS: targetDetails(); break;
        case TARGET_RESULT:
            press(targetDetails(), CSEL_AREA);
            // Success 1, type 3: the first field, 5, is the experience and the seventh, 10, the
            // outcome.
            recvTU(0, 1, 3, "5|0|0|0|0|0|10");
            waitOpen(WINDOW_TARGET_SKILLS);
            tick();
            break;
        }
    }
};

TEST_F(WorkLocksTest, EveryWayOutReleasesWhatTheWorkHolds)
{
    struct Holder {
        const char* what;
        Hold hold;
        int window, closeBox, pose;
    } holders[] = {
        {"gathering", GATHERING, WINDOW_GATHERING, GW_CLOSE_BOX, 5},
        {"gathering, waiting", GATHER_WAITING, WINDOW_GATHERING, GW_CLOSE_BOX, 5},
        {"target list", TARGET_LIST, WINDOW_LIST_SELECT_2, LS_CANCEL, 13},
        {"target details", TARGET_DETAILS, WINDOW_CHAR_SELECT_LIST, CSEL_FIRST, 13},
        {"target result", TARGET_RESULT, WINDOW_TARGET_SKILLS, TS_CLOSE_BOX, 13},
    };
    const Way ways[] = {CLOSE_BOX, WALK_AWAY, BATTLE_START, LOG_OUT};
    for (const Holder& h : holders) {
        for (Way way : ways) {
            SCOPED_TRACE(testing::Message() << h.what << ", way " << way);
            // Neither hold comes from the work opened below. Both are raised again for each way,
            // since the last way out cleared them.
            rebirthOn = 1;
            itemSlotLock[REBIRTH_SLOT] = 1;
            standAt(40, 30);
            open(h.hold);
            WINDOW* w = findOpenWindow(h.window);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(counts(), (Counts{1, h.window == WINDOW_GATHERING ? 1 : 0, 1, 1}));
            EXPECT_EQ(getPlayerState(), h.pose);
            sent();
            switch (way) {
            case CLOSE_BOX: press(w, h.closeBox); break;
            case WALK_AWAY: standAt(41, 30); break;
            case BATTLE_START:
                procNo = PROC_FIELD;
                procSubNo = FIELD_BATTLE_CAPTURE;
                resetWindowsForProc();
                break;
            case LOG_OUT:
                procNo = PROC_LOGOUT;
                resetWindowsForProc();
                break;
            }
            tick();
            procNo = PROC_FIELD;
            procSubNo = 0;
            std::vector<std::string> lines = sent();
            if (way == WALK_AWAY) {
                // The work stops; the window stays and holds the rest.
                EXPECT_TRUE(findOpenWindow(h.window));
                // Walking off takes a running gather from 1 to 0, while one already waiting keeps
                // its 1 until the window closes. The target windows had 0 from the start.
                EXPECT_EQ(skillUse.skillWorkCount, h.hold == GATHER_WAITING ? 1 : 0);
                closeAllWindows();
                tick();
                // Replaces the lines of the walk itself, so the counts below see just what closing
                // sends.
                lines = sent();
            }
            EXPECT_FALSE(findOpenWindow(h.window));
            EXPECT_EQ(counts(), (Counts{0, 0, 0, 0}));
            EXPECT_EQ(std::count(lines.begin(), lines.end(), pose(0)), 1);
            // The line may name the walk target or the player's cell. The two must differ, or one
            // line would be counted twice.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line("AC", {walkTargetX, walkTargetY, '>'})) +
                          std::count(lines.begin(), lines.end(), line("AC", {playerGridX, playerGridY, '>'})),
                      1);
            EXPECT_EQ(rebirthOn, 0);
            EXPECT_EQ(itemSlotLock[REBIRTH_SLOT], 0);
        }
    }
}

}   // namespace
