/*
 * Feeds message texts to recvC, recvCD and recvPP and checks what they leave in the object table,
 * the party table and the player's own character. Entries in a recvC list are split by tabs and
 * their fields by bars; each is classified, checked and then stored. The player's own id takes
 * another path: it fills playerStatus and pPlayerChara, ends the object wait and stays out of the
 * table. Removals and gauge updates then find their targets by the ids of earlier recvC entries,
 * so those must come first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "draw_fixture.h"
#include "field/field.h"
#include "field/handlers.h"
#include "net/rpc.h"

namespace {

class ObjectHandlersTest : public DrawTest {
protected:
    static constexpr int LOOK = 41000, LOOK_BMP = 1050;
    void SetUp() override
    {
        DrawTest::SetUp();
        graphic(LOOK, LOOK_BMP, 48, 80, -24, -72);
        enter(1, 100, 100, 12, 12);
        // Ids in the texts are base 62 with digits 0-9, a-z, A-Z: C is 38, so "1C" is 62 + 38 =
        // 100 and "1D" is 101.
        playerStatus.objectId = 100;   // "1C"
        // Both wait bits are set so that a test can see which of them a message clears.
        fieldDataWait = FIELD_WAIT_MAP | FIELD_WAIT_OBJECTS;
    }
    void TearDown() override
    {
        freeRpcBuffers();
        DrawTest::TearDown();
    }
    // Builds a character entry of 15 fields. In the title field, \z stands for a bar inside the
    // text, so "t1\zt2" passes the field split whole and only then divides into the titles "t1"
    // and "t2".
    static std::string chara(const std::string& id, const std::string& x = "20", const std::string& y = "30",
                             const std::string& dir = "3", const std::string& type = "1")
    {
        return type + "|" + id + "|" + x + "|" + y + "|" + dir + "|" + std::to_string(LOOK) +
               "|5|0|Bo|t1\\zt2|1|0|0|second|0";
    }
};

TEST_F(ObjectHandlersTest, EntriesAreToldApartByTheirLastField)
{
    struct Case {
        const char* entry;
        int kind;
    };
    // The number of fields decides here: 11 and 16 make a character, 6 and 7 an item, 4 and 5
    // gold, while 3 or none make nothing.
    const Case cases[] = {
        {"1|1D|2|3|0|100000|1|0|n|t|0", ENTRY_CHARA},
        {"1|1D|2|3|0|100000|1|0|n|t|0|0|0|x|0|5", ENTRY_CHARA},
        {"1D|2|3|27000|0|stone|0", ENTRY_ITEM},
        {"1D|2|3|27000|0|stone", ENTRY_ITEM},
        {"1D|2|3|500", ENTRY_GOLD},
        {"1D|2|3|500|7", ENTRY_GOLD},
        {"1D|2|3", ENTRY_NONE},
        {"", ENTRY_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyObjectEntry(c.entry), c.kind) << c.entry;

    // Through "C": one entry of each kind in one list.
    recvC(0, (chara("1D") + "\t1E|21|30|27000|3|stone|4\t1F|22|30|75\t1G|1|1").c_str());
    ASSERT_NE(findObject(101), -1);
    EXPECT_EQ(fieldObject[findObject(101)].kindMask, KIND_PLAYER);
    EXPECT_EQ(fieldObject[findObject(102)].kindMask, KIND_ITEM);
    EXPECT_EQ(fieldObject[findObject(102)].itemValue, 3);
    EXPECT_EQ(fieldObject[findObject(102)].itemExtra, 4);
    EXPECT_STREQ(fieldObject[findObject(102)].itemName, "stone");
    EXPECT_EQ(fieldObject[findObject(103)].kindMask, KIND_GOLD);
    // "1G|1|1" has only three fields, so it yields no entry, and the three good ones before it
    // stay.
    EXPECT_EQ(findObject(104), -1);
    EXPECT_EQ(fieldObjectNum, 3);
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP | FIELD_WAIT_OBJECTS) << "only the own entry ends the wait";
}

TEST_F(ObjectHandlersTest, TheGoldAmountChoosesThePilePicture)
{
    struct Case {
        int amount, graphic;
    };
    // The amounts come in pairs on either side of a limit: 49 still gives 27400 and 50 already
    // gives 27401, up to 999999 and 1000000 for the last picture.
    const Case cases[] = {
        {0, 27400},      {49, 27400},     {50, 27401},     {99, 27401},      {100, 27402},
        {999, 27402},    {1000, 27403},   {4999, 27403},   {5000, 27404},    {9999, 27404},
        {10000, 27405},  {49999, 27405},  {50000, 27406},  {99999, 27406},   {100000, 27407},
        {499999, 27407}, {500000, 27408}, {999999, 27408}, {1000000, 27409}, {999999999, 27409},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goldPileGraphic(c.amount), c.graphic) << c.amount;
    recvC(0, "1D|21|30|1000000");
    const FIELD_OBJECT& o = fieldObject[findObject(101)];
    EXPECT_EQ(o.graphicNo, 27409);
    EXPECT_EQ(o.goldAmount, 1000000);
    EXPECT_STREQ(o.itemName, "1000000 GOLD");
    EXPECT_EQ(o.task->flags & CHARA_GOLD, (uint32_t)CHARA_GOLD);
    EXPECT_STREQ(o.task->charaText, "1000000 GOLD");
}

TEST_F(ObjectHandlersTest, BadNumbersDropTheEntry)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text spoils one field of an otherwise usable entry. The map is 100 x 100, so cells run
    // from 0 to 99 and 100 is the first value outside; directions run from 0 to 7.
    const Case cases[] = {
        {"direction 8", chara("1D", "20", "30", "8")},
        {"negative direction", chara("1D", "20", "30", "-1")},
        {"x outside the map", chara("1D", "100", "30")},
        {"y not a number", chara("1D", "20", "3y")},
        {"no id", chara("")},
        {"type not a number", chara("1D", "20", "30", "3", "x")},
        {"item outside the map", "1D|20|100|27000|0|stone|0"},
        {"item with a negative graphic", "1D|20|30|-5|0|stone|0"},
        {"item id with a stray byte", "1D#|20|30|27000|0|stone|0"},
        {"gold amount not a number", "1D|20|30|5k"},
        {"gold at a negative cell", "1D|-20|30|5"},
    };
    for (const Case& c : cases) {
        recvC(0, c.text.c_str());
        // The table is not cleared between cases, so an entry that slipped in would also fail the
        // cases after it.
        EXPECT_EQ(fieldObjectNum, 0) << c.what;
    }
}

TEST_F(ObjectHandlersTest, TheOwnEntryEndsTheObjectWaitAndLinksItsPartySlot)
{
    // The slots know their members by id but have no task yet, as when the party is known before
    // the characters arrive.
    partyTable[0] = PARTY_DATA{1, 100, 0, 0, 0, 0, "old", nullptr};
    partyTable[2] = PARTY_DATA{1, 101, 0, 0, 0, 0, "Bo", nullptr};
    // Only the leader bit is set beforehand; the own entry has to add the party bit without losing
    // it.
    playerStatus.nameFlags = PLAYER_LEADER;
    recvC(0, (chara("1C", "20", "30", "3") + "\t" + chara("1D", "21", "30")).c_str());
    ASSERT_NE(pPlayerChara, nullptr);
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP);
    EXPECT_EQ(findObject(100), -1) << "the own id stays out of the table";
    EXPECT_STREQ(playerStatus.name, "Bo");
    EXPECT_STREQ(playerStatus.nickname, "t1");
    EXPECT_STREQ(playerStatus.titleText2, "t2");
    EXPECT_EQ(playerStatus.level, 5);
    EXPECT_EQ(partyTable[0].task, pPlayerChara);
    EXPECT_STREQ(partyTable[0].name, "Bo");
    EXPECT_EQ(partyTable[0].valueN2, 5);
    EXPECT_EQ(playerStatus.nameFlags & (PLAYER_LEADER | PLAYER_IN_PARTY), PLAYER_LEADER | PLAYER_IN_PARTY);
    ACTION* other = getObjectTask(101);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(partyTable[2].task, other);
    // Masking with both bits shows that the other member gets the party bit and not the leader
    // bit.
    EXPECT_EQ(fieldObject[findObject(101)].flags & (OBJFLAG_IN_PARTY | OBJFLAG_LEADER), OBJFLAG_IN_PARTY);
    EXPECT_STREQ(other->charaText + CHARA_NICK, "t1") << "the title record's first field";
    EXPECT_STREQ(other->charaText + CHARA_TEXT1, "t2");
}

TEST_F(ObjectHandlersTest, RemovedObjectsLeaveTheTableAndTheirPartySlot)
{
    recvC(0, (chara("1C") + "\t" + chara("1D") + "\t" + chara("1E", "22")).c_str());
    partyTable[1] = PARTY_DATA{1, 101, 0, 0, 0, 0, "Bo", getObjectTask(101)};
    // The malformed id "zz!" must not stop the list, or 1E behind it would stay. The empty id and
    // the unknown 1F simply remove nothing.
    recvCD(0, "1D,zz!,1E,,1F");
    EXPECT_EQ(findObject(101), -1);
    EXPECT_EQ(findObject(102), -1);
    EXPECT_EQ(partyTable[1].task, nullptr);
    // Only the link to the task is cut; the slot itself stays in use.
    EXPECT_EQ(partyTable[1].used, 1);
    EXPECT_NE(pPlayerChara, nullptr);
    recvCD(0, "1C");
    EXPECT_EQ(pPlayerChara, nullptr) << "the own id deletes the own character";
    // Removal is not stopped by a battle, only by leaving the game.
    recvC(0, chara("1D").c_str());
    loggingOut = 1;
    recvCD(0, "1D");
    // The refused removal leaves the entry in place, which gives the battle case below something
    // to remove.
    EXPECT_NE(findObject(101), -1);
    loggingOut = 0;
    inBattle = 1;
    recvCD(0, "1D");
    EXPECT_EQ(findObject(101), -1);
}

TEST_F(ObjectHandlersTest, GaugesGoOnTheTasksOfTheirIds)
{
    recvC(0, (chara("1C") + "\t" + chara("1D")).c_str());
    // Each group is an id and four numbers: lp, maxLp, fp, maxFp. The unknown id 1Z is passed
    // over, and the last group, with "x" for a number, is dropped whole, so 1D keeps the 10, 20,
    // 30, 40 of its first group.
    recvPP(0, "1D|10|20|30|40|1C|1|2|3|4|1Z|9|9|9|9|1D|x|1|1|1");
    ACTION* t = getObjectTask(101);
    EXPECT_EQ(t->lp, 10);
    EXPECT_EQ(t->maxLp, 20);
    EXPECT_EQ(t->fp, 30);
    EXPECT_EQ(t->maxFp, 40);
    EXPECT_EQ(pPlayerChara->lp, 1);
    EXPECT_EQ(pPlayerChara->maxFp, 4);
    // The group for 1D behind the empty id is not reached, so lp stays at 10 instead of becoming
    // 1.
    recvPP(0, "|5|5|5|5|1D|1|1|1|1");
    EXPECT_EQ(t->lp, 10) << "an empty id ends the list";
}

TEST_F(ObjectHandlersTest, ARecordWithoutExtraFieldsDropsTheAttachedSprite)
{
    std::string withSprite = chara("1D");
    // The final "0" becomes "1|41000", which turns field 15 on and adds the graphic of the
    // attached sprite as field 16.
    withSprite.replace(withSprite.size() - 1, 1, "1|" + std::to_string(LOOK));
    recvC(0, withSprite.c_str());
    ACTION* t = getObjectTask(101);
    ASSERT_NE(charaWork(t)->attached, nullptr);
    std::string without = chara("1D");
    // Cutting the last two characters, "|0", removes field 15 entirely. The update must then clear
    // the sprite and not leave the old one in place.
    without.erase(without.size() - 2);   // fields 1-14 only
    recvC(0, without.c_str());
    EXPECT_EQ(charaWork(t)->attached, nullptr);
}

}   // namespace
