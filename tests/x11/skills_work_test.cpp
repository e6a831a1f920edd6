// The skill window and the work windows played in the real client against
// skills.script: Ctrl+W opens the skill list; a smithing recipe opens the
// production window, two materials are carried into it from its bag, the
// work runs with its pose and shows the server's result; felling reports
// one attempt; first aid is used on Dara, chosen from the list of targets.
// A second client goes to the fields and uses the battle skill on Slime.
// Every request is read back from the server's log, as written.
#include "battle_window.h"

namespace {

using namespace road;

// The skill window (at 25, 122): row r of its list has its middle here;
// the list's down arrow.
constexpr Box SKILL_WINDOW = {25, 122, 266, 380};
constexpr Box SKILL_ROWS = {39, 168, 246, 328};
constexpr int ROW_X = 100, ROW_FIRST_Y = 176, ROW_STEP = 16;
constexpr int DOWN_X = 253, DOWN_Y = 323;
constexpr int SMITHING_ROW = 1, FIRST_AID_ROW = 9, FELLING_ROW = 11;
// The production window (at 37, 102): its bag's cell i (slot 8 + i) has
// its middle here, five to a row; the first two material slots; its
// execute and close buttons; the result's text lines; the figure.
constexpr Box PRODUCE_WINDOW = {37, 102, 600, 341};
constexpr Box PRODUCE_BAG = {344, 130, 594, 330};
constexpr int BAG_FIRST_X = 368, BAG_FIRST_Y = 154, BAG_STEP = 50;
constexpr int ORE_CELL = 11, CHARCOAL_CELL = 12;
constexpr int SLOT_X = 251, SLOT_FIRST_Y = 201, SLOT_STEP = 50;
constexpr int EXECUTE_X = 82, EXECUTE_Y = 319, PRODUCE_CLOSE_X = 187, PRODUCE_CLOSE_Y = 319;
constexpr Box PRODUCE_TEXT = {57, 130, 222, 205};
constexpr Box PRODUCE_FIGURE = {120, 255, 160, 315};
// The gathering window (at 383, 118): its figure and close box.
constexpr Box GATHER_WINDOW = {383, 118, 581, 350};
constexpr Box GATHER_FIGURE = {478, 255, 505, 315};
constexpr int GATHER_CLOSE_X = 566, GATHER_CLOSE_Y = 132;
// The list of targets (45, at 160, 125): Dara's row; the list of her
// party that follows (over both boxes): her own row.
constexpr Box TARGET_LIST = {160, 125, 480, 317};
constexpr Box PARTY_LIST = {170, 150, 470, 300};
constexpr int DARA_X = 215, DARA_Y = 205, DARA_DETAIL_X = 200, DARA_DETAIL_Y = 181;
// The town's gate to the fields, four cells along +y of the start.
constexpr int GATE_X = 320 + 128, GATE_Y = 240 + 96;
// The battle menu's skill button; Slime's body.
constexpr int SKILL_BUTTON_X = 456, SKILL_BUTTON_Y = 30;
constexpr int AWAY_X = 630, AWAY_Y = 445;

class SkillsAndWork : public BattleScreen {
protected:
    const char* script() const override { return "skills.script"; }

    static void moveTo(int x, int y)
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y));
    }
    static int rowY(int row) { return ROW_FIRST_Y + ROW_STEP * row; }
    static int cellX(int cell) { return BAG_FIRST_X + BAG_STEP * (cell % 5); }
    static int cellY(int cell) { return BAG_FIRST_Y + BAG_STEP * (cell / 5); }
    // The colour an icon shows about (x, y), or 0 when its two top corners
    // differ.
    uint32_t iconAt(const x11::Image& s, int x, int y) const
    {
        uint32_t a = s.pixel(wx + x - 15, wy + y - 15), b = s.pixel(wx + x + 15, wy + y - 15);
        return a == b ? a : 0;
    }
    // Grabs until done holds and the box shows the same in two grabs in a
    // row; kept as name.
    template <class Done> bool settled(const Box& box, x11::Image& shot, const std::string& name, Done done)
    {
        x11::Image last = x11::grabScreen();
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            bool ok = done(s) && changedShare(last, s, box) == 0;
            last = s;
            return ok;
        });
    }
    // Clicks at (x, y) until the box has changed from before and holds
    // still; kept as name.
    bool changeByClick(int x, int y, const Box& box, const x11::Image before, x11::Image& shot, const std::string& name,
                       int share = 20)
    {
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(x, y);
            moveTo(AWAY_X, AWAY_Y);
            x11::Image last = x11::grabScreen();
            if (x11::grabUntil(3000, shot, [&](const x11::Image& s) {
                    bool ok = changedShare(before, s, box) > share && changedShare(last, s, box) == 0;
                    last = s;
                    return ok;
                })) {
                x11::keepImage(shot, name);
                return true;
            }
        }
        x11::keepImage(shot, name + "-timeout");
        return false;
    }
    // Clicks until the server's log has one line more that holds what.
    bool requestByClick(int x, int y, const std::string& what)
    {
        size_t before = count(what);
        auto deadline = Clock::now() + std::chrono::milliseconds(LOG_WAIT_MS);
        while (Clock::now() < deadline) {
            clickAt(x, y);
            if (waitFor(2000, [&] { return count(what) > before; })) {
                moveTo(AWAY_X, AWAY_Y);
                return true;
            }
        }
        return false;
    }
    // Ctrl+W until the skill list shows over the town; a window that took
    // the skill window's place may leave it counted open, so a second press
    // may be needed.
    bool skillListOpens(const x11::Image& town, x11::Image& shot, const std::string& name)
    {
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        while (Clock::now() < deadline) {
            ctrlKey('w');
            x11::Image last = x11::grabScreen();
            if (x11::grabUntil(3000, shot, [&](const x11::Image& s) {
                    bool ok = changedShare(town, s, SKILL_WINDOW) > 60 && changedShare(last, s, SKILL_WINDOW) == 0;
                    last = s;
                    return ok;
                })) {
                x11::keepImage(shot, name);
                return true;
            }
        }
        x11::keepImage(shot, name + "-timeout");
        return false;
    }
    // The town once the entry's effect is over, the mouse away.
    void townShown(x11::Image& town)
    {
        ASSERT_TRUE(grabUntil(SCREEN_WAIT_MS, town, [&](const x11::Image& s) { return fieldWhole(s); }))
            << "the field's entry did not end: " << x11::keepImage(town, "skills-0-town-timeout");
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        moveTo(AWAY_X, AWAY_Y);
        town = x11::grabScreen();
    }
    bool logHas(const std::string& line) { return readAll(dir / "server.log").find(line) != std::string::npos; }
};

TEST_F(SkillsAndWork, CraftGatherAndFirstAid)
{
    logInToTheTown();
    if (HasFatalFailure())
        return;
    x11::Image town, shot;
    townShown(town);
    if (HasFatalFailure())
        return;

    // Ctrl+W: the skill list.
    ASSERT_TRUE(skillListOpens(town, shot, "skills-1-list")) << "the skill window did not open";
    x11::Image list = shot;

    // Smithing, its first ability, its first recipe (the sword): the
    // production window with the bag.
    ASSERT_TRUE(changeByClick(ROW_X, rowY(SMITHING_ROW), SKILL_ROWS, list, shot, "skills-2-abilities"));
    x11::Image abilities = shot;
    ASSERT_TRUE(changeByClick(ROW_X, rowY(0), SKILL_ROWS, abilities, shot, "skills-3-recipes"));
    ASSERT_TRUE(changeByClick(ROW_X, rowY(0), PRODUCE_BAG, town, shot, "skills-4-production", 60));
    x11::Image produce = shot;

    // The ore and the charcoal are carried into the first two slots: a
    // click takes one up, a click on the slot puts it down.
    const int cells[] = {ORE_CELL, CHARCOAL_CELL};
    for (int k = 0; k < 2; k++) {
        const uint32_t icon = iconAt(produce, cellX(cells[k]), cellY(cells[k]));
        ASSERT_NE(icon, 0u) << "no material in bag cell " << cells[k];
        const int slotY = SLOT_FIRST_Y + SLOT_STEP * k;
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        bool placed = false;
        while (!placed && Clock::now() < deadline) {
            clickAt(cellX(cells[k]), cellY(cells[k]));
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            moveTo(SLOT_X - 6, slotY - 6);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            clickAt(SLOT_X, slotY);
            moveTo(AWAY_X, AWAY_Y);
            placed = x11::grabUntil(3000, shot, [&](const x11::Image& s) { return iconAt(s, SLOT_X, slotY) == icon; });
        }
        ASSERT_TRUE(placed) << x11::keepImage(shot, "skills-5-material-timeout");
    }
    x11::keepImage(shot, "skills-5-materials");
    x11::Image materials = shot;

    // Execute: the working pose, then "TU" and the result's text.
    clickAt(EXECUTE_X, EXECUTE_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "skills-6-working", [&](const x11::Image& s) {
        return changedShare(materials, s, PRODUCE_FIGURE) > 30;
    })) << "no working pose";
    x11::Image working = shot;
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("RECV TU ") > 0; })) << readAll(dir / "server.log");
    ASSERT_TRUE(settled(PRODUCE_TEXT, shot, "skills-7-crafted", [&](const x11::Image& s) {
        return changedShare(working, s, PRODUCE_TEXT) > 20;
    })) << "the result did not show";
    EXPECT_TRUE(logHas("RECV TU 1 0 -1 1|19|20 \n")) << readAll(dir / "server.log");

    // The production window closes; Felling (two rows down the list) and
    // its first ability: the gathering window, whose figure plays the
    // attempt's result once the server has answered.
    ASSERT_TRUE(changeByClick(PRODUCE_CLOSE_X, PRODUCE_CLOSE_Y, PRODUCE_WINDOW, produce, shot, "skills-8-closed", 60));
    ASSERT_TRUE(skillListOpens(town, shot, "skills-9-list"));
    for (int i = 0; i < 2; i++) {
        x11::Image before = shot;
        ASSERT_TRUE(changeByClick(DOWN_X, DOWN_Y, SKILL_ROWS, before, shot, "skills-10-scrolled", 5));
    }
    ASSERT_TRUE(changeByClick(ROW_X, rowY(FELLING_ROW - 2), SKILL_ROWS, shot, shot, "skills-11-felling"));
    size_t tries = count("RECV TU b ");
    ASSERT_TRUE(changeByClick(ROW_X, rowY(0), GATHER_WINDOW, town, shot, "skills-12-gathering", 60));
    int share = 0;
    const uint32_t workingFigure = mainColour(shot, GATHER_FIGURE, &share);
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("RECV TU b ") > tries; })) << readAll(dir / "server.log");
    EXPECT_TRUE(shows(SCREEN_WAIT_MS, shot, "skills-13-gathered", [&](const x11::Image& s) {
        int n = 0;
        return mainColour(s, GATHER_FIGURE, &n) != workingFigure;
    })) << "the attempt was not reported";
    EXPECT_TRUE(logHas("RECV TU b 0 -1  \n")) << readAll(dir / "server.log");
    ASSERT_TRUE(changeByClick(GATHER_CLOSE_X, GATHER_CLOSE_Y, GATHER_WINDOW, shot, shot, "skills-14-stopped", 50));

    // First aid (row 9 of the list from its top): the list of targets, Dara,
    // her party's list, Dara herself: "GFL", "GPD" of her row, "TU" with
    // her entry.
    ASSERT_TRUE(skillListOpens(town, shot, "skills-15-list"));
    ASSERT_TRUE(changeByClick(ROW_X, rowY(FIRST_AID_ROW), SKILL_ROWS, shot, shot, "skills-16-first-aid"));
    ASSERT_TRUE(requestByClick(ROW_X, rowY(0), "RECV GFL ")) << readAll(dir / "server.log");
    ASSERT_TRUE(settled(TARGET_LIST, shot, "skills-17-targets",
                        [&](const x11::Image& s) { return changedShare(town, s, TARGET_LIST) > 60; }));
    ASSERT_TRUE(requestByClick(DARA_X, DARA_Y, "RECV GPD ")) << readAll(dir / "server.log");
    x11::Image targets = shot;
    ASSERT_TRUE(settled(TARGET_LIST, shot, "skills-18-party", [&](const x11::Image& s) {
        return changedShare(town, s, PARTY_LIST) > 60 && changedShare(targets, s, PARTY_LIST) > 10;
    }));
    ASSERT_TRUE(requestByClick(DARA_DETAIL_X, DARA_DETAIL_Y, "RECV TU 9 ")) << readAll(dir / "server.log");
    keep("skills-19-aided");

    // Each request as written, in this order, and each once.
    std::string log = readAll(dir / "server.log");
    size_t at = 0;
    for (const char* line :
         {"RECV TU 1 0 -1 1|19|20 \n", "RECV TU b 0 -1  \n", "RECV GFL 9 \n", "RECV GPD 1 \n", "RECV TU 9 0 0  \n"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << log;
    }
    EXPECT_EQ(count("RECV TU 1 "), 1u) << log;
    EXPECT_EQ(count("RECV GFL "), 1u) << log;
    EXPECT_EQ(count("RECV GPD "), 1u) << log;
    EXPECT_EQ(count("RECV TU 9 "), 1u) << log;
}

TEST_F(SkillsAndWork, BattleSkillOnSlime)
{
    logInToTheTown();
    if (HasFatalFailure())
        return;
    x11::Image town, shot;
    townShown(town);
    if (HasFatalFailure())
        return;
    // The gate: "EV", then the fields, where a step meets the battle.
    ASSERT_TRUE(requestByClick(GATE_X, GATE_Y, "RECV EV ")) << readAll(dir / "server.log");
    // The warp's effect darkens the screen before the fields show.
    grabUntil(SCREEN_WAIT_MS, shot, [&](const x11::Image& s) { return !fieldWhole(s); });
    stepIntoTheEncounter("skills-battle");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, false)) << x11::keepImage(shot, "skills-battle-menu-timeout");
    // The skill command: the battle's skill list, Sword Mastery, Slash,
    // then Slime.
    ASSERT_TRUE(changeByClick(SKILL_BUTTON_X, SKILL_BUTTON_Y, SKILL_ROWS, shot, shot, "skills-battle-3-list"));
    x11::Image list = shot;
    ASSERT_TRUE(changeByClick(ROW_X, rowY(0), SKILL_ROWS, list, shot, "skills-battle-4-abilities", 5));
    clickAt(ROW_X, rowY(0));
    clickAway();
    long ms = 0;
    ASSERT_TRUE(commandByClick(SLIME_X, SLIME_Y - 30, 0, &ms)) << readAll(dir / "server.log");
    keep("skills-battle-5-chosen");
    EXPECT_TRUE(commandsWere({"S|0|0|A"})) << readAll(dir / "server.log");
}

}   // namespace
