// The test server's generated action texts played through the playback on
// the demo set's battle figures (their strikes carry hit cues): every
// well-formed turn ends by itself, every malformed one is skipped without
// harm and the next turn plays.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/status.h"
#include "battlegen.h"
#include "core/action.h"
#include "core/proc.h"
#include "ui/demo_fixture.h"

namespace {

class GeneratedTexts : public DemoSetTest {
protected:
    void SetUp() override
    {
        DemoSetTest::SetUp();
        ASSERT_EQ(loadAnime(), 0);
        initAction();
    }
    void TearDown() override
    {
        endAction();
        DemoSetTest::TearDown();
    }

    // A new scene with the generator's figures, as the status list sets it.
    static void freshScene()
    {
        deleteAllAction();
        runAction();
        initBattleScene();
        procNo = PROC_BATTLE;
        procSubNo = BATTLE_PLAYBACK;
        std::strcpy(battleStatusText, bgen::statusText().c_str());
        parseBattleStatus();
    }

    // Frames until the turn is over; -1 when it is still playing.
    static int playTurn(const std::string& text, int limit)
    {
        std::strncpy(battleMovieText, text.c_str(), sizeof battleMovieText - 1);
        battleMovieText[sizeof battleMovieText - 1] = 0;
        startActionPlayback(battleMovieText);
        for (int i = 0; i < limit; i++) {
            runAction();
            if (isPlaybackDone() != PLAYBACK_RUNNING)
                return i + 1;
        }
        return -1;
    }

    // Each generated turn alone on a fresh scene ends by itself.
    static void playSeedsToTheirEnd(std::initializer_list<uint32_t> seeds)
    {
        for (uint32_t seed : seeds) {
            std::string text = bgen::randomActionText(seed);
            SCOPED_TRACE(text);
            freshScene();
            EXPECT_GT(playTurn(text, 3000), 0);
        }
    }
};

// Every turn ends by itself, long before the frame limit would drop it.
TEST_F(GeneratedTexts, WellFormedTurnsEndByThemselves)
{
    int dropped = 0;
    for (uint32_t seed = 1; seed <= 3000; seed++) {
        std::string text = bgen::randomActionText(seed);
        SCOPED_TRACE(text);
        ASSERT_LE(text.size(), 4095u);
        freshScene();
        EXPECT_GT(playTurn(text, PLAYBACK_FRAME_LIMIT + 1), 0);
        bool limited = playbackFrames > playbackFrameLimit;
        EXPECT_FALSE(limited) << "the frame limit dropped the turn";
        dropped += limited ? 1 : 0;
        if (isPlaybackDone() == PLAYBACK_TURN_OVER) {
            EXPECT_EQ(actionBusyMask, 0u);   // an ended battle leaves its tasks to the end
        }
    }
    RecordProperty("dropped", dropped);
    EXPECT_EQ(bgen::randomActionText(7), bgen::randomActionText(7));
    EXPECT_NE(bgen::randomActionText(7), bgen::randomActionText(8));
    std::string closed = bgen::randomActionText(9, 4095, true);
    EXPECT_EQ(closed.substr(closed.size() - 4), "END|");
}

// Turns that once kept a figure waiting for ever, each alone.
TEST_F(GeneratedTexts, TurnsThatOnceHeldAFigureEnd)
{
    const char* cases[] = {
        // a second strike right after the first, same motion, no step between
        "M|SKL|0|0|0|5|A|8000|3|5|A|21|2D|FF|",
        // a combined attack whose last blow is guarded: the target's last
        // code becomes its queue's end
        "M|CMB|F|B|1|36|5|8000|10|FF|",
        // a boomerang's return tells its thrower to go on more than once
        "M|SKL|0|0|2|0|A|1|14|B|2|14|FF|",
        // objects lobbed at two targets in turn: one pop between them, and
        // the second throw plays its motion from the start
        "M|SKL|2D53|3|0|0|A|1|C|F|5|1A|FF|",
        // a dodge cut short by the next attacker's guarded blow kept its
        // backward speed and walked home away from home
        "M|CMB|0|B|100|3E|F|8000|E|FF|",
        // a combined attack's target sent home while it dodged the last blow
        // walked home with the dodge's backward speed
        "M|CMB|1|A|8000|29|5|1|13|B|800100|1B|18894|0|0|FF|",
        // objects lobbed at the whole side by a thrower without entries read
        // an empty entry as position 0 and hit it through a later command
        "M|SKL|2D59|4|0|F|3|2|1B|FF|SKL|4B4|1A|0|0|14|SKL|2C2B|16|0|0|B|2001|37|B|0|100|B|FF|",
        // a skill whose caster fell in a combined attack before and dissolves:
        // its targets waited for a cast that never came
        "M|CMB|A|B|20|2E|FF|SKL|2075|10|0|A|B|26|3A|0|12|13|5|39|8|1|15|1D|FF|",
        // a combined attack's target dodged with after-images and kept them:
        // a later after-image dodge took it for dodging and left it idle
        "M|CMB|F|1|100|2E|A|8|E|FF|SKL|2C2D|19|0|F|B|8|11|B|F|5|35|B|F|100|33|FF|",
        // a close fight at a figure dissolving after its fall: its blow back
        // never came and its foe waited for it
        "M|SKL|213A|19|0|5|F|20|36|FF|SKL|2AFF|6|0|B|F|2|33|F|B|21|37|FF|MON|F|0|1|",
        // a seizing spell naming one target twice moved it on twice at once,
        // past the wait of its second spell
        "M|GMN|5|0|ACT|F|REB|5|0|18894|SKL|9C45|E|B|F|3F|F|F|FF|SKL|29D3|16|0|F|1|1B|B|3E|33|C|FF|ACT|A|BST|0|8|MON|F|0|1|",
        // two seizing spells at one target: the second seized it while the
        // first still carried it
        "M|BST|1|C|PUE|F|ANR|B|PSN|2|1|0|2|7|CBC|F|18895|A1|61|D7|4B|CC|A|CHT|5|2|2|34|hello|SKL|9C42|1B|B|1|3F|1|2|FF|ESC|5|0|CHT|1|6|1|2A|hello|MON|F|0|0|SUP|0|0|F|FF|PUE|5|",
        // missiles thrown at once at one target twice: the second waits
        // for the reaction to the first to end
        "M|SKL|213B|D|1|B|F|1|12|3|100|39|F|1|31|5|1|2D|FF|",
        // two shots at one target among others, each reacted to in turn
        "M|SKL|1DB3|1D|3|0|5|1|30|5|2|20|B|1|E|1|8|1C|FF|",
        "M|SKL|12E|10|3|5|A|8|2|1|20|2D|A|5|2B|B|2|C|FF|",
        // a boomerang through one target twice: it hovers while the
        // target dodges the first pass
        "M|SKL|1DB7|4|2|B|0|100|1C|0|8|13|FF|",
        // a riding pair's parting started a fallen body again while it
        // dissolved; a later skill's go-on then came before its wait
        "M|SKL|25E|17|0|A|0|21|6|FF|RID|1|0|B|0|SKL|2DBC|C|0|1|A|9|B|10|0|34|FF|",
        // a drain on one target three times, the first with three graphics:
        // one burst per entry, each hitting once the target played the last
        "M|SKL|C20|4|0|1|A|800001|21|1ADB1|0|0|A|1|2C|A|1|3D|FF|",
        // a shot reaching its target while it still dodges the shot before
        "M|SKL|64C8|9|3|5|2|100|39|1|800008|33|1ADB1|0|0|1|5|37|FF|",
        // a boomerang back at the target it hit a moment before
        "M|SKL|652C|14|2|B|A|1|29|33|41|25|A|8000|22|5|1|39|FF|",
        // a volley whose two shots reach one target on the same frame
        "M|SKL|197|1D|0|0|1|5|2E|B|21|34|1|8000|12|F|1|D|FF|",
        // a combo on a target that steps its own motion first: each blow
        // starts once and ends with the motion, whoever stepped it last
        "M|SKL|290B|7|0|5|0|5|2F|FF|",
        // a whirl hitting one target twice: the second entry waits for the
        // target to play the first
        "M|SKL|2B62|10|0|1|A|5|29|A|41|19|FF|",
        // a chain whose next attacker was blown off the field by the hit
        // before: the chain ends there
        "M|SKL|1C20|15|0|0|F|41|0|F|0|2001|2F|FF|",
        // drains on three targets that all found the caster free on one
        // frame: each takes a wait of its own
        "M|SKL|C22|A|0|0|F|5|1D|A|1|26|B|2|2D|FF|",
        // a missed missile flying straight past a target the shot before
        // knocked off its line
        "M|SKL|24BC|9|1|F|0|2|34|B|1|2E|0|8|3D|FF|",
        // ... but not one at a target blown off the field and leaving
        "M|SKL|6534|D|3|0|A|41|6|1|1|3D|F|21|11|A|8|1|FF|",
        // a cast's first hit on a target still playing the cast before
        "M|SKL|7D1|2|0|A|F|2|30|0|1|31|1|1|17|F|5|A|FF|",
        // a skill whose actor fell in the skill before and is dissolving
        // away: it attacks no more
        "M|SKL|2905|16|3|0|5|21|2A|FF|SKL|2587|F|2|5|1|20|4|0|5|17|FF|",
        // a combo whose target's own stand loop and shudder stepped the
        // combo's motion, and a row without an end mark counted round
        "M|SKL|2908|0|0|B|1|20|33|FF|",
        "M|SKL|2904|0|0|B|1|20|33|FF|",
        // two casts at one target at once: the second's hit moved the target
        // on through its reaction to the first, past its own wait
        "M|SKL|9C4|19|0|F|B|1|4|B|8000|37|FF|",
        "M|SKL|7D0|1F|0|A|0|100|1A|F|2|26|F|2|11|F|100|F|FF|",
        // objects lobbed one per entry at one target: the second landed
        // while the target still reacted to the first
        "M|SKL|2D58|5|0|0|A|1|19|32|1|3C|A|100|1E|FF|",
        "M|SKL|2D54|12|0|0|A|20|6|A|2|8|1|8|5|1|1|A|FF|",
        // two falling spells at one target: the second fell while the
        // target still dodged the first
        "M|SKL|76D|11|0|A|5|800002|20|18896|0|0|B|21|24|0|8|35|0|2|7|FF|",
        // a fallen actor's throw or fight: its target waited for a blow
        // never made
        "M|SKL|2137|18|1|F|0|20|18|FF|SKL|2582|8|2|0|A|800001|8|18895|0|0|FF|",
        "M|CMB|F|A|800021|0|18896|0|0|FF|SKL|2C2A|E|0|F|B|5|20|F|B|800008|3B|18895|0|0|B|F|2|11|FF|",
        // a drain naming again a target it felled: the caster waited for
        // a figure that had dissolved
        "M|SKL|C24|1|0|0|1|20|3E|A|21|39|A|41|18|FF|",
        // a lunge reaching one target named twice: the second entry waits
        // for the reaction to the first
        "M|SKL|2BC2|5|0|A|F|1D|F|3E|FF|",
        // a combo whose target's own idle or shudder stepped the motions
        // the combo plays, so no step ever ended; and a row without an end
        // mark started again at its last column
        "M|SKL|2904|1F|0|F|B|1|3E|FF|",
        "M|SKL|2908|1F|0|F|B|100|3E|F|B|8000|24|FF|",
        // a whirl's hit on every entry, one target named twice
        "M|SKL|2B5C|5|0|1|B|1|2|5|800001|C|18894|0|0|B|20|3F|5|1|2|FF|",
        // a close fight whose next blow comes from the figure the blow
        // before knocked out of the battle: its target waited for it
        "M|SKL|1DB8|12|0|1|A|41|2|A|1|20|1D|FF|",
        "M|SKL|2C29|C|0|5|1|41|1E|1|5|41|6|1|5|41|3B|FF|",
        // a missed shot held at a target still reacting: the target moved
        // off, and the shot, not turning after it, flew past
        "M|SKL|199|4|0|0|B|1|14|B|8|E|F|5|37|FF|",
        // falling and homing spells at one target twice: both came down on
        // the same frame, the second while the target dodged the first
        "M|SKL|773|8|0|0|A|8|37|A|1|7|B|8|3C|B|1|2E|FF|",
        "M|SKL|898|8|0|0|A|1|37|A|8|7|FF|",
        // two casts on one target: the second's first hit waits for the
        // reaction to the first
        "M|SKL|9C9|13|0|B|A|21|2E|5|2|2A|0|800001|1C|18895|0|0|5|1|12|FF|",
        // a combined attack whose one attacker still there had fallen: its
        // target waited for a strike that never came
        "M|ESC|1|1|SKL|1C24|11|0|A|1|2001|3F|FF|SKL|2D52|7|0|F|A|5|B|B|21|16|0|21|3D|FF|CMB|A|0|5|3D|1|41|19|FF|",
        // a seizing spell at one target three times: the cast moved it on
        // once per entry in one frame, past its wait for the last spell
        "M|SKL|9C40|1B|F|A|A|A|A|A|30|1|2|FF|",
        // objects lobbed one per entry, one entry with three graphics: the
        // thrower took the graphics for entries and never lobbed at the last
        "M|SKL|2D54|8|0|B|1|1|1E|F|800020|26|18896|0|0|A|2|32|FF|",
        // a combined attack's last after-image dodge at a target whose trail
        // an earlier one left on: nothing moved the shuddering target on
        "M|CMB|0|A|100|9|1|2|8|F|100|D|FF|",
        // a field spell whose list an empty place ended had no end entry:
        // its cast walked on into later entries and moved position 0 on
        "M|CMB|F|0|1|30|FF|SKL|9CAA|E|1|A|3E|2|2D|FF|",
        // a combined attack whose attacker dissolved after a fall without
        // the fallen bit: its target waited for a blow that never came
        "M|SKL|0|0|1|1|5|21|0|FF|CMB|0|5|8|1D|FF|",
        // a boomerang at a target named again after it fell: the later
        // entries made the dissolving figure dodge, and it stood for ever
        "M|SKL|25D|A|2|B|0|20|D|0|8|25|0|8|1E|FF|",
        // a shot at an empty place left its hit frame's mark behind: the
        // charge of a later skill took it for its own and reached no one
        "M|SKL|2139|11|3|1|4|21|33|FF|SKL|2070|B|0|1|F|7|2|FF|",
        // two missiles thrown at once at one target, a miss and a fall: the
        // homing second reached it first and took the first entry's wait
        "M|SKL|133|C|1|A|1|8|31|1|21|6|FF|",
        // a lunge through a figure dissolving after a fall in a shot before:
        // the lunge made it dodge, and it stood waiting for ever
        "M|SKL|68|8|3|1|A|800021|1C|18894|0|0|B|8000|2C|F|2|2C|A|41|2A|FF|SKL|2BC0|2|0|B|5|B|A|1E|A|18|FF|",
        // a drain on a figure still dissolving after a fall in a shot
        // before: the caster waited for a figure on its way out
        "M|SKL|6660|9|3|5|B|20|35|FF|SKL|C1C|F|0|0|B|8|1|B|21|6|FF|",
        // shadow strikes at one target named twice: both doubles found it
        // free at once and struck together, the second hit lost in the first
        "M|SKL|296A|1|0|A|0|8|25|0|2|1E|FF|",
        // a shadow strike's entry with three graphics: the graphics were
        // taken for entries, and their doubles struck again in the next command
        "M|SKL|296A|12|0|0|A|800008|E|18895|0|0|FF|SKL|1C27|1F|0|1|A|8000|1E|A|1|2|11|FF|",
        "M|SKL|2968|1C|0|0|A|800001|3E|18895|0|0|A|1|10|A|20|11|FF|",
        // an object landing on a whole side at one target named twice: the
        // second hit came while the target still dodged the first
        "M|SKL|2D59|1D|0|F|B|5|1E|1|100|30|1|21|25|FF|",
        // a whirl naming again a target it blew away: the later hit turned
        // the leaving figure back to dodge, and it waited for a hit spent
        "M|SKL|2B60|4|0|F|A|41|37|A|8|D|FF|",
        // a close fight of kind 105: the combo's motions left their hit cue
        // on the target, whose own blow then hit at once and again at its
        // hit frame, moving its foe on past its wait
        "M|SKL|2904|4|0|F|0|2|11|0|F|8000|23|F|0|8|39|FF|",
        // an after-image dodge of a kind-105 attacker answered by its
        // target: its own trail was on, so it never dodged and waited
        "M|SKL|2905|2|0|A|5|1|28|5|A|100|7|FF|",
        // a cast of kind 402 left its hit mark on its caster: a charge, a
        // whirl or a shot of the caster's next skill took it for its own
        "M|SKL|9D0F|1F|0|A|0|SKL|2074|1A|0|A|0|1|3A|F|2|16|FF|",
        "M|SKL|9D11|8|0|0|0|SKL|2521|0|0|0|B|800001|D|18896|0|0|0|B|21|3D|FF|",
        "M|SKL|9D0E|7|0|0|0|SKL|2B62|2|0|0|A|2|2F|1|2|18|5|100|3A|A|800041|33|18895|0|0|FF|",
        // a caster felled and blown off the field by a skill before: the
        // cast it took on, behind its leave, never came to its targets
        "M|SKL|2009|6|0|1|A|41|20|A|20|0|FF|SKL|2C8D|7|0|A|F|9|F|3F|5|33|FF|",
        // a ranged attack at a figure still dissolving after a fall in a
        // combined attack before: its dodge stopped the leave, and the skill
        // it then took on as actor waited behind its second fall
        "M|CMB|5|0|21|3F|FF|SKL|1E16|2|1|0|B|8000|2E|5|100|A|FF|SKL|2A39|D|0|5|1|10|3|A|12|31|FF|",
        // a boomerang circling near its thrower past the thrower's short
        // wait: its catch moved the thrower on through the blow of its next
        // command, and that blow's target shuddered for ever
        "M|SKL|1F42|18|2|A|32|800002|15|18896|0|0|1|100|21|0|20|1C|B|8000|2C|FF|CMB|B|0|2|37|1|1|2E|A|2|1E|FF|",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        freshScene();
        EXPECT_GT(playTurn(text, 3000), 0);
    }
}

// A fall with no knock-back before it (flags 0x20 without a hit bit) keeps
// the slow motion its hit started for the rest of the turn, which still ends
// by itself.
TEST_F(GeneratedTexts, AFallWithoutAKnockBackEndsItsTurnSlowly)
{
    freshScene();
    const char* text = "M|SKL|1E16|17|1|B|F|20|11|0|100|3B|FF|SKL|2A30|9|0|B|A|2F|11|0|30|20|1|35|26|FF|";
    EXPECT_GT(playTurn(text, PLAYBACK_FRAME_LIMIT), 0);
    EXPECT_EQ(slowMotionFlag, 1);
    EXPECT_EQ(actionBusyMask, 0u);
}

// A close fight's blow that sends a figure off the field ends the fight:
// a figure gone could not strike back, and these seeds waited on it.
TEST_F(GeneratedTexts, CloseFightsEndWhenAFigureIsBlownOff) { playSeedsToTheirEnd({1110, 1467, 1759}); }

// Kind 81's first blow carries its bonus before the three graphics: read
// the other way round the target rode a graphic 0 without motions, whose
// blows back never reached a hit mark (the generator wrote them so).
TEST_F(GeneratedTexts, KindEightyOneTakesItsBonusBeforeTheThreeGraphics)
{
    freshScene();
    EXPECT_GT(playTurn("M|SKL|1FA9|1D|0|0|B|800100|16|1|18896|0|0|B|0|8|A|B|0|8000|26|FF|", 3000), 0);
    ASSERT_NE(pCombatant[11], nullptr);
    EXPECT_EQ(pCombatant[11]->animNo, 0x18896);
    playSeedsToTheirEnd({54003, 5517, 8227, 17841, 45710});
}

// A cast sends one effect per target entry: the three graphics of an
// entry are no targets of their own, so each drain takes its value once.
TEST_F(GeneratedTexts, ADrainWithThreeGraphicsTakesOncePerEntry)
{
    freshScene();
    ACTION* target = pCombatant[10];
    ASSERT_NE(target, nullptr);
    target->lp = target->maxLp = 500;
    EXPECT_GT(playTurn("M|SKL|C20|4|0|1|A|800001|21|1ADB1|0|0|A|1|2C|A|1|3D|FF|", 3000), 0);
    EXPECT_EQ(target->lp, 500 - 0x21 - 0x2C - 0x3D);
}

TEST_F(GeneratedTexts, MalformedTurnsAreSkippedAndTheNextPlays)
{
    for (const std::string& text : bgen::malformedActionTexts()) {
        SCOPED_TRACE(text.substr(0, 60));
        freshScene();
        EXPECT_GT(playTurn(text, PLAYBACK_FRAME_LIMIT), 0);
        EXPECT_GT(playTurn("M|SKL|0|0|0|0|A|1|5|FF|", 3000), 0);   // a close attack of 0 on 10
    }
}

}   // namespace
