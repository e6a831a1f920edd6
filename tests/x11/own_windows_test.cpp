// The player's own windows played in the real client against items.script:
// after the log-in Ctrl+E opens the bag with the items the server sent, an
// item is carried to a free slot and a potion used by a double-click, and
// an item's tooltip shows under the mouse; Ctrl+Q opens the character
// windows, where a bonus point is spent; Ctrl+R opens the pet list, where
// a pet is set to stand by. Then a step meets a battle, and the potion is
// used from the battle's item window. Every request is read back from the
// server's log, line for line, and each answer from the screen.
#include "battle_window.h"

namespace {

using namespace road;

// The bag of the item window (at 340, 120): cell i (slot 8 + i) has its
// centre here, five to a row. An icon is 40 x 40 about the centre, its
// number in the middle; its top corners show the icon's own colour.
constexpr int BAG_FIRST_X = 387, BAG_FIRST_Y = 193, BAG_STEP = 50;
constexpr int BAG_CELLS = 20;
// Slots 8-19 hold the server's items; 20-27 are free.
constexpr int USED_CELLS = 12;
constexpr int POTION_CELL = 0, HERB_CELL = 1, SHIELD_CELL = 2, FREE_CELL = 12;
// The item window, and its bottom row, free of items.
constexpr Box ITEM_WINDOW = {340, 120, 618, 379};
constexpr Box BAG_FREE_ROW = {363, 318, 613, 366};
// The tooltip box (247 x 164) of a cell right of the screen's middle and
// above its middle row: left of the mouse by 257 and below it by 60.
constexpr int TIP_W = 247, TIP_H = 164, TIP_LEFT = 257, TIP_BELOW = 60;
// The character windows (at 15, 97): the details tab, and the point
// button of VIT on the details window.
constexpr Box CHAR_WINDOW = {15, 97, 330, 358};
constexpr int DETAILS_TAB_X = 238, DETAILS_TAB_Y = 340;
constexpr Box VIT_BUTTON = {110, 146, 119, 155};
constexpr Box CHAR_PANEL = {30, 125, 315, 320};
// The pet list (at 3, 85): the standby buttons of the first two rows,
// Pochi's (standing by) and Tama's (resting).
constexpr Box PET_LIST = {3, 85, 326, 366};
constexpr Box POCHI_STANDBY = {289, 140, 310, 156};
constexpr Box TAMA_STANDBY = {289, 188, 310, 204};
// The battle's item window: the potion's cell.
constexpr int BATTLE_POTION_X = 147, BATTLE_POTION_Y = 173;
// Where the mouse rests, over no window and no figure.
constexpr int AWAY_X = 630, AWAY_Y = 445;

// The lines the client sends, as the server logs them: the move of the
// shield (slot 10) to slot 20, whole; the potion (slot 8) used where the
// player stands (20, 15); a point on VIT; both pets standing by; the
// potion in the battle, on the player's own place.
const std::vector<std::string> kRequests = {
    "RECV MI a k -1 \n", "RECV ID k f 8 0 \n", "RECV LVUP 0 \n", "RECV KS 1 1 0 0 0 \n", "RECV B I|8|0 \n",
};

class OwnWindows : public BattleScreen {
protected:
    const char* script() const override { return "items.script"; }

    static int cellX(int cell) { return BAG_FIRST_X + BAG_STEP * (cell % 5); }
    static int cellY(int cell) { return BAG_FIRST_Y + BAG_STEP * (cell / 5); }
    static void moveTo(int x, int y)
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y));
    }
    static void doubleClickAt(int x, int y)
    {
        moveTo(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        x11::xdo("click --repeat 2 --delay 80 1");
    }

    // The colour an icon shows at (x, y), or 0 when its two top corners
    // differ (no icon, or one half covered).
    uint32_t iconAt(const x11::Image& s, int x, int y) const
    {
        uint32_t a = s.pixel(wx + x - 15, wy + y - 15), b = s.pixel(wx + x + 15, wy + y - 15);
        return a == b ? a : 0;
    }
    uint32_t cellIcon(const x11::Image& s, int cell) const { return iconAt(s, cellX(cell), cellY(cell)); }

    // The bag's ground, where no item lies.
    uint32_t bagGround(const x11::Image& s) const
    {
        int share = 0;
        uint32_t c = mainColour(s, BAG_FREE_ROW, &share);
        return share >= 95 ? c : 0;
    }
    // The bag shows an icon on each cell in used and its ground on the others.
    bool bagShows(const x11::Image& s, const std::vector<bool>& used) const
    {
        uint32_t ground = bagGround(s);
        if (!ground)
            return false;
        for (int c = 0; c < BAG_CELLS; c++) {
            uint32_t icon = cellIcon(s, c);
            if (used[(size_t)c] ? (icon == 0 || icon == ground) : icon != ground)
                return false;
        }
        return true;
    }

    // Grabs until done holds and the box shows the same in two grabs in a
    // row (a window that opens slides or fades in); kept as name.
    template <class Done> bool settled(const Box& box, x11::Image& shot, const std::string& name, Done done)
    {
        x11::Image last = x11::grabScreen();
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            bool ok = done(s) && changedShare(last, s, box) == 0;
            last = s;
            return ok;
        });
    }

    // A button's colour (its number lies on it), 0 when no colour holds
    // most of it.
    uint32_t buttonColour(const x11::Image& s, const Box& box) const
    {
        int share = 0;
        uint32_t c = mainColour(s, box, &share);
        return share >= 50 ? c : 0;
    }

    // Clicks until the server's log has one line more that holds what; no
    // click is repeated once a line came.
    bool requestByClick(int x, int y, const std::string& what)
    {
        size_t before = count(what);
        clickAt(x, y);
        bool sent = waitFor(LOG_WAIT_MS, [&] { return count(what) > before; });
        moveTo(AWAY_X, AWAY_Y);
        return sent;
    }

    // The tooltip box stands at its place: one colour over most of it
    // (the name, the text and the box's own number lie on it), along its
    // left and top edges inside, and not just outside them.
    bool tipAt(const x11::Image& s, int x, int y, uint32_t* colour) const
    {
        int share = 0;
        *colour = mainColour(s, {x, y, x + TIP_W, y + TIP_H}, &share);
        auto edge = [&](int x1, int y1, int x2, int y2) {
            int n = 0, all = 0;
            for (int yy = y1; yy < y2; yy++)
                for (int xx = x1; xx < x2; xx++, all++)
                    n += s.pixel(wx + xx, wy + yy) == *colour;
            return n * 100 / all;
        };
        return share >= 60 && edge(x + 1, y + 30, x + 3, y + TIP_H - 30) >= 95 &&
               edge(x + 30, y + 1, x + TIP_W - 30, y + 3) >= 95 && edge(x - 3, y + 30, x - 1, y + TIP_H - 30) < 50 &&
               edge(x + 30, y - 3, x + TIP_W - 30, y - 1) < 50;
    }
};

TEST_F(OwnWindows, BagCharacterPetsAndTheBattleItem)
{
    logInToTheTown();
    if (HasFatalFailure())
        return;
    x11::Image town, shot;
    // The entry's effect is over when the field fills the screen; the
    // place-name box shows for two seconds after the entry.
    ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, town, [&](const x11::Image& s) { return fieldWhole(s); }))
        << "the field's entry did not end: " << x11::keepImage(town, "own-0-town-timeout");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    moveTo(AWAY_X, AWAY_Y);
    town = x11::grabScreen();

    // Ctrl+E: the bag with the server's twelve items.
    std::vector<bool> used(BAG_CELLS);
    for (int c = 0; c < USED_CELLS; c++)
        used[(size_t)c] = true;
    ctrlKey('e');
    ASSERT_TRUE(settled(ITEM_WINDOW, shot, "own-1-bag", [&](const x11::Image& s) { return bagShows(s, used); }))
        << "the bag did not show the items";
    const uint32_t potion = cellIcon(shot, POTION_CELL), shield = cellIcon(shot, SHIELD_CELL);
    x11::Image bag = shot;

    // The shield is carried to the first free slot: a click takes it up,
    // the icon follows the mouse, a click puts it down.
    auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
    bool carried = false;
    while (!carried && Clock::now() < deadline) {
        clickAt(cellX(SHIELD_CELL), cellY(SHIELD_CELL));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        moveTo(cellX(FREE_CELL), cellY(FREE_CELL));
        carried = x11::grabUntil(3000, shot, [&](const x11::Image& s) { return cellIcon(s, FREE_CELL) == shield; });
    }
    ASSERT_TRUE(carried) << x11::keepImage(shot, "own-2-carry-timeout");
    x11::keepImage(shot, "own-2-carry");
    ASSERT_TRUE(requestByClick(cellX(FREE_CELL), cellY(FREE_CELL), "RECV MI ")) << readAll(dir / "server.log");
    used[SHIELD_CELL] = false;
    used[FREE_CELL] = true;
    ASSERT_TRUE(settled(ITEM_WINDOW, shot, "own-3-moved", [&](const x11::Image& s) {
        return bagShows(s, used) && cellIcon(s, FREE_CELL) == shield;
    })) << "the shield did not move";

    // A double-click uses the potion.
    size_t uses = count("RECV ID ");
    doubleClickAt(cellX(POTION_CELL), cellY(POTION_CELL));
    EXPECT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("RECV ID ") > uses; })) << readAll(dir / "server.log");
    keep("own-4-used");

    // The tooltip: none with the mouse away, the box left of and below the
    // herb under it.
    moveTo(AWAY_X, AWAY_Y);
    const int tipX = cellX(HERB_CELL) - TIP_LEFT, tipY = cellY(HERB_CELL) + TIP_BELOW;
    uint32_t tip = 0;
    ASSERT_TRUE(settled(ITEM_WINDOW, shot, "own-5-no-tip",
                        [&](const x11::Image& s) { return !tipAt(s, tipX, tipY, &tip) && bagShows(s, used); }));
    moveTo(cellX(HERB_CELL), cellY(HERB_CELL));
    ASSERT_TRUE(
        shows(SCREEN_WAIT_MS, shot, "own-6-tip", [&](const x11::Image& s) { return tipAt(s, tipX, tipY, &tip); }))
        << "no tooltip box at " << tipX << ", " << tipY;
    EXPECT_NE(tip, bagGround(bag));
    moveTo(AWAY_X, AWAY_Y);

    // Ctrl+Q: the character status window; its details tab, then a point
    // on VIT.
    ctrlKey('q');
    x11::Image status;
    ASSERT_TRUE(settled(CHAR_WINDOW, status, "own-7-character", [&](const x11::Image& s) {
        return changedShare(town, s, CHAR_WINDOW) > 60;
    })) << "the character window did not open";
    deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
    bool details = false;
    while (!details && Clock::now() < deadline) {
        clickAt(DETAILS_TAB_X, DETAILS_TAB_Y);
        moveTo(AWAY_X, AWAY_Y);
        details = settled(CHAR_WINDOW, shot, "own-8-details", [&](const x11::Image& s) {
            return changedShare(status, s, VIT_BUTTON) > 50 && changedShare(status, s, CHAR_PANEL) > 50;
        });
    }
    ASSERT_TRUE(details) << "the details window did not open";
    ASSERT_TRUE(requestByClick((VIT_BUTTON.x1 + VIT_BUTTON.x2) / 2, (VIT_BUTTON.y1 + VIT_BUTTON.y2) / 2, "RECV LVUP "))
        << readAll(dir / "server.log");
    keep("own-9-point");

    // Ctrl+R: the pet list, Pochi standing by and Tama resting; Tama's
    // standby button sets her to stand by too, and once the server has
    // answered it shows as Pochi's.
    ctrlKey('r');
    ASSERT_TRUE(settled(PET_LIST, shot, "own-10-pets", [&](const x11::Image& s) {
        uint32_t pochi = buttonColour(s, POCHI_STANDBY), tama = buttonColour(s, TAMA_STANDBY);
        return pochi && tama && pochi != tama;
    })) << "the pet list did not open";
    const uint32_t standing = buttonColour(shot, POCHI_STANDBY);
    ASSERT_TRUE(
        requestByClick((TAMA_STANDBY.x1 + TAMA_STANDBY.x2) / 2, (TAMA_STANDBY.y1 + TAMA_STANDBY.y2) / 2, "RECV KS "))
        << readAll(dir / "server.log");
    EXPECT_TRUE(settled(PET_LIST, shot, "own-11-standby", [&](const x11::Image& s) {
        return buttonColour(s, TAMA_STANDBY) == standing;
    })) << "Tama's button did not change";

    // The pet list, the character window under it and the bag close by
    // their keys, and the town shows again where they stood.
    ctrlKey('r');
    ctrlKey('q');
    ctrlKey('e');
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "own-12-closed", [&](const x11::Image& s) {
        return changedShare(town, s, ITEM_WINDOW) < 10 && changedShare(town, s, PET_LIST) < 10 &&
               changedShare(town, s, CHAR_WINDOW) < 10;
    })) << "the windows did not close";

    // The battle: its menu, Ctrl+E opens its item window with the same
    // potion, and a double-click uses it on the player.
    stepIntoTheEncounter("own-battle");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, false)) << x11::keepImage(shot, "own-battle-menu-timeout");
    ctrlKey('e');
    ASSERT_TRUE(settled({100, 100, 376, 353}, shot, "own-battle-3-items", [&](const x11::Image& s) {
        return iconAt(s, BATTLE_POTION_X, BATTLE_POTION_Y) == potion;
    })) << "the battle's item window did not show the potion";
    doubleClickAt(BATTLE_POTION_X, BATTLE_POTION_Y);
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("RECV B ") > 0; })) << readAll(dir / "server.log");
    clickAway();
    // The window closes with the command sent; the item's turn plays and
    // the next menu comes.
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, shot, "own-battle-4-closed", [&](const x11::Image& s) {
        return iconAt(s, BATTLE_POTION_X, BATTLE_POTION_Y) != potion;
    })) << "the battle's item window stayed open";
    EXPECT_TRUE(menuShown(MENU_WAIT_MS, shot, true)) << x11::keepImage(shot, "own-battle-menu2-timeout");
    x11::keepImage(shot, "own-battle-5-next-turn");

    // Each request came once, in this order, as written.
    std::string log = readAll(dir / "server.log");
    size_t at = 0;
    for (const std::string& line : kRequests) {
        std::string name = line.substr(0, line.find(' ', 5) + 1);
        EXPECT_EQ(count(name), 1u) << name << "\n" << log;
        at = log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << log;
        if (at == std::string::npos)
            break;
    }
}

}   // namespace
