/*
 * Checks the location bar and the gesture bar by running their control handlers and updates
 * directly, with mouse flags passed in by hand. Results are read from control texts and graphics,
 * the display list, and the requests and motions recorded by the fixture. A button press leads to
 * performGesture, which refuses it, or sends a request with the player's position and starts a
 * motion. The clock is moved with later(), because gestures are limited in how fast they may
 * follow each other.
 */
#include <cstring>
#include <string>

#include "graphics/font.h"
#include "hud_support.h"
#include "ui/gesture.h"
#include "ui/hooks.h"
#include "ui/locbar.h"
#include "ui/mouse.h"
#include "ui/winfx.h"

namespace {

// A click as a handler sees it: the mouse is over the control and the left button goes down.
constexpr int PRESS = MF_OVER | MF_LEFT_DOWN;

class Bars : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        placePlayer();
        ownChara = ACTION{};
        // A model for which the gestures pass unchanged; the test of mounts and other models swaps
        // it for others.
        playerStatus.graphicNo = 100500;
    }

    static int automaps()
    {
        int n = 0;
        for (int i = 0; i < dispCount; i++)
            n += dispList[i].kind == DISP_AUTOMAP;
        return n;
    }

    // The controls' handlers as the window manager runs them, no mouse.
    static void runHandlers(WINDOW* w)
    {
        for (int j = 0; j < w->controlCount; j++)
            handle(w, j, 0);
    }
};

TEST_F(Bars, CellTextsAreThreeWideAndEmptyDuringAFlight)
{
    WINDOW* w = openAt(WINDOW_LOCATION_BAR, 100, 50);
    ASSERT_NE(w, nullptr);
    struct Case {
        int x, y, sub;
        const char* tx;
        const char* ty;
        int maps;
    } cases[] = {
        {7, 123, 0, "  7", "123", 1}, {1234, -5, 0, "1234", " -5", 1}, {7, 8, 250, "", "", 0},
        {7, 8, 252, "", "", 0},       {7, 8, 253, "  7", "  8", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub * 1000 + c.x);
        playerGridX = c.x;
        playerGridY = c.y;
        procSubNo = c.sub;
        dispCount = 0;
        runHandlers(w);
        EXPECT_STREQ(text(w, LB_X), c.tx);
        EXPECT_STREQ(text(w, LB_Y), c.ty);
        EXPECT_EQ(automaps(), c.maps);
    }
    // The auto-map stands 33 left of and 36 above the bar.
    procSubNo = 0;
    dispCount = 0;
    handle(w, LB_MAP, 0);
    ASSERT_EQ(automaps(), 1);
    // The handler is run alone after the list is emptied, so entry 0 is the auto-map.
    EXPECT_EQ(dispList[0].x, 100 - 33);
    EXPECT_EQ(dispList[0].y, 50 - 36);
}

TEST_F(Bars, MapNameIsTakenOncePerOpeningAndCentred)
{
    std::strcpy(mapName, "ABCDEFGHIJKLMNOPQRSTUVWX");   // 24 bytes
    WINDOW* w = openWindow(WINDOW_LOCATION_BAR);
    EXPECT_STREQ(text(w, LB_NAME), "");   // the opening call empties it
    update(w);
    EXPECT_STREQ(text(w, LB_NAME), mapName);
    // Half of what the name leaves free of 184 pixels, plus 2.
    EXPECT_EQ(w->controls[LB_NAME].x, ((184 - getTextWidth(mapName, 12)) >> 1) + 2);
    // A new map name is not shown until the bar opens again.
    std::strcpy(mapName, "Other");
    update(w);
    EXPECT_STREQ(text(w, LB_NAME), "ABCDEFGHIJKLMNOPQRSTUVWX");
    // Nor taken during a flight.
    closeAllWindows();
    w = openWindow(WINDOW_LOCATION_BAR);
    procSubNo = 251;
    update(w);
    EXPECT_STREQ(text(w, LB_NAME), "");
    // The opening during the flight did not use up its one chance: the first update afterwards
    // takes the name.
    procSubNo = 0;
    update(w);
    EXPECT_STREQ(text(w, LB_NAME), "Other");
}

TEST_F(Bars, LargeOpeningSpansTheAutoMap)
{
    windowSaveTbl[WINDOW_LOCATION_BAR].x = 300;
    windowSaveTbl[WINDOW_LOCATION_BAR].y = 60;
    ACTION* fx = openLocationBarLarge(0, 0, nullptr);
    ASSERT_NE(fx, nullptr);
    auto* work = static_cast<OPEN_FX_WORK*>(fx->yobi);
    // The effect grows to the size of bar and auto-map together, although the window it opens is
    // only 21 high.
    EXPECT_EQ(work->fullW, LOCATION_BAR_LARGE_W);
    EXPECT_EQ(work->fullH, LOCATION_BAR_LARGE_H);
    WINDOW* w = waitOpen(WINDOW_LOCATION_BAR);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 300);
    EXPECT_EQ(w->h, 21);
    // Open already: it closes and the effect starts where it stands.
    w->x = 320;
    fx = openLocationBarLarge(0, 0, nullptr);
    EXPECT_TRUE(w->flags & WF_CLOSE);
    EXPECT_EQ(static_cast<OPEN_FX_WORK*>(fx->yobi)->cx, 320 + LOCATION_BAR_LARGE_W / 2);
}

TEST_F(Bars, WaveButtonSendsTheGestureMarksItselfUntilThePlayerWalksAway)
{
    // Static, because the lambdas given to the hooks capture nothing and can only reach variables
    // of this kind.
    static int walked = 0;
    static int originX = -1, originY = -1;
    uiHooks.walkedAway = [](int dx, int dy) { return dx == 1 && dy == 1 ? walked : 0; };
    uiHooks.markWalkOriginAt = [](int x, int y) { originX = x, originY = y; };
    WINDOW* bar = openWindow(WINDOW_GESTURE_BAR);
    ASSERT_NE(bar, nullptr);
    played();
    const int wave = GB_BUTTON + 1;
    EXPECT_EQ(handle(bar, wave, 0), 0);
    // The button has three pictures: 244105 at rest, 244106 under the mouse and 244104 once it is
    // marked.
    EXPECT_EQ(graphic(bar, wave), 244105);
    EXPECT_EQ(handle(bar, wave, MF_OVER), 1);   // hovering takes the mouse
    EXPECT_EQ(graphic(bar, wave), 244106);
    EXPECT_STREQ(hintText, "\xBB\xD3\xCA\xD6\xA1\xA3         ");
    EXPECT_EQ(handle(bar, wave, PRESS), 1);
    // The request carries the player's grid position, 10 and 10, then the action code 12 of the
    // wave.
    EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_GESTURE, 10, 10, 12}}));
    EXPECT_EQ(motions, std::vector<int>{12});
    EXPECT_EQ(played(), std::vector<int>{51});
    EXPECT_EQ(originX, 10);
    EXPECT_EQ(originY, 10);
    handle(bar, wave, 0);
    EXPECT_EQ(graphic(bar, wave), 244104);
    for (int i = 0; i < GESTURE_BUTTONS; i++)
        EXPECT_EQ(gestureSelected[(size_t)i], i == 1) << i;

    // Another button moves the mark; a refused request still marks it.
    later(100);
    handle(bar, GB_BUTTON + 9, PRESS);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(gestureSelected[1], 0);
    EXPECT_EQ(gestureSelected[9], 1);

    update(bar);
    EXPECT_EQ(gestureSelected[9], 1);
    // The hook now reports that the player has left the spot, and the next update clears the
    // marks.
    walked = 1;
    update(bar);
    for (uint8_t m : gestureSelected)
        EXPECT_EQ(m, 0);
    // Put back because the static outlives the test and would spoil a repeated run.
    walked = 0;
}

TEST_F(Bars, ButtonsAskForTheirGestures)
{
    // The left column of nine buttons holds the even gestures and the right column the odd ones.
    // Button 10, for example, is second on the right: gesture 3, at x 29 and y 50.
    const int expected[GESTURE_BUTTONS] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 1, 3, 5, 7, 9, 11, 13, 15, 17};
    WINDOW* bar = openWindow(WINDOW_GESTURE_BAR);
    for (int i = 0; i < GESTURE_BUTTONS; i++) {
        // Long enough after the previous press for the next request to be accepted.
        later(501);
        handle(bar, GB_BUTTON + i, PRESS);
        ASSERT_EQ(sent.size(), (size_t)i + 1);
        EXPECT_EQ(sent.back().c, gestureActionCode[(size_t)expected[i]]) << i;
        EXPECT_EQ(bar->controls[GB_BUTTON + i].x, i < 9 ? 5 : 29);
        EXPECT_EQ(bar->controls[GB_BUTTON + i].y, 25 + 25 * (i % 9));
    }
}

TEST_F(Bars, GestureRequestLimitsAndRefusals)
{
    performGesture(GESTURE_WAVE);
    later(300);
    performGesture(GESTURE_WAVE);
    // Only 300 after the refused try but 600 after the first one, and it is sent. The wait
    // therefore counts from the last accepted gesture.
    later(300);
    performGesture(GESTURE_WAVE);
    EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_GESTURE, 10, 10, 12}, {HREQ_GESTURE, 10, 10, 12}}));
    EXPECT_EQ(motions, (std::vector<int>{12, 12}));

    struct Case {
        const char* name;
        int proc, wait;
        bool chara;
        int gesture;
    } refused[] = {
        {"battle", PROC_BATTLE, 0, true, 2},           {"event wait", PROC_FIELD, 1, true, 2},
        {"event wait 2", PROC_FIELD, 2, true, 2},      {"encounter wait", PROC_FIELD, 3, true, 2},
        {"no own character", PROC_FIELD, 0, false, 2}, {"negative gesture", PROC_FIELD, 0, true, -1},
        {"past the table", PROC_FIELD, 0, true, 18},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        sent.clear();
        // Rules out the time limit as the reason for a refusal, so that only the state of the case
        // can cause it.
        later(1000);
        procNo = c.proc;
        eventWait = (int16_t)(c.wait == 1);
        eventWait2 = (int16_t)(c.wait == 2);
        encountWait = (int16_t)(c.wait == 3);
        // The cast gives both lambdas the same return type, so they can convert to one function
        // pointer type.
        uiHooks.getPlayerChara = c.chara ? [] { return &ownChara; } : [] { return (ACTION*)nullptr; };
        performGesture(c.gesture);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(Bars, MountsAndOtherModelsOnlyStand)
{
    struct Case {
        int graphic, ride, gesture;
        int code, motion;
    } cases[] = {
        {100500, 1, 0, 31, 0},    // riding: sit becomes stand
        {100500, 1, 7, 5, 5},     // attack passes
        {104000, 0, 17, 31, 0},   // outside the families: rock becomes stand
        {100500, 0, 17, 17, 17}, {105000, 0, 16, 19, 19}, {106801, 0, 16, 31, 0},
        {110373, 0, 14, 18, 18}, {110374, 0, 3, 30, 1},   // walk passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphic * 100 + c.gesture);
        sent.clear();
        motions.clear();
        later(501);
        playerStatus.graphicNo = c.graphic;
        riding = c.ride;
        performGesture(c.gesture);
        EXPECT_EQ(sent, (std::vector<SentRequest>{{HREQ_GESTURE, 10, 10, c.code}}));
        EXPECT_EQ(motions, std::vector<int>{c.motion});
    }
    // The field's own model number, when it gives one, wins over the record.
    uiHooks.playerModelGraphic = [] { return 104000; };
    playerStatus.graphicNo = 100500;
    riding = 0;
    sent.clear();
    later(501);
    performGesture(GESTURE_ROCK);
    EXPECT_EQ(sent.back().c, 31);
}

}   // namespace
