/*
 * Checks spell commands on two levels: which action codes a command text queues for each figure,
 * and how the spell effect then flies, hits and ends. The Spell tests play a text for three frames
 * and read the queues and entries of caster and targets. The SpellShot tests leave the text out,
 * fill a caster's entries by hand and step a single effect through its own func. The last group
 * runs on the demo set's figures and animations, where whole commands play to their end. The tests
 * share globals such as pCombatant, actionSlots and slowMotionFlag, so loops over rows set the
 * scene up anew for each row.
 */
#include <algorithm>
#include <vector>

#include "battle/effects.h"
#include "battle/numbers.h"
#include "battle/spell.h"
#include "battle/spellshot.h"
#include "playback_fixture.h"

namespace {

using Codes = std::vector<int>;

// Fixture for tests that look at the queues before the codes have played out. Three frames are
// enough for the command's task to fill them, and stopping there keeps the queued codes comparable
// as one list.
class Spell : public PlaybackTest {
protected:
    // Plays the frames until the first action has queued its codes.
    static void queueOnly(const std::string& text)
    {
        play(text);
        for (int i = 0; i < 3; i++)
            frame();
    }
    // Reads slot 0 without a null check, so a test has to assert that actionSlots[0] is filled
    // before it calls this.
    static MOVIE_ACTION* task() { return movieOf(actionSlots[0]); }
    static COMBATANT* at(int p) { return combatantOf(pCombatant[p]); }
};

// One row gives a command and the complete code lists of two figures. The lists are compared
// whole, so a missing, extra or reordered code fails the row.
struct QueueCase {
    const char* text;
    std::vector<int> extra;   // positions placed besides 0, 1, 10, 11
    // The table position, which can differ from the number in the text: 32 is hex for 50 and
    // stands for position 20, and 33 is 51 and stands for 21.
    int actor;
    Codes actorCodes;
    // This may be a figure the command must leave alone, in which case its list is empty, as for
    // position 1 in the second row of kind 402.
    int target;
    Codes targetCodes;
};

// Numbers in the texts are hex. In the first row 8FC is 2300, and 2300 / 100 gives kind 23; then
// come the actor 0, the target A = 10, its flags 1 and the value 5. The flags decide the target's
// codes: 1 gives 0, 26, 11, while 21 adds the fall 44 and 41 swaps in the knock-out's codes.
TEST_F(Spell, FamiliesQueueTheirCodes)
{
    const QueueCase cases[] = {
        // kind 23, digit 0: a plain hit of a thrown spell
        {"M|SKL|8FC|0|0|0|A|1|5|FF|", {}, 0, {24, 53, 38, 135, 62}, 10, {0, 26, 11}},
        // a fall: no return of its own, then the fall
        {"M|SKL|8FC|0|0|0|A|21|5|FF|", {}, 0, {24, 53, 38, 135, 62}, 10, {0, 26, 11, 44}},
        // knocked out
        {"M|SKL|8FC|0|0|0|A|41|5|FF|", {}, 0, {24, 53, 38, 135, 62}, 10, {0, 32, 50, 49, 11}},
        // kind 31 drains: the caster takes half
        {"M|SKL|C1C|0|0|0|A|1|A|FF|", {}, 0, {24, 53, 38, 135, 62, 0, 115, 155}, 10, {0, 30, 24, 71, 72}},
        // a mark that takes
        {"M|SKL|C80|0|0|0|A|80000|FF|", {}, 0, {24, 53, 38, 135, 62}, 10, {117, 138}},
        // kind 55 from the lower extra place on its own side, and across
        {"M|SKL|157C|0|0|32|3|0|FF|", {20, 3}, 20, {24, 53, 38, 135, 62}, 3, {184}},
        {"M|SKL|157C|0|0|32|C|0|FF|", {20, 12}, 20, {24, 53, 38, 135, 62}, 12, {118}},
        // kind 62 from the upper extra place draws to the caster
        {"M|SKL|1838|0|0|33|E|0|A|FF|", {21, 14}, 21, {24, 53, 38, 135, 62}, 14, {178, 72}},
        {"M|SKL|1838|0|0|3|E|0|A|FF|", {3, 14}, 3, {24, 53, 38, 135, 62}, 14, {146, 155}},
        // kind 402 reaches every figure of one side
        {"M|SKL|9D08|0|0|0|1|", {}, 0, {24, 53, 38, 135, 62}, 11, {211}},
        {"M|SKL|9D08|0|0|0|1|", {}, 0, {24, 53, 38, 135, 62}, 1, {}},
        // kind 12 on oneself
        {"M|SKL|4B0|0|0|0|14|", {}, 0, {53, 38, 135, 62, 78, 155}, 10, {}},
        // kind 73, form 1: no 38, 147 or 53
        {"M|SKL|1C84|0|1|0|A|1|5|FF|", {}, 0, {24, 15}, 10, {0, 26, 11}},
        // kind 400: two idles, then home
        {"M|SKL|9C40|0|0|A|1|FF|", {}, 0, {24, 53, 38, 210, 62}, 10, {0, 0, 11}},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The framework sets up once per test, not per row, so each row rebuilds the scene itself.
        // Otherwise codes queued by one row would show up in the lists of the next.
        SetUp();
        // Extras only fill empty positions; a figure that is already standing there stays.
        for (int p : c.extra)
            if (!pCombatant[p])
                place(p);
        queueOnly(c.text);
        EXPECT_EQ(codes(c.actor), c.actorCodes);
        EXPECT_EQ(codes(c.target), c.targetCodes);
        TearDown();
    }
}

TEST_F(Spell, GraphicsAndNumbersOfTheCaster)
{
    queueOnly("M|SKL|8FC|0|0|0|A|1|5|FF|");
    EXPECT_EQ(at(0)->castGraphic, 110055);
    EXPECT_EQ(at(0)->spellGraphic, 110041);
    EXPECT_EQ(at(0)->actionKind, 23);

    // A second command in the same test needs an empty queue and fresh entries, so the scene is
    // taken down and built again between the parts.
    TearDown();
    SetUp();
    place(3);
    place(14);
    queueOnly("M|SKL|1838|0|0|3|E|0|A|FF|");
    // The value field A arrives as 10 on the target, not on the caster.
    EXPECT_EQ(at(14)->numberValue, 10);
    EXPECT_EQ(at(14)->numberStyle, 5);

    TearDown();
    SetUp();
    queueOnly("M|SKL|9D08|0|0|0|1|");
    // the actor's entries name 10 and 11 only
    EXPECT_EQ(at(0)->args[0].target, 10);
    // The command names a side, not a figure: the 1 at its end stands for the side of 10 and 11,
    // and one entry is made for each figure found there.
    EXPECT_EQ(at(0)->args[1].target, 11);
    // A target of -1 marks an entry that is not filled, which shows that the side gave two entries
    // and no more.
    EXPECT_EQ(at(0)->args[2].target, -1);
}

struct ReflectCase {
    const char* text;
    Codes other;   // codes of 11
};

// Flag 0x10000 turns the spell around. The reflector gets an entry of its own that names the
// caster, and the caster gets the codes of a plain target, 0, 26, 11, queued behind its own cast.
TEST_F(Spell, AReflectedSpellGoesBackFromTheReflector)
{
    const ReflectCase cases[] = {
        {"M|SKL|8FC|0|0|0|A|10001|1E|FF|", {}},
        // a target after the reflector, the list ended by the end mark
        {"M|SKL|8FC|0|0|0|A|10001|1E|B|1|5|FF|", {0, 26, 11}},
        // the list ended by a position without a combatant
        {"M|SKL|8FC|0|0|0|A|10001|1E|2|1|5|FF|", {}},
    };
    for (const ReflectCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        queueOnly(c.text);
        // The 1 in the middle is where the reflector waits; 137, the code after it, throws the
        // spell back.
        EXPECT_EQ(codes(10), (Codes{0, 122, 1, 137, 72}));
        // The first five codes are the usual cast and the last three are the hit the caster takes
        // from its own spell. They share one queue, so the hit cannot start before the cast is
        // over.
        EXPECT_EQ(codes(0), (Codes{24, 53, 38, 135, 62, 0, 26, 11}));
        EXPECT_EQ(codes(11), c.other);
        // The entry is the original one without the reflecting flag: 0x10001 becomes 0x1 and 1E
        // stays 30. If 0x10000 were kept, the returning spell would count as reflected again.
        const COMBATANT_ARG& back = at(10)->args[0];
        EXPECT_EQ(back.target, 0);
        EXPECT_EQ(back.flags, 0x1);
        EXPECT_EQ(back.value, 30);
        EXPECT_EQ(at(10)->spellGraphic, at(0)->spellGraphic);
        ASSERT_NE(actionSlots[0], nullptr);
        EXPECT_EQ(task()->w[MW_STAGE], STAGE_RELEASE);
        // The task lists the figures it still has to release. Only the reflector 10 belongs there,
        // even in the row where 11 is hit as well.
        EXPECT_EQ(task()->w[MW_LIST_COUNT], 1);
        EXPECT_EQ(task()->w[MW_LIST], 10);
        TearDown();
    }
}

// Sets the states by hand and steps only the command's task, so the release is tested without
// playing the cast. The task must hold the reflector while the actor is busy and let it go once
// the actor is idle.
TEST_F(Spell, TheReflectorWaitsInCodeOneForItsRelease)
{
    queueOnly("M|SKL|8FC|0|0|0|A|10001|1E|FF|");
    ACTION* reflector = pCombatant[10];
    ACTION* actor = pCombatant[0];
    ACTION* t = actionSlots[0];
    ASSERT_NE(t, nullptr);
    // the reflector stands in code 1, the actor still casts
    at(10)->codeRead = 2;
    // Agrees with codeRead = 2: in the queue 0, 122, 1, 137, 72 the entry at index 2 is the
    // waiting code 1, so the release has to start 137 at index 3.
    reflector->state = CODE_STAND;
    actor->state = 135;
    runBattleAction(t);
    EXPECT_EQ(task()->w[MW_STAGE], STAGE_RELEASE);
    EXPECT_EQ(reflector->state, CODE_STAND);
    // the actor waits for the spell to come back: the reflector throws it
    actor->state = CODE_IDLE;
    // The same call now does both steps: it moves the task on to STAGE_WAIT and starts the
    // reflector's next code.
    runBattleAction(t);
    EXPECT_EQ(task()->w[MW_STAGE], STAGE_WAIT);
    EXPECT_EQ(reflector->state, 137);
}

// A command that lacks its actor, helper or target must queue nothing for the figures that do
// exist and still let the playback finish, or the battle would wait on it.
TEST_F(Spell, CommandsWithNothingToPlayEnd)
{
    const char* cases[] = {
        "M|SKL|8FC|0|0|5|A|1|5|FF|",        // the actor's place is empty
        "M|SKL|264C|0|0|C|0|FF|",           // field skill 12 without its helper
        "M|SKL|264C|0|0|D|0|2|A|0|5|FF|",   // field skill 13, the helper's place empty
        "M|SKL|C80|0|0|6|A|80000|FF|",      // a mark of an empty place
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        SetUp();
        queueOnly(text);
        EXPECT_EQ(codes(0), Codes{});
        EXPECT_EQ(codes(10), Codes{});
        // The limit keeps a command that never ends from hanging the test.
        EXPECT_GT(playToEnd(300), 0);
        TearDown();
    }
}

TEST_F(Spell, ACallBringsNewFiguresInPlaceOfOldOnes)
{
    // Kept so that a new task at position 1 can be told from the old one with changed data.
    ACTION* old = pCombatant[1];
    // Each record gives position, name, graphic, level and then the points, all in hex but the
    // name: Imp goes to 5 with level 3, LP 1E of 28, which is 30 of 40, and a maximum FP of B =
    // 11. The second record names position 1, which is taken.
    queueOnly("M|SKL|2454|0|0|0|5|Imp|186A0|3|1E|28|A|B|1000000|1|Bat|186A1|2|5|5|0|0|0|FF|");
    EXPECT_EQ(codes(0), (Codes{24, 53, 66, 65}));
    EXPECT_EQ(at(0)->effectGraphic, 22338);
    ACTION* imp = pCombatant[5];
    ASSERT_NE(imp, nullptr);
    EXPECT_STREQ(imp->charaText + CHARA_NAME, "Imp");
    EXPECT_EQ(imp->level, 3);
    EXPECT_EQ(imp->lp, 30);
    EXPECT_EQ(imp->maxLp, 40);
    EXPECT_EQ(imp->maxFp, 11);
    // The new figure already stands on its home place but starts at scale 0, so it is not seen at
    // full size before its codes play.
    EXPECT_EQ(imp->scaleX, 0.0f);
    EXPECT_EQ(posX(imp), (float)at(5)->homeX);
    EXPECT_EQ(codes(5), (Codes{78, 52}));
    EXPECT_EQ(at(5)->sound1, 204);
    // the figure at 1 is replaced
    EXPECT_NE(pCombatant[1], old);
    ASSERT_NE(pCombatant[1], nullptr);
    EXPECT_STREQ(pCombatant[1]->charaText + CHARA_NAME, "Bat");
    // The caster's entries name the new figures in the order of their records, 5 before 1, and end
    // with -1.
    EXPECT_EQ(at(0)->args[0].target, 5);
    EXPECT_EQ(at(0)->args[1].target, 1);
    EXPECT_EQ(at(0)->args[2].target, -1);
}

TEST_F(Spell, AFieldSkillSwapsARow)
{
    // 0 moves to the empty place in front of it, and the player with it
    ACTION* moved = pCombatant[0];
    // For this kind the sixth field is the sub-kind, here 7, and the actor's position comes only
    // after it.
    queueOnly("M|SKL|264C|0|0|7|0|0|FF|");
    // The same task changes its place in the table; no new figure is made. The old slot must
    // become null, or two positions would lead to one figure.
    EXPECT_EQ(pCombatant[5], moved);
    EXPECT_EQ(pCombatant[0], nullptr);
    // The player's own position has to follow the figure, since it is kept apart from the table.
    EXPECT_EQ(ownBattlePosition, 5);
    COMBATANT* c = combatantOf(moved);
    EXPECT_EQ(c->position, 5);
    // Home coordinates are looked up through battleFormationMap, so a move must refresh them; with
    // the old ones the figure would walk back to the place it left.
    EXPECT_EQ(c->homeX, battleFormation[battleFormationMap[5]].homeX);
    EXPECT_EQ(c->args[0].target, 5);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_TRUE(home(5));
}

// ---- the spell effect ----

class SpellShot : public PlaybackTest {
protected:
    // The caster 0 with one entry per target, reading the entry n.
    static ACTION* caster(int kind, std::initializer_list<COMBATANT_ARG> entries, int n = 0)
    {
        // Builds a caster without any command text. The graphic and digit set here are defaults
        // that a test may overwrite before it calls shoot.
        ACTION* t = pCombatant[0];
        COMBATANT* c = combatantOf(t);
        c->actionKind = kind;
        c->kindDigit = 9;
        c->spellGraphic = 110044;
        for (const COMBATANT_ARG& e : entries)
            pushActionArgs4(t, e.target, e.flags, e.value, e.value2);
        // Picks the entry the next effect takes its target from. Raising it between calls to shoot
        // gives one effect per target.
        c->argRead = n;
        return t;
    }
    // Only creates the effect. The tests call its func themselves, so figures and other tasks
    // stand still unless the effect changes them.
    static ACTION* shoot(ACTION* from) { return spawnBattleEffect(from, 0, EFFECT_KIND_SPELL, 0, 0); }
    // Runs the effect alone until it hit (or is gone); the frames taken.
    static int runUntilHit(ACTION* e, int limit = 3000)
    {
        for (int i = 1; i <= limit; i++) {
            e->func(e);
            if (e->deleted || spellHitMark(e))
                return i;
        }
        // Success counts from 1, so a caller needs just one check for a result above 0 to rule out
        // a run into the limit.
        return -1;
    }
    static int countFlashes()
    {
        int n = 0;
        // The walk starts behind pActTop and stops at pActBtm, the two ends of the list. Deleted
        // tasks can still be linked in it and are skipped.
        for (ACTION* a = pActTop->next; a != pActBtm; a = a->next)
            if (!a->deleted && (a->animNo == 110006 || a->animNo == 110007))
                n++;
        return n;
    }
};

TEST_F(SpellShot, EachEffectWaitsForItsTargetAndLaterOnesStartLater)
{
    ACTION* from = caster(22, {{10, 1, 5, 0}, {11, 1, 5, 0}, {1, 1, 5, 0}});
    ACTION* first = shoot(from);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->func, runHomingSpell);
    EXPECT_EQ(spellStartDelay(first), 0);
    for (int n = 1; n <= 2; n++) {
        combatantOf(from)->argRead = n;
        ACTION* later = shoot(from);
        ASSERT_NE(later, nullptr);
        // The delay of a later effect is not a fixed number and may be 0 too, so only its range is
        // checked.
        EXPECT_GE(spellStartDelay(later), 0);
        EXPECT_LE(spellStartDelay(later), SPELL_START_SPREAD);
    }
    // the target still plays a code: the effect stays where it was made
    pCombatant[10]->state = CODE_KNOCK_BACK;
    for (int i = 0; i < 20; i++)
        first->func(first);
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(posX(first), 320.0f);
    EXPECT_EQ(posY(first), 260.0f);
    pCombatant[10]->state = CODE_IDLE;
    // One call is enough: the effect sees the idle target, goes from state 0 to 1 and already
    // moves in the same frame.
    first->func(first);
    EXPECT_EQ(first->state, 1);
    EXPECT_NE(posX(first), 320.0f);
}

TEST_F(SpellShot, AHomingHitAppliesTheResult)
{
    ACTION* target = pCombatant[10];
    // The hit starts the target's next queued code. The idle code stands for what the target is
    // doing now, and the knock-back behind it is what must be running after the hit.
    pushActionCode(nullptr, target, CODE_IDLE);
    pushActionCode(nullptr, target, CODE_KNOCK_BACK);
    ACTION* e = shoot(caster(22, {{10, 0x21, 30, 0}}));
    ASSERT_NE(e, nullptr);
    ASSERT_GT(runUntilHit(e), 0);
    // The value 30 comes off 100 LP only when the effect arrives, not when the command is read.
    EXPECT_EQ(target->lp, 70);
    EXPECT_NE(combatantOf(target)->statusFlags & CST_FALLEN, 0u);
    EXPECT_EQ(slowMotionFlag, 1);
    EXPECT_EQ(target->state, CODE_KNOCK_BACK);
    EXPECT_EQ(target->link, pCombatant[0]);
    // it holds still for the countdown of a fallen target
    float x = posX(e);
    // Makes SPELL_HOLD_FALLEN - 1 calls in which the effect must not move; the single call after
    // the loop is the one that sets it going again.
    for (int i = 1; i < SPELL_HOLD_FALLEN; i++)
        e->func(e);
    EXPECT_EQ(posX(e), x);
    e->func(e);
    EXPECT_NE(posX(e), x);
}

TEST_F(SpellShot, AGainOfNothingShowsTheZeroLabel)
{
    struct Case {
        int flags, value;
        int labels, glyphs;
    };
    for (Case c : {Case{0x10020000, 0, 1, 0}, Case{0x20000, 5, 0, 1}}) {
        SCOPED_TRACE(c.flags);
        SetUp();
        ACTION* target = pCombatant[10];
        // Lowered so that a gain has room to show: the rows end at 50 + 0 = 50 and 50 + 5 = 55.
        target->lp = 50;
        ACTION* e = shoot(caster(22, {{10, c.flags, c.value, 0}}));
        ASSERT_NE(e, nullptr);
        ASSERT_GT(runUntilHit(e), 0);
        EXPECT_EQ(target->lp, 50 + c.value);
        int labels = 0, glyphs = 0;
        for (ACTION* a = pActTop->next; a != pActBtm; a = a->next) {
            labels += a->func == runPopLabel && a->animNo == 22459;
            glyphs += a->func == runHoppingGlyph;
        }
        EXPECT_EQ(labels, c.labels);
        // How many glyphs a number takes is left open; the row only says whether there are any.
        // The label is counted exactly.
        EXPECT_EQ(glyphs > 0, c.glyphs > 0);
        TearDown();
    }
}

TEST_F(SpellShot, TheBurstSlowsDownOnlyWithAKnockOut)
{
    struct Case {
        int flags;
        int slow;
    };
    // Both rows make the target fall through 0x20; 0x61 adds 0x40, the knock-out. A homing spell
    // differs here, as it slows down with 0x21 already.
    for (Case c : {Case{0x21, 0}, Case{0x61, 1}}) {
        SCOPED_TRACE(c.flags);
        SetUp();
        // The flag is global, so it is cleared to make sure that a 1 comes from this row's hit.
        slowMotionFlag = 0;
        ACTION* e = shoot(caster(31, {{10, c.flags, 30, 0}}));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->func, runSpellBurst);
        e->func(e);   // no animation: it ends and hits at once
        EXPECT_TRUE(e->deleted);
        EXPECT_EQ(pCombatant[10]->lp, 70);
        EXPECT_NE(combatantOf(pCombatant[10])->statusFlags & CST_FALLEN, 0u);
        EXPECT_EQ(slowMotionFlag, c.slow);
        TearDown();
    }
}

// A burst played through while its target still plays an earlier hit
// holds its hit until the target stands.
TEST_F(SpellShot, ABurstHitsOnceItsTargetIsDoneWithTheHitBefore)
{
    ACTION* target = pCombatant[10];
    pushActionCode(nullptr, target, CODE_IDLE);
    // This 30 is a code, not the hit's value of 30 below. After the hit the target's state must be
    // 30 and its LP 100 - 30 = 70.
    pushActionCode(nullptr, target, 30);
    ACTION* e = shoot(caster(31, {{10, 1, 30, 0}}));
    ASSERT_NE(e, nullptr);
    e->state = 1;   // started while the target stood
    target->state = CODE_KNOCK_BACK;
    // The animation is over long before these frames end, yet the effect must stay alive, since
    // deleting it now would lose the hit.
    for (int i = 0; i < 20; i++)
        e->func(e);
    EXPECT_FALSE(e->deleted);
    EXPECT_EQ(target->lp, 100);
    target->state = CODE_IDLE;
    // A single call applies the result, starts the next code and ends the effect.
    e->func(e);
    EXPECT_TRUE(e->deleted);
    EXPECT_EQ(target->lp, 70);
    EXPECT_EQ(target->state, 30);
}

TEST_F(SpellShot, ASpellOnAMissingTargetEndsItself)
{
    // an entry that names an empty place makes no effect
    EXPECT_EQ(shoot(caster(22, {{12, 1, 5, 0}})), nullptr);
    // The kinds run different effect functions, among them falling (19), homing (22), burst (31)
    // and seizing (400), and each has to notice the loss by itself.
    for (int kind : {19, 21, 22, 31, 400, 5}) {
        SCOPED_TRACE(kind);
        SetUp();
        ACTION* e = shoot(caster(kind, {{10, 1, 5, 0}}));
        ASSERT_NE(e, nullptr);
        // the target goes before the effect hit
        deleteAction(pCombatant[10]);
        // Effects find their target through its position, so the slot is emptied along with the
        // task. The very next call must then end the effect.
        pCombatant[10] = nullptr;
        e->func(e);
        EXPECT_TRUE(e->deleted);
        TearDown();
    }
}

TEST_F(SpellShot, FallingTrailsByGraphic)
{
    struct Case {
        int graphic;
        int flashes;   // in the first 12 frames of flight
    };
    // Over 12 frames, 6 flashes make one for every two frames and 4 make one for every three. Only
    // the effect is stepped, so no flash runs out before the count.
    for (Case c : {Case{110038, 6}, Case{110032, 4}}) {
        SCOPED_TRACE(c.graphic);
        SetUp();
        ACTION* from = caster(19, {{10, 1, 5, 0}});
        combatantOf(from)->spellGraphic = c.graphic;
        ACTION* e = shoot(from);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->func, runFallingSpell);
        for (int i = 0; i < 12; i++)
            e->func(e);
        // The counts hold for the flight alone, so the spell must not have hit within these
        // frames.
        ASSERT_EQ(spellHitMark(e), 0);
        EXPECT_EQ(countFlashes(), c.flashes);
        TearDown();
    }
}

TEST_F(SpellShot, TheSeizingSpellCarriesItsTargetOffTheScreen)
{
    ACTION* target = pCombatant[10];
    pushActionCode(nullptr, target, CODE_IDLE);
    pushActionCode(nullptr, target, CODE_RETURN_HOME);
    ACTION* e = shoot(caster(400, {{10, 0x80000, 0, 0}}));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->func, runSeizingSpell);
    ASSERT_GT(runUntilHit(e), 0);
    int highest = 0;
    for (int i = 0; i < 2000 && !e->deleted; i++) {
        e->func(e);
        // Checked before the positions, because an effect that has ended no longer carries its
        // target.
        if (e->deleted)
            break;
        EXPECT_EQ(posX(target), posX(e));
        // Measures how far the target is above its resting point, 35 over the effect. With y
        // growing downward, the largest hop of 64 puts it 35 + 64 = 99 above.
        int hop = (int)(posY(e) - 35.0f - posY(target));
        EXPECT_GE(hop, 0);
        EXPECT_LE(hop, 64);
        highest = std::max(highest, hop);
    }
    EXPECT_TRUE(e->deleted);
    // The range checks would also pass for a target that never hops, so the peak has to be reached
    // exactly.
    EXPECT_EQ(highest, 64);
    EXPECT_EQ(target->state, CODE_RETURN_HOME);
}

}   // namespace

#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "battle/state.h"
#include "ui/demo_fixture.h"

#include <cstring>

namespace {

// Spells over the demo set's figures and spell animations.
class SpellOnDemoSet : public DemoSetTest {
protected:
    void SetUp() override
    {
        DemoSetTest::SetUp();
        // Must come before any figure is made, as their animations are read from this data. A
        // failed assertion in SetUp also keeps the test body from running.
        ASSERT_EQ(loadAnime(), 0);
        initAction();
        procNo = PROC_BATTLE;
        procSubNo = 6;
        turnFlags = 0;
        shakeX = shakeY = 0;
    }
    void TearDown() override
    {
        // Tasks go first, while the demo set they draw on is still loaded.
        endAction();
        DemoSetTest::TearDown();
    }
    // An empty task list and the figures of 0, 1, 10 and 11 at home.
    static void freshScene()
    {
        // The tasks of the row before are ended before the battle state is reset and a new list
        // begun, so no old figure or effect runs on into the next command.
        endAction();
        resetBattleState();
        initAction();
        procNo = PROC_BATTLE;
        procSubNo = 6;
        slowMotionFlag = 0;
        for (int p : {0, 1, 10, 11})
            place(p)->fp = 50;
    }
    static ACTION* place(int position)
    {
        ACTION* t = createCombatant(position);
        // Commands and effects look figures up by position, so the new task has to be entered in
        // the table as well.
        pCombatant[position] = t;
        COMBATANT* c = combatantOf(t);
        posX(t) = (float)c->homeX;
        posY(t) = (float)c->homeY;
        faceFront(t);
        stepBattleAnimation(t, 0);
        resetCombatantQueues(position);
        t->lp = t->maxLp = 100;
        return t;
    }
};

// One command of every family, with the figures' own animations and hit
// cues: each plays to its end.
TEST_F(SpellOnDemoSet, EveryFamilyPlaysToItsEnd)
{
    const char* cases[] = {
        "M|SKL|190|0|0|0|A|1|5|FF|",                        // 4
        "M|SKL|4B0|0|0|0|14|",                              // 12
        "M|SKL|76C|0|0|0|A|21|5|B|1|5|FF|",                 // 19, falling
        "M|SKL|7D0|0|0|0|A|1|5|FF|",                        // 20, cast
        "M|SKL|834|0|0|0|A|1|5|FF|",                        // 21, cast
        "M|SKL|898|0|0|0|A|1|5|FF|",                        // 22, homing
        "M|SKL|8FC|0|0|0|A|10001|1E|FF|",                   // 23, thrown back
        "M|SKL|C1C|0|0|0|A|1|A|FF|",                        // 31, drain
        "M|SKL|C80|0|0|0|A|80000|FF|",                      // 32, mark
        "M|SKL|1388|0|0|0|1|",                              // 50, on oneself
        "M|SKL|1518|0|0|0|A|80000|FF|",                     // 54
        "M|SKL|157C|0|0|0|A|0|FF|",                         // 55
        "M|SKL|1838|0|0|0|1|0|A|FF|",                       // 62, heal
        "M|SKL|1838|0|0|0|A|10000|A|FF|",                   // 62, thrown back
        "M|SKL|1A90|0|0|0|A|80000|5|FF|",                   // 68
        "M|SKL|1C84|0|1|0|A|1|5|FF|",                       // 73, form 1
        "M|SKL|1C84|0|0|0|A|1|5|FF|",                       // 73, close
        "M|SKL|2008|0|0|0|A|1|5|FF|",                       // 82
        "M|SKL|206C|0|0|1|0|1|A|FF|",                       // 83
        "M|SKL|2454|0|0|0|5|Imp|186A0|3|1E|28|A|B|0|FF|",   // 93
        "M|SKL|25E4|0|0|0|A|1|5|FF|",                       // 97
        "M|SKL|2648|0|0|0|0|A|80000|FF|",                   // 98, sub-kind 0
        "M|SKL|2648|0|0|7|0|0|FF|",                         // 98, sub-kind 7
        "M|SKL|2648|0|0|8|0|A|FF|",                         // 98, sub-kind 8
        "M|SKL|2648|0|0|C|0|1|A|1|5|FF|",                   // 98, sub-kind 12
        "M|SKL|2648|0|0|D|0|1|A|0|5|FF|",                   // 98, sub-kind 13
        "M|SKL|26AC|0|0|0|A|80000|FF|",                     // 99
        "M|SKL|2968|0|0|0|A|1|5|FF|",                       // 106
        "M|SKL|29CC|0|0|0|A|80000|FF|",                     // 107
        "M|SKL|2A30|0|0|0|A|5|80000|FF|",                   // 108
        "M|SKL|2A94|0|0|0|A|0|FF|",                         // 109
        "M|SKL|2B5C|0|0|0|A|1|5|FF|",                       // 111
        "M|SKL|2BC0|0|0|0|A|80000|FF|",                     // 112
        "M|SKL|2C88|0|0|0|A|80000|FF|",                     // 114
        "M|SKL|2D50|0|0|0|A|1|5|FF|",                       // 116
        "M|SKL|2DB4|0|0|0|A|80000|FF|",                     // 117
        "M|SKL|9C40|0|0|A|1|FF|",                           // 400, seizing
        "M|SKL|9CA4|0|0|A|80000|FF|",                       // 401
        "M|SKL|9D08|0|0|0|1|",                              // 402
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        freshScene();
        // All texts are shorter than the buffer, and strncpy fills the rest with zeros, so nothing
        // of a longer text from the row before remains behind this one.
        std::strncpy(battleMovieText, text, sizeof battleMovieText - 1);
        startActionPlayback(battleMovieText);
        // Stays -1 if the command is not done within 3000 frames. The count starts at 0, so the
        // check below also fails a command that is over in its first frame.
        int frames = -1;
        for (int i = 0; i < 3000 && frames < 0; i++) {
            runAction();
            if (isPlaybackDone() != PLAYBACK_RUNNING)
                frames = i;
        }
        EXPECT_GT(frames, 0);
    }
}

TEST_F(SpellOnDemoSet, ACastSpellHitsOnItsAnimationsCueAndFadesOut)
{
    ACTION* from = place(0);
    ACTION* target = place(10);
    COMBATANT* c = combatantOf(from);
    c->actionKind = 20;
    c->kindDigit = 9;
    c->spellGraphic = 110020;
    pushActionArgs4(from, 10, 0x1, 30, 0);
    pushActionCode(nullptr, target, CODE_IDLE);
    pushActionCode(nullptr, target, CODE_KNOCK_BACK);
    ACTION* e = spawnBattleEffect(from, 0, EFFECT_KIND_SPELL, 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->func, runSpellCast);
    int hitAt = -1, goneAt = -1;
    for (int i = 1; i <= 600 && goneAt < 0; i++) {
        e->func(e);
        // The hit is noticed by the first change of LP, and only its first frame is kept.
        if (hitAt < 0 && target->lp != 100)
            hitAt = i;
        if (e->deleted)
            goneAt = i;
    }
    // The hit waits for the animation's cue, so it must not fall on the first call; -1, no hit at
    // all, fails here too.
    ASSERT_GT(hitAt, 1);
    EXPECT_EQ(target->lp, 70);
    EXPECT_EQ(target->state, CODE_KNOCK_BACK);
    EXPECT_EQ(spellHitMark(e), 10131);
    // the hold, the rest of the animation, then 19 frames half-transparent
    EXPECT_GT(goneAt, hitAt + SPELL_HOLD + SPELL_CAST_FADE);
}

}   // namespace
