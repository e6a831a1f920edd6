/*
 * Runs the album list and the album entry window on records written straight into the album file
 * in memory, then reads back control texts, graphics, active flags and queued sprites. Both
 * windows share the positions in albumWindows, so a test sets one, runs a frame and looks at what
 * the controls became. The tests cover the limits of scrolling and stepping, the new mark, the
 * half-step ratings and values out of range.
 */
#include "pet_support.h"

#include <array>

#include "core/album.h"
#include "core/charslot.h"
#include "graphics/displist.h"
#include "ui/controls.h"
#include "windows/character/albumwin.h"
#include "windows/character/petlist.h"

namespace {

constexpr int PULSE = -1;   // a left auto-repeat pulse instead of a press
constexpr int FULL = 244492, HALF = 244493;

class Album : public PetWindowTest {
protected:
    void SetUp() override
    {
        PetWindowTest::SetUp();
        // Must match the first index used by entry(), or the windows would read another
        // character's records.
        charSlotNo = 1;
    }

    static ALBUM_DATA& entry(int e) { return albumFile.entries[1][e]; }

    // Wipes the record first, so nothing of an earlier test value stays. Entry numbers count from
    // 1 while the index counts from 0: index 310 is entry 311.
    static ALBUM_DATA& addEntry(int e, const char* name, int isNew = 0)
    {
        ALBUM_DATA& d = entry(e);
        d = ALBUM_DATA{};
        d.present = 1;
        d.entryNo = e + 1;
        std::strcpy(d.name, name);
        d.isNew = (uint8_t)isNew;
        return d;
    }

    static void press(WINDOW* w, int control, int how)
    {
        if (how == PULSE) {
            mouse.pulses = MOUSE_HELD_LEFT;
            mouse.held = MOUSE_HELD_LEFT;
            hover(w, control);
            // Let go before the extra frame, so that frame does not run with the button held.
            mouse.held = 0;
            idle();
        } else {
            click(w, control);
        }
    }

    // The places of the sprites one frame of the windows queues (no
    // graphics are loaded: the numbers are told by their places).
    static std::vector<std::pair<int, int>> spritePlaces()
    {
        // Emptied first, so that only sprites queued by this one frame are collected.
        dispCount = 0;
        idle();
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < dispCount; i++)
            if (dispList[i].kind == DISP_SPRITE)
                out.emplace_back(dispList[i].x, dispList[i].y);
        return out;
    }
};

TEST_F(Album, TheListStopsWithEntries311To320)
{
    WINDOW* w = openAt(WINDOW_ALBUM_LIST, 38, 95);
    ASSERT_NE(w, nullptr);
    // The top stops at 310, which leaves ten rows for 310 to 319. A ten step is cut to fit, 305 to
    // 310, and still sounds 51. The down arrow sounds 55 when it arrives at 310 as well as when it
    // is stuck there, but the up arrow sounds 51 on arriving at 0.
    struct Case {
        int from, control, how, to, sound;
    } cases[] = {
        {308, AL_DOWN, PULSE, 309, 51},
        {309, AL_DOWN, PULSE, 310, 55},
        {310, AL_DOWN, PULSE, 310, 55},
        {1, AL_UP, PULSE, 0, 51},
        {0, AL_UP, PULSE, 0, 55},
        {305, AL_TEN_FORWARD, MOUSE_LEFT_DOWN, 310, 51},
        {5, AL_TEN_BACK, MOUSE_LEFT_DOWN, 0, 51},
        {100, AL_TEN_FORWARD, MOUSE_LEFT_DOWN, 110, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.control);
        albumWindows.albumTop = c.from;
        // Drops the sounds made so far, so the check below hears this press alone.
        heard();
        press(w, c.control, c.how);
        EXPECT_EQ(albumWindows.albumTop, c.to);
        EXPECT_EQ(heard(), std::vector<int>{c.sound});
    }

    addEntry(310, "first");
    addEntry(319, "last");
    albumWindows.albumTop = 310;
    // The frame run in here also refreshes the row texts checked next.
    std::vector<std::pair<int, int>> places = spritePlaces();
    EXPECT_STREQ(text(w, AL_NAME), "first");
    EXPECT_STREQ(text(w, AL_NAME + 9), "last");
    EXPECT_STREQ(text(w, AL_NAME + 1), "") << "entry 312 is not recorded";
    // Three digits for the rows of 311 and 320, at their places moved by (1, 4).
    for (int row : {0, 9})
        for (int x : {19, 25, 31})
            EXPECT_EQ(std::count(places.begin(), places.end(), std::make_pair(w->x + x + 1, w->y + 31 + 16 * row + 4)),
                      1)
                << row << " " << x;
    // Row 1 lies 16 pixels under row 0, and the digits start at 20, 26 and 32, so a sprite left of
    // 40 at that height would be a number.
    for (const auto& p : places)
        EXPECT_FALSE(p.second == w->y + 31 + 16 + 4 && p.first < w->x + 40) << "no number for an entry not recorded";

    // The thumb dragged to the bottom of its track shows the last page too.
    albumWindows.albumTop = 0;
    const CONTROL& track = w->controls[AL_TRACK];
    mouse.x = w->x + track.x + 2;
    mouse.y = w->y + track.y + track.h + 20;
    mouse.held = MOUSE_HELD_LEFT;
    mouse.y = w->y + track.y + track.h - 1;
    // The hold starts on the last pixel of the track. The next frame has the mouse 40 pixels
    // lower, outside the track, and the drag must go on and end at the last page.
    frame();
    mouse.y += 40;
    frame();
    mouse.held = 0;
    idle();
    EXPECT_EQ(albumWindows.albumTop, ALBUM_TOP_MAX);
}

TEST_F(Album, ViewingAnEntryClearsItsNewMark)
{
    addEntry(0, "slime", 1);
    addEntry(1, "bat", 0);
    WINDOW* w = openAt(WINDOW_ALBUM_LIST, 38, 95);
    ASSERT_NE(w, nullptr);
    idle();
    EXPECT_TRUE(active(w, AL_NEW));
    EXPECT_FALSE(active(w, AL_NEW + 1));
    EXPECT_FALSE(active(w, AL_NEW + 2));
    click(w, AL_ROW + 2);
    EXPECT_EQ(waitOpen(WINDOW_ALBUM_ENTRY), nullptr) << "an empty row opens nothing";
    click(w, AL_ROW);
    WINDOW* e = waitOpen(WINDOW_ALBUM_ENTRY);
    ASSERT_NE(e, nullptr);
    idle();
    EXPECT_EQ(entry(0).isNew, 0);
    EXPECT_STREQ(text(e, AE_NAME), "slime");
    idle();
    EXPECT_FALSE(active(w, AL_NEW)) << "the list's mark goes on its next frame";
    heard();
    click(w, AL_ROW + 1);
    // With the window already open a click on a row only changes the shared position, so the
    // window pointer stays the same.
    EXPECT_EQ(albumWindows.albumEntry, 1);
    EXPECT_EQ(findOpenWindow(WINDOW_ALBUM_ENTRY), e) << "the open window shows the other entry";
    EXPECT_EQ(heard(), std::vector<int>{56});
}

TEST_F(Album, TheEntryWindowStepsAndShowsOnlyNumbersForEntriesNotRecorded)
{
    ALBUM_DATA& d = addEntry(0, "slime");
    // These come back below: 120005 as the figure's animation, 6 as the family text, values6[9] as
    // the number 42, and the two ones as the pictures 244494 and 244496.
    d.value2 = 120005;
    d.value3 = 1;
    d.value4 = 1;
    d.value5 = 6;
    d.values6[9] = 42;
    WINDOW* w = openAt(WINDOW_ALBUM_ENTRY, 357, 90);
    ASSERT_NE(w, nullptr);
    idle();
    EXPECT_STREQ(text(w, AE_VALUE), "42");
    EXPECT_STREQ(text(w, AE_FAMILY), "\xD2\xB0\xCA\xDE\xCF\xB5");   // 野兽系
    EXPECT_EQ(graphic(w, AE_PICTURE), 244494);
    EXPECT_EQ(graphic(w, AE_PICTURE + 1), 244496);
    auto* figure = static_cast<CTL_ANIM_DATA*>(w->controls[AE_FIGURE].data)->task;
    EXPECT_EQ(figure->animNo, 120005);
    EXPECT_EQ(figure->dir, 5);

    // Steps are cut at both ends of 0 to 319: 315 plus ten gives 319, and 5 less ten gives 0.
    struct Case {
        int from, button, to;
    } cases[] = {
        {0, AE_ONE_BACK, 0},        {0, AE_TEN_FORWARD, 10}, {315, AE_TEN_FORWARD, 319},
        {319, AE_ONE_FORWARD, 319}, {5, AE_TEN_BACK, 0},     {7, AE_ONE_BACK, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.button);
        albumWindows.albumEntry = c.from;
        press(w, c.button, PULSE);
        EXPECT_EQ(albumWindows.albumEntry, c.to);
    }
    // Index 6 was never added. The window stays open and shows the number 7, padded to three
    // places, with the other controls checked here inactive.
    albumWindows.albumEntry = 6;
    idle();
    EXPECT_NE(findOpenWindow(WINDOW_ALBUM_ENTRY), nullptr);
    EXPECT_STREQ(text(w, AE_NUMBER), "  7");
    EXPECT_STREQ(text(w, AE_COUNTER), "  7/320");
    for (int i :
         {(int)AE_FIGURE, (int)AE_NAME, (int)AE_VALUE, (int)AE_FAMILY, (int)AE_PICTURE, (int)AE_BAR, (int)AE_RATING})
        EXPECT_FALSE(active(w, i)) << i;
}

TEST_F(Album, RatingsInHalfSteps)
{
    // Icon j is full from value 2j + 1 and half at exactly 2j. Value 2 therefore makes icon 0 full
    // and icon 1 half, and 9 fills all five. Values outside 0 to 9 show no icon.
    struct Case {
        int value;
        std::array<int, 5> icons;
    } cases[] = {
        {-1, {0, 0, 0, 0, 0}},
        {0, {HALF, 0, 0, 0, 0}},
        {1, {FULL, 0, 0, 0, 0}},
        {2, {FULL, HALF, 0, 0, 0}},
        {9, {FULL, FULL, FULL, FULL, FULL}},
        {10, {0, 0, 0, 0, 0}},
    };
    ALBUM_DATA& d = addEntry(3, "imp");
    WINDOW* w = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        for (int j = 0; j < 5; j++)
            EXPECT_EQ(albumRatingIcon(c.value, j), c.icons[(size_t)j]) << j;
        d.values6[2] = c.value;   // the third rating row
        albumWindows.albumEntry = 3;
        // Opened once, on the first case. Later cases change the record under the open window,
        // which must pick the new value up on its next frame.
        if (!w)
            w = openAt(WINDOW_ALBUM_ENTRY, 357, 90);
        idle();
        for (int j = 0; j < 5; j++) {
            // Each rating row has five icons, so values6[2] is shown by controls AE_RATING + 10 to
            // + 14.
            int i = AE_RATING + 5 * 2 + j;
            EXPECT_EQ(active(w, i), c.icons[(size_t)j] != 0) << j;
            // A hidden icon's graphic is not compared, since only its active flag matters.
            if (c.icons[(size_t)j]) {
                EXPECT_EQ(graphic(w, i), c.icons[(size_t)j]);
            }
        }
    }
}

TEST_F(Album, BadBytesFromTheFileShowNothingWrong)
{
    ALBUM_DATA& d = addEntry(0, "");
    std::memset(d.name, 'x', sizeof d.name);   // no terminator
    d.value3 = 5;
    d.value4 = 3;
    d.value5 = 77;
    // The two bars take their values from here: one far too large must fill exactly its own
    // segments, and a negative one must fill none.
    d.values6[5] = 100000;
    d.values6[6] = -7;
    albumWindows.albumEntry = 0;
    WINDOW* w = openAt(WINDOW_ALBUM_ENTRY, 357, 90);
    WINDOW* list = openAt(WINDOW_ALBUM_LIST, 38, 95);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(list, nullptr);
    idle();
    // The text has to end at 17 characters although the record's name holds no terminator.
    EXPECT_EQ(std::string(text(w, AE_NAME)), std::string(17, 'x'));
    EXPECT_EQ(std::string(text(list, AL_NAME)), std::string(17, 'x'));
    EXPECT_STREQ(text(w, AE_FAMILY), "");
    EXPECT_FALSE(active(w, AE_PICTURE));
    EXPECT_FALSE(active(w, AE_PICTURE + 1));
    int first = 0, second = 0;
    for (int s = 0; s < PET_BAR_SEGMENTS; s++) {
        first += active(w, AE_BAR + s);
        second += active(w, AE_BAR + PET_BAR_SEGMENTS + s);
    }
    EXPECT_EQ(first, PET_BAR_SEGMENTS);
    EXPECT_EQ(second, 0);
    // Neither position exists. One frame must pull them back to the nearest valid ones, 319 for
    // the entry and 0 for the list top.
    albumWindows.albumEntry = 4000;
    albumWindows.albumTop = -20;
    idle();
    EXPECT_EQ(albumWindows.albumEntry, 319);
    EXPECT_EQ(albumWindows.albumTop, 0);
}

}   // namespace
