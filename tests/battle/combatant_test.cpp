/*
 * Checks one battle figure at a time: where the formation table puts it, how its code, argument
 * and value queues fill and drain, and when it counts as home. Figures come from createCombatant,
 * which returns the task without storing it, or from place, whose figure combatantAt can find.
 * Pushing only fills a queue and marks the figure busy. startActionCodes and nextActionCode then
 * turn queued codes into the task's state, and runCombatant acts on that state. The last test
 * joins these parts, sending a displaced figure back to its home through its own queue.
 */
#include <string>
#include <tuple>

#include "combatant_fixture.h"

namespace {

using Combatant = CombatantTest;

TEST_F(Combatant, CreatedAtEntryWithHomeOfItsFormationRecord)
{
    struct Case {
        int position, entryX, entryY, homeX, homeY;
    };
    // Rows 20 and 21 repeat the homes of 5 and 15 but enter 50 farther out on both axes: 718, 613
    // becomes 768, 663 and -81, -71 becomes -131, -121.
    const Case cases[] = {
        {0, 780, 660, 480, 360}, {3, 910, 590, 610, 290},    {5, 718, 613, 418, 313},
        {9, 590, 685, 290, 385}, {10, -141, -121, 158, 178}, {15, -81, -71, 218, 228},
        {19, -209, 0, 90, 300},  {20, 768, 663, 418, 313},   {21, -131, -121, 218, 228},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.position);
        ACTION* t = createCombatant(k.position);
        // Ends the test here on a null task, since the lines below read through it.
        ASSERT_NE(t, nullptr);
        COMBATANT* c = combatantOf(t);
        EXPECT_EQ(posX(t), (float)k.entryX);
        EXPECT_EQ(posY(t), (float)k.entryY);
        EXPECT_EQ(t->x, k.entryX);
        EXPECT_EQ(t->y, k.entryY);
        EXPECT_EQ(c->homeX, k.homeX);
        EXPECT_EQ(c->homeY, k.homeY);
        EXPECT_EQ(c->position, k.position);
        // The highest place, 21, gives 212, which still fits the eight bits of the cast.
        EXPECT_EQ(t->prio, (uint8_t)(k.position * 10 + 2));
        EXPECT_EQ(t->flags & COMBATANT_TASK_FLAGS, COMBATANT_TASK_FLAGS);
        EXPECT_EQ(t->animNo, COMBATANT_GRAPHIC);
        EXPECT_EQ(t->dir, 1);
        EXPECT_EQ(speedOf(t), 3.0f);
        EXPECT_EQ(t->func, runCombatant);
        EXPECT_EQ(pCombatant[k.position], nullptr);   // the caller stores it
    }
}

TEST_F(Combatant, TwentyTwoHomesMatchTheFormation)
{
    // Extra places share the homes of 5 and 15; each row stands 3, 1, 0, 2, 4.
    for (int p = 0; p < BATTLE_POSITIONS; p++) {
        // Expected values come from the table itself, so this test pins the lookup through the
        // map, while the literal coordinates are pinned by the test above.
        const BATTLE_FORMATION& f = battleFormation[battleFormationMap[p]];
        ACTION* t = createCombatant(p);
        EXPECT_EQ(combatantOf(t)->homeX, f.homeX) << p;
        EXPECT_EQ(combatantOf(t)->entryY, f.entryY) << p;
    }
    EXPECT_EQ(battleFormation[battleFormationMap[20]].homeX, battleFormation[battleFormationMap[5]].homeX);
    EXPECT_EQ(battleFormation[battleFormationMap[21]].homeY, battleFormation[battleFormationMap[15]].homeY);
    for (int row : {0, 5, 10, 15}) {
        int xs[5];
        // homeX must fall strictly along this order. In row 0, place 3 comes first at 610 and
        // place 0 third at 480.
        const int order[5] = {3, 1, 0, 2, 4};
        for (int i = 0; i < 5; i++)
            xs[i] = battleFormation[battleFormationMap[row + order[i]]].homeX;
        for (int i = 1; i < 5; i++)
            EXPECT_LT(xs[i], xs[i - 1]) << "row " << row;
    }
}

TEST_F(Combatant, PositionsFromOutsideAreChecked)
{
    // 50 and 51 are second spellings of 20 and 21. Their neighbours 49 and 52 pin both edges of
    // that range, as 21 and 22 do for the plain one.
    const std::pair<int, int> cases[] = {{0, 0},   {21, 21}, {50, 20},  {51, 21}, {22, -1},
                                         {49, -1}, {52, -1}, {255, -1}, {-1, -1}, {-7, -1}};
    for (auto [in, out] : cases)
        EXPECT_EQ(toCombatantIndex(in), out) << in;
    ACTION* t = place(20);
    EXPECT_EQ(combatantAt(50), t);
    EXPECT_EQ(combatantAt(255), nullptr);
    EXPECT_EQ(combatantAt(1000), nullptr);
    EXPECT_EQ(createCombatant(22), nullptr);
    EXPECT_EQ(createCombatant(-1), nullptr);
    ACTION* viaText = createCombatant(51);
    ASSERT_NE(viaText, nullptr);
    EXPECT_EQ(combatantOf(viaText)->position, 21);
    resetCombatantQueues(300);   // nothing to reset, no crash
}

TEST_F(Combatant, QueuePlaysPushedCodesThenFallsIdle)
{
    ACTION* t = place(3);
    COMBATANT* c = combatantOf(t);
    pushActionCode(nullptr, t, CODE_FACE_FRONT);
    pushActionCode(nullptr, t, CODE_WAIT_21);
    EXPECT_EQ(c->busy, 1);
    EXPECT_EQ(t->state, CODE_IDLE);   // a push does not start the figure
    startActionCodes(t);
    EXPECT_EQ(t->state, CODE_FACE_FRONT);
    nextActionCode(t);
    EXPECT_EQ(t->state, CODE_WAIT_21);
    nextActionCode(t);
    EXPECT_EQ(t->state, CODE_FALL_IDLE);
    // More calls on the end mark read nothing behind it (old codes there).
    c->codes[c->codeRead + 1] = CODE_WAIT_21;
    nextActionCode(t);
    nextActionCode(t);
    EXPECT_EQ(t->state, CODE_FALL_IDLE);
    // The end mark leaves the figure in CODE_FALL_IDLE; running the task is what brings it to
    // CODE_IDLE with busy cleared.
    runCombatant(t);
    EXPECT_EQ(t->state, CODE_IDLE);
    EXPECT_EQ(c->busy, 0);
}

// createCombatant leaves codeWrite at 0, so slot 0 counts as used and the first push lands in slot
// 1, with the end mark in slot 2. After a reset codeWrite is -1 and the first push takes slot 0.
TEST_F(Combatant, FreshFigureFirstPushLandsBehindCodeZero)
{
    ACTION* t = createCombatant(4);
    COMBATANT* c = combatantOf(t);
    EXPECT_EQ(c->codeWrite, 0);
    pushActionCode(nullptr, t, CODE_WALK_IN);
    EXPECT_EQ(c->codes[1], CODE_WALK_IN);
    EXPECT_EQ(c->codes[2], -1);
    nextActionCode(t);
    EXPECT_EQ(t->state, CODE_WALK_IN);
}

TEST_F(Combatant, ResetLeavesFallenAndFleeingFiguresAlone)
{
    ACTION* a = place(1);
    ACTION* b = place(2);
    for (ACTION* t : {a, b})
        pushActionCode(nullptr, t, CODE_WAIT_60);
    // The two figures are spared for different reasons: one by its status flag, the other by its
    // state. Each holds one code, so an untouched queue shows codeWrite 0 and a reset one -1.
    combatantOf(a)->statusFlags |= CST_FALLEN;
    b->state = CODE_FLEE_OFF;
    resetCombatantQueues(1);
    resetCombatantQueues(2);
    EXPECT_EQ(combatantOf(a)->codeWrite, 0);
    EXPECT_EQ(combatantOf(b)->codeWrite, 0);
    combatantOf(a)->statusFlags = 0;
    resetCombatantQueues(1);
    EXPECT_EQ(combatantOf(a)->codeWrite, -1);
    EXPECT_EQ(combatantOf(a)->actionKind, -1);
}

// A fallen figure dissolving away keeps on its way out whatever a later
// command queues on it: it is neither started again nor moved on.
TEST_F(Combatant, FigureOnItsWayOutIsNotStartedAgain)
{
    // The sum is an int, so the enum values are cast to give the braced list one type.
    for (int code : {(int)CODE_DISSOLVE, CODE_DISSOLVE + 1, (int)CODE_LEAVE}) {
        SCOPED_TRACE(code);
        ACTION* t = place(3);
        pushActionCode(nullptr, t, CODE_RETURN_HOME);
        pushActionCode(nullptr, t, CODE_FALL);
        t->state = code;
        startActionCodes(t);
        EXPECT_EQ(t->state, code);
        nextActionCode(t);
        EXPECT_EQ(t->state, code);
        EXPECT_EQ(combatantOf(t)->codeRead, 0);
    }
}

TEST_F(Combatant, FullQueuesDropFurtherPushes)
{
    ACTION* t = place(6);
    COMBATANT* c = combatantOf(t);
    testing::internal::CaptureStderr();
    // 300 pushes overrun queues of 200 slots, whose last slot is kept for the end mark -1.
    for (int i = 0; i < 300; i++) {
        pushActionCode(nullptr, t, CODE_FACE_FRONT);
        pushActionArgs4(t, 1, 2, 3, 4);
        pushCombatantValue(t, i);
    }
    std::string log = testing::internal::GetCapturedStderr();
    for (const char* queue : {"action-code", "argument", "value"}) {
        std::string line = std::string(queue) + " queue of position 6 full";
        size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << queue;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << queue;   // once
    }
    EXPECT_EQ(c->codeWrite, COMBATANT_QUEUE - 2);   // 199 codes and the end mark
    EXPECT_EQ(c->codes[COMBATANT_QUEUE - 1], -1);
    // argWrite and valueWrite name the next free slot, codeWrite the last one written. The same
    // 199 entries therefore read as 199 here and as 198 for the codes.
    EXPECT_EQ(c->argWrite, COMBATANT_QUEUE - 1);
    EXPECT_EQ(c->args[COMBATANT_QUEUE - 1].target, -1);
    EXPECT_EQ(c->valueWrite, COMBATANT_QUEUE - 1);
    EXPECT_EQ(c->values[COMBATANT_QUEUE - 1], -1);
    setActionCodeAt(nullptr, t, CODE_STAND, COMBATANT_QUEUE - 2);   // would write past the end
    EXPECT_EQ(c->codeWrite, COMBATANT_QUEUE - 2);
    pushGraphicTriple(t, 1, HIT_TRIPLE, 7, 8, 9);
    EXPECT_EQ(c->argWrite, COMBATANT_QUEUE - 1);

    // Reading on to the end idles the figure and exhausts the lists.
    int pops = 0;
    // The first entry is current before any pop, so 199 entries allow 198 pops that return 0, and
    // the next returns 1. The limit of 1000 keeps a failure from looping forever.
    while (!popActionArgs(t) && pops < 1000)
        pops++;
    EXPECT_EQ(pops, COMBATANT_QUEUE - 2);
    EXPECT_EQ(popActionArgs(t), 1);
    c->codeRead = COMBATANT_QUEUE - 1;
    nextActionCode(t);
    EXPECT_EQ(t->state, CODE_FALL_IDLE);
}

TEST_F(Combatant, GraphicTripleTravelsWithItsEntry)
{
    ACTION* t = place(7);
    COMBATANT* c = combatantOf(t);
    pushActionArgs4(t, 12, HIT_TRIPLE | 0x20, 55, 66);
    // Adds three entries behind the one above: 100 with 200, then 300, then a copy of that entry.
    // popGraphicTriple moves argRead from 0 to 3, onto the copy, so the hit's own values can still
    // be read.
    pushGraphicTriple(t, 12, HIT_TRIPLE, 100, 200, 300);
    pushGraphicTriple(t, 12, 0, 1, 2, 3);   // no triple flag: nothing
    EXPECT_EQ(c->argWrite, 4);
    int target = 0, g1 = 0, g2 = 0, g3 = 0;
    EXPECT_EQ(popGraphicTriple(t, &target, &g1, &g2, &g3), 0);
    EXPECT_EQ(std::tie(target, g1, g2, g3), std::make_tuple(12, 100, 200, 300));
    EXPECT_EQ(c->argRead, 3);
    EXPECT_EQ(c->args[c->argRead].value, 55);   // on the copy of the entry
    EXPECT_EQ(c->args[c->argRead].value2, 66);
    EXPECT_EQ(popActionArgs(t), 1);
}

TEST_F(Combatant, NullCombatantIsIgnored)
{
    pushActionCode(nullptr, nullptr, 3);
    setActionCodeAt(nullptr, nullptr, 3, 0);
    pushActionArgs(nullptr, 1, 2, 3);
    pushActionArgs4(nullptr, 1, 2, 3, 4);
    pushCombatantValue(nullptr, 1);
    // popActionArgs also returns 0 while entries remain, so a loop that pops until it gets 1 needs
    // a real figure.
    EXPECT_EQ(popActionArgs(nullptr), 0);
    EXPECT_EQ(startActionCodes(nullptr), 0);
    EXPECT_EQ(nextActionCode(nullptr), 0);
    EXPECT_EQ(popCombatantValue(nullptr), 0);
    faceFront(nullptr);
    applyFpCost(nullptr);
}

TEST_F(Combatant, FrontBackPartner)
{
    // Rows swap in pairs, 0 with 5 and 10 with 15. The extra places go one way only: 20 gives 15,
    // but 15 gives 10.
    const std::pair<int, int> cases[] = {{0, 5},   {4, 9},   {5, 0},   {9, 4},   {10, 15},
                                         {14, 19}, {15, 10}, {19, 14}, {20, 15}, {21, 16}};
    for (auto [p, q] : cases)
        EXPECT_EQ(getFrontBackPosition(p), q) << p;
}

TEST_F(Combatant, FpCostIsTakenOnceAndNotBelowZero)
{
    ACTION* t = place(8);
    COMBATANT* c = combatantOf(t);
    t->fp = 10;
    // A cost of 25 against 10 points stops at 0. The cost then becomes -1, meaning none is due, so
    // the second call leaves the refilled 10 alone.
    c->fpCost = 25;
    applyFpCost(t);
    EXPECT_EQ(t->fp, 0);
    EXPECT_EQ(c->fpCost, -1);
    t->fp = 10;
    applyFpCost(t);
    EXPECT_EQ(t->fp, 10);
}

TEST_F(Combatant, SendTargetsHomeWaitsForBusyAndSendsStraysHome)
{
    // Used only for its size: the action needs room for at least 43 ints, because the target mask
    // is read from index 42.
    int32_t work[44] = {};
    ACTION* action = GetAction(1, sizeof work);
    auto* mw = static_cast<int32_t*>(action->yobi);
    ACTION* a = place(2);
    ACTION* b = place(12);
    ACTION* dead = place(5);
    // Bit p stands for position p, so this mask names the figures on 2, 12 and 5.
    mw[42] = (1 << 2) | (1 << 12) | (1 << 5);
    // The dead no longer holding the slow motion are not waited for.
    combatantOf(dead)->sideFlags |= SIDE_FALLEN;
    // Off its place and busy, this figure would hold up the result on both counts if it were
    // looked at.
    posX(dead) += 50;
    combatantOf(dead)->busy = 1;
    EXPECT_EQ(sendTargetsHome(action, 0), 1);

    combatantOf(a)->busy = 1;
    EXPECT_EQ(sendTargetsHome(action, 0), 0);
    combatantOf(a)->busy = 0;

    posX(b) += 40;
    // The call that finds a figure off its home returns 0 and also starts it walking back, so
    // callers repeat the call until it returns 1.
    EXPECT_EQ(sendTargetsHome(action, 0), 0);
    EXPECT_EQ(b->state, CODE_RETURN_HOME);
    EXPECT_EQ(combatantOf(b)->pusher, action);
    ASSERT_GT(runUntilIdle(b), 0);
    EXPECT_EQ(posX(b), (float)combatantOf(b)->homeX);
    EXPECT_EQ(b->dir, 4);   // faces the field again
    combatantOf(dead)->busy = 0;
    // Back at its home, the fallen figure has only busy left to make the key 1 call below return
    // 0.
    posX(dead) -= 50;
    EXPECT_EQ(sendTargetsHome(action, 0), 1);
    // With key 1 the dead are waited for as well.
    combatantOf(dead)->busy = 1;
    EXPECT_EQ(sendTargetsHome(action, 1), 0);
}

}   // namespace
