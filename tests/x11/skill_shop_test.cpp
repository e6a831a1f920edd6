// The skill masters of demo.script in the real client: walking into Gerd
// opens his menu; learning opens the skill shop, whose OK learns Fishing
// (it takes Riding's record, the list's last) and his message box follows;
// the skill list (Ctrl+W) shows the last row changed and the others as they
// were. Forgetting opens the shop's list of the player's skills, whose
// third row forgets Gem Setting: the skill list then shows the rows below
// it one row higher. Walking into Pia opens her offers; an offer chosen
// brings the step of the pets, the demo character having two. Every reply
// is read back from the server's log, as written.
#include "town_people.h"

namespace {

using namespace road;

// Gerd and Pia stand on the row y = 26; the way there keeps off the
// houses and the town's gates.
constexpr int GERD_X = 30, GERD_Y = 26, GERD = 327;
constexpr int PIA_X = 34, PIA_Y = 26, PIA = 328;
struct Cell {
    int x, y;
};
constexpr Cell kWayToGerd[] = {{16, 16}, {17, 21}, {22, 24}, {26, 27}};
constexpr Cell kOnToPia[] = {{30, 28}, {34, 28}};
// Window numbers: Gerd's menu, learning, forgetting, his message box; Pia's
// offers.
constexpr int MENU_NO = 50, LEARN_NO = 51, FORGET_NO = 52, MESSAGE_NO = 53, OFFERS_NO = 54;
// The menu (at 209, 117) and its labels' rows: learn, forget.
constexpr Box MENU_BOX = {209, 117, 431, 333};
constexpr int MENU_LABEL_X = 318, MENU_LEARN_Y = 262, MENU_FORGET_Y = 277;
// The skill shop (at 10, 30): OK; the right list's rows (row i's middle a
// row lower each 16); the left list's offers (a row lower each 55).
constexpr Box SHOP = {10, 30, 559, 396};
// A part of its panel below the right list that nothing is drawn on.
constexpr Box SHOP_PLAIN = {300, 340, 470, 390};
constexpr int SHOP_OK_X = 246, SHOP_OK_Y = 364;
constexpr Box SHOP_RIGHT_ROWS = {300, 163, 507, 323};
constexpr int SHOP_ROW_X = 403, SHOP_ROW_FIRST_Y = 171, SHOP_ROW_STEP = 16;
constexpr int OFFER_X = 157, OFFER_FIRST_Y = 127, OFFER_STEP = 55;
constexpr int GEM_SETTING_ROW = 2, RUSH_OFFER = 1;
// The message box (at 96, 108) and its one button.
constexpr Box MESSAGE_BOX = {96, 108, 544, 348};
constexpr int ONE_BUTTON_X = 320, ONE_BUTTON_Y = 319;
// The skill list (at 25, 122): ten rows of 16 from its first; its down
// arrow; fifteen skills, so five steps down show the last ten.
constexpr Box SKILL_WINDOW = {25, 122, 266, 380};
constexpr Box SKILL_ROWS = {39, 168, 246, 328};
constexpr int SKILL_ROW_Y = 168, SKILL_ROW_H = 16, SKILL_ROWS_SHOWN = 10;
constexpr int DOWN_X = 253, DOWN_Y = 323, STEPS_TO_END = 5;

class SkillShop : public TownPeople {
protected:
    SkillShop() { shots = "skillshop"; }
    // Ctrl+W until the skill list shows over the town and holds still.
    bool skillListOpens(const x11::Image& town, x11::Image& shot, const std::string& name)
    {
        return pressUntilKept([] { ctrlKey('w'); }, shot, name,
                              [&](const x11::Image& s) { return changedShare(town, s, SKILL_WINDOW) > 60; });
    }
    // Ctrl+W until the skill list has gone: its box differs from the open
    // list's over most of it.
    bool skillListCloses(const x11::Image& open, x11::Image& shot, const std::string& name)
    {
        return pressUntilKept([] { ctrlKey('w'); }, shot, name,
                              [&](const x11::Image& s) { return changedShare(open, s, SKILL_ROWS) > 50; });
    }
    // The list's down arrow, a step at a time, to its end.
    bool skillListToEnd(x11::Image& shot, const std::string& name)
    {
        for (int k = 0; k < STEPS_TO_END; k++) {
            x11::Image before = shot;
            if (!pressUntilKept(
                    [] {
                        clickAt(DOWN_X, DOWN_Y);
                        moveTo(AWAY_X, AWAY_Y);
                    },
                    shot, name, [&](const x11::Image& s) { return changed(before, s, SKILL_ROWS) > 0; }))
                return false;
        }
        return true;
    }
    // press() until done holds and the box of the skill list holds still;
    // the grab is kept as name (name-timeout when it never did).
    template <class Press, class Done>
    bool pressUntilKept(Press press, x11::Image& shot, const std::string& name, Done done)
    {
        x11::Image last;
        auto deadline = Clock::now() + std::chrono::milliseconds(SCREEN_WAIT_MS);
        bool ok = false;
        while (!ok && Clock::now() < deadline) {
            press();
            ok = x11::grabUntil(3000, shot, [&](const x11::Image& s) {
                bool still = !last.empty() && changedShare(last, s, SKILL_WINDOW) == 0;
                last = s;
                return done(s) && still;
            });
        }
        x11::keepImage(shot, ok ? name : name + "-timeout");
        return ok;
    }
    static Box skillRow(int row)
    {
        return {SKILL_ROWS.x1, SKILL_ROW_Y + SKILL_ROW_H * row, SKILL_ROWS.x2, SKILL_ROW_Y + SKILL_ROW_H * (row + 1)};
    }
    // The pixels of row a of one grab that differ from row b of another.
    int rowDiffers(const x11::Image& one, int a, const x11::Image& other, int b) const
    {
        const int dy = SKILL_ROW_H * (b - a);
        return pixelsIn(skillRow(a), [&](int x, int y) { return one.pixel(x, y) != other.pixel(x, y + dy); });
    }
    bool walkToGerd()
    {
        for (const Cell& c : kWayToGerd)
            if (!walkTo(c.x, c.y))
                return false;
        return true;
    }
    // Walks into Gerd, chooses the menu's label at labelY (its reply is
    // choice) and waits for the skill shop; kept as name-menu and name-shop.
    void shopFromMenu(int labelY, const std::string& choice, x11::Image& shot, const std::string& name)
    {
        const x11::Image before = x11::grabScreen();
        ASSERT_TRUE(talkTo(GERD_X, GERD_Y)) << readAll(dir / "server.log");
        ASSERT_TRUE(windowOpens(before, MENU_BOX, shot, name + "-menu")) << "the menu did not open";
        const x11::Image menu = shot;
        ASSERT_TRUE(replyByClick(MENU_LABEL_X, labelY)) << readAll(dir / "server.log");
        EXPECT_TRUE(logHas(reply(MENU_NO, GERD, 0, choice))) << readAll(dir / "server.log");
        ASSERT_TRUE(shopShown(shot, name + "-shop")) << "the skill shop did not open";
    }
    // Grabs until the skill shop's panel shows and holds still; kept as
    // name.
    bool shopShown(x11::Image& shot, const std::string& name)
    {
        x11::Image last = x11::grabScreen();
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            bool ok = plainIn(s, SHOP_PLAIN) && changedShare(last, s, SHOP_RIGHT_ROWS) == 0;
            last = s;
            return ok;
        });
    }
    // Gerd's message box after an answer, closed with its OK.
    void messageAnswered(const x11::Image& shop, const std::string& name)
    {
        x11::Image shot;
        ASSERT_TRUE(windowOpens(shop, MESSAGE_BOX, shot, name, true)) << "no message box";
        ASSERT_TRUE(replyByClick(ONE_BUTTON_X, ONE_BUTTON_Y)) << readAll(dir / "server.log");
        EXPECT_TRUE(logHas(reply(MESSAGE_NO, GERD, 1, ""))) << readAll(dir / "server.log");
        const x11::Image message = shot;
        ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, name + "-closed", [&](const x11::Image& s) {
            return changedShare(message, s, MESSAGE_BOX) > 50;
        })) << "the message box stayed";
    }
};

TEST_F(SkillShop, GerdTeachesFishingAndMakesForgetGemSetting)
{
    x11::Image town, shot;
    if (!inTown(town))
        return;
    // The skill list before: its first rows and its last.
    ASSERT_TRUE(skillListOpens(town, shot, "skillshop-1-list")) << "the skill window did not open";
    const x11::Image listTop = shot;
    ASSERT_TRUE(skillListToEnd(shot, "skillshop-2-list-end"));
    const x11::Image listEnd = shot;
    ASSERT_TRUE(skillListCloses(listEnd, shot, "skillshop-3-list-closed"));

    ASSERT_TRUE(walkToGerd()) << readAll(dir / "server.log");
    shopFromMenu(MENU_LEARN_Y, "1", shot, "skillshop-4-learn");
    if (HasFatalFailure())
        return;
    // OK learns: "1", his message box, and the list's last row is Fishing.
    const x11::Image learn = shot;
    ASSERT_TRUE(replyByClick(SHOP_OK_X, SHOP_OK_Y)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(LEARN_NO, GERD, 0, "1"))) << readAll(dir / "server.log");
    messageAnswered(learn, "skillshop-5-learnt");
    if (HasFatalFailure())
        return;
    x11::Image around = x11::grabScreen();
    ASSERT_TRUE(skillListOpens(around, shot, "skillshop-6-list")) << "the skill window did not open";
    ASSERT_TRUE(skillListToEnd(shot, "skillshop-7-list-end"));
    for (int row = 0; row < SKILL_ROWS_SHOWN - 1; row++)
        EXPECT_EQ(rowDiffers(listEnd, row, shot, row), 0) << "row " << row << " changed";
    EXPECT_GT(rowDiffers(listEnd, SKILL_ROWS_SHOWN - 1, shot, SKILL_ROWS_SHOWN - 1), 0) << "the last row stayed";
    const x11::Image learnt = shot;
    ASSERT_TRUE(skillListCloses(learnt, shot, "skillshop-8-list-closed"));

    // Forgetting: the third row (Gem Setting, record 2) sends 3.
    shopFromMenu(MENU_FORGET_Y, "2", shot, "skillshop-9-forget");
    if (HasFatalFailure())
        return;
    const x11::Image forget = shot;
    ASSERT_TRUE(replyByClick(SHOP_ROW_X, SHOP_ROW_FIRST_Y + SHOP_ROW_STEP * GEM_SETTING_ROW))
        << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(FORGET_NO, GERD, 0, "3"))) << readAll(dir / "server.log");
    messageAnswered(forget, "skillshop-10-forgotten");
    if (HasFatalFailure())
        return;
    // The skill list: the first two rows as they were, the rows below Gem
    // Setting a row higher.
    around = x11::grabScreen();
    ASSERT_TRUE(skillListOpens(around, shot, "skillshop-11-list")) << "the skill window did not open";
    for (int row = 0; row < GEM_SETTING_ROW; row++)
        EXPECT_EQ(rowDiffers(listTop, row, shot, row), 0) << "row " << row << " changed";
    for (int row = GEM_SETTING_ROW; row < SKILL_ROWS_SHOWN - 1; row++)
        EXPECT_EQ(rowDiffers(shot, row, listTop, row + 1), 0) << "row " << row << " is not the one below it before";

    // Each answer once.
    for (const std::string& line :
         {reply(MENU_NO, GERD, 0, "1"), reply(LEARN_NO, GERD, 0, "1"), reply(FORGET_NO, GERD, 0, "3")})
        EXPECT_EQ(count(line), 1u) << line << readAll(dir / "server.log");
}

TEST_F(SkillShop, PiaOffersAndThePetStepFollows)
{
    x11::Image town, shot;
    shots = "skillshop-pia";
    if (!inTown(town))
        return;
    ASSERT_TRUE(walkToGerd()) << readAll(dir / "server.log");
    for (const Cell& c : kOnToPia)
        ASSERT_TRUE(walkTo(c.x, c.y)) << readAll(dir / "server.log");
    ASSERT_TRUE(talkTo(PIA_X, PIA_Y)) << readAll(dir / "server.log");
    ASSERT_TRUE(shopShown(shot, "skillshop-pia-1-offers")) << "the offers did not open";
    // Rush (500 gold of 2500): "1", and the pets' step fills the right list
    // in the window kept open.
    const x11::Image offers = shot;
    ASSERT_TRUE(replyByClick(OFFER_X, OFFER_FIRST_Y + OFFER_STEP * RUSH_OFFER)) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(reply(OFFERS_NO, PIA, 0, "1"))) << readAll(dir / "server.log");
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "skillshop-pia-2-pets", [&](const x11::Image& s) {
        return changed(offers, s, SHOP_RIGHT_ROWS) > 0 && plainIn(s, SHOP_PLAIN);
    })) << "the pets' step did not show";
}

}   // namespace
