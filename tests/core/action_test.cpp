#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/action.h"
#include "game/game.h"

namespace {

std::string trace;

void record(ACTION* a)
{
    trace += std::to_string(a->state);
    trace += ' ';
}

ACTION* make(uint8_t prio, int tag, ActionFunc f = record)
{
    ACTION* a = GetAction(prio, 16);
    a->func = f;
    a->state = tag;
    return a;
}

class TaskList : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace.clear();
        resetAllState();
        initAction();
    }
    void TearDown() override { endAction(); }

    static int countLinked()
    {
        int n = 0;
        for (ACTION* a = pActTop->next; a != pActBtm; a = a->next)
            n++;
        return n;
    }
};

TEST_F(TaskList, RunsByPriorityThenCreationOrder)
{
    make(3, 1);
    make(1, 2);
    make(3, 3);
    runAction();
    EXPECT_EQ(trace, "2 1 3 ");
}

TEST_F(TaskList, DefaultsOfANewTask)
{
    ACTION* a = GetAction(2, 32);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->graphicNo, -1);
    EXPECT_EQ(a->dispNo, -2);
    EXPECT_EQ(a->animSpeed, 100);
    EXPECT_EQ(a->speed, 100);
    EXPECT_FLOAT_EQ(a->scaleX, 1.0f);
    EXPECT_EQ(a->attr.color[3], 255);
    EXPECT_EQ(a->colorOverride[0], 255);
    ASSERT_NE(a->yobi, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(a->yobi)[31], 0);
    EXPECT_EQ(GetAction(2, 0)->yobi, nullptr);
}

// A task that creates one task behind it and one before it.
void spawner(ACTION* a)
{
    record(a);
    if (a->work[0]++ == 0) {
        make(5, 7);   // behind the spawner: runs in this pass
        make(1, 8);   // before it: first runs in the next pass
    }
}

TEST_F(TaskList, TasksCreatedDuringAPass)
{
    make(3, 1, spawner);
    runAction();
    EXPECT_EQ(trace, "1 7 ");
    trace.clear();
    runAction();
    EXPECT_EQ(trace, "8 1 7 ");
}

void deleteSelfAndNext(ACTION* a)
{
    record(a);
    deleteAction(a);
    deleteAction(a->next);
    // Still readable after being marked: freed only by the next pass.
    a->state = 99;
}

TEST_F(TaskList, DeletionIsDeferredToTheNextPass)
{
    make(2, 1, deleteSelfAndNext);
    make(2, 2);
    make(2, 3);
    runAction();
    // The pass freed task 2 when it reached it; task 1 waits for the next pass.
    EXPECT_EQ(trace, "1 3 ");
    EXPECT_EQ(countLinked(), 2);
    runAction();
    EXPECT_EQ(countLinked(), 1);
    EXPECT_EQ(deleteAction(nullptr), nullptr);
}

TEST_F(TaskList, SlowMotionRunsSlowTasksOneInFour)
{
    ACTION* slow = make(2, 1);
    slow->flags |= ACT_SLOW;
    make(2, 2);
    slowMotionFlag = 1;
    for (int i = 0; i < 8; i++)
        runAction();
    EXPECT_EQ(trace, "1 2 2 2 2 1 2 2 2 2 ");

    // A deleted slow task is freed only on a pass where slow tasks run.
    trace.clear();
    deleteAction(slow);
    runAction();   // slowMotionCnt was 0: freed here
    EXPECT_EQ(countLinked(), 1);
}

TEST_F(TaskList, DeleteAllLeavesOnlySentinels)
{
    for (int i = 0; i < 5; i++)
        make((uint8_t)(i * 3), i);
    deleteAllAction();
    runAction();
    EXPECT_EQ(trace, "");
    EXPECT_EQ(pActTop->next, pActBtm);
    EXPECT_EQ(pActBtm->prev, pActTop);
}

// The reset frees the tasks and the sentinels; the list is gone after it.
TEST_F(TaskList, ResetFreesTheList)
{
    make(1, 1);
    make(2, 2)->flags |= ACT_SLOW;   // in slow motion it would be skipped
    slowMotionFlag = 1;
    slowMotionCnt = 1;
    resetAllState();
    EXPECT_EQ(pActTop, nullptr);
    EXPECT_EQ(pActBtm, nullptr);
    EXPECT_EQ(slowMotionFlag, 0);
    runAction();
    EXPECT_EQ(trace, "");
    EXPECT_EQ(GetAction(1, 0), nullptr);
}

}   // namespace
