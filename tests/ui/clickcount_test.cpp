/*
 * Tests the counter that tells how often a button was clicked at the same position. countClick
 * looks up or creates a node per position and button, taking it from a free list of clickListSize
 * nodes and reusing the oldest once that list is empty. initClickCounter checks the settings and
 * rebuilds the lists, so sizes and thresholds must be set before it is called.
 */
#include "test_env.h"

#include <vector>

#include "ui/clickcount.h"

namespace {

class ClickCounter : public GameTest { };

struct Click {
    int x, y, button;
    int count;   // the count countClick returns
};

struct ClickCase {
    const char* name;
    int listSize;
    std::vector<Click> clicks;
};

TEST_F(ClickCounter, Counts)
{
    // Each click's expected count depends on the clicks before it in the same case. In the last
    // case position 4 takes over the node of position 1, which then starts again at 1, while
    // position 4 is still listed and reaches 2.
    const ClickCase cases[] = {
        {"right clicks count up", 100, {{5, 5, CLICK_RIGHT, 1}, {5, 5, CLICK_RIGHT, 2}, {5, 5, CLICK_RIGHT, 3}}},
        {"left clicks on the last position do not",
         100,
         {{5, 5, CLICK_LEFT, 1}, {5, 5, CLICK_LEFT, 1}, {5, 5, CLICK_LEFT, 1}}},
        {"alternating left clicks count both",
         100,
         {{1, 1, CLICK_LEFT, 1},
          {2, 2, CLICK_LEFT, 1},
          {1, 1, CLICK_LEFT, 2},
          {2, 2, CLICK_LEFT, 2},
          {1, 1, CLICK_LEFT, 3}}},
        {"buttons count apart", 100, {{5, 5, CLICK_LEFT, 1}, {5, 5, CLICK_RIGHT, 1}, {5, 5, CLICK_LEFT, 2}}},
        {"a full list reuses the oldest node",
         3,
         {{1, 0, CLICK_RIGHT, 1},
          {1, 0, CLICK_RIGHT, 2},
          {2, 0, CLICK_RIGHT, 1},
          {3, 0, CLICK_RIGHT, 1},
          {4, 0, CLICK_RIGHT, 1},
          {1, 0, CLICK_RIGHT, 1},
          {4, 0, CLICK_RIGHT, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickCounter.clickListSize = c.listSize;
        // Sizes below 10 are refused: a small list is had by its nodes.
        initClickCounter();
        if (c.listSize < CLICK_LIST_MIN) {
            // A size of 3 is replaced by 100 on init, so 97 nodes are taken off the free list here
            // to leave 3.
            for (int i = c.listSize; i < clickCounter.clickListSize; i++)
                takeFreeClickNode();
        }
        for (const auto& k : c.clicks)
            EXPECT_EQ(countClick(k.x, k.y, k.button), k.count) << k.x << "," << k.y;
    }
}

TEST_F(ClickCounter, SettingsAreCheckedOnEachBuild)
{
    struct Case {
        int size, threshold, sizeAfter, thresholdAfter;
    };
    // Sizes from 10 to 4999 are kept and others become 100; a threshold of 4 becomes 50, while 5
    // is kept.
    const Case cases[] = {{5000, 4, 100, 50}, {9, 5, 100, 5}, {10, 60, 10, 60}, {4999, 50, 4999, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        clickCounter.clickListSize = c.size;
        clickCounter.clickThreshold = c.threshold;
        EXPECT_EQ(initClickCounter(), c.sizeAfter);
        EXPECT_EQ(clickCounter.clickListSize, c.sizeAfter);
        EXPECT_EQ(clickCounter.clickThreshold, c.thresholdAfter);
        int freeNodes = 0;
        // Counts the free nodes by using them up. The bound ends the loop if the list never runs
        // out.
        while (takeFreeClickNode() && freeNodes <= c.sizeAfter)
            freeNodes++;
        EXPECT_EQ(freeNodes, c.sizeAfter);
        EXPECT_EQ(addClickNode(1, 1, 0), 0);   // no node left to take
    }
}

TEST_F(ClickCounter, FiftiethRightClickReachesTheThreshold)
{
    initClickCounter();
    int count = 0;
    for (int i = 0; i < 50; i++)
        count = countClick(100, 200, CLICK_RIGHT);
    // With the default threshold of 50, the fiftieth click is the one that equals it.
    EXPECT_EQ(count, clickCounter.clickThreshold);
    initClickCounter();
    // A rebuild forgets the old counts, and the list then holds just this one node.
    EXPECT_EQ(countClick(100, 200, CLICK_RIGHT), 1);
    EXPECT_EQ(takeOldestClickNode()->x, 100);
    EXPECT_EQ(takeOldestClickNode(), nullptr);
}

TEST_F(ClickCounter, LinkAndUnlinkRefuseBrokenNodes)
{
    // Zeroed nodes have null links, and both functions must return 0 for them instead of following
    // those links.
    CLICK_NODE a{}, b{};
    EXPECT_EQ(linkClickNode(nullptr, &a), 0);
    EXPECT_EQ(linkClickNode(&a, &b), 0);   // a has no successor
    EXPECT_EQ(unlinkClickNode(&a), 0);
    EXPECT_EQ(unlinkClickNode(nullptr), 0);
}

}   // namespace
