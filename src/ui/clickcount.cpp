/*
 * Counts repeated presses of one button on one pixel, using a pool of nodes threaded on two doubly
 * linked lists with sentinel ends. Nodes start on the free list; a new position takes one from
 * there or, when none is left, recycles the oldest used node. Each press moves its node to the
 * front of the used list, so the tail end holds the position unused for longest. countClick sets
 * the lists up on first use.
 */
#include "ui/clickcount.h"

#include <cstring>
#include <new>

namespace {

CLICK_COUNTER& cc = clickCounter;

// The nodes in use: the heap store or the built-in one.
CLICK_NODE* nodes() { return cc.clickHeapNodes ? cc.clickHeapNodes : cc.clickBuiltinNodes; }

void emptyList(CLICK_NODE& head, CLICK_NODE& tail)
{
    head = CLICK_NODE{};
    tail = CLICK_NODE{};
    head.next = &tail;
    tail.prev = &head;
}

// Unlinks n unless it is the list's other sentinel.
CLICK_NODE* takeNode(CLICK_NODE* n, CLICK_NODE* end)
{
    if (!n || n == end)
        return nullptr;
    unlinkClickNode(n);
    return n;
}

}   // namespace

void releaseClickCounter()
{
    delete[] cc.clickHeapNodes;
    cc.clickHeapNodes = nullptr;
}

int initClickCounter()
{
    releaseClickCounter();
    int size = cc.clickListSize;
    // A size of 100 needs no heap. A size outside 10 to 4999, or a failed allocation, falls back
    // to the built-in 100 nodes.
    if (size != CLICK_BUILTIN_NODES && size >= CLICK_LIST_MIN && size <= CLICK_LIST_MAX)
        cc.clickHeapNodes = new (std::nothrow) CLICK_NODE[cc.clickListSize];
    if (!cc.clickHeapNodes)
        cc.clickListSize = CLICK_BUILTIN_NODES;
    CLICK_NODE* store = nodes();
    for (int i = 0; i < cc.clickListSize; i++)
        store[i] = CLICK_NODE{};
    if (cc.clickThreshold < CLICK_THRESHOLD_MIN)
        cc.clickThreshold = CLICK_THRESHOLD_DEFAULT;
    emptyList(cc.clickUsedHead, cc.clickUsedTail);
    emptyList(cc.clickFreeHead, cc.clickFreeTail);
    for (int i = 0; i < cc.clickListSize; i++)
        linkClickNode(cc.clickFreeTail.prev, &store[i]);
    return cc.clickListSize;
}

int linkClickNode(CLICK_NODE* after, CLICK_NODE* node)
{
    if (!after || !node || !after->next)
        return 0;
    node->next = after->next;
    node->prev = after;
    after->next->prev = node;
    after->next = node;
    return 1;
}

int unlinkClickNode(CLICK_NODE* node)
{
    if (!node || !node->prev || !node->next)
        return 0;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = nullptr;
    return 1;
}

CLICK_NODE* takeFreeClickNode() { return takeNode(cc.clickFreeHead.next, &cc.clickFreeTail); }

CLICK_NODE* takeOldestClickNode() { return takeNode(cc.clickUsedTail.prev, &cc.clickUsedHead); }

int addClickNode(int x, int y, int button)
{
    CLICK_NODE* n = takeFreeClickNode();
    if (!n)
        n = takeOldestClickNode();
    if (!n)
        return 0;
    n->x = x;
    n->y = y;
    n->button = button;
    n->count = 1;
    return linkClickNode(&cc.clickUsedHead, n);
}

int countClick(int x, int y, int button)
{
    // Before the first set-up the lists are not linked yet.
    if (!cc.clickUsedHead.next)
        initClickCounter();
    for (CLICK_NODE* n = cc.clickUsedHead.next; n && n != &cc.clickUsedTail; n = n->next) {
        if (n->x != x || n->y != y || n->button != button)
            continue;
        // A left press repeated on the newest position does not raise its count: left presses at
        // A, A give 1, 1, while A, B, A give 1, 1, 2. Right presses at A, A give 1, 2.
        bool front = n == cc.clickUsedHead.next;
        if (!(front && button == CLICK_LEFT))
            n->count++;
        unlinkClickNode(n);
        linkClickNode(&cc.clickUsedHead, n);
        return n->count;
    }
    addClickNode(x, y, button);
    return 1;
}
