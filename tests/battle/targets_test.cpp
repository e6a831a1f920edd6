// Target choice by flags, the pick under the mouse and its highlight, the
// commanded marks, the undecided count, names and the hover hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "battle/playback_seam.h"
#include "battle/status.h"
#include "battle/targets.h"
#include "combatant_fixture.h"
#include "core/album.h"
#include "core/charslot.h"
#include "core/mathutil.h"
#include "core/records.h"
#include "core/savedata.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "ui/hooks.h"
#include "ui/mouse.h"

namespace {

// Positions 0-9 are the low side and 10-19 the high side. A partner stands five positions away on
// the same side, as 3 with 8 or 12 with 17; 0-4 and 10-14 are the back rows, 5-9 and 15-19 the
// front rows. The expected sets below rest on this layout.
class TargetTest : public CombatantTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; then no choice is active and the display list is empty,
        // which highlighted() needs to count only this test's boxes.
        CombatantTest::SetUp();
        targetFlags = 0;
        dispCount = 0;
    }

    // Album entry n of the current character: a monster of that name whose
    // four mark values are given.
    static void recordInAlbum(int n, const char* name, std::array<int, 4> marks)
    {
        // Only values 9 to 12, the four marks, can differ from zero.
        int values[14] = {};
        for (int k = 0; k < 4; k++)
            values[9 + k] = marks[k];
        // The copy is bounded: a name over 31 bytes is cut and still ends with a zero.
        char text[32];
        std::snprintf(text, sizeof text, "%s", name);
        setAlbumData(n, values, nullptr, text);
    }

    // Figures at the given positions, alive, each on its own screen x.
    static void field(std::initializer_list<int> positions)
    {
        for (int p : positions) {
            ACTION* t = place(p);
            t->lp = 10;
            // The step of 20 lets highlighted() turn a box's x back into a position; figure 12
            // stands at 250.
            t->x = 20 * p + 10;
            t->y = 100;
            t->offX = t->offY = 0;
            t->graphicNo = 0;
            // -2 equals neither the 77 that hover() uses nor -1, so no figure is under the mouse
            // until hover() names one.
            t->dispNo = -2;
        }
    }

    // Reads back the mark that setTargetChoice() leaves on the figures; empty cells are skipped.
    static std::set<int> selectableSet()
    {
        std::set<int> s;
        for (int i = 0; i < 20; i++)
            if (pCombatant[i] && (pCombatant[i]->flags & ACT_TARGETABLE))
                s.insert(i);
        return s;
    }

    // The combatants framed by highlight boxes this frame.
    static std::set<int> highlighted()
    {
        std::set<int> s;
        for (int n = 0; n < dispCount; n++) {
            const DISP_ENTRY& e = dispList[n];
            // Other entries may share the list, so both the kind and the priority must fit. The
            // sort key of entry n sits at the same index in its own array.
            if (e.kind != DISP_BOX || dispSortKeys[n].prio != HIGHLIGHT_PRIO)
                continue;
            // The upper 16 bits of x hold the left edge, and the cast to int16_t restores its
            // sign. An edge at 248 gives (248 + 2 - 10) / 20 = 12, the inverse of the x set in
            // field().
            int x1 = (int16_t)((uint32_t)e.x >> 16);
            s.insert((x1 + 2 - 10) / 20);
        }
        return s;
    }

    // Puts the mouse on a figure by giving both the same display number. The cell must be filled.
    // A figure hovered earlier keeps its 77, so after a second call both match.
    static void hover(int position)
    {
        pCombatant[position]->dispNo = 77;
        hoverDispNo = 77;
    }
};

// With all twenty cells filled, a position absent from a result was left out by the flags and not
// by an empty cell.
const std::initializer_list<int> FULL = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// Each group has its own bit: 0x8 the actor, 0x4 its partner, 0x10 the rest of its side, 0x20 the
// other side. They add up, and which side is "other" follows from the actor's position, not from
// the flags.
TEST_F(TargetTest, FlagsChooseTheGroups)
{
    struct Case {
        const char* what;
        int actor;
        int flags;
        std::set<int> expected;
    };
    // In the last row 0x475 is 0x1, 0x4, 0x10, 0x20, 0x40 and 0x400 together. It lacks 0x8, so
    // actor 7 is missing from the set, while its partner 2 comes in through 0x4.
    const Case cases[] = {
        {"self", 3, 0x1 | 0x8 | 0x40, {3}},
        {"partner", 3, 0x1 | 0x4 | 0x40, {8}},
        {"own side without me and partner", 3, 0x1 | 0x10 | 0x40, {0, 1, 2, 4, 5, 6, 7, 9}},
        {"other side", 3, 0x1 | 0x20 | 0x40, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"other side from high", 17, 0x1 | 0x20 | 0x100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"pet partner from front", 12, 0x1 | 0x4 | 0x8, {12, 17}},
        {"front row plain attack", 7, 0x475, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the cells first leaves field() alone to decide who stands there in this case.
        for (int i = 0; i < 20; i++)
            pCombatant[i] = nullptr;
        field(FULL);
        ownBattlePosition = c.actor;
        EXPECT_EQ(setTargetChoice(c.actor, c.flags), 1);
        EXPECT_EQ(targetFlags, c.flags);
        EXPECT_EQ(selectableSet(), c.expected);
    }
}

// 0x474 is 0x475 without 0x1. The flags are stored all the same, so a non-zero targetFlags does
// not mean that somebody can be chosen; the return value tells that the bit was missing.
TEST_F(TargetTest, WithoutTheTargetBitNothingIsMarked)
{
    field(FULL);
    EXPECT_EQ(setTargetChoice(0, 0x474), 0);
    EXPECT_EQ(targetFlags, 0x474);
    EXPECT_TRUE(selectableSet().empty());
}

TEST_F(TargetTest, FallenOnlyWithTheirBit)
{
    field({0, 10, 11});
    // Zero and negative points both count as fallen.
    pCombatant[10]->lp = 0;
    pCombatant[11]->lp = -5;
    setTargetChoice(0, 0x1 | 0x20 | 0x40);
    EXPECT_TRUE(selectableSet().empty());
    // The same two enemies become selectable once 0x2 joins the flags; 0x20 alone did not admit
    // them.
    setTargetChoice(0, 0x1 | 0x2 | 0x20 | 0x40);
    EXPECT_EQ(selectableSet(), (std::set<int>{10, 11}));
}

// A back-row actor with a living partner in front reaches enemies in front
// and those with an empty cell in front, never one behind a living enemy.
TEST_F(TargetTest, ReachRuleOfTheBackRow)
{
    struct Case {
        const char* what;
        std::initializer_list<int> figures;
        int actor;
        int turn;
        std::set<int> enemies;
    };
    // In the first row actor 0 has its partner 5 in front. Enemies 10 and 11 stand behind 15 and
    // 16 and drop out, but cell 17 is empty, so 12 stays in reach. Without a living partner at 5
    // the rule does not apply and every enemy is offered. The last row mirrors this: 0 and 1 are
    // behind 5 and 6, while 3 has the empty cell 8 before it.
    const Case cases[] = {
        {"low back row, partner in front", {0, 5, 10, 11, 12, 15, 16}, 0, 0x0, {12, 15, 16}},
        {"low back row, no partner", {0, 10, 11, 12, 15, 16}, 0, 0x0, {10, 11, 12, 15, 16}},
        {"low back row, partner fallen", {0, 5, 10, 11, 15, 16}, 0, 0x0, {10, 11, 15, 16}},
        {"high back row, partner in front", {10, 15, 0, 1, 3, 5, 6}, 10, 0x0, {3, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 20; i++)
            pCombatant[i] = nullptr;
        field(c.figures);
        // The label itself selects this step: only a case with "fallen" in its name loses partner
        // 5's points, and it must come after field(), which gives everyone 10.
        if (std::string(c.what).find("fallen") != std::string::npos)
            pCombatant[5]->lp = 0;
        // Another combatant's command (the pet) always follows the rule.
        ownBattlePosition = 19 - c.actor;
        // Zero in each case, so the blocking seen here does not come from bit 0x80, which the next
        // test covers.
        turnFlags = c.turn;
        setTargetChoice(c.actor, 0x475);
        std::set<int> got;
        // 0x475 also admits the actor's own side, so only positions across the field are compared.
        for (int i : selectableSet())
            if ((i < 10) != (c.actor < 10))
                got.insert(i);
        EXPECT_EQ(got, c.enemies);
    }
}

// Player 0 has a living partner in front and enemy 10 is behind 15, the very layout in which the
// rule blocks 10. With turnFlags 0 the player may still choose 10; bit 0x80 takes that exemption
// away.
TEST_F(TargetTest, ReachRuleSparesThePlayerUnlessTurnFlagSaysSo)
{
    field({0, 5, 10, 15});
    ownBattlePosition = 0;
    turnFlags = 0;
    setTargetChoice(0, 0x475);
    EXPECT_TRUE(selectableSet().count(10));
    // Drops the first choice's marks, so that the second result stands on its own.
    resetTargetSelection();
    turnFlags = 0x80;
    setTargetChoice(0, 0x475);
    EXPECT_FALSE(selectableSet().count(10));
    // The front enemy stays selectable, which shows that only the reach rule has struck and not
    // the whole side.
    EXPECT_TRUE(selectableSet().count(15));
}

// The number encodes shape and place: 0x40 gives the position itself, 0x80 gives 20 plus the
// position, 0x100 gives 40 for the low side or 41 for the high one, and 0x200 gives 42. Without a
// shape bit the pick is -1 even over a selectable figure.
TEST_F(TargetTest, PickGivesTheShapesNumberAndHighlight)
{
    struct Case {
        const char* what;
        int flags;
        int under;
        int number;
        std::set<int> framed;
    };
    // The figure under the mouse is not among the framed ones. Over 15 the number is 20 + 15 = 35
    // and the boxes go to its partner 10 and its row neighbours 17 and 16; 13 and 19 end their
    // rows and have one neighbour. For actor 5 the 0x10 group leaves out 5 and partner 0, so over
    // 9 neither is framed although the number still means the whole low side.
    const Case cases[] = {
        {"one", 0x1 | 0x20 | 0x40, 12, 12, {}},
        {"neighbours middle", 0x1 | 0x20 | 0x80, 15, 35, {10, 17, 16}},
        {"neighbours at the right edge", 0x1 | 0x20 | 0x80, 13, 33, {18, 11}},
        {"neighbours at the left edge", 0x1 | 0x20 | 0x80, 19, 39, {14, 17}},
        {"side high", 0x1 | 0x20 | 0x100, 11, 41, {10, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"side low, partner 0 not offered", 0x1 | 0x10 | 0x100, 9, 40, {1, 2, 3, 4, 6, 7, 8}},
        {"everybody, only the selectable framed", 0x1 | 0x20 | 0x200, 10, 42, {11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"no shape", 0x1 | 0x20, 12, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 20; i++)
            pCombatant[i] = nullptr;
        field(FULL);
        // Boxes are added to the list, so those of the case before would be counted again.
        dispCount = 0;
        ownBattlePosition = 5;
        setTargetChoice(5, c.flags);
        hover(c.under);
        // The pick also queues the boxes, so it has to run before highlighted() reads the list.
        EXPECT_EQ(pickBattleTarget(), c.number);
        EXPECT_EQ(highlighted(), c.framed);
    }
}

TEST_F(TargetTest, PickNeedsASelectableCombatantUnderTheMouse)
{
    field({0, 10, 11});
    setTargetChoice(0, 0x1 | 0x20 | 0x40);
    // Figure 11 keeps its place under the mouse and loses only the mark, so the mark alone makes
    // the pick fail.
    pCombatant[11]->flags &= ~ACT_TARGETABLE;
    hover(11);
    EXPECT_EQ(pickBattleTarget(), -1);
    EXPECT_EQ(isTargetUnderMouse(), 0);
    // No figure carries -1, which stands for a mouse over nothing.
    hoverDispNo = -1;
    EXPECT_EQ(pickBattleTarget(), -1);
    // Figure 11 still carries 77 as well, but without its mark it cannot win over 10.
    hover(10);
    EXPECT_EQ(pickBattleTarget(), 10);
    EXPECT_EQ(isTargetUnderMouse(), 1);
}

TEST_F(TargetTest, ResetClearsChoiceAndHitNumbers)
{
    field({0, 10});
    setTargetChoice(0, 0x1 | 0x20 | 0x40);
    // The bit and the number are first set against the expected result, so the checks below pass
    // only if the reset restores them.
    pCombatant[10]->flags &= ~ACT_HIT_TESTED;
    pCombatant[10]->dispNo = 5;
    resetTargetSelection();
    EXPECT_TRUE(selectableSet().empty());
    EXPECT_TRUE(pCombatant[10]->flags & ACT_HIT_TESTED);
    EXPECT_EQ(pCombatant[10]->dispNo, -2);
}

// Bit i of the mask stands for position i, and the mask counts only while commandedTurn equals
// turnNumber.
TEST_F(TargetTest, CommandedMarksFollowTheMaskOfThisTurn)
{
    field({0, 1, 5, 12, 19});
    clearCommandedMarks();
    turnNumber = 3;
    commandedTurn = 2;
    // 0 and 1 are both on the field, so only the older turn, 2 against 3, keeps them unmarked.
    commandedMask = 0x3;
    markCommandedCombatants();
    for (int i : {0, 1, 5, 12, 19})
        EXPECT_FALSE(pCombatant[i]->flags & ACT_COMMANDED) << i;

    commandedTurn = 3;
    // Bit 7 names an empty cell and bit 25 lies past the 20 positions; both must be passed over
    // without harm to 1 and 12.
    commandedMask = (1 << 1) | (1 << 12) | (1 << 7) | (1 << 25);
    markCommandedCombatants();
    std::set<int> marked;
    for (int i = 0; i < 20; i++)
        if (pCombatant[i] && (pCombatant[i]->flags & ACT_COMMANDED))
            marked.insert(i);
    EXPECT_EQ(marked, (std::set<int>{1, 12}));

    clearCommandedMarks();
    for (int i : {0, 1, 5, 12, 19})
        EXPECT_FALSE(pCombatant[i]->flags & ACT_COMMANDED) << i;
}

TEST_F(TargetTest, UndecidedCountAndWalkIn)
{
    // On an empty field nobody is undecided and nobody has to walk in, so the walk-in counts as
    // finished.
    EXPECT_EQ(countUndecidedCombatants(), 0);
    EXPECT_EQ(walkInCombatants(), 1);
    field({0, 4, 11, 19});
    for (int i : {0, 4, 11, 19})
        combatantOf(pCombatant[i])->statusFlags = CST_PLACED;
    // Of the four placed figures 4 and 19 get this bit, which leaves 0 and 11 to be counted.
    combatantOf(pCombatant[4])->statusFlags |= CST_STAYS_4;
    combatantOf(pCombatant[19])->statusFlags |= CST_STAYS_4;
    EXPECT_EQ(countUndecidedCombatants(), 2);
    EXPECT_EQ(walkInCombatants(), 1);
    // Without CST_PLACED figure 11 has yet to walk in: the call reports 0 and gives it the walk-in
    // state, while the placed figure 0 stays idle.
    combatantOf(pCombatant[11])->statusFlags = 0;
    EXPECT_EQ(walkInCombatants(), 0);
    EXPECT_EQ(pCombatant[11]->state, CODE_WALK_IN);
    EXPECT_EQ(pCombatant[0]->state, CODE_IDLE);
}

// An ambushed side faces away from the field, towards its entry points.
TEST_F(TargetTest, AmbushedSideTurnsAway)
{
    struct Case {
        int turn;
        bool lowTurned, highTurned;
    };
    // Bit 0x1 turns the high side and bit 0x2 the low side; with 0x3 both turn.
    const Case cases[] = {{0x0, false, false}, {0x1, false, true}, {0x2, true, false}, {0x3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        for (int i = 0; i < 20; i++)
            pCombatant[i] = nullptr;
        field({2, 16});
        turnFlags = c.turn;
        // Read before the call, since a side that is not ambushed must keep exactly the angle it
        // had.
        float before2 = angleOf(pCombatant[2]), before16 = angleOf(pCombatant[16]);
        turnAmbushedSide();
        for (int p : {2, 16}) {
            ACTION* t = pCombatant[p];
            COMBATANT* w = combatantOf(t);
            // The direction runs from the home cell to the entry point, so the order of the
            // subtraction matters: swapped, it would point into the field.
            float away = getAngle((float)(w->entryX - w->homeX), (float)(w->entryY - w->homeY));
            bool turned = p < 10 ? c.lowTurned : c.highTurned;
            EXPECT_FLOAT_EQ(angleOf(t), turned ? away : (p < 10 ? before2 : before16)) << p;
        }
    }
}

// A battle pet needs a used slot and state 2. Slot 2 fails by its state and slot 3 by being
// unused; slot 4 has both. The result is the slot's index, or -1 for none.
TEST_F(TargetTest, FindBattlePet)
{
    EXPECT_EQ(findBattlePet(), -1);
    petTable[2].used = 1;
    petTable[2].state = 1;
    petTable[3].used = 0;
    petTable[3].state = 2;
    EXPECT_EQ(findBattlePet(), -1);
    petTable[4].used = 1;
    petTable[4].state = 2;
    EXPECT_EQ(findBattlePet(), 4);
}

TEST_F(TargetTest, KnownFlagForMeAndMyPartner)
{
    field({2, 7, 3, 12});
    ownBattlePosition = 7;
    for (int i : {2, 7, 3, 12})
        setKnownFlag(i);
    // From position 7 the partner is 7 - 5 = 2. Figure 3 is on the same side but neither of the
    // two, and 12 is an enemy not yet in the album.
    EXPECT_TRUE(combatantOf(pCombatant[2])->sideFlags & SIDE_KNOWN);
    EXPECT_TRUE(combatantOf(pCombatant[7])->sideFlags & SIDE_KNOWN);
    EXPECT_FALSE(combatantOf(pCombatant[3])->sideFlags & SIDE_KNOWN);
    EXPECT_FALSE(combatantOf(pCombatant[12])->sideFlags & SIDE_KNOWN);
    // A monster the album holds is known on the other side only.
    for (int p : {12, 3})
        std::strcpy(pCombatant[p]->charaText, "Slime");
    recordInAlbum(1, "Slime", {0, 0, 0, 0});
    setKnownFlag(12);
    setKnownFlag(3);
    EXPECT_TRUE(combatantOf(pCombatant[12])->sideFlags & SIDE_KNOWN);
    EXPECT_FALSE(combatantOf(pCombatant[3])->sideFlags & SIDE_KNOWN);
    // From position 0 the partner is 5, so 7 is a stranger now. Its flag was set above, which
    // shows that setKnownFlag() also takes the flag away.
    ownBattlePosition = 0;
    setKnownFlag(7);
    EXPECT_FALSE(combatantOf(pCombatant[7])->sideFlags & SIDE_KNOWN);
    setKnownFlag(99);   // a bad position is dropped
    setKnownFlag(-3);
}

// The album knows a monster by its name and its four variant marks, in the
// current character's half of the album.
TEST_F(TargetTest, AlbumMonstersByNameAndMarks)
{
    // A mark in the album counts as set when it is not zero, so 7 matches bit 0 just as 1 would.
    // Mark k belongs to bit k, and all four must agree in both directions.
    struct Case {
        const char* entryName;
        std::array<int, 4> entryMarks;
        int combatantMarks;   // bits 0-3
        int slot;             // the character whose album holds the entry
        bool known;
    } cases[] = {
        {"Slime", {0, 0, 0, 0}, 0, 0, true},    {"Slime", {7, 0, 0, 0}, 0x1, 0, true},
        {"Slime", {0, 0, 0, 1}, 0x8, 0, true},  {"Slime", {1, 1, 0, 0}, 0x1, 0, false},   // one more mark in the album
        {"Slime", {1, 0, 0, 0}, 0x3, 0, false},                                           // one more mark on the figure
        {"Slim", {0, 0, 0, 0}, 0, 0, false},    {"Slime", {0, 0, 0, 0}, 0, 1, false},     // the other character's album
    };
    field({0, 12});
    ownBattlePosition = 0;
    std::strcpy(pCombatant[12]->charaText, "Slime");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entryName) + " " + std::to_string(c.combatantMarks) + " " + std::to_string(c.slot));
        // charSlotNo selects the half that the album calls work on, so it is set before each of
        // them. Both halves are emptied, the entry goes into the half of c.slot, and the lookup is
        // always made as character 0.
        charSlotNo = 0;
        clearAlbum();
        charSlotNo = 1;
        clearAlbum();
        charSlotNo = (int16_t)c.slot;
        recordInAlbum(40, c.entryName, c.entryMarks);
        charSlotNo = 0;
        setVariantMarks(pCombatant[12], c.combatantMarks);
        EXPECT_EQ(isAlbumMonster(pCombatant[12]), c.known ? 1 : 0);
        // The flag survives from case to case, so the call must clear it when a known case is
        // followed by an unknown one.
        setKnownFlag(12);
        EXPECT_EQ((combatantOf(pCombatant[12])->sideFlags & SIDE_KNOWN) != 0, c.known);
    }
    // An entry whose name fills its 17 bytes without an end is no name.
    clearAlbum();
    // Entry 1 is stored at index 0 of the half, which is the record overwritten next.
    recordInAlbum(1, "Slime", {0, 0, 0, 0});
    std::memset(albumFile.entries[0][0].name, 'S', sizeof albumFile.entries[0][0].name);
    // The marks agree with the entry, so the name alone decides.
    setVariantMarks(pCombatant[12], 0);
    EXPECT_EQ(isAlbumMonster(pCombatant[12]), 0);
}

TEST_F(TargetTest, NamesOnlyWithTheNameModeAndOwnInColourFour)
{
    field({0, 5, 6});
    std::strcpy(pCombatant[0]->charaText, "me");
    std::strcpy(pCombatant[5]->charaText, "pet");
    std::strcpy(pCombatant[6]->charaText, "ally");
    ownBattlePosition = 0;
    // Mode 0 queues no text at all, not even the player's own name.
    f11Mode = 0;
    clearTextQueue();
    textItemCount = 0;
    drawCombatantNames();
    EXPECT_EQ(textItemCount, 0);
    f11Mode = 1;
    drawCombatantNames();
    ASSERT_EQ(textItemCount, 3);
    // Entries are told apart by their text, so the drawing order does not matter. Own means the
    // player at 0 and the partner at 5; the ally at 6 gets colour 0.
    for (int n = 0; n < textItemCount; n++) {
        const TEXT_ITEM& it = textQueue.items[n];
        bool own = !std::strcmp(it.text, "me") || !std::strcmp(it.text, "pet");
        EXPECT_EQ(it.color & 0x7f, own ? 4 : 0) << it.text;
        EXPECT_EQ(it.font, 1);
        EXPECT_EQ(it.y, 100 - 24);
    }
    clearTextQueue();
    textItemCount = 0;
    ownBattlePosition = 20;   // watching: nobody is own
    drawCombatantNames();
    ASSERT_EQ(textItemCount, 3);
    for (int n = 0; n < textItemCount; n++)
        EXPECT_EQ(textQueue.items[n].color & 0x7f, 0);
}

// A gauge needs points above zero, a procedure and a clear flag 0x2000; each failing case breaks
// just one of these.
TEST_F(TargetTest, GaugeOnlyForLivingRunningFigures)
{
    struct Case {
        const char* what;
        int lp;
        bool proc;
        uint32_t flag;
        bool drawn;
    };
    const Case cases[] = {
        {"living", 5, true, 0, true},
        {"fallen", 0, true, 0, false},
        {"no procedure", 5, false, 0, false},
        {"flag 0x2000", 5, true, 0x2000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field({4});
        ACTION* t = pCombatant[4];
        t->lp = c.lp;
        t->maxLp = t->maxFp = t->fp = 10;
        if (!c.proc)
            t->func = nullptr;
        t->flags |= c.flag;
        dispCount = 0;
        drawBattleGauge(t);
        EXPECT_EQ(dispCount > 0, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(dispList[0].attr.color[3], 0xFF);   // not see-through
        }
        // deleteAction() only marks the task, so the cell is emptied by hand; the next case then
        // gets a new figure with its own procedure and flags.
        deleteAction(t);
        pCombatant[4] = nullptr;
    }
    drawBattleGauge(nullptr);
}

TEST_F(TargetTest, HoverInfoOnlyForCombatants)
{
    EXPECT_EQ(uiHooks.getCombatantHoverInfo, &combatantHoverInfo);   // installed by the game
    field({3, 14});
    combatantOf(pCombatant[3])->statusFlags = 0x2000;
    ownBattlePosition = 14;
    // -1 can be no valid answer, so the checks prove that the call wrote each result.
    int pos = -1, own = -1;
    uint32_t word = 0;
    EXPECT_TRUE(combatantHoverInfo(pCombatant[3], &pos, &word, &own));
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(word, 0x2000u);
    EXPECT_EQ(own, 14);
    // This task stands at no battle position, so it is refused just as null is.
    ACTION other{};
    EXPECT_FALSE(combatantHoverInfo(&other, &pos, &word, &own));
    EXPECT_FALSE(combatantHoverInfo(nullptr, &pos, &word, &own));
}

}   // namespace
