// The battle's texts: their queues, the field readers, the status list,
// the turn prompt, the commanded mask and the end of the view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/attached.h"
#include "flow_support.h"

namespace {

class BattleTexts : public BattleFlowTest { };

std::string take(BATTLE_TEXT_RING& ring)
{
    char out[BATTLE_TEXT_SIZE];
    return takeBattleText(ring, out, sizeof out) ? std::string(out) : std::string("<none>");
}

// More texts than the old four slots arrive before the process takes any:
// every one is read back, in the order it came.
TEST_F(BattleTexts, EveryTextWaitsInOrder)
{
    struct Case {
        char letter;
        BATTLE_TEXT_RING* ring;
    } cases[] = {{'C', &battleStatusRing}, {'M', &battleMovieRing}};
    for (const Case& c : cases) {
        for (int i = 0; i < 6; i++)
            recvB(0, (std::string(1, c.letter) + "|" + std::to_string(i)).c_str());
        EXPECT_EQ(c.ring->unread, 6);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(take(*c.ring), std::string(1, c.letter) + "|" + std::to_string(i)) << c.letter;
        EXPECT_EQ(take(*c.ring), "<none>");
    }
}

// Taking and arriving interleaved wraps around the slots without losing a text;
// a full queue drops the newest text and keeps the rest in order.
TEST_F(BattleTexts, WrapsAndDropsOnlyWhenFull)
{
    int next = 0, expect = 0;
    for (int round = 0; round < 3 * BATTLE_RING_SLOTS; round++) {
        ASSERT_EQ(pushBattleText(battleStatusRing, ("C|" + std::to_string(next++)).c_str()), 1);
        ASSERT_EQ(pushBattleText(battleStatusRing, ("C|" + std::to_string(next++)).c_str()), 1);
        EXPECT_EQ(take(battleStatusRing), "C|" + std::to_string(expect++));
        EXPECT_EQ(take(battleStatusRing), "C|" + std::to_string(expect++));
    }
    while (battleStatusRing.unread < BATTLE_RING_SLOTS)
        pushBattleText(battleStatusRing, ("C|" + std::to_string(next++)).c_str());
    EXPECT_EQ(pushBattleText(battleStatusRing, "C|dropped"), 0);
    while (battleStatusRing.unread > 0)
        EXPECT_EQ(take(battleStatusRing), "C|" + std::to_string(expect++));
    EXPECT_EQ(expect, next);
}

TEST_F(BattleTexts, LongTextIsCutOnACharacterBoundary)
{
    std::string text = "C|" + std::string(4092, 'A') + "\xB0\xA1" + "BBBB";
    recvB(0, text.c_str());
    std::string got = take(battleStatusRing);
    EXPECT_EQ(got.size(), 4094u);
    EXPECT_EQ(got, text.substr(0, 4094));
}

TEST_F(BattleTexts, NewBattleEmptiesTheQueues)
{
    recvB(0, "C|1");
    recvB(0, "M|2");
    beginBattle(2, 238610);
    EXPECT_EQ(battleStart, 1);
    EXPECT_EQ(battleKind, 2);
    EXPECT_EQ(turnCounterOn, 1);
    EXPECT_EQ(battleFieldGraphic, 238610);
    EXPECT_EQ(battleStatusRing.unread, 0);
    EXPECT_EQ(battleMovieRing.unread, 0);
    EXPECT_EQ(firstTurnArmed, 1);
    beginBattle(1, 1);
    EXPECT_EQ(turnCounterOn, 0);
}

TEST_F(BattleTexts, HexReader)
{
    struct Case {
        const char* text;
        int cursor;
        int value;
        int after;
    } cases[] = {
        {"C|20|5", 2, 0x20, 5},     // stops behind the '|'
        {"C||5", 2, 0, 3},          // an empty field reads 0
        {"x  1F9 ", 0, 0x1F9, 7},   // leading junk skipped, stops behind the space
        {"ab12", 0, 0x12, 4},       // lower-case letters are not digits; stays on the end
        {"C|", 2, 0, 2},            // at the end every read gives 0
        {"FFFFFFFF|", 0, -1, 9},
    };
    for (const Case& c : cases) {
        int cursor = c.cursor;
        EXPECT_EQ(readBattleHex(c.text, &cursor), c.value) << c.text;
        EXPECT_EQ(cursor, c.after) << c.text;
    }
}

TEST_F(BattleTexts, TextFieldReader)
{
    struct Case {
        const char* text;
        int size;
        const char* field;
        int after;
    } cases[] = {
        {"Name|7", 29, "Name", 5},
        {"a\\zb|", 29, "a|b", 5},       // escapes resolved
        {"ABCDEFG|x", 4, "ABC", 8},     // the rest is skipped
        {"AB\xB0\xA1Z|", 4, "AB", 6},   // a character never split
        {"\xB0\xA1\xB0\xA1", 5, "\xB0\xA1\xB0\xA1", 4},
        {"", 29, "", 0},
    };
    for (const Case& c : cases) {
        int cursor = 0;
        char out[64];
        readBattleTextField(c.text, &cursor, out, c.size);
        EXPECT_STREQ(out, c.field) << c.text;
        EXPECT_EQ(cursor, c.after) << c.text;
    }
}

class StatusList : public BattleFlowTest {
protected:
    static void parse(const std::string& text)
    {
        std::strncpy(battleStatusText, text.c_str(), sizeof battleStatusText - 1);
        parseBattleStatus();
    }
};

TEST_F(StatusList, RecordsBecomeCombatants)
{
    parse("C|0|3|Hero|186A0|A|64|C8|1E|32|0|0|0|D|Wolf|186A1|5|14|14|0|0|4|0|0|");
    ACTION* hero = pCombatant[3];
    ACTION* wolf = pCombatant[13];
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(wolf, nullptr);
    EXPECT_STREQ(hero->charaText + CHARA_NAME, "Hero");
    EXPECT_EQ(hero->animNo, 0x186A0);
    EXPECT_EQ(hero->level, 10);
    EXPECT_EQ(hero->lp, 100);
    EXPECT_EQ(hero->maxLp, 200);
    EXPECT_EQ(hero->fp, 30);
    EXPECT_EQ(hero->maxFp, 50);
    COMBATANT* h = combatantOf(hero);
    EXPECT_TRUE(h->statusFlags & CST_PLACED);
    EXPECT_EQ(posX(hero), (float)h->homeX);
    EXPECT_EQ(posY(hero), (float)h->homeY);
    EXPECT_TRUE(combatantOf(wolf)->statusFlags & CST_STAYS_4);
    EXPECT_EQ(countUndecidedCombatants(), 1);
    // A new figure's queues start empty: its first code plays first.
    pushActionCode(nullptr, hero, CODE_STAND);
    startActionCodes(hero);
    EXPECT_EQ(hero->state, CODE_STAND);
}

// The list's flags show one notice in the middle of the field; a record's
// status bits 0x1000000-0x8000000 are its figure's variant marks.
TEST_F(StatusList, FieldNoticeAndVariantMarks)
{
    parse("C|2|3|Hero|186A0|A|64|C8|1E|32|5000000|0|0|");
    ASSERT_NE(fieldNoticeTask, nullptr);
    ACTION* notice = fieldNoticeTask;
    EXPECT_EQ(notice->animNo, 110089);
    EXPECT_EQ(notice->dispPrio, 7);
    const BATTLE_FORMATION& a = battleFormation[battleFormationMap[5]];
    const BATTLE_FORMATION& b = battleFormation[battleFormationMap[15]];
    EXPECT_EQ(notice->x, (a.homeX + b.homeX) / 2);
    EXPECT_EQ(notice->y, (a.homeY + b.homeY) / 2);
    EXPECT_EQ(getVariantMarks(pCombatant[3]), 0x5);
    parse("C|18|3|Hero|186A0|A|64|C8|1E|32|8000000|0|0|");   // 0x8 before 0x10
    EXPECT_EQ(fieldNoticeTask, notice);
    EXPECT_EQ(notice->animNo, 110091);
    EXPECT_EQ(getVariantMarks(pCombatant[3]), 0x8);
    parse("C|0|3|Hero|186A0|A|64|C8|1E|32|0|0|0|");
    EXPECT_EQ(fieldNoticeTask, nullptr);
    EXPECT_TRUE(notice->deleted);
    EXPECT_EQ(getVariantMarks(pCombatant[3]), 0);
}

// A position the table does not have is dropped with its record; it never
// lands on combatant 0. 50 and 51 stand for 20 and 21.
TEST_F(StatusList, PositionsOutsideTheTableAreSkipped)
{
    struct Case {
        const char* position;
        int lands;   // -1: dropped
    } cases[] = {{"16", -1}, {"FF", -1}, {"FFFFFFFF", -1}, {"32", 20}, {"33", 21}, {"15", 21}};
    for (const Case& c : cases) {
        pCombatant.fill(nullptr);
        ACTION* zero = place(0);
        copyTextCut(zero->charaText + CHARA_NAME, "Zero", 29);
        zero->lp = 7;
        parse(std::string("C|0|") + c.position + "|Intruder|186A0|1|63|63|0|0|0|0|0|1|Next|186A0|1|5|5|0|0|0|0|0|");
        EXPECT_STREQ(zero->charaText + CHARA_NAME, "Zero") << c.position;
        EXPECT_EQ(zero->lp, 7) << c.position;
        ASSERT_NE(pCombatant[1], nullptr) << c.position;   // the record behind it is read
        EXPECT_STREQ(pCombatant[1]->charaText + CHARA_NAME, "Next");
        for (int p = 2; p < BATTLE_POSITIONS; p++)
            EXPECT_EQ(pCombatant[p] != nullptr, p == c.lands) << c.position << " at " << p;
    }
}

TEST_F(StatusList, BattleOverTouchesNobody)
{
    parse("C|20|0|Hero|186A0|A|64|C8|1E|32|0|0|0|");
    EXPECT_EQ(battleStatusFlags, 0x20);
    for (ACTION* t : pCombatant)
        EXPECT_EQ(t, nullptr);
}

TEST_F(StatusList, EntryPointOrHomeByTheEnteredFlag)
{
    parse("C|0|5|A|186A0|1|5|5|0|0|1|0|0|");
    COMBATANT* c = combatantOf(pCombatant[5]);
    EXPECT_FALSE(c->statusFlags & CST_PLACED);
    EXPECT_EQ(posX(pCombatant[5]), (float)c->entryX);
    parse("C|0|5|A|186A0|1|5|5|0|0|0|0|0|");
    EXPECT_TRUE(c->statusFlags & CST_PLACED);
    EXPECT_EQ(posX(pCombatant[5]), (float)c->homeX);
    EXPECT_EQ(walkInCombatants(), 1);
}

TEST_F(StatusList, FallenAndClearedBits)
{
    parse("C|0|2|A|186A0|1|0|5|0|0|2|0|0|");
    COMBATANT* c = combatantOf(pCombatant[2]);
    EXPECT_TRUE(c->statusFlags & CST_FALLEN);
    EXPECT_TRUE(c->sideFlags & SIDE_FALLEN);
    EXPECT_EQ(pCombatant[2]->action, MOTION_FALLEN);
    // Each attached effect's clear takes its own bit only.
    for (uint32_t bit : {0x4000u, 0x8000u, 0x20000u, 0x80000u}) {
        c->statusFlags |= 0xFC000;
        parse("C|0|2|A|186A0|1|5|5|0|0|0|0|0|");
        EXPECT_EQ(c->statusFlags & 0xFC000, 0u) << std::hex << bit;
        EXPECT_FALSE(c->statusFlags & CST_FALLEN);
    }
}

TEST_F(StatusList, RiderAndScale)
{
    parse("C|0|7|Rider|186A0|1|5|5|0|0|1000|1C138|0|");
    ACTION* t = pCombatant[7];
    EXPECT_EQ(t->animNo, 0x1C138);   // the mount's body
    EXPECT_FLOAT_EQ(t->scaleX, 1.3f);
    parse("C|0|7|Rider|1AEBE|1|5|5|0|0|0|0|0|");
    EXPECT_EQ(t->animNo, 110270);
    EXPECT_FLOAT_EQ(t->scaleY, 1.0f);
}

TEST_F(BattleTexts, PromptAndCommandedMask)
{
    recvB(0, "P|C|30|FF|3|9|FFFFFFFF");
    EXPECT_EQ(nextOwnPosition, 12);
    EXPECT_EQ(turnFlags, 0x30);
    EXPECT_EQ(skillMask, 0xFF);
    EXPECT_EQ(petTechMask, 3);
    EXPECT_EQ(battlePetSlot, -1);
    // The mount's row is one of the five pet rows or none.
    for (auto [field, slot] : {std::pair{"4", 4}, {"0", 0}, {"5", -1}, {"7FFFFFFF", -1}}) {
        recvB(0, (std::string("P|0|0|0|0|0|") + field).c_str());
        EXPECT_EQ(battlePetSlot, slot) << field;
    }

    beginBattle(1, 0);
    recvB(0, "A|5|3");
    EXPECT_EQ(commandedMask, 5);
    EXPECT_EQ(turnNumber, 3);
    EXPECT_EQ(firstTurnArmed, 0);
    turnNumber = 4;
    recvB(0, "A|7|9");
    EXPECT_EQ(commandedMask, 7);
    EXPECT_EQ(turnNumber, 4);   // only the first "A" of a battle sets the turn
    recvB(0, "A|9");            // no turn: nothing taken
    EXPECT_EQ(commandedMask, 7);
}

TEST_F(BattleTexts, KindsByTheirLetters)
{
    struct Case {
        const char* text;
        BattleTextKind kind;
    } cases[] = {{"C|0", BTEXT_STATUS},  {"P|0", BTEXT_PROMPT},   {"A|0|0", BTEXT_COMMANDED}, {"XU", BTEXT_END_VIEW},
                 {"MU", BTEXT_END_VIEW}, {"M|END", BTEXT_ACTION}, {"Z", BTEXT_NONE},          {"", BTEXT_NONE}};
    for (const Case& c : cases)
        EXPECT_EQ(battleTextKind(c.text), c.kind) << c.text;
    recvB(0, "XU");
    EXPECT_EQ(battleEndNotice, 1);
    recvB(0, "P");   // too short: nothing read
    recvB(0, nullptr);
}

}   // namespace
