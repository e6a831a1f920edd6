// The repeated-click counter: how often one pixel was pressed with one
// button, over the positions clicked last.
#pragma once

constexpr int CLICK_BUILTIN_NODES = 100;
constexpr int CLICK_LIST_MIN = 10;
constexpr int CLICK_LIST_MAX = 4999;
constexpr int CLICK_THRESHOLD_MIN = 5;
constexpr int CLICK_THRESHOLD_DEFAULT = 50;

enum ClickButton : int { CLICK_LEFT = 0, CLICK_RIGHT = 1 };

struct CLICK_NODE {
    int x, y;
    int button;
    int count;
    CLICK_NODE* next;
    CLICK_NODE* prev;
};

// The settings (list size and report threshold), the built-in store, the
// heap store (null when unused) and the sentinels of the used and free lists.
struct CLICK_COUNTER {
    int clickListSize = CLICK_BUILTIN_NODES;
    int clickThreshold = CLICK_THRESHOLD_DEFAULT;
    CLICK_NODE clickBuiltinNodes[CLICK_BUILTIN_NODES]{};
    CLICK_NODE* clickHeapNodes = nullptr;
    CLICK_NODE clickUsedHead{}, clickUsedTail{}, clickFreeHead{}, clickFreeTail{};
};
extern CLICK_COUNTER clickCounter;

int initClickCounter();
int countClick(int x, int y, int button);
int linkClickNode(CLICK_NODE* after, CLICK_NODE* node);
int unlinkClickNode(CLICK_NODE* node);
CLICK_NODE* takeFreeClickNode();
CLICK_NODE* takeOldestClickNode();
int addClickNode(int x, int y, int button);
// Frees the heap store (the state reset).
void releaseClickCounter();
