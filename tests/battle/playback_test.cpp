/*
 * Plays action texts on a scene with combatants at 0, 1, 10 and 11 and checks which tasks start,
 * which codes reach the figures and how the playback ends. A test hands a text to play, then steps
 * frame by frame: the first step starts commands in the action slots, later ones fill the code
 * queues and bring the figures home. actionBusyMask and actionSlots show the running tasks, and
 * isPlaybackDone tells a finished turn from a finished battle. Positions in a text are
 * hexadecimal, so A is 10 and B is 11.
 */
#include <string>
#include <vector>

#include "core/mathutil.h"
#include "core/status.h"
#include "ui/chatlog.h"
#include "playback_fixture.h"

namespace {

using Codes = std::vector<int>;

// A close attack of 0 on 10, played to its end.
constexpr char kCloseAttack[] = "SKL|0|0|0|0|A|1|5|FF|";
// The attacker's whole queue after a close attack. It does not depend on the position: the
// malformed-command test expects the same list on attacker 1.
const Codes kCloseAttacker{38, 147, 53, 24, 7, 9, 10, 14, 7, 11, 10};

TEST_F(PlaybackTest, APlainAttackPlaysToItsEndAndTheTurnIsOver)
{
    play(std::string("M|") + kCloseAttack);
    EXPECT_EQ(frame(), PLAYBACK_RUNNING);   // the task is started
    ASSERT_NE(actionSlots[0], nullptr);
    EXPECT_EQ(actionBusyMask, 1u);
    // One bit for each position the task uses: 1 for attacker 0 plus 1024 for target 10.
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_POSITION_MASK], (1 << 0) | (1 << 10));
    // The first frame only started the task; the codes are compared after two more.
    frame();
    frame();
    EXPECT_EQ(codes(0), kCloseAttacker);
    EXPECT_EQ(codes(10), (Codes{0, 26, 11}));

    // The master waits while the figures play and walk back.
    int waited = 0;
    // Ends when the playback is over, when no task is busy though the text has not ended, or after
    // 3000 frames, so a hang cannot block the run.
    while (frame() == PLAYBACK_RUNNING && waited < 3000) {
        waited++;
        if (actionBusyMask == 0 && textEnded == 0)
            break;
    }
    EXPECT_GT(waited, 10);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    for (int p : {0, 10})
        EXPECT_TRUE(home(p)) << p;
    EXPECT_EQ(actionBusyMask, 0u);
    EXPECT_EQ(actionSlots[0], nullptr);
}

// A text without commands starts no task, yet the turn stays open while figure 11 stands 40 units
// off: it is sent home first, and home compares the coordinates exactly.
TEST_F(PlaybackTest, TheTurnWaitsForAFigureAwayFromHome)
{
    play("M|");
    posX(pCombatant[11]) += 40.0f;
    EXPECT_EQ(frame(), PLAYBACK_RUNNING);
    EXPECT_EQ(pCombatant[11]->state, CODE_RETURN_HOME);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    EXPECT_TRUE(home(11));
}

// Both commands aim at position 10, so the second has to wait until the first is through with it.
TEST_F(PlaybackTest, CommandsOnOneTargetRunOneAfterTheOther)
{
    play(std::string("M|") + kCloseAttack + "SKL|0|0|0|1|A|1|5|FF|");
    frame();
    EXPECT_EQ(actionBusyMask, 1u);   // the second waits for 10
    frame();
    frame();
    EXPECT_EQ(codes(1), Codes{});
    // Run until the first one ends: the second starts behind it.
    bool secondStarted = false;
    for (int i = 0; i < 3000 && !secondStarted; i++) {
        frame();
        secondStarted = !codes(1).empty();
        // Checked on the very frame the second command's codes appear: attacker 0 must already be
        // back by then.
        if (secondStarted) {
            EXPECT_TRUE(home(0));
        }
    }
    EXPECT_TRUE(secondStarted);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
}

// Positions 0 and 10 share nothing with 1 and 11, so both commands get a slot in the first frame,
// and bits 0 and 1 of the busy mask make 3.
TEST_F(PlaybackTest, CommandsOnOtherTargetsStartTogetherWithADelay)
{
    play(std::string("M|") + kCloseAttack + "SKL|0|0|0|1|B|1|5|FF|");
    frame();
    EXPECT_EQ(actionBusyMask, 3u);
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_START_DELAY], 0);
    EXPECT_EQ(movieOf(actionSlots[1])->w[MW_START_DELAY], 60);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
}

// Two commands of attacker 0 share slot 0, which counts two commands left and holds the bits of
// both targets from the start.
TEST_F(PlaybackTest, OneActorsCommandsMergeIntoOneTask)
{
    play(std::string("M|") + kCloseAttack + "SKL|0|0|0|0|B|1|5|FF|");
    frame();
    EXPECT_EQ(actionBusyMask, 1u);
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_COMMANDS_LEFT], 2);
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_POSITION_MASK], (1 << 0) | (1 << 10) | (1 << 11));
    bool second = false;
    for (int i = 0; i < 3000 && !second; i++) {
        frame();
        second = !codes(11).empty();
    }
    EXPECT_TRUE(second);
    EXPECT_GT(playToEnd(), 0);
}

TEST_F(PlaybackTest, TheEndCommandEndsTheBattle)
{
    play("M|END|");
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_BATTLE_OVER);
}

TEST_F(PlaybackTest, TheSameTextGivesTheSameRandomChoices)
{
    auto draws = [](const char* text) {
        play(text);
        std::vector<int> out;
        for (int i = 0; i < 8; i++)
            out.push_back(getRandom(0, 1000));
        return out;
    };
    std::vector<int> first = draws("M|SKL|0|0|0|0|A|1|5|FF|");
    // Moves the generator on, so the equal list below can come only from play setting it by the
    // text.
    getRandom(0, 1000);
    EXPECT_EQ(draws("M|SKL|0|0|0|0|A|1|5|FF|"), first);
    EXPECT_NE(draws("M|SKL|0|0|0|0|A|1|5|FF|CHT|0|0|0|0|hi|"), first);
}

// A bad command, then a good one: the bad one is passed over whole and the
// good one plays as if alone.
TEST_F(PlaybackTest, MalformedCommandsAreSkippedWhole)
{
    const char* bad[] = {
        "SKL|0|0|0|16|A|1|5|FF|",          // attacker 22
        "SKL|0|0|0|0|63|1|5|FF|",          // target 99
        "SKL|0|0|1|0|A|1|5|",              // a list without its end
        "SKL|0|0|1|0|A|1|5|B|",            // the same, cut inside an entry
        "SKL|0|0|0|0|A|1|123456789|FF|",   // a number too long
        "CLR|0|1|2|",                      // a list without its end
        "ESC|16|0|",                       // a position out of range
        "XYZ|1|2|",                        // a name not in the table
        "SKL|C350|0|",                     // a skill kind not played here
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        // SetUp and TearDown are called by hand to give each text a fresh scene. The test
        // framework calls them around the whole test too, so each must bear running twice in a
        // row.
        SetUp();
        play(std::string("M|") + b + "SKL|0|0|0|1|B|1|5|FF|");
        frame();
        ASSERT_NE(actionSlots[0], nullptr);
        // The good command sits in slot 0, so the bad one before it took no slot.
        EXPECT_EQ(movieOf(actionSlots[0])->w[MW_POSITION_MASK], (1 << 1) | (1 << 11));
        frame();
        frame();
        EXPECT_EQ(codes(1), kCloseAttacker);
        EXPECT_EQ(codes(11), (Codes{0, 26, 11}));
        EXPECT_EQ(codes(0), Codes{});
        EXPECT_EQ(codes(10), Codes{});
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        TearDown();
    }
}

TEST_F(PlaybackTest, AListLongerThanAnyTextHoldsIsSkippedWhole)
{
    // The list is well formed and closed by FF; its 70 entries alone get it skipped.
    std::string huge = "M|SKL|0|0|1|0|";
    for (int i = 0; i < 70; i++)
        huge += "A|1|5|";
    play(huge + "FF|SKL|0|0|0|1|B|1|5|FF|");
    frame();
    ASSERT_NE(actionSlots[0], nullptr);
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_POSITION_MASK], (1 << 1) | (1 << 11));
    EXPECT_EQ(actionSlots[1], nullptr);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(codes(10), Codes{});
}

TEST_F(PlaybackTest, TheStartDelayAndTheStartCounter)
{
    play(std::string("M|") + kCloseAttack + "SKL|0|0|0|1|B|1|5|FF|");
    frame();
    ACTION* second = actionSlots[1];
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(startCounter, 2);
    // The master runs after the tasks in a frame: count the second task's frames.
    int counterDropped = -1, firstStep = -1;
    // Starting at -1 lets each variable keep just the first frame of its event. The counter drops
    // on frame 60, matching the second command's delay, and its attacker's first code is seen on
    // frame 62; 70 frames reach past both.
    for (int i = 1; i <= 70; i++) {
        int before = startCounter;
        runAction();
        if (startCounter < before && counterDropped < 0)
            counterDropped = i;
        if (!codes(1).empty() && firstStep < 0)
            firstStep = i;
    }
    EXPECT_EQ(counterDropped, 60);
    EXPECT_EQ(firstStep, 62);
}

TEST_F(PlaybackTest, ACutTextStartsNothingAndEndsTheTurn)
{
    // No code may be queued even for the last text, whose one entry is complete and lacks only the
    // closing FF.
    const char* cut[] = {"M|SKL|0|0|0|0|A", "M|SKL|0", "M|SKL", "M|SK", "M|SKL|0|0|0|0|A|1|5|"};
    for (const char* t : cut) {
        SCOPED_TRACE(t);
        SetUp();
        play(t);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        for (int p : {0, 1, 10, 11})
            EXPECT_EQ(codes(p), Codes{});
        TearDown();
    }
}

TEST_F(PlaybackTest, AnEmptyActorPlaysNothingAndTheNextCommandGoesOn)
{
    // position 3 holds nobody
    for (const char* t :
         {"M|SKL|0|0|1|3|A|1|5|FF|SKL|0|0|0|1|B|1|5|FF|", "M|SKL|0|0|0|3|A|1|5|FF|SKL|0|0|0|1|B|1|5|FF|"}) {
        SCOPED_TRACE(t);
        SetUp();
        play(t);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        EXPECT_EQ(codes(10), Codes{});
        TearDown();
    }
}

TEST_F(PlaybackTest, NoFigureKeepsAnEndedActionAsItsPusher)
{
    play("M|SKL|0|0|0|0|A|21|5|FF|");   // 10 falls and plays on alone
    frame();
    // Stops as soon as no task is busy, without waiting for the turn to be over, so the pushers
    // are looked at right after the action ended.
    for (int i = 0; i < 3000 && actionBusyMask != 0; i++)
        frame();
    ASSERT_EQ(actionBusyMask, 0u);
    for (int p : {0, 1, 10, 11})
        EXPECT_EQ(combatantOf(pCombatant[p])->pusher, nullptr) << p;
}

// 32 and 33 are hexadecimal for 50 and 51, which the playback turns into places 20 and 21. The
// fixture leaves those two empty, so they are filled here.
TEST_F(PlaybackTest, PositionsFiftyAndFiftyOneAreTheExtraPlaces)
{
    place(20);
    place(21);
    play("M|SKL|0|0|0|32|33|1|5|FF|");
    frame();
    ASSERT_NE(actionSlots[0], nullptr);
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_POSITION_MASK], (1 << 20) | (1 << 21));
    frame();
    frame();
    EXPECT_EQ(codes(21), (Codes{0, 26, 11}));
}

TEST_F(PlaybackTest, TheRestOfAnEndedBattleWritesItsChatLines)
{
    play("M|SKL|0|0|0|0|A|1|5|FF|CHT|0|1|2|3|hello|ESC|0|0|CHT|1|0|0|0|bye|");
    frame();
    ASSERT_NE(actionSlots[0], nullptr);
    // Taken after the first frame, so the two new lines are the ones finishBattleMovie writes from
    // the rest of the text; the ESC between them does not stop it.
    int lines = chatLineCount;
    finishBattleMovie();
    EXPECT_EQ(chatLineCount, lines + 2);
    EXPECT_EQ(actionBusyMask, 0u);
    EXPECT_EQ(actionSlots[0], nullptr);
}

// No frame is run, so finishBattleMovie reads the whole text. The amount counts in thousands: 3
// takes 10000 down to 7000, while 3 and 9 together ask for 12000 and stop at 0.
TEST_F(PlaybackTest, TheRestOfAnEndedBattleCountsOnlyThePlayersRebirthLines)
{
    struct Case {
        const char* text;
        int left;
    };
    const Case cases[] = {
        {"M|BST|0|3|", 7000},
        {"M|BST|1|3|", 10000},       // another position
        {"M|BST|0|3|BST|0|9|", 0},   // never below 0
        {"M|BST|0|", 10000},         // cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ownBattlePosition = 0;
        playerStatus.rebirthTimeLeft = 10000;
        play(c.text);
        finishBattleMovie();
        EXPECT_EQ(playerStatus.rebirthTimeLeft, c.left);
    }
}

}   // namespace

// Without a hit cue the target waits for ever: the turn is dropped at the
// frame limit, everybody stands at home, and the next text plays.
TEST_F(PlaybackTest, AStalledTurnIsDroppedAtTheFrameLimit)
{
    playbackFrameLimit = 300;
    play(std::string("M|") + kCloseAttack + "SKL|0|0|1|B|1|2|5|FF|");
    int frames = 0;
    for (; frames < 1000; frames++) {
        runAction();   // no hit cues given
        if (isPlaybackDone() != PLAYBACK_RUNNING)
            break;
    }
    // The count is not raised on the frame that breaks out: after 300 frames the turn still ran,
    // and the 301st ended it.
    EXPECT_EQ(frames, 300);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    EXPECT_EQ(actionBusyMask, 0u);
    EXPECT_EQ(std::count(actionSlots.begin(), actionSlots.end(), nullptr), ACTION_SLOTS);
    // No frame runs between the drop and these checks, so the drop itself must put the figures
    // back.
    for (int p : {0, 1, 10, 11}) {
        EXPECT_TRUE(home(p)) << p;
        EXPECT_EQ(pCombatant[p]->state, CODE_IDLE) << p;
    }
    runAction();   // the dropped tasks are gone
    play(std::string("M|") + kCloseAttack);
    EXPECT_GT(playToEnd(), 0);
}
