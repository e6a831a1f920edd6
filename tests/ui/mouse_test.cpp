#include "test_env.h"

#include "ui/mouse.h"

namespace {

class Mouse : public GameTest {};

TEST_F(Mouse, ButtonsSetHeldEventsAndPositions)
{
    initMouse();
    host->setTime(5000);
    handleLeftButtonDown(10, 20);
    handleRightDoubleClick(30, 40);
    EXPECT_EQ(mouse.held, MOUSE_HELD_LEFT | MOUSE_HELD_RIGHT);
    EXPECT_EQ(mouse.events, MOUSE_LEFT_DOWN | MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE);
    EXPECT_EQ(mouse.leftPressX, 10);
    EXPECT_EQ(mouse.rightPressY, 40);
    EXPECT_EQ(mouse.leftPressTime, 5000u);
    EXPECT_TRUE(mouseButtonEvent());

    updateMouse();
    EXPECT_EQ(mouse.events, 0);
    handleLeftButtonUp(11, 21);
    EXPECT_EQ(mouse.held, MOUSE_HELD_RIGHT);
    EXPECT_EQ(mouse.events, MOUSE_LEFT_UP);
    EXPECT_EQ(mouse.leftReleaseY, 21);
    EXPECT_EQ(mouse.leftPressTime, 0u);
    handleRightButtonUp(0, 0);
    EXPECT_EQ(mouse.held, 0);
    EXPECT_EQ(mouse.pulses, 0);

    addMouseWheel(-120);
    addMouseWheel(-120);
    EXPECT_EQ(mouse.wheel, -240);
}

} // namespace
