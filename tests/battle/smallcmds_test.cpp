// The small commands of the action text: what each queues on the figures,
// how it waits and ends, and how chat and rebirth-time lines join a
// running action.
#include <string>
#include <vector>

#include "battle/smallcmds.h"
#include "core/mathutil.h"
#include "core/status.h"
#include "ui/chatlog.h"
#include "playback_fixture.h"

namespace {

using Codes = std::vector<int>;

// Close attacks of 0 on 10 and of 1 on 11.
const std::string kAttack = "SKL|0|0|0|0|A|1|5|FF|";
// Placed behind a bad command to show that the text goes on. It involves 1 and 11, so codes found
// on 0 or 10 would have to come from the bad command.
const std::string kOtherAttack = "SKL|0|0|0|1|B|1|5|FF|";

class SmallCommandTest : public PlaybackTest {
protected:
    // The text's first command has read its fields and queued its codes.
    static void playFirst(const std::string& commands)
    {
        play("M|" + commands);
        frame();   // the task is made
        frame();   // its start delay passes
        frame();   // stage 0
    }

    // chatLogPos is the slot written next, so the last line is one back. Adding CHAT_LOG_LINES
    // before the subtraction keeps the index from going negative when chatLogPos is 0, where it
    // gives the last slot.
    static const char* lastChatLine() { return chatLog[(chatLogPos + CHAT_LOG_LINES - 1) % CHAT_LOG_LINES].text; }
};

TEST_F(SmallCommandTest, WhatEachCommandQueues)
{
    struct Case {
        const char* text;
        int position;
        Codes codes;
    };
    // Positions and values in the texts are hexadecimal: A is 10, B is 11, 14 is 20. One text may
    // appear twice with another position, because actor and target get different queues, as for
    // ITM|0. A queue closing with 49 takes the figure off the field, so a caught target has it and
    // one that stays does not.
    const Case cases[] = {
        {"ESC|0|1|", 0, {66, 12, 78, 50, 13, 221}},   // the player leaves the battle
        {"ESC|A|1|", 10, {66, 12, 78, 50, 13, 49}},
        {"ESC|1|0|", 1, {66, 12, 48, 35, 38}},   // the escape fails
        {"ESC|1|7|", 1, {66, 12, 48, 35, 38}},
        {"SUP|0|A|FF|", 10, {66, 78, 55, 62}},
        {"EQU|0|5|6|", 0, {66, 78, 64}},
        {"ANR|A|", 10, {139}},
        {"PUE|A|", 10, {141}},
        {"PNO|B|", 11, {66, 63}},
        {"PLV|B|", 11, {12, 66, 78, 13, 49}},
        {"PDN|1|", 1, {78, 82}},
        {"ITM|0|0|9|A|14|B|1E|FF|", 0, {24, 38, 134, 69}},
        {"ITM|0|0|9|A|14|B|1E|FF|", 11, {146, 155}},
        {"ITM|6|0|A|1|", 0, {24, 38, 134, 71, 0, 66, 55, 55, 55, 72}},
        {"ITM|6|0|A|1|", 10, {0, 150, 151, 152, 71, 72, 49}},   // caught
        {"ITM|6|0|A|0|", 0, {24, 38, 134, 71, 0, 66, 56, 56, 72}},
        {"ITM|6|0|A|0|", 10, {0, 150, 151, 152, 71, 72}},   // it stays
        {"ITM|7|1|", 1, {78, 199, 36, 35}},
        {"PSN|0|3|A|0|5|", 10, {78, 154, 30}},
        {"PSN|0|3|A|20|5|", 10, {78, 154, 30, 44, 45}},   // it falls
        {"PSN|1|3|A|20|5|", 10, {129, 155}},
        {"PSN|2|3|A|0|5|", 10, {78, 155}},
        {"PSN|5|3|A|0|5|", 10, {}},
        {"REB|1|0|5|", 1, {24, 38, 158, 62}},
        {"REB|1|80000|5|A|", 1, {24, 38, 158, 62}},
        {"BST|1|3|", 1, {161}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        playFirst(c.text);
        EXPECT_EQ(codes(c.position), c.codes);
        TearDown();
    }
}

TEST_F(SmallCommandTest, TheFieldsTheFiguresTake)
{
    playFirst("ITM|0|0|9|A|14|B|1E|FF|");
    for (int p : {10, 11}) {
        COMBATANT* c = combatantOf(pCombatant[p]);
        EXPECT_EQ(c->numberStyle, 5);
        EXPECT_EQ(c->kindDigit, 0);
    }
    EXPECT_EQ(combatantOf(pCombatant[10])->numberValue, 0x14);
    EXPECT_EQ(combatantOf(pCombatant[11])->numberValue, 0x1E);
    // the actor's entries: each target, then the end
    COMBATANT* actor = combatantOf(pCombatant[0]);
    EXPECT_EQ(actor->args[0].target, 10);
    EXPECT_EQ(actor->args[1].target, 11);
    // The list of targets is closed by -1 and carries no count here, so two targets need three
    // entries.
    EXPECT_EQ(actor->args[2].target, -1);

    // New figures are made for the next command, so entries and values left by the last one cannot
    // pass for its own. Pointers into the old figures have to be fetched again.
    TearDown();
    SetUp();
    playFirst("PSN|0|3|A|20|5|");
    COMBATANT* c = combatantOf(pCombatant[10]);
    EXPECT_EQ(c->kindDigit, 3);
    EXPECT_EQ(c->numberValue, 5);
    EXPECT_EQ(c->numberStyle, 6);
    EXPECT_EQ(c->sound1, 273);

    TearDown();
    SetUp();
    playFirst("REB|1|80000|7|A|");
    EXPECT_EQ(combatantOf(pCombatant[1])->args[0].target, 10);
    EXPECT_EQ(combatantOf(pCombatant[1])->args[0].flags, 0x80000);
    TearDown();
    SetUp();
    playFirst("REB|1|0|7|");   // no target read before: 0
    EXPECT_EQ(combatantOf(pCombatant[1])->args[0].target, 0);

    TearDown();
    SetUp();
    playFirst("BST|1|3|");
    c = combatantOf(pCombatant[1]);
    EXPECT_EQ(c->values[0], 3);
}

TEST_F(SmallCommandTest, ClearQueuesOnTheListedFiguresThatAreThere)
{
    playFirst("CLR|1|3|B|FF|");   // 3 holds nobody
    EXPECT_EQ(codes(1), (Codes{66, 12, 13, 49}));
    EXPECT_EQ(codes(11), (Codes{66, 12, 13, 49}));
    EXPECT_EQ(codes(0), Codes{});
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    EXPECT_EQ(pCombatant[1], nullptr);
    EXPECT_EQ(pCombatant[11], nullptr);
    EXPECT_NE(pCombatant[0], nullptr);
}

// A fallen figure is cleared off too: the command waits until it is gone.
TEST_F(SmallCommandTest, ClearWaitsForFallenFigures)
{
    combatantOf(pCombatant[11])->sideFlags |= SIDE_FALLEN;
    play("M|CLR|B|FF|");
    frame();
    // Must stop the test if no action is running, for the wait below would otherwise end at once
    // without CLR having done anything.
    ASSERT_NE(actionBusyMask, 0u);
    for (int i = 0; i < 3000 && actionBusyMask != 0; i++)
        frame();
    EXPECT_EQ(actionBusyMask, 0u);
    EXPECT_EQ(pCombatant[11], nullptr);
}

TEST_F(SmallCommandTest, AnEscapePlaysToItsEnd)
{
    struct Case {
        const char* text;
        int result;
        int gone;   // the position left empty, -1 none
    };
    const Case cases[] = {
        {"M|ESC|0|1|", PLAYBACK_BATTLE_OVER, -1},   // the player's own escape ends the battle
        {"M|ESC|A|1|", PLAYBACK_TURN_OVER, 10},
        {"M|ESC|A|0|", PLAYBACK_TURN_OVER, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        play(c.text);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), c.result);
        if (c.gone >= 0)
            EXPECT_EQ(pCombatant[c.gone], nullptr);
        else
            EXPECT_TRUE(home(10));
        TearDown();
    }
}

TEST_F(SmallCommandTest, ARowChangeSwapsTheFiguresAndMovesThePlayer)
{
    ownBattlePosition = 5;
    ACTION* player = place(5);
    ACTION* partner = pCombatant[0];
    playFirst("POS|5|");
    EXPECT_EQ(ownBattlePosition, 0);
    EXPECT_EQ(pCombatant[0], player);
    EXPECT_EQ(pCombatant[5], partner);
    const BATTLE_FORMATION& back = battleFormation[battleFormationMap[0]];
    const BATTLE_FORMATION& front = battleFormation[battleFormationMap[5]];
    COMBATANT* p = combatantOf(player);
    COMBATANT* o = combatantOf(partner);
    EXPECT_EQ(p->position, 0);
    EXPECT_EQ(o->position, 5);
    EXPECT_EQ(p->homeX, back.homeX);
    EXPECT_EQ(p->entryY, back.entryY);
    EXPECT_EQ(o->homeX, front.homeX);
    // The figure named by the command gets 78 before 11, the partner just 11. Their homes are
    // already switched at this point, so 11 takes them to the new places.
    EXPECT_EQ(codes(0), (Codes{78, 11}));
    EXPECT_EQ(codes(5), (Codes{11}));
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    EXPECT_TRUE(home(0));
    EXPECT_TRUE(home(5));
}

TEST_F(SmallCommandTest, AFigureFlyingOffKeepsItsHomeInARowChange)
{
    ACTION* moved = pCombatant[10];
    ACTION* flying = place(15);
    play("M|POS|A|");
    frame();
    frame();
    // Two frames have made the task and passed its delay; the third reads POS. The state has to be
    // set in between, so that the swap finds the figure in flight. Such a figure takes position 10
    // but not its home, and gets no code 11 that would call it back.
    flying->state = CODE_BLOWN_AWAY;
    frame();
    const BATTLE_FORMATION& was = battleFormation[battleFormationMap[15]];
    EXPECT_EQ(pCombatant[15], moved);
    EXPECT_EQ(pCombatant[10], flying);
    EXPECT_EQ(combatantOf(flying)->position, 10);
    EXPECT_EQ(combatantOf(flying)->homeX, was.homeX);
    EXPECT_EQ(combatantOf(flying)->homeY, was.homeY);
    EXPECT_EQ(combatantOf(moved)->homeX, was.homeX);
    EXPECT_EQ(codes(10), Codes{});
}

TEST_F(SmallCommandTest, ARowChangeToNowhereChangesNothing)
{
    play("M|POS|FF|");
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    EXPECT_EQ(ownBattlePosition, 0);
    EXPECT_NE(pCombatant[0], nullptr);
    EXPECT_EQ(pCombatant[5], nullptr);
}

TEST_F(SmallCommandTest, AChatLineKeepsItsTaskForItsFrames)
{
    for (int frames : {0, 1, 3}) {
        SCOPED_TRACE(frames);
        SetUp();
        int lines = chatLineCount;
        // The frame count is written in decimal while the fields are read as hexadecimal; the two
        // agree for 0, 1 and 3 but not from 10 upward.
        playFirst("CHT|1|2|3|" + std::to_string(frames) + "|hello there|");
        EXPECT_EQ(chatLineCount, lines + 1);
        EXPECT_STREQ(lastChatLine(), "hello there");
        int kept = 0;
        while (actionSlots[0] && kept < 100) {
            frame();
            kept++;
        }
        EXPECT_EQ(kept, frames < 1 ? 1 : frames);
        EXPECT_EQ(chatLineCount, lines + 1);
        TearDown();
    }
}

TEST_F(SmallCommandTest, ChatAndRebirthLinesJoinTheActionBeforeThem)
{
    for (const char* line : {"CHT|1|0|0|0|hi|", "BST|1|3|"}) {
        SCOPED_TRACE(line);
        SetUp();
        int lines = chatLineCount;
        play("M|" + kAttack + line);
        frame();
        EXPECT_EQ(actionBusyMask, 1u);
        ASSERT_NE(actionSlots[0], nullptr);
        EXPECT_EQ(movieOf(actionSlots[0])->w[MW_COMMANDS_LEFT], 2);
        EXPECT_NE(movieOf(actionSlots[0])->w[MW_POSITION_MASK] & (1 << 1), 0);
        // the line plays once the attack is over
        bool played = false;
        for (int i = 0; i < 3000 && !played; i++) {
            frame();
            // The two lines show themselves differently: CHT adds a chat line, BST queues a code
            // on position 1. Whichever comes, both fighters must already be home in that same
            // frame.
            played = chatLineCount > lines || !codes(1).empty();
            if (played) {
                EXPECT_TRUE(home(0));
                EXPECT_TRUE(home(10));
            }
        }
        EXPECT_TRUE(played);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        TearDown();
    }
}

TEST_F(SmallCommandTest, AChatLineStartsItsOwnActionWhenItCannotJoin)
{
    // first in the text: nothing to join
    play("M|CHT|1|0|0|0|hi|" + kAttack);
    frame();
    // 3 is slots 0 and 1: the chat line and the attack run side by side, as 1 shares no position
    // with 0 and 10.
    EXPECT_EQ(actionBusyMask, 3u);
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_COMMANDS_LEFT], 1);
    EXPECT_GT(playToEnd(), 0);

    // the speaker is the attack's target: it waits for the attack to end
    TearDown();
    SetUp();
    play("M|" + kAttack + "CHT|A|0|0|0|hi|");
    frame();
    // Mask 1 and one command left mean that the line neither joined nor started. Position 10 is in
    // use by the attack, so the line stays in the text until that action ends.
    EXPECT_EQ(actionBusyMask, 1u);
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_COMMANDS_LEFT], 1);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
}

TEST_F(SmallCommandTest, TheBattleEndingUnderAnActionWritesItsLinesOnce)
{
    int lines = chatLineCount;
    playFirst("CHT|0|0|0|A|one|CHT|1|0|0|0|two|CHT|A|0|0|0|three|");
    EXPECT_EQ(chatLineCount, lines + 1);
    ASSERT_NE(actionSlots[0], nullptr);
    // The first line holds the action for A, that is 10, frames, and is already written but still
    // counted among the three. Finishing now must write just the other two, which is why the log
    // grows to lines + 3 and not lines + 4.
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_COMMANDS_LEFT], 3);
    finishBattleMovie();
    EXPECT_EQ(chatLineCount, lines + 3);
    EXPECT_STREQ(lastChatLine(), "three");
    EXPECT_EQ(actionSlots[0], nullptr);

    // merged rebirth-time lines: only the player's own counts
    TearDown();
    SetUp();
    ownBattlePosition = 0;
    playerStatus.rebirthTimeLeft = 10000;
    play("M|" + kAttack + "BST|0|3|BST|1|4|");
    frame();
    ASSERT_EQ(movieOf(actionSlots[0])->w[MW_COMMANDS_LEFT], 3);
    finishBattleMovie();
    // Each unit of the BST field takes 1000 off: 10000 - 3 * 1000 = 7000. Had the line for
    // position 1 counted too, 3000 would be left.
    EXPECT_EQ(playerStatus.rebirthTimeLeft, 7000);
}

TEST_F(SmallCommandTest, ARebirthTimeLineWaitsForItsFigure)
{
    play("M|BST|1|3|");
    frame();
    frame();
    ACTION* t = pCombatant[1];
    // Set after two frames, just before stage 0 would read the command. While busy is set the
    // action stays in stage 0; once it is cleared, a single frame is enough to queue 161.
    combatantOf(t)->busy = 1;   // still playing an earlier code
    for (int i = 0; i < 5; i++)
        frame();
    EXPECT_EQ(codes(1), Codes{});
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_STAGE], 0);
    combatantOf(t)->busy = 0;
    frame();
    EXPECT_EQ(codes(1), Codes{161});
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
}

// A command naming a position that holds nobody ends; the text goes on.
TEST_F(SmallCommandTest, ACommandOnAnEmptyPositionEnds)
{
    const char* empty[] = {
        "ESC|3|1|",
        "POS|3|",
        "EQU|3|1|2|",
        "ITM|0|3|0|A|5|FF|",
        "ITM|6|3|A|1|",
        "ITM|6|0|3|1|",
        "ITM|7|3|",
        "PSN|0|0|3|0|5|",
        "ANR|3|",
        "PUE|3|",
        "ACT|3|",
        "CFP|3|5|",
        "PNO|3|",
        "PLV|3|",
        "CBC|3|1|2|3|4|5|0|0|",
        "PDN|3|",
        "REB|3|0|5|",
        "BST|3|2|",
        "CHT|3|0|0|0|x|",
        "REB|1|80000|5|63|",   // a target out of range
        "ITM|9|0|",            // a kind that is not one
    };
    for (const char* e : empty) {
        SCOPED_TRACE(e);
        SetUp();
        play(std::string("M|") + e + kOtherAttack);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        // A command can name a present figure beside the empty one, as ITM|6|0|3|1| has actor 0.
        // The whole command is dropped then, so that figure may not be left with codes for a
        // target that is not there.
        EXPECT_EQ(codes(0), Codes{});
        EXPECT_EQ(codes(10), Codes{});
        EXPECT_NE(pCombatant[10], nullptr);
        TearDown();
    }
}

TEST_F(SmallCommandTest, FpCostNeverBelowZero)
{
    struct Case {
        const char* text;
        int fp;
    };
    // From 50 fp a cost of 5 leaves 45. 40 is 64, more than there is, so the result stops at 0.
    // FFFFFFFF reads as a negative number, which would add fp if it were subtracted.
    const Case cases[] = {
        {"CFP|1|5|", 45}, {"CFP|1|40|", 0}, {"CFP|1|FFFFFFFF|", 50},   // a negative cost is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        playFirst(c.text);
        EXPECT_EQ(pCombatant[1]->fp, c.fp);
        EXPECT_EQ(actionSlots[0], nullptr);   // ends at once
        TearDown();
    }
}

TEST_F(SmallCommandTest, ANewLookAndNewValues)
{
    playFirst("CBC|1|186A0|14|1E|8|A|0|0|");
    ACTION* t = pCombatant[1];
    EXPECT_EQ(t->animNo, 0x186A0);
    EXPECT_EQ(t->lp, 0x14);
    EXPECT_EQ(t->maxLp, 0x1E);
    EXPECT_EQ(t->fp, 8);
    EXPECT_EQ(t->maxFp, 10);
    EXPECT_EQ(actionSlots[0], nullptr);
}

// The battle's random choices follow the text and the figures; the way
// off the field follows only the position.
TEST_F(SmallCommandTest, LeavingTheFieldGoesTheSameWayForAPosition)
{
    // Clears the battle before building one, so the framework's SetUp and TearDown stay paired
    // with the calls here. The entry point is returned as plain numbers because the next call
    // clears away the figure it was read from.
    auto entry = [this](const char* text, int extra) {
        TearDown();
        SetUp();
        place(7);
        for (int i = 0; i < extra; i++)
            place(2 + i);
        playFirst(text);
        COMBATANT* c = combatantOf(pCombatant[7]);
        return std::vector<int>{c->entryX, c->entryY};
    };
    std::vector<int> first = entry("PLV|7|", 0);
    // 07 and 007 still name position 7 but change the text, and the extra figures at 2 and 3
    // change the field. Both feed the random choices, so an entry point drawn from those could
    // differ.
    EXPECT_EQ(entry("PLV|07|", 1), first);
    EXPECT_EQ(entry("PLV|007|", 2), first);
}

}   // namespace

namespace {

// A figure named Wolf comes onto extra place 21, called by 13.
const std::string kWolfComes = "GMN|33|1|D|C8|5|Wolf|186A0|3|1E|1E|A|A|0|";

// Frees 10 and 11 and puts the side on 12 and 13, so that its first figure does not stand at its
// first position. Tests that call SetUp again get this layout too, because SetUp is virtual.
class NewCombatantTest : public SmallCommandTest {
protected:
    void SetUp() override
    {
        SmallCommandTest::SetUp();
        for (int p : {10, 11}) {
            deleteAction(pCombatant[p]);
            pCombatant[p] = nullptr;
        }
        place(12);
        place(13);
    }
};

TEST_F(NewCombatantTest, ANewFigureComesAndItsSideStepsBack)
{
    playFirst(kWolfComes);
    // 33 in the text is 51, and extra places lie 30 above their position: 51 - 30 = 21. The new
    // figure exists as soon as the command is read, before its queue has played.
    ACTION* wolf = pCombatant[21];
    ASSERT_NE(wolf, nullptr);
    EXPECT_STREQ(wolf->charaText + CHARA_NAME, "Wolf");
    EXPECT_EQ(wolf->maxLp, 0x1E);
    EXPECT_EQ(wolf->level, 3);
    // the first figure of the side is the focus, the summoner fades slower
    EXPECT_EQ(codes(12), (Codes{35, 162, 71, 72, 167, 0}));
    EXPECT_EQ(codes(13), (Codes{35, 162, 168}));
    EXPECT_EQ(codes(21), (Codes{78, 170, 169, 0, 35, 162, 6, 10, 24, 71, 72}));
    COMBATANT* c = combatantOf(wolf);
    EXPECT_EQ(c->args[0].target, 13);   // palette 13 and fade image 5
    EXPECT_EQ(c->args[0].value2, 5);
    EXPECT_EQ(c->args[1].target, 12);   // then it waits for the focus
    EXPECT_EQ(combatantOf(pCombatant[12])->args[0].target, 21);
    EXPECT_EQ(codes(0), Codes{});   // the other side plays nothing
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
}

TEST_F(NewCombatantTest, TheSummonerIsTheFocusOfAnEmptySide)
{
    for (int p : {12, 13}) {
        deleteAction(pCombatant[p]);
        pCombatant[p] = nullptr;
    }
    playFirst("GMN|33|1|1|C8|5|Wolf|186A0|3|1E|1E|A|A|0|");
    // With 12 and 13 empty there is no figure of the side to be the focus, so the second entry
    // falls back to the summoner, position 1 on the other side.
    EXPECT_EQ(combatantOf(pCombatant[21])->args[1].target, 1);
    // Not of the side, the summoner still lets the newcomer go on.
    EXPECT_GT(playToEnd(), 0);
}

TEST_F(NewCombatantTest, TheFigureLeavesAndItsSideComesBack)
{
    // The newcomer has to finish arriving first: mode 0 needs a figure on the place, and the
    // queues compared below must hold nothing from the arrival.
    play("M|" + kWolfComes);
    EXPECT_GT(playToEnd(), 0);
    ASSERT_NE(pCombatant[21], nullptr);
    play("M|GMN|33|0|");
    frame();
    frame();
    frame();
    EXPECT_EQ(codes(21), (Codes{169, 171, 167, 163, 49}));
    EXPECT_EQ(codes(12), (Codes{166, 163}));
    EXPECT_EQ(codes(13), (Codes{166, 163}));
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
    EXPECT_EQ(pCombatant[21], nullptr);
}

TEST_F(NewCombatantTest, AFigureOnlyOnAnExtraPlace)
{
    for (const char* bad : {"GMN|C|1|D|C8|5|Wolf|186A0|3|1E|1E|A|A|0|",       // not an extra place
                            "GMN|32|0|",                                      // nobody there to leave
                            "GMN|33|3|D|C8|5|Wolf|186A0|3|1E|1E|A|A|0|"}) {   // no such mode
        SCOPED_TRACE(bad);
        TearDown();
        SetUp();
        // The first text names position 12, which is occupied, so the same figure must still be
        // there: a refused command may neither replace nor delete it.
        ACTION* was = pCombatant[12];
        play(std::string("M|") + bad);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(isPlaybackDone(), PLAYBACK_TURN_OVER);
        EXPECT_EQ(pCombatant[12], was);
        EXPECT_EQ(pCombatant[20], nullptr);
        EXPECT_EQ(pCombatant[21], nullptr);
    }
}

}   // namespace
