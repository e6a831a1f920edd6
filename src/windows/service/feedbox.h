// The feed box window (38): the bag on the right, the guild monster's feed
// box (the storage view's 20 slots) on the left; items go into the box by
// drag and drop or a double-click and move about inside it.
#pragma once

struct ACTION;

enum FeedBoxControl : int {
    FBW_CLOSE_BOX = 0,
    FBW_CLOSE = 1,
    FBW_BAG = 2,
    FBW_BOX = 3,
    FBW_PICTURE = 4,
    FBW_SIDE = 5,
    FBW_COUNT = 6,
};

constexpr int FEED_BOX_TYPE = 34;

struct FEED_BOX_STATE {
    int feedBoxWindowNo = 0, feedBoxWindowObj = 0;
    // -1 nothing; below 100 an own slot's tooltip; 100 and up a box slot's.
    int feedBoxTipKey = -1;
    int feedBoxTipPage = 0;
    int bagHover = -2, boxHover = -2;
};
extern FEED_BOX_STATE feedBoxState;

ACTION* openFeedBoxAnimated(int mode, int windowNo, int objectId);
void openFeedBox(int mode, int windowNo, int objectId);
int updateFeedBox(int input);
int drawFeedBox(int input);
int closeFeedBox();

// Starts the feed box afresh, installs window 38 and registers type 34.
void installFeedBoxWindow();
