// The objects on the harbour's row y = 14 played in the real client against
// demo.script: walking into Moss, the guild monster, opens her window with
// her name and description; the master renames her by typing a new name
// and Enter, the server's refresh shows it, and the close button answers
// "C". Walking into the board opens its first page of four messages; a
// message typed into the writing area and written comes back as the first
// of page 1; the next and previous page buttons turn the page. Walking into
// Tove opens the category search; a category brings its users, a user his
// profile. Every reply is read back from the server's log as written, every
// step is judged on the screen after the server's answer. The walks come to
// each object from the south, so that no figure stands in the still part of
// the map when a walk ends.
#include "town_people.h"

namespace {

using namespace road;

struct Cell {
    int x, y;
};
// The way from the start to the row y = 16, off the gates and the event
// tile, and the cells south of each object.
constexpr Cell kWayEast[] = {{16, 16}, {20, 16}, {24, 16}};
constexpr Cell MOSS = {24, 14}, BOARD = {28, 14}, TOVE = {32, 14};
constexpr Cell BELOW_BOARD = {28, 16}, BELOW_TOVE = {32, 16};
// The objects' window numbers (as the server opens them) and ids.
constexpr int MOSS_NO = 62, MOSS_OBJ = 332;
constexpr int BOARD_NO = 63, BOARD_OBJ = 333;
constexpr int SEARCH_NO = 64, RESULTS_NO = 65, TOVE_OBJ = 334;

// The guild monster window at (100, 100): its name, the name's press area,
// the rename button (lit while the rename field holds the keyboard), the
// close button, the description.
constexpr Box MONSTER = {100, 100, 331, 405};
constexpr Box MONSTER_NAME = {157, 128, 307, 144};
constexpr int NAME_X = 200, NAME_Y = 136;
constexpr Box RENAME_BUTTON = {265, 143, 322, 160};
constexpr int MONSTER_CLOSE_X = 316, MONSTER_CLOSE_Y = 113;
constexpr Box MONSTER_LINES = {117, 162, 310, 316};

// The board at (5, 20): its messages, the first message's text lines, the
// writing area and the write, page and close buttons.
constexpr Box BOARD_WINDOW = {5, 20, 639, 444};
// A window holds still but for an input line's blinking caret (one glyph
// with its shadow).
constexpr int CARET_PIXELS = 30;
constexpr Box BOARD_MESSAGES = {20, 55, 620, 350};
constexpr Box FIRST_MESSAGE_TEXT = {100, 90, 520, 140};
// Two pages differ in less of the window than the map of a closed board.
constexpr int BOARD_PAGES_DIFFER = 30;
constexpr int WRITE_AREA_X = 200, WRITE_AREA_Y = 392;
constexpr int WRITE_X = 567, WRITE_Y = 392;
constexpr int NEXT_X = 589, PREV_X = 549, PAGE_Y = 370;
constexpr int BOARD_CLOSE_X = 604, BOARD_CLOSE_Y = 34;
// The board's reply bits.
constexpr int WRITE_BIT = 1, BACK_BIT = 16, NEXT_BIT = 32;

// The category search at (5, 20): the first sale category's cell; the
// results at (5, 20): the first row; the profile view at (5, 20).
constexpr Box CATEGORIES = {5, 20, 639, 444};
constexpr int FIRST_CATEGORY_X = 75, FIRST_CATEGORY_Y = 102;
constexpr Box RESULTS = {5, 20, 310, 418};
constexpr int FIRST_ROW_X = 120, FIRST_ROW_Y = 73;
constexpr Box PROFILE = {5, 20, 322, 270};

class TownObjects : public TownPeople {
protected:
    TownObjects() { shots = "objects"; }
    // A window reply's log line where the player stands, the button in
    // the wire's base 62.
    std::string answer(int windowNo, int object, int button, const std::string& text) const
    {
        return "RECV WN " + b62(cellX) + " " + b62(cellY) + " " + b62(windowNo) + " " + b62(object) + " " +
               b62(button) + " " + text + " \n";
    }
    std::string log() { return readAll(dir / "server.log"); }
    // Grabs until done holds and the box holds still (but for a caret) for
    // three grabs 100 ms apart; kept as name.
    template <class Done> bool settlesWhen(const Box& box, x11::Image& shot, const std::string& name, Done done)
    {
        x11::Image last = x11::grabScreen();
        int still = 0;
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            still = done(s) && changed(last, s, box) <= CARET_PIXELS ? still + 1 : 0;
            last = s;
            if (still < 3)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return still >= 3;
        });
    }
    // The box differs from before over at least share percent (0: in any
    // pixel, as a changed text does) and holds still.
    bool settles(const x11::Image& before, const Box& box, int share, x11::Image& shot, const std::string& name)
    {
        return settlesWhen(box, shot, name, [&](const x11::Image& s) {
            return share > 0 ? changedShare(before, s, box) >= share : changed(before, s, box) > 0;
        });
    }
    // The board stands again as on the grab open (its frame and buttons,
    // not the map of a closed board) and its messages are as differ says.
    template <class Differ>
    bool boardAgain(const x11::Image& open, x11::Image& shot, const std::string& name, Differ differ)
    {
        return settlesWhen(BOARD_MESSAGES, shot, name, [&](const x11::Image& s) {
            return changedShare(open, s, BOARD_WINDOW) < BOARD_PAGES_DIFFER && differ(s);
        });
    }
    // Grabs until most of the box differs from the open window's grab: the
    // map shows in its place (its figures move); kept as name.
    bool goes(const x11::Image& open, const Box& box, x11::Image& shot, const std::string& name)
    {
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) { return changedShare(open, s, box) >= 60; });
    }
    // Clicks at (x, y) until the server has logged what once more.
    bool clickUntilLogged(int x, int y, const std::string& what)
    {
        size_t before = count(what);
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(x, y);
            moveTo(AWAY_X, AWAY_Y);
            if (waitFor(3000, [&] { return count(what) > before; }))
                return true;
        }
        return false;
    }
    // Presses Moss's name until the rename button lights: the rename
    // field holds the keyboard.
    bool renaming(const x11::Image& open)
    {
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(NAME_X, NAME_Y);
            moveTo(AWAY_X, AWAY_Y);
            x11::Image shot;
            if (x11::grabUntil(3000, shot, [&](const x11::Image& s) { return changed(open, s, RENAME_BUTTON) > 0; }))
                return true;
        }
        return false;
    }
    bool walkEast()
    {
        for (const Cell& c : kWayEast)
            if (!walkTo(c.x, c.y))
                return false;
        return true;
    }
};

TEST_F(TownObjects, MonsterRenamedBoardWrittenAndPagedProfileViewed)
{
    x11::Image town, shot;
    if (!inTown(town))
        return;
    ASSERT_TRUE(walkEast()) << log();

    // Moss: her window with her name and description.
    x11::Image before = x11::grabScreen();
    ASSERT_TRUE(talkTo(MOSS.x, MOSS.y)) << log();
    ASSERT_TRUE(windowOpens(before, MONSTER, shot, "objects-1-moss", true)) << "the monster window did not open";
    const x11::Image moss = shot;

    // The master renames her: the name pressed, typed anew, Enter; the
    // name escaped, then the whole text. The server's refresh shows the
    // new name, the description as it was.
    const size_t opened = count("SEND WN ");
    ASSERT_TRUE(renaming(moss)) << "the rename field did not take the keyboard";
    x11::xdo("key --delay 80 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    x11::xdo("type --delay 80 'Kelp, Tide'");
    x11::xdo("key Return");
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("SEND WN ") > opened; })) << log();
    EXPECT_EQ(count(answer(MOSS_NO, MOSS_OBJ, 0, R"(N\\zKelp\\yc\STide)")), 1u) << log();
    EXPECT_TRUE(logHas("SEND WN 32 0 62 332 Kelp, Tide|Moss sleeps")) << log();
    EXPECT_TRUE(settles(moss, MONSTER_NAME, 0, shot, "objects-2-renamed")) << "the new name did not show";
    EXPECT_EQ(changed(moss, shot, MONSTER_LINES), 0);

    // The close button: "C" once, the window goes.
    x11::Image open = x11::grabScreen();
    const std::string closed = answer(MOSS_NO, MOSS_OBJ, 0, "C");
    ASSERT_TRUE(clickUntilLogged(MONSTER_CLOSE_X, MONSTER_CLOSE_Y, closed)) << log();
    EXPECT_TRUE(goes(open, MONSTER, shot, "objects-3-moss-closed")) << "the monster window did not close";
    EXPECT_EQ(count(closed), 1u) << log();

    // The board: its first page of four messages.
    ASSERT_TRUE(walkTo(BELOW_BOARD.x, BELOW_BOARD.y)) << log();
    before = x11::grabScreen();
    ASSERT_TRUE(talkTo(BOARD.x, BOARD.y)) << log();
    ASSERT_TRUE(settles(before, BOARD_WINDOW, 60, shot, "objects-4-board")) << "the board did not open";
    const x11::Image page1 = shot;

    // A message typed into the writing area and written: the board comes
    // back on page 1 with it first.
    clickAt(WRITE_AREA_X, WRITE_AREA_Y);
    moveTo(AWAY_X, AWAY_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x11::xdo("type --delay 80 'Selling a boat, ask Arin.'");
    keep("objects-5-typed");
    const size_t pages = count("SEND WN 21 ");
    const std::string written = answer(BOARD_NO, BOARD_OBJ, WRITE_BIT, R"(Selling\Sa\Sboat\\c\Sask\SArin.)");
    ASSERT_TRUE(clickUntilLogged(WRITE_X, WRITE_Y, written)) << log();
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("SEND WN 21 ") > pages; })) << log();
    EXPECT_TRUE(logHas("SEND WN 21 32 63 333 Harbour Board|240100|1798372800|1|Arin|Selling a boat, ask Arin.|"));
    EXPECT_TRUE(boardAgain(page1, shot, "objects-6-written", [&](const x11::Image& s) {
        return changed(page1, s, FIRST_MESSAGE_TEXT) > 0;
    })) << "the message did not show";
    const x11::Image withMessage = shot;

    // The next page and back: each a line, each a page on the screen.
    ASSERT_TRUE(clickUntilLogged(NEXT_X, PAGE_Y, answer(BOARD_NO, BOARD_OBJ, NEXT_BIT, ""))) << log();
    EXPECT_TRUE(boardAgain(withMessage, shot, "objects-7-page-2", [&](const x11::Image& s) {
        return changedShare(withMessage, s, BOARD_MESSAGES) >= 5;
    })) << "the page did not turn";
    const x11::Image page2 = shot;
    ASSERT_TRUE(clickUntilLogged(PREV_X, PAGE_Y, answer(BOARD_NO, BOARD_OBJ, BACK_BIT, ""))) << log();
    EXPECT_TRUE(boardAgain(page2, shot, "objects-8-page-1", [&](const x11::Image& s) {
        return changed(withMessage, s, BOARD_MESSAGES) == 0;
    })) << "page 1 did not come back as it was";
    open = shot;
    clickAt(BOARD_CLOSE_X, BOARD_CLOSE_Y);
    moveTo(AWAY_X, AWAY_Y);
    EXPECT_TRUE(goes(open, BOARD_WINDOW, shot, "objects-9-board-closed")) << "the board did not close";

    // Tove: the categories; the first sale category (id 12) brings its
    // users; the first of them, Nora, her profile.
    ASSERT_TRUE(walkTo(BELOW_TOVE.x, BELOW_TOVE.y)) << log();
    before = x11::grabScreen();
    ASSERT_TRUE(talkTo(TOVE.x, TOVE.y)) << log();
    ASSERT_TRUE(settles(before, CATEGORIES, 60, shot, "objects-10-categories")) << "the categories did not open";
    const x11::Image categories = shot;
    ASSERT_TRUE(clickUntilLogged(FIRST_CATEGORY_X, FIRST_CATEGORY_Y, answer(SEARCH_NO, TOVE_OBJ, 0, R"(0\\z12\\z)")))
        << log();
    ASSERT_TRUE(settles(categories, RESULTS, 20, shot, "objects-11-results")) << "the results did not open";
    const x11::Image results = shot;
    ASSERT_TRUE(clickUntilLogged(FIRST_ROW_X, FIRST_ROW_Y, answer(RESULTS_NO, TOVE_OBJ, 4, R"(3001\\zNora)"))) << log();
    EXPECT_TRUE(logHas("SEND PRW 40 0 66 334 3001|Nora|28|")) << log();
    EXPECT_TRUE(settles(results, PROFILE, 20, shot, "objects-12-profile")) << "the profile did not show";
}

}   // namespace
