#include "ui/clickcount.h"

#include <cstring>
#include <new>

#include "ui/state.h"

namespace {

// The nodes in use: the heap store or the built-in one.
CLICK_NODE* nodes() { return clickHeapNodes ? clickHeapNodes : clickBuiltinNodes; }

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
    delete[] clickHeapNodes;
    clickHeapNodes = nullptr;
}

int initClickCounter()
{
    releaseClickCounter();
    if (clickListSize != CLICK_BUILTIN_NODES && clickListSize >= CLICK_LIST_MIN && clickListSize <= CLICK_LIST_MAX)
        clickHeapNodes = new (std::nothrow) CLICK_NODE[clickListSize];
    if (!clickHeapNodes)
        clickListSize = CLICK_BUILTIN_NODES;
    CLICK_NODE* store = nodes();
    for (int i = 0; i < clickListSize; i++)
        store[i] = CLICK_NODE{};
    if (clickThreshold < CLICK_THRESHOLD_MIN)
        clickThreshold = CLICK_THRESHOLD_DEFAULT;
    emptyList(clickUsedHead, clickUsedTail);
    emptyList(clickFreeHead, clickFreeTail);
    for (int i = 0; i < clickListSize; i++)
        linkClickNode(clickFreeTail.prev, &store[i]);
    return clickListSize;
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

CLICK_NODE* takeFreeClickNode() { return takeNode(clickFreeHead.next, &clickFreeTail); }

CLICK_NODE* takeOldestClickNode() { return takeNode(clickUsedTail.prev, &clickUsedHead); }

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
    return linkClickNode(&clickUsedHead, n);
}

int countClick(int x, int y, int button)
{
    // Before the first set-up the lists are not linked yet.
    if (!clickUsedHead.next)
        initClickCounter();
    for (CLICK_NODE* n = clickUsedHead.next; n && n != &clickUsedTail; n = n->next) {
        if (n->x != x || n->y != y || n->button != button)
            continue;
        bool front = n == clickUsedHead.next;
        if (!(front && button == CLICK_LEFT))
            n->count++;
        unlinkClickNode(n);
        linkClickNode(&clickUsedHead, n);
        return n->count;
    }
    addClickNode(x, y, button);
    return 1;
}
