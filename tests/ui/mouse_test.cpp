/*
 * Feeds made-up button, wheel and pointer input to the mouse code under a clock the test sets,
 * then reads the globals it leaves behind. The button handlers write to mouse at once, while
 * updateMouse closes the frame: it clears the events, works out the pulses and applies and resets
 * the cursor request. The hover tests fill a display list by hand, sort it, run the pick and read
 * the frames back from the same list. The cursor tests compare the system cursors made from
 * sprites with the cursor drawn as a sprite.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/proc.h"
#include "core/savedata.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "ui/clickcount.h"
#include "ui/demo_fixture.h"
#include "ui/hooks.h"
#include "ui/mouse.h"

namespace {

class Mouse : public GameTest { };

TEST_F(Mouse, ButtonsSetHeldEventsAndPositions)
{
    initMouse();
    host->setTime(5000);
    handleLeftButtonDown(10, 20);
    // A double click counts as a press too: it sets the held bit and both the down and the double
    // event, so no separate down call is needed.
    handleRightDoubleClick(30, 40);
    EXPECT_EQ(mouse.held, MOUSE_HELD_LEFT | MOUSE_HELD_RIGHT);
    EXPECT_EQ(mouse.events, MOUSE_LEFT_DOWN | MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE);
    EXPECT_EQ(mouse.leftPressX, 10);
    EXPECT_EQ(mouse.rightPressY, 40);
    EXPECT_EQ(mouse.leftPressTime, 5000u);
    EXPECT_TRUE(mouseButtonEvent());

    // Ends the frame, so that the release below is checked against an empty event mask. The held
    // bits must survive this call.
    updateMouse();
    EXPECT_EQ(mouse.events, 0);
    handleLeftButtonUp(11, 21);
    EXPECT_EQ(mouse.held, MOUSE_HELD_RIGHT);
    EXPECT_EQ(mouse.events, MOUSE_LEFT_UP);
    EXPECT_EQ(mouse.leftReleaseY, 21);
    // A release also clears the press time, so a time of 0 means that the button is up.
    EXPECT_EQ(mouse.leftPressTime, 0u);
    handleRightButtonUp(0, 0);
    EXPECT_EQ(mouse.held, 0);
    EXPECT_EQ(mouse.pulses, 0);

    // Wheel steps within a frame add up instead of replacing each other: -120 twice gives -240.
    addMouseWheel(-120);
    addMouseWheel(-120);
    EXPECT_EQ(mouse.wheel, -240);
}

// Frames of 16 ms while the left button stays down: a pulse in the press
// frame, none up to 500 ms, then one every 100 ms.
// The 50th right press on one pixel is reported once and empties the list;
// left presses on the pixel pressed last do not count again.
TEST_F(Mouse, APixelPressedTooOftenIsReportedOnce)
{
    // The lambda captures nothing, so it can only count in a static. The reset is needed because a
    // static keeps its value if the test is run again in one process.
    static int reports = 0;
    reports = 0;
    uiHooks.sendClickReport = [] { return ++reports; };
    initClickCounter();
    // One press short of the limit, so a report at this point would mean that the count runs
    // ahead.
    for (int i = 0; i < 49; i++)
        handleRightButtonDown(7, 9);
    EXPECT_EQ(reports, 0);
    handleRightButtonDown(7, 9);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(countClick(7, 9, 1), 1);   // counting starts afresh
    // Twice the limit of 50, so repeated left presses would show up as a second report if they
    // counted.
    for (int i = 0; i < 100; i++)
        handleLeftButtonDown(3, 3);
    EXPECT_EQ(reports, 1);
}

TEST_F(Mouse, HeldButtonPulsesOnTheGameClock)
{
    // Pulses fall on frames, not on exact times. The first frame past 500 ms is 512. The next 100
    // ms run from that frame, so 612 is met at 624, and 724 at 736. The one after would be due at
    // 836, past the end of the loop.
    host->setTime(10000);
    handleLeftButtonDown(5, 5);
    EXPECT_EQ(mouse.pulses, MOUSE_HELD_LEFT);
    std::vector<int> pulseTimes;
    // The pulse of the press itself is gone by the first updateMouse, which is why 0 is not among
    // the expected times. 800 is 50 frames of 16 ms, so the last pass lands exactly on the hold
    // time checked below.
    for (int t = 0; t <= 800; t += 16) {
        host->setTime(10000 + t);
        updateMouse();
        if (mouse.pulses & MOUSE_HELD_LEFT)
            pulseTimes.push_back(t);
    }
    EXPECT_EQ(pulseTimes, (std::vector<int>{512, 624, 736}));
    // The hold time that the pulses follow.
    EXPECT_EQ(mouse.leftHoldMs, 800u);
    // The release does not count as a pulse, and the next update sets the hold time back to 0.
    handleLeftButtonUp(5, 5);
    updateMouse();
    EXPECT_EQ(mouse.pulses, 0);
    EXPECT_EQ(mouse.leftHoldMs, 0u);
}

TEST_F(Mouse, ClickWithinOneFrameKeepsItsPulse)
{
    // Both calls come before any updateMouse. The pulse is set by the press and the release leaves
    // it alone, so code that polls once a frame still sees a click shorter than a frame.
    handleRightButtonDown(1, 1);
    handleRightButtonUp(1, 1);
    EXPECT_EQ(mouse.events, MOUSE_RIGHT_DOWN | MOUSE_RIGHT_UP);
    EXPECT_EQ(mouse.held, 0);
    EXPECT_EQ(mouse.pulses, MOUSE_HELD_RIGHT);
    updateMouse();
    EXPECT_EQ(mouse.pulses, 0);
}

TEST_F(Mouse, FirstCursorRequestOfAFrameWinsUnlessForced)
{
    // The return value is the shape in effect after the call, not the one asked for. That is how
    // the refused request on the next line shows.
    EXPECT_EQ(setCursorShape(CURSOR_CLICKABLE, 0), CURSOR_CLICKABLE);
    EXPECT_EQ(setCursorShape(CURSOR_TARGET, 0), CURSOR_CLICKABLE);
    EXPECT_EQ(setCursorShape(CURSOR_TARGET, 1), CURSOR_TARGET);
    // The update drops the request, so the first unforced call of the next frame wins again.
    updateMouse();
    EXPECT_EQ(mouse.cursorRequest, 0);
    EXPECT_EQ(setCursorShape(CURSOR_WALK_0, 0), CURSOR_WALK_0);
}

// The hover pick over a hand-made display list: fake sprite surfaces of
// chosen sizes and a font of 6 x 12 pixels.
class HoverPick : public GameTest {
protected:
    // Swaps the global sprite table, its size and font 0 for small ones whose sizes the tests can
    // reckon with. The old values are saved first, because the globals outlive the fixture.
    void SetUp() override
    {
        GameTest::SetUp();
        savedSurface = spriteSurface;
        savedMax = maxGraphics;
        savedFont = fontTbl[0];
        surfaces.assign(8, SPRITE_SURFACE{});
        // The global points into the vector's own storage, so surfaces must not grow or be
        // reassigned while a test runs. Bitmap numbers 0 to 7 are valid.
        spriteSurface = surfaces.data();
        maxGraphics = (int)surfaces.size();
        fontTbl[0].singleWidth = 6;
        fontTbl[0].doubleWidth = 12;
        fontTbl[0].textHeight = 12;
        dispCount = 0;
        textItemCount = 0;
        procNo = PROC_FIELD;
    }
    // Puts the globals back before the vector they point into is destroyed. Emptying the display
    // list also drops entries whose owner is an ACTION local to a test.
    void TearDown() override
    {
        spriteSurface = savedSurface;
        maxGraphics = savedMax;
        fontTbl[0] = savedFont;
        dispCount = 0;
        textItemCount = 0;
        procNo = PROC_NONE;
        GameTest::TearDown();
    }
    // A ready sprite of bitmap bmp.
    void sprite(int bmp, int w, int h)
    {
        // All bitmaps share the one piece; only the width and height differ between them.
        surfaces[bmp].firstPiece = &piece;
        surfaces[bmp].width = (int16_t)w;
        surfaces[bmp].height = (int16_t)h;
    }
    // Returns the entry number, which is the value hoverDispNo holds after a hit. The owner is set
    // afterwards because the raw call does not take one.
    int add(int x, int y, int prio, int bmp, int pickNo, ACTION* owner = nullptr)
    {
        int n = addDispSpriteRaw(x, y, prio, bmp, pickNo, nullptr);
        dispList[n].owner = owner;
        return n;
    }
    // Sorting comes first because the pick decides by priority. The pick adds its frames to the
    // same list, so a test that counts boxes sets dispCount to 0 before each case.
    void pickAt(int x, int y)
    {
        sortDispList();
        setMousePos(x, y);
        pickHoverObject();
    }
    // The boxes queued by the pick (type 0 frame, 1 filled).
    struct Box {
        int x1, y1, x2, y2, prio, color, type;
        bool operator==(const Box&) const = default;
    };
    // Unpacks the box entries. Each coordinate word holds two values: the first corner in the high
    // 16 bits and the second in the low 16, so a box from x 47 to 76 has 47 * 65536 + 76 in x. The
    // low byte of bmpNo is the colour, and a top byte of 0x90 marks a filled box.
    std::vector<Box> boxes() const
    {
        std::vector<Box> out;
        for (int k = 0; k < dispCount; k++) {
            // The priority is kept only in the sort key; key.no leads from there to the entry.
            const DISP_SORT_KEY& key = dispSortKeys[k];
            const DISP_ENTRY& e = dispList[key.no];
            // Unsigned, because a top byte of 0x90 has the sign bit set and a signed shift would
            // not give 0x90 back.
            uint32_t word = (uint32_t)e.bmpNo;
            if (e.kind == DISP_BOX)
                out.push_back({e.x >> 16, e.y >> 16, (int16_t)e.x, (int16_t)e.y, key.prio, (int)(word & 0xFF),
                               (word >> 24) == 0x90 ? 1 : 0});
        }
        return out;
    }
    std::vector<SPRITE_SURFACE> surfaces;
    SURFACE_PIECE piece{};
    SPRITE_SURFACE* savedSurface = nullptr;
    int savedMax = 0;
    FONT_ENTRY savedFont{};
};

TEST_F(HoverPick, NothingUnderTheMouseLeavesTheMapTheClick)
{
    sprite(1, 20, 20);
    add(100, 100, 50, 1, 2);
    // A leftover colour, to prove that a pick which hits nothing clears it.
    hintColor = 7;
    pickAt(300, 300);
    EXPECT_EQ(mouse.ownerLayer, OWNER_NONE);
    EXPECT_EQ(hoverDispNo, -1);
    EXPECT_EQ(hintColor, 0);
}

TEST_F(HoverPick, TextHitKinds)
{
    // "abcd" at (50, 60): 24 x 12; hit from (48, 58) to (76, 74).
    struct Case {
        // The hit area is the text grown by 2 pixels on each side, edges included: x 76 and y 74
        // hit, 77 and 75 miss. Kind 0 ignores the mouse, 1 takes it without a box, 2 draws a frame
        // and 3 a filled box.
        int hitKind, mx, my;
        bool taken;
        int boxPrio;   // 0 none
    } cases[] = {
        {1, 48, 58, true, 0},  {2, 76, 74, true, 218}, {3, 60, 65, true, 214},
        {3, 77, 65, false, 0}, {2, 60, 75, false, 0},  {0, 60, 65, false, 0},
    };
    for (const Case& c : cases) {
        dispCount = 0;
        textItemCount = 0;
        mouse.ownerLayer = 0;
        addText(50, 60, 1, 0, 4, "abcd", c.hitKind, 33);
        pickAt(c.mx, c.my);
        // Packs kind and x into one number for the failure message: 2076 is kind 2 at x 76.
        SCOPED_TRACE(c.hitKind * 1000 + c.mx);
        EXPECT_EQ(mouse.ownerLayer, c.taken ? OWNER_WINDOW : OWNER_NONE);
        std::vector<Box> b = boxes();
        ASSERT_EQ(b.size(), c.boxPrio ? 1u : 0u);
        if (c.boxPrio) {
            int type = c.hitKind == 3 ? 1 : 0;
            // The box reaches further than the hit area on some sides: 3 left, 4 above, 2 right
            // and 4 below the text, so 50 - 3, 60 - 4, 74 + 2 and 72 + 4. A filled box uses the
            // colour given to addText, a frame the blinking one.
            EXPECT_EQ(b[0], (Box{47, 56, 76, 76, c.boxPrio, type ? 33 : hoverBlinkColor, type}));
        }
    }
}

TEST_F(HoverPick, TopmostSpriteWinsAndIsFramedByItsPriority)
{
    // The two sprites overlap from x 110 to 140, and the pointer at 120 is over both, so only the
    // priority decides. The frame lies 2 pixels outside the winner, and its priority depends on
    // the band the sprite's falls in, while ownerLayer takes the sprite's own.
    sprite(1, 40, 30);
    sprite(2, 40, 30);
    struct Case {
        int prio, framePrio;
    } cases[] = {{100, 206}, {212, 218}, {226, 228}};
    for (const Case& c : cases) {
        dispCount = 0;
        add(100, 100, c.prio - 1, 1, 2);
        int top = add(110, 100, c.prio, 2, 2);
        pickAt(120, 110);
        EXPECT_EQ(hoverDispNo, top);
        EXPECT_EQ(mouse.ownerLayer, c.prio);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0], (Box{108, 98, 152, 132, c.framePrio, hoverBlinkColor, 0}));
    }
}

TEST_F(HoverPick, GroupIsFramedTogether)
{
    // The pointer is over the first sprite only. The second is framed because it shares pick
    // number 5, the third is left out because it has 4.
    sprite(1, 10, 10);
    add(10, 10, 100, 1, 5);
    add(200, 10, 220, 1, 5);
    add(300, 10, 100, 1, 4);
    pickAt(15, 15);
    std::vector<Box> b = boxes();
    ASSERT_EQ(b.size(), 2u);
    // Sums, so that the test does not depend on the order in which the two frames are queued.
    EXPECT_EQ(b[0].x1 + b[1].x1, 8 + 198);
    EXPECT_EQ(b[0].prio + b[1].prio, 206 + 218);
}

TEST_F(HoverPick, BattleFigureIsHitInItsBottom96Pixels)
{
    procNo = PROC_BATTLE;
    sprite(1, 48, 120);
    ACTION task{};
    task.scaleX = task.scaleY = 1.0f;
    add(100, 100, 100, 1, 1, &task);   // x centre 100, bottom 220
    // The sprite is 48 wide around x 100, giving 76 to 124, and its bottom is at 220, so the hit
    // area starts at 220 - 96 = 124. At y 123 the pointer is still over the bitmap but misses.
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{100, 124, true},  {100, 123, false}, {124, 220, true},
                 {125, 200, false}, {76, 150, true},   {100, 221, false}};
    for (const Case& c : cases) {
        pickAt(c.x, c.y);
        EXPECT_EQ(hoverDispNo >= 0, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(HoverPick, FieldTooltips)
{
    sprite(1, 48, 80);
    ACTION task{};
    task.animNo = 1;
    task.level = 12;
    task.charaFlags = 3;
    std::strcpy(task.charaText + CHARA_NAME, "Ari");
    std::strcpy(task.charaText + CHARA_NICK, "Wolf");
    // Names are padded to 16 columns, except with HOVER_NAME_ONLY and HOVER_ITEM. An NPC shows the
    // nick in place of the name, and HOVER_LEVEL_NAME beats HOVER_PLAYER when both are set. A
    // cursor of 0 means that none was requested.
    struct Case {
        uint32_t flags;
        const char* hint;
        int cursor;
    } cases[] = {
        {HOVER_PLAYER, "Lv 12  Ari              [Wolf            ]", 0},
        {HOVER_NPC, "Lv 12  Wolf            ", CURSOR_CLICKABLE},
        {HOVER_ITEM, "Ari", CURSOR_CLICKABLE},
        {HOVER_LEVEL_NAME | HOVER_PLAYER, "Lv 12  Ari             ", 0},
        {HOVER_NAME_ONLY, "Ari", 0},
    };
    for (const Case& c : cases) {
        dispCount = 0;
        hintText[0] = 0;
        mouse.cursorRequest = 0;
        task.flags = HOVER_TOOLTIP | c.flags;
        add(100, 100, 100, 1, 1, &task);
        pickAt(100, 100);
        EXPECT_STREQ(hintText, c.hint);
        EXPECT_EQ(hintColor, 3);
        EXPECT_EQ(mouse.cursorRequest, c.cursor);
    }
    // Without the tooltip bit nothing is written; a tag picks the colour.
    dispCount = 0;
    hintText[0] = 0;
    task.flags = HOVER_NAME_ONLY;
    add(100, 100, 100, 1, 1, &task);
    pickAt(100, 100);
    EXPECT_STREQ(hintText, "");
    // The entry in the list still points at task, so changing the task is enough for the second
    // pick.
    std::strcpy(task.charaText + CHARA_NAME, "Bo[kok]");
    task.flags = HOVER_TOOLTIP | HOVER_NAME_ONLY;
    pickAt(100, 100);
    EXPECT_EQ(hintColor, 5);
}

TEST_F(HoverPick, WindowThatTookTheMouseStopsThePick)
{
    // The sprite lies under the pointer and would be hit. The pick uses up windowMouseTaken and
    // leaves the owner that the window set.
    sprite(1, 20, 20);
    add(0, 0, 100, 1, 2);
    windowMouseTaken = 1;
    mouse.ownerLayer = OWNER_WINDOW;
    pickAt(5, 5);
    EXPECT_EQ(windowMouseTaken, 0);
    EXPECT_EQ(hoverDispNo, -1);
    EXPECT_EQ(mouse.ownerLayer, OWNER_WINDOW);
    EXPECT_TRUE(boxes().empty());
}

// The class cursors made from the demo set's sprites.
class ClassCursor : public DemoSetTest { };

TEST_F(ClassCursor, EachShapeSetsItsOwnCursorWhileInside)
{
    smoothCursor = 1;
    std::vector<int> handles;
    for (int shape = 0; shape < CURSOR_SHAPE_COUNT; shape++) {
        // Forced, so that the request holds whatever was asked for before in the frame.
        setCursorShape(shape, 1);
        updateMouse();
        EXPECT_EQ(host->currentCursor(), classCursorHandle(shape)) << shape;
        handles.push_back(host->currentCursor());
    }
    // unique compares neighbours only, so the handles are sorted first; getting the end back means
    // that no two shapes share a cursor. The smallest is then at the front, and if it is above 0
    // they all are.
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::unique(handles.begin(), handles.end()), handles.end());
    EXPECT_GT(handles.front(), 0);
    // Hot spots where the drawn sprite would put the mouse.
    const auto& made = host->cursors();
    ASSERT_EQ(made.size(), (size_t)CURSOR_SHAPE_COUNT);
    // Handles count from 1 and the list of made cursors from 0.
    const auto& click = made[classCursorHandle(CURSOR_CLICKABLE) - 1];
    EXPECT_EQ(click.w, 40);
    EXPECT_EQ(click.hotX, 20);
    EXPECT_EQ(click.hotY, 30);
    EXPECT_EQ(made[classCursorHandle(CURSOR_ARROW) - 1].hotX, 0);

    // Outside the client area, and with an unchanged request, nothing is set.
    int sets = host->cursorSetCount();
    host->setPointerInClient(false);
    setCursorShape(CURSOR_TARGET, 0);
    updateMouse();
    host->setPointerInClient(true);
    updateMouse();
    updateMouse();
    EXPECT_EQ(host->cursorSetCount(), sets + 1);
    EXPECT_EQ(host->currentCursor(), classCursorHandle(CURSOR_ARROW));
}

TEST_F(ClassCursor, DrawnCursorIsQueuedOverEverything)
{
    // With smoothCursor off the cursor is a display list entry and the host's cursor is left
    // alone. The offsets of 20 and 30 equal the hot spot of the system cursor in the test above,
    // so both point at the same pixel.
    smoothCursor = 0;
    dispCount = 0;
    setMousePos(200, 150);
    setCursorShape(CURSOR_CLICKABLE, 0);
    updateMouse();
    ASSERT_EQ(dispCount, 1);
    EXPECT_EQ(dispSortKeys[0].prio, CURSOR_SPRITE_PRIO);
    // The sprite's own offset (-16) undoes the 16 added to the table's.
    EXPECT_EQ(dispList[0].x, 200 - 20);
    EXPECT_EQ(dispList[0].y, 150 - 30);
    EXPECT_EQ(dispList[0].attr.drawFlags, DRAW_BASE_PALETTE);
    EXPECT_EQ(host->cursorSetCount(), 0);
    // Over the frame the system cursor shows and no sprite is queued.
    dispCount = 0;
    mouse.sysCursorShown = 1;
    updateMouse();
    EXPECT_EQ(dispCount, 0);
}

}   // namespace
