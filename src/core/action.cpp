/*
 * Keeps the tasks in a doubly linked list between two sentinels, sorted by prio, and calls their
 * functions in that order. initAction has to come before GetAction, which links new tasks in.
 * Removal takes two steps: deleteAction only marks a task, and a later runAction unlinks and frees
 * it, so tasks can be deleted while the list is being walked.
 */
#include "core/action.h"

#include <cstdlib>
#include <cstring>

#include "core/hooks.h"
#include "core/text.h"
#include "platform/platform.h"

static ACTION* newSentinel(uint8_t prio)
{
    auto* a = static_cast<ACTION*>(std::calloc(1, sizeof(ACTION)));
    if (!a)
        std::abort();
    a->prio = prio;
    a->graphicNo = -1;
    return a;
}

void initAction()
{
    // The sentinels spare insertion and removal any special case for the first or last task, since
    // each task has a neighbour on both sides.
    pActTop = newSentinel(0);
    pActBtm = newSentinel(255);
    pActTop->next = pActBtm;
    pActBtm->prev = pActTop;
}

ACTION* GetAction(uint8_t prio, uint32_t yobiSize)
{
    auto* a = static_cast<ACTION*>(std::calloc(1, sizeof(ACTION)));
    if (!a) {
        plat::messageBox("GetAction Erorr!!", plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK,
                         plat::MB_OK_ONLY);
        // 메모리의 빈 용량이 충분하지 않습니다! pAct
        plat::messageBox("\xb8\xde\xb8\xf0\xb8\xae\xc0\xc7 \xba\xf3 \xbf\xeb\xb7\xae\xc0\xcc "
                         "\xc3\xe6\xba\xd0\xc7\xcf\xc1\xf6 \xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9! pAct",
                         "GetAction Erorr", plat::MB_OK_ONLY);
        return nullptr;
    }
    if (yobiSize != 0) {
        a->yobi = std::calloc(1, yobiSize);
        if (!a->yobi) {
            std::free(a);
            // 메모리의 빈 용량이 충분하지 않습니다! yobi
            plat::messageBox("\xb8\xde\xb8\xf0\xb8\xae\xc0\xc7 \xba\xf3 \xbf\xeb\xb7\xae\xc0\xcc "
                             "\xc3\xe6\xba\xd0\xc7\xcf\xc1\xf6 \xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9! yobi",
                             "GetYobi Erorr", plat::MB_OK_ONLY);
            return nullptr;
        }
    }
    a->prio = prio;
    a->graphicNo = -1;
    a->dispNo = -2;
    a->animSpeed = 100;
    a->scaleX = 1.0f;
    a->scaleY = 1.0f;
    a->attr = defaultDrawAttr();
    std::memset(a->colorOverride, 255, sizeof a->colorOverride);
    a->speed = 100;

    if (!pActTop) {
        // No list: nothing can own the task.
        std::free(a->yobi);
        std::free(a);
        return nullptr;
    }
    ACTION* at = pActTop->next;
    // With <= a new task goes behind those of equal priority: 5 added to 3, 5, 7 lands just before
    // 7. The test for pActBtm stops a task of priority 255 from running past the end.
    while (at != pActBtm && at->prio <= prio)
        at = at->next;
    a->next = at;
    a->prev = at->prev;
    at->prev->next = a;
    at->prev = a;
    return a;
}

// Does not unlink. A task still in the list must be taken out first, as runAction does.
void freeAction(ACTION* task)
{
    if (!task)
        return;
    std::free(task->yobi);
    std::free(task);
}

void runAction()
{
    if (!pActTop)
        return;
    ACTION* a = pActTop->next;
    while (a && a != pActBtm) {
        // In slow motion such a task runs in one pass out of four, when the counter is 0. This
        // test precedes the one for deleted, so a marked slow task also waits for that pass.
        if ((a->flags & ACT_SLOW) && slowMotionFlag == 1 && slowMotionCnt != 0) {
            a = a->next;
            continue;
        }
        if (a->deleted) {
            ACTION* next = a->next;
            a->prev->next = next;
            next->prev = a->prev;
            freeAction(a);
            a = next;
            continue;
        }
        if (a->func)
            a->func(a);
        // Read after the call, so a task that func has inserted right behind this one still runs
        // in the same pass.
        a = a->next;
    }
    if (++slowMotionCnt >= 4)
        slowMotionCnt = 0;
}

ACTION* deleteAction(ACTION* task)
{
    if (task)
        task->deleted = 1;
    return task;
}

void deleteAllAction()
{
    if (coreHooks.beforeDeleteAllAction)
        coreHooks.beforeDeleteAllAction();
    if (!pActTop)
        return;
    for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
        a->deleted = 1;
}

void endAction()
{
    if (!pActTop)
        return;
    deleteAllAction();
    // A slow task in slow motion would survive one pass: end slow motion first.
    slowMotionFlag = 0;
    runAction();
    std::free(pActTop);
    std::free(pActBtm);
    // With null sentinels runAction returns at once and GetAction gives nullptr until initAction
    // is called again.
    pActTop = pActBtm = nullptr;
}
