/*
 * Drives the character status and details windows and the row of tabs that joins them to the
 * titles and own-profile windows. A test writes the global records (playerStatus, guildInfo,
 * unspentBonusPoints), runs frame() so that the open window picks them up, then reads the texts,
 * graphics and visibility of its controls. Presses go through click() or handle(), and sent() and
 * played() return what was sent and heard since they were last asked, so the order of these calls
 * matters. The records change only where a test writes them, which is how the tests show that a
 * press merely asks the server.
 */
#include <array>
#include <string>
#include <vector>

#include "char_support.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "windows/character/profile.h"
#include "windows/character/status.h"
#include "windows/character/titles.h"

namespace {

// Opens the status window at 40,60 before each test; the tab test relies on that place. The
// control count is compared with CSW_COUNT so that the CSW_ indexes used below fit the window.
class CharStatus : public CharWindowTest {
protected:
    void SetUp() override
    {
        CharWindowTest::SetUp();
        status = openAt(WINDOW_CHAR_STATUS, 40, 60);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // window.
        ASSERT_NE(status, nullptr);
        ASSERT_EQ(status->controlCount, CSW_COUNT);
    }

    // The look of bar b: per segment 0 hidden, else its graphic.
    std::vector<int> bar(int b)
    {
        std::vector<int> out;
        for (int k = 0; k < BAR_SEGMENTS; k++) {
            // The segments of all bars lie in one run of controls, ten to a bar: segment 2 of bar
            // 3 is CSW_BAR + 32.
            int i = CSW_BAR + BAR_SEGMENTS * b + k;
            // A hidden segment counts as 0 whatever graphic its control still holds.
            out.push_back(active(status, i) ? graphic(status, i) : 0);
        }
        return out;
    }

    WINDOW* status = nullptr;
};

// The segment count is the value divided by ten, rounded down and held between 0 and 10: 9 gives
// none, 37 gives three and 109 gives ten. One segment alone has its own graphic; from two on, the
// first is the left end, the last the right end, and those between are middles.
TEST_F(CharStatus, BarsShowOneSegmentPerTenPointsAndNeverMoreThanTen)
{
    // Bar 1's graphics: left, middle, right, single.
    constexpr int L = 244426, M = 244423, R = 244424, S = 244425;
    struct Case {
        int value;
        std::vector<int> look;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},   {9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-25, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {10, {S, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {25, {L, R, 0, 0, 0, 0, 0, 0, 0, 0}},  {37, {L, M, R, 0, 0, 0, 0, 0, 0, 0}},
        {100, {L, M, M, M, M, M, M, M, M, R}}, {109, {L, M, M, M, M, M, M, M, M, R}},
        {110, {L, M, M, M, M, M, M, M, M, R}}, {2000000000, {L, M, M, M, M, M, M, M, M, R}},
    };
    // The same window serves every case, so segments must also change their look: the first turns
    // from single to left between 10 and 25, the second from right end to middle between 25 and
    // 37.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        playerStatus.attributes[0] = c.value;
        frame();
        EXPECT_EQ(bar(0), c.look);
    }
    // The fourth bar has its own graphics; a high value goes on showing the
    // same ten segments, logged once.
    playerStatus.attributes[3] = 25;
    frame();
    EXPECT_EQ(bar(3), (std::vector<int>{244441, 244439, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The count spans the whole test, in which several values lay far outside the scale, so a
    // message per frame or per value would fail here.
    EXPECT_EQ(loggedAbout("attribute"), 1);
}

// Numbers are padded on the left to a fixed width: three places for the level, nine for
// experience, next and DP, four for each side of the LP pair. A next value of -1 prints a dash.
TEST_F(CharStatus, TextsFromTheRecordsAndNextAtMinusOne)
{
    std::strcpy(playerStatus.name, "Mira");
    playerStatus.level = 7;
    playerStatus.valueC13 = 0;
    playerStatus.valueC14 = -1;
    playerStatus.lp = 35;
    playerStatus.maxLp = 120;
    playerStatus.valueD11 = 4321;
    // A count of 0 hides both the text and its icon; the 5 written further down brings them back
    // as "x5".
    playerStatus.valueD14 = 0;
    playerStatus.valueD16 = 100400;
    playerStatus.injuryLevel = 40;
    frame();
    EXPECT_STREQ(text(status, CSW_NAME), "Mira");
    EXPECT_STREQ(text(status, CSW_LEVEL), "  7");
    EXPECT_STREQ(text(status, CSW_EXPERIENCE), "        0");
    EXPECT_STREQ(text(status, CSW_NEXT), "        -");
    EXPECT_STREQ(text(status, CSW_LP), "  35/ 120");
    EXPECT_STREQ(text(status, CSW_DP), "     4321");
    EXPECT_EQ(graphic(status, CSW_FACE), 100400);
    EXPECT_EQ(graphic(status, CSW_HEALTH), 243222);
    EXPECT_FALSE(active(status, CSW_COUNT_TEXT));
    EXPECT_FALSE(active(status, CSW_COUNT_ICON));

    // 0 is a real value for next and must print as a number, unlike the -1 before it.
    playerStatus.valueC14 = 0;
    playerStatus.valueD14 = 5;
    frame();
    EXPECT_STREQ(text(status, CSW_NEXT), "        0");
    EXPECT_STREQ(text(status, CSW_COUNT_TEXT), "x5");
    EXPECT_TRUE(active(status, CSW_COUNT_TEXT));
    EXPECT_TRUE(active(status, CSW_COUNT_ICON));
}

// An index past either end of its table gives an empty text instead of a read outside the table:
// 48 and -2 for titles, 32 and -5 for guild titles. For both title indexes -1 means none. A guild
// title of -1 also empties the guild name, although guildName still holds "Owls", while other bad
// values leave the name shown.
TEST_F(CharStatus, ServerIndexesOutOfRangeShowNothingAndAreLoggedOnce)
{
    std::strcpy(titleTable[5].name, "Hero");
    std::strcpy(guildInfo.guildName, "Owls");
    std::strcpy(guildTitles[2].name, "Elder");
    struct Case {
        int family, title, guildTitle;
        const char *familyText, *titleText, *guildText, *guildTitleText;
    } cases[] = {
        {3, 5, 2, "Fly", "Hero", "Owls", "Elder"},
        {10, 48, 32, "", "", "Owls", ""},
        {-1, -2, -5, "", "", "Owls", ""},
        {32767, 1000, 99, "", "", "Owls", ""},
        {0, -1, -1, "\xC8\xCB\xD0\xCD\xCF\xB5", "", "", ""},   // no title, no guild title
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        playerStatus.statusTextIndex = (int16_t)c.family;
        playerStatus.titleInUse = c.title;
        guildInfo.ownTitleIndex = c.guildTitle;
        frame();
        // The second frame meets the same bad index again, so a message written each frame would
        // raise the counts checked after the loop.
        frame();
        EXPECT_STREQ(text(status, CSW_FAMILY), c.familyText);
        // The flag must be set for every index, also when the text is empty.
        EXPECT_EQ(static_cast<CTL_TEXT_DATA*>(status->controls[CSW_FAMILY].data)->gbk, 1);
        EXPECT_STREQ(text(status, CSW_SPECIAL_TITLE), c.titleText);
        EXPECT_STREQ(text(status, CSW_GUILD), c.guildText);
        EXPECT_STREQ(text(status, CSW_GUILD_TITLE), c.guildTitleText);
    }
    EXPECT_EQ(loggedAbout("family"), 1);
    EXPECT_EQ(loggedAbout("special title"), 1);
    EXPECT_EQ(loggedAbout("guild title"), 1);
}

// Row 1 is the front, with the mark at x 227, and row 0 the back, at 263. "POS" carries no row, so
// pressing the button of the present row has to stay silent.
TEST_F(CharStatus, OnlyTheButtonOfTheOtherRowSendsPos)
{
    struct Case {
        int row;
        int markerX;
        int button;
        std::vector<std::string> lines;
        std::vector<int> sounds;
    } cases[] = {
        {1, 227, CSW_FRONT_ROW, {}, {}},
        {1, 227, CSW_BACK_ROW, {"POS"}, {51}},
        {0, 263, CSW_BACK_ROW, {}, {}},
        {0, 263, CSW_FRONT_ROW, {"POS"}, {51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.button);
        playerStatus.battleRow = (int16_t)c.row;
        click(status, c.button);
        EXPECT_EQ(status->controls[CSW_ROW_MARK].x, c.markerX);
        EXPECT_EQ(status->controls[CSW_ROW_MARK].y, 203);
        EXPECT_EQ(sent(), c.lines);
        EXPECT_EQ(played(), c.sounds);
        // The row changes only with the server's answer.
        EXPECT_EQ(playerStatus.battleRow, c.row);
    }
    // Hovering one button must also give the other its plain graphic back.
    hover(status, CSW_BACK_ROW);
    EXPECT_EQ(graphic(status, CSW_BACK_ROW), 244414);
    hover(status, CSW_FRONT_ROW);
    EXPECT_EQ(graphic(status, CSW_BACK_ROW), 244413);
    EXPECT_EQ(graphic(status, CSW_FRONT_ROW), 244417);
}

TEST_F(CharStatus, EachTabLeavesExactlyOneWindowOfTheRowOpenInThePlace)
{
    constexpr std::array<int, 4> kRow{WINDOW_CHAR_STATUS, WINDOW_CHAR_DETAILS, WINDOW_TITLES, WINDOW_OWN_PROFILE};
    // Lists the open windows in the order of kRow, not in the order they were opened; the expected
    // lists follow that order.
    auto openOnes = [&] {
        std::vector<int> out;
        for (int id : kRow)
            if (isOpen(id))
                out.push_back(id);
        return out;
    };
    // The profile tab's first look is replaced from the first frame on.
    EXPECT_EQ(graphic(status, CSW_PROFILE_TAB), 246032);
    frame();
    EXPECT_EQ(graphic(status, CSW_PROFILE_TAB), 246033);
    hover(status, CSW_PROFILE_TAB);
    EXPECT_EQ(graphic(status, CSW_PROFILE_TAB), 246034);

    // The steps form one walk: each tab belongs to the window opened by the step before, so they
    // can't be reordered freely. The walk ends on the status window, whose details tab is pressed
    // after the loop.
    struct Step {
        int tab;   // control of the tab in the window shown
        int to;
    } steps[] = {
        {CSW_DETAILS_TAB, WINDOW_CHAR_DETAILS}, {CDW_TITLES_TAB, WINDOW_TITLES}, {TTW_PROFILE_TAB, WINDOW_OWN_PROFILE},
        {PFW_STATUS_TAB, WINDOW_CHAR_STATUS},   {CSW_TITLES_TAB, WINDOW_TITLES}, {TTW_DETAILS_TAB, WINDOW_CHAR_DETAILS},
        {CDW_PROFILE_TAB, WINDOW_OWN_PROFILE},  {PFW_TITLES_TAB, WINDOW_TITLES}, {TTW_STATUS_TAB, WINDOW_CHAR_STATUS},
    };
    WINDOW* shown = status;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.to);
        click(shown, s.tab);
        EXPECT_EQ(played(), std::vector<int>{56});
        frame();
        EXPECT_EQ(openOnes(), std::vector<int>{s.to});
        // The tab replaces the window, so the pointer has to be looked up again before the next
        // click.
        shown = findOpenWindow(s.to);
        ASSERT_NE(shown, nullptr);
        // The new window takes over the place of the one it replaces, so 40,60 from SetUp survives
        // the whole walk.
        EXPECT_EQ(shown->x, 40);
        EXPECT_EQ(shown->y, 60);
    }

    // A tab whose window is open already changes nothing.
    WINDOW* details = openAt(WINDOW_CHAR_DETAILS, 330, 200);   // clear of the tab pressed
    frame();
    click(shown, CSW_DETAILS_TAB);
    frame();
    EXPECT_EQ(openOnes(), (std::vector<int>{WINDOW_CHAR_STATUS, WINDOW_CHAR_DETAILS}));
    EXPECT_EQ(details->x, 330);
    EXPECT_TRUE(played().empty());
}

class CharDetails : public CharWindowTest {
protected:
    void SetUp() override
    {
        CharWindowTest::SetUp();
        details = openAt(WINDOW_CHAR_DETAILS, 40, 60);
        ASSERT_NE(details, nullptr);
        ASSERT_EQ(details->controlCount, CDW_COUNT);
    }

    // One character per stat, in stat order: "01111" means that just the first button is hidden.
    std::string buttonsShown()
    {
        std::string out;
        for (int k = 0; k < POINT_STATS; k++)
            out += active(details, CDW_POINT_BUTTON + k) ? '1' : '0';
        return out;
    }

    WINDOW* details = nullptr;
};

// All points are the five values plus the bonus, and half is rounded down. With 33, 10, 10, 10, 0
// and a bonus of 4 the total is 67 and half is 33, so 33 is no longer below it and its button
// goes. In the last case the total is 6000000000; a 32-bit sum would wrap to 1705032704 and hide
// the first two buttons.
TEST_F(CharDetails, APointButtonShowsWhileItsValueIsBelowHalfOfAllPoints)
{
    struct Case {
        std::array<int, POINT_STATS> values;
        int bonus;
        const char* shown;
    } cases[] = {
        {{10, 10, 10, 10, 0}, 4, "11111"},   // half 22
        {{32, 10, 10, 10, 0}, 4, "11111"},   // total 66, half 33
        {{33, 10, 10, 10, 0}, 4, "01111"},   // total 67, half 33
        {{40, 40, 0, 0, 0}, 0, "00000"},     // no points: nothing, whatever the values
        {{0, 0, 0, 0, 0}, -3, "00000"},
        {{2000000000, 2000000000, 0, 0, 0}, 2000000000, "11111"},   // the total does not overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        for (int k = 0; k < POINT_STATS; k++)
            playerStatus.pointStats[k] = c.values[(size_t)k];
        unspentBonusPoints = c.bonus;
        frame();
        EXPECT_EQ(buttonsShown(), c.shown);
    }
}

// The number after "LVUP" is the index of the button, counted from 0.
TEST_F(CharDetails, APressSendsLevelUpOnlyWhileTheValueIsBelowHalf)
{
    playerStatus.pointStats[0] = 32;
    for (int k = 1; k < 4; k++)
        playerStatus.pointStats[k] = 10;
    unspentBonusPoints = 4;
    click(details, CDW_POINT_BUTTON + 3);
    EXPECT_EQ(sent(), std::vector<std::string>{"LVUP 3"});
    EXPECT_EQ(played(), std::vector<int>{78});
    click(details, CDW_POINT_BUTTON);
    EXPECT_EQ(sent(), std::vector<std::string>{"LVUP 0"});
    EXPECT_EQ(played(), std::vector<int>{78});
    // The values change only with the server's answer; a press after VIT
    // reached half takes the mouse and sends nothing.
    EXPECT_EQ(unspentBonusPoints, 4);
    // No frame() follows this change before the press, so the button is still up and the press
    // itself has to check the value again.
    playerStatus.pointStats[0] = 33;
    EXPECT_EQ(handle(details, CDW_POINT_BUTTON, PRESS), 1);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(played().empty());
    frame();
    EXPECT_FALSE(active(details, CDW_POINT_BUTTON));

    hover(details, CDW_POINT_BUTTON + 1);
    EXPECT_EQ(graphic(details, CDW_POINT_BUTTON + 1), 243005);
    EXPECT_STREQ(hintText, "\xC0\xCC \xBD\xBA\xC5\xD7\xC0\xCC\xC5\xCD\xBD\xBA\xBF\xA1 \xC6\xF7\xC0\xCE\xC6\xAE\xB8\xA6 "
                           "\xC7\xD2\xB4\xE7\xC7\xD5\xB4\xCF\xB4\xD9.");
}

// Plain values are padded to five places; the others get a plus sign and four places, so -2 reads
// "+  -2". The indexes checked show how an array is split over control runs: valueC16[2] is at
// CDW_ATK + 2 but valueC16[5] at CDW_MND + 2, so the second run starts at index 3. valueD1 splits
// after two entries.
TEST_F(CharDetails, DetailedValuesInTheirFormats)
{
    unspentBonusPoints = 12;
    playerStatus.pointStats[4] = 5;
    playerStatus.valueC16[2] = 77;   // AGL
    playerStatus.valueC16[5] = 9;    // CHM
    playerStatus.valueD5[0] = 3;     // POI
    playerStatus.valueD5[5] = -2;    // AMN
    playerStatus.valueD1[1] = 15;    // CTR
    playerStatus.valueD1[3] = 8;     // AVD
    playerStatus.valueC10[0] = 30;   // STM
    playerStatus.valueC10[2] = 44;   // INT
    frame();
    EXPECT_STREQ(text(details, CDW_BONUS), "   12");
    EXPECT_STREQ(text(details, CDW_POINT_VALUE + 4), "    5");
    EXPECT_STREQ(text(details, CDW_ATK + 2), "   77");
    EXPECT_STREQ(text(details, CDW_MND + 2), "    9");
    EXPECT_STREQ(text(details, CDW_POI), "+   3");
    EXPECT_STREQ(text(details, CDW_ITX + 2), "+  -2");
    EXPECT_STREQ(text(details, CDW_CRI + 1), "+  15");
    EXPECT_STREQ(text(details, CDW_HIT + 1), "+   8");
    EXPECT_STREQ(text(details, CDW_STM), "   30");
    EXPECT_STREQ(text(details, CDW_DEX + 1), "   44");
}

}   // namespace
