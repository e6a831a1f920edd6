// The skill shop from its "WN" lines, run by the window manager: the
// player's slot usage and rows, the scroll stops, the answers of learning
// and forgetting, the three pet steps with their refusals and the
// confirmation, and every way out of every step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "service_fixture.h"
#include "ui/winsys.h"
#include "windows/service/servicewin.h"
#include "windows/service/skillshop.h"

namespace {

constexpr int NO = 77, OBJ = 903;
constexpr int BACK_BUTTON = 2;

std::string learnText(int slots = 2, int price = 300)
{
    return "24001|Master|Learn fishing here|Fishing|Catch fish in any water.|" + std::to_string(slots) + "|" +
           std::to_string(price);
}

// Forgetting entries by compacted index: "Skill<c>", level c + 1, size 1.
std::string forgetText(int entries)
{
    std::string t = "24001|Master|Forget one";
    for (int c = 0; c < SKILL_FORGET_ENTRIES; c++)
        t += c < entries ? "|Skill" + std::to_string(c) + "|" + std::to_string(c + 1) + "|1" : "|||";
    return t;
}

// n offers "Tech<i>", number 10 + i, price 100 * (i + 1).
std::string offersText(int n)
{
    std::string t = "24001|Master|Pick a technique|You lack the gold|You have no pet";
    for (int i = 0; i < n; i++)
        t += "|Tech" + std::to_string(i) + "|" + std::to_string(10 + i) + "|" + std::to_string(100 * (i + 1)) +
             "|Technique " + std::to_string(i);
    return t;
}

// Ten slots: the first `used` hold "Old<i>" numbered 50 + i.
std::string slotsText(int used)
{
    std::string t = "24001|Master|Pick a slot";
    for (int i = 0; i < PET_SLOT_ROWS; i++)
        t += i < used ? "|Old" + std::to_string(i) + "|" + std::to_string(50 + i) + "|An old one" : "|||";
    return t;
}

class SkillShopTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        writeEffects({51, 55, 57, 78, 79});
        releaseDSound();
        ASSERT_EQ(t_music_init(), 1);
        playerStatus.gold = 1000;
    }

    static WINDOW* shopWin() { return findOpenWindow(WINDOW_SKILL_SHOP); }
    static std::vector<int> heardHere()
    {
        std::vector<int> out;
        for (int n : {51, 55, 57, 78, 79}) {
            if (tone_tbl[n].guard > 0)
                out.push_back(n);
            tone_tbl[n].guard = 0;
        }
        return out;
    }

    // Skill record k in skillOrder position p.
    static void giveSkill(int p, int k, const char* name, int level, int size)
    {
        SKILL_DATA& s = skillTable[k];
        std::snprintf(s.name, sizeof s.name, "%s", name);
        s.valueS4 = level;
        s.valueS8 = (int8_t)size;
        skillOrder[p] = {1, (int16_t)k, 0};
    }
    static void givePet(int p, int slot, const char* name, int family = 0)
    {
        PET_DATA& d = petTable[slot];
        d.used = 1;
        d.valueK21 = (int16_t)family;
        std::snprintf(d.name, sizeof d.name, "%s", name);
        petOrder[p] = {1, (int16_t)slot, 0};
    }

    static WINDOW* open(int type, const std::string& text)
    {
        wn(type, 0, NO, OBJ, text.c_str());
        WINDOW* w = openAndRun(WINDOW_SKILL_SHOP);
        tone_tbl[51].guard = tone_tbl[57].guard = 0;
        return w;
    }
    static void on(int control, int events = 0, int pulses = 0)
    {
        WINDOW* w = shopWin();
        ASSERT_NE(w, nullptr);
        const CONTROL& c = w->controls[control];
        newFrame();
        mouse.x = w->x + c.x + 3;
        mouse.y = w->y + c.y + 3;
        mouse.events = events;
        mouse.held = (events & MOUSE_LEFT_DOWN) || pulses ? MOUSE_HELD_LEFT : 0;
        mouse.pulses = pulses;
        runWindows();
        mouse.events = mouse.held = mouse.pulses = 0;
    }
    static void press(int control) { on(control, MOUSE_LEFT_DOWN); }
    static void pulse(int control) { on(control, 0, MOUSE_HELD_LEFT); }

    static const char* text(int control)
    {
        const auto* d = static_cast<const CTL_TEXT_DATA*>(shopWin()->controls[control].data);
        return d && d->text ? d->text : "";
    }
    static std::string digits(int control)
    {
        const auto* d = static_cast<const CTL_DIGITS_DATA*>(shopWin()->controls[control].data);
        return d && d->text ? d->text : "";
    }
    static int digitColor(int control)
    {
        return static_cast<const CTL_DIGITS_DATA*>(shopWin()->controls[control].data)->color;
    }
    static bool active(int control) { return shopWin()->controls[control].active == CTL_ACTIVE; }
    static int graphic(int control)
    {
        return static_cast<const CTL_IMAGE_DATA*>(shopWin()->controls[control].data)->graphicNo;
    }
    static int activeRightRows()
    {
        int n = 0;
        for (int i = 0; i < SKILL_SHOP_RIGHT_ROWS; i++)
            n += active(SSW_R_ROW + i);
        return n;
    }
    static std::string answer(const char* text, int button = 0) { return reply(NO, OBJ, button, text); }
};

// The learning list: the player's skills then a row per free slot, the slot
// usage over the capacity, the scroll bar only past ten rows.
TEST_F(SkillShopTest, LearningShowsTheSlotUsageAndARowPerSkillAndFreeSlot)
{
    struct Case {
        const char* what;
        std::vector<int> sizes;
        int capacity;
        const char* usage;
        int rows;
        bool scrolls;
    } cases[] = {
        {"4 skills using 7 of 10", {1, 2, 3, 1}, 10, " 7/10", 7, false},
        {"no skills", {}, 4, " 0/ 4", 4, false},
        {"over the capacity", {5, 5}, 8, "10/ 8", 2, false},
        {"12 rows", {1, 1}, 12, " 2/12", 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SKILL_DATA& s : skillTable)
            s = SKILL_DATA{};
        for (ORDER_ENTRY& o : skillOrder)
            o = ORDER_ENTRY{};
        for (size_t i = 0; i < c.sizes.size(); i++)
            giveSkill((int)i, (int)i, ("Skill" + std::to_string(i)).c_str(), 3, c.sizes[i]);
        playerStatus.valueD17 = c.capacity;
        ASSERT_NE(open(SST_LEARN, learnText()), nullptr);
        EXPECT_STREQ(text(SSW_SLOTS), c.usage);
        EXPECT_EQ(skillShop.rightRows, c.rows);
        EXPECT_EQ(activeRightRows(), std::min(c.rows, 10));
        EXPECT_EQ(active(SSW_R_TRACK), c.scrolls);
        EXPECT_EQ(active(SSW_R_DOWN), c.scrolls);
        if (!c.sizes.empty()) {
            EXPECT_STREQ(text(SSW_R_NAME), "Skill0");
            EXPECT_EQ(digits(SSW_R_SIZE), std::to_string(c.sizes[0]).insert(0, c.sizes[0] < 10 ? " " : ""));
        }
        EXPECT_STREQ(text(SSW_R_NAME + (int)c.sizes.size()), "") << "a free slot's row";
        EXPECT_STREQ(text(SSW_TEXT), "Fishing");
        EXPECT_STREQ(text(SSW_TEXT + 1), "Catch fish in any water.");
        EXPECT_EQ(digits(SSW_PRICE), "       300");
        EXPECT_FALSE(active(SSW_L_FRAME)) << "no left list";
        closeAllWindows();
        resetServerWindow();
        tick();
    }
}

// The right list moves by one on each pulse and stops at rows - 10 with
// the refusal; the page buttons move by ten within the ends.
TEST_F(SkillShopTest, TheRightListScrollsWithinItsEnds)
{
    giveSkill(0, 0, "Skill0", 1, 1);
    giveSkill(1, 1, "Skill1", 1, 1);
    playerStatus.valueD17 = 12;
    ASSERT_NE(open(SST_LEARN, learnText()), nullptr);
    struct Step {
        int control;
        bool pulse;
        int position;
        int sound;
    } steps[] = {
        {SSW_R_UP, true, 0, 55},         {SSW_R_DOWN, true, 1, 51},       {SSW_R_DOWN, true, 2, 51},
        {SSW_R_DOWN, true, 2, 55},       {SSW_R_PAGE_UP, false, 0, 51},   {SSW_R_PAGE_UP, false, 0, 55},
        {SSW_R_PAGE_DOWN, false, 2, 51}, {SSW_R_PAGE_DOWN, false, 2, 55},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.control * 100 + s.position);
        if (s.pulse)
            pulse(s.control);
        else
            press(s.control);
        EXPECT_EQ(skillShop.rightScroll, s.position);
        EXPECT_EQ(heardHere(), std::vector<int>{s.sound});
    }
    EXPECT_STREQ(text(SSW_R_NAME), "") << "row 2 on top: a free slot";
    EXPECT_EQ(activeRightRows(), 10);
}

// Each answer of the player's modes: its text, its sound, the window gone
// and the type given back at once.
TEST_F(SkillShopTest, LearningAndForgettingAnswerWithTheirTexts)
{
    // Records 0 and 2 are empty: the third used record is record 4.
    giveSkill(0, 4, "Third", 2, 1);
    giveSkill(1, 1, "First", 1, 1);
    giveSkill(2, 3, "Second", 1, 1);
    playerStatus.valueD17 = 5;
    struct Case {
        const char* what;
        int type;
        int control;
        const char* text;
        int sound;
    } cases[] = {
        {"learn, OK", SST_LEARN, SSW_OK, "1", 79},
        {"learn, Cancel", SST_LEARN, SSW_CANCEL, "2", 57},
        {"forget, Cancel", SST_FORGET, SSW_CANCEL, "99", 57},
        {"forget the third used record, first in order", SST_FORGET, SSW_R_ROW, "3", 51},
        {"forget the first used record", SST_FORGET, SSW_R_ROW + 1, "1", 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open(c.type, c.type == SST_LEARN ? learnText() : forgetText(3)), nullptr);
        if (c.type == SST_FORGET) {
            EXPECT_FALSE(active(SSW_OK));
            EXPECT_STREQ(text(SSW_R_NAME), "Skill2");
            EXPECT_EQ(digits(SSW_R_LEVEL), " 3");
        }
        sent();
        press(c.control);
        EXPECT_EQ(sent(), std::vector<std::string>{answer(c.text)});
        EXPECT_EQ(heardHere(), std::vector<int>{c.sound});
        EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
        tick(2);
        EXPECT_EQ(shopWin(), nullptr);
    }
}

// Forgetting rows whose entry is absent, names no record, or lie past the
// fifteen skills (a capacity of 40) show the refused picture and send
// nothing, wherever the list is scrolled.
TEST_F(SkillShopTest, ForgettingRowsWithoutAnEntryCannotBeChosen)
{
    giveSkill(0, 0, "Kept", 1, 1);
    skillOrder[1] = {1, 200, 0};   // a record outside the table
    skillOrder[2] = {0, 1, 0};     // absent
    giveSkill(3, 5, "Far", 1, 1);
    playerStatus.valueD17 = 40;
    ASSERT_NE(open(SST_FORGET, forgetText(1)), nullptr);
    EXPECT_EQ(skillShop.rightRows, 40) << "two skills and 38 free slots";
    sent();
    for (int top : {0, 10, 20, 30}) {
        skillShop.rightScroll = top;
        pulse(SSW_R_UP);
        pulse(SSW_R_DOWN);
        for (int i = 0; i < SKILL_SHOP_RIGHT_ROWS; i++) {
            int row = skillShop.rightScroll + i;
            if (row == 0)
                continue;
            SCOPED_TRACE(row);
            press(SSW_R_ROW + i);
            EXPECT_EQ(graphic(SSW_R_ROW + i), 243104);
            EXPECT_STREQ(text(SSW_R_NAME + i), "") << "entry 1 of 'Far' is absent";
        }
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_NE(shopWin(), nullptr);
}

class PetStepsTest : public SkillShopTest {
protected:
    void SetUp() override
    {
        SkillShopTest::SetUp();
        givePet(0, 0, "Rex", 2);
        givePet(1, 2, "Tiny", 4);
    }
    // Opens the offers and picks offer a (gold allowing).
    static void pickOffer(int a)
    {
        sent();
        press(SSW_L_FRAME + a);
        EXPECT_EQ(sent(), std::vector<std::string>{answer(std::to_string(a).c_str())});
    }
};

// The offers: eight of them scroll five at a time; an offer above the gold
// shows its price in colour 6 and is refused, and the refusal stays in the
// panel while the mouse stays on that offer and after it leaves; another
// offer shows its own description; no pet gives the third text.
TEST_F(PetStepsTest, OffersAreRefusedForGoldAndPetsAndTheRefusalStays)
{
    playerStatus.gold = 250;
    ASSERT_NE(open(SST_PET_OFFERS, offersText(8)), nullptr);
    EXPECT_EQ(skillShop.leftCount, 8);
    EXPECT_TRUE(active(SSW_L_TRACK));
    EXPECT_FALSE(active(SSW_R_TRACK));
    EXPECT_STREQ(text(SSW_L_NAME + 4), "Tech4");
    EXPECT_STREQ(text(SSW_R_NAME), "Rex") << "the player's pets on the right";
    EXPECT_STREQ(text(SSW_R_NAME + 1), "Tiny");
    EXPECT_EQ(digits(SSW_L_NUMBER), "   10");
    EXPECT_EQ(digitColor(SSW_L_PRICE + 1), 0);
    EXPECT_EQ(digitColor(SSW_L_PRICE + 2), 6) << "300 above 250";
    for (int i = 0; i < 4; i++)
        pulse(SSW_L_DOWN);
    EXPECT_EQ(skillShop.leftScroll, 3);
    EXPECT_EQ(heardHere(), (std::vector<int>{51, 55}));
    EXPECT_STREQ(text(SSW_L_NAME), "Tech3");
    sent();
    struct Step {
        int row;
        int events;
        int describe;
        std::vector<int> sounds;
    } steps[] = {
        {0, 0, 3, {}},                            // hovering offer 3 describes it
        {0, MOUSE_LEFT_DOWN, SSD_SECOND, {55}},   // 400 above 250
        {0, 0, SSD_SECOND, {}},                   // the refusal stays on that offer
        {-1, 0, SSD_SECOND, {}},                  // and after the mouse leaves
        {1, 0, 4, {}},                            // another offer describes itself
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row * 10 + s.describe);
        if (s.row < 0)
            tick();
        else
            on(SSW_L_FRAME + s.row, s.events);
        EXPECT_EQ(skillShop.describe, s.describe);
        EXPECT_EQ(heardHere(), s.sounds);
    }
    EXPECT_TRUE(sent().empty());
    // Without a pet the affordable offer is refused with the third text.
    playerStatus.gold = 5000;
    for (PET_DATA& p : petTable)
        p.used = 0;
    press(SSW_L_FRAME);
    EXPECT_EQ(skillShop.describe, SSD_THIRD);
    EXPECT_EQ(heardHere(), std::vector<int>{55});
    EXPECT_TRUE(sent().empty());
}

// The three steps in one window: an offer, a pet, a slot of a pet with 7,
// No back to the slots, Yes with the slot's number; the type -2 between
// steps, each step refilling the window.
TEST_F(PetStepsTest, OfferPetSlotAndTheConfirmationRunInOneWindow)
{
    WINDOW* w = open(SST_PET_OFFERS, offersText(3));
    ASSERT_NE(w, nullptr);
    pickOffer(1);
    EXPECT_EQ(serverWindowState.serverWindowType, SKILL_SHOP_WAITING);
    EXPECT_EQ(heardHere(), std::vector<int>{57});
    wn(SST_PET_CHOICE, 0, NO, OBJ, "24001|Master|Pick a pet|5|Rex|10|7|Tiny|3|4");
    tick(3);
    ASSERT_EQ(shopWin(), w) << "the same window";
    EXPECT_EQ(skillShop.mode, SSM_PET_CHOICE);
    EXPECT_STREQ(text(SSW_R_NAME), "Rex");
    EXPECT_EQ(digits(SSW_PRICE), "       200");
    EXPECT_EQ(graphic(SSW_CANCEL), 245332) << "Back";
    press(SSW_R_ROW + 1);
    EXPECT_TRUE(sent().empty()) << "Tiny is below level 5";
    EXPECT_EQ(graphic(SSW_R_ROW + 1), 243101);
    press(SSW_R_ROW);
    EXPECT_EQ(sent(), std::vector<std::string>{answer("0")});
    EXPECT_EQ(serverWindowState.serverWindowType, SKILL_SHOP_WAITING);
    wn(SST_PET_SLOT, 0, NO, OBJ, slotsText(3).c_str());
    tick(3);
    ASSERT_EQ(shopWin(), w);
    EXPECT_STREQ(text(SSW_SLOTS), " 3/ 7");
    EXPECT_EQ(activeRightRows(), 7);
    EXPECT_STREQ(text(SSW_R_NAME + 2), "Old2");
    EXPECT_EQ(digits(SSW_R_SIZE + 2), " 52");
    heardHere();
    press(SSW_R_ROW + 5);
    EXPECT_TRUE(active(SSW_CONFIRM));
    EXPECT_EQ(heardHere(), std::vector<int>{78});
    EXPECT_EQ(skillShop.chosenSlot, 5);
    // The confirmation takes every click: No at (334, 310).
    at(340, 315, MOUSE_LEFT_DOWN);
    EXPECT_FALSE(active(SSW_CONFIRM));
    EXPECT_EQ(heardHere(), std::vector<int>{79});
    EXPECT_TRUE(sent().empty());
    EXPECT_NE(shopWin(), nullptr);
    press(SSW_R_ROW + 2);
    ASSERT_TRUE(active(SSW_CONFIRM));
    at(246, 315, MOUSE_LEFT_DOWN);
    EXPECT_EQ(sent(), std::vector<std::string>{answer("2")});
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
    tick(2);
    EXPECT_EQ(shopWin(), nullptr);
}

// Back at the pet and the slot steps asks the server for the step before,
// which refills the open window; the offers' Cancel closes it silently.
TEST_F(PetStepsTest, BackReturnsThroughTheServerAndCancelCloses)
{
    WINDOW* w = open(SST_PET_OFFERS, offersText(3));
    ASSERT_NE(w, nullptr);
    pickOffer(0);
    wn(SST_PET_CHOICE, 0, NO, OBJ, "24001|Master|Pick a pet|1|Rex|10|7");
    tick();
    press(SSW_CANCEL);
    EXPECT_EQ(sent(), std::vector<std::string>{answer("", BACK_BUTTON)});
    EXPECT_EQ(serverWindowState.serverWindowType, SKILL_SHOP_WAITING);
    EXPECT_EQ(skillShop.reuse, SSR_REFILL);
    tick(3);
    EXPECT_EQ(shopWin(), w) << "waiting keeps the window";
    wn(SST_PET_OFFERS, 0, NO, OBJ, offersText(2).c_str());
    tick(3);
    ASSERT_EQ(shopWin(), w) << "the offers refill the open window";
    EXPECT_EQ(skillShop.mode, SSM_PET_OFFERS);
    EXPECT_EQ(skillShop.leftCount, 2);
    EXPECT_EQ(serverWindowState.serverWindowType, SST_PET_OFFERS);
    press(SSW_CANCEL);
    EXPECT_TRUE(sent().empty());
    tick(2);
    EXPECT_EQ(shopWin(), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
}

// The second forms show the kinds; a pet of another kind shows the second
// text under the mouse and cannot be picked, one the server calls unable
// shows the third but can be picked.
TEST_F(PetStepsTest, TheSecondFormChecksThePetsKinds)
{
    ASSERT_NE(open(SST_PET_OFFERS_KINDS, offersText(2)), nullptr);
    EXPECT_EQ(skillShop.mode, SSM_PET_OFFERS_KINDS);
    pickOffer(0);
    wn(SST_PET_CHOICE_KINDS, 0, NO, OBJ, "24001|Master|Pick|Wrong kind|Cannot learn|1|2|Rex|10|7|3|1|Tiny|3|4|2|0");
    tick();
    ASSERT_EQ(skillShop.mode, SSM_PET_CHOICE_KINDS);
    on(SSW_R_ROW);
    EXPECT_EQ(skillShop.describe, SSD_SECOND);
    press(SSW_R_ROW);
    EXPECT_TRUE(sent().empty()) << "Rex is of kind 3";
    on(SSW_R_ROW + 1);
    EXPECT_EQ(skillShop.describe, SSD_THIRD);
    press(SSW_R_ROW + 1);
    EXPECT_EQ(sent(), std::vector<std::string>{answer("1")});
}

// Server counts past the tables: a pet order naming no pet, a sixth pet, a
// pet with 99 slots (ten rows at most).
TEST_F(PetStepsTest, PetAndSlotCountsStayWithinTheirTables)
{
    petOrder[2] = {1, 9, 0};
    petOrder[3] = {0, 0, 0};
    ASSERT_NE(open(SST_PET_OFFERS, offersText(1)), nullptr);
    EXPECT_STREQ(text(SSW_R_NAME + 2), "");
    pickOffer(0);
    wn(SST_PET_CHOICE, 0, NO, OBJ, "1|M|t|1|Rex|10|99|Tiny|3|4|P3|1|1|P4|1|1|P5|1|1|P6|1|1");
    tick();
    for (int i = 2; i < SHOP_PET_COUNT; i++) {
        press(SSW_R_ROW + i);
        EXPECT_EQ(graphic(SSW_R_ROW + i), 243101) << i;
    }
    EXPECT_TRUE(sent().empty());
    press(SSW_R_ROW);
    sent();
    wn(SST_PET_SLOT, 0, NO, OBJ, slotsText(10).c_str());
    tick();
    EXPECT_STREQ(text(SSW_SLOTS), "10/10");
    EXPECT_EQ(activeRightRows(), 10);
}

// Every way out of every step: what stays, what is sent, the type left.
TEST_F(PetStepsTest, EachStepLeftAnyWayLeavesTheTypeAsItShould)
{
    enum Step { LEARN, FORGET, OFFERS, PET, WAITING };
    enum Way { CLOSE_BOX, CANCEL, ONE_CELL, TWO_CELLS, SERVER_CLOSE, OTHER_TYPE, CLOSE_ALL, LOG_OUT };
    struct WayCase {
        const char* what;
        Way way;
    } ways[] = {
        {"the close box", CLOSE_BOX},         {"Cancel or Back", CANCEL},
        {"one cell away", ONE_CELL},          {"two cells away", TWO_CELLS},
        {"the server's close", SERVER_CLOSE}, {"another type", OTHER_TYPE},
        {"every window closed", CLOSE_ALL},   {"the log-out", LOG_OUT},
    };
    struct StepCase {
        const char* what;
        Step step;
        int type;
    } steps[] = {
        {"learning", LEARN, SST_LEARN},
        {"forgetting", FORGET, SST_FORGET},
        {"the offers", OFFERS, SST_PET_OFFERS},
        {"the pets", PET, SST_PET_CHOICE},
        {"waiting for the pets", WAITING, SKILL_SHOP_WAITING},
    };
    for (const StepCase& st : steps)
        for (const WayCase& wc : ways) {
            SCOPED_TRACE(std::string(st.what) + ", " + wc.what);
            procNo = PROC_FIELD;
            standOn(40, 30);
            switch (st.step) {
            case LEARN: ASSERT_NE(open(SST_LEARN, learnText()), nullptr); break;
            case FORGET: ASSERT_NE(open(SST_FORGET, forgetText(2)), nullptr); break;
            default:
                ASSERT_NE(open(SST_PET_OFFERS, offersText(2)), nullptr);
                if (st.step == OFFERS)
                    break;
                pickOffer(0);
                if (st.step == WAITING)
                    break;
                wn(SST_PET_CHOICE, 0, NO, OBJ, "1|M|t|1|Rex|10|7");
                tick();
                break;
            }
            ASSERT_EQ(serverWindowState.serverWindowType, st.type);
            sent();
            std::vector<std::string> expect;
            bool stays = false;
            int type = NO_SERVER_WINDOW;
            switch (wc.way) {
            case CLOSE_BOX: press(SSW_CLOSE); break;
            case CANCEL:
                press(SSW_CANCEL);
                if (st.step == LEARN)
                    expect = {answer("2")};
                else if (st.step == FORGET)
                    expect = {answer("99")};
                else if (st.step == PET) {
                    expect = {answer("", BACK_BUTTON)};
                    stays = true;
                    type = SKILL_SHOP_WAITING;
                }
                break;
            case ONE_CELL:
                standOn(41, 31);
                stays = true;
                type = st.type;
                break;
            case TWO_CELLS: standOn(40, 28); break;
            case SERVER_CLOSE:
                // The server's close names its step's type: while waiting it closes nothing.
                wn(st.step == WAITING ? SST_PET_OFFERS : st.type, -1, NO, OBJ);
                stays = st.step == WAITING;
                if (stays)
                    type = SKILL_SHOP_WAITING;
                break;
            case OTHER_TYPE: serverWindowState.serverWindowType = 5; break;
            case CLOSE_ALL: closeAllWindows(); break;
            case LOG_OUT:
                loggingOut = 1;
                procNo = PROC_LOGOUT;
                resetWindowsForProc();
                break;
            }
            if (st.step == WAITING && !stays && wc.way != OTHER_TYPE)
                type = SKILL_SHOP_WAITING;   // a close from waiting frees no type: -2 is none
            if (wc.way == OTHER_TYPE)
                type = 5;
            tick(5);
            EXPECT_EQ(shopWin() != nullptr, stays);
            EXPECT_EQ(sent(), expect);
            EXPECT_EQ(serverWindowState.serverWindowType, type);
            loggingOut = 0;
            procNo = PROC_FIELD;
            closeAllWindows();
            resetServerWindow();
            tick();
        }
}

}   // namespace
