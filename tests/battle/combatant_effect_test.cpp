/*
 * Plays numbered action codes on battle figures and checks what they leave behind, such as LP,
 * label tasks, status bits, scale, chat lines and the argument read index. Most tests replace the
 * effect spawner by one that returns null, so codes that wait for an effect go on without it. A
 * test queues codes and arguments, starts the first code and steps frames with runCombatant; when
 * a code ends, the next queued one becomes the state. The last test keeps the fixture's own
 * spawner and runs the whole task list instead.
 */
#include <cstring>
#include <string>
#include <vector>

#include "battle/effects.h"
#include "battle/numbers.h"
#include "battle/process.h"
#include "combatant_fixture.h"
#include "core/status.h"
#include "field/particles.h"
#include "ui/chatlog.h"

namespace {

class CombatantEffect : public CombatantTest {
protected:
    // The codes on their own: the spawner makes no effect here.
    void SetUp() override
    {
        CombatantTest::SetUp();
        // Set after the base setup, so this replacement is the one in force when a test body
        // starts.
        getEffectTask = [](uint8_t, uint32_t) -> ACTION* { return nullptr; };
    }

    // Queues the codes and starts the first.
    static int play(ACTION* t, std::initializer_list<int> codes)
    {
        for (auto it = codes.begin(); it != codes.end(); ++it)
            pushActionCode(nullptr, t, *it);
        return startActionCodes(t);
    }

    // Walks from the node after pActTop up to pActBtm. A task marked deleted can still be linked
    // there, so it is left out of the count.
    static int live(ActionFunc f)
    {
        int n = 0;
        for (ACTION* t = pActTop->next; t && t != pActBtm; t = t->next)
            if (t->func == f && !t->deleted)
                n++;
        return n;
    }

    // Frames until the figure leaves the code (or the limit).
    static int framesIn(ACTION* t, int code, int limit = 2000)
    {
        // The state is tested before each step, so the result is the number of calls made while
        // the figure was in the code, and 0 if it was not in it to begin with. A result equal to
        // the limit means that it was not seen to leave.
        for (int n = 0; n < limit; n++) {
            if (t->state != code)
                return n;
            runCombatant(t);
        }
        return limit;
    }
};

TEST_F(CombatantEffect, NumbersChangeLpAndFpWithinTheirBounds)
{
    struct Case {
        int code, style, value;
        int lp, fp;   // before; max LP 100, max FP 50
        int wantLp, wantFp;
        bool label;
        int then;
    };
    // Style 6 takes LP, 5 gives LP, 4 gives FP, 3 takes FP and 0 changes neither. The bounds hold:
    // 20 - 30 stops at 0 LP, 90 + 30 at 100 LP, 40 + 30 at 50 FP and 20 - 30 at 0 FP. Code 155
    // takes LP like 154 but goes on to the 60-frame wait.
    const Case cases[] = {
        {154, 6, 30, 20, 10, 0, 10, false, CODE_FALL_IDLE},   {154, 6, 5, 20, 10, 15, 10, false, CODE_FALL_IDLE},
        {154, 5, 30, 90, 10, 100, 10, false, CODE_FALL_IDLE}, {154, 4, 30, 90, 40, 90, 50, false, CODE_FALL_IDLE},
        {154, 3, 30, 90, 20, 90, 0, false, CODE_FALL_IDLE},   {154, 0, 30, 90, 20, 90, 20, true, CODE_FALL_IDLE},
        {155, 6, 30, 50, 20, 20, 20, false, CODE_WAIT_60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " style " << k.style << " value " << k.value);
        ACTION* t = place(3);
        COMBATANT* c = combatantOf(t);
        t->lp = k.lp;
        t->maxLp = 100;
        t->fp = k.fp;
        t->maxFp = 50;
        c->numberStyle = k.style;
        c->numberValue = k.value;
        play(t, {k.code});
        runCombatant(t);
        EXPECT_EQ(t->lp, k.wantLp);
        EXPECT_EQ(t->fp, k.wantFp);
        EXPECT_EQ(live(runPopLabel), k.label ? 1 : 0);
        // In each of these cases the figure shows either hopping glyphs or the label, not both.
        EXPECT_EQ(live(runHoppingGlyph) > 0, !k.label);
        EXPECT_EQ(t->state, k.then);
        // Restarting the task list removes this case's glyphs and labels, which the next case
        // would otherwise count as its own.
        endAction();
        initAction();
    }
}

TEST_F(CombatantEffect, SpawnAndFadeCodesShowTheNumberHoldItAndGoOn)
{
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    t->lp = 40;
    t->maxLp = 100;
    c->numberStyle = 6;
    c->numberValue = 15;
    // The figure is already opaque, so the fade has nothing left to do and the number can show on
    // the first frame of code 198.
    t->colorOverride[3] = 255;
    play(t, {175, CODE_STAND});
    runCombatant(t);
    EXPECT_EQ(t->state, 198);
    runCombatant(t);   // the effect has ended: the number shows
    EXPECT_EQ(t->lp, 25);
    EXPECT_EQ(c->effectState, 3);
    EXPECT_GT(live(runHoppingGlyph), 0);
    EXPECT_EQ(framesIn(t, 198), 61);   // held 60 frames, then on
    EXPECT_EQ(t->state, CODE_STAND);
    EXPECT_EQ(c->effectState, EFFECT_NONE);
    EXPECT_EQ(c->frameCount, 0);
    // LP is read again after the hold, because a code that lasts many frames must apply its number
    // just once: 40 - 15 stays 25.
    EXPECT_EQ(t->lp, 25);
}

TEST_F(CombatantEffect, FadeWaitWaitsForTheFigureToBeOpaque)
{
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    c->numberStyle = -1;
    t->colorOverride[3] = 0;
    // The figure starts both hidden and fully transparent, so the code has to clear the flag as
    // well as raise the alpha.
    t->flags |= ACT_NO_SPRITE;
    play(t, {176});
    runCombatant(t);
    runCombatant(t);
    EXPECT_FALSE(t->flags & ACT_NO_SPRITE);
    EXPECT_EQ(live(runHoppingGlyph), 0);   // style below 0: no number
    // One of the 85 fade steps has already run in the second call above, which leaves 84.
    EXPECT_EQ(framesIn(t, 198), 84);       // 0 to 255 by 3, 85 frames in all
    EXPECT_EQ(t->colorOverride[3], 255);
}

TEST_F(CombatantEffect, ZeroWithTheLabelFlagLabelsTheTarget)
{
    ACTION* target = place(12);
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    c->numberStyle = 6;
    t->colorOverride[3] = 255;
    // With this flag a value of 0 gives a label in place of hopping glyphs, even though style 6
    // asks for an LP number.
    pushActionArgs(t, 12, HIT_ZERO_LABEL, 0);
    play(t, {177});
    frames(t, 2);
    EXPECT_EQ(live(runHoppingGlyph), 0);
    ASSERT_EQ(live(runPopLabel), 1);
    // The label belongs over the figure at 12 and not over the one that plays the code, so its
    // task is looked up and its x compared with the target's.
    for (ACTION* a = pActTop->next; a != pActBtm; a = a->next) {
        if (a->func == runPopLabel) {
            EXPECT_EQ(a->x, target->x);
        }
    }
}

TEST_F(CombatantEffect, WaitingCodesGoOnWhenNoEffectIsMade)
{
    // 116 and 182 start nothing; the others' effects cannot be made here.
    for (int code : {113, 114, 116, 118, 128, 134, 145, 148, 153, 156, 211, 174, 182, 197}) {
        SCOPED_TRACE(code);
        ACTION* t = place(3);
        t->colorOverride[3] = 255;
        // With full alpha and no number to show, neither a fade nor a number can hold the figure,
        // which leaves just the wait for the effect.
        combatantOf(t)->numberStyle = -1;
        play(t, {code});
        // runUntilIdle gives -1 when the limit runs out, so a result above 0 means that the figure
        // idled within 200 frames.
        EXPECT_GT(runUntilIdle(t, 200), 0);
        EXPECT_EQ(combatantOf(t)->effectState, EFFECT_NONE);
        EXPECT_EQ(t->animStop, 0);
        endAction();
        initAction();
    }
}

TEST_F(CombatantEffect, RunningEffectIsWaitedForWithoutANewOne)
{
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    c->effectState = EFFECT_RUNNING;
    play(t, {114, CODE_STAND});
    frames(t, 30);
    EXPECT_EQ(t->state, CODE_EFFECT_WAIT);
    EXPECT_EQ(c->effectState, EFFECT_RUNNING);   // a spawn would have ended it here
    // Leaving the wait has to undo both the stopped animation and the ended mark, or the next code
    // would begin with a frozen figure or a stale effect state.
    t->animStop = 1;
    c->effectState = EFFECT_ENDED;
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_STAND);
    EXPECT_EQ(t->animStop, 0);
    EXPECT_EQ(c->effectState, EFFECT_NONE);
}

TEST_F(CombatantEffect, BurstFreezesTheTargetAndWaits)
{
    ACTION* target = place(12);
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    c->effectState = EFFECT_RUNNING;   // the burst is still on
    pushActionArgs(t, 12, 0, 0);
    play(t, {113});
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_EFFECT_WAIT);
    EXPECT_EQ(target->animStop, 0);   // nothing new was spawned
    // With no effect running, the same code now goes through its spawn path. The stub still
    // returns null, so the freeze of the target does not depend on an effect being made.
    c->effectState = EFFECT_NONE;
    play(t, {113});
    runCombatant(t);
    EXPECT_EQ(target->animStop, 1);
}

std::string chatText(int back)
{
    // The log is a ring and chatLogPos the next slot to write, so back = 1 is the newest line.
    // With the position at 3, back = 3 gives slot 0. Adding the size first keeps the index from
    // going negative while back is no larger than the ring.
    int i = (chatLogPos - back + CHAT_LOG_LINES) % CHAT_LOG_LINES;
    return chatLog[i].text;
}

TEST_F(CombatantEffect, ExamineWritesLinesOnlyForTheOwnPosition)
{
    ACTION* a = place(12);
    ACTION* b = place(13);
    std::strcpy(a->name, "Aa");
    std::strcpy(b->name, "Bb");
    a->lp = 7;
    a->maxLp = 90;
    a->fp = 3;
    a->maxFp = 40;
    for (int examiner : {3, 4}) {
        SCOPED_TRACE(examiner);
        ownBattlePosition = 3;
        clearChatLines();
        chatLogPos = 0;
        ACTION* t = place(examiner);
        COMBATANT* c = combatantOf(t);
        // The entry with 0x80000 yields two lines, LP and FP; the one for 13 lacks the flag and
        // yields a single line without values.
        pushActionArgs(t, 12, 0x80000, 0);
        pushActionArgs(t, 13, 0, 0);
        pushActionArgs(t, -1, 0, 0);
        pushActionArgs(t, 12, 0, 0);   // the next list
        play(t, {102, CODE_STAND});
        runCombatant(t);
        EXPECT_EQ(t->state, CODE_STAND);
        // Two targets and the -1 that ends their list are used up, whoever examines. The fourth
        // entry must stay for the next code, or later codes would read the wrong arguments.
        EXPECT_EQ(c->argRead, 3);
        if (examiner != 3) {
            EXPECT_EQ(chatLineCount, 0);
            continue;
        }
        ASSERT_EQ(chatLineCount, 3);
        EXPECT_EQ(chatText(3), "Aa \xc0\xc7 LP\xb4\xc2 7/90");
        EXPECT_EQ(chatText(2), "Aa \xc0\xc7 FP\xb4\xc2 3/40");
        EXPECT_EQ(chatText(1), "Bb \xc0\xc7 \xc1\xa4\xba\xb8\xb8\xa6 \xc1\xb6\xbb\xe7\xc7\xd2 "
                               "\xbc\xf6\xb0\xa1 \xbe\xf8\xbe\xfa\xb4\xd9");
        EXPECT_EQ(chatLog[0].color, 4);
        EXPECT_EQ(chatLog[0].size, 3);
    }
}

TEST_F(CombatantEffect, MarkCodesClearTheirBits)
{
    struct Case {
        int code;
        uint32_t before, after;
    };
    // Code 139 clears bits 4 to 9 and 141 clears bits 14 to 19; starting from all ones shows that
    // the neighbouring bits survive. Code 144 flips 0x800, so it is tried from both states.
    const Case cases[] = {
        {139, 0xffffffffu, ~0x3f0u},
        {141, 0xffffffffu, ~0xfc000u},
        {144, 0x800u, 0u},
        {144, 0u, 0x800u},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        ACTION* t = place(3);
        COMBATANT* c = combatantOf(t);
        c->statusFlags = k.before;
        play(t, {k.code, CODE_STAND});
        runCombatant(t);
        EXPECT_EQ(c->statusFlags, k.after);
        EXPECT_EQ(t->state, CODE_STAND);
    }
}

TEST_F(CombatantEffect, StatusMarkCodeGoesOnForAnyKind)
{
    for (int kind : {0, 32, 37, 98}) {
        // The values of subKind run from below zero up to 40, and with each of the twelve pairs
        // the code must go on in one frame and not hold the queue.
        for (int sub : {-3, 2, 40}) {
            ACTION* t = place(3);
            COMBATANT* c = combatantOf(t);
            play(t, {138, CODE_STAND});
            c->actionKind = kind;
            c->subKind = sub;
            runCombatant(t);
            EXPECT_EQ(t->state, CODE_STAND);
        }
    }
}

TEST_F(CombatantEffect, BattleWideSettings)
{
    ACTION* t = place(3);
    battleWeather = {1, 1, 1, 1};
    // The flags pick the entries to write: 0x5 has bits 0 and 2 set, so entries 1 and 3 keep their
    // 1. The value is cut to its low 16 bits, which turns 0x12345 into 0x2345.
    pushActionArgs(t, 0, 0x5, 0x12345);
    // Each of these codes ends within one frame, so one runCombatant call per code walks through
    // the queue and lets its setting be checked in turn.
    play(t, {205, 86, 73, 75});
    runCombatant(t);
    EXPECT_EQ(battleWeather[0], 0x2345);
    EXPECT_EQ(battleWeather[1], 1);
    EXPECT_EQ(battleWeather[2], 0x2345);
    EXPECT_EQ(battleWeather[3], 1);
    runCombatant(t);
    EXPECT_EQ(shakeMax, 6);
    EXPECT_EQ(shakeOn, 1);
    runCombatant(t);
    EXPECT_EQ(combatantOf(t)->trailOn, 1);
    runCombatant(t);
    EXPECT_TRUE(t->flags & (ACT_ODD_FRAMES | ACT_HALF_ALPHA));
    // These three undo 86, 73 and 75 in the same order, one frame each.
    play(t, {87, 74, 76});
    frames(t, 3);
    EXPECT_EQ(shakeOn, 0);
    EXPECT_EQ(combatantOf(t)->trailOn, 0);
    EXPECT_FALSE(t->flags & (ACT_ODD_FRAMES | ACT_HALF_ALPHA));
}

TEST_F(CombatantEffect, BattlePetIndexTakesOnlyARow)
{
    struct Case {
        int before, target, after;
    };
    // A target of 3 is taken as the new index, and -2 is stored as -1, whatever was there before.
    // The targets 5, 900 and -7 are refused and leave the 2 in place.
    const Case cases[] = {{-1, 3, 3}, {2, -2, -1}, {-1, -2, -1}, {2, 5, 2}, {2, 900, 2}, {2, -7, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.before << " " << k.target);
        ACTION* t = place(3);
        battlePetIndex = k.before;
        pushActionArgs(t, k.target, 0, 0);
        play(t, {216, CODE_STAND});
        runCombatant(t);
        EXPECT_EQ(battlePetIndex, k.after);
        EXPECT_EQ(t->state, CODE_STAND);
    }
}

TEST_F(CombatantEffect, RebirthTimeFallsOnlyForTheOwnFigureAndNotBelowZero)
{
    struct Case {
        int position, left, value, wantLeft;
        bool shown;
    };
    // The queued value counts in thousands: 10000 - 4 * 1000 leaves 6000, while 3000 - 4000 stops
    // at 0. Position 4 is not the own figure, so its number shows but the time stays. In the last
    // row 3000000 * 1000 is more than a 32-bit int can hold, and the time must still end at 0.
    const Case cases[] = {
        {3, 10000, 4, 6000, true},    {3, 3000, 4, 0, true},
        {4, 10000, 4, 10000, true},   {3, 10000, -1, 10000, false},   // nothing queued
        {3, 10000, 3000000, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.position << " " << k.value);
        ownBattlePosition = 3;
        playerStatus.rebirthTimeLeft = k.left;
        ACTION* t = place(k.position);
        if (k.value != -1)
            pushCombatantValue(t, k.value);
        play(t, {CODE_REBIRTH_TIME, CODE_STAND});
        runCombatant(t);
        EXPECT_EQ(playerStatus.rebirthTimeLeft, k.wantLeft);
        EXPECT_EQ(live(runHoppingGlyph) > 0, k.shown);
        EXPECT_EQ(t->state, CODE_STAND);
        endAction();
        initAction();
    }
}

TEST_F(CombatantEffect, CastReleasesItsTargetsWithoutAnAura)
{
    ACTION* a = place(12);
    ACTION* b = place(13);
    // The targets' codes are queued but not started, so finding a target in CODE_STAND later shows
    // that the cast released it.
    pushActionCode(nullptr, a, CODE_STAND);
    pushActionCode(nullptr, b, CODE_STAND);
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    pushActionArgs(t, 12, 0, 10);
    pushActionArgs(t, 13, 0, 10);
    pushActionArgs(t, -1, 0, 0);
    pushActionArgs(t, 12, 0, 0);
    play(t, {135, CODE_STAND});
    c->actionKind = 40;
    c->frameCount = 7;   // an earlier code's count does not hold the release
    t->animEffect = 10003;
    // A limit of 1 makes this a single frame, so the whole cast has to pass within it. The result
    // is not needed, as the state is checked next.
    runUntilIdle(t, 1);
    ASSERT_EQ(t->state, CODE_STAND) << "the cast did not end";
    EXPECT_EQ(a->state, CODE_STAND);
    EXPECT_EQ(b->state, CODE_STAND);
    EXPECT_EQ(c->argRead, 3);   // past the list and its end
    EXPECT_EQ(c->effectState, EFFECT_NONE);
    EXPECT_EQ(t->link, nullptr);
}

TEST_F(CombatantEffect, CastLeftWaitingStillReleasesAndSparesTheStriker)
{
    ACTION* striker = place(12);
    pushActionCode(nullptr, striker, CODE_STAND);
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    c->effectState = EFFECT_RUNNING;   // left so by an earlier code: no aura now
    t->link = striker;                 // the figure that hit it last
    pushActionArgs(t, 12, 0, 10);
    play(t, {135, CODE_STAND});
    c->actionKind = 40;
    t->animEffect = 10001;
    runCombatant(t);
    EXPECT_EQ(striker->state, CODE_STAND);
    // Here link points to another figure and not to an aura of the cast, so the cast must not
    // delete it when it ends.
    EXPECT_EQ(striker->deleted, 0);
    EXPECT_EQ(t->state, CODE_STAND);
}

TEST_F(CombatantEffect, FieldCastKindsWalkToTheirEnd)
{
    ACTION* a = place(12);
    pushActionCode(nullptr, a, CODE_STAND);
    pushActionCode(nullptr, a, 62);
    // The target is already in its first code, so its release shows as the step from CODE_STAND to
    // 62.
    startActionCodes(a);
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    pushActionArgs(t, 12, 0, 0);
    pushActionArgs(t, POS_LIST_END, 0, 0);
    play(t, {210, CODE_STAND});
    c->actionKind = 401;
    t->animEffect = 10000;
    runCombatant(t);
    EXPECT_EQ(a->state, 62);   // moved on
    EXPECT_EQ(c->argRead, 2);
    EXPECT_EQ(t->state, CODE_STAND);
}

TEST_F(CombatantEffect, AuraCodesGoOnWithoutTheAura)
{
    ACTION* t = place(3);
    // Three codes and three frames: without an aura each must pass in a single frame to reach
    // CODE_STAND in time.
    play(t, {150, 152, 171, CODE_STAND});
    frames(t, 3);
    EXPECT_EQ(t->state, CODE_STAND);
}

TEST_F(CombatantEffect, SizeRoulettePulsesAndSettles)
{
    struct Case {
        int numberValue;
        uint32_t flags;
        float scale;
    };
    // A numberValue of 0 settles at full size and 1 at scale 0. A figure with CST_ENLARGED settles
    // at its enlarged 1.3 and not at 1.0, so the pulsing must not lose the earlier enlargement.
    const Case cases[] = {{0, 0, 1.0f}, {1, 0, 0.0f}, {0, CST_ENLARGED, 1.3f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.numberValue);
        ACTION* t = place(3);
        COMBATANT* c = combatantOf(t);
        c->numberValue = k.numberValue;
        c->statusFlags |= k.flags;
        t->scaleX = t->scaleY = 1.0f;
        play(t, {151, CODE_STAND});
        runCombatant(t);
        // The first frame leaves a value from 5 to 9 in attackForm. Just the range is checked, and
        // the length of the pulsing below is held only against a limit.
        EXPECT_GE(c->attackForm, 5);
        EXPECT_LE(c->attackForm, 9);
        int n = framesIn(t, 151, 3000);
        EXPECT_LT(n, 3000);
        EXPECT_EQ(t->state, CODE_STAND);
        EXPECT_FLOAT_EQ(t->scaleX, k.scale);
        EXPECT_FLOAT_EQ(t->scaleY, k.scale);
        EXPECT_EQ(c->frameCount, 0);
        EXPECT_EQ(t->action, MOTION_STAND);
        EXPECT_FALSE(t->flags & (ACT_ODD_FRAMES | ACT_HALF_ALPHA));
    }
}

TEST_F(CombatantEffect, TransformationIntoASetAndBack)
{
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    int body = t->animNo;
    // The queued set number counts from 0, but auraSet counts from 1 and uses 0 for no set, so the
    // 1 here becomes 2.
    pushActionArgs4(t, 1, 0x80000, 0, 105000);
    // This entry lacks the 0x80000 flag and carries the old body, which makes the second 158 the
    // way back.
    pushActionArgs4(t, 0, 0, 0, body);
    play(t, {158, 158, CODE_STAND});
    runCombatant(t);   // no start sprite here: the aura comes at once
    EXPECT_EQ(t->animNo, 105000);
    EXPECT_EQ(c->auraSet, 2);
    EXPECT_EQ(c->savedGraphic, body);
    EXPECT_TRUE(c->statusFlags & CST_AURA_SHOWN);
    EXPECT_EQ(t->state, 158);
    runCombatant(t);   // back: the old body, fading in
    EXPECT_EQ(t->animNo, body);
    EXPECT_FALSE(c->statusFlags & CST_AURA_SHOWN);
    EXPECT_EQ(t->colorOverride[3], 0);
    int n = framesIn(t, 158);
    // Starting at 0, 35 steps of 7 reach 245; the 36th gives 252, which is past 248, and the alpha
    // is then set to 255.
    EXPECT_EQ(n, 36);   // by 7 a frame past 248
    EXPECT_EQ(t->state, CODE_STAND);
    EXPECT_EQ(t->colorOverride[3], 255);
    EXPECT_EQ(c->auraSet, 0);
    EXPECT_EQ(c->argRead, 2);
}

TEST_F(CombatantEffect, TransformedFigureFallsBackIntoItsBody)
{
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    int body = t->animNo;
    pushActionArgs4(t, 0, 0x80000, 0, 105000);
    // Code 159 gets no arguments of its own: the body it goes back to is the one that 158 saved.
    play(t, {158, 159});
    runCombatant(t);
    ASSERT_EQ(t->state, 159);
    // One frame to change the body and 36 fade steps make 37.
    EXPECT_EQ(framesIn(t, 159), 37);
    EXPECT_EQ(t->state, CODE_FALL);
    EXPECT_EQ(t->animNo, body);
    EXPECT_EQ(c->auraSet, 0);
    EXPECT_FALSE(c->statusFlags & CST_AURA_SHOWN);
}

TEST_F(CombatantEffect, FigureWithoutASavedBodyKeepsItsGraphicWhenItFalls)
{
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    t->animNo = 105000;
    // The aura state is set by hand without playing 158, so no body has been saved. The fall must
    // then keep 105000 and still clear the set.
    c->auraSet = 3;
    c->statusFlags |= CST_AURA_SHOWN;
    play(t, {159});
    EXPECT_EQ(framesIn(t, 159), 37);
    EXPECT_EQ(t->animNo, 105000);
    EXPECT_EQ(t->state, CODE_FALL);
    EXPECT_EQ(c->auraSet, 0);
}

TEST_F(CombatantEffect, TimedCodesEndOnTheirCount)
{
    struct Case {
        int code, flags, frames;
    };
    // Code 206 takes its length from the flags argument: 12 lasts 12 frames, and -5 still takes
    // one. Codes 103 and 85 have fixed lengths of 120 and 270 frames.
    const Case cases[] = {{206, 12, 12}, {206, -5, 1}, {103, 0, 120}, {85, 0, 270}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        ACTION* a = place(12);
        pushActionCode(nullptr, a, CODE_STAND);
        pushActionCode(nullptr, a, 62);
        startActionCodes(a);
        ACTION* t = place(3);
        pushActionArgs(t, 12, k.flags, 0);
        play(t, {k.code, CODE_STAND});
        EXPECT_EQ(framesIn(t, k.code), k.frames);
        EXPECT_EQ(t->state, CODE_STAND);
        if (k.code == 103) {
            EXPECT_EQ(a->state, 62);   // the circled target goes on too
        }
    }
}

TEST_F(CombatantEffect, CirclingGoesRoundTheTarget)
{
    ACTION* a = place(12);
    ACTION* t = place(3);
    pushActionArgs(t, 12, 0, 0);
    play(t, {103});
    runCombatant(t);
    EXPECT_FLOAT_EQ(posX(t), posX(a));
    // The circle has a radius of 70. The figure starts at y - 70, is at x + 70 after 40 more
    // frames, and then needs 30 frames for each further quarter, which is 3 degrees a frame.
    EXPECT_FLOAT_EQ(posY(t), posY(a) - 70.0f);
    frames(t, 40);
    EXPECT_FLOAT_EQ(posX(t), posX(a) + 70.0f);
    frames(t, 30);
    EXPECT_FLOAT_EQ(posY(t), posY(a) + 70.0f);
    frames(t, 30);
    EXPECT_FLOAT_EQ(posX(t), posX(a) - 70.0f);
}

TEST_F(CombatantEffect, TransformationToABadSetChangesNothing)
{
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    int body = t->animNo;
    pushActionArgs4(t, 4, 0x80000, 0, 105000);   // sets are 1-4
    play(t, {158, CODE_STAND});
    runCombatant(t);
    // Counted from 1, the argument would be set 5, so the body and auraSet must stay as they were
    // while the queue still goes on.
    EXPECT_EQ(t->animNo, body);
    EXPECT_EQ(c->auraSet, 0);
    EXPECT_EQ(t->state, CODE_STAND);
}

}   // namespace

namespace {

// With the spawner's effects: the waiting codes go on once their effect
// ended, and the follower kinds, which never end, do not hold the figure.
TEST_F(CombatantTest, WaitingCodesGoOnWhenTheirEffectEnds)
{
    for (int code : {114, 147, 148, 149, 180, 181}) {
        SCOPED_TRACE(code);
        ACTION* t = place(10);
        pushActionCode(nullptr, t, code);
        startActionCodes(t);
        int frames = 0;
        // The loop calls runAction and not runCombatant, because the spawned effects are tasks of
        // their own and have to advance along with the figure before it can go on.
        for (; frames < 600 && t->state != CODE_FALL_IDLE && t->state != CODE_IDLE; frames++)
            runAction();
        EXPECT_LT(frames, 600);
        deleteAction(t);
        // The table entry is cleared along with the task, so the position does not point to a
        // deleted figure during the pass that follows.
        pCombatant[10] = nullptr;
        runAction();
    }
}

}   // namespace
