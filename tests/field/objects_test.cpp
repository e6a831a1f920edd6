/*
 * Exercises the table of field objects and the tasks that draw them. An entry holds the data of a
 * character, item or gold pile and points to its task; the task can go and be made again from the
 * entry. fieldObjectNum counts the entries in use, fieldObjectMax ends the range that holds them,
 * fieldObjectFree is the lowest free index and fieldObjectLastHit is where the next lookup begins.
 * The task list has to exist before objects with tasks are added, since an add whose task cannot
 * be made is undone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/action.h"
#include "core/records.h"
#include "core/status.h"
#include "field/field.h"
#include "test_env.h"

namespace {

class ObjectTableTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        setMap(0, 1, 100, 100, 0, 0, 0, 0);
        // The own id is handled outside the table, so it is kept apart from the ids that the tests
        // give to other objects.
        playerStatus.objectId = 7000;
    }
    void TearDown() override
    {
        endAction();
        GameTest::TearDown();
    }
    static void chara(int id, int x = 5, int y = 5, int type = 1)
    {
        setCharaObject(id, 100000, x, y, 0, "Arin", "a|b|c", "text", 3, 0, 0, 0, type);
    }
    // Counts the tasks between the two end markers of the list. A task marked as deleted can still
    // be linked, so it is skipped, and the count is right even before runAction has run.
    static int liveTasks()
    {
        int n = 0;
        for (ACTION* t = pActTop->next; t != pActBtm; t = t->next)
            n += t->deleted ? 0 : 1;
        return n;
    }
};

TEST_F(ObjectTableTest, LookupStartsAtTheLastHitAndWrapsToTheStart)
{
    for (int id : {10, 11, 12})
        chara(id);
    struct Case {
        int id, index, lastHit;
    };
    // In order: each lookup starts where the one before it hit.
    const Case cases[] = {
        {12, 2, 2}, {12, 2, 2}, {10, 0, 0}, {11, 1, 1}, {99, -1, 1}, {10, 0, 0},
    };
    // The ids 10, 11 and 12 lie at indexes 0, 1 and 2. The miss on 99 leaves the last hit at 1, so
    // the final lookup of 10 starts at index 1, runs to the end and wraps round to index 0.
    for (const Case& c : cases) {
        EXPECT_EQ(findObject(c.id), c.index) << c.id;
        EXPECT_EQ(fieldObjectLastHit, c.lastHit) << c.id;
    }
    EXPECT_EQ(getObjectTask(11), fieldObject[1].task);
    EXPECT_EQ(getObjectTask(99), nullptr);
}

TEST_F(ObjectTableTest, TheThousandAndFirstObjectIsDroppedAndAFreedIndexIsHandedOutNext)
{
    // Ids count from 1 and indexes from 0, so id n lands at index n - 1; the checks below rely on
    // this.
    for (int id = 1; id <= FIELD_OBJECT_MAX; id++)
        chara(id);
    ASSERT_EQ(fieldObjectNum, FIELD_OBJECT_MAX);
    int tasks = liveTasks();
    chara(5000);
    setItemObject(5001, 27000, 1, 1, 0, 0, "stone", 0);
    EXPECT_EQ(addObjectEntry(5002, 100000, 1, 1, 0, "n", "t", 1, 0, 0, 0, 1), 0);
    EXPECT_EQ(findObject(5000), -1);
    EXPECT_EQ(findObject(5001), -1);
    EXPECT_EQ(fieldObjectNum, FIELD_OBJECT_MAX);
    // A refused object must not leave a task behind that no entry points to.
    EXPECT_EQ(liveTasks(), tasks);
    // Updates of known ids still work.
    setCharaObject(300, 100001, 6, 6, 2, "Bo", "", "", 9, 0, 0, 0, 1);
    EXPECT_EQ(fieldObject[299].graphicNo, 100001);

    removeObject(601);   // index 600
    removeObject(401);   // index 400: now the lowest free one
    EXPECT_EQ(fieldObjectNum, FIELD_OBJECT_MAX - 2);
    // The range stays at its full length because its last entry, index 999, is still in use.
    EXPECT_EQ(fieldObjectMax, FIELD_OBJECT_MAX);
    // The second removal freed a lower index than the first, so 400 is given out before 600. After
    // that the search for a free index must pass the used ones from 401 to 599.
    chara(5000);
    EXPECT_EQ(findObject(5000), 400);
    chara(5003);
    EXPECT_EQ(findObject(5003), 600);
}

TEST_F(ObjectTableTest, RemovingTheTopEntryLowersTheUsedRangePastFreeEntries)
{
    for (int id = 1; id <= 5; id++)
        chara(id);
    removeObject(3);
    EXPECT_EQ(fieldObjectMax, 5) << "a hole in the middle keeps the range";
    // Indexes 2 and 3 are now free below the last entry, index 4. Removing that one takes the end
    // of the range down past both holes, from 5 to 2, and not just to 4.
    removeObject(4);
    removeObject(5);
    EXPECT_EQ(fieldObjectMax, 2);
    EXPECT_EQ(fieldObjectFree, 2);
    EXPECT_EQ(fieldObjectNum, 2);
    removeObject(77);   // not in the table
    EXPECT_EQ(fieldObjectNum, 2);
}

TEST_F(ObjectTableTest, AFailedTaskCreationGivesTheEntryBack)
{
    endAction();   // without a task list no task can be made
    const struct {
        const char* what;
        void (*add)(int id);
    } cases[] = {
        {"character", [](int id) { setCharaObject(id, 100000, 5, 5, 0, "A", "", "", 1, 0, 0, 0, 1); }},
        {"item", [](int id) { setItemObject(id, 27000, 5, 5, 0, 0, "stone", 0); }},
        {"gold", [](int id) { setGoldObject(id, 27400, 5, 5, 0, 10, "10 GOLD"); }},
    };
    // Several adds in a row show that each failure restores the count, the range and the free
    // index; an entry left behind would push the next one further up.
    for (const auto& c : cases) {
        for (int i = 0; i < 3; i++)
            c.add(20 + i);
        EXPECT_EQ(fieldObjectNum, 0) << c.what;
        EXPECT_EQ(fieldObjectMax, 0) << c.what;
        EXPECT_EQ(fieldObjectFree, 0) << c.what;
        EXPECT_EQ(findObject(20), -1) << c.what;
    }
    initAction();
    chara(30);
    EXPECT_EQ(findObject(30), 0);
    EXPECT_EQ(fieldObjectNum, 1);
}

TEST_F(ObjectTableTest, KindAndDrawClassFollowTheServerType)
{
    struct Case {
        int type, level, kind, drawClass;
    };
    // Kind 8 stands alone for type 1, while the other kinds here all contain bit 1: 17 is 16 + 1,
    // 33 is 32 + 1 and 257 is 256 + 1. Type 99 with level 0x140 has bit 0x400000 on top of 4096;
    // type 3 with the same level keeps plain 512.
    const Case cases[] = {
        {1, 0, 8, 256},           {3, 0, 1, 512},       {6, 0, 17, 4096},   {13, 0, 17, 4096},
        {27, 0, 17, 4096},        {32, 0, 33, 256},     {71, 0, 257, 4096}, {2, 0, 1, 4096},
        {99, 0x140, 1, 0x401000}, {6, 0x100, 17, 4096}, {3, 0x140, 1, 512},
    };
    int id = 1;
    for (const Case& c : cases) {
        setCharaObject(id, 100000, 5, 5, 0, "A", "", "", c.level, 0, 0, 0, c.type);
        const FIELD_OBJECT& o = fieldObject[findObject(id)];
        EXPECT_EQ(o.kindMask, c.kind) << c.type;
        EXPECT_EQ(o.drawClass, c.drawClass) << c.type << " level " << c.level;
        // The mask is needed because the task's flags may hold other bits besides the draw class.
        EXPECT_EQ(o.task->flags & (uint32_t)c.drawClass, (uint32_t)c.drawClass) << c.type;
        id++;
    }
}

TEST_F(ObjectTableTest, CellLookupsUseTheTaskCellAndTheBitsAsked)
{
    chara(1, 5, 5, 1);   // kind 8
    chara(2, 6, 5, 3);   // kind 1
    fieldObject[0].flags = OBJFLAG_BATTLE;
    fieldObject[0].state = OBJSTATE_WAIT;
    // The task walked one cell on: the entry's cell no longer counts.
    placeChara(fieldObject[1].task, 7, 5);
    struct Case {
        const char* what;
        int x, y, kind, flags, state, at, with, without;
    };
    // isObjectAtWith needs all the bits asked for, and isObjectAtWithout needs none of them to be
    // set. With flag 0x400 set and state 0x80 clear, the fifth row therefore fails both. Zero asks
    // for nothing, so both then agree with isObjectAt. Kind 7 is a mask that includes kind 1.
    const Case cases[] = {
        {"player, no bits", 5, 5, 8, 0, 0, 1, 1, 1},
        {"player asked with its flag", 5, 5, 8, 0x400, 0, 1, 1, 0},
        {"player asked with another flag", 5, 5, 8, 0x4000, 0, 1, 0, 1},
        {"player asked with its state", 5, 5, 8, 0, 1, 1, 1, 0},
        {"flag and state both needed", 5, 5, 8, 0x400, 0x80, 1, 0, 0},
        {"player wanted, other kind", 5, 5, 0x20, 0, 0, 0, 0, 0},
        {"entry cell, task gone on", 6, 5, 7, 0, 0, 0, 0, 0},
        {"task cell", 7, 5, 7, 0, 0, 1, 1, 1},
        {"empty cell", 8, 5, 0xFFFF, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isObjectAt(c.x, c.y, c.kind), c.at) << c.what;
        EXPECT_EQ(isObjectAtWith(c.x, c.y, c.kind, c.flags, c.state), c.with) << c.what;
        EXPECT_EQ(isObjectAtWithout(c.x, c.y, c.kind, c.flags, c.state), c.without) << c.what;
    }
    // The result is the object's id, 2, and not its index, 1; -1 means that nothing of that kind
    // stands there.
    EXPECT_EQ(getObjectIdAt(7, 5, 1), 2);
    EXPECT_EQ(getObjectIdAt(6, 5, 1), -1);
}

TEST_F(ObjectTableTest, TextsOverTheirFieldStayOut)
{
    // The lengths are chosen around different limits: 20 characters are too many for title1 but
    // fit title2 and title3, while 33 are too many for title2 and the second text.
    const std::string t20(20, 'b'), t33(33, 'c'), n17(17, 'n');
    setCharaObject(1, 100000, 5, 5, 0, "Arin", ("first|" + t20 + "|third").c_str(), "sub", 1, 0, 1, 0, 1);
    FIELD_OBJECT& o = fieldObject[0];
    // A later update with fields too long for title1 / title2 / name keeps the old ones.
    setCharaObject(1, 100000, 5, 5, 0, n17.c_str(), (t20 + "|" + t33 + "|" + t20).c_str(), t33.c_str(), 1, 0, 0, 1, 1);
    EXPECT_STREQ(o.name, "Arin");
    EXPECT_STREQ(o.title1, "first");
    EXPECT_EQ(std::string(o.title2), t20);
    // The third title is the one text of the update that fits, so it alone changes, from "third"
    // to the 20 letters.
    EXPECT_EQ(std::string(o.title3), t20);
    EXPECT_STREQ(o.subText, "sub");
    // The first call set one marker and the second call set the other while passing 0 for the
    // first, yet both bits remain.
    EXPECT_EQ(o.flags & 0xC0, 0xC0) << "the marker bits are only ever set";
    EXPECT_STREQ(o.task->charaText + CHARA_NAME, "Arin");
    EXPECT_STREQ(o.task->charaText + CHARA_NICK, "first");
    // Type 3 keeps only the first title, unescaped, and empties the second text.
    setCharaObject(2, 100000, 5, 5, 0, "Npc", "a\\zb|x", "sub", 1, 0, 0, 0, 3);
    // The titles are split at real bars before \z is turned into one, so "a\zb" stays a single
    // title.
    EXPECT_STREQ(fieldObject[1].title1, "a|b");
    EXPECT_STREQ(fieldObject[1].subText, "");
    // Item and gold names too long for the task show "???".
    setItemObject(3, 27000, 5, 5, 0, 0, std::string(29, 'i').c_str(), 4);
    setGoldObject(4, 27400, 5, 5, 0, 5, std::string(17, 'g').c_str());
    EXPECT_STREQ(getObjectTask(3)->charaText, "???");
    EXPECT_STREQ(getObjectTask(4)->charaText, "???");
    EXPECT_EQ(std::string(fieldObject[2].itemName), std::string(29, 'i'));
    EXPECT_EQ(charaWork(getObjectTask(3))->itemExtra, 4);
}

TEST_F(ObjectTableTest, TasksGoAtABattleAndComeBackFromTheEntries)
{
    chara(1, 5, 5, 1);
    chara(2, 6, 6, 6);   // kind 17
    setItemObject(3, 27000, 7, 7, 0, 0, "stone", 0);
    // The entries let go of their tasks before the whole list is deleted, so none is left pointing
    // at a task that is gone.
    forgetObjectTasks();
    deleteAllAction();
    runAction();
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(fieldObject[i].task, nullptr);
    EXPECT_EQ(fieldObjectNum, 3);
    createObjectTasks();
    ASSERT_NE(getObjectTask(1), nullptr);
    EXPECT_STREQ(getObjectTask(1)->charaText, "Arin");
    EXPECT_EQ(getObjectTask(1)->flags & DRAWCLASS_PLAYER, (uint32_t)DRAWCLASS_PLAYER);
    ASSERT_NE(getObjectTask(2), nullptr);
    EXPECT_STREQ(getObjectTask(2)->charaText, "") << "kind 17 comes back without its name";
    EXPECT_EQ(getObjectTask(2)->flags & DRAWCLASS_OTHER, 0u);
    EXPECT_STREQ(getObjectTask(3)->charaText, "stone");
    EXPECT_EQ(getObjectTask(3)->gx, 7);
    // The new task must lead back to its entry: id 3 is at index 2.
    EXPECT_EQ(charaWork(getObjectTask(3))->objectIndex, 2);

    clearObjectTable();
    EXPECT_EQ(fieldObjectNum, 0);
    EXPECT_EQ(fieldObjectMax, 0);
    EXPECT_EQ(findObject(1), -1);
    EXPECT_EQ(liveTasks(), 0);
}

// A party member's character goes with the table (a map change): the party
// forgets it, so that the followers' walk moves nothing that is gone.
TEST_F(ObjectTableTest, APartyMembersCharacterGoesFromThePartyWithItsObject)
{
    // Both functions remove the tasks, but only clearObjectTable empties the entries, so the loop
    // clears the table itself at the end of each pass.
    for (void (*drop)() : {clearObjectTable, deleteObjectTasks}) {
        chara(1, 5, 5, 1);
        chara(2, 6, 6, 1);
        partyTable[1] = PARTY_DATA{};
        partyTable[1].used = 1;
        partyTable[1].objectId = 1;
        partyTable[1].task = getObjectTask(1);
        partyTable[2] = partyTable[1];
        partyTable[2].task = getObjectTask(2);
        drop();
        runAction();
        EXPECT_EQ(partyTable[1].task, nullptr);
        EXPECT_EQ(partyTable[2].task, nullptr);
        EXPECT_EQ(partyTable[1].used, 1) << "the member stays in the party";
        clearObjectTable();
    }
}

TEST_F(ObjectTableTest, ABattleDeletesTheTasksAndKeepsTheEntries)
{
    chara(1, 5, 5, 1);
    // This gives the character a companion with a task of its own, so the count of zero below also
    // covers tasks that no table entry points to.
    parseCharaExtra(getObjectTask(1), "5|27000|100001|45|1|0|Pet", 1);
    ASSERT_NE(charaWork(getObjectTask(1))->companion, nullptr);
    // A direction still waiting belongs to the old task, so deleting the tasks has to reset it to
    // -1; otherwise it would carry over to the task made later.
    fieldObject[0].pendingDir = 3;
    deleteObjectTasks();
    runAction();
    EXPECT_EQ(liveTasks(), 0) << "the companion and the attached sprite went with their owner";
    EXPECT_EQ(fieldObjectNum, 1);
    EXPECT_EQ(fieldObject[0].task, nullptr);
    EXPECT_EQ(fieldObject[0].pendingDir, -1);
    createObjectTasks();
    EXPECT_NE(getObjectTask(1), nullptr);
}

TEST_F(ObjectTableTest, AnEntryWithoutATaskGetsOneWhenAsked)
{
    // The result is 1 for a new entry and 0 for an id already in the table. The second call must
    // change nothing: its empty title list leaves the titles of the first in place.
    EXPECT_EQ(addObjectEntry(9, 100000, 3, 4, 2, "Wan", "a\\zb|c\\zd|e", 5, 0, 1, 0, 1), 1);
    EXPECT_EQ(addObjectEntry(9, 100000, 3, 4, 2, "Wan", "", 5, 0, 0, 0, 1), 0);
    FIELD_OBJECT& o = fieldObject[findObject(9)];
    EXPECT_EQ(o.task, nullptr);
    EXPECT_STREQ(o.title1, "a\\zb") << "the first title is taken as it stands";
    EXPECT_STREQ(o.title2, "c|d");
    EXPECT_EQ(o.flags, OBJFLAG_40);
    // Neither -1 nor 10 is in the table, so these two calls must do nothing; only id 9 gets a
    // task.
    createObjectTask(-1);
    createObjectTask(10);
    createObjectTask(9);
    ASSERT_NE(o.task, nullptr);
    EXPECT_EQ(o.task->gx, 3);
    EXPECT_EQ(o.task->dir, 2);
    EXPECT_EQ(o.task->level, 5);
    EXPECT_STREQ(o.task->charaText + CHARA_NICK, "a\\zb");
}

TEST_F(ObjectTableTest, AnItemPictureIsDrawnOncePerCellAndFrame)
{
    EXPECT_EQ(checkRecentItem(27000, 5, 5), 0);
    EXPECT_EQ(checkRecentItem(27000, 5, 5), 1);
    EXPECT_EQ(checkRecentItem(27000, 5, 6), 0);
    EXPECT_EQ(checkRecentItem(27001, 5, 5), 0);
    // Three different pictures are stored so far, as the repeated call added nothing, so counting
    // from 3 fills the list exactly.
    for (int i = 3; i < RECENT_ITEM_MAX; i++)
        checkRecentItem(30000 + i, 0, 0);
    EXPECT_EQ(recentItemCount, RECENT_ITEM_MAX);
    EXPECT_EQ(checkRecentItem(40000, 1, 1), 0);
    // With the list full, the first call could not record the picture, so the second does not
    // recognise it. Drawing twice is preferred to leaving an item out.
    EXPECT_EQ(checkRecentItem(40000, 1, 1), 0) << "the 101st is drawn without the check";
    resetRecentIds();
    EXPECT_EQ(checkRecentItem(27000, 5, 5), 0);
}

TEST_F(ObjectTableTest, TheOwnIdNeverEntersTheTable)
{
    setPlayerChara(100000, 5, 5, 0);
    ASSERT_NE(pPlayerChara, nullptr);
    // removeObject handles the own id separately: it deletes the player's character, which was
    // never counted in the table.
    removeObject(playerStatus.objectId);
    EXPECT_EQ(pPlayerChara, nullptr);
    EXPECT_EQ(fieldObjectNum, 0);
}

}   // namespace
