// The category search (60) and the search results (61) opened by the
// server's "PRW": the board by the search flags, the answers with their
// escapes, the keyword line over the pages and the chain of windows that
// closes behind 60 and 61.
#include <cstring>
#include <string>
#include <vector>

#include "core/profiles.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "profile_fixture.h"
#include "ui/edit.h"
#include "windows/character/profilesearch.h"
#include "windows/character/profileview.h"

namespace {

// Fills the three lists so that a name tells its list and record: "s3" is sale record 3. Sale and
// buy records share the ids from 100, so only the list number in an answer tells them apart, while
// the about ids start at 500. The tests then play the server with prw() and compare the window's
// controls and the lines it sends back.
class ProfileSearch : public ProfileWindowTest {
protected:
    void SetUp() override
    {
        ProfileWindowTest::SetUp();
        fillList(categoryTable.saleList, CATEGORY_COUNT, 100, "s");
        fillList(categoryTable.buyList, CATEGORY_COUNT, 100, "b");
        fillList(categoryTable.aboutList, 20, 500, "a");
        categoryTable.saleCount = CATEGORY_COUNT;
        categoryTable.aboutCount = 20;
    }

    // The escaped text of a reply as the line carries it.
    static std::string answer(int button, const std::string& text)
    {
        // onLine adds the escaping of the line itself. A part that was already escaped, such as a
        // keyword, is therefore escaped a second time.
        return reply(NO, OBJ, button, onLine(text.c_str()).c_str());
    }

    // The list number 1 and category 3 come first, then four fields for each row: an id, a number,
    // the name and the text. Choosing Bob's row sends back his id and name, "12|Bob".
    static std::string results() { return "1|3|11|7|Ann|swords|12|8|Bob|shields"; }
};

TEST_F(ProfileSearch, TheBoardOffersTheFirstRecordsOfEachListAndSearchesOnlyFlaggedOnes)
{
    // Record 1: buy only; 2: sale only; 3: both; record 5 free; About 1.
    // The fields after the last are missing: no flags.
    std::string flags = "0|2|1|3";
    for (int i = 4; i < CATEGORY_COUNT; i++)
        flags += "|0";
    // One flag value serves the sale and buy records of the same index: bit 1 opens the sale
    // record to the search, bit 2 the buy record. The about flags follow after CATEGORY_COUNT
    // values, here 0 for record 0 and 1 for record 1.
    flags += "|0|1";
    categoryTable.saleList[5].used = 0;
    // A keyword left from an earlier search, which must be gone by the end of the test.
    std::strcpy(profileSearchWindow.searchKeyword, "old");
    prw(38, flags);
    ASSERT_NE(openAndRun(WINDOW_PROFILE_SEARCH), nullptr);
    EXPECT_EQ(categoryTable.buyList[1].searchable, 1);
    EXPECT_EQ(categoryTable.saleList[1].searchable, 0);

    struct Cell {
        int cell;
        bool shown;
        const char* name;
        int color;
    };
    // Cells 0 to 31 show sale records 1 to 32, cells 32 to 63 the buy records and cells 64 to 78
    // about records 1 to 15; record 0 has no cell. Colour 0 marks a searchable record and 7 one
    // that is not. Cell 33 is buy record 2, whose flag 1 opens only the sale side, so it gets 7.
    const Cell cells[] = {
        {0, true, "s1", 7},   {1, true, "s2", 0},  {2, true, "s3", 0},   {4, false, "", 0},
        {31, true, "s32", 7}, {32, true, "b1", 0}, {33, true, "b2", 7},  {34, true, "b3", 0},
        {64, true, "a1", 0},  {65, true, "a2", 7}, {78, true, "a15", 7},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(activeOf(WINDOW_PROFILE_SEARCH, PSW_CELL + c.cell), c.shown);
        EXPECT_EQ(activeOf(WINDOW_PROFILE_SEARCH, PSW_CELL_TEXT + c.cell), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(textOf(WINDOW_PROFILE_SEARCH, PSW_CELL_TEXT + c.cell), c.name);
        EXPECT_EQ(colorOf(WINDOW_PROFILE_SEARCH, PSW_CELL_TEXT + c.cell), c.color);
    }
    const CONTROL& last = control(WINDOW_PROFILE_SEARCH, PSW_CELL + 78);
    EXPECT_EQ(last.x, 484 - 2);
    EXPECT_EQ(last.y, 78 + 20 * 14 - 2);

    // No mouse event, only the pointer over the cell. The helper moves the pointer away afterwards
    // but runs no further frame, so the hover picture and hint can still be read.
    on(WINDOW_PROFILE_SEARCH, PSW_CELL + 1, 0);
    EXPECT_EQ(graphicOf(WINDOW_PROFILE_SEARCH, PSW_CELL + 1), 246042);
    EXPECT_STREQ(hintText, "\xC0\xCC \xC4\xAB\xC5\xD7\xB0\xED\xB8\xAE\xB7\xCE\xBA\xCE\xC5\xCD "
                           "\xB0\xCB\xBB\xF6\xC7\xD5\xB4\xCF\xB4\xD9. ");

    struct Press {
        int cell;
        std::vector<std::string> sends;
    };
    // An answer holds the list number, the record's id and an empty last field: cell 32 is buy
    // record 1, so it gives "1|101|". Cells 0 and 65 are shown but not searchable, and pressing
    // them sends nothing.
    const Press presses[] = {
        {0, {}}, {32, {answer(0, "1|101|")}}, {1, {answer(0, "0|102|")}}, {64, {answer(0, "2|501|")}}, {65, {}},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.cell);
        on(WINDOW_PROFILE_SEARCH, PSW_CELL + p.cell);
        EXPECT_EQ(sent(), p.sends);
    }
    EXPECT_STREQ(profileSearchWindow.searchKeyword, "");
}

TEST_F(ProfileSearch, ResultsAnswerRowsAndPagesWithTheKeywordKeptOverPages)
{
    prw(39, results());
    ASSERT_NE(openAndRun(WINDOW_PROFILE_RESULTS), nullptr);
    EXPECT_EQ(textOf(WINDOW_PROFILE_RESULTS, SRW_ROW_TEXT + 1), "shields");
    EXPECT_EQ(textOf(WINDOW_PROFILE_RESULTS, SRW_ROW_NAME + 1), "Bob");
    EXPECT_TRUE(activeOf(WINDOW_PROFILE_RESULTS, SRW_ROW + 1));
    EXPECT_FALSE(activeOf(WINDOW_PROFILE_RESULTS, SRW_ROW + 2));
    // Rows without a result are hidden up to the last one checked, not left with old text.
    EXPECT_FALSE(activeOf(WINDOW_PROFILE_RESULTS, SRW_ROW_NAME + 19));
    EXPECT_EQ(profileSearchWindow.userSearchResults[0].number, 7);

    on(WINDOW_PROFILE_RESULTS, SRW_ROW + 1);
    EXPECT_EQ(sent(), std::vector<std::string>{answer(4, "12|Bob")});

    // A keyword with a separator is escaped inside the text, then again.
    on(WINDOW_PROFILE_RESULTS, SRW_KEYWORD_EDIT);
    ASSERT_EQ(pFocusEdit, &profileSearchWindow.keywordEdit);
    typeString("x|y");
    tick();
    EXPECT_STREQ(profileSearchWindow.searchKeyword, "x|y");
    EXPECT_FALSE(activeOf(WINDOW_PROFILE_RESULTS, SRW_KEYWORD_TEXT));
    char keyword[256];
    // The "|" in the keyword would otherwise split it into two fields. The expected text is built
    // with the same escapeString, so this checks where the escaping is applied, not how it is
    // spelled.
    escapeString("x|y", keyword, sizeof keyword);
    const std::string paged = std::string("1|3|") + keyword;
    for (int button : {SRW_NEXT, SRW_PREV, SRW_SEARCH}) {
        SCOPED_TRACE(button);
        on(WINDOW_PROFILE_RESULTS, button);
        // Each button answers with its own bit: 32 for the next page, 16 for the previous and 1
        // for a search. All three repeat the list and category of the results, "1|3", before the
        // keyword.
        int bit = button == SRW_NEXT ? 32 : button == SRW_PREV ? 16 : 1;
        EXPECT_EQ(sent(), std::vector<std::string>{answer(bit, paged)});
    }

    // The next page comes as a window opened afresh; the keyword stays.
    uiHooks.setChatInputFocus();
    prw(39, "1|3|13|0|Cid|bows");
    tick(3);
    ASSERT_NE(openAndRun(WINDOW_PROFILE_RESULTS), nullptr);
    EXPECT_EQ(textOf(WINDOW_PROFILE_RESULTS, SRW_ROW_NAME), "Cid");
    EXPECT_FALSE(activeOf(WINDOW_PROFILE_RESULTS, SRW_ROW + 1));
    EXPECT_TRUE(activeOf(WINDOW_PROFILE_RESULTS, SRW_KEYWORD_TEXT));
    EXPECT_EQ(textOf(WINDOW_PROFILE_RESULTS, SRW_KEYWORD_TEXT), "x|y");
}

// A row's text and name lie over the row's picture, not under it.
TEST_F(ProfileSearch, TheRowsTextsAreDrawnOverTheirPictures)
{
    prw(39, results());
    ASSERT_NE(openAndRun(WINDOW_PROFILE_RESULTS), nullptr);
    // Empties both drawing queues after the opening frames, so the order compared comes from a
    // single tick.
    dispCount = 0;
    clearTextQueue();
    tick();
    EXPECT_TRUE(textDrawnOver("Ann", 246060));
    EXPECT_TRUE(textDrawnOver("shields", 246060));
}

TEST_F(ProfileSearch, TheTitleShowsOnlyAKindAndCategoryTheListsHave)
{
    struct Case {
        int kind, category;
        const char* title;
        int picture;
    };
    // The list number picks the picture and the category picks the title, each checked on its own:
    // list 2 with category 100 keeps picture 246046 but has no title, as the about list has 20
    // records. The buy list has picture 0, the same as an unknown list, so only its title tells
    // them apart.
    const Case cases[] = {
        {0, 3, "s3", 246045}, {1, 3, "b3", 0}, {2, 0, "a0", 246046}, {2, 100, "", 246046},
        {2, -1, "", 246046},  {3, 1, "", 0},   {-1, 1, "", 0},       {1000000, 2, "", 0},
    };
    for (const Case& c : cases) {
        // The largest list number gives 1000000 * 1000 + 2, which still fits in a 32-bit int.
        SCOPED_TRACE(c.kind * 1000 + c.category);
        prw(39, std::to_string(c.kind) + "|" + std::to_string(c.category) + "|11|0|Ann|swords");
        tick(3);
        ASSERT_NE(openAndRun(WINDOW_PROFILE_RESULTS), nullptr);
        EXPECT_EQ(textOf(WINDOW_PROFILE_RESULTS, SRW_TITLE), c.title);
        EXPECT_EQ(graphicOf(WINDOW_PROFILE_RESULTS, SRW_TITLE_PICTURE), c.picture);
        // A bad list or category costs only the title; the rows after it are still read and shown.
        EXPECT_EQ(textOf(WINDOW_PROFILE_RESULTS, SRW_ROW_NAME), "Ann");
    }
}

// The chain 60, 61, 62, 63: closing one closes those after it; walking two
// cells away closes them all.
TEST_F(ProfileSearch, ClosingAWindowOfTheChainClosesTheWindowsAfterIt)
{
    constexpr int kChain[] = {WINDOW_PROFILE_SEARCH, WINDOW_PROFILE_RESULTS, WINDOW_PROFILE_VIEW,
                              WINDOW_MINI_MAIL_WRITE};
    constexpr int WALK = -1;
    struct Case {
        int closed;   // index into the chain, or WALK
        std::array<bool, 4> open;
    };
    const Case cases[] = {
        {0, {false, false, false, false}}, {1, {true, false, false, false}},     {2, {true, true, false, false}},
        {3, {true, true, true, false}},    {WALK, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        // Each round starts from the same cell, as the walking case ends on another one.
        standOn(40, 30);
        // Gold well above the mail cost, so the price cannot be what keeps the fourth window from
        // opening.
        playerStatus.gold = 5000;
        categoryTable.miniMailCost = 100;
        prw(38, "0");
        ASSERT_NE(openAndRun(WINDOW_PROFILE_SEARCH), nullptr);
        prw(39, results());
        ASSERT_NE(openAndRun(WINDOW_PROFILE_RESULTS), nullptr);
        prw(40, "12|Bob|30");
        ASSERT_NE(openAndRun(WINDOW_PROFILE_VIEW), nullptr);
        on(WINDOW_PROFILE_VIEW, PVW_MAIL);
        ASSERT_NE(openAndRun(WINDOW_MINI_MAIL_WRITE), nullptr);
        // The mail window is opened by a button, not by a "PRW", so the server window on record is
        // still the profile view, 40.
        EXPECT_EQ(serverWindowState.serverWindowType, 40);
        // The windows lie over each other: the close request of the one asked.
        if (c.closed == WALK)
            standOn(40, 32);
        else
            findOpenWindow(kChain[c.closed])->flags |= WF_CLOSE;
        tick(4);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(isOpen(kChain[k]), c.open[(size_t)k]) << k;
        // Only closing the mail window leaves the view on record. Closing the view or the results
        // clears the record even though earlier windows of the chain stay open.
        EXPECT_EQ(serverWindowState.serverWindowType, c.closed == 3 ? 40 : NO_SERVER_WINDOW);
        // Windows left open by this case would otherwise count as open in the next one.
        closeAllWindows();
        tick();
    }
}

}   // namespace
