/*
 * Sends CA records as text to recvCA and checks what they do to the character's task, its field
 * entry and, for the own character, playerStatus. The code in a record picks the effect, while
 * cell, direction and two values supply the details. Other characters keep their marks in the
 * flags and state of the entry, the own character in playerStatus, and the two follow different
 * rules for the same code. Expected values thus depend on whose id a record carries.
 */
#include <gtest/gtest.h>

#include "core/records.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "field/field.h"
#include "life_fixture.h"
#include "field/handlers.h"

namespace {

class CharaActionTest : public LifeTest {
protected:
    static void ca(const std::string& r) { recvCA(0, r.c_str()); }
};

// Walking sets the speed from the value, 150 here, while walking with a facing leaves it at 100.
TEST_F(CharaActionTest, WalkingCodesQueueCellsAndSetTheSpeed)
{
    struct Case {
        const char* what;
        int code, x, y, value;
        int queued, speed, action;
    } cases[] = {
        {"walk at 150", CA_WALK, 11, 10, 150, 1, 150, ACTION_WALK},
        {"walk with a facing keeps the speed", CA_WALK_FACING, 11, 10, 150, 1, 100, ACTION_WALK},
        {"facing toward 3 by 1 cells is ignored", CA_WALK_FACING, 13, 11, 0, 0, 100, ACTION_STAND},
        {"facing on the target cell", CA_WALK_FACING, 10, 10, 0, 0, 100, ACTION_STAND},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new id for each case gives it a character with an empty step queue and the default
        // speed.
        id++;
        ACTION* t = chara(id, 10, 10, 4);
        ASSERT_NE(t, nullptr);
        ca(caRecord(id, c.x, c.y, c.code, 2, c.value, 0));
        EXPECT_EQ(t->stepCnt, c.queued);
        EXPECT_EQ(t->speed, c.speed);
        EXPECT_EQ(t->action, c.action);
        // The facing and its cell are stored even in the two cases that queue no step.
        if (c.code == CA_WALK_FACING) {
            EXPECT_EQ(entry(id)->pendingDir, 2);
            EXPECT_EQ(entry(id)->pendingX, c.x);
            EXPECT_EQ(entry(id)->pendingY, c.y);
        }
    }
}

// What sets a mark depends on the code: the leader mark needs value 1, so 2 leaves it off, while
// CA_BATTLE2 sets its mark even with 0. The pose codes also keep their value in stateValue.
TEST_F(CharaActionTest, MarkCodesSetAndClearEntryBits)
{
    struct Case {
        int code, value;
        uint16_t flags, state;
        int stateValue;
    } cases[] = {
        {CA_BATTLE, 3, OBJFLAG_BATTLE, 0, 0},
        {CA_LEADER, 1, OBJFLAG_LEADER, 0, 0},
        {CA_LEADER, 2, 0, 0, 0},
        {CA_BATTLE2, 0, OBJFLAG_BATTLE2, 0, 0},
        {CA_BATTLE3, 4, OBJFLAG_BATTLE3, 0, 0},
        {CA_WAIT, 1, 0, OBJSTATE_WAIT, 0},
        {CA_POSE_MARK, 5, 0, OBJSTATE_POSE, 5},
        {CA_FLASH, 0, 0, OBJSTATE_FLASH | OBJSTATE_FLASH_SOUND, 0},
        {CA_COMPANION_WAIT, 1, 0, OBJSTATE_COMPANION_WAIT, 0},
        {CA_COMPANION_FLASH, 0, 0, OBJSTATE_COMPANION_FLASH | OBJSTATE_COMPANION_FLASH_SOUND, 0},
        {CA_POSE_ON, 9, 0, OBJSTATE_POSE, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ACTION* t = chara(20, 10, 10, 4);
        FIELD_OBJECT* o = entry(20);
        // Zeroed so that the exact comparisons below see the bits of this one record.
        o->flags = 0;
        o->state = 0;
        o->stateValue = 0;
        ca(caRecord(20, 12, 12, c.code, 6, c.value, 0));
        EXPECT_EQ(o->flags, c.flags);
        EXPECT_EQ(o->state, c.state);
        EXPECT_EQ(o->stateValue, c.stateValue);
        EXPECT_EQ(t->dir, 6);
    }
    // The clearing halves.
    ACTION* t = chara(20, 10, 10, 4);
    FIELD_OBJECT* o = entry(20);
    // CA_BATTLE with -1 has to clear two bits, its own and 0x1000; the others wait for the records
    // further down.
    o->flags = OBJFLAG_BATTLE | 0x1000 | OBJFLAG_BATTLE2 | OBJFLAG_BATTLE3;
    o->state = OBJSTATE_POSE | OBJSTATE_WAIT;
    o->stateValue = 5;
    ca(caRecord(20, 12, 13, CA_BATTLE, 1, -1, 0));
    EXPECT_EQ(o->flags & (OBJFLAG_BATTLE | 0x1000), 0);
    EXPECT_EQ(t->gx, 12);
    EXPECT_EQ(t->gy, 13);
    // The map position moves along with the cell at 64 units per cell: 12 * 64 = 768.
    EXPECT_EQ(t->mx, 12 * 64.0f);
    // Four records in one text, separated by commas. The battle marks are cleared by -1, pose and
    // wait by 0.
    ca(caRecord(20, 12, 13, CA_BATTLE2, 1, -1, 0) + "," + caRecord(20, 12, 13, CA_BATTLE3, 1, -1, 0) + "," +
       caRecord(20, 12, 13, CA_POSE_MARK, 1, 0, 0) + "," + caRecord(20, 12, 13, CA_WAIT, 1, 0, 0));
    EXPECT_EQ(o->flags, 0);
    EXPECT_EQ(o->state, 0);
    EXPECT_EQ(o->stateValue, 0);
}

TEST_F(CharaActionTest, CodesWithoutEffectAndBadDirectionsChangeNothing)
{
    ACTION* t = chara(20, 10, 10, 4);
    // The record asks for another cell and direction, so even a partly handled code would show.
    for (int code : {20, 29, 32, 39, 43, 52, 59, 61, 62, 65, 69, 71, 79, 83, 200}) {
        SCOPED_TRACE(code);
        ca(caRecord(20, 15, 15, code, 1, 1, 1));
        EXPECT_EQ(t->dir, 4);
        EXPECT_EQ(t->stepCnt, 0);
        EXPECT_EQ(t->gx, 10);
        EXPECT_EQ(entry(20)->flags, 0);
    }
    // These codes do have an effect, but direction 8 is past the last one, 7. The record is
    // dropped as a whole, and the character does not move either.
    for (int code : {(int)CA_STAND, 5, (int)CA_BATTLE, (int)CA_STOP, (int)CA_POSE_MARK}) {
        SCOPED_TRACE(code);
        ca(caRecord(20, 15, 15, code, 8, 1, 1));
        EXPECT_EQ(t->dir, 4);
        EXPECT_EQ(t->gx, 10);
    }
}

TEST_F(CharaActionTest, HandlerSkipsRecordsWhileAwayAndReadsEveryRecord)
{
    ACTION* a = chara(20, 10, 10, 4);
    ACTION* b = chara(21, 10, 11, 4);
    std::string both = caRecord(20, 0, 0, CA_STAND, 1, 0, 0) + "," + caRecord(77, 0, 0, CA_STAND, 2, 0, 0) + "," +
                       caRecord(21, 0, 0, CA_STAND, 3, 0, 0);
    // Battle and logging out are tried one at a time, as each must be enough to ignore the
    // records.
    inBattle = 1;
    ca(both);
    loggingOut = 1;
    inBattle = 0;
    ca(both);
    EXPECT_EQ(a->dir, 4);
    EXPECT_EQ(b->dir, 4);
    loggingOut = 0;
    ca(both);   // the unknown id in the middle is skipped
    EXPECT_EQ(a->dir, 1);
    EXPECT_EQ(b->dir, 3);
    // No text and empty records must pass without a crash; there is nothing else to check here.
    recvCA(0, nullptr);
    recvCA(0, ",,");
}

TEST_F(CharaActionTest, FullLeaderQueueJumpsWithTheParty)
{
    ACTION* self = own(50, 50);
    ACTION* lead = chara(20, 40, 40);
    ACTION* member = chara(21, 41, 40);
    partyTable[0] = PARTY_DATA{1, 20, 0, 0, 0, 0, "", lead};
    partyTable[1] = PARTY_DATA{1, OWN_ID, 0, 0, 0, 0, "", self};
    partyTable[2] = PARTY_DATA{1, 21, 0, 0, 0, 0, "", member};
    entry(20)->flags = OBJFLAG_LEADER | OBJFLAG_IN_PARTY;
    entry(20)->pendingDir = 3;
    // Ten steps fill the leader's queue, so the next walk cannot be added and becomes a jump.
    for (int i = 0; i < 10; i++)
        pushCharaStep(lead, 40, 41 + i);
    // Pretends that the member has steps waiting; the jump must discard them, or it would walk off
    // along the old path.
    member->stepCnt = 3;
    ca(caRecord(20, 30, 30, CA_WALK, 0, 100, 0));
    EXPECT_EQ(lead->stepCnt, 0);
    EXPECT_EQ(lead->gx, 30);
    EXPECT_EQ(entry(20)->pendingDir, -1);
    EXPECT_EQ(member->gx, 30);
    EXPECT_EQ(member->stepCnt, 0);
    // The own character is in the party too, so the player's grid position jumps with the leader.
    EXPECT_EQ(playerGridX, 30);
    EXPECT_EQ(playerGridY, 30);
    // With room in its queue a leader fills a two-cell gap.
    ca(caRecord(20, 32, 32, CA_WALK, 0, 100, 0));
    // From 30,30 to 32,32 the missing cell 31,31 is put in first, which makes two steps.
    EXPECT_EQ(lead->stepCnt, 2);
    EXPECT_EQ(lead->stepX[0], 31);
    EXPECT_EQ(lead->stepY[0], 31);
}

TEST_F(CharaActionTest, BodyMountAndSpin)
{
    ACTION* t = chara(20, 10, 10, 4);
    // The first value is the body graphic, the second the attached one. The record's direction 1
    // is not applied, so the character keeps 4.
    ca(caRecord(20, 0, 0, CA_BODY, 1, 100123, 110500));
    EXPECT_EQ(t->animNo, 100123);
    EXPECT_EQ(entry(20)->graphicNo, 100123);
    EXPECT_EQ(t->dir, 4);
    ASSERT_NE(charaWork(t)->attached, nullptr);
    EXPECT_EQ(charaWork(t)->attached->animNo, 110500);
    // A second value of 0 removes the attached task.
    ca(caRecord(20, 0, 0, CA_BODY, 1, 100124, 0));
    EXPECT_EQ(charaWork(t)->attached, nullptr);

    ca(caRecord(20, 0, 0, CA_MOUNT, 1, 110600, 0));
    ASSERT_NE(charaWork(t)->mount, nullptr);
    EXPECT_EQ(charaWork(t)->mount->animNo, 110600);
    EXPECT_EQ(charaSpecialMotion(t), MOTION_MOUNT);
    // A mount value of -1 starts the dismount motion.
    ca(caRecord(20, 0, 0, CA_MOUNT, 1, -1, 0));
    EXPECT_EQ(charaSpecialMotion(t), MOTION_DISMOUNT);

    // Only the task takes the new graphic, so the entry still has the one from the last body
    // record.
    ca(caRecord(20, 0, 0, CA_SPIN_IN, 1, 100200, 0));
    EXPECT_EQ(charaSpecialMotion(t), MOTION_SPIN_IN);
    EXPECT_EQ(t->animNo, 100200);
    EXPECT_EQ(entry(20)->graphicNo, 100124) << "the entry keeps its graphic";
}

TEST_F(CharaActionTest, OwnActionsDifferFromOthers)
{
    ACTION* t = own(50, 50);
    struct Case {
        int code, value;
        int dir;
        int16_t nameFlags, stateFlags;
    } cases[] = {
        {CA_STAND, 0, 4, 0, 0},   // keeps the direction
        {3, 0, 4, 0, 0},
        {5, 0, 2, 0, 0},
        {CA_BATTLE, 5, 2, 0, 0},   // no mark for the player
        {CA_BATTLE2, 1, 2, PLAYER_BATTLE2, 0},
        {CA_BATTLE2, 0, 2, 0, 0},   // only 1 sets it
        {CA_BATTLE3, 1, 2, PLAYER_BATTLE3, 0},
        {CA_LEADER, 1, 2, PLAYER_LEADER, 0},
        {CA_WAIT, 1, 2, 0, PLAYER_WAIT},
        {CA_POSE_MARK, 6, 2, 0, PLAYER_POSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The task and playerStatus each hold a direction, so both are reset before a case.
        t->dir = 4;
        playerStatus.direction = 4;
        playerStatus.nameFlags = 0;
        playerStatus.stateFlags = 0;
        ca(caRecord(OWN_ID, 50, 50, c.code, 2, c.value, 0));
        EXPECT_EQ(t->dir, c.dir);
        EXPECT_EQ(playerStatus.nameFlags, c.nameFlags);
        EXPECT_EQ(playerStatus.stateFlags, c.stateFlags);
    }
    // A speed of -1 stands for the normal 100 percent.
    ca(caRecord(OWN_ID, 50, 50, CA_WALK, 2, -1, 0));
    EXPECT_EQ(playerStatus.speedPercent, 100);
    ca(caRecord(OWN_ID, 50, 50, CA_WALK, 2, 130, 0));
    EXPECT_EQ(t->speed, 130);

    // A dismount that already runs is left alone.
    ca(caRecord(OWN_ID, 50, 50, CA_MOUNT, 2, 110600, 12));
    EXPECT_EQ(playerStatus.speedSteps, 12);
    ca(caRecord(OWN_ID, 50, 50, CA_MOUNT, 2, -1, 0));
    EXPECT_EQ(charaSpecialMotion(t), MOTION_DISMOUNT);
    // 7 is a marker: a dismount started again would lose it.
    charaWork(t)->motionCount = 7;
    ca(caRecord(OWN_ID, 50, 50, CA_MOUNT, 2, -1, 0));
    EXPECT_EQ(charaWork(t)->motionCount, 7);

    // Without a graphic the own task takes no action.
    t->animNo = 0;
    ca(caRecord(OWN_ID, 50, 50, 5, 6, 0, 0));
    EXPECT_EQ(t->dir, 2);
}

}   // namespace
