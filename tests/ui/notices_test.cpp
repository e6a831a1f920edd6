// The place notice (window 39), the disconnection notice and its OK road
// through the connection-lost process.
#include <gtest/gtest.h>

#include <cstring>

#include "core/action.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "game/process.h"
#include "graphics/font.h"
#include "net/net.h"
#include "platform/platform.h"
#include "ui/mouse.h"
#include "ui/notices.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "window_support.h"

namespace {

// The button is centred across the notice and starts one pixel below four fifths of its height.
// Both are worked out here from the notice's constants, so the edge cases below follow a change of
// its size.
constexpr int OK_X = LOST_NOTICE_X + (LOST_NOTICE_W - LOST_OK_W) / 2;
constexpr int OK_Y = LOST_NOTICE_Y + 4 * LOST_NOTICE_H / 5 + 1;

class NoticesTest : public WindowTest {
protected:
    // The pointer is tested first because there is no task until the notice has been drawn once.
    // The ready flag sits in the task's own work area.
    bool frameReady() const
    {
        return noticeTasks.disconnectNoticeTask &&
               ((const FRAME_TASK_WORK*)noticeTasks.disconnectNoticeTask->yobi)->ready;
    }

    // Frames of the notice until its frame has opened (bounded).
    void openNotice()
    {
        for (int i = 0; i < 40 && !frameReady(); i++) {
            // Clears a press left over from the test, which would otherwise count as OK as soon as
            // the frame is ready.
            mouse.events = 0;
            EXPECT_EQ(drawDisconnectNotice(), 0);
            runAction();
        }
        // A fatal check in a helper ends only the helper, so the calling test carries on after a
        // failure here.
        ASSERT_TRUE(frameReady());
    }
};

TEST_F(NoticesTest, OkIsTakenOnlyInsideTheButtonOnceOpen)
{
    // A press on OK while the frame still opens does nothing.
    press(OK_X + 1, OK_Y + 1);
    // The first call creates the frame task and must ignore the press that is already waiting.
    EXPECT_EQ(drawDisconnectNotice(), 0);
    ASSERT_NE(noticeTasks.disconnectNoticeTask, nullptr);
    openNotice();
    // One pixel outside each edge, then the top left pixel, which belongs to the button. The right
    // and bottom limits are exclusive. The hit has to stay last because it closes the notice.
    struct Case {
        int x, y;
        int result;
    } cases[] = {
        {OK_X - 1, OK_Y + 5, 0},  {OK_X + LOST_OK_W, OK_Y + 5, 0},
        {OK_X + 10, OK_Y - 1, 0}, {OK_X + 10, OK_Y + LOST_OK_H, 0},   // just below: y + 4h/5 + 18
        {OK_X, OK_Y, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        press(c.x, c.y);
        EXPECT_EQ(drawDisconnectNotice(), c.result);
        mouse.events = 0;
    }
    EXPECT_EQ(noticeTasks.disconnectNoticeTask, nullptr);
}

TEST_F(NoticesTest, ConnectionLostOkReturnsToServerSelection)
{
    ASSERT_EQ(initNetwork(), 1);
    // Stands in for a lost connection; pumpNetwork reacts to the flag by switching the process.
    netBroken = 1;
    pumpNetwork();
    ASSERT_EQ(procNo, PROC_CONNECTION_LOST);
    // Waits for the notice's sub state and for its open frame, since OK is refused before that.
    // The bound of 600 frames is 9.6 seconds on the test clock.
    for (int i = 0; i < 600 && !(procSubNo == LOST_NOTICE && frameReady()); i++) {
        mouse.events = 0;
        host->advance(16);
        runProc();
    }
    ASSERT_EQ(procSubNo, LOST_NOTICE);
    ASSERT_TRUE(frameReady());
    press(OK_X + 30, OK_Y + 8);
    runProc();
    EXPECT_EQ(procNo, PROC_SERVER_SELECT);
    EXPECT_EQ(netBroken, 0);
    EXPECT_EQ(netReady, 0);
    EXPECT_EQ(noticeTasks.disconnectNoticeTask, nullptr);
}

TEST_F(NoticesTest, PlaceNoticeOpensCentredAndClosesAfterTwoSeconds)
{
    std::strcpy(mapName, "Harbour");
    // One is added because a tick of 0 means that no notice is wanted, and the clock could read 0
    // here.
    uint32_t t0 = plat::getTickCount() + 1;
    placeNoticeTick = t0;
    showPlaceNotice();
    showFieldPlaceNotice();
    // Two effects, one for each routine.
    ASSERT_NE(noticeTasks.placeNoticeTask, nullptr);
    ASSERT_NE(noticeTasks.fieldPlaceNoticeTask, nullptr);
    EXPECT_NE(noticeTasks.placeNoticeTask, noticeTasks.fieldPlaceNoticeTask);
    WINDOW* w = nullptr;
    // The window is opened by the effects, not by the calls above, so actions have to run until it
    // appears.
    for (int i = 0; i < 60 && !w; i++) {
        host->advance(16);
        runAction();
        w = findOpenWindow(WINDOW_PLACE_NOTICE);
    }
    ASSERT_NE(w, nullptr);
    const CTL_TEXT_DATA* t = (const CTL_TEXT_DATA*)w->controls[PN_NAME].data;
    EXPECT_STREQ(t->text, "Harbour");
    EXPECT_EQ(w->controls[PN_NAME].x, (w->w - getTextWidth("Harbour", 0)) / 2);
    // Closes at the first frame at or after the request plus 2000 ms.
    for (int i = 0; i < 200 && plat::getTickCount() + 16 < t0 + PLACE_NOTICE_MS; i++)
        host->advance(16);
    // drawPlaceNoticeBox works on pCurWindow, which is pointed at the notice for the two calls and
    // then put back.
    WINDOW* saved = pCurWindow;
    pCurWindow = w;
    // The clock now stands at most 16 ms before the limit, so this draw must leave the window open
    // and the one after the next frame must close it.
    drawPlaceNoticeBox(0);
    EXPECT_EQ(placeNoticeTick, t0);
    EXPECT_EQ(w->flags & WF_CLOSE, 0u);
    host->advance(16);
    drawPlaceNoticeBox(0);
    pCurWindow = saved;
    EXPECT_EQ(placeNoticeTick, 0u);
    EXPECT_NE(w->flags & WF_CLOSE, 0u);
}

TEST_F(NoticesTest, ClearedRequestDeletesBothEffectsAndNoWindowOpens)
{
    placeNoticeTick = plat::getTickCount() + 1;
    showPlaceNotice();
    showFieldPlaceNotice();
    ASSERT_NE(noticeTasks.placeNoticeTask, nullptr);
    ASSERT_NE(noticeTasks.fieldPlaceNoticeTask, nullptr);
    // Kept here because the calls below set the globals to null, and the deleted marks have to be
    // read through the old pointers.
    ACTION* a = noticeTasks.placeNoticeTask;
    ACTION* b = noticeTasks.fieldPlaceNoticeTask;
    placeNoticeTick = 0;
    showPlaceNotice();
    showFieldPlaceNotice();
    EXPECT_EQ(noticeTasks.placeNoticeTask, nullptr);
    EXPECT_EQ(noticeTasks.fieldPlaceNoticeTask, nullptr);
    EXPECT_TRUE(a->deleted);
    EXPECT_TRUE(b->deleted);
    // As many frames as the test above allows the window for opening.
    for (int i = 0; i < 60; i++) {
        runAction();
        ASSERT_EQ(findOpenWindow(WINDOW_PLACE_NOTICE), nullptr);
    }
}

}   // namespace
