/*
 * Checks how a BUTTON turns the global mouse record into state flags and which images, boxes and
 * texts it puts in the draw queues. Each test places the mouse, calls one button function and
 * reads dispList or textQueue afterwards. Those queues and their counters are globals that drawing
 * appends to, so the fixture empties them first, and a test that draws repeatedly resets dispCount
 * itself before the next count.
 */
#include <cstring>

#include "graphics/displist.h"
#include "graphics/font.h"
#include "ui/demo_fixture.h"
#include "ui/button.h"
#include "ui/mouse.h"

namespace {

class Button : public DemoSetTest {
protected:
    void SetUp() override
    {
        DemoSetTest::SetUp();
        dispCount = 0;
        textItemCount = 0;
    }
    void TearDown() override
    {
        textItemCount = 0;
        DemoSetTest::TearDown();
    }
    // The cancel button's images drawn at (10, 20), hit area 100,200 to 140,216.
    BUTTON button{10, 20, 100, 200, 40, 16, 243042, 243044, "Go"};
    // Counts box entries only, since the button's own image shares dispList with them.
    int boxCount() const
    {
        int n = 0;
        for (int i = 0; i < dispCount; i++)
            n += dispList[i].kind == DISP_BOX;
        return n;
    }
    // Returns null when no box was queued, so callers assert boxCount() is 1 before they
    // dereference the result.
    static const DISP_ENTRY* firstBox()
    {
        for (int i = 0; i < dispCount; i++)
            if (dispList[i].kind == DISP_BOX)
                return &dispList[i];
        return nullptr;
    }
};

TEST_F(Button, StateMapsTheMouseRecordInsideTheHitArea)
{
    // The hit area is half open: x 139 and y 215 are the last pixels inside, while 140 and 216 are
    // outside. Outside it even a left press gives 0, and a release over the button adds nothing to
    // BUTTON_OVER.
    struct Case {
        int x, y, events, held, pulses, state;
    } cases[] = {
        {100, 200, 0, 0, 0, BUTTON_OVER},
        {139, 215, 0, 0, 0, BUTTON_OVER},
        {140, 210, MOUSE_LEFT_DOWN, 0, 0, 0},
        {120, 216, 0, 0, 0, 0},
        {99, 210, 0, 0, 0, 0},
        {120, 210, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE, MOUSE_HELD_LEFT, MOUSE_HELD_LEFT,
         BUTTON_OVER | BUTTON_LEFT_DOWN | BUTTON_LEFT_DOUBLE | BUTTON_LEFT_HELD | BUTTON_LEFT_PULSE},
        {120, 210, MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE, MOUSE_HELD_RIGHT, MOUSE_HELD_RIGHT,
         BUTTON_OVER | BUTTON_RIGHT_DOWN | BUTTON_RIGHT_DOUBLE | BUTTON_RIGHT_HELD | BUTTON_RIGHT_PULSE},
        {120, 210, MOUSE_LEFT_UP | MOUSE_RIGHT_UP, 0, 0, BUTTON_OVER},
    };
    for (const Case& c : cases) {
        setMousePos(c.x, c.y);
        mouse.events = c.events;
        mouse.held = c.held;
        mouse.pulses = c.pulses;
        EXPECT_EQ(getButtonState(&button), c.state) << c.x << "," << c.y;
    }
    EXPECT_EQ(getButtonState(nullptr), 0);
}

TEST_F(Button, LitImageAndHoverBox)
{
    // A box needs all three: the mouse over the button, hover mode and a style other than none.
    // BUTTON_LIT_ALWAYS therefore shows the lit image without a box even under the mouse.
    struct Case {
        bool over;
        int mode, boxStyle;
        int image, boxes;
    } cases[] = {
        {false, BUTTON_LIT_HOVER, BUTTON_BOX_FRAME, 243042, 0},
        {true, BUTTON_LIT_HOVER, BUTTON_BOX_FRAME, 243044, 1},
        {true, BUTTON_LIT_HOVER, BUTTON_BOX_NONE, 243044, 0},
        {true, BUTTON_LIT_NEVER, BUTTON_BOX_FRAME, 243042, 0},
        {false, BUTTON_LIT_ALWAYS, BUTTON_BOX_FRAME, 243044, 0},
        {true, BUTTON_LIT_ALWAYS, BUTTON_BOX_FILLED, 243044, 0},
    };
    for (const Case& c : cases) {
        dispCount = 0;
        setMousePos(c.over ? 110 : 0, c.over ? 205 : 0);
        drawButtonLit(&button, 150, c.boxStyle, 7, c.mode);
        ASSERT_GE(dispCount, 1);
        EXPECT_EQ(dispList[0].bmpNo, indexOf(c.image));
        EXPECT_EQ(dispList[0].x, 10);
        EXPECT_EQ(dispList[0].pickNo, 1);
        EXPECT_EQ(boxCount(), c.boxes) << c.mode << " " << c.boxStyle;
    }
    dispCount = 0;
    setMousePos(110, 205);
    drawButtonLit(&button, 150, BUTTON_BOX_FILLED, 7, BUTTON_LIT_HOVER);
    ASSERT_EQ(boxCount(), 1);
    // The high 16 bits of x hold the box's left edge, here 98, two pixels left of the hit area's
    // 100.
    EXPECT_EQ(firstBox()->x >> 16, 98);
    EXPECT_EQ((uint32_t)firstBox()->bmpNo >> 24, 0x90u);   // filled
}

TEST_F(Button, TextButtonBoxOnlyUnderTheMouse)
{
    setMousePos(0, 0);
    drawTextButton(&button, 2, 4, BUTTON_BOX_FRAME, 9, 214);
    EXPECT_EQ(boxCount(), 0);
    ASSERT_EQ(textItemCount, 1);
    EXPECT_STREQ(textQueue.items[0].text, "Go");
    EXPECT_EQ(textQueue.items[0].x, 10);
    EXPECT_EQ(textQueue.items[0].hitKind, 0);

    setMousePos(139, 215);
    drawTextButton(&button, 2, 4, BUTTON_BOX_FRAME, 9, 214);
    ASSERT_EQ(boxCount(), 1);
    // The packed y holds the top in its high half and the bottom in its low half: 197 is 3 above
    // the hit area's 200, and 217 is 1 below its end at 216.
    EXPECT_EQ(firstBox()->y >> 16, 197);
    EXPECT_EQ((int16_t)firstBox()->y, 217);
    EXPECT_EQ((uint32_t)firstBox()->bmpNo >> 24, 0xa0u);   // a frame
}

}   // namespace
